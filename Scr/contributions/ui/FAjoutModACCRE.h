#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdAccreBase;

// The add/modify dialog of an ACRE year: the year, then for goods and for services the
// contribution and tax rates of each period.
class TFrmAjoutModACCREBase : public TFrmSaisieAnnuelle {
    Q_OBJECT
protected:
    TFrmAjoutModACCREBase(TMdAccreBase* md, const QString& nom, const QString& titre,
                          const QString& titreServices, int periodes, bool forcer, QWidget* parent);
    void ApresEnregistrement() override;
};

// Before 1 January 2020: three periods and the force box, which only enables the rates.
class TFrmAjoutModACCRE : public TFrmAjoutModACCREBase {
    Q_OBJECT
public:
    explicit TFrmAjoutModACCRE(TMdAccreBase* md, QWidget* parent = nullptr);

protected:
    void FormShow() override;
};

extern QPointer<TFrmAjoutModACCRE> FrmAjoutModACCRE;
