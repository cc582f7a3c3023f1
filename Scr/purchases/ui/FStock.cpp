/*
 * Shows the stock list with its filters and total value, and starts the actions on it. The window
 * creates the stock module as its child and shares it with the dialogs it opens, so they all work
 * on the same datasets. Search boxes and radio group feed one set of criteria to the module, after
 * which the buttons and the value are brought up to date. The actions that change movements or
 * levels end in the same button refresh, because the list may have become empty or gained its
 * first row.
 */
#include "purchases/ui/FStock.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/Navigation.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"
#include "purchases/core/MStock.h"
#include "purchases/ui/ChampsAchats.h"
#include "purchases/ui/FDetailStock.h"
#include "purchases/ui/FEStock.h"
#include "purchases/ui/FSaisieStock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace ChampsAchats;

TFrmStock::TFrmStock(QWidget* parent) : TForm(parent), md_(new TMdStock(this)) {
    setObjectName(QStringLiteral("FrmStock"));
    setWindowTitle(QStringLiteral("Gestion du stock"));
    EchapFerme(Fermeture::Reject);
    QWidget* p = this;
    const auto recherche = [p](const char* nom, int longueur, int largeur, const QString& bulle) {
        auto* e = new TAdvEdit(p);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        e->setFixedWidth(largeur);
        e->setToolTip(bulle);
        return e;
    };
    EdRechArtCode =
        recherche("EdRechArtCode", 15, 160, QStringLiteral("Saisir le code article ou une partie"));
    EdRechArtLib =
        recherche("EdRechArtLib", 60, 260, QStringLiteral("Saisir le libellé de l'article ou une partie"));
    RgArticles = new TRadioGroup(QStringLiteral("RgArticles"), QString(),
                                 {QStringLiteral("Tous les Articles (biens)"),
                                  QStringLiteral("Articles (biens) actifs"),
                                  QStringLiteral("Articles (biens) inactfs")},
                                 p, 3);
    // Active articles are the default. The choice is made before Click is connected, so it can't
    // start a filter while the window is still being built.
    RgArticles->SetItemIndex(1);
    DbgStock = CreerGrille(p, "DbgStock", md_->DsStock,
                           {{QStringLiteral("ART_CODE"), QStringLiteral("Référence"), {}, 130},
                            {QStringLiteral("ART_LIBCOURT"), QStringLiteral("Libellé"), {}, 300},
                            {QStringLiteral("SOMME"), QStringLiteral("Stock"), {}, 90},
                            {QStringLiteral("ENTREE"), QStringLiteral("Entrée"), {}, 90},
                            {QStringLiteral("PRIX_ENTREE"), QStringLiteral("Prix Moyen"), {}, 90},
                            {QStringLiteral("SORTIE"), QStringLiteral("Sortie"), {}, 90},
                            {QStringLiteral("PRIX_SORTIE"), QStringLiteral("Prix Moyen"), {}, 90},
                            {QStringLiteral("ART_STOCK_LIMITE"), QStringLiteral("Limite"), {}, 80}});
    LblValeurStock = new QLabel(p);
    LblValeurStock->setObjectName(QStringLiteral("LblValeurStock"));
    LblValeurStock->setStyleSheet(QStringLiteral("font-weight: bold;"));

    // The cast turns the button builder into the button itself; without it the lambda would return
    // the builder.
    const auto bouton = [p](const char* nom, const QString& texte) {
        return static_cast<QPushButton*>(Bouton(p, nom, texte).minimum(150, 34).gris());
    };
    BtnNouveau = bouton("BtnNouveau", QStringLiteral("Initialiser le stock"));
    BtnModifier = bouton("BtnModifier", QStringLiteral("Détail"));
    BtnRecalculer = bouton("BtnRecalculer", QStringLiteral("Recalculer le stock"));
    BtnImprimer = bouton("BtnImprimer", QStringLiteral("Imprimer"));
    BtnFermer = bouton("BtnFermer", QStringLiteral("Fermer"));
    BtnNouveau->setToolTip(QStringLiteral("Initialiser le stock d'un article (Ctrl+Inser)"));
    RelierGarde(BtnNouveau, &QPushButton::clicked, this, &TFrmStock::BtnNouveauClick);
    RelierGarde(BtnModifier, &QPushButton::clicked, this, &TFrmStock::BtnModifierClick);
    RelierGarde(BtnRecalculer, &QPushButton::clicked, this, &TFrmStock::BtnRecalculerClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmStock::BtnImprimerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcut doesn't go through the button, so it checks the enabled state itself. The
    // double click below does the same, which keeps it from opening a detail on an empty list.
    Raccourci(Qt::Key_Insert, Qt::ControlModifier, [this] {
        if (BtnNouveau->isEnabled())
            DataAware::Guarded([this] { BtnNouveauClick(); });
    });
    connect(DbgStock, &QTableView::doubleClicked, this, [this] {
        if (BtnModifier->isEnabled())
            DataAware::Guarded([this] { BtnModifierClick(); });
    });
    connect(DbgStock, &QTableView::clicked, this, [this] { EtatNavigation(); });
    for (TAdvEdit* e : {EdRechArtCode, EdRechArtLib})
        RelierGarde(e, &QLineEdit::textChanged, this, &TFrmStock::FiltrerStock);
    connect(RgArticles, &TRadioGroup::Click, this,
            [this] { DataAware::Guarded([this] { FiltrerStock(); }); });

    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    // EtatNavigation dereferences this object, so nothing may call it before this point.
    navigation_ = std::make_unique<BoutonsNavigation>(BoutonsNavigation::Creer(
        p, md_->TblStock, [this] { EtatNavigation(); }, nav));

    auto* filtre = new QGridLayout;
    filtre->addWidget(new QLabel(QStringLiteral("Référence"), p), 0, 0);
    filtre->addWidget(new QLabel(QStringLiteral("Libellé"), p), 0, 1);
    filtre->addWidget(EdRechArtCode, 1, 0);
    filtre->addWidget(EdRechArtLib, 1, 1);
    filtre->addWidget(RgArticles, 0, 2, 2, 1);
    filtre->setColumnStretch(3, 1);
    auto* droite = new QVBoxLayout;
    for (QPushButton* b : {BtnNouveau, BtnModifier, BtnRecalculer, BtnImprimer})
        droite->addWidget(b);
    droite->addStretch();
    auto* centre = new QHBoxLayout;
    centre->addWidget(DbgStock, 1);
    centre->addLayout(droite);
    auto* valeur = new QHBoxLayout;
    valeur->addStretch();
    valeur->addWidget(new QLabel(QStringLiteral("Valeur du stock :"), p));
    valeur->addWidget(LblValeurStock);
    auto* bas = new QHBoxLayout;
    navigation_->AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(p);
    v->addLayout(filtre);
    v->addLayout(centre, 1);
    v->addLayout(valeur);
    v->addLayout(bas);
    resize(1180, 640);
    Tabulation({EdRechArtCode, EdRechArtLib, RgArticles, DbgStock, BtnNouveau, BtnModifier, BtnRecalculer,
                BtnImprimer, BtnFermer});
}

// The destructor is defined here because the header only declares BoutonsNavigation, and the
// unique_ptr needs the complete type to delete it.
TFrmStock::~TFrmStock() = default;

void TFrmStock::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Only a show requested by the program loads the list; one sent by the window system would
    // filter again without the search texts.
    if (e->spontaneous())
        return;
    // The search boxes are empty at opening: the radio group alone filters.
    DataAware::Guarded([this] {
        CriteresStock c;
        c.actifs = CriteresStock::Actifs(std::max(0, RgArticles->ItemIndex()));
        md_->Filtrer(c);
        AfficherValeurStock();
    });
    MajBoutons();
    AfficherHint(*this, Bulles());
    DbgStock->setFocus();
}

void TFrmStock::FiltrerStock() {
    CriteresStock c;
    c.code = EdRechArtCode->text();
    c.libelle = EdRechArtLib->text();
    // The radio index is cast directly to the criterion, so the order of the labels must match the
    // enumeration. The default index 1 passes value 1, and an index of -1, with nothing selected,
    // is raised to 0, the choice of all articles.
    c.actifs = CriteresStock::Actifs(std::max(0, RgArticles->ItemIndex()));
    md_->Filtrer(c);
    MajBoutons();
    AfficherValeurStock();
}

void TFrmStock::AfficherValeurStock() {
    LblValeurStock->setText(TMdStock::TexteValeurStock(md_->ValeurStock()));
}

void TFrmStock::EtatNavigation() {
    navigation_->Etat(md_->TblStock);
}

void TFrmStock::MajBoutons() {
    EtatNavigation();
    // An inactive dataset counts as empty and is tested first, so IsEmpty is asked only of an
    // active one. When a search matches nothing, detail and print are disabled, but initialisation
    // stays available because it concerns articles without movements.
    const bool vide = !md_->TblStock->Active() || md_->TblStock->IsEmpty();
    BtnNouveau->setEnabled(true);
    BtnModifier->setEnabled(!vide);
    BtnImprimer->setEnabled(!vide);
}

void TFrmStock::BtnNouveauClick() {
    // The destructor refreshes the buttons on each way out: the early return, the normal end and
    // an exception.
    const struct Fin {
        TFrmStock* f;
        ~Fin() { f->MajBoutons(); }
    } fin{this};
    if (!md_->NouvelleInitialisation())
        return;
    InitialiserStock(*md_, this);
    AfficherValeurStock();
}

void TFrmStock::BtnModifierClick() {
    // The code is copied before the detail window opens, since the list's current row may change
    // meanwhile. The inner block destroys that window before the module is refreshed on this
    // article.
    const QString code = TexteChamp(*md_->TblStock, "ART_CODE");
    {
        TFrmDetailStock detail(*md_, this);
        detail.exec();
    }
    // The levels and sums of the article may have moved.
    md_->Rafraichir(code);
    MajBoutons();
    AfficherValeurStock();
}

void TFrmStock::BtnRecalculerClick() {
    // The grid and filters are locked during the recalculation so that the user can't move the row
    // or filter again. Unlocking is left to the destructor, otherwise an exception from Recalculer
    // would leave them disabled.
    const struct Fin {
        TFrmStock* f;
        ~Fin() {
            // The element type is spelled out because the controls have different classes, from
            // which no common list type can be deduced.
            for (QWidget* w : std::initializer_list<QWidget*>{f->DbgStock, f->EdRechArtCode, f->EdRechArtLib,
                                                              f->RgArticles})
                w->setEnabled(true);
            f->MajBoutons();
        }
    } fin{this};
    for (QWidget* w : std::initializer_list<QWidget*>{DbgStock, EdRechArtCode, EdRechArtLib, RgArticles})
        w->setEnabled(false);
    md_->Recalculer();
}

void TFrmStock::BtnImprimerClick() {
    EditerStock(this, *md_->TblStock);
}
