#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TMdTypeRecette;

// "Recettes": the revenue types, created, relabelled and deleted; the types the program writes
// itself are shown with "Modifier" and "Supprimer" disabled (a double click still relabels one).
class TFrmTypeRecette : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmTypeRecette(QWidget* parent = nullptr);
    TMdTypeRecette* Module() const { return md_; }

    QPointer<QDialog> FrmAjoutModTypRec;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;
    void EtatActions() override;

private:
    TFrmTypeRecette(TMdTypeRecette* md, QWidget* parent);
    void OuvrirSaisie(bool creation);
    TMdTypeRecette* md_;
};
