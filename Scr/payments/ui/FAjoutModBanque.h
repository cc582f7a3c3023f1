#pragma once
#include "common/ui/AdresseRecherche.h"
#include "common/ui/FListeReference.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TDBAdvEdit;
class TMdBanque;
class TSDBLookupComboBox;

// "Banque": the card of one treasury post, on the row its opener put in insert or edit (the list
// window, or a screen's quick add): the post, its RIB, IBAN and BIC, its branch with the postcode
// and town look-up, its opening balance. "Enregistrer" saves it (and moves the default flag) in
// one transaction; Escape and "Fermer" drop what is not saved.
class TFrmAjoutModBanque : public TFrmSaisieReference {
    Q_OBJECT
public:
    explicit TFrmAjoutModBanque(TMdBanque& md, QWidget* parent = nullptr);
    ~TFrmAjoutModBanque() override;

    TDBAdvEdit* EdRbaNom;
    TDBAdvEdit* EdRbaLib;
    QCheckBox* ChkRbaDefaut;
    TSDBLookupComboBox* CbBanque;
    QPushButton* BtnAjoutBanque;
    TDBAdvEdit* EdRbaBanque;
    TDBAdvEdit* EdRbaGuichet;
    TDBAdvEdit* EdRbaCompte;
    TDBAdvEdit* EdRbaCleRib;
    TDBAdvEdit* EdRbaDomici;
    TDBAdvEdit* EdRbaIban;
    TDBAdvEdit* EdRbaBic;
    TDBAdvEdit* EdRbaTitu;
    TDBAdvEdit* EdRbaNomCons;
    TDBAdvEdit* EdRbaAdr1;
    TDBAdvEdit* EdRbaAdr2;
    TDBAdvEdit* EdRbaLieuDit;
    TDBAdvEdit* EdRbaBp;
    TDBAdvEdit* EdRbaCp;
    TDBAdvEdit* EdRbaVille;
    QComboBox* LstRbaCp;
    QComboBox* LstRbaVille;
    QCheckBox* ChkAdrForcee;
    TDBAdvEdit* EdPrefTel;
    TDBAdvEdit* EdTel;
    TDBAdvEdit* EdPrefFax;
    TDBAdvEdit* EdFax;
    TDBAdvEdit* EdSoldeInitial;

    void BtnAjoutBanqueClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    TMdBanque* md_;
    AdresseRecherche adresse_;
    bool choixListe_ = false;
};

// The card on a module of its own, for a new post, as the screens that pick a post add one; true
// when a post was saved. The caller then reads its own list of posts again.
bool AjouterPosteTresorerie(QWidget* parent);
