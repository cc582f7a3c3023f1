#pragma once
#include "catalogue/ui/FListeModule.h"
#include "common/ui/FListeReference.h"

class QCheckBox;
class TAdvEdit;
class TMdCatJur;
class TRadioGroup;

// "Catégorie Juridique": the legal categories of clients and suppliers, created, modified and
// deleted; "Supprimer" is offered only for a category the user created.
class TFrmCatJur : public TFrmListeModule {
    Q_OBJECT
public:
    explicit TFrmCatJur(QWidget* parent = nullptr);
    TMdCatJur* Module() const { return md_; }

protected:
    void Supprimer() override;
    void EtatActions() override;

private:
    TFrmCatJur(TMdCatJur* md, QWidget* parent);
    TMdCatJur* md_;
};

// The category editor (mode 1 creation, 0 modification): code, label, whether the fixed
// compensation for late payment applies, and the loyalty eligibility of its clients, whose change
// may be passed on to them with the save.
class TFrmAjoutModCatJur : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModCatJur(TMdCatJur* md, int mode, QWidget* parent = nullptr);
    ~TFrmAjoutModCatJur() override;

    TAdvEdit* EdCodeCiv = nullptr;
    TAdvEdit* EdLibCiv = nullptr;
    TRadioGroup* RgCivPro = nullptr;
    QCheckBox* ChkFidelite = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void enregistrer();
    TMdCatJur* md_;
    int mode_;
};

// The quick add of a category from another window: true when one was saved.
bool AjouterCatJur(QWidget* parent);
