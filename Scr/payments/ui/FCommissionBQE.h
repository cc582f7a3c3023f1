#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>

class ActionsListe;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TDBAdvEdit;
class TMdModePaiement;
class TSDBLookupComboBox;

// "Paramétrage des commissions bancaires" of the current payment mode: the fixed part, the bands
// of the variable part (each written as soon as it is saved), the supplier and the expense type of
// the commission. Every way out through the buttons runs the bands' closing test: a gap keeps the
// window open; with the variable part unticked, the mode's bands go.
class TFrmCommissionBQE : public TForm {
    Q_OBJECT
public:
    TFrmCommissionBQE(TMdModePaiement& md, QWidget* parent = nullptr);
    ~TFrmCommissionBQE() override;

    QCheckBox* ChkComFixe;
    QLabel* LblComFixeMnt;
    TDBAdvEdit* EdComFixeMnt;
    TSDBLookupComboBox* CbComFixeUnite;
    QCheckBox* ChkComVariable;
    QTableView* GrdComVar;
    BoutonsNavigation Navigation;
    QPushButton* BtnCreer;
    QPushButton* BtnModifier;
    QPushButton* BtnSupprimer;
    TSDBLookupComboBox* CbFournisseur;
    QPushButton* BtnAjoutFournisseur;
    TSDBLookupComboBox* CbTypeDepense;
    QPushButton* BtnAjoutTypeDepense;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnEnregistrer;
    QPointer<QDialog> FrmCommissionBQEVar;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();
    void BtnAjoutFournisseurClick();
    void BtnAjoutTypeDepenseClick();
    void EtatBoutons();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void OuvrirBande();
    void SupprimerBande();
    void MontrerControle(const QString& nom);
    // The closing test and what leaving drops; false, the window staying, on a gap.
    bool Quitter();

    TMdModePaiement* md_;
    ActionsListe* actions_;
    bool quitte_ = false;
};
