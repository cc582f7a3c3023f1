#pragma once
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class QToolButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdBdcFournisseur;
class TSDBLookupComboBox;
class TSDBText;

// "Saisie du règlement d'un achat fournisseur": the payment row of the order, put in insert by the
// editor's "Régler"; "Enregistrer" checks it against the order's amounts and saves it with the
// order stamped paid. Any other way out drops it.
class TFrmAchatBdCFour : public TForm {
    Q_OBJECT
public:
    explicit TFrmAchatBdCFour(TMdBdcFournisseur& md, QWidget* parent = nullptr);
    ~TFrmAchatBdCFour() override;

    QLabel* LblExercice = nullptr;
    TDBPlannerDatePicker* EdAcDate = nullptr;
    TSDBLookupComboBox* CbTypeDepense = nullptr;
    QToolButton* BtnAjoutTypeDepense = nullptr;
    TDBAdvEdit* EdAcRef = nullptr;
    TSDBText* DBTFournisseur = nullptr;
    TDBAdvEdit* EdAcNature = nullptr;
    TSDBLookupComboBox* CbBanque = nullptr;
    QToolButton* BtnAjoutBanque = nullptr;
    TSDBLookupComboBox* CbPaiement = nullptr;
    QToolButton* BtnAjoutModePaiement = nullptr;
    TDBAdvEdit* EdAcNumPiece = nullptr;
    TDBAdvEdit* EdAcMontant = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void ajouter(const QString& fenetre, TSDBLookupComboBox* liste, class TSQuery* requete);
    TMdBdcFournisseur* md_;
    bool enregistre_ = false;
};
