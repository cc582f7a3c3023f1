#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TAdvEdit;
class TFrmAjoutModIntervenant;
class TMdIntervenants;

// "Interventants Services à la Personne": the workers who perform the personal services,
// searched by code, name, first name, postal code and town, created, changed and deleted through
// the entry window. The window makes and owns the data module.
class TFrmIntervenants : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmIntervenants(QWidget* parent = nullptr);
    TMdIntervenants* Module() const { return md_; }

    TAdvEdit* EdRechCode = nullptr;
    TAdvEdit* EdRechNom = nullptr;
    TAdvEdit* EdRechPrenom = nullptr;
    TAdvEdit* EdRechCP = nullptr;
    TAdvEdit* EdRechVille = nullptr;
    QPointer<TFrmAjoutModIntervenant> FrmAjoutModIntervenant;

protected:
    void Ouvrir() override;
    void Rechercher() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmIntervenants(TMdIntervenants* md, QWidget* parent);
    void ouvrirSaisie();
    TMdIntervenants* md_;
};
