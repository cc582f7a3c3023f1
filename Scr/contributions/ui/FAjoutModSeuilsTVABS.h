#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdSeuilsTVA;

// "Ajout / Modification des seuils de TVA": the year, the force box, and for goods and for
// services the franchise and the tolerance thresholds; unticking the box loads the defaults.
class TFrmAjoutModSeuilsTVABS : public TFrmSaisieAnnuelle {
    Q_OBJECT
public:
    explicit TFrmAjoutModSeuilsTVABS(TMdSeuilsTVA* md, QWidget* parent = nullptr);

protected:
    void FormShow() override;
    void ForcerClick(bool coche) override;

private:
    TMdSeuilsTVA* md_;
};

extern QPointer<TFrmAjoutModSeuilsTVABS> FrmAjoutModSeuilsTVABS;
