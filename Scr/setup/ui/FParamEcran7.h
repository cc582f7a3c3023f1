#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QLabel;
class QPushButton;
class TRadioGroup;

// "Précision sur l'activité (Commerce ou Artisanat)": a company still on the former joint fund
// of traders and craftsmen says which it is; "Valider" saves the choice, the close box nothing.
class TFrmParamEcran7 : public TForm {
    Q_OBJECT
public:
    explicit TFrmParamEcran7(QWidget* parent = nullptr);
    QLabel* HTMLabel1;
    TRadioGroup* CbxActivite;
    QPushButton* BtnEnregistrer;
    void BtnEnregistrerClick();
};

extern QPointer<TFrmParamEcran7> FrmParamEcran7;
