#pragma once
#include "common/ui/FListeReference.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TDBAdvEdit;
class TMdModePaiement;
class TRadioGroup;
class TSDBLookupComboBox;

// "Mode de paiement": one payment mode with its term and what it is offered for. Opened by the
// list (mode 1 creation, 0 modification, the row already in insert or edit), or alone as the
// quick add of another screen: the window then opens the modes and inserts the new one itself.
class TFrmAjoutModPai : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModPai(TMdModePaiement& md, int mode, QWidget* parent = nullptr);
    ~TFrmAjoutModPai() override;

    TDBAdvEdit* EdCode;
    TDBAdvEdit* EdLibelle;
    TSDBLookupComboBox* CbPaiement;
    QGroupBox* GbEcheance;
    QRadioButton* RbReception;
    QRadioButton* Rb30;
    QRadioButton* Rb60;
    QRadioButton* Rb90;
    QRadioButton* RbNbJours;
    TDBAdvEdit* EdJours;
    QLabel* LblJours;
    QCheckBox* ChkFinMois;
    TRadioGroup* RgRecette;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The term buttons as the row's CHOIX says, the days and the end of month open for term 4.
    void AfficherEcheance();
    TMdModePaiement* md_;
    int mode_;
};
