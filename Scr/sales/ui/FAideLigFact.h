#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include "sales/core/AvoirFacture.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TClientDataSet;
class TDataSource;

// The sets the picker works on: the invoice's lines offered (the central module's CdsLigFact) and
// its tourist tax (CdsTaxeSejour), with their sources.
struct EnsemblesAvoir {
    TClientDataSet& lignes;
    TDataSource& sourceLignes;
    TClientDataSet& taxe;
    TDataSource& sourceTaxe;
};
// Those of the central module, which PreparerAvoir fills.
EnsemblesAvoir EnsemblesAvoirCentraux();

// The lines, fees and tourist tax of an invoice to refund in a credit note: the invoice's lines
// (CdsLigFact of the central module, ticked by "Sélection", a double click or "Tous") with the
// total of those ticked, the carriage and file fees with the amounts to refund, and the tax to
// refund. "Valider" needs one element at least and fees within the invoice's.
class TFrmAideLigFact : public TForm {
    Q_OBJECT
public:
    TFrmAideLigFact(const FactureOrigineAvoir& origine, const EnsemblesAvoir& ensembles,
                    QWidget* parent = nullptr);

    QTableView* DBGrid1;
    BoutonsNavigation Navigation;
    QPushButton* BtnTous;
    QPushButton* BtnSelection;
    QPushButton* BtnTaxeSejour;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;
    QCheckBox* CbxFDP;
    TAdvEdit* EdFDP;
    QCheckBox* CbxFDD;
    TAdvEdit* EdFDD;
    QLabel* LblRemise;
    QLabel* LblUniteRemise;
    QLabel* LblTotal;

    // What was chosen, once closed with OK.
    const ChoixAvoir& Choix() const { return choix_; }

    void BtnSelectionClick();
    void BtnTousClick();
    void BtnValiderClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void afficherTotal();
    TClientDataSet* lignes_;
    TClientDataSet* taxe_;
    TDataSource* sourceTaxe_;
    FactureOrigineAvoir origine_;
    ChoixAvoir choix_;
    double total_ = 0;
};

// The picker on the lines prepared in CdsLigFact: true when it closed with OK, the choice then
// given back (the lines are those ticked).
bool SelectLigFactAvoir(const FactureOrigineAvoir& origine, ChoixAvoir& choix, QWidget* parent = nullptr);
