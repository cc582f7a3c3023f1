#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/PageGrille.h"

// "Programme fidelité": the client's loyalty points, in total and those giving rights, and the
// documents that brought them; without a rule in force they are not counted.
class TPageClientFidelite : public TPageGrille, public TPageFiche {
    Q_OBJECT
public:
    explicit TPageClientFidelite(IFicheClient& fiche);

    void Entrer() override;
    // The navigation after a scroll of the loyalty rows.
    void ActualiserBoutons() { EtatNavigation(); }

private:
    TDataSource* dsFidelite_;
    QLabel* LblFactTotal;
    QLabel* LblPointsTotal;
    QLabel* LblMontantTotal;
    QLabel* LblFactDroits;
    QLabel* LblPointsDroits;
    QLabel* LblMontantDroits;
};
