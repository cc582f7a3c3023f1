#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QLabel;
class QPushButton;
class QTableView;
class TSDataSource;
class TSQuery;

// "Facture(s) en erreur lors du controle de cohérence…": the invoices whose amount and what they
// received disagree, as the consistency check left them in the central module's
// QrControleCoherence; it does not run the check again.
class TFrmControleRecette : public TForm {
    Q_OBJECT
public:
    // resultat: the central module's QrControleCoherence, open.
    explicit TFrmControleRecette(TSQuery& resultat, QWidget* parent = nullptr);

    QTableView* GrdCoherence;
    QLabel* LblMessage;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
    QPushButton* BtnFermer;

    void EtatNavigation();

private:
    TSQuery& q_;
    TSDataSource* ds_;
    BoutonsNavigation navigation_;
};
