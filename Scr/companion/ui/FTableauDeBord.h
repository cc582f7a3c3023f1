#pragma once
#include "companion/ui/FAjoutDataRef.h"

class QChartView;
class QLabel;

namespace sap {

class TMdTableauDeBord;

// "Tableau de bord de mon activité": the key figures of the immediate advance this month and this
// year (payment requests, registered clients, turnover, invoices) and the chart of the turnover of
// the last thirteen months beside the same months a year earlier; computed at each show for the
// day of the program's clock. It writes nothing.
class TFrmTableauDeBord : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    explicit TFrmTableauDeBord(QWidget* parent = nullptr);

    QAction* ActSuiviClients = nullptr;
    QAction* ActSuiviDP = nullptr;
    QLabel *LblDdePaiement = nullptr, *LblDdePaiementMois = nullptr, *LblDdePaiementAttVal = nullptr,
           *LblDdePaiementPayee = nullptr, *LblDdePaiementRejetee = nullptr,
           *LblDdePaiementIntegree = nullptr, *LblDdePaiementValidees = nullptr;
    QLabel *LblClientsInscrits = nullptr, *LblClientsInscritsMois = nullptr, *LblClients = nullptr,
           *LblPourcInscrits = nullptr;
    QLabel *LblCAMensuel = nullptr, *LblEvolCA = nullptr, *LblCAAnnuel = nullptr;
    QLabel *LblFactures = nullptr, *LblFacturesTransmisesMois = nullptr,
           *LblFacturesTransmisesTotal = nullptr, *LblPourcTransmises = nullptr;
    QChartView* DBSuiviVentes = nullptr;

    void FormShow();
    // The side menu opened or closed, the window wider or narrower by its width.
    void imgMenuClick() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Graphique_A(const QDate& jour);
    TMdTableauDeBord* md_;
    bool montre_ = false;
};

} // namespace sap
