#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QLabel;
class QPushButton;
class TDataSet;

// "Détail calcul trimestre de retraite": how the turnover of each number of quarters follows from
// the income base and the allowance of the current row.
class TFrmDetailCalculRetraite : public TForm {
    Q_OBJECT
public:
    explicit TFrmDetailCalculRetraite(TDataSet& retraite, QWidget* parent = nullptr);
    QLabel* LblAnnee;
    QLabel* LblSmic;
    QLabel* LblBase;
    QList<QLabel*> LblRevenus;
    QList<QLabel*> LblAbattements;
    QList<QLabel*> LblFormules;
    QList<QLabel*> LblMontants;
    QPushButton* BtnFermer;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TDataSet& retraite_;
};

extern QPointer<TFrmDetailCalculRetraite> FrmDetailCalculRetraite;
