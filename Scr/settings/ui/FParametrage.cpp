/*
 * Runs the settings window around one shared key, the page number from 0 to 26, which indexes the
 * title table, the tree table, the page array and the widget stack alike. A click in the tree goes
 * through TreeViewClick to ActiverPage, which changes the stack; the stack's signal then sets the
 * title and calls the page's Entrer. The module must exist before the pages, which take its
 * pointer when constructed, and it gets the window only once they are built. Saving is passed to
 * the module, while closing and cancelling first ask it to check the mileage scale, then end in
 * done, which may refresh the main window.
 */
#include "settings/ui/FParametrage.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RadioGroup.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DbTypes.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/MParametrage.h"
#include "settings/core/TChemins.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ControlesLies;

// A QPointer becomes null by itself when the window is destroyed, so callers can test it before
// use without the destructor having to reset it.
QPointer<TFrmParametrage> FrmParametrage;

namespace {
// nom becomes the page's object name and is also the key by which MontrerControle finds the page
// number.
struct PageParametrage {
    const char* nom;
    const char* titre; // nullptr: the window keeps its title
};
// The position in this table is the page number: it must agree with the index given to ajouter and
// with the numbers in kArbre. Inserting an entry in the middle would shift the following titles
// and names onto the wrong pages.
const PageParametrage kPages[27] = {
    {"AdvCoord", "Paramétrage - Coordonnées"},
    {"AdvImmatriculation", "Paramétrage - Immatriculation SIRET / SIREN / NAF - RCS / RM"},
    {"AdvActivite", "Paramétrage - Activités"},
    {"AdvLogo", "Paramétrage - Logo / Couleurs"},
    {"AdvNumerotation", "Paramétrage - Numérotation"},
    {"AdvMentionsLegales", "Paramétrage - Mentions Légales - Devis"},
    {"AdvMLFactures", "Paramétrage - Mentions Légales - Factures"},
    {"AdvML_BdC", "Paramétrage - Mentions Légales - Bons de commande"},
    {"AdvCAPE", "Paramétrage - CAPE"},
    {"AdvSP", "Paramétrage - Services à la Personne"},
    {"AdvMDP", "Paramétrage - Mot de passe"},
    {"AdvSvgRest", "Paramétrage - Sauvegarde / Restauration"},
    {"AdvEditionGeneral", "Paramétrage - Editions"},
    {"AdvPDF", "Paramétrage - Editions / PDF"},
    {"AdvMultiLingue", "Paramétrage - Editions / Multi-lingue"},
    {"AdvDivers", "Paramétrage - Options générales"},
    {"AdvAssurance", "Paramétrage - Assurance RC PRO"},
    {"AdvImpression", "Paramétrage - Edition / Paramétrage impression"},
    {"AdvIK", "Paramétrage - Indemnités kilométriques"},
    {"AdvScanner", "Paramétrage - Scanner"},
    {"AdvFidelite", "Paramétrage - Programme fidelité"},
    {"AdvPromotion", nullptr},
    {"AdvMiseEnPage", "Paramétrage - Editions / Mise en page"},
    {"AdvDivers2", "Paramétrage - Options - Articles / Devis / Bdc / Factures... "},
    {"AdvMultiEntites", "Paramétrage - Multi-Entités commerciales"},
    // The contract mentions get a title of their own, like the three other legal-mentions pages.
    {"AdvMLContrats", "Paramétrage - Mentions Légales - Contrats"},
    {"AdvComplement", "Paramétrage - Compléments d'informations"},
};

struct NoeudArbre {
    const char* texte;
    int page;
    std::initializer_list<std::pair<const char*, int>> enfants;
};
// A parent opens the same page as its first child: "Editions" and "Général" both give 12. Captions
// must stay unique across both levels, because a click is resolved by text and the first match
// wins. Page 21 has no node, so the tree cannot open it.
const NoeudArbre kArbre[] = {
    {"Coordonnées", 0, {}},
    {"Compléments informations", 26, {}},
    {"Immatriculation", 1, {}},
    {"Activité", 2, {}},
    {"Assurance RC PRO", 16, {}},
    {"Logo", 3, {}},
    {"Numérotation", 4, {}},
    {"Mentions légales", 5, {{"Devis", 5}, {"Factures", 6}, {"Bons de comm.", 7}, {"Contrats", 25}}},
    {"CAPE", 8, {}},
    {"Services à la pers.", 9, {}},
    {"Mot de passe", 10, {}},
    {"Sauvegarde/Rest.", 11, {}},
    {"Editions",
     12,
     {{"Général", 12}, {"Mise en page", 22}, {"Impression", 17}, {"PDF", 13}, {"Multi-lingue", 14}}},
    {"Autres Options", 15, {{"Générales", 15}, {"Devis/BdC/Factures", 23}}},
    {"Indemnités kilométriques", 18, {}},
    {"Scanner", 19, {}},
    {"Programme fidélité", 20, {}},
    {"Multi-Entités", 24, {}},
};
constexpr int kRolePage = Qt::UserRole + 1;
} // namespace

TFrmParametrage::TFrmParametrage(int page, QWidget* parent) : TForm(parent), FPage(page), md_(nullptr) {
    setObjectName(QStringLiteral("FrmParametrage"));
    setWindowTitle(QStringLiteral("Paramétrage"));
    setFixedSize(994, 572);
    EchapAppelle([this] { BtnAnnulerClick(); });
    // Enter moves on only from widgets that carry the entreeSuivant property. The focus widget may
    // be null, hence the test before reading it.
    EntreeAvance([](QWidget* focus) { return focus && focus->property("entreeSuivant").toBool(); });
    // FormCreate.
    AppContext.principale.WMajTdB = false;
    // Created before construire, because the constructor of TPageParametrage copies Module() into
    // the page; the other way round, the pages would keep a null pointer.
    md_ = new TMdParametrage(this);
    construire();
    // The module learns of the window only after construire, so a call to Etat finds the controls
    // it looks up, and before Ouvrir, so the window can already be reached while the data opens.
    md_->SetFenetre(this);
    md_->Ouvrir();
    // The letter travels through a local variable: the current value goes in, the service may
    // replace it, and the result is put back on the activity page.
    QString lettre = activite_->WLettreActivite;
    ServicesCotisations().LettreProfilActivite(TexteChamp(*md_->TblEntreprise, "ACTIVITE").toInt(), lettre,
                                               {});
    activite_->WLettreActivite = lettre;
    logo_->chargerApercu();
    // The complements page is the one in front before the first page is chosen.
    const QSignalBlocker silence(AdvPrincipale);
    // With signals blocked, this change neither sets a title nor calls Entrer. With the default
    // page 0, FormShow then sees that 26 differs from 0 and makes the first real page change.
    AdvPrincipale->setCurrentIndex(26);
}

// Detaches the window from the module first, so that the module cannot call back into a window
// being torn down.
TFrmParametrage::~TFrmParametrage() {
    md_->SetFenetre(nullptr);
}

void TFrmParametrage::construire() {
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setFixedWidth(200);
    construireArbre();
    // Must exist before the first page: each page asks the window for Pages() and takes the stack
    // as its parent.
    AdvPrincipale = new QStackedWidget(this);
    AdvPrincipale->setObjectName(QStringLiteral("AdvPrincipale"));
    IFenetrePages& f = *this;
    // The stack numbers its widgets in order of insertion, so these calls have to run from 0 to 26
    // without a gap for the index given here to be the stack's index too.
    coord_ = ajouter(0, new TPageParamCoord(f));
    ajouter(1, new TPageParamImmatriculation(f));
    activite_ = ajouter(2, new TPageParamActivite(f));
    logo_ = ajouter(3, new TPageParamLogo(f));
    numerotation_ = ajouter(4, new TPageParamNumerotation(f));
    // One class serves four pages, and the slots do not follow the page numbers: pages 5, 6, 7 and
    // 25 go to slots 0, 1, 2 and 3. Etat reads the footer heights by slot.
    mentions_[0] = ajouter(5, new TPageParamMentions(f, 5));
    mentions_[1] = ajouter(6, new TPageParamMentions(f, 6));
    mentions_[2] = ajouter(7, new TPageParamMentions(f, 7));
    cape_ = ajouter(8, new TPageParamCAPE(f));
    ajouter(9, new TPageParamSP(f));
    ajouter(10, new TPageParamMDP(f));
    ajouter(11, new TPageParamSvgRest(f));
    ajouter(12, new TPageParamEditionGeneral(f));
    ajouter(13, new TPageParamPDF(f));
    ajouter(14, new TPageParamListe(f, false));
    ajouter(15, new TPageParamDivers(f));
    assurance_ = ajouter(16, new TPageParamAssurance(f));
    ajouter(17, new TPageParamImpression(f));
    ajouter(18, new TPageParamIK(f));
    ajouter(19, new TPageParamScanner(f));
    ajouter(20, new TPageParamFidelite(f));
    ajouter(21, new TPageParamPromotion(f));
    ajouter(22, new TPageParamMiseEnPage(f));
    ajouter(23, new TPageParamDivers2(f));
    ajouter(24, new TPageParamListe(f, true));
    mentions_[3] = ajouter(25, new TPageParamMentions(f, 25));
    complement_ = ajouter(26, new TPageParamComplement(f));
    // The look-ups see their fields leave through the key-preview filter, which gets every event
    // of the application: a filter of their own would run each look-up twice.
    for (AdresseRecherche* a : {&coord_->AdresseSiege(), &coord_->AdresseFacturation(), &cape_->Adresse()})
        SuivreChoixListe(*a, this);
    BtnFermer = bouton(this, "BtnFermer", QStringLiteral("Fermer"));
    BtnEnregistrer = bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"));
    BtnAnnuler = bouton(this, "BtnAnnuler", QStringLiteral("Annuler"));
    for (QPushButton* b : {BtnFermer, BtnEnregistrer, BtnAnnuler})
        b->setMinimumWidth(110);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* haut = new QHBoxLayout;
    haut->addWidget(TreeView);
    haut->addWidget(AdvPrincipale, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(haut, 1);
    layout->addLayout(bas);

    // Tab follows the reading order; the help buttons are made before the fields they sit beside.
    chaineTabulation({"CbxEnCoursImmat", "EdSIRET", "BtnAideSiret", "EdSIREN", "EdNAF", "BtnAide", "CbxRCS",
                      "EdNumRCS", "CbxRM", "EdNumRM", "CbxEntFormateur", "EdNumFormateur"});
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmParametrage::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmParametrage::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmParametrage::BtnFermerClick);
    // Pages follow clicks and not the current item, so MontrerNoeud can move the selection without
    // opening a page.
    connect(TreeView, &QTreeWidget::itemClicked, this, [this] { TreeViewClick(); });
    // Connected after the pages are added. The first addWidget makes page 0 current and emits
    // currentChanged, at a moment when ajouter has not yet filled pages_[0], so an earlier
    // connection would call Entrer through a null pointer.
    connect(AdvPrincipale, &QStackedWidget::currentChanged, this, &TFrmParametrage::AdvPrincipaleChange);
}

void TFrmParametrage::construireArbre() {
    for (const NoeudArbre& n : kArbre) {
        auto* item = new QTreeWidgetItem(TreeView, {QString::fromUtf8(n.texte)});
        item->setData(0, kRolePage, n.page);
        for (const auto& [texte, page] : n.enfants) {
            auto* enfant = new QTreeWidgetItem(item, {QString::fromUtf8(texte)});
            enfant->setData(0, kRolePage, page);
        }
    }
    TreeView->expandAll();
}

// The bounds are tested before the table is read. Page 21, which has no title, and an outside
// value such as 27 or -1 all give an empty string.
QString TFrmParametrage::TitrePage(int page) {
    if (page < 0 || page >= 27 || !kPages[page].titre)
        return QString();
    return QString::fromUtf8(kPages[page].titre);
}

int TFrmParametrage::PageActive() const {
    return AdvPrincipale->currentIndex();
}

// Asking for the page already in front does nothing, so its Entrer is not run again. An unknown
// number is ignored as well.
void TFrmParametrage::ActiverPage(int page) {
    if (page == AdvPrincipale->currentIndex() || page < 0 || page >= 27)
        return;
    // Leaving the activity page stores its code; a combination that gives none keeps the page.
    if (AdvPrincipale->currentIndex() == 2 && !dansActivite_ && !activite_->AdvActiviteExit())
        return;
    // This emits currentChanged, and AdvPrincipaleChange does the rest. Going from 2 to 4, for
    // example, gets here only if AdvActiviteExit returned true; otherwise page 2 stays in front.
    AdvPrincipale->setCurrentIndex(page);
}

void TFrmParametrage::TreeViewClick() {
    QTreeWidgetItem* item = TreeView->currentItem();
    if (!item)
        return;
    // The text decides, as the nodes are known by their captions.
    const QString texte = item->text(0);
    // Each parent is compared before its children. "PDF" matches no parent, is found under
    // "Editions" and opens page 13.
    for (const NoeudArbre& n : kArbre) {
        if (texte == QString::fromUtf8(n.texte)) {
            ActiverPage(n.page);
            return;
        }
        for (const auto& [t, page] : n.enfants)
            if (texte == QString::fromUtf8(t)) {
                ActiverPage(page);
                return;
            }
    }
}

// An empty title leaves the previous one standing, as on page 21, but the page is still entered.
void TFrmParametrage::AdvPrincipaleChange(int page) {
    const QString titre = TitrePage(page);
    if (!titre.isEmpty())
        setWindowTitle(titre);
    EntrerPage(page);
}

// Part of the interface given to the pages, so it can also be called without a page change; the
// bounds test comes before the cast, which would turn a negative number into a huge index.
void TFrmParametrage::EntrerPage(int page) {
    if (page >= 0 && page < 27)
        pages_[size_t(page)]->Entrer();
}

// Without Qt::MatchRecursive the search covers top-level nodes only: "Editions" is found, its
// child "PDF" is not. When nothing matches, the selection stays as it is.
void TFrmParametrage::MontrerNoeud(const QString& texte) {
    const QList<QTreeWidgetItem*> noeuds = TreeView->findItems(texte, Qt::MatchExactly);
    if (!noeuds.isEmpty())
        TreeView->setCurrentItem(noeuds.first());
}

void TFrmParametrage::AfficherActivite() {
    activite_->AfficherActivite();
}

void TFrmParametrage::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would send the user back to page FPage.
    if (!e->spontaneous())
        FormShow();
}

void TFrmParametrage::FormShow() {
    // findChildren searches recursively, so the buttons inside the pages are coloured too, and
    // object names decide the colour. A new main action has to be added to the list below or it
    // turns grey.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const QString n = b->objectName();
        if (n == QLatin1String("BtnEnregistrer") || n == QLatin1String("BtnCharger") ||
            n == QLatin1String("BtnAppliquer") || n == QLatin1String("BtnNouveau") ||
            n == QLatin1String("BtnNewEntite") || n == QLatin1String("BtnCreerIK"))
            ColorerBoutonSurvol(b, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
        else if (n == QLatin1String("BtnAideChoixActivite"))
            ColorerBoutonSurvol(b, 0x9C5A18, 0x9C5A18);
        else
            ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    }
    // The folders are read first: a window opened on a folder page shows them at once.
    if (const TChemins* c = ParamChem)
        FCheminsSaisis = {c->WChemDevis(),    c->WChemFacture(),  c->WChemAvoir(),     c->WChemAcompte(),
                          c->WChemAAcompte(), c->WChemResultat(), c->WChemContact(),   c->WChemSauveg(),
                          c->WChemBdC(),      c->WChemBdcFou(),   c->WChemExportXls(), c->WChemContrat()};
    const int avant = AdvPrincipale->currentIndex();
    // An FPage outside 0 to 26 is ignored by ActiverPage, which leaves page 26 in front.
    if (FPage != avant)
        ActiverPage(FPage);
    // Both addresses start with the edit fields shown and the pick lists hidden. Etat reports this
    // state to the module through isHidden.
    for (AdresseRecherche* a : {&coord_->AdresseSiege(), &cape_->Adresse()}) {
        a->edCP->show();
        a->edVille->show();
        a->lstCP->hide();
        a->lstVille->hide();
    }
    coord_->ActiverAdrFacturation(ChampVrai(*md_->TblEntreprise, "ENT_ADR_F"));
    complement_->AfficherCivilite();
    activite_->AfficherActivite();
    logo_->AfficherTailleLogo();
    // Read again rather than taken from avant, since ActiverPage may have changed the page in
    // between. Only the page now in front gets the refresh below.
    const int page = AdvPrincipale->currentIndex();
    if (page == 4)
        numerotation_->AfficherNumerotation();
    else if (page == 8)
        cape_->ActiverCAPE(ChampVrai(*md_->QrCAPE, "CAPE_UTIL"));
    else if (page == 16)
        assurance_->ActiverAssurance(ChampVrai(*md_->TblEntreprise, "ENT_ASS_PRO"));
}

// Gathers a snapshot by value: later input does not alter it, so a new call is needed to see it.
// Most controls are looked up by object name and used without a null test, so these names must
// match those the pages give their widgets.
EtatFenetreParametrage TFrmParametrage::Etat() const {
    EtatFenetreParametrage e;
    e.activite.biensRSI = C<QCheckBox>("CbxRSIBiens")->isChecked();
    e.activite.servicesRSI = C<QCheckBox>("CbxRSIServ")->isChecked();
    e.activite.liberalRSI = C<QCheckBox>("CbxRSIAL")->isChecked();
    e.activite.biensCIPAV = C<QCheckBox>("CbxCIPAVBiens")->isChecked();
    e.activite.liberalCIPAV = C<QCheckBox>("CbxCIPAVAL")->isChecked();
    e.activite.dom = C<QCheckBox>("CbxEntDom")->isChecked();
    // A combo box without a selection returns -1; civilite then keeps the default from its
    // structure.
    const int civ = C<QComboBox>("CbxCivilite")->currentIndex();
    if (civ >= 0)
        e.civilite = civ;
    e.rgPrefCli = C<TRadioGroup>("RgPrefCli") ? C<TRadioGroup>("RgPrefCli")->ItemIndex() : -1;
    // The order must match the indexes of logo_->Couleur. Mind slots 3 and 4: AA comes before AV
    // here, so Couleur(3) fills couleurAA.
    bool* couleurs[7] = {&e.couleurFA, &e.couleurDV, &e.couleurAC, &e.couleurAA,
                         &e.couleurAV, &e.couleurBC, &e.couleurCF};
    for (int i = 0; i < 7; ++i)
        *couleurs[i] = logo_->Couleur(i);
    e.motDePasse.ancien = C<QLineEdit>("EdAncienMdp")->text();
    e.motDePasse.nouveau = C<QLineEdit>("EdNewMdp")->text();
    e.motDePasse.confirmation = C<QLineEdit>("EdConfMdp")->text();
    e.hauteurPiedDevis = mentions_[0]->Hauteur();
    e.hauteurPiedFact = mentions_[1]->Hauteur();
    e.hauteurPiedBdC = mentions_[2]->Hauteur();
    e.hauteurPiedContrat = mentions_[3]->Hauteur();
    // isHidden tells whether the field itself was hidden. isVisible would also be false whenever
    // another page is in front, and the module would take the pick list to be in use.
    e.edEntCPVisible = !coord_->AdresseSiege().edCP->isHidden();
    e.edEntVilleVisible = !coord_->AdresseSiege().edVille->isHidden();
    e.edCAPECPVisible = !cape_->Adresse().edCP->isHidden();
    e.edCAPEVilleVisible = !cape_->Adresse().edVille->isHidden();
    e.cheminsSaisis = FCheminsSaisis;
    return e;
}

// Either argument may be empty: an empty page name keeps the current page, an empty control name
// leaves the focus alone. The page is changed first, so the control is on the page in front when
// it receives the focus.
void TFrmParametrage::MontrerControle(const QString& page, const QString& controle) {
    if (!page.isEmpty())
        for (int i = 0; i < 27; ++i)
            if (page == QLatin1String(kPages[i].nom)) {
                // The check shows the page whatever the activity page's state.
                dansActivite_ = true;
                ActiverPage(i);
                dansActivite_ = false;
            }
    if (!controle.isEmpty())
        if (QWidget* w = findChild<QWidget*>(controle))
            w->setFocus();
}

// The search covers all the pages, not just the one in front, and an unknown name is silently
// ignored.
void TFrmParametrage::ActiverControle(const QString& nom, bool actif) {
    if (QWidget* w = findChild<QWidget*>(nom))
        w->setEnabled(actif);
}

void TFrmParametrage::BtnEnregistrerClick() {
    // The activity page in front stores its code first, as leaving it would.
    if (AdvPrincipale->currentIndex() == 2 && !activite_->AdvActiviteExit())
        return;
    // Raised here and read by done, so the refresh of the main window waits until this window
    // closes. The constructor lowers it again for each new window.
    AppContext.principale.WMajTdB = true;
    md_->Enregistrer();
}

void TFrmParametrage::BtnFermerClick() {
    try {
        // The check refuses by throwing EAbort. Catching it here keeps the window open and goes no
        // further, so any other exception still reaches the caller.
        md_->ControleBaremeIK(TMdParametrage::SourceBareme::Base);
    } catch (const EAbort&) {
        return;
    }
    fermeture_ = true;
    reject();
}

// Also run by Escape. The question is put only when the general parameters are loaded and ask for
// it; with ParamGene null the cancellation goes ahead without one.
void TFrmParametrage::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    try {
        md_->ControleBaremeIK(TMdParametrage::SourceBareme::Base);
    } catch (const EAbort&) {
        return;
    }
    // The edits are dropped only after both the question and the scale check have let the
    // cancellation through, so a refusal leaves the input untouched.
    md_->AnnulerModifications();
    fermeture_ = true;
    reject();
}

void TFrmParametrage::closeEvent(QCloseEvent* e) {
    TForm::closeEvent(e);
}

// accept and reject both end here in Qt, which makes it the one place for work common to these
// exits. The base call comes first, so the dialog is already finished when the main window
// refreshes.
void TFrmParametrage::done(int r) {
    TForm::done(r);
    // FormClose: the main window shows the saved figures.
    if (AppContext.principale.WMajTdB)
        ServicesPrincipale().ActualiserAccueil();
}

// Links each widget found to the previous one found. A missing name is skipped without breaking
// the chain: with A, a missing B and C, the order goes from A straight to C.
void TFrmParametrage::chaineTabulation(std::initializer_list<const char*> noms) {
    QWidget* precedent = nullptr;
    for (const char* n : noms) {
        QWidget* w = C<QWidget>(n);
        if (precedent && w)
            setTabOrder(precedent, w);
        if (w)
            precedent = w;
    }
}

// Returns the page with its own type, so construire can keep a typed pointer, while pages_ holds
// the same object as a base pointer for Entrer. The stack becomes the owner of the page.
template <class T> T* TFrmParametrage::ajouter(int index, T* page) {
    page->setObjectName(QString::fromLatin1(kPages[index].nom));
    AdvPrincipale->addWidget(page);
    pages_[size_t(index)] = page;
    return page;
}

// Leaving a field is only observed: the event always goes on to TForm, whose result is returned.
// The pointer tests matter because focus events can arrive before the module and the pages exist.
bool TFrmParametrage::eventFilter(QObject* objet, QEvent* e) {
    // The filter sees the events of the whole application, the window's construction included.
    if (e->type() == QEvent::FocusOut && md_ && coord_ && cape_) {
        const RequetesCodesPostaux r{md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux};
        // The contact page deals with its own addresses, while the single address of the CAPE page
        // is handled directly. Both receive the same three postcode queries of the module.
        coord_->SortieChamp(r, objet, e);
        SortieChampAdresse(cape_->Adresse(), r, objet, e);
    }
    return TForm::eventFilter(objet, e);
}

// --- the pages' common steps

TPageParametrage::TPageParametrage(IFenetrePages& fenetre)
    : QWidget(fenetre.Pages()), fenetre_(fenetre), md_(fenetre.Module()),
      FCheminsSaisis(fenetre.CheminsSaisis()) {}

// Puts the dataset into edit state when it is not there yet, so a handler can write a column
// without preparing anything. A dataset already being edited is left as it is, with its pending
// changes.
void TPageParametrage::ecrire(TDataSet* ds, const char* colonne, const QVariant& valeur) {
    if (!EnEdition(ds))
        ds->Edit();
    EcrireChamp(*ds, colonne, valeur);
}

// For handlers that need the company record open for editing without writing a column through
// ecrire. Repeated calls do nothing more.
void TPageParametrage::entrepriseEnEdition() {
    if (!EnEdition(md_->TblEntreprise))
        md_->TblEntreprise->Edit();
}

// Names that match no widget are passed over, so one list can include controls that are not
// present.
void TPageParametrage::activer(std::initializer_list<const char*> noms, bool actif) {
    for (const char* n : noms)
        if (QWidget* w = C<QWidget>(n))
            w->setEnabled(actif);
}
