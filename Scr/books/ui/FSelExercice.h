#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QDate>

class QPushButton;
class QTableView;
class TSDataSource;
class TSQuery;

// "Sélection de l'exercice": the open accounting periods, one to choose.
class TFrmSelExercice : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelExercice(QWidget* parent = nullptr);
    ~TFrmSelExercice() override;

    TSQuery* QrSelect;
    TSDataSource* DsSelect;
    QTableView* DbgExercice;
    BoutonsNavigation Navigation;
    QPushButton* BtnAnnuler;
    QPushButton* BtnValider;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
};

// Shows the picker; on "Valider" gives the ID, start and end of the period chosen and true;
// otherwise false with the outputs left as they were.
bool SelectExercice(int& id, QDate& debut, QDate& fin);
