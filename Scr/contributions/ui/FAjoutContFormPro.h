#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

// The add/modify dialog of a training-contribution year; an existing year's rate opens only
// when "Forcer les taux " is ticked.
class TFrmAjoutContFormPro : public TFrmSaisieAnnuelle {
    Q_OBJECT
public:
    explicit TFrmAjoutContFormPro(TMdTableAnnuelle* md, QWidget* parent = nullptr);
    TDBAdvEdit* EdTaux;

protected:
    void FormShow() override;
    void ApresEnregistrement() override;
};

extern QPointer<TFrmAjoutContFormPro> FrmAjoutContFormPro;
