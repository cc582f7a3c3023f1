/*
 * Shows the articles to reorder and leads from there to the generation of supplier orders.
 * TFrmAlerteStock displays a dataset it is given and opens TFrmSelFouGen, which settles the
 * suppliers and passes them to GenererBdcFournisseurs. While that runs, a short-lived
 * TFrmAttenteGenBdC shows the steps reported through a callback. The selection window is kept and
 * reused between calls, so it reads its supplier offer again each time it is shown.
 */
#include "purchases/ui/FAlerteStock.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlacementFenetres.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/ui/DataAware.h"
#include "printing/ui/EtatsListes.h"
#include "purchases/ui/ChampsAchats.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace ChampsAchats;

namespace {
// Holds the one selection window. It returns to null when the owner destroys the window, and the
// next request then creates a new one.
QPointer<TFrmSelFouGen> SelFouGen;
} // namespace

// The grid reads through source while navigation and printing use alertes, so both must stand for
// the same data. Neither is owned here, and both must outlive the window.
TFrmAlerteStock::TFrmAlerteStock(TDataSet& alertes, TDataSource* source, QWidget* parent)
    : TForm(parent), alertes_(&alertes) {
    setObjectName(QStringLiteral("FrmAlerteStock"));
    setWindowTitle(
        QStringLiteral("Liste des articles à commander (stock inférieur ou égal à la limite définie)"));
    EchapFerme(Fermeture::Reject);
    QWidget* p = this;
    auto* titre = new QLabel(QStringLiteral("LISTE DES ARTICLES OU PRODUITS A COMMANDER"), p);
    titre->setObjectName(QStringLiteral("LblTitre"));
    titre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: rgb(0, 194, 242);"));
    DbgAlerteStock = CreerGrille(p, "DbgAlerteStock", source,
                                 {{QStringLiteral("ART_CODE"), QStringLiteral("Code Article"), {}, 130},
                                  {QStringLiteral("ART_LIBCOURT"), QStringLiteral("Libellé"), {}, 330},
                                  {QStringLiteral("SUIVI_STOCK"), QStringLiteral("En Stock"), {}, 90},
                                  {QStringLiteral("ART_STOCK_LIMITE"), QStringLiteral("Limite "), {}, 90},
                                  {QStringLiteral("ENTREE"), QStringLiteral("Entrée"), {}, 90},
                                  {QStringLiteral("SORTIE"), QStringLiteral("Sortie"), {}, 90}});
    // A click can change the current row without going through the navigation buttons, so their
    // state is worked out again.
    connect(DbgAlerteStock, &QTableView::clicked, this, [this] { EtatNavigation(); });
    BtnImprimer = Bouton(p, "BtnImprimer", QStringLiteral("Imprimer")).minimum(120, 34).gris();
    BtnGenererBdc = Bouton(p, "BtnGenererBdc", QStringLiteral("Générer BdC")).minimum(120, 34).accent();
    BtnGenererBdc->setToolTip(
        QStringLiteral("Générer les bons de commande fournisseurs des articles à commander"));
    BtnFermer = Bouton(p, "BtnFermer", QStringLiteral("Fermer")).minimum(120, 34).gris();
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmAlerteStock::BtnImprimerClick);
    RelierGarde(BtnGenererBdc, &QPushButton::clicked, this, &TFrmAlerteStock::BtnGenererBdcClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    navigation_ = std::make_unique<BoutonsNavigation>(BoutonsNavigation::Creer(
        p, alertes_, [this] { EtatNavigation(); }, nav));

    auto* bas = new QHBoxLayout;
    navigation_->AjouterA(bas);
    bas->addStretch();
    for (QPushButton* b : {BtnImprimer, BtnGenererBdc, BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(p);
    v->addWidget(titre);
    v->addWidget(DbgAlerteStock, 1);
    v->addLayout(bas);
    resize(960, 520);
    Tabulation({DbgAlerteStock, BtnImprimer, BtnGenererBdc, BtnFermer});
}

// Defined here, where Navigation.h is included, because destroying navigation_ through its
// unique_ptr needs the complete BoutonsNavigation type.
TFrmAlerteStock::~TFrmAlerteStock() = default;

void TFrmAlerteStock::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    EtatNavigation();
    AfficherHint(*this, Bulles());
    DbgAlerteStock->setFocus();
}

void TFrmAlerteStock::EtatNavigation() {
    navigation_->Etat(alertes_);
}

void TFrmAlerteStock::BtnImprimerClick() {
    EditerAlerteStock(this, *alertes_);
}

void TFrmAlerteStock::BtnGenererBdcClick() {
    // The window is not deleted after exec(): it belongs to its parent and will serve again.
    TFrmSelFouGen* f = SelectionFournisseursGeneration(this);
    f->exec();
}

TFrmSelFouGen::TFrmSelFouGen(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmSelFouGen"));
    setWindowTitle(QStringLiteral("Sélection"));
    EchapFerme(Fermeture::Reject);
    QWidget* p = this;
    LblTitre = new QLabel(QStringLiteral("Sélectionner <B>le</B> ou <B>les fournisseurs</B> pour lesquels "
                                         "générer un bon de commande"),
                          p);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setTextFormat(Qt::RichText);
    LblTitre->setWordWrap(true);
    RgSelectionFournisseur = new TRadioGroup(
        QStringLiteral("RgSelectionFournisseur"), QStringLiteral("Sélection Fournisseurs"),
        {QStringLiteral("Tous les fournisseurs"), QStringLiteral("Sélectionner les fournisseurs")}, p);
    // The first option is set before the Click signal is connected and before the list exists. The
    // first fill is left to showEvent.
    RgSelectionFournisseur->SetItemIndex(0);
    LstClient = new QTreeWidget(p);
    LstClient->setObjectName(QStringLiteral("LstClient"));
    LstClient->setHeaderLabels({QStringLiteral("Code Fournisseur"), QStringLiteral("Raison Sociale")});
    LstClient->setRootIsDecorated(false);
    LstClient->setSelectionMode(QAbstractItemView::MultiSelection);
    LstClient->setColumnWidth(0, 140);
    // Ticking an item selects it, unticking deselects it.
    connect(LstClient, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* i, int colonne) {
        // Only column 0 carries the tick box, so changes to the other column are ignored. The
        // highlight merely follows the tick, and Selection() reads the tick alone.
        if (colonne == 0)
            i->setSelected(i->checkState(0) == Qt::Checked);
    });
    BtnValider = Bouton(p, "BtnValider", QStringLiteral("Valider")).taille(120, 34).accent();
    BtnAnnuler = Bouton(p, "BtnAnnuler", QStringLiteral("Annuler")).taille(120, 34).gris();
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmSelFouGen::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(RgSelectionFournisseur, &TRadioGroup::Click, this,
            [this] { DataAware::Guarded([this] { AfficherSelection(); }); });

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    auto* v = new QVBoxLayout(p);
    v->addWidget(LblTitre);
    v->addWidget(RgSelectionFournisseur);
    v->addWidget(LstClient, 1);
    v->addLayout(bas);
    setFixedWidth(560);
    Tabulation({RgSelectionFournisseur, LstClient, BtnValider, BtnAnnuler});
}

void TFrmSelFouGen::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    DataAware::Guarded([this] { AfficherSelection(); });
    AfficherHint(*this, Bulles());
}

void TFrmSelFouGen::AfficherSelection() {
    // Read again at each showing and each change of option. The list rows are built from offerts_
    // in the same order, and Selection() relies on that match, so the two must be renewed together
    // whenever the list is in use.
    offerts_ = FournisseursEnAlerte();
    const bool choix = RgSelectionFournisseur->ItemIndex() == 1;
    LstClient->setVisible(choix);
    LstClient->setEnabled(choix);
    if (choix)
        RemplirFournisseurs();
    setFixedHeight(choix ? 505 : 350);
    // Grown while shown, it is moved up as far as needed to stay within the screen.
    if (isVisible()) {
        const QRect zone = ZoneDisponible(this);
        const QRect cadre = frameGeometry();
        // With a frame bottom at 1100, a screen zone ending at 1040 and the window at 600, it
        // moves to 540. The max keeps the title bar from going above the top of the zone.
        if (cadre.bottom() > zone.bottom())
            move(x(), std::max(zone.top(), y() - (cadre.bottom() - zone.bottom())));
    }
}

// Earlier ticks are lost, because each rebuild starts from an empty list with everything unticked.
// Setting the check state is also what makes the tick box appear.
void TFrmSelFouGen::RemplirFournisseurs() {
    LstClient->clear();
    for (const FournisseurGeneration& f : offerts_) {
        auto* i = new QTreeWidgetItem(LstClient, {f.code, f.raisoc});
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(0, Qt::Unchecked);
    }
}

QList<FournisseurGeneration> TFrmSelFouGen::Selection() const {
    // Any option but the second takes every supplier from TousFournisseurs(), and the hidden list
    // plays no part.
    if (RgSelectionFournisseur->ItemIndex() != 1)
        return TousFournisseurs();
    QList<FournisseurGeneration> liste;
    // Row i stands for offerts_[i]: with rows 0 and 2 ticked out of three, the result holds
    // offerts_[0] and offerts_[2]. With no tick the list is empty, and it is passed on like that.
    for (int i = 0; i < LstClient->topLevelItemCount(); ++i)
        if (LstClient->topLevelItem(i)->checkState(0) == Qt::Checked && i < offerts_.size())
            liste << offerts_[i];
    return liste;
}

void TFrmSelFouGen::BtnValiderClick() {
    const QList<FournisseurGeneration> liste = Selection();
    {
        // The waiting window lives only in this block, so it is gone before accept(), and also if
        // the generation throws.
        auto attente = std::make_unique<TFrmAttenteGenBdC>(this);
        attente->Progress();
        // The final step destroys the waiting window through the captured pointer. The test on
        // attente then makes any later report do nothing.
        GenererBdcFournisseurs(liste, [&attente](const ProgressionGeneration& p) {
            if (p.termine)
                attente.reset();
            else if (attente)
                attente->StepProgress(p);
        });
    }
    accept();
}

TFrmAttenteGenBdC::TFrmAttenteGenBdC(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAttenteGenBdC"));
    setWindowTitle(QStringLiteral("Veuillez patienter quelques instants"));
    QWidget* p = this;
    auto* titre = new QLabel(QStringLiteral("Génération bons de commande fournisseurs"), p);
    titre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LblFournisseurs = new QLabel(p);
    LblFournisseurs->setObjectName(QStringLiteral("LblFournisseurs"));
    LblNbBdc = new QLabel(p);
    LblNbBdc->setObjectName(QStringLiteral("LblNbBdc"));
    Progression = new QProgressBar(p);
    Progression->setObjectName(QStringLiteral("Progression"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Fournisseurs"), p), 0, 0);
    g->addWidget(LblFournisseurs, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nombre de bons de commande générés"), p), 1, 0);
    g->addWidget(LblNbBdc, 1, 1);
    auto* v = new QVBoxLayout(p);
    v->addWidget(titre);
    v->addLayout(g);
    v->addWidget(Progression);
    setFixedSize(440, 170);
    // Gives the labels a text from a default step, so they are not blank when the window first
    // appears.
    StepProgress({});
}

void TFrmAttenteGenBdC::SetupProgress() {
    // The position reported at each step is therefore read on a scale from 0 to 100. QProgressBar
    // ignores a value outside its range.
    Progression->setRange(0, 100);
    Progression->setValue(0);
}

void TFrmAttenteGenBdC::Progress() {
    SetupProgress();
    show();
    // The generation runs in this same thread, so the event loop gets no turn of its own. Without
    // this call the window might not be painted before the work starts.
    QApplication::processEvents();
}

// For the third supplier of eight the label reads "3 / 8". Events are processed after each step so
// that the new figures are drawn while the generation goes on.
void TFrmAttenteGenBdC::StepProgress(const ProgressionGeneration& p) {
    LblFournisseurs->setText(QString::number(p.fournisseur) + QStringLiteral(" / ") +
                             QString::number(p.total));
    LblNbBdc->setText(QString::number(p.generes));
    Progression->setValue(p.position);
    QApplication::processEvents();
}

TFrmSelFouGen* SelectionFournisseursGeneration(QWidget* parent) {
    // An existing window is returned as it is, with its first owner and its last chosen option,
    // whatever parent is passed this time.
    if (!SelFouGen) {
        // Kept by the window that opened the alerts (the main window), so that it outlives them.
        QWidget* proprietaire = parent ? parent->parentWidget() : nullptr;
        SelFouGen = new TFrmSelFouGen(proprietaire ? proprietaire : parent);
    }
    return SelFouGen;
}

// The alert window is on the stack and is destroyed on return. A selection window opened from it
// survives, since it belongs to this window's parent when there is one.
void AfficherAlerteStock(QWidget* parent) {
    TSQuery& alertes = MdBaseFactDev->Requete(QStringLiteral("QrAlerteStock"));
    TFrmAlerteStock f(alertes, &MdBaseFactDev->DataSourceOf(alertes),
                      parent ? parent : QApplication::activeWindow());
    f.exec();
}
