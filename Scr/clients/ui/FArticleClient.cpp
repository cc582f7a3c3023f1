/*
 * Shows a client's purchases by article in a grid, with a strip of totals below and buttons to
 * move through the rows. The entry function first has the history object compute its datasets,
 * then opens the window over them: one dataset feeds the grid and the navigation, the other
 * supplies the totals. The window holds only a reference to that history object, which must
 * outlive it. While open, it also occupies the grid dataset's AfterScroll handler, which keeps the
 * buttons in step with the current row and is released on destruction.
 */
#include "clients/ui/FArticleClient.h"

#include "clients/core/HistoriqueClient.h"
#include "clients/ui/ColonnesGrille.h"
#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlacementFenetres.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/TParamGeneraux.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {
// A QPointer turns null by itself when the window is destroyed, so this never keeps the address of
// a deleted form.
QPointer<TFrmArticleClient> FrmArticleClient;
}

TFrmArticleClient::TFrmArticleClient(THistoriqueClient& donnees, QWidget* parent)
    : TForm(parent), donnees_(donnees) {
    setObjectName(QStringLiteral("FrmArticleClient"));
    setWindowTitle(QStringLiteral("Statistiques des achats du client"));
    // Escape ends the window with the same accept result as BtnFermer.
    EchapFerme(Fermeture::Accept);

    DsArticleClient = new TSDataSource(this);
    DsArticleClient->setObjectName(QStringLiteral("DsArticleClient"));
    DsArticleClient->SetDataSet(donnees_.CdsArticleClient);
    // Two columns carry the heading "Montant": MNT_BRUT comes before the discounts and DF_MNT_TOT
    // after them, so tell them apart by field name.
    GrdArticles = CreerGrille(this, "GrdArticles", DsArticleClient,
                              {{QStringLiteral("ART_CODE"), QStringLiteral("Article"), {}, 110},
                               {QStringLiteral("ART_LIBCOURT"), QStringLiteral("Libellé"), {}, 230},
                               {QStringLiteral("ART_QTE"), QStringLiteral("Quantité"), {}, 70},
                               {QStringLiteral("MNT_BRUT"), QStringLiteral("Montant"), {}, 90},
                               {QStringLiteral("ART_REMISE"), QStringLiteral("Rem. Ligne"), {}, 80},
                               {QStringLiteral("MNT_REMISE_GLO"), QStringLiteral("Rem. Facture"), {}, 85},
                               {QStringLiteral("MNT_ESCOMPTE"), QStringLiteral("Escompte"), {}, 75},
                               {QStringLiteral("DF_MNT_TOT"), QStringLiteral("Montant"), {}, 90},
                               {QStringLiteral("NOMBRE_FACT"), QStringLiteral("Nbre Facture"), {}, 85},
                               {QStringLiteral("NOMBRE_AVOIR"), QStringLiteral("Nbre Avoir"), {}, 80}});
    GrdArticles->setObjectName(QStringLiteral("GrdArticles"));
    GrdArticles->setToolTip(
        QStringLiteral("Liste des ventes pour l'article ou la prestation - Utiliser la molette de "
                       "la souris ou les boutons pour naviguer dans la grille"));

    auto* resume = new QFrame(this);
    resume->setObjectName(QStringLiteral("PnlTotaux"));
    resume->setFrameShape(QFrame::StyledPanel);
    auto* totaux = new QHBoxLayout(resume);
    totaux->setSpacing(8);
    // Builds one caption and value pair in the strip and returns both labels. Most callers keep
    // just the value; the caption is needed when the whole pair has to be hidden.
    const auto valeur = [resume, totaux](const char* nom, const char* libelle) {
        auto* titre = new QLabel(QString::fromUtf8(libelle), resume);
        auto* l = new QLabel(resume);
        l->setObjectName(QString::fromLatin1(nom));
        l->setMinimumWidth(70);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        totaux->addWidget(titre);
        totaux->addWidget(l);
        totaux->addSpacing(16);
        return std::make_pair(titre, l);
    };
    LblMntFdp = valeur("LblMntFdp", "Frais de port").second;
    LblMntFdd = valeur("LblMntFdd", "Frais de dossier").second;
    LblNbrFact = valeur("LblNbrFact", "Nombre de factures").second;
    LblNbrAvoir = valeur("LblNbrAvoir", "Nombre d'avoirs").second;
    // The average basket is built like the others, but caption and value are both hidden, and
    // FormShow gives it no text.
    const auto panier = valeur("LblPanierMoyen", "Panier moyen");
    LblPanierMoyen = panier.second;
    panier.first->hide();
    LblPanierMoyen->hide();

    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    // In a dialog, an auto-default button can be triggered by Enter; turning this off keeps Enter
    // from closing the window.
    BtnFermer->setAutoDefault(false);
    BtnFermer->setFixedSize(110, 34);
    // The callback captures this rather than the buttons, so it reads the Navigation member as it
    // stands when it runs, after this assignment has filled it.
    Navigation = BoutonsNavigation::Creer(this, donnees_.CdsArticleClient,
                                          [this] { Navigation.Etat(donnees_.CdsArticleClient); });
    Navigation.first->setToolTip(QStringLiteral("Premier enregistrement"));
    Navigation.prec->setToolTip(QStringLiteral("Enregistrement précédent"));
    Navigation.suiv->setToolTip(QStringLiteral("Enregistrement suivant"));
    Navigation.last->setToolTip(QStringLiteral("Dernier enregistrement"));

    auto* milieu = new QVBoxLayout;
    milieu->addWidget(GrdArticles, 1);
    milieu->addWidget(resume, 0, Qt::AlignRight);
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {Navigation.first, Navigation.prec, Navigation.suiv, Navigation.last})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(milieu, 1);
    layout->addLayout(bas);
    resize(1100, 560);

    // Covers moves made in the grid or by any other code that scrolls the dataset, not just those
    // made with the buttons.
    donnees_.CdsArticleClient->AfterScroll = [this](TDataSet& ds) { Navigation.Etat(&ds); };
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::accept);
}

// The dataset belongs to donnees_ and outlives the window; without this reset, its next scroll
// would call a lambda holding a dangling this.
TFrmArticleClient::~TFrmArticleClient() {
    donnees_.CdsArticleClient->AfterScroll = nullptr;
}

// The totals are filled here rather than in the constructor, so they are read again each time the
// window is shown.
void TFrmArticleClient::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

void TFrmArticleClient::FormShow() {
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    TClientDataSet& s = *donnees_.CdsArticleClientFFE;
    // With the totals dataset closed or empty, the labels are left blank, which differs from a
    // real total of zero, shown as 0.00.
    const bool ligne = s.Active() && !s.IsEmpty();
    const auto montant = [&](QLabel* l, const char* champ) {
        l->setText(ligne ? core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;0.00"),
                                             s.FieldByName(QString::fromLatin1(champ)).AsFloat())
                         : QString());
    };
    montant(LblMntFdp, "MNT_FDP");
    montant(LblMntFdd, "MNT_FDD");
    LblNbrFact->setText(ligne ? s.FieldByName(QStringLiteral("NBR_FACT")).AsString() : QString());
    LblNbrAvoir->setText(ligne ? s.FieldByName(QStringLiteral("NBR_AVOIR")).AsString() : QString());
    Navigation.Etat(donnees_.CdsArticleClient);
    // The width never shrinks. With a window of 1100, a grid of 1200 and a screen of 1920, it
    // becomes min(1244, 1912) = 1244. On a screen of 1024, it is min(1244, 1100) = 1100, the
    // current width.
    const int largeurGrille = ElargirColonnes(GrdArticles);
    // wide enough for the grid, within the screen
    resize(
        std::min(std::max(width(), largeurGrille + 44), std::max(width(), ZoneDisponible(this).width() - 8)),
        height());
    // Placement comes after the resize because it depends on the final width.
    PlacerDansEcran(this);
}

// Loading must come first: the window binds to the datasets when built and reads the totals when
// shown. If loading returns false, no window is opened.
void AfficherArticlesClient(THistoriqueClient& donnees, const QString& cliCode, QWidget* parent) {
    if (!donnees.ChargerArticlesClient(cliCode))
        return;
    // The factory captures its arguments by reference, so it is valid only during this call.
    CreerFicheSelect(FrmArticleClient, [&] { return new TFrmArticleClient(donnees, parent); });
}
