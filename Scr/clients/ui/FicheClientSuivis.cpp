#include "clients/ui/FicheClientSuivis.h"

#include "clients/core/MClient.h"
#include "common/ui/ControlesLies.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace FicheClient;

TPageClientSuivis::TPageClientSuivis(IFicheClient& fiche)
    : TPageGrille("AdvSuiviAss", [&fiche]() -> TDataSet* { return fiche.Module().TblSuiviCli; }),
      TPageFiche(fiche) {
    dsSuivis_ = Source(this, md().TblSuiviCli);
    Colonne()->addWidget(
        ControlesLies::libelle(this, "LblListeSuivis", QStringLiteral("Liste des suivis et assistances")));
    Grille("GrdSuivis", dsSuivis_,
           {{QStringLiteral("CLI_SUIV_DATE_CREAT"), QStringLiteral("Création"), {}, 120},
            {QStringLiteral("CLI_SUIV_DATE_MOD"), QStringLiteral("Modification"), {}, 120},
            {QStringLiteral("SUIVI"), QStringLiteral("Type Suivi"), {}, 160},
            {QStringLiteral("CLI_RESUME"), QStringLiteral("Résumé"), {}, 300},
            {QStringLiteral("STATUT"), QStringLiteral("Statut"), {}, 100}});
    BtnCreerSuivi = Bouton("BtnCreerSuivi", QStringLiteral("Créer"));
    BtnModifierSuivi = Bouton("BtnModifierSuivi", QStringLiteral("Modifier"));
    BtnSupprimerSuivi = Bouton("BtnSupprimerSuivi", QStringLiteral("Supprimer"));
    Navigation(QStringLiteral("Suivi"));
    connect(GrilleListe(), &QTableView::clicked, this, [this] { ActualiserBoutons(); });
}

void TPageClientSuivis::ActualiserBoutons() {
    EtatNavigation();
    for (QPushButton* b : {BtnCreerSuivi, BtnModifierSuivi, BtnSupprimerSuivi})
        b->setEnabled(false);
}
