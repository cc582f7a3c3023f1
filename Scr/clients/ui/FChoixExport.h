#pragma once
#include "common/ui/Form.h"

class QPushButton;
class THTMLabel;

// "Information": the separator of the client file's export, semicolons or commas.
class TFrmChoixExport : public TForm {
    Q_OBJECT
public:
    explicit TFrmChoixExport(QWidget* parent = nullptr);

    THTMLabel* LblInformation = nullptr;
    QPushButton* BtnPointsVirgules = nullptr;
    QPushButton* BtnVirgules = nullptr;

    // 1 for commas, 0 for semicolons (also when the window is closed with Escape).
    int Separateur() const { return separateur_; }

protected:
private:
    int separateur_ = 0;
};

// Asks the separator: 1 for commas, 0 for semicolons.
int ChoixSeparateurExport();
