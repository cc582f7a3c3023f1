#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TMdListeBanque;

// "Liste des banques": the bank names the treasury posts and the cheques take their bank from,
// added and deleted (a name is never edited; a double click adds one too).
class TFrmListeBanque : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmListeBanque(QWidget* parent = nullptr);
    TMdListeBanque* Module() const { return md_; }

    QPointer<QDialog> FrmAjoutModListeBanque;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmListeBanque(TMdListeBanque* md, QWidget* parent);
    TMdListeBanque* md_;
};
