#pragma once
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class TDataSource;

// "Ma validation de trimestres pour l'année...": the pension quarters the turnover of a year
// validates, from the row the main window left in the central module's CdsMaRetraite, whose data
// source its opener passes.
class TFrmMaRetraite : public TForm {
    Q_OBJECT
public:
    explicit TFrmMaRetraite(TDataSource& retraite, QWidget* parent = nullptr);

    QLabel* DbTxtAnnee;
    QLabel* DbTxtVal1Trim;
    QLabel* DbTxtVal2Trim;
    QLabel* DbTxtVal3Trim;
    QLabel* DbTxtVal4Trim;
    QLabel* DbTxtMntCA;
    QLabel* DbTxtMntRetenu;
    QLabel* DbTxtTrimAcquis;
    QLabel* DbTxtMntEcart;
    QPushButton* BtnFermer;

protected:
    void showEvent(QShowEvent* e) override;
};
