#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TAdvEdit;
class TFrmAjoutModTypeSuivi;
class TMdTypeSuivi;

// "Assistance / Suivi client": the follow-up types by label. A type is created (the button, Ctrl+Insert
// or a double click) and deleted, never modified.
class TFrmTypeSuivi : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmTypeSuivi(QWidget* parent = nullptr);
    TMdTypeSuivi* Module() const { return md_; }

    QPointer<TFrmAjoutModTypeSuivi> FrmAjoutModTypeSuivi;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmTypeSuivi(TMdTypeSuivi* md, QWidget* parent);
    TMdTypeSuivi* md_;
};

// "Ajout / Modification Assistance - Suivi Client": the label of the new type the caller inserted.
class TFrmAjoutModTypeSuivi : public TFrmSaisieReference {
    Q_OBJECT
public:
    explicit TFrmAjoutModTypeSuivi(TMdTypeSuivi* md, QWidget* parent = nullptr);
    ~TFrmAjoutModTypeSuivi() override;

    TAdvEdit* EdSuivi = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdTypeSuivi* md_;
};

// "Ajouter un type de suivi" of the follow-up entry: a module of its own, a new type entered, the
// module freed. True when a type was saved.
bool AjouterTypeSuivi(QWidget* parent);
