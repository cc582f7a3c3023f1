#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdRetraite;

// "Paramétrage - retraite": one year's allowance and turnover amounts; a row that is not forced
// shows the defaults of its year each time it opens.
class TFrmAjoutModRetraite : public TFrmSaisieAnnuelle {
    Q_OBJECT
public:
    explicit TFrmAjoutModRetraite(TMdRetraite* md, QWidget* parent = nullptr);
    TDBAdvEdit* EdAbattement;
    QPushButton* BtnDetailCalcul;

protected:
    void FormShow() override;
    void ForcerClick(bool coche) override;

private:
    void BtnDetailCalculClick();
    TMdRetraite* md_;
};

extern QPointer<TFrmAjoutModRetraite> FrmAjoutModRetraite;
