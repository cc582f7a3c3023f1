#pragma once
#include "common/ui/Form.h"
#include "platform/ui/DatasetTableModel.h"

#include <optional>
#include <vector>

class QGridLayout;
class QLayout;
class QLabel;
class QPushButton;
class QShowEvent;
class QTableView;
class TClientDataSet;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TSDataSource;
class TSDBLookupComboBox;
class TSQuery;

// What the cash-in windows of an invoice and of a deposit share: the pending receipt (the central
// module's CdsRecette) and the client's open credit notes (CdsAvoir), the invoice's labels, the
// payment's date, mode, treasury post and amount, the credit notes' grid with "Sélection" and
// "Tous", "Encaisser" and "Annuler". Each window lays out its own figures and runs its own engine.
class TFrmEncaissementBase : public TForm {
    Q_OBJECT
public:
    ~TFrmEncaissementBase() override;

    QLabel* LblClient;
    QLabel* LblFacture;
    QLabel* LblReference;
    QLabel* LblNature;
    QLabel* LblMntFacture;
    QLabel* LblMntAcompte;
    QLabel* LblReste;
    TDBPlannerDatePicker* EdDatePaiement;
    TSDBLookupComboBox* EdModePaiement;
    TSDBLookupComboBox* EdBanque;
    QPushButton* BtnAjoutBanque;
    QPushButton* BtnSelUn;
    QPushButton* BtnTous;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;

    // The amount cashed once "Encaisser" recorded it; 0 otherwise.
    double MontantEncaisse() const { return encaisse_; }

    virtual void BtnEnregistrerClick() = 0;
    virtual void BtnAnnulerClick() = 0;
    void BtnSelUnClick();
    void BtnTousClick();
    void BtnAjoutBanqueClick();

protected:
    // What differs between the windows: names, captions and hints, the amount box's integer
    // digits and the credit notes' columns.
    struct Textes {
        const char* nom;
        QString titre;
        QString bulleDate;
        const char* nomMontant;
        int entiersMontant;
        QString texteAvoirs;
        const char* nomGrille;
        std::vector<DatasetTableModel::Column> colonnesAvoirs;
        QString bulleEnregistrer;
        QString bulleAnnuler;
    };
    TFrmEncaissementBase(TClientDataSet& recette, TClientDataSet& avoirs, const Textes& t, QWidget* parent);

    // One row of a figures' grid: its caption, the control, and what stands right beside it.
    static void Rangee(QGridLayout* g, int& ligne, const QString& texte, QWidget* w, QWidget* apres = nullptr);
    // Puts the window's own top part above the credit notes and the buttons, and sets the tab order.
    void Disposer(QLayout* haut);

    // The engine's preparation of the receipt and whether credit notes can be chosen.
    virtual void PreparerEncaissement() = 0;
    virtual bool AvoirsSelectionnables() const = 0;
    // The labels both windows show, then the window's own ones.
    virtual void afficherMontants();
    // A column of the receipt in the amounts' picture.
    QString Montant(const char* colonne) const;
    // What "Encaisser" answered: accepted with its amount, or the control named put back in focus.
    void Conclure(const std::optional<double>& encaisse, const QString& controle);

    void showEvent(QShowEvent* e) override;

    TClientDataSet& recette_;
    TClientDataSet& avoirs_;
    TSDataSource* dsRecette_;
    TSDataSource* dsAvoir_;
    TSQuery* QrTypePaiement;
    TSQuery* QrBanque;
    TDBAdvEdit* montant_;
    QLabel* lblAvoirs_;
    QTableView* grilleAvoirs_;

private:
    double encaisse_ = 0;
    bool prepare_ = false;
};
