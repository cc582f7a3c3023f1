#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdSeuilsTVA;

// "Seuils de la franchise en base de TVA": the thresholds per year, in the grid that fits the
// company's activity (goods, services, or both).
class TFrmSeuilsTVA : public TFrmListeAnnuelle {
    Q_OBJECT
public:
    explicit TFrmSeuilsTVA(QWidget* parent = nullptr);
    TMdSeuilsTVA* MdSeuilsTVA() const;

    QTableView* GrdSeuilsBiens;
    QTableView* GrdSeuilsServices;
    QTableView* GrdSeuilsTVA;

protected:
    void FormShow() override;
    void OuvrirDialogue() override;
    void Supprimer() override;
};

extern QPointer<TFrmSeuilsTVA> FrmSeuilsTVA;
