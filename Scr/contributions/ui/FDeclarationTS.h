#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QPushButton;
class QTableView;
class TMdSelTaxeSejour;

// "Déclaration Taxe de séjour": the recorded tourist-tax declarations, their nights and taxes.
class TFrmDeclarationTS : public TForm {
    Q_OBJECT
public:
    explicit TFrmDeclarationTS(QWidget* parent = nullptr);
    TMdSelTaxeSejour* Md() const { return md_; }

    QTableView* DbgDeclarations;
    QPushButton* BtnFermer;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdSelTaxeSejour* md_;
    bool montre_ = false;
};

extern QPointer<TFrmDeclarationTS> FrmDeclarationTS;

void OuvrirDeclarationTS();
