// The sales document list: its set-up by type, its filters, grids and navigation, its buttons by
// the selected document's state, and the hand-overs to the editor. The commands are in
// FFacturesCommandes.cpp.
#include "sales/ui/FFactures.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/ServicesReglements.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/Navigation.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "db/procedures/Montants.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DatasetTableModel.h"
#include "sales/core/CommandesListe.h"
#include "sales/ui/DispositionFluide.h"
#include "sales/ui/ModeleDocuments.h"
#include "settings/core/TParamGeneraux.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// The list window currently open, or null. The constructor sets it, and closeEvent and the
// destructor clear it.
QPointer<TFrmFactures> FrmFactures;

using namespace ListeDocuments;

namespace {

// Decodes the literal as UTF-8, which the accented captions need; the source has to stay in that
// encoding.
QString lf(const char* texte) {
    return QString::fromUtf8(texte);
}

// The name under which the editor's opener is looked up. The availability test and the opening
// share it, so a button is never enabled for one name and opened under another.
const QString kEditeur = QStringLiteral("TFrmAjoutModFactures_Light");

// Windows colours 0x00BBGGRR of the glass buttons.
constexpr unsigned kVerreRepos = 14737632, kVerreSurvol = 10921638;
// Written with blue in the high byte: 9310951 is 0x8E12E7, that is blue 142, green 18 and red 231.
// The hover colour 9310935 differs only in its red, 215.
constexpr unsigned kNouveauRepos = 9310951, kNouveauSurvol = 9310935;

// The text columns are sorted with their case ignored.
bool colonneTexte(const QString& champ) {
    // TitreClick wraps these columns in LOWER(); the others are sorted on their raw value, which
    // keeps dates and amounts in their own order. A new text column has to be added here to sort
    // without regard to case.
    return champ == QLatin1String("DF_NUM") || champ == QLatin1String("CLI_RAISOC") ||
           champ == QLatin1String("DF_REF");
}

} // namespace

// The type is read once from WTypeDoc, with "FA" when that is empty, and then decides captions,
// grid and commands. The constructor only builds the window: the list itself is read at the first
// show, by FormShow.
TFrmFactures::TFrmFactures(QWidget* parent)
    : TForm(parent), type_(WTypeDoc.isEmpty() ? QStringLiteral("FA") : WTypeDoc), md_(new TMdFactures(this)) {
    setObjectName(QStringLiteral("FrmFactures"));
    const PresentationListe& p = Presentation(type_);
    setWindowTitle(p.titre);
    AppContext.principale.WMajTdB = false;
    // Gives code that works through the module's context a way back to this list. The destructor
    // and closeEvent take it away again.
    md_->Contexte().Liste = this;

    delaiRecherche_ = new QTimer(this);
    // Each keystroke in a search field restarts this timer, so the list is read once, 200 ms after
    // the last one. With keys struck at 0, 100 and 180 ms, Filtrer runs at about 380 ms.
    delaiRecherche_->setSingleShot(true);
    delaiRecherche_->setInterval(200);
    RelierGarde(delaiRecherche_, &QTimer::timeout, this, &TFrmFactures::Filtrer);

    // The order counts: the grids and commands must exist before disposer places them and chains
    // them for the Tab key, and the shortcuts below need the actions that creerCommandes makes.
    creerCases();
    creerRecherche();
    creerGrilles();
    creerCommandes();
    disposer();

    // The keys: Escape closes; the actions' shortcuts act only while their action is enabled.
    EchapAppelle([this] { close(); });
    // The second function is asked whether the key may act, so a shortcut follows the same enabled
    // state as its button.
    const auto raccourci = [this](int touche, Qt::KeyboardModifiers m, QAction* a) {
        Raccourci(
            touche, m, [a] { a->trigger(); }, [a] { return a->isEnabled(); });
    };
    raccourci(Qt::Key_Insert, Qt::ControlModifier, ActCreer);
    raccourci(Qt::Key_M, Qt::ControlModifier, ActModifier);
    raccourci(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, ActVisualiser);
    raccourci(Qt::Key_D, Qt::ControlModifier, ActDupliquer);
    raccourci(Qt::Key_Delete, Qt::ControlModifier, ActSupprimer);

    // The payment modes and banks the editor and the refund choose from.
    for (const char* nom : {"QrTypePaiement", "QrBanque"}) {
        TSQuery& q = md_->Requete(QString::fromLatin1(nom));
        q.Close();
        q.Open();
    }
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(1300, 720);
    FrmFactures = this;
}

// A window destroyed by its parent may never have received closeEvent, so the same detaching is
// done here. FrmFactures is cleared only if it still points to this window.
TFrmFactures::~TFrmFactures() {
    if (FrmFactures == this)
        FrmFactures = nullptr;
    if (md_)
        md_->Contexte().Liste = nullptr;
}

// The selected document's column as text, or an empty string when the list is closed or has no
// row. Callers can therefore compare with "T" without testing for a row first.
QString TFrmFactures::champ(const char* nom) const {
    const TSQuery& q = md_->TblFactures();
    if (!q.Active() || q.IsEmpty())
        return {};
    return q.FieldByName(QString::fromLatin1(nom)).AsString();
}

// --- construction

void TFrmFactures::creerCases() {
    // Builds the state boxes and the entity choice. The captions come from the type's
    // presentation, except that of CbxFacturesNonReglees, which is the same constant for all the
    // types.
    const PresentationListe& p = Presentation(type_);
    PnlCases = new QWidget(this);
    PnlCases->setObjectName(QStringLiteral("PnlCases"));
    const auto boite = [this](const char* nom, const QString& texte) {
        auto* c = new QCheckBox(texte, PnlCases);
        c->setObjectName(QString::fromLatin1(nom));
        return c;
    };
    CbxToutesLesFactures = boite("CbxToutesLesFactures", p.cases[0]);
    CbxFacturesReglees = boite("CbxFacturesReglees", p.cases[1]);
    CbxFacturesValidees = boite("CbxFacturesValidees", p.cases[2]);
    CbxFacturesAnnulees = boite("CbxFacturesAnnulees", p.cases[3]);
    CbxFacturesNonReglees = boite("CbxFacturesNonReglees", kLibelleNonReglees);
    CbxFacturesNonReglees->setVisible(p.nonReglees);
    // The boxes in a row that wraps on a narrow window. The quotes' and orders' "en cours" and
    // "refusés" come second and third, their "acceptés" last.
    auto* rangee = new DispositionFluide(PnlCases, 12, 2);
    // Only the boxes that OrdreCases returns are placed; the Tab order in disposer uses the same
    // list.
    for (QCheckBox* c : OrdreCases())
        rangee->addWidget(c);
    // Ties each box to its index in cases_. The order of this table has no effect, unlike that of
    // the array in appliquerCases.
    const std::pair<QCheckBox*, Case> liens[] = {{CbxToutesLesFactures, Toutes},
                                                 {CbxFacturesReglees, Reglees},
                                                 {CbxFacturesValidees, Validees},
                                                 {CbxFacturesAnnulees, Annulees},
                                                 {CbxFacturesNonReglees, NonReglees}};
    for (const auto& [c, k] : liens) {
        const Case cas = k;
        // The clicked signal comes from the user and not from setChecked, so appliquerCases can
        // rewrite the boxes without setting off another filter.
        RelierGarde(c, &QCheckBox::clicked, this, [this, c, cas] {
            // The new mark is stored first, because the rules run by CliquerCase work from cases_
            // and then overwrite the boxes with their result.
            cases_.coche[cas] = c->isChecked();
            CliquerCase(cas);
        });
    }
    // Shows the starting marks held in cases_. Nothing is read yet: the search fields that the
    // filter needs do not exist at this point.
    appliquerCases();
    PnlCases->setVisible(p.recherche);

    LblEntite = new QLabel(lf("Entité"), this);
    LblEntite->setObjectName(QStringLiteral("LblEntite"));
    EdEntite = new QComboBox(this);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    EdEntite->setMinimumWidth(180);
    LblEntite->setBuddy(EdEntite);
    EdEntite->addItems(EntitesListe());
    // Without the multi-entity setting, or without settings at all, the choice is hidden and keeps
    // its first entry.
    const bool multi = ParamGene && ParamGene->MultiEntites();
    LblEntite->setVisible(multi);
    EdEntite->setVisible(multi);
    if (multi) {
        const int i = EdEntite->findText(ServicesPrincipale().EntiteCourante());
        // findText gives -1 when the current entity is not in the list; the first entry is then
        // taken.
        EdEntite->setCurrentIndex(i < 0 ? 0 : i);
    }
    RelierGarde(EdEntite, &QComboBox::currentIndexChanged, this, [this] {
        // A change of entity before the first show must not read the list, as FormShow will do it
        // with the final choice.
        if (montree_)
            Filtrer();
    });
}

void TFrmFactures::creerRecherche() {
    // Builds the three search fields. They sit at fixed coordinates taken from the type's
    // presentation, with no layout in the panel, so that ReglerColonnes can move them to match the
    // columns.
    const PresentationListe& p = Presentation(type_);
    PnlRecherche = new QWidget(this);
    PnlRecherche->setObjectName(QStringLiteral("PnlRecherche"));
    PnlRecherche->setFixedHeight(kHauteurRecherche);
    const auto champ = [this](const char* nom, int longueur, const QString& bulle) {
        auto* e = new TAdvEdit(PnlRecherche);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        e->setToolTip(bulle);
        e->setPlaceholderText(QStringLiteral("Rechercher"));
        // Any change of text starts the delay again, including one made by code. The overload
        // without argument keeps the interval set in the constructor.
        connect(e, &QLineEdit::textChanged, delaiRecherche_, qOverload<>(&QTimer::start));
        return e;
    };
    EdRechNum = champ("EdRechNum", 7, lf("Saisir le N° ou une partie de celui recherché"));
    EdRechRaisoc = champ("EdRechRaisoc", 60,
                         lf("Saisir la raison sociale ou une partie de celle-ci du client recherché"));
    EdRechRef = champ("EdRechRef", 60, lf("Saisir la référence ou une partie de la référence recherchée"));
    const ChampsRecherche& c = p.champs;
    EdRechNum->setGeometry(c.gaucheNumero, 5, c.largeurNumero, 24);
    EdRechRaisoc->setGeometry(c.gaucheNom, 5, c.largeurNom, 24);
    EdRechRef->setGeometry(c.gaucheReference, 5, c.largeurReference, 24);
    // The credit-note list has no search: the grid takes its place.
    PnlRecherche->setVisible(p.recherche);
}

void TFrmFactures::creerGrilles() {
    // The three grids share this one source. Only the grid of the current type is given its model
    // and shown.
    TDataSource* source = &md_->Source(QStringLiteral("DsFactures"));
    for (const char* nom : {"DbgFD", "DbgDevis", "DbgBdC"}) {
        auto* g = new QTableView(this);
        g->setObjectName(QString::fromLatin1(nom));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        // One whole row at a time: the commands act on the dataset's current record, so a multiple
        // selection would have no meaning for them.
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(22);
        g->setToolTip(lf("Cliquer sur le titre d'une colonne pour trier la liste"));
        std::vector<DatasetTableModel::Column> colonnes;
        // Translates the column descriptions for the model. A column marked coche gets "T" as its
        // value, the others an empty string; only those marked droite get an explicit alignment.
        for (const ColonneListe& c : Colonnes(QString::fromLatin1(nom)))
            colonnes.push_back({c.champ, c.titre,
                                c.droite ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment{}, c.largeur,
                                c.coche ? QStringLiteral("T") : QString()});
        // Copied for the lambda, which the model keeps after this turn of the loop is over.
        const QString grille = QString::fromLatin1(nom);
        auto* modele = new ModeleDocuments(
            source,
            [grille](const QString& valide, const QString& reglee, const QString& annulee) {
                // The look of a row is decided from its three state values and the name of the
                // grid, so the same state may look different from one type to another.
                return Style(grille, valide, reglee, annulee);
            },
            g);
        modele->SetColumns(std::move(colonnes));
        g->horizontalHeader()->setSectionsClickable(true);
        g->horizontalHeader()->setSortIndicatorShown(true);
        // Only moves the arrow in the title. The rows are sorted by the query, which TitreClick
        // reopens with another order.
        g->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        g->horizontalHeader()->setStretchLastSection(true);
        RelierGarde(g->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmFactures::TitreClick);
        // A click on a row can change the position in the list, so the four navigation buttons are
        // worked out again.
        connect(g, &QTableView::clicked, this, [this] { MajNavigation(); });
        RelierGarde(g, &QTableView::doubleClicked, this, [this] { DbgDblClick(); });
        // Every grid is kept, the hidden ones too: the named members are taken from this list by
        // position, and disposer goes through it.
        grilles_.push_back(g);
        // The grid of another type stays without its model: nothing of it is read.
        if (QString::fromLatin1(nom) == Presentation(type_).grille) {
            modele->AttachView(g);
            grille_ = g;
        } else {
            g->hide();
        }
    }
    // The indexes follow the names in the loop above; changing the order there means changing it
    // here.
    DbgFD = grilles_[0];
    DbgDevis = grilles_[1];
    DbgBdC = grilles_[2];

    // The navigation buttons share this small size and the glass colours. Each handler ends with
    // MajNavigation, so the buttons at either end of the list are refreshed after a move.
    const auto nav = [this](const char* nom, const QString& texte, const QString& bulle) {
        QPushButton* b = Bouton(this, nom, texte).bulle(bulle).taille(40, 30);
        ColorerBoutonSurvol(b, kVerreRepos, kVerreSurvol);
        return b;
    };
    BtnFirst = nav("BtnFirst", QStringLiteral("|<"), lf("Premier enregistrement"));
    BtnPrec = nav("BtnPrec", QStringLiteral("<"), lf("Enregistrement précédent"));
    BtnSuiv = nav("BtnSuiv", QStringLiteral(">"), lf("Enregistrement suivant"));
    BtnLast = nav("BtnLast", QStringLiteral(">|"), lf("Dernier enregistrement"));
    RelierGarde(BtnFirst, &QPushButton::clicked, this, &TFrmFactures::BtnFirstClick);
    RelierGarde(BtnPrec, &QPushButton::clicked, this, [this] {
        md_->TblFactures().Prior();
        MajNavigation();
    });
    RelierGarde(BtnSuiv, &QPushButton::clicked, this, [this] {
        md_->TblFactures().Next();
        MajNavigation();
    });
    RelierGarde(BtnLast, &QPushButton::clicked, this, &TFrmFactures::BtnLastClick);
}

// Makes one tile of the right-hand column, a symbol button and its caption. Both are returned
// without being placed; creerCommandes stores them and disposer puts the caption under the button.
TFrmFactures::Tuile TFrmFactures::tuile(const char* nomBouton, const char* nomLibelle, const QString& symbole,
                                        const QString& libelle, const QString& bulle) {
    Tuile t;
    t.bouton = new QToolButton(this);
    t.bouton->setObjectName(QString::fromLatin1(nomBouton));
    t.bouton->setText(symbole);
    t.bouton->setToolTip(bulle);
    t.bouton->setFixedSize(46, 36);
    QFont police = t.bouton->font();
    police.setPointSize(15);
    t.bouton->setFont(police);
    ColorerBoutonSurvol(t.bouton, kVerreRepos, kVerreSurvol);
    t.libelle = new QLabel(libelle, this);
    t.libelle->setObjectName(QString::fromLatin1(nomLibelle));
    t.libelle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    t.libelle->setFixedWidth(96);
    // The caption is tied to its button as its buddy, which is the Qt link between a label and the
    // widget it names.
    t.libelle->setBuddy(t.bouton);
    return t;
}

void TFrmFactures::creerCommandes() {
    const PresentationListe& p = Presentation(type_);
    // Makes a text button of the lower bar. The last argument picks the colours of "Créer", which
    // stands out from the grey of the others.
    const auto verre = [this](const char* nom, const QString& texte, const QString& bulle,
                              bool nouveau = false) {
        QPushButton* b = Bouton(this, nom, texte).bulle(bulle).minimum(104, 34);
        ColorerBoutonSurvol(b, nouveau ? kNouveauRepos : kVerreRepos,
                            nouveau ? kNouveauSurvol : kVerreSurvol);
        return b;
    };
    BtnNouveau = verre("BtnNouveau", lf("Créer"), lf("Créer un nouveau document (Ctrl+Inser)"), true);
    BtnModifier =
        verre("BtnModifier", lf("Modifier"), lf("Modifier le document sélectionné dans le tableau (Ctrl+M)"));
    BtnVisualiser = verre("BtnVisualiser", lf("Visualiser"),
                          lf("Visualiser le document sélectionné dans le tableau (Ctrl+Alt+V)"));
    BtnDupliquer = verre("BtnDupliquer", lf("Dupliquer"),
                         lf("Dupliquer le document sélectionné dans le tableau (Ctrl+D)"));
    BtnModifierNumFact = verre("BtnModifierNumFact", lf("Modifier Numéro"),
                               lf("Modifier le code de l'article sélectionné dans le tableau"));
    BtnModifierClient =
        verre("BtnModifierClient", lf("Modifier   Client"), lf("Modifier le client associé à la facture"));
    BtnQuitter = verre("BtnQuitter", lf("Fermer"), lf("Fermer la fenêtre"));

    // Stores the two halves of a tile in their members, so that each tile is made and assigned in
    // one statement.
    const auto creer = [this](Tuile t, QToolButton*& b, QLabel*& l) {
        b = t.bouton;
        l = t.libelle;
    };
    creer(
        tuile("BtnConfirmer", "LblConfirmer", QStringLiteral("\u2714"), p.libelleConfirmer, p.bulleConfirmer),
        BtnConfirmer, LblConfirmer);
    creer(tuile("BtnFacturer", "LblFacturer", QStringLiteral("\u21D2"), lf("Créer facture"),
                lf("Créer une facture à partir du document sélectionné dans le tableau")),
          BtnFacturer, LblFacturer);
    creer(tuile("BtnRefus", "LblRefus", QStringLiteral("\u2718"), lf("Refus"), p.bulleRefus), BtnRefus,
          LblRefus);
    creer(tuile("BtnCorriger", "LblCorriger", QStringLiteral("\u270E"), lf("Corriger"),
                lf("Corriger la facture")),
          BtnCorriger, LblCorriger);
    creer(tuile("BtnAvoir", "LblAvoir", QStringLiteral("\u21BA"), lf("Avoir"),
                lf("Générer un avoir pour la facture sélectionnée dans le tableau")),
          BtnAvoir, LblAvoir);
    creer(tuile("BtnEncaisser", "LblEncaisser", QStringLiteral("\u20AC"), lf("Encaisser"),
                lf("Encaisser la facture sélectionnée dans le tableau")),
          BtnEncaisser, LblEncaisser);
    creer(tuile("BtnSupprimer", "LblSupprimer", QStringLiteral("\u2716"), lf("Supprimer"),
                lf("Supprimer le document sélectionné dans le tableau (Ctrl+Suppr)")),
          BtnSupprimer, LblSupprimer);
    creer(tuile("BtnImprimer", "LblImprimer", QStringLiteral("\u25A4"), lf("Imprimer"),
                lf("Imprimer le document sélectionné dans le tableau")),
          BtnImprimer, LblImprimer);
    creer(tuile("BtnImpRelance", "LblImpRelance", QStringLiteral("\u2691"), lf("Relance"),
                lf("Imprimer une facture de relance pour la facture sélectionnée dans le tableau")),
          BtnImpRelance, LblImpRelance);
    creer(tuile("BtnEnvoiMail", "LblEnvoiMail", QStringLiteral("\u2709"), lf("Envoi mail"),
                lf("Envoyer le document par mail")),
          BtnEnvoiMail, LblEnvoiMail);
    creer(tuile("BtnNumeriser", "LblNumeriser", QStringLiteral("\u274F"), lf("Documents"),
                lf("Les documents rattachés au document sélectionné et l'export de ses lignes")),
          BtnNumeriser, LblNumeriser);
    // The menu belongs to its button and is destroyed with it.
    PmDocuments = new QMenu(BtnNumeriser);
    PmDocuments->setObjectName(QStringLiteral("PmDocuments"));
    MenuItem1 = PmDocuments->addAction(lf("Numériser document"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PmDocuments->addAction(lf("Rattacher document"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    Visualiserdocument1 = PmDocuments->addAction(lf("Visualiser document"));
    Visualiserdocument1->setObjectName(QStringLiteral("Visualiserdocument1"));
    MenuItem5 = PmDocuments->addAction(lf("Exporter sous Excel les lignes du document"));
    MenuItem5->setObjectName(QStringLiteral("MenuItem5"));
    BtnNumeriser->setMenu(PmDocuments);
    // A press opens the menu at once. The button has no click handler of its own; the work is done
    // by the four entries.
    BtnNumeriser->setPopupMode(QToolButton::InstantPopup);
    RelierGarde(MenuItem1, &QAction::triggered, this, &TFrmFactures::MenuItem1Click);
    RelierGarde(MenuItem2, &QAction::triggered, this, &TFrmFactures::MenuItem2Click);
    RelierGarde(Visualiserdocument1, &QAction::triggered, this, &TFrmFactures::Visualiserdocument1Click);
    RelierGarde(MenuItem5, &QAction::triggered, this, &TFrmFactures::MenuItem5Click);

    // The actions, which their buttons follow.
    const auto action = [this](const char* nom, const QString& texte, QAbstractButton* bouton,
                               void (TFrmFactures::*gestionnaire)()) {
        auto* a = new QAction(texte, this);
        a->setObjectName(QString::fromLatin1(nom));
        // Adds the action to the window's own list of actions; no key is set on it here, as the
        // shortcuts are handled by Raccourci.
        addAction(a);
        // The handler is wrapped by Garde, as the direct connections are by RelierGarde.
        connect(a, &QAction::triggered, this, Garde([this, gestionnaire] { (this->*gestionnaire)(); }));
        connect(bouton, &QAbstractButton::clicked, a, &QAction::trigger);
        // The signal comes only when the state really changes, which is why the button is also
        // listed beside its action in commandes_.
        connect(a, &QAction::enabledChanged, bouton, &QWidget::setEnabled);
        return a;
    };
    ActCreer = action("ActCreer", lf("Créer"), BtnNouveau, &TFrmFactures::ActCreerExecute);
    ActModifier = action("ActModifier", lf("Modifier"), BtnModifier, &TFrmFactures::ActModifierExecute);
    ActVisualiser =
        action("ActVisualiser", lf("Visualiser"), BtnVisualiser, &TFrmFactures::ActVisualiserExecute);
    ActDupliquer = action("ActDupliquer", lf("Dupliquer"), BtnDupliquer, &TFrmFactures::ActDupliquerExecute);
    ActSupprimer = action("ActSupprimer", lf("Supprimer"), BtnSupprimer, &TFrmFactures::ActSupprimerExecute);

    // The commands without an action: their buttons call the method directly and have no shortcut.
    const std::pair<QAbstractButton*, void (TFrmFactures::*)()> clics[] = {
        {BtnConfirmer, &TFrmFactures::BtnConfirmerClick},
        {BtnFacturer, &TFrmFactures::BtnFacturerClick},
        {BtnRefus, &TFrmFactures::BtnRefusClick},
        {BtnCorriger, &TFrmFactures::BtnCorrigerClick},
        {BtnAvoir, &TFrmFactures::BtnAvoirClick},
        {BtnEncaisser, &TFrmFactures::BtnEncaisserClick},
        {BtnImprimer, &TFrmFactures::BtnImprimerClick},
        {BtnImpRelance, &TFrmFactures::BtnImpRelanceClick},
        {BtnEnvoiMail, &TFrmFactures::BtnEnvoiMailClick},
        {BtnModifierNumFact, &TFrmFactures::BtnModifierNumFactClick},
        {BtnModifierClient, &TFrmFactures::BtnModifierClientClick}};
    for (const auto& [b, gestionnaire] : clics) {
        void (TFrmFactures::*g)() = gestionnaire;
        RelierGarde(b, &QAbstractButton::clicked, this, [this, g] { (this->*g)(); });
    }
    // Goes through close(), as Escape does, so that closeEvent runs in both cases.
    connect(BtnQuitter, &QPushButton::clicked, this, &QWidget::close);

    // What each command switches on and off, captions included, so that no caption stays lit
    // beside a disabled button. appliquer treats whatever is not a QAction as a widget, so nothing
    // else may be put here. "Créer" is absent because disponibilites sets it by itself.
    commandes_ = {{Commande::Modifier, {ActModifier, BtnModifier}},
                  {Commande::Visualiser, {ActVisualiser, BtnVisualiser}},
                  {Commande::Supprimer, {ActSupprimer, BtnSupprimer, LblSupprimer}},
                  {Commande::Confirmer, {BtnConfirmer, LblConfirmer}},
                  {Commande::Facturer, {BtnFacturer, LblFacturer}},
                  {Commande::Refus, {BtnRefus, LblRefus}},
                  {Commande::Corriger, {BtnCorriger, LblCorriger}},
                  {Commande::Avoir, {BtnAvoir, LblAvoir}},
                  {Commande::Encaisser, {BtnEncaisser, LblEncaisser}},
                  {Commande::Imprimer, {BtnImprimer, LblImprimer}},
                  {Commande::Relance, {BtnImpRelance, LblImpRelance}},
                  {Commande::Mail, {BtnEnvoiMail, LblEnvoiMail}},
                  {Commande::Documents, {BtnNumeriser, LblNumeriser}},
                  {Commande::Dupliquer, {ActDupliquer, BtnDupliquer}},
                  {Commande::ModifierNumero, {BtnModifierNumFact}},
                  {Commande::ModifierClient, {BtnModifierClient}}};

    // The set-up of the type: which commands the list has at all.
    const auto montrer = [](std::initializer_list<QWidget*> ws, bool v) {
        // A button and its caption are shown or hidden together.
        for (QWidget* w : ws)
            w->setVisible(v);
    };
    montrer({BtnFacturer, LblFacturer}, p.facturer);
    montrer({BtnCorriger, LblCorriger}, p.corriger);
    montrer({BtnAvoir, LblAvoir}, p.avoir);
    montrer({BtnImpRelance, LblImpRelance}, p.relance);
    montrer({BtnImprimer, LblImprimer}, p.imprimer);
    // Where the type creates no invoice, the tile is also disabled and not just hidden.
    if (!p.facturer) {
        BtnFacturer->setEnabled(false);
        LblFacturer->setEnabled(false);
    }
}

// The boxes in reading order, for their layout and for the Tab key. It is separate from the Case
// order, which serves as index in cases_.
QList<QCheckBox*> TFrmFactures::OrdreCases() const {
    // A position of zero or more for the validated box marks the types with their own order. They
    // have four boxes: CbxFacturesNonReglees is left out.
    if (Presentation(type_).gaucheValidees >= 0)
        return {CbxToutesLesFactures, CbxFacturesValidees, CbxFacturesAnnulees, CbxFacturesReglees};
    return {CbxToutesLesFactures, CbxFacturesReglees, CbxFacturesValidees, CbxFacturesAnnulees,
            CbxFacturesNonReglees};
}

void TFrmFactures::disposer() {
    // The entity beside the boxes; both give way to the grid on a narrow window.
    const bool avecEntite = !EdEntite->isHidden();
    auto* entite = new QWidget(this);
    auto* ligneEntite = new QHBoxLayout(entite);
    ligneEntite->setContentsMargins(0, 0, 0, 0);
    ligneEntite->addWidget(LblEntite);
    ligneEntite->addWidget(EdEntite);
    // The container is hidden along with its two fields, so that it leaves no empty space beside
    // the boxes.
    entite->setVisible(avecEntite);
    auto* filtres = new QHBoxLayout;
    // The boxes take the width that is free; the entity keeps its own size at the top right.
    filtres->addWidget(PnlCases, 1);
    filtres->addWidget(entite, 0, Qt::AlignTop | Qt::AlignRight);

    // The navigation, the glass buttons and "Fermer" at the right end, on as many rows as the
    // width needs.
    auto* groupeNavigation = new QWidget(this);
    auto* ligneNavigation = new QHBoxLayout(groupeNavigation);
    ligneNavigation->setContentsMargins(0, 0, 10, 0);
    ligneNavigation->setSpacing(2);
    for (QPushButton* b : {BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        ligneNavigation->addWidget(b);
    // Built without a parent because it is a nested layout: addLayout on the left column adopts it
    // below.
    auto* navigation = new DispositionFluide(nullptr, 6, 4);
    navigation->addWidget(groupeNavigation);
    for (QPushButton* b :
         {BtnNouveau, BtnModifier, BtnVisualiser, BtnDupliquer, BtnModifierNumFact, BtnModifierClient})
        navigation->addWidget(b);
    navigation->AjouterADroite(BtnQuitter);

    auto* gauche = new QVBoxLayout;
    gauche->addLayout(filtres);
    gauche->addWidget(PnlRecherche);
    // All three grids are added with the same stretch. A hidden one takes no room, so the grid of
    // the type fills the space.
    for (QTableView* g : grilles_)
        gauche->addWidget(g, 1);
    gauche->addLayout(navigation);

    // The commands on the selected document, two by row, each over its caption.
    auto* commandes = new QGridLayout;
    commandes->setHorizontalSpacing(4);
    commandes->setVerticalSpacing(0);
    // The order of this table is both the order on screen and the Tab order at the end of the
    // method.
    const std::pair<QToolButton*, QLabel*> tuiles[] = {
        {BtnConfirmer, LblConfirmer}, {BtnFacturer, LblFacturer},  {BtnRefus, LblRefus},
        {BtnCorriger, LblCorriger},   {BtnAvoir, LblAvoir},        {BtnEncaisser, LblEncaisser},
        {BtnSupprimer, LblSupprimer}, {BtnImprimer, LblImprimer},  {BtnImpRelance, LblImpRelance},
        {BtnEnvoiMail, LblEnvoiMail}, {BtnNumeriser, LblNumeriser}};
    int rang = 0;
    for (const auto& [b, l] : tuiles) {
        // Each pair of tiles uses two grid rows, one for the buttons and one for the captions. The
        // sixth tile, BtnEncaisser, has rang 5: (5 / 2) * 2 gives row 4, column 1, with its
        // caption in row 5.
        const int ligne = (rang / 2) * 2, colonne = rang % 2;
        commandes->addWidget(b, ligne, colonne, Qt::AlignHCenter | Qt::AlignBottom);
        commandes->addWidget(l, ligne + 1, colonne, Qt::AlignHCenter | Qt::AlignTop);
        // Keeps the height of the caption row even when both its captions are hidden, so the tiles
        // below do not move up by that much.
        commandes->setRowMinimumHeight(ligne + 1, 24);
        ++rang;
    }
    auto* droite = new QVBoxLayout;
    droite->addLayout(commandes);
    droite->addStretch();

    auto* racine = new QHBoxLayout(this);
    racine->setContentsMargins(6, 6, 6, 6);
    // Only the left part stretches: a wider window gives its extra width to the list.
    racine->addLayout(gauche, 1);
    racine->addLayout(droite);

    QList<QWidget*> ordre;
    for (QCheckBox* c : OrdreCases())
        ordre << c;
    // Only the grid in use enters the Tab order, after the boxes, the entity and the search
    // fields.
    ordre << EdEntite << EdRechNum << EdRechRaisoc << EdRechRef << grille_;
    for (QWidget* w :
         {static_cast<QWidget*>(BtnFirst), static_cast<QWidget*>(BtnPrec), static_cast<QWidget*>(BtnSuiv),
          static_cast<QWidget*>(BtnLast), static_cast<QWidget*>(BtnNouveau),
          static_cast<QWidget*>(BtnModifier), static_cast<QWidget*>(BtnVisualiser),
          static_cast<QWidget*>(BtnDupliquer), static_cast<QWidget*>(BtnModifierNumFact),
          static_cast<QWidget*>(BtnModifierClient), static_cast<QWidget*>(BtnQuitter)})
        ordre << w;
    for (const auto& [b, l] : tuiles)
        ordre << b;
    for (int i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
}

// --- showing

void TFrmFactures::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // FormShow runs for the first real show alone. Later shows, and those sent by the window
    // system, leave the list and its position untouched.
    if (e->spontaneous() || montree_)
        return;
    DataAware::Guarded([this] { FormShow(); });
    // Raised after FormShow, so that code run during the first filling can still tell that the
    // window is not ready. The entity's handler and ouvrir both test it.
    montree_ = true;
}

void TFrmFactures::FormShow() {
    // The stored totals first; the list opens on them as they are when that fails.
    try {
        Bdd::MAJ_MONTANT();
    } catch (const std::exception&) {
    }
    // Set before Filtrer, and from the same setting that ReglerColonnes passes on for the columns,
    // so the field and its column agree.
    EdRechRef->setVisible(ParamGene && ParamGene->SaisieReference());
    Filtrer();
    ReglerColonnes();
    if (grille_)
        grille_->setFocus();
}

// Fits columns and search fields to the length of the document numbers and to the use of
// references. ListeDocuments works out the layout; this method only applies it.
void TFrmFactures::ReglerColonnes() {
    const std::optional<Disposition> d = ListeDocuments::ReglerColonnes(
        type_, LongueurNumero(type_), ParamGene && ParamGene->SaisieReference());
    // No special layout for this case: the widths already in place are kept, merely enlarged to
    // fit their titles.
    if (!d) {
        TitresEntiers();
        if (type_ == QLatin1String("FA"))
            EdRechNum->setFocus();
        return;
    }
    EdRechNum->setMaxLength(d->longueurNumero);
    // A width of zero means that the layout does not move the search fields; they stay where
    // creerRecherche put them.
    if (d->champs.largeurNumero > 0) {
        EdRechNum->setGeometry(d->champs.gaucheNumero, 5, d->champs.largeurNumero, 24);
        EdRechRaisoc->setGeometry(d->champs.gaucheNom, 5, d->champs.largeurNom, 24);
        EdRechRef->setGeometry(d->champs.gaucheReference, 5, d->champs.largeurReference, 24);
    }
    const auto* modele = grille_ ? dynamic_cast<DatasetTableModel*>(grille_->model()) : nullptr;
    if (modele) {
        const auto& colonnes = modele->Columns();
        for (int c = 0; c < int(colonnes.size()); ++c) {
            // Columns are matched by field name, not by position. One that the layout does not
            // mention keeps its width and visibility.
            const auto it = d->largeurs.find(colonnes[size_t(c)].FieldName);
            if (it == d->largeurs.end())
                continue;
            // A width of 0 hides the column and a positive one shows it at that width. The test
            // that follows keeps 0 from being set as a real width.
            grille_->setColumnHidden(c, it->second == 0);
            if (it->second > 0)
                grille_->setColumnWidth(c, it->second);
        }
    }
    // Comes after the widths of the layout, which would otherwise undo the enlargement.
    TitresEntiers();
    if (d->focusNumero)
        EdRechNum->setFocus();
}

// A column is never narrower than its title with the sort mark: the widths of the layouts were
// measured on another font and cut "N° Facture".
void TFrmFactures::TitresEntiers() {
    if (!grille_)
        return;
    QHeaderView* titres = grille_->horizontalHeader();
    // Takes the larger of the two widths: a column of 60 pixels whose title needs 85 goes to 85,
    // and one of 200 stays at 200. Hidden columns are skipped.
    for (int c = 0; c < titres->count(); ++c)
        if (!grille_->isColumnHidden(c))
            grille_->setColumnWidth(c, std::max(grille_->columnWidth(c), titres->sectionSizeHint(c)));
}

// --- filters

void TFrmFactures::appliquerCases() {
    // This array is read with the same index as coche and actif, so its order has to be that of
    // the Case values.
    QCheckBox* boites[] = {CbxToutesLesFactures, CbxFacturesReglees, CbxFacturesValidees, CbxFacturesAnnulees,
                           CbxFacturesNonReglees};
    for (int i = 0; i < NombreCases; ++i) {
        boites[i]->setChecked(cases_.coche[size_t(i)]);
        boites[i]->setEnabled(cases_.actif[size_t(i)]);
    }
}

// The rules may change other boxes than the one clicked, so all of them are redrawn from cases_
// before the list is read. The last argument tells the rules whether this is the invoice list.
void TFrmFactures::CliquerCase(Case c) {
    ListeDocuments::CliquerCase(cases_, c, type_ == QLatin1String("FA"));
    appliquerCases();
    Filtrer();
}

QString TFrmFactures::EntiteFiltre() const {
    return EdEntite->currentText();
}

bool TFrmFactures::ToutesLesFactures() const {
    return CbxToutesLesFactures->isChecked();
}

void TFrmFactures::Filtrer() {
    // A search still waiting on the timer is dropped: its text is read just below, and the list
    // would otherwise be opened a second time.
    delaiRecherche_->stop();
    ouvrir(false);
}

// The single place where the list is read. With dernieres it asks for the last rows only,
// kDernieres of them; otherwise it passes 0. Every path ends by refreshing the buttons, since the
// current document may have changed.
void TFrmFactures::ouvrir(bool dernieres) {
    Recherche r;
    r.numero = EdRechNum->text();
    r.nom = EdRechRaisoc->text();
    // Once the window has been shown, a hidden reference field counts as empty, so that text the
    // user cannot see does not narrow the list.
    r.reference = EdRechRef->isVisible() || !montree_ ? EdRechRef->text() : QString();
    // An empty choice is turned into "TOUTES", so the filter always receives an entity.
    r.entite = EdEntite->currentText().isEmpty() ? QStringLiteral("TOUTES") : EdEntite->currentText();
    // The condition and its values are kept apart and handed over separately, so the searched text
    // travels as values beside the condition.
    const Filtre f = FiltreListe(type_, cases_, r);
    // Lowered before the read: if OuvrirListe throws, the window does not believe it is showing
    // the end of a list.
    finDeListe_ = false;
    md_->OuvrirListe(WExercice, type_, WDtDebEx, WDtFinEx, f.condition, f.valeurs, ordre_,
                     dernieres ? kDernieres : 0);
    // Raised only if rows came back. BtnFirstClick uses it to know that the beginning has to be
    // read again.
    finDeListe_ = dernieres && md_->TblFactures().RecNo() > 0;
    MajBoutons();
}

// Reads the list again and returns to a document: the one whose number is given or, with an empty
// number, the one selected now.
void TFrmFactures::Rafraichir(const QString& numero) {
    TSQuery& q = md_->TblFactures();
    // Taken before the list is reopened, because the current row is lost with it.
    const QString cible = numero.isEmpty() ? champ("DF_NUM") : numero;
    // The grid does not follow the reopening and the search, so it does not flicker through the
    // first row. Each DisableControls needs its EnableControls, hence the catch that restores the
    // display and throws again.
    q.DisableControls();
    try {
        // Keeps the same part of the list: if only its last rows were shown, they are what is read
        // again. The flag is passed by value, so ouvrir can reset it without losing the request.
        ouvrir(finDeListe_);
        // If the document no longer matches the filter, Locate finds nothing and no error is
        // raised.
        if (!cible.isEmpty() && !q.IsEmpty())
            q.Locate(QStringLiteral("DF_NUM"), cible);
    } catch (...) {
        q.EnableControls();
        throw;
    }
    q.EnableControls();
    // ouvrir has already set the buttons, but for the row that was current before Locate; they are
    // set again for the document found.
    MajBoutons();
}

// Reopens the list sorted on the column clicked. The click is ignored without a model or when the
// index is outside its columns.
void TFrmFactures::TitreClick(int colonne) {
    const auto* modele = grille_ ? dynamic_cast<DatasetTableModel*>(grille_->model()) : nullptr;
    if (!modele || colonne < 0 || colonne >= int(modele->Columns().size()))
        return;
    const QString champ = modele->Columns()[size_t(colonne)].FieldName;
    // NB_DOC is used by its bare name, while the other columns are taken from X. A text column
    // such as CLI_RAISOC gives LOWER(X.CLI_RAISOC).
    const QString expression = champ == QLatin1String("NB_DOC") ? QStringLiteral("NB_DOC")
                               : colonneTexte(champ)            ? QStringLiteral("LOWER(X.%1)").arg(champ)
                                                                : QStringLiteral("X.%1").arg(champ);
    // For a column such as CLI_RAISOC, the first click sorts upwards, and a second one finds the
    // same expression and reverses the direction.
    ordre_.descendant =
        ordre_.expression == expression ? !ordre_.descendant : champ == QLatin1String("DF_NUM");
    ordre_.expression =
        expression == QLatin1String("LOWER(X.DF_NUM)") ? QStringLiteral("X.DF_NUM") : expression;
    if (ordre_.expression == QLatin1String("X.DF_NUM") && expression != ordre_.expression)
        ordre_.descendant = !ordre_.descendant;
    grille_->horizontalHeader()->setSortIndicator(colonne, ordre_.descendant ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder);
    // A new order starts from the beginning of the list, even if its last rows alone were on
    // screen.
    ouvrir(false);
}

// --- navigation and buttons

void TFrmFactures::MajNavigation() {
    TSQuery& q = md_->TblFactures();
    // Sets the four buttons from the position in the dataset alone; the case it cannot know is
    // corrected just after.
    EtatNavigation(&q, BtnFirst, BtnPrec, BtnSuiv, BtnLast);
    // The end of a long list shown alone: its beginning is one click away.
    if (finDeListe_ && q.Active() && !q.IsEmpty())
        BtnFirst->setEnabled(true);
}

void TFrmFactures::BtnFirstClick() {
    // The dataset holds only the last rows, and its first record is not that of the list. Reading
    // again from the start comes first, then the move.
    if (finDeListe_)
        ouvrir(false);
    md_->TblFactures().First();
    MajNavigation();
}

void TFrmFactures::BtnLastClick() {
    TSQuery& q = md_->TblFactures();
    // A list read to its end goes there; a longer one shows its last rows alone.
    if (q.CanFetchMore())
        ouvrir(true);
    // Needed in both cases: after ouvrir(true) too, the selection has to go to the very last
    // document.
    q.Last();
    MajNavigation();
}

// Applies one command's state to all that stands for it. Visibility and enabling are both
// optional, and one that is not given leaves the present state alone.
void TFrmFactures::appliquer(Commande c, const EtatCommande& etat) {
    for (QObject* o : commandes_[c]) {
        if (auto* a = qobject_cast<QAction*>(o)) {
            if (etat.actif)
                a->setEnabled(*etat.actif);
            // An action takes only the enabled part: its visibility is not touched, and the button
            // listed with it is hidden or shown as a widget.
            continue;
        }
        // Holds because commandes_ contains nothing but actions and widgets.
        auto* w = static_cast<QWidget*>(o);
        if (etat.visible)
            w->setVisible(*etat.visible);
        if (etat.actif)
            w->setEnabled(*etat.actif);
    }
}

// Works out the commands for the selected document. It has to be called after anything that
// changes the row or its state, as Rafraichir does after its search.
void TFrmFactures::MajBoutons() {
    TSQuery& q = md_->TblFactures();
    EtatLigne ligne;
    ligne.vide = !q.Active() || q.IsEmpty();
    // With no row the three values stay at their defaults and vide alone describes the situation.
    if (!ligne.vide) {
        ligne.valide = champ("DF_VALIDE");
        ligne.reglee = champ("DF_REGLEE");
        ligne.annulee = champ("DF_ANNULEE");
    }
    // The credit-note test is passed as a function and not as a result, so the rules decide
    // whether it is asked at all.
    const EtatsCommandes etats =
        ListeDocuments::MajBoutons(type_, ligne, [this] { return AvoirPossible(*md_); });
    for (const auto& [c, etat] : etats)
        appliquer(c, etat);
    // Runs after the rules, because it can only take away: a command that they allow is disabled
    // here when the part that carries it out is not available.
    disponibilites();
    MajNavigation();
}

void TFrmFactures::disponibilites() {
    // What another subsystem does stays disabled until it is there.
    const bool editeur = OuvreurDisponible(kEditeur);
    // "Créer" does not depend on a selected document, so it is set both on and off here; the rules
    // leave it out.
    ActCreer->setEnabled(editeur);
    // Does nothing when the service is available. It never enables a command, which would override
    // the refusal given by the document's state.
    const auto eteindre = [this](Commande c, bool disponible) {
        if (!disponible)
            appliquer(c, {std::nullopt, false});
    };
    eteindre(Commande::Modifier, editeur);
    eteindre(Commande::Visualiser, editeur);
    eteindre(Commande::Encaisser, ServicesReglements().FactureDisponible());
    eteindre(Commande::Imprimer, ImpressionDocumentDisponible(type_));
    // A reminder needs either printing or PDF, so it is disabled only when both are missing,
    // whereas mail needs PDF.
    eteindre(Commande::Relance, ImpressionDocumentDisponible(type_) || PdfDocumentDisponible(type_));
    eteindre(Commande::Mail, PdfDocumentDisponible(type_));
    eteindre(Commande::Dupliquer, static_cast<bool>(DialoguesListeFenetres().SelectDateFactDuplication));
    eteindre(Commande::ModifierNumero, static_cast<bool>(DialoguesListeFenetres().ModifNumFact));
    eteindre(Commande::ModifierClient, static_cast<bool>(DialoguesListeFenetres().SelectClient));
    const bool vide = !md_->TblFactures().Active() || md_->TblFactures().IsEmpty();
    // the attachments' windows, once registered
    for (QAction* a : {MenuItem1, MenuItem2, Visualiserdocument1})
        a->setEnabled(!vide && ServicesDocuments().Disponible());
    // Exporting the lines needs a row but no attachment service. It is not offered for credit
    // notes.
    MenuItem5->setEnabled(!vide && type_ != QLatin1String("AV"));
}

// --- the hand-overs to the editor

void TFrmFactures::ouvrirEditeur() {
    // The editor receives the same module, already positioned on a document. CreerDocument,
    // ModifierDocument or VisualiserDocument therefore has to be called first.
    OuvrirFenetre(kEditeur, *md_, this);
}

void TFrmFactures::ActCreerExecute() {
    // A credit note needs an invoice to start from. The count for the current exercise is read
    // first, and with none the user is told and no document is created.
    if (type_ == QLatin1String("AV")) {
        TSQuery& q = md_->Requete(QStringLiteral("QrRechFactRegle"));
        // Closed before its parameter is set, so that Open runs the query again and the count is
        // up to date.
        q.Close();
        q.ParamByName(QStringLiteral("EXERCICE")).SetAsInteger(WExercice);
        q.Open();
        if (q.IsEmpty() || q.FieldByName(QStringLiteral("NOMBRE")).AsInteger() == 0) {
            MessageDlgErreur(lf("Aucune facture ne peut faire actuellement l'objet d'un avoir"));
            return;
        }
    }
    // A correction's release of payments belongs to the document corrected alone.
    md_->Contexte().ReglementsDesaffectes = false;
    md_->CreerDocument();
    ouvrirEditeur();
}

// Makes no test for an empty list: the caller has to make sure that a document is selected, as
// ActModifierExecute does.
void TFrmFactures::ModifierDocument() {
    md_->Contexte().ReglementsDesaffectes = false;
    md_->ModifierDocument();
    ouvrirEditeur();
}

void TFrmFactures::ActModifierExecute() {
    // Guards the calls that do not come from an enabled button, such as the one made by
    // DbgDblClick.
    if (md_->TblFactures().IsEmpty())
        return;
    ModifierDocument();
}

void TFrmFactures::ActVisualiserExecute() {
    if (md_->TblFactures().IsEmpty())
        return;
    // Lowered for viewing as for creating and modifying, so a flag left by an earlier correction
    // does not reach this document.
    md_->Contexte().ReglementsDesaffectes = false;
    md_->VisualiserDocument();
    ouvrirEditeur();
}

// Chooses the action from the row: creation on an empty list, viewing for a validated invoice or
// credit note, modification for the rest. A quote or an order is thus opened for modification even
// when validated.
void TFrmFactures::DbgDblClick() {
    // A double click does not pass through the buttons, so their disabled state would not stop it;
    // the editor's availability is tested again here.
    if (!OuvreurDisponible(kEditeur))
        return;
    if (md_->TblFactures().IsEmpty()) {
        ActCreerExecute();
        return;
    }
    const bool facture = type_ == QLatin1String("FA") || type_ == QLatin1String("AV");
    if (facture && champ("DF_VALIDE") == QLatin1String("T"))
        ActVisualiserExecute();
    else
        ActModifierExecute();
}

// --- closing

void TFrmFactures::closeEvent(QCloseEvent* e) {
    // Detached at closing, without waiting for the object's destruction, so that nothing refreshes
    // a closed list through the module. The dashboard is dealt with last, after the base class has
    // handled the event.
    FrmFactures = nullptr;
    if (md_)
        md_->Contexte().Liste = nullptr;
    TForm::closeEvent(e);
    RafraichirTableauBordSiModifie();
}
