/*
 * Presents the payments of the financial year on two tabs, one for invoices and one for deposits,
 * each with its own grid, totals and navigation buttons over its own data set. Both tabs share one
 * data module, one entity choice and one load: Charger makes a single call for the year and
 * entity, then spreads the returned totals over the labels of both pages. The constructor fills
 * the entity choice before connecting it, so nothing is loaded until the window is shown. Row
 * changes in either grid refresh both sets of buttons.
 */
#include "payments/ui/FListeReglementEff.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/Bouton.h"
#include "common/ui/LigneTotaux.h"
#include "common/ui/RelierGarde.h"
#include "payments/core/MListeReglement.h"
#include "platform/core/NumberPicture.h"
#include "sales/core/CommandesListe.h"
#include "settings/objects/TParamGeneraux.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QLabel* leTotal(QWidget* parent, const char* nom) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}
// Every total of both tabs goes through this one picture, whose parts serve positive, negative and
// zero values, so the figures stay written alike.
QString leMontant(double v) {
    return core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;0.00"), v);
}
// The suffix goes into the button names, which keeps the two sets apart: one is built with Fact
// and the other with Acpt. The callback is taken by value and moved on, as it is not needed here
// afterwards.
BoutonsNavigation leNavigation(QWidget* parent, TDataSet* ds, const QString& suffixe,
                               std::function<void()> apres) {
    BoutonsNavigation::Options o;
    o.noms = BoutonsNavigation::NomsFrancais(suffixe);
    o.bulles = BoutonsNavigation::BullesEnregistrement();
    return BoutonsNavigation::Creer(parent, ds, std::move(apres), o);
}
} // namespace

TFrmListeReglementEff_2::TFrmListeReglementEff_2(QWidget* parent)
    : TForm(parent), md_(new TMdListeReglement(this)) {
    setObjectName(QStringLiteral("FrmListeReglementEff_2"));
    // The dates are read once, while the window is being built; Charger does not touch the title.
    setWindowTitle(QStringLiteral("Liste des règlements effectués pour l'exercice du ") +
                   WDtDebEx.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" au ") +
                   WDtFinEx.toString(QStringLiteral("dd/MM/yyyy")));
    PcPages = new QTabWidget(this);
    PcPages->setObjectName(QStringLiteral("PcPages"));

    // The page is created without a parent; addTab, at the end of this block, gives it to the tab
    // widget, which then owns it and all the widgets placed on it.
    auto* factures = new QWidget;
    factures->setObjectName(QStringLiteral("TsFactures"));
    DbgFactures =
        CreerGrille(factures, "DbgFactures", md_->DsRgltEff,
                    {{QStringLiteral("RC_DATE"), QStringLiteral("Date"), {}, 80},
                     {QStringLiteral("DF_NUM"), QStringLiteral("N° Facture"), {}, 120},
                     {QStringLiteral("CLI_RAISOC"), QStringLiteral("Client"), {}, 200},
                     {QStringLiteral("DF_TOT_FACT"), QStringLiteral("Mnt Facture"), {}, 95},
                     // the heading of each pair above its two columns
                     {QStringLiteral("DF_MNT_REGLE"), QStringLiteral("Règlement(s)\nFacture"), {}, 110},
                     {QStringLiteral("DF_MNT_REGLE_ACPT"), QStringLiteral("Règlement(s)\nAcompte"), {}, 110},
                     {QStringLiteral("DF_MNT_AVOIR_FACT"), QStringLiteral("Avoir(s)\nFacture"), {}, 110},
                     {QStringLiteral("DF_MNT_AVOIR_ACPT"), QStringLiteral("Avoir(s)\nAcompte"), {}, 110}});
    // The first five labels are each tied to a grid column further down. The last three combine
    // several columns, so they have no column to stand under and go into a separate block.
    LblTotFacture = leTotal(factures, "LblTotFacture");
    LblTotRegle = leTotal(factures, "LblTotRegle");
    LblTotRegleAcpt = leTotal(factures, "LblTotRegleAcpt");
    LblTotAvoirFacture = leTotal(factures, "LblTotAvoirFacture");
    LblTotAvoirAcpt = leTotal(factures, "LblTotAvoirAcpt");
    LblTotReglements = leTotal(factures, "LblTotReglements");
    LblTotAvoirs = leTotal(factures, "LblTotAvoirs");
    LblTotGeneral = leTotal(factures, "LblTotGeneral");
    // The buttons move through the data set while the grid displays it through its data source,
    // DsRgltEff. The two must stay a matching pair, or the buttons would move a row other than the
    // one highlighted.
    navFactures_ =
        leNavigation(factures, md_->CdsRgltEff, QStringLiteral("Fact"), [this] { EtatNavigation(); });
    auto* colonnes = new LigneTotaux(DbgFactures, QStringLiteral("Totaux"), factures);
    colonnes->Ajouter(LblTotFacture, QStringLiteral("DF_TOT_FACT"));
    colonnes->Ajouter(LblTotRegle, QStringLiteral("DF_MNT_REGLE"));
    colonnes->Ajouter(LblTotRegleAcpt, QStringLiteral("DF_MNT_REGLE_ACPT"));
    colonnes->Ajouter(LblTotAvoirFacture, QStringLiteral("DF_MNT_AVOIR_FACT"));
    colonnes->Ajouter(LblTotAvoirAcpt, QStringLiteral("DF_MNT_AVOIR_ACPT"));
    // Column 0 holds no widget and takes all the spare width, which pushes the figures to the
    // right. Row 0 uses columns 1 to 4 for the two subtotals, and the general total sits in row 1,
    // columns 3 and 4, right under the credit notes.
    auto* totaux = new QGridLayout;
    totaux->addWidget(new QLabel(QStringLiteral("Total règlements"), factures), 0, 1, Qt::AlignRight);
    totaux->addWidget(LblTotReglements, 0, 2);
    totaux->addWidget(new QLabel(QStringLiteral("Total avoirs"), factures), 0, 3, Qt::AlignRight);
    totaux->addWidget(LblTotAvoirs, 0, 4);
    totaux->addWidget(new QLabel(QStringLiteral("Total général"), factures), 1, 3, Qt::AlignRight);
    totaux->addWidget(LblTotGeneral, 1, 4);
    totaux->setColumnStretch(0, 1);
    auto* navF = new QHBoxLayout;
    navFactures_.AjouterA(navF);
    navF->addStretch();
    auto* lf = new QVBoxLayout(factures);
    lf->addWidget(DbgFactures, 1);
    lf->addWidget(colonnes);
    lf->addLayout(totaux);
    lf->addLayout(navF);
    PcPages->addTab(factures, QStringLiteral("Factures"));

    auto* acomptes = new QWidget;
    acomptes->setObjectName(QStringLiteral("TsAcomptes"));
    // DF_NUM changes heading between the tabs: here it is the number of the deposit invoice, and
    // the invoice number comes from DF_FACT_ASS, whereas on the first tab DF_NUM is the invoice
    // number itself.
    DbgAcomptes = CreerGrille(acomptes, "DbgAcomptes", md_->DsRgltAcpt,
                              {{QStringLiteral("RC_DATE"), QStringLiteral("Date"), {}, 80},
                               {QStringLiteral("DF_FACT_ASS"), QStringLiteral("N° Facture"), {}, 120},
                               {QStringLiteral("DF_NUM"), QStringLiteral("N° Acompte"), {}, 120},
                               {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 200},
                               {QStringLiteral("RC_NATURE"), QStringLiteral("Référence"), {}, 230},
                               {QStringLiteral("DF_TOT_FACT"), QStringLiteral("Total Facture"), {}, 95},
                               {QStringLiteral("DF_MNT_REGLE"), QStringLiteral("Réglé"), {}, 90}});
    LblTotAcomptes = leTotal(acomptes, "LblTotAcomptes");
    navAcomptes_ =
        leNavigation(acomptes, md_->CdsRgltAcpt, QStringLiteral("Acpt"), [this] { EtatNavigation(); });
    // Only the amount paid has a total on this tab; the invoice total column is shown without one.
    auto* ta = new LigneTotaux(DbgAcomptes, QStringLiteral("Totaux"), acomptes);
    ta->Ajouter(LblTotAcomptes, QStringLiteral("DF_MNT_REGLE"));
    auto* navA = new QHBoxLayout;
    navAcomptes_.AjouterA(navA);
    navA->addStretch();
    auto* la = new QVBoxLayout(acomptes);
    la->addWidget(DbgAcomptes, 1);
    la->addWidget(ta);
    la->addLayout(navA);
    PcPages->addTab(acomptes, QStringLiteral("Acomptes"));

    auto* lblEntite = new QLabel(QStringLiteral("Entité"), this);
    lblEntite->setObjectName(QStringLiteral("LblEntite"));
    CbEntite = new QComboBox(this);
    CbEntite->setObjectName(QStringLiteral("CbEntite"));
    CbEntite->setMinimumWidth(220);
    CbEntite->addItems(EntitesListe());
    // findText gives -1 when the current entity is not in the list, and the first entry is then
    // chosen. If the current entity is the third entry, i is 2 and is used as it stands.
    const int i = CbEntite->findText(ServicesPrincipale().EntiteCourante());
    CbEntite->setCurrentIndex(i < 0 ? 0 : i);
    // Without several entities the choice is hidden but still exists: Charger goes on passing its
    // text to the data module, so the preselection above matters even when nobody can see it.
    const bool multi = ParamGene && ParamGene->MultiEntites();
    lblEntite->setVisible(multi);
    CbEntite->setVisible(multi);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    auto* haut = new QHBoxLayout;
    haut->addStretch();
    haut->addWidget(lblEntite);
    haut->addWidget(CbEntite);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(PcPages, 1);
    l->addLayout(bas);

    // Placed after the list is filled and its entry selected, since both steps change the index
    // and would otherwise load the data during construction.
    connect(CbEntite, &QComboBox::currentIndexChanged, this, Garde([this] { Charger(); }));
    // One handler serves both grids, because EtatNavigation updates both button sets without
    // needing to know which grid moved.
    for (QTableView* g : {DbgFactures, DbgAcomptes})
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { EtatNavigation(); });
    // Closing goes through reject, so the dialog result is the rejected one, whatever was
    // consulted.
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    resize(1100, 560);
}

TFrmListeReglementEff_2::~TFrmListeReglementEff_2() = default;

void TFrmListeReglementEff_2::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // The window returns to the invoices tab whenever it is shown, even if the deposits tab was
    // the last one open.
    PcPages->setCurrentIndex(0);
    Charger();
}

void TFrmListeReglementEff_2::Charger() {
    // The returned structure holds the figures of both tabs. Its reglements, avoirs and total
    // functions do the combining, so no amount is added up in the window and a change in the rule
    // belongs in the module.
    const TMdListeReglement::TotauxEffectues t = md_->OuvrirEffectues(WExercice, CbEntite->currentText());
    LblTotFacture->setText(leMontant(t.facture));
    LblTotRegle->setText(leMontant(t.regle));
    LblTotRegleAcpt->setText(leMontant(t.regleAcompte));
    LblTotAvoirFacture->setText(leMontant(t.avoirFacture));
    LblTotAvoirAcpt->setText(leMontant(t.avoirAcompte));
    LblTotReglements->setText(leMontant(t.reglements()));
    LblTotAvoirs->setText(leMontant(t.avoirs()));
    LblTotGeneral->setText(leMontant(t.total()));
    // This figure belongs to the second tab and is set even while that tab is hidden, so changing
    // tab needs no new load.
    LblTotAcomptes->setText(leMontant(t.acomptes));
    EtatNavigation();
}

// Both sets are refreshed whichever tab is in front. No signal is connected to the tab change, so
// updating only the visible page could leave the other one with outdated buttons.
void TFrmListeReglementEff_2::EtatNavigation() {
    navFactures_.Etat(md_->CdsRgltEff);
    navAcomptes_.Etat(md_->CdsRgltAcpt);
}
