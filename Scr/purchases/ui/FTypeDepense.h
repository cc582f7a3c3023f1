#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TMdTypeDepense;

// "Dépenses": the expense types, created, relabelled and deleted; the types shipped with the
// database are shown with "Modifier" and "Supprimer" disabled.
class TFrmTypeDepense : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmTypeDepense(QWidget* parent = nullptr);
    TMdTypeDepense* Module() const { return md_; }

    QPointer<QDialog> FrmAjoutModTypDep;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;
    void EtatActions() override;

private:
    TFrmTypeDepense(TMdTypeDepense* md, QWidget* parent);
    void OuvrirSaisie(bool creation);
    TMdTypeDepense* md_;
};
