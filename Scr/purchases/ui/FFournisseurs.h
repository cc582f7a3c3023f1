#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TAdvEdit;
class TFrmAjoutModFour;
class TMdFournisseur;

// "Fournisseurs": the supplier file, searched by code, name, category, postcode and town; a
// supplier is created and modified in its editor, deleted with its address, telephones and
// contacts unless the purchase book uses it.
class TFrmFournisseurs : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmFournisseurs(QWidget* parent = nullptr);
    TMdFournisseur* Module() const { return md_; }

    TAdvEdit* EdRechCode = nullptr;
    TAdvEdit* EdRechNom = nullptr;
    TAdvEdit* EdRechCatJur = nullptr;
    TAdvEdit* EdRechCP = nullptr;
    TAdvEdit* EdRechVille = nullptr;

protected:
    void Ouvrir() override;
    void Rechercher() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmFournisseurs(TMdFournisseur* md, QWidget* parent);
    void ouvrirEditeur();
    TMdFournisseur* md_;
};
