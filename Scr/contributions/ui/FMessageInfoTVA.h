#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;

// The notice shown when the cashed turnover nears a VAT franchise threshold: what it means, a
// link to the public explanation of the switch to VAT, and "Ne plus afficher ".
class TFrmMessageInfoTVA : public TForm {
    Q_OBJECT
public:
    explicit TFrmMessageInfoTVA(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* HTMLabel1;
    QCheckBox* CbxNePlusAfficher;
    QPushButton* BtnOK;
};

extern QPointer<TFrmMessageInfoTVA> FrmMessageInfoTVA;

// Shows the notice modally; true when it was closed with "OK" and "Ne plus afficher " ticked.
bool InfoSeuilTVA();
