#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TDBAdvEdit;
class TMdModePaiement;
class TSDBLookupComboBox;

// "Paramétrage des commissions bancaires", one band of the variable commission: its bounds
// (typed for a new band only), its commission in euros or percent, and its extra fixed amount.
// "Enregistrer" writes the band at once; "Nouveau Tarif" saves it and starts the next one.
class TFrmCommissionBQEVar : public TForm {
    Q_OBJECT
public:
    TFrmCommissionBQEVar(TMdModePaiement& md, QWidget* parent = nullptr);
    ~TFrmCommissionBQEVar() override;

    TDBAdvEdit* EdComVarDe;
    TDBAdvEdit* EdComVarA;
    TDBAdvEdit* EdComVarValeur;
    TSDBLookupComboBox* CbComVarUnite;
    QCheckBox* ChkComFixe;
    QLabel* LblComFixeValeur;
    TDBAdvEdit* EdComFixeValeur;
    QPushButton* BtnNouveauTarif;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnFermer;

    void BtnEnregistrerClick();
    void BtnNouveauTarifClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void EtatChamps();
    // The band saved; false when a check refused it (its message shown, its box focused).
    bool Enregistrer();
    void MontrerControle(const QString& nom);
    TMdModePaiement* md_;
    bool ferme_ = false;
};
