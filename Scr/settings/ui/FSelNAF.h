#pragma once
#include "common/ui/Form.h"

class QPushButton;
class QTableView;
class TSDataSource;
class TSQuery;

// "Sélectionner le code NAF": the reference list of activity codes, one to choose.
class TFrmSelNAF : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelNAF(QWidget* parent = nullptr);

    TSQuery* QrSelect;
    TSDataSource* DsSelect;
    QTableView* DbgExercice;
    QPushButton* BtnFirst;
    QPushButton* BtnPrec;
    QPushButton* BtnSuiv;
    QPushButton* BtnLast;
    QPushButton* BtnAnnuler;
    QPushButton* BtnValider;

    // The navigation buttons by the query's position.
    void EtatNavigation();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
};

// Shows the picker; on "Valider" gives the code and label of the row chosen and true, otherwise
// false with the two texts left as they were.
bool RechercheCodeNAF(QString& code, QString& libelle);
