#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TMdListeReglement;

// "Liste des règlements effectués pour l'exercice du …": on the page "Factures" the invoices of
// the fiscal year that received a payment, with what their deposits and credit notes brought; on
// the page "Acomptes" every deposit cashed in the year. A consultation screen.
class TFrmListeReglementEff_2 : public TForm {
    Q_OBJECT
public:
    explicit TFrmListeReglementEff_2(QWidget* parent = nullptr);
    ~TFrmListeReglementEff_2() override;

    TMdListeReglement* Md() const { return md_; }
    QTabWidget* PcPages;
    QTableView* DbgFactures;
    QTableView* DbgAcomptes;
    QLabel* LblTotFacture;
    QLabel* LblTotRegle;
    QLabel* LblTotRegleAcpt;
    QLabel* LblTotAvoirFacture;
    QLabel* LblTotAvoirAcpt;
    QLabel* LblTotReglements;
    QLabel* LblTotAvoirs;
    QLabel* LblTotGeneral;
    QLabel* LblTotAcomptes;
    QComboBox* CbEntite;
    QPushButton* BtnFermer;

    void Charger();
    void EtatNavigation();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdListeReglement* md_;
    BoutonsNavigation navFactures_;
    BoutonsNavigation navAcomptes_;
};
