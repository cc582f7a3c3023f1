#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QLineEdit;
class QPushButton;
class QTableView;
class TMdRelance;

// "Liste relance envoyées pour impayés": the reminders recorded for the invoices still unpaid,
// filtered on the invoice number (its beginning) and the client code (any part). It writes
// nothing.
class TFrmRelance : public TForm {
    Q_OBJECT
public:
    explicit TFrmRelance(QWidget* parent = nullptr);
    ~TFrmRelance() override;

    TMdRelance* Md() const { return md_; }
    QLineEdit* EdRechNum;
    QLineEdit* EdRechClient;
    QTableView* DbgRelance;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
    QPushButton* BtnFermer;

    void FiltrerRelances();
    void EtatNavigation();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdRelance* md_;
    BoutonsNavigation navigation_;
};
