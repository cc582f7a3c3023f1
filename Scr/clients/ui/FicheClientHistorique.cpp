/*
 * Shows a client's history over a period: dashboard figures, a grid of documents and a balance.
 * The period, the unpaid-only choice and the balance are members shared by the display, the
 * computation and the printing, so these work from the same values. Afficher resets them to the
 * full history without computing; Entrer computes, and the period dialog changes them and computes
 * again. Both go through calculerHistorique, which rebinds the grid, redraws the figures and then
 * sets the buttons. Afficher has to run before the first Entrer, otherwise the dates are unset.
 */
#include "clients/ui/FicheClientHistorique.h"

#include "clients/core/HistoriqueClient.h"
#include "clients/core/MClient.h"
#include "clients/ui/FSelHistoClient.h"
#include "clients/ui/TableauBordClient.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RelierGarde.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Dataset.h"
#include "platform/os/Clock.h"
#include "platform/ui/DataAware.h"
#include "settings/core/AccesChamps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

// CdsFactClient may not exist yet here, as its rows come with the first computation. The base
// therefore looks it up through a function, and calculerHistorique sets it again on dsFactClient_.
TPageClientHistorique::TPageClientHistorique(IFicheClient& fiche)
    : TPageGrille("AdvHistorique", [&fiche]() -> TDataSet* { return fiche.Module().CdsFactClient; }),
      TPageFiche(fiche) {
    dsFactClient_ = Source(this, md().CdsFactClient);
    QWidget* p = this;
    QVBoxLayout* v = Colonne();
    PnlTableauBord = new QWidget(p);
    PnlTableauBord->setObjectName(QStringLiteral("PnlTableauBord"));
    auto* grilleTableau = new QGridLayout(PnlTableauBord);
    grilleTableau->setHorizontalSpacing(10);
    grilleTableau->setVerticalSpacing(1);
    // The labels are created by a shared builder and not kept as members, so the loop below finds
    // them by the prefix of their object name.
    ConstruireTableauBordClient(PnlTableauBord, grilleTableau);
    // The card is narrower than the history window: the figures take the width they need.
    for (QLabel* l : PnlTableauBord->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("Db")))
            l->setMinimumWidth(0);
    grilleTableau->setColumnStretch(0, 1);
    v->addWidget(PnlTableauBord);
    LblPeriode = libelle(p, "LblPeriode", QStringLiteral("Période de visualisation : Toutes"));
    LblDateDeb = libelle(p, "LblDateDeb");
    LblAu = libelle(p, "LblAu", QStringLiteral("au"));
    LblDateFin = libelle(p, "LblDateFin");
    LblTitreImpayes =
        libelle(p, "LblTitreImpayes", QStringLiteral("LISTE DES FACTURES EN ATTENTE DE REGLEMENT"));
    LblTitreImpayes->setStyleSheet(QStringLiteral("font-weight: bold; color: #c00000;"));
    auto* periode = ligne({LblPeriode, LblDateDeb, LblAu, LblDateFin}, true);
    periode->addWidget(LblTitreImpayes);
    v->addLayout(periode);
    Grille("GrdHistorique", dsFactClient_,
           {{QStringLiteral("TYPE_DF"), QStringLiteral("Type"), {}, 80},
            {QStringLiteral("DF_NUM"), QStringLiteral("N°"), {}, 100},
            {QStringLiteral("DF_REFERENCE"), QStringLiteral("Référence"), {}, 90},
            {QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 72},
            {QStringLiteral("DF_VALIDEE"), QStringLiteral("Validée"), Qt::AlignCenter, 48},
            {QStringLiteral("DF_REGLEE"), QStringLiteral("Acc./Régl. le..."), Qt::AlignCenter, 88},
            {QStringLiteral("DF_DATE_REGLEE"), QStringLiteral("le..."), {}, 72},
            {QStringLiteral("DF_ANNULEE"), QStringLiteral("Annulée"), Qt::AlignCenter, 52},
            {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 72},
            {QStringLiteral("DF_MONTANT_REGLE"), QStringLiteral("Montant réglé"), {}, 70}});
    BtnImprimerHisto = Bouton("BtnImprimerHisto", QStringLiteral("Imprimer"));
    BtnHistoPeriode = Bouton("BtnHistoPeriode", QStringLiteral("Historique sur période"));
    BtnApercu = Bouton("BtnApercu", QStringLiteral("Aperçu du document "));
    LblSoldeHisto = libelle(p, "LblSoldeHisto");
    LblSoldeHisto->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The balance closes the row, after the navigation.
    Navigation(QStringLiteral("Histo"), true);
    Bas()->addStretch();
    Bas()->addWidget(new QLabel(QStringLiteral("Solde"), p));
    Bas()->addWidget(LblSoldeHisto);

    connect(BtnHistoPeriode, &QPushButton::clicked, this, &TPageClientHistorique::BtnHistoPeriodeClick);
    RelierGarde(BtnImprimerHisto, &QPushButton::clicked, this, &TPageClientHistorique::BtnImprimerHistoClick);
    RelierGarde(BtnApercu, &QPushButton::clicked, this, &TPageClientHistorique::BtnApercuClick);
    connect(GrilleListe(), &QTableView::clicked, this, [this] { EtatNavigation(); });
    // The history's buttons follow its computation.
    for (QPushButton* b : {BtnImprimerHisto, BtnApercu, BtnHistoPeriode})
        b->setEnabled(false);
}

// Returns to the full period, up to the present moment, so that a period chosen earlier does not
// carry over. The rows and the balance label wait for calculerHistorique.
void TPageClientHistorique::Afficher() {
    debut_ = DebutHistoriqueComplet();
    fin_ = Clock::now();
    impayesSeuls_ = false;
    solde_ = 0;
    AfficherPeriode();
    EtatNavigation();
}

void TPageClientHistorique::Entrer() {
    // Computes with the period in force, so coming back to the page keeps the chosen dates as long
    // as Afficher has not run.
    const bool historique = calculerHistorique();
    BtnHistoPeriode->setEnabled(historique);
}

void TPageClientHistorique::AfficherPeriode() {
    // The start date alone decides whether the history counts as complete; its time of day and
    // fin_ are not looked at.
    const bool tout = debut_.date() == DebutHistoriqueComplet().date();
    LblTitreImpayes->setVisible(impayesSeuls_);
    if (tout) {
        LblPeriode->setText(QStringLiteral("Période de visualisation : Toutes"));
    } else {
        // A label without a buddy draws "&" as it is, so the doubled sign is reduced to one before
        // display.
        LblPeriode->setText(QStringLiteral("Liste des documents && règlements du ")
                                .replace(QStringLiteral("&&"), QStringLiteral("&")));
        LblDateDeb->setText(debut_.date().toString(QStringLiteral("dd/MM/yyyy")));
        LblDateFin->setText(fin_.date().toString(QStringLiteral("dd/MM/yyyy")));
    }
    for (QLabel* l : {LblDateDeb, LblAu, LblDateFin})
        l->setVisible(!tout);
}

bool TPageClientHistorique::calculerHistorique() {
    // Stays false if the computation is cut short before it gives its result; the print and
    // preview buttons are then turned off below.
    bool historique = false;
    TMdClient& m = md();
    DataAware::Guarded([&] {
        historique =
            m.HistoriqueClient(TexteChamp(*m.TblClient, "CLI_CODE"), debut_, fin_, impayesSeuls_, solde_);
    });
    // The in-memory rows are made by the first computation.
    dsFactClient_->SetDataSet(m.CdsFactClient);
    // The dashboard dataset may still be null, in which case the panel keeps the figures it had.
    if (m.CdsTablBord)
        AfficherTableauBordClient(PnlTableauBord, *m.CdsTablBord);
    LblSoldeHisto->setText(core::formatFloat(kFormatSolde, solde_));
    ActualiserBoutons(historique);
    return historique;
}

// Printing needs a successful computation; the preview also needs a current row whose type can be
// previewed. The checks on docs run before DF_TYPE is read, so a null, closed or empty list never
// reaches the field.
void TPageClientHistorique::ActualiserBoutons(bool historique) {
    TDataSet* docs = Liste();
    EtatNavigation();
    const bool ligne = historique && docs && docs->Active() && !docs->IsEmpty();
    // The report and the previews are there once their layouts are.
    BtnImprimerHisto->setEnabled(historique && ImpressionHistoClientDisponible());
    BtnApercu->setEnabled(ligne && ApercuDocumentDisponible(TexteChamp(*docs, "DF_TYPE")));
}

// A dialog closed without a choice leaves the period and the rows as they were. The result of the
// computation is not used here, so the period button stays on after a failure and another period
// can be tried.
void TPageClientHistorique::BtnHistoPeriodeClick() {
    const std::optional<TPeriodeHistoClient> periode = SelectPeriodeHistoClient(window());
    if (!periode)
        return;
    debut_ = periode->Debut;
    fin_ = periode->Fin;
    impayesSeuls_ = periode->NonReglees;
    AfficherPeriode();
    calculerHistorique();
}

void TPageClientHistorique::BtnImprimerHistoClick() {
    TMdClient& m = md();
    // The report takes the delivery address as it is stored.
    Refreshe(*m.TblCliAdr, {QStringLiteral("CLI_CODE")});
    // The report is handed the period, balance and datasets of the last computation instead of
    // starting a new one.
    ImprimerHistoClient(window(),
                        {TexteChamp(*m.TblClient, "CLI_CODE"), TexteChamp(*m.TblClient, "CLI_RAISOC"), debut_,
                         fin_, impayesSeuls_, solde_, m.CdsFactClient, m.CdsTablBord});
}

void TPageClientHistorique::BtnApercuClick() {
    TDataSet* docs = Liste();
    if (!docs || !docs->Active() || docs->IsEmpty())
        return;
    TMdClient& m = md();
    const TDocumentApercu document{TexteChamp(*docs, "DF_NUM"), TexteChamp(*docs, "DF_TYPE"),
                                   docs->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(),
                                   TexteChamp(*m.TblClient, "CLI_CODE")};
    // A click in the grid refreshes the navigation but not this button, so the type of the row now
    // current is checked again here.
    if (!ApercuDocumentDisponible(document.DfType))
        return;
    const QString& t = document.DfType;
    // For these four types the lines are prepared and WTypeDoc is set before the preview opens;
    // another type that passes the check goes straight to it.
    if (t == u"FA" || t == u"DV" || t == u"BC" || t == u"AV") {
        HistoriqueModuleClient(m).PreparerLignesApercu(document.DfNum, t);
        WTypeDoc = t;
    }
    AfficherApercuDocument(window(), document);
}
