#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QPushButton;
class TDBAdvEdit;
class TMdFournisseur;
class TRadioGroup;
class TSDBText;

// "Saisie contact fournisseur": the module's current contact, in insert or edit. "Enregistrer"
// posts it into the supplier's cached contacts (the contact checks apply); "Annuler" asks, then
// puts back what the contact held when the window opened (a new one is dropped); "Fermer" does the
// same without asking.
class TFrmSaisieContactFou : public TForm {
    Q_OBJECT
public:
    explicit TFrmSaisieContactFou(TMdFournisseur& md, QWidget* parent = nullptr);

    TSDBText* DBTCode = nullptr;
    TSDBText* DBTRaisoc = nullptr;
    TRadioGroup* RgCivilite = nullptr;
    TDBAdvEdit* EdInterlocuteur = nullptr;
    TDBAdvEdit* EdFonction = nullptr;
    TDBAdvEdit* EdMail = nullptr;
    TDBAdvEdit* EdContactPrefTel = nullptr;
    TDBAdvEdit* EdContactTel = nullptr;
    TDBAdvEdit* EdContactFax = nullptr;
    TDBAdvEdit* EdContactPrefPort = nullptr;
    TDBAdvEdit* EdContactPort = nullptr;
    QCheckBox* CbEnvoiBdc = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void restaurer();
    TMdFournisseur* md_;
};
