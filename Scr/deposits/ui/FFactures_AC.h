#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QAction;
class QPushButton;
class QTableView;
class QTimer;
class TAdvEdit;
class TMdFactures;
class TMdFactures_AC;

// "Liste des factures d'acomptes": the deposits of the current fiscal year, searched by their
// number, their invoice, the client's code and name; created attached to an invoice or alone,
// modified, viewed, validated, corrected, cashed, credited, renumbered, cancelled and printed
// where their layout exists.
class TFrmFactures_AC : public TForm {
    Q_OBJECT
public:
    explicit TFrmFactures_AC(QWidget* parent = nullptr);
    ~TFrmFactures_AC() override;

    void ActCreerExecute();
    void ActModifierExecute();
    void ActVisualiserExecute();
    void ActSupprimerExecute();
    void BtnConfirmerClick();
    void BtnCorrigerClick();
    void BtnEncaisserClick();
    void BtnAvoirClick();
    void BtnImprimerClick();
    void BtnModifierNumFactClick();
    // The list again with the search fields as they stand, on the deposit numero if given.
    void FiltrerAcomptes(const QString& numero = {});
    void MajBoutons();

    TMdFactures_AC& Module() const { return *md_; }

    TAdvEdit* EdRechNum = nullptr;
    TAdvEdit* EdFactAss = nullptr;
    TAdvEdit* EdRechClient = nullptr;
    TAdvEdit* EdRechRaisoc = nullptr;
    QTableView* DbgAcompte = nullptr;
    QPushButton* BtnNouveau = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnVisualiser = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnConfirmer = nullptr;
    QPushButton* BtnCorriger = nullptr;
    QPushButton* BtnEncaisser = nullptr;
    QPushButton* BtnAvoir = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnModifierNumFact = nullptr;
    QPushButton* BtnQuitter = nullptr;
    QAction* ActCreer = nullptr;
    QAction* ActModifier = nullptr;
    QAction* ActVisualiser = nullptr;
    QAction* ActSupprimer = nullptr;
    BoutonsNavigation Navigation;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString champ(const char* nom) const;
    bool courant() const;
    void ouvrirEditeur(bool visualisation);
    void creerAvoir();

    TMdFactures_AC* md_;
    TMdFactures* mdFactures_;
    QTimer* delaiRecherche_;
    bool montree_ = false;
    bool fermee_ = false;
};
