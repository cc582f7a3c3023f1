#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QLabel;
class QPushButton;
class QTableView;
class TSQuery;

// "Visualisation des avoirs client": the credit notes a client holds (CLI_AVOIR), what was
// refunded of each and what is left, with their totals; view only, a refunded one struck through.
class TFrmAideAvoirClient : public TForm {
    Q_OBJECT
public:
    TFrmAideAvoirClient(const QString& cliCode, const QString& raisonSociale, QWidget* parent = nullptr);

    QLabel* LblCodeClient;
    QLabel* LblRaisoc;
    QTableView* DBGrid1;
    BoutonsNavigation Navigation;
    QLabel* LblTotAvoir;
    QLabel* LblTotRembourse;
    QLabel* LblTotARembourser;
    QPushButton* BtnFermer;

private:
    TSQuery* avoirs_;
};

// Shows the client's credit notes.
void AfficherAvoirsClient(const QString& cliCode, const QString& raisonSociale, QWidget* parent = nullptr);
