#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QPushButton;
class QTextBrowser;

// "SIRET": what the SIRET number is, who gives it, and what to do while waiting for it. Opened
// with CreerFicheSelect(FrmAideSIRET) by the windows that ask for the number.
class TFrmAideSIRET : public TForm {
    Q_OBJECT
public:
    explicit TFrmAideSIRET(QWidget* parent = nullptr);

    QTextBrowser* HTMLabel1;
    QPushButton* BtnOK;

protected:
};

// The one help window of its class (cleared when it closes).
extern QPointer<TFrmAideSIRET> FrmAideSIRET;
