#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TMdListeReglement;

// "Liste des règlements en attente": the invoices and deposit invoices validated and waiting for
// their payment, with their totals, for every trading entity or the one chosen. A consultation
// screen: it cashes nothing.
class TFrmListeReglement : public TForm {
    Q_OBJECT
public:
    explicit TFrmListeReglement(QWidget* parent = nullptr);
    ~TFrmListeReglement() override;

    TMdListeReglement* Md() const { return md_; }
    QTableView* DbgFD;
    QLabel* LblTotMontant;
    QLabel* LblTotRegle;
    QLabel* LblTotReste;
    QLabel* LblEntite;
    QComboBox* CbEntite;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
    QPushButton* BtnFermer;

    void Charger();
    void EtatNavigation();
    void ReglerColonnes();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdListeReglement* md_;
    BoutonsNavigation navigation_;
};
