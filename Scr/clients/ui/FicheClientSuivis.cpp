/*
 * Lists the client's follow-ups from TblSuiviCli and opens the entry window to create or change
 * one. The buttons, the grid and the module's RafraichirSuivis callback all lead to
 * ActualiserBoutons, which sets the buttons from the state of the dataset. The constructor
 * installs that callback and the destructor removes it.
 */
#include "clients/ui/FicheClientSuivis.h"

#include "clients/core/MClient.h"
#include "clients/ui/FSuiviClient.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/ControlesLies.h"
#include "platform/data/Dataset.h"
#include "settings/objects/TParamGeneraux.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace FicheClient;

// The dataset getter captures the card and not this: TPageGrille is built before TPageFiche, so
// md() cannot be used yet.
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
    // The empty key sequences give these three actions no shortcut here.
    Actions()->Creer([this] { BtnCreerSuiviClick(); }, BtnCreerSuivi, QKeySequence());
    Actions()->Modifier([this] { BtnModifierSuiviClick(); }, BtnModifierSuivi, QKeySequence());
    Actions()->Supprimer([this] { BtnSupprimerSuiviClick(); }, BtnSupprimerSuivi, QKeySequence());
    Actions()->Apres = [this] { ActualiserBoutons(); };
    mdSuivis_ = &md();
    mdSuivis_->RafraichirSuivis = [this] { ActualiserBoutons(); };
}

// The card is half gone when its pages go: the module is reached through the pointer kept.
TPageClientSuivis::~TPageClientSuivis() {
    // The callback captures this page, so leaving it set would let the module call a destroyed
    // object.
    mdSuivis_->RafraichirSuivis = nullptr;
}

void TPageClientSuivis::ActualiserBoutons() {
    EtatNavigation();
    TDataSet* s = md().TblSuiviCli;
    // Active is tested first, so IsEmpty is not asked of a closed dataset.
    const bool lignes = s->Active() && !s->IsEmpty();
    BtnCreerSuivi->setEnabled(s->Active());
    BtnModifierSuivi->setEnabled(lignes);
    BtnSupprimerSuivi->setEnabled(lignes);
}

void TPageClientSuivis::BtnCreerSuiviClick() {
    // The row is put in insert state before the window opens on it; true tells the window it is a
    // new one.
    md().TblSuiviCli->Insert();
    TFrmAjoutModSuivi(md(), true, window()).exec();
}

void TPageClientSuivis::BtnModifierSuiviClick() {
    md().TblSuiviCli->Edit();
    TFrmAjoutModSuivi(md(), false, window()).exec();
}

void TPageClientSuivis::BtnSupprimerSuiviClick() {
    // Without ParamGene, or with its option off, the row is deleted without a question.
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de cette fiche de suivi ?"),
                           QString()))
        return;
    md().SupprimerSuivi();
}
