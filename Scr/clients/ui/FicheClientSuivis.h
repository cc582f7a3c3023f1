#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/PageGrille.h"

// "Suivi / Assistance": the client's follow-ups, listed here; they are entered in their own window,
// which this program does not have yet: its buttons show and stay off.
class TPageClientSuivis : public TPageGrille, public TPageFiche {
    Q_OBJECT
public:
    explicit TPageClientSuivis(IFicheClient& fiche);

    void Afficher() override { ActualiserBoutons(); }
    void Entrer() override { ActualiserBoutons(); }

private:
    void ActualiserBoutons();

    TDataSource* dsSuivis_;
    QPushButton* BtnCreerSuivi;
    QPushButton* BtnModifierSuivi;
    QPushButton* BtnSupprimerSuivi;
};
