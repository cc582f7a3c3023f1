#pragma once
#include "common/ui/Form.h"

#include <QPointer>
#include <array>

class QLabel;
class QPushButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdSelCharges;

// "Déclarer que le paiement de vos cotisations a été réalisé": the payment date and the three
// amounts paid for the period selected in the declaration list, typed into its row; "Confirmer"
// records them (RGLT_CHRG, or RGLT_CHRG_MAJ on a period already recorded), "Fermer" puts the
// row back as it was at opening.
class TFrmPaiement_Mensuel_2 : public TForm {
    Q_OBJECT
public:
    TFrmPaiement_Mensuel_2(TMdSelCharges* md, QWidget* parent = nullptr);

    QLabel* LblPeriodeDu;
    QLabel* LblPeriodeAu;
    QLabel* LblDateRglt;
    QLabel* LblCharges;
    QLabel* LblChargesRglt;
    QLabel* LblMntChrgs;
    QLabel* LblMntCFP;
    QLabel* LblMntFraisChambre;
    TDBPlannerDatePicker* EdDateRglt;
    TDBAdvEdit* EdArtNP;
    TDBAdvEdit* EdContFormPro;
    TDBAdvEdit* EdFraisChambre;
    QPushButton* BtnNouveau;
    QPushButton* BtnDetail;
    QPushButton* BtnDeclarationInternet;
    QPushButton* BtnFermer;

    void FormShow();
    void BtnNouveauClick();
    void BtnFermerClick();
    void BtnDetailClick();
    void BtnDeclarationInternetClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The row's paid amounts and payment date as they were at opening.
    void remettre();

    TMdSelCharges* md_;
    std::array<QVariant, 4> gardes_;
    bool montre_ = false;
};

extern QPointer<TFrmPaiement_Mensuel_2> FrmPaiement_Mensuel_2;

// Opens the payment of the declaration list's selected row.
void OuvrirPaiementMensuel2(TMdSelCharges* md);
