/*
 * Builds the loyalty page of the client card: six totals above a grid of the documents in
 * QrFidClient. The constructor lays out and binds the widgets; the figures come when Entrer runs,
 * which clears them, calls CALCUL_POINTS_FID for the client in TblClient if a rule is active, then
 * refreshes the rows. Totals and grid have separate sources, so the grid is refreshed even when no
 * totals are computed. The navigation state is worked out again after that refresh and on a click
 * in the grid.
 */
#include "clients/ui/FicheClientFidelite.h"

#include "clients/core/MClient.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "common/ui/ControlesLies.h"
#include "db/procedures/Cotisations.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Dataset.h"
#include "platform/os/Clock.h"
#include "platform/ui/DataAware.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TParamFidelite.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace FicheClient;

// The base receives a function rather than a dataset, so QrFidClient is looked up at the time of
// the call. The function holds fiche by reference, so the card must outlive the page.
TPageClientFidelite::TPageClientFidelite(IFicheClient& fiche)
    : TPageGrille("AdvFidelite", [&fiche]() -> TDataSet* { return fiche.Module().QrFidClient; }),
      TPageFiche(fiche) {
    dsFidelite_ = Source(this, md().QrFidClient);
    QWidget* p = this;
    auto* chiffres = new QGridLayout;
    const auto chiffre = [&](QLabel*& l, const char* nom, const char* titre, int ligne, int colonne) {
        l = ControlesLies::libelle(p, nom, QStringLiteral("-"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        // A caption and its figure share a pair of grid columns: colonne 2 puts them in columns 4
        // and 5.
        chiffres->addWidget(new QLabel(QString::fromUtf8(titre), p), ligne, colonne * 2);
        chiffres->addWidget(l, ligne, colonne * 2 + 1);
    };
    chiffre(LblFactTotal, "LblFactTotal", "Factures (total)", 0, 0);
    chiffre(LblPointsTotal, "LblPointsTotal", "Points (total)", 0, 1);
    chiffre(LblMontantTotal, "LblMontantTotal", "Montant (total)", 0, 2);
    chiffre(LblFactDroits, "LblFactDroits", "Factures (droits)", 1, 0);
    chiffre(LblPointsDroits, "LblPointsDroits", "Points (droits)", 1, 1);
    chiffre(LblMontantDroits, "LblMontantDroits", "Montant (droits)", 1, 2);
    // The three pairs fill columns 0 to 5; the empty column 6 takes the spare width.
    chiffres->setColumnStretch(6, 1);
    Colonne()->addLayout(chiffres);
    Grille("GrdFidelite", dsFidelite_,
           {{QStringLiteral("DF_TYPE"), QStringLiteral("Document"), {}, 62},
            {QStringLiteral("DF_NUM"), QStringLiteral("N° document"), {}, 95},
            {QStringLiteral("RC_DATE"), QStringLiteral("Date règlement"), {}, 92},
            {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 72},
            {QStringLiteral("NB_POINTS"), QStringLiteral("Points obtenus"), {}, 90},
            {QStringLiteral("PEREMPTION"), QStringLiteral("Péremption"), Qt::AlignCenter, 75},
            {QStringLiteral("REM_OBTENUE"), QStringLiteral("Remise obtenue"), Qt::AlignCenter, 95},
            {QStringLiteral("NB_POINTS_RESTE"), QStringLiteral("Points restants"), {}, 92},
            {QStringLiteral("REM_DF_NUM"), QStringLiteral("Réf. remise"), {}, 80}});
    Navigation(QStringLiteral("Fid"));
    connect(GrilleListe(), &QTableView::clicked, this, [this] { ActualiserBoutons(); });
}

void TPageClientFidelite::Entrer() {
    ActualiserBoutons();
    // The dashes come first because the figures are not always filled: without an active rule, or
    // with no invoice counted, the previous totals would stay on screen.
    for (QLabel* l :
         {LblFactTotal, LblPointsTotal, LblMontantTotal, LblFactDroits, LblPointsDroits, LblMontantDroits})
        l->setText(QStringLiteral("-"));
    TMdClient& m = md();
    // Without a rule in force the points are not counted.
    if (ParamFid && (ParamFid->FidActif1() || ParamFid->FidActif2())) {
        DataAware::Guarded([&] {
            // The second rule brings its own invoice limit and wins when both rules are active;
            // the first rule alone passes 9999.
            const int limite = ParamFid->FidActif2() ? ParamFid->FidNbFactures2() : 9999;
            const auto r = Bdd::CALCUL_POINTS_FID({.CLI_CODE = TexteChamp(*m.TblClient, "CLI_CODE"),
                                                   .DF_NUM = QString(),
                                                   .NOMBRE_LIMIT = limite,
                                                   .DATE_JOUR = Clock::today()});
            // This return leaves the lambda, not Entrer: the dashes stay and the grid below is
            // still refreshed.
            if (r.NB_FACTURES_TOTAL <= 0)
                return;
            LblFactTotal->setText(QString::number(r.NB_FACTURES_TOTAL));
            LblPointsTotal->setText(QString::number(r.NB_POINTS_TOTAL));
            LblMontantTotal->setText(core::formatFloat(kFormatMontantFid, r.MONTANT_TOTAL));
            LblFactDroits->setText(QString::number(r.NB_FACTURES_DROITS));
            LblPointsDroits->setText(QString::number(r.NB_POINTS_DROITS));
            LblMontantDroits->setText(core::formatFloat(kFormatMontantFid, r.MONTANT_DROITS));
        });
    }
    Refreshe(*m.QrFidClient, {QStringLiteral("DF_NUM")});
    ActualiserBoutons();
}
