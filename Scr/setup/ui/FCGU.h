#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QPlainTextEdit;
class QPushButton;

// "Conditions Générales d'Utilisation du logiciel Brevalis me": the terms of use, read only;
// "Fermer" and Escape close it.
class TFrmCGU : public TForm {
    Q_OBJECT
public:
    explicit TFrmCGU(QWidget* parent = nullptr);
    QPlainTextEdit* AdvMemo1;
    QPushButton* BtnFermer;

protected:
};

extern QPointer<TFrmCGU> FrmCGU;
