#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TMdListeAttVal;

// "Liste des factures en attente de validation": the invoices and deposit invoices still in
// draft with their total, for every trading entity or the one chosen. It writes nothing.
class TFrmListeAttVal : public TForm {
    Q_OBJECT
public:
    explicit TFrmListeAttVal(QWidget* parent = nullptr);
    ~TFrmListeAttVal() override;

    TMdListeAttVal* Md() const { return md_; }
    QTableView* DbgFactures;
    QLabel* LblTotal;
    QLabel* LblEntite;
    QComboBox* CbEntite;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
    QPushButton* BtnFermer;

    void ChargerFactures();
    void EtatNavigation();
    void ReglerColonnes();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TMdListeAttVal* md_;
    BoutonsNavigation navigation_;
};
