#pragma once
#include "common/ui/FSelection.h"

class QCheckBox;

// The period of the printed revenue book, with or without the disbursements; every entity's
// receipts, every client's.
class TFrmSelectionDate : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelectionDate(QWidget* parent = nullptr);
    QCheckBox* CbxHorsDebours;

protected:
    void BtnOuiClick() override;
};
