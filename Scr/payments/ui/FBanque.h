#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TMdBanque;

// "Postes de trésorerie / banques": the user's treasury posts, created and modified in their card
// (TFrmAjoutModBanque), deleted when nothing uses them; the default post ticked in the list.
class TFrmBanque : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmBanque(QWidget* parent = nullptr);
    TMdBanque* Module() const { return md_; }

    QPointer<QDialog> FrmAjoutModBanque;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmBanque(TMdBanque* md, QWidget* parent);
    void OuvrirFiche();
    TMdBanque* md_;
};
