#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QPushButton;
class TClientDataSet;
class QTableView;

// "Liste des factures et des devis dont la date d'échéance est dépassée.": the unpaid invoices
// past their due date and the quotes past their validity, as the check of overdue documents left
// them in the central module (CdsFactures, CdsFacturesDV), printable (AF).
class TFrmAlerteFactures : public TForm {
    Q_OBJECT
public:
    // The central module's CdsFactures, CdsFacturesDV and their printed copy CdsFacturesDVFAImp.
    TFrmAlerteFactures(TClientDataSet& factures, TClientDataSet& devis, TClientDataSet& impression,
                       QWidget* parent = nullptr);

    QTableView* DbgFactures;
    QTableView* DbgDevis;
    QPushButton* BtnImprimer;
    QPushButton* BtnFermer;

    void EtatNavigation();
    // The number and client-name columns by the length of the invoices' and quotes' numbers.
    void ReglerColonnes();

private:
    TClientDataSet& factures_;
    TClientDataSet& devis_;
    TClientDataSet& impression_;
    BoutonsNavigation navFactures_;
    BoutonsNavigation navDevis_;
};
