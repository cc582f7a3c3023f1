/*
 * Shows the documents of one client over a period, with a summary panel, the balance, and access
 * to printing, article statistics and document previews. The constructor builds the controls over
 * datasets held by a THistoriqueClient that the caller owns. FormShow fills in what depends on the
 * settings and the data: the period, column widths, window size, summary and balance. EtatBoutons
 * then follows the current document, called by the grid, the navigation buttons and the dataset's
 * AfterScroll. That handler captures the window, so the destructor has to remove it.
 */
#include "clients/ui/FHistoriqueClient.h"
#include "clients/ui/TableauBordClient.h"

#include "clients/core/HistoriqueClient.h"
#include "clients/ui/ColonnesGrille.h"
#include "clients/ui/FArticleClient.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/PlacementFenetres.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TPrefixe.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Three sections separated by semicolons, for positive, negative and zero amounts. The negative
// one writes its own minus sign, and zero has its own text.
const QString kFormatSolde = QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €");
// $46DBCC, a Windows colour value (blue, green, red).
const QColor kCouleurSoldePositif(0xCC, 0xDB, 0x46);

// The grid over the documents: the three flags as check boxes.
class ModeleHistorique : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    // Turns three "T" flags into check boxes. A validated document, with DF_VALIDEE at "T", gives
    // Checked for the check role and no text; any other value, an empty one included, gives
    // Unchecked. The column is recognised by its field name, so moving it changes nothing here.
    QVariant data(const QModelIndex& index, int role) const override {
        const TField* f = FieldAt(index.column());
        const bool drapeau = f && (f->FieldName() == u"DF_VALIDEE" || f->FieldName() == u"DF_REGLEE" ||
                                   f->FieldName() == u"DF_ANNULEE");
        if (!drapeau)
            return DatasetTableModel::data(index, role);
        // Reads the base model explicitly: this class returns nothing for the display role of a
        // flag, so calling its own data() would leave each box unchecked.
        if (role == Qt::CheckStateRole)
            return DatasetTableModel::data(index, Qt::DisplayRole).toString() == u"T" ? Qt::Checked
                                                                                      : Qt::Unchecked;
        // No text is returned, otherwise the raw "T" would be drawn beside the box. The remaining
        // roles, alignment among them, still come from the base.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QVariant();
        return DatasetTableModel::data(index, role);
    }
};

} // namespace

// Gives the widths of the nine columns after TYPE_DF, in grid order, for the length of the
// document numbers; 0 means a hidden column. With the reference shown, a longer number takes its
// space from the reference: 100 + 204, 115 + 189 and 130 + 174 all make 304, and the total stays
// at 804.
std::optional<std::array<int, 9>> LargeursColonnesHistorique(int longueurNumero, bool referenceAffichee) {
    switch (longueurNumero) {
    case 8:
        return referenceAffichee ? std::array<int, 9>{100, 204, 70, 60, 60, 70, 60, 90, 90}
                                 : std::array<int, 9>{100, 0, 100, 89, 89, 99, 89, 119, 119};
    case 13:
        return referenceAffichee ? std::array<int, 9>{115, 189, 70, 60, 60, 70, 60, 90, 90}
                                 : std::array<int, 9>{115, 0, 97, 97, 87, 97, 87, 97, 97};
    case 15:
        return referenceAffichee ? std::array<int, 9>{130, 174, 70, 60, 60, 70, 60, 90, 90}
                                 : std::array<int, 9>{130, 0, 94, 85, 85, 95, 85, 115, 115};
    default:
        // No layout for this length: the caller then leaves the widths given to SetColumns, and
        // the reference column stays visible.
        return std::nullopt;
    }
}

// donnees is kept by reference and not copied, so it must outlive the window. The period and the
// balance are merely stored here and displayed by FormShow.
TFrmHistoriqueClient::TFrmHistoriqueClient(QWidget* owner, const QString& cliCode,
                                           const QString& raisonSociale, const QDateTime& debut,
                                           const QDateTime& fin, bool nonReglees, double solde,
                                           THistoriqueClient& donnees)
    : TForm(owner), cliCode_(cliCode), raisonSociale_(raisonSociale), debut_(debut), fin_(fin),
      nonReglees_(nonReglees), solde_(solde), donnees_(donnees) {
    setObjectName(QStringLiteral("FrmHistoriqueClient"));
    setWindowTitle(QStringLiteral("Historique Client"));
    // Escape gives the same result as BtnFermer, which is connected to accept.
    EchapFerme(Fermeture::Accept);

    auto* titre = new QLabel(raisonSociale.toHtmlEscaped(), this);
    titre->setObjectName(QStringLiteral("LblClient"));
    titre->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold;"));
    LblPeriode = new QLabel(this);
    LblPeriode->setObjectName(QStringLiteral("LblPeriode"));
    LblTitreNonReglees = new QLabel(QStringLiteral("LISTE DES FACTURES EN ATTENTE DE REGLEMENT"), this);
    LblTitreNonReglees->setObjectName(QStringLiteral("LblTitreNonReglees"));
    LblTitreNonReglees->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));

    auto* cadre = new QFrame(this);
    // FormShow looks the panel up by this name, so the two must be changed together.
    cadre->setObjectName(QStringLiteral("PnlTableauBord"));
    cadre->setFrameShape(QFrame::StyledPanel);
    auto* grille = new QGridLayout(cadre);
    grille->setHorizontalSpacing(14);
    grille->setVerticalSpacing(3);
    ConstruireTableauBordClient(cadre, grille);
    grille->setColumnStretch(0, 1);

    DsFactClient = new TSDataSource(this);
    DsFactClient->setObjectName(QStringLiteral("DsFactClient"));
    // The grid and the navigation buttons share this dataset, so moving with either changes the
    // same current document.
    DsFactClient->SetDataSet(donnees_.CdsFactClient);
    GrdHistorique = new QTableView(this);
    GrdHistorique->setObjectName(QStringLiteral("GrdHistorique"));
    GrdHistorique->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdHistorique->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdHistorique->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdHistorique->verticalHeader()->hide();
    // The grid is the parent of the model and destroys it in turn.
    auto* modele = new ModeleHistorique(DsFactClient, GrdHistorique);
    // The order matters: TYPE_DF comes first and the nine others must match the array of
    // LargeursColonnesHistorique, where the second entry is the reference. A column inserted
    // between them would shift the widths and hide the wrong one.
    modele->SetColumns(
        {{QStringLiteral("TYPE_DF"), QStringLiteral("Type"), {}, 80},
         {QStringLiteral("DF_NUM"), QStringLiteral("N°"), {}, 100},
         {QStringLiteral("DF_REFERENCE"), QStringLiteral("Référence"), {}, 204},
         {QStringLiteral("DF_DATE"), QStringLiteral("Date"), Qt::AlignCenter, 70},
         {QStringLiteral("DF_VALIDEE"), QStringLiteral("Validée"), Qt::AlignCenter, 60},
         {QStringLiteral("DF_REGLEE"), QStringLiteral("Acc./Régl. le..."), Qt::AlignCenter, 60},
         {QStringLiteral("DF_DATE_REGLEE"), QStringLiteral("le..."), Qt::AlignCenter, 70},
         {QStringLiteral("DF_ANNULEE"), QStringLiteral("Annulée"), Qt::AlignCenter, 60},
         {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 90},
         {QStringLiteral("DF_MONTANT_REGLE"), QStringLiteral("Montant réglé"), {}, 90}});
    modele->AttachView(GrdHistorique);

    LblSolde = new QLabel(QStringLiteral("Solde"), this);
    LblSolde->setObjectName(QStringLiteral("LblSolde"));
    LblSolde->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    LblMntSolde = new QLabel(this);
    LblMntSolde->setObjectName(QStringLiteral("LblMntSolde"));
    LblMntSolde->setMinimumWidth(140);
    LblMntSolde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34);
    BtnImprimer =
        Bouton(this, "BtnImprimer", QStringLiteral("Imprimer")).bulle(QStringLiteral("")).taille(110, 34);
    BtnStatsAchat = Bouton(this, "BtnStatsAchat", QStringLiteral("Stats achat"))
                        .bulle(QStringLiteral("Afficher le détail des ventes de l'article"))
                        .taille(110, 34);
    BtnApercu = Bouton(this, "BtnApercu", QStringLiteral("Aperçu"))
                    .bulle(QStringLiteral(
                        "Visualiser le ou les documents rattachés au document sélectionné dans le tableau"))
                    .taille(110, 34);
    // The callback refreshes the buttons after a move made with these four, since the preview
    // depends on the document reached.
    Navigation = BoutonsNavigation::Creer(this, donnees_.CdsFactClient, [this] { EtatBoutons(); });
    Navigation.first->setToolTip(QStringLiteral("Premier enregistrement"));
    Navigation.prec->setToolTip(QStringLiteral("Enregistrement précédent"));
    Navigation.suiv->setToolTip(QStringLiteral("Enregistrement suivant"));
    Navigation.last->setToolTip(QStringLiteral("Dernier enregistrement"));

    auto* haut = new QHBoxLayout;
    haut->addWidget(titre);
    haut->addStretch();
    haut->addWidget(LblPeriode);
    auto* solde_ligne = new QHBoxLayout;
    for (QPushButton* b : {Navigation.first, Navigation.prec, Navigation.suiv, Navigation.last})
        solde_ligne->addWidget(b);
    solde_ligne->addSpacing(12);
    solde_ligne->addWidget(BtnApercu);
    solde_ligne->addWidget(BtnStatsAchat);
    solde_ligne->addStretch();
    solde_ligne->addWidget(LblSolde);
    solde_ligne->addWidget(LblMntSolde);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnImprimer);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addLayout(haut);
    layout->addWidget(cadre);
    layout->addWidget(LblTitreNonReglees, 0, Qt::AlignHCenter);
    layout->addWidget(GrdHistorique, 1);
    layout->addLayout(solde_ligne);
    layout->addLayout(bas);
    resize(1000, 720);

    setTabOrder(GrdHistorique, Navigation.first);
    setTabOrder(Navigation.first, Navigation.prec);
    setTabOrder(Navigation.prec, Navigation.suiv);
    setTabOrder(Navigation.suiv, Navigation.last);
    setTabOrder(Navigation.last, BtnApercu);
    setTabOrder(BtnApercu, BtnStatsAchat);
    setTabOrder(BtnStatsAchat, BtnImprimer);
    setTabOrder(BtnImprimer, BtnFermer);

    // Catches moves of the current record wherever they come from. The dataset belongs to the
    // caller and holds a single handler here, so this replaces the one it had.
    donnees_.CdsFactClient->AfterScroll = [this](TDataSet&) { EtatBoutons(); };
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnImprimer, &QPushButton::clicked, this, &TFrmHistoriqueClient::BtnImprimerClick);
    connect(BtnStatsAchat, &QPushButton::clicked, this, &TFrmHistoriqueClient::BtnStatsAchatClick);
    connect(BtnApercu, &QPushButton::clicked, this, &TFrmHistoriqueClient::BtnApercuClick);
    connect(GrdHistorique, &QTableView::clicked, this, [this] { EtatBoutons(); });
}

// The dataset lives on after the window; without this, its next scroll would call a lambda whose
// window is gone.
TFrmHistoriqueClient::~TFrmHistoriqueClient() {
    donnees_.CdsFactClient->AfterScroll = nullptr;
}

QLabel* TFrmHistoriqueClient::Figure(const QString& champ) const {
    return FigureTableauBordClient(this, champ);
}

// Runs the whole of FormShow at every show event, including a restore after minimising, so each
// step there must bear being repeated.
void TFrmHistoriqueClient::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

void TFrmHistoriqueClient::FormShow() {
    for (QPushButton* b : {BtnFermer, BtnImprimer, BtnStatsAchat, BtnApercu})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    // The heading for unpaid invoices appears when the window was opened for those alone.
    LblTitreNonReglees->setVisible(nonReglees_);
    const QString f = QStringLiteral("dd/mm/yyyy");
    // A start equal to the date that stands for the full history is shown as "Toutes", without an
    // end date. The time of day is left out of the comparison.
    LblPeriode->setText(debut_.date() == DebutHistoriqueComplet().date()
                            ? QStringLiteral("Période de visualisation : Toutes")
                            : QStringLiteral("Période de visualisation du %1 au %2")
                                  .arg(core::formatDate(f, debut_.date()), core::formatDate(f, fin_.date())));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());

    // The longest of the three number lengths decides, so that the widest number fits: 8, 13 and 8
    // give 13. Without ParamPref the length is 0, for which there is no layout.
    const int longueur =
        ParamPref ? std::max({ParamPref->LgNumFA(), ParamPref->LgNumDV(), ParamPref->LgNumAV()}) : 0;
    if (const auto largeurs =
            LargeursColonnesHistorique(longueur, ParamGene && ParamGene->SaisieReference())) {
        GrdHistorique->setColumnWidth(0, 80);
        // Entry c goes to column c + 1, as column 0 is not in the array. With c = 1 and a width of
        // 0, column 2, the reference, is hidden; any other width makes the column visible again.
        for (int c = 0; c < 9; ++c) {
            GrdHistorique->setColumnWidth(c + 1, (*largeurs)[size_t(c)]);
            GrdHistorique->setColumnHidden(c + 1, (*largeurs)[size_t(c)] == 0);
        }
    }
    // Must follow the width settings it starts from. The window then takes the grid width plus 52,
    // within the screen but not below its present width: at 1000 wide with a grid of 1100 it
    // becomes 1152 on a screen of 1920, and 1016 on one of 1024.
    const int largeurGrille = ElargirColonnes(GrdHistorique);
    // wide enough for the grid, within the screen
    resize(
        std::min(std::max(width(), largeurGrille + 52), std::max(width(), ZoneDisponible(this).width() - 8)),
        height());
    // Placed after the resize, as the position depends on the final size.
    PlacerDansEcran(this);

    AfficherTableauBordClient(findChild<QWidget*>(QStringLiteral("PnlTableauBord")), *donnees_.CdsTablBord);

    LblMntSolde->setText(core::formatFloat(kFormatSolde, solde_));
    // Zero goes with the positive balances: -0.01 is red, 0 is not.
    const QColor couleur = solde_ < 0 ? QColor(Qt::red) : kCouleurSoldePositif;
    // A new style sheet replaces the one set in the constructor, so weight and size are repeated
    // with the colour.
    LblMntSolde->setStyleSheet(
        QStringLiteral("font-weight: bold; font-size: 11pt; color: %1;").arg(couleur.name()));
    EtatBoutons();
}

// Statistics need a document in the list, the preview also needs a type that can be previewed. The
// test on vide comes first so that DF_TYPE is not read without a row. Printing depends on its
// availability alone, even when the list is empty.
void TFrmHistoriqueClient::EtatBoutons() {
    TClientDataSet& c = *donnees_.CdsFactClient;
    Navigation.Etat(&c);
    const bool vide = !c.Active() || c.IsEmpty();
    BtnStatsAchat->setEnabled(!vide);
    BtnApercu->setEnabled(!vide &&
                          ApercuDocumentDisponible(c.FieldByName(QStringLiteral("DF_TYPE")).AsString()));
    BtnImprimer->setEnabled(ImpressionHistoClientDisponible());
}

// The values go in the order of the print record's members, so a change there must be followed
// here. The datasets are passed by pointer: the printout works on the very ones the window
// displays.
void TFrmHistoriqueClient::BtnImprimerClick() {
    ImprimerHistoClient(this, {cliCode_, raisonSociale_, debut_, fin_, nonReglees_, solde_,
                               donnees_.CdsFactClient, donnees_.CdsTablBord});
}

void TFrmHistoriqueClient::BtnStatsAchatClick() {
    // Passes the whole data object with the client code, so the article window covers the client
    // and not just the selected document.
    AfficherArticlesClient(donnees_, cliCode_, this);
}

// Repeats the checks of EtatBoutons, as the row may have changed since the button was enabled.
void TFrmHistoriqueClient::BtnApercuClick() {
    TClientDataSet& c = *donnees_.CdsFactClient;
    if (!c.Active() || c.IsEmpty())
        return;
    // The key of the document is gathered before anything else runs, so the later steps do not
    // depend on the current row.
    const TDocumentApercu document{c.FieldByName(QStringLiteral("DF_NUM")).AsString(),
                                   c.FieldByName(QStringLiteral("DF_TYPE")).AsString(),
                                   c.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(), cliCode_};
    if (!ApercuDocumentDisponible(document.DfType))
        return;
    const QString& t = document.DfType;
    // These four types have lines to prepare, and WTypeDoc has to be set, before the preview
    // opens; another previewable type goes straight to it.
    if (t == u"FA" || t == u"DV" || t == u"BC" || t == u"AV") {
        donnees_.PreparerLignesApercu(document.DfNum, t);
        WTypeDoc = t;
    }
    AfficherApercuDocument(this, document);
}
