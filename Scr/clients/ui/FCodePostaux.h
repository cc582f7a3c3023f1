#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TAdvEdit;
class TFrmAjoutModCP;
class TMdCodePostaux;

// The postal-code list "Codes postaux": the pairs of postal code and commune with their
// country, searched by the beginning of the postal code and a part of the commune.
class TFrmCodePostaux : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmCodePostaux(QWidget* parent = nullptr);
    TMdCodePostaux* Module() const { return md_; }

    TAdvEdit* EdRechCP = nullptr;
    TAdvEdit* EdRechVille = nullptr;
    QPointer<TFrmAjoutModCP> FrmAjoutModCP;

protected:
    void Ouvrir() override;
    void Rechercher() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmCodePostaux(TMdCodePostaux* md, QWidget* parent);
    void ouvrirSaisie();
    TMdCodePostaux* md_;
};
