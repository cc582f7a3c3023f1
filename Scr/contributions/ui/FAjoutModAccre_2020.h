#pragma once
#include "contributions/ui/FAjoutModACCRE.h"

// From 1 January 2020: one year, the rates always editable.
class TFrmAjoutModAccre_2020 : public TFrmAjoutModACCREBase {
    Q_OBJECT
public:
    explicit TFrmAjoutModAccre_2020(TMdAccreBase* md, QWidget* parent = nullptr);
};

extern QPointer<TFrmAjoutModAccre_2020> FrmAjoutModAccre_2020;
