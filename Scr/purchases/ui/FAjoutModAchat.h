#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdAchat;
class TSDBLookupComboBox;

// "Saisie des dépenses": an expense created or duplicated, or the few things a saved expense
// lets change (all of them but its tick once reconciled). Opened on the list's current row,
// already inserted or in edit.
class TFrmAjoutModAchat : public TForm {
    Q_OBJECT
public:
    TFrmAjoutModAchat(TMdAchat& md, bool creation, QWidget* parent = nullptr);
    ~TFrmAjoutModAchat() override;

    QLabel* LblDateDeb;
    QLabel* LblDateFin;
    TDBPlannerDatePicker* EdAcDate;
    TSDBLookupComboBox* EdTypeDepense;
    QToolButton* BtnAjoutTypeDepense;
    TDBAdvEdit* EdAcRef;
    TSDBLookupComboBox* EdFournisseur;
    QToolButton* BtnAideFournisseur;
    QToolButton* BtnAjoutFournisseur;
    TDBAdvEdit* EdAcNature;
    TSDBLookupComboBox* EdRbaNom;
    QToolButton* BtnAjoutBanque;
    TSDBLookupComboBox* EdAcPaiement;
    QToolButton* BtnAjoutModePaiement;
    TDBAdvEdit* EdAcNumPiece;
    TDBAdvEdit* EdAcMontant;
    QCheckBox* CbxPointe;
    QCheckBox* CbxGenAuto;
    QCheckBox* CbxEntite;
    TDBAdvEdit* EdEntite;
    QToolButton* BtnAideEntite;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnAideFournisseurClick();
    void BtnAideEntiteClick();
    void CbxEntiteClick();
    // Which controls the mode and the tick leave usable.
    void MajSaisie();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void ajouter(const QString& fenetre, TSDBLookupComboBox* liste, class TSQuery* requete);
    TMdAchat* md_;
    bool creation_;
    bool enregistre_ = false;
};
