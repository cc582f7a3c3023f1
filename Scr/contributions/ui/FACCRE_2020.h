#pragma once
#include "contributions/ui/FAccre.h"

// The ACRE rate list of a company whose activity started on or after 1 January 2020: one year.
class TFrmACCRE_2020 : public TFrmAccreBase {
    Q_OBJECT
public:
    explicit TFrmACCRE_2020(QWidget* parent = nullptr);

protected:
    void OuvrirDialogue() override;
};

extern QPointer<TFrmACCRE_2020> FrmACCRE_2020;
