#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/PageGrille.h"

// "Suivi / Assistance": the client's follow-ups, entered in the follow-up entry window; each
// change is written at once.
class TPageClientSuivis : public TPageGrille, public TPageFiche {
    Q_OBJECT
public:
    explicit TPageClientSuivis(IFicheClient& fiche);
    ~TPageClientSuivis() override;

    void Afficher() override { ActualiserBoutons(); }
    void Entrer() override { ActualiserBoutons(); }

private:
    void ActualiserBoutons();
    void BtnCreerSuiviClick();
    void BtnModifierSuiviClick();
    void BtnSupprimerSuiviClick();

    TDataSource* dsSuivis_;
    TMdClient* mdSuivis_ = nullptr;
    QPushButton* BtnCreerSuivi;
    QPushButton* BtnModifierSuivi;
    QPushButton* BtnSupprimerSuivi;
};
