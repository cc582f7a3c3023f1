#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TAffectationReglements;
class TClientDataSet;
class TSDataSource;
class TSQuery;

// "Sélectionnez les règlements à affecter au paiement de cette facture": the client's waiting
// payments, the amount of each that goes to the invoice (mode 0) or deposit invoice (mode 1)
// typed in "Montant à affecter", and "Encaisser", which turns them into receipts of the document
// in one transaction.
class TFrmRgltAAffecter : public TForm {
    Q_OBJECT
public:
    // recette, rglt: the central module's CdsRecette and CdsRgltRecette.
    TFrmRgltAAffecter(QWidget* parent, TClientDataSet& recette, TClientDataSet& rglt, int mode,
                      const QString& typeDoc, const QString& numAcompte, const QString& numFacture,
                      const QString& cliCode);
    ~TFrmRgltAAffecter() override;

    QLabel* LblTitre;
    QLabel* LblClient;
    QLabel* LblMontant;
    QLabel* LblReste;
    QLabel* LblAide;
    QTableView* GrdRglt;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;

    // True once an allocation was written.
    bool Affecte() const { return affecte_; }

    void BtnEnregistrerClick();
    void EtatNavigation();

private:
    TClientDataSet& rglt_;
    std::unique_ptr<TAffectationReglements> aff_;
    TSDataSource* dsRglt_;
    BoutonsNavigation navigation_;
    bool affecte_ = false;
};

// "Sélection de l'acompte à affecter au réglement": the client's unpaid deposit invoices, of one
// amount (`montant` given) or all, filtered by number and associated invoice. The number chosen,
// empty when cancelled.
class TFrmAideAcptRgltNAff : public TForm {
    Q_OBJECT
public:
    TFrmAideAcptRgltNAff(const QString& cliCode, std::optional<double> montant, QWidget* parent = nullptr);

    QLineEdit* EdNumAcompte;
    QLineEdit* EdNumFacture;
    QTableView* GrdAcomptes;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;
    TSQuery* QrRechAcompte;

    void FiltrerAcomptes();
    void EtatNavigation();
    QString Choisi() const { return choisi_; }

private:
    void valider();
    BoutonsNavigation navigation_;
    QString cliCode_;
    std::optional<double> montant_;
    QString choisi_;
};

QString SelectAcompteAAffecter(const QString& cliCode, double montant, QWidget* parent = nullptr);
QString SelectAcompteAAffecter2(const QString& cliCode, QWidget* parent = nullptr);
