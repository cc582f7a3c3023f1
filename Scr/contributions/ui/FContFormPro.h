#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdContFormPro;

// "Taux de la contribution à la formation professionnelle": the rate per year.
class TFrmContFormPro : public TFrmListeAnnuelle {
    Q_OBJECT
public:
    explicit TFrmContFormPro(QWidget* parent = nullptr);
    TMdContFormPro* MdContFormPro() const;
    QTableView* GrdContFormPro;

protected:
    void OuvrirDialogue() override;
    void Supprimer() override;
};

extern QPointer<TFrmContFormPro> FrmContFormPro;
