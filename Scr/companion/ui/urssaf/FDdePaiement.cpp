/*
 * Prepares, edits, sends and follows payment requests on three pages of one tab widget: the list,
 * the detail and the history. An action of the list first sets the mode flags with the client code
 * or the request id, then changes page; the page change runs TabPageChange, which loads the
 * request and adapts the rows to the mode, so the flags must be right before the switch. The data
 * lives in md_ and regles_ works on it, while the window keeps the widgets and the number of rows.
 * After a change of rows, AffichageOuverture derives their display again from regles_.
 */
#include "companion/ui/urssaf/FDdePaiement.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/VclDerivControles.h"
#include "companion/core/DemarrageCompagnon.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"
#include "companion/ui/FAideClientSAP.h"
#include "companion/ui/ImagesCompagnon.h"
#include "companion/ui/UHeritage.h"
#include "companion/ui/urssaf/EntetesGrille.h"
#include "companion/ui/urssaf/FDdeLstFacturesSP.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sap {

namespace {

const QString kDpTitreListe = QStringLiteral("Demandes de paiement");
// Shared by the modify and history actions, which both refuse to start from another page than the
// list.
const QString kDpAttenteModifs = QStringLiteral(
    "Vous devez enregistrer ou annuler vos modifications avant de modifier une nouvelle demande de "
    "paiement");

// Turns a width given for 96 dots per inch into pixels of the window's screen, truncated: 105 at
// 144 dots per inch gives 15120 / 96 = 157.
int dpEchelle(const QWidget* w, int pixels) {
    return pixels * w->logicalDpiX() / 96;
}

// The base brings its own underscore when the name has one: "EdNumFact_" with 3 gives EdNumFact_3,
// "BtnLoupe" with 3 gives BtnLoupe3.
QString dpNom(const char* base, int n) {
    return QLatin1String(base) + QString::number(n);
}

// Builds a box that only displays its field. It refuses the focus as well as typing, so that the
// Tab key skips it and goes on to the controls the user can act on.
TDBAdvEdit* dpTexte(QWidget* parent, const QString& nom, TDataSource* ds, const QString& champ, int largeur) {
    auto* e = new TDBAdvEdit(parent);
    e->setObjectName(nom);
    e->SetDataField(ds, champ);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(largeur);
    // A text longer than its box shows its beginning.
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
    return e;
}

TSDBText* dpValeur(QWidget* parent, const char* nom, TDataSource* ds, const char* champ) {
    auto* t = new TSDBText(parent);
    t->setObjectName(QLatin1String(nom));
    t->SetDataField(ds, QLatin1String(champ));
    return t;
}

} // namespace

// The order here is the order of the grid's columns 0 to 8, since CreerPageDetail places each
// control by its index. The same array serves to show, hide, enable and disable a row as a whole,
// so a control added to the row must be added here and the size 9 changed wherever it is used.
std::array<QWidget*, 9> TFrmDdePaiement::Ligne::Controles() const {
    return {EdNumFact, BtnLoupe,    EdDateFacture, EdDateDebEmploi,  EdDateFinEmploi,
            EdMontant, EdAcptVerse, EdStatut,      BtnSupprimerLigne};
}

TFrmDdePaiement::TFrmDdePaiement(QWidget* parent)
    : TFrmListeDetail(parent), md_(new TMdDdePaiement(this)),
      regles_(std::make_unique<TDemandesPaiement>(*md_)), module_(std::make_unique<TModuleUrssafBase>()) {
    setObjectName(QStringLiteral("FrmDdePaiement"));
    Titre(kDpTitreListe);
    setWindowTitle(QStringLiteral("Transmettre vos demandes de paiement"));
    FenetresUrssaf fenetres;
    // The callbacks are filled in before client_ is built from this structure. They capture the
    // window itself, which owns client_.
    fenetres.memoImport = [this](const QString& titre, const QString& fichier) {
        AfficherMemoImport(this, titre, fichier);
    };
    // A request whose invoice changed since it was saved opens for its "Rafraichir".
    fenetres.modifierDemande = [this] {
        // ActModifierExecute refuses to work away from the list page, so the list is brought
        // forward first.
        TabPage->setCurrentWidget(AdvListe);
        ActModifierExecute();
    };
    client_ = std::make_unique<TClientUrssaf>(*module_, fenetres);
    // Rows are numbered from 1 for regles_ and from 0 in the array: row 1 is Lignes[0]. A number
    // outside 1 to kEmplacementsDemande is ignored instead of indexing past the array.
    regles_->Focus = [this](int n) {
        if (n >= 1 && n <= kEmplacementsDemande)
            Lignes[size_t(n - 1)].EdNumFact->setFocus();
    };
    // The two pickers are kept as replaceable functions rather than called directly. Their callers
    // treat an unset function like a cancelled choice.
    ChoisirClient = [](QWidget* parent) { return SelectClientSAPDDE(parent); };
    ChoisirFacture = [](const QString& cliCode, QWidget* parent) {
        return SelectFactureDdePaiement(cliCode, parent);
    };

    ActEnvoyerDde = CreerAction("ActEnvoyerDde", QStringLiteral("TRANSMETTRE DEMANDE"),
                                QStringLiteral("BtnTransmettreDDE"));
    ActHistorique = CreerAction("ActHistorique", QStringLiteral("HISTORIQUE"), QStringLiteral("Calendar"));
    Menu({{ActCreer, ActModifier, ActSupprimer}, {ActEnvoyerDde, ActHistorique}, {ActFermer}});

    // The pages are built before currentChanged is connected further down, so TabPageChange cannot
    // run while the rows it goes through have no widgets yet.
    CreerPageListe();
    CreerPageDetail();
    CreerPageHistorique();

    // md_ decides the wording and the picture of the modify action. Image 6 selects the editing
    // icon, any other number the information icon.
    md_->OnModeModifier = [this](const ActionModifier& a) {
        ActModifier->setText(a.libelle);
        ActModifier->setIcon(ImageNoire(a.image == 6 ? QStringLiteral("icone-modifier-black")
                                                     : QStringLiteral("BtnInfosDDE")));
    };
    RelierGarde(ActCreer, &QAction::triggered, this, [this] { ActCreerExecute(); });
    RelierGarde(ActModifier, &QAction::triggered, this, [this] { ActModifierExecute(); });
    RelierGarde(ActSupprimer, &QAction::triggered, this, [this] { ActSupprimerExecute(); });
    RelierGarde(ActHistorique, &QAction::triggered, this, [this] { ActHistoriqueExecute(); });
    RelierGarde(ActEnvoyerDde, &QAction::triggered, this, [this] { ActEnvoyerDdeExecute(); });
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmDdePaiement::BtnEnregistrerClick);
    // A click moves the current row, so the state of the navigation buttons is worked out again.
    RelierGarde(DbgListe, &QTableView::clicked, this, [this] { EtatBoutons(); });
    RelierGarde(DbgListe, &QTableView::doubleClicked, this, [this] { ActModifierExecute(); });
    connect(TabPage, &QTabWidget::currentChanged, this, Garde([this] { TabPageChange(); }));
    // Escape presses the back button of the page shown instead of changing page itself, so that it
    // goes through the same handling as a click with the mouse. On the list it closes the window.
    EchapAppelle([this] {
        if (TabPage->currentWidget() == AdvDetail)
            BtnRetourListe->click();
        else if (TabPage->currentWidget() == AdvHistorique)
            BtnRetourListeHisto->click();
        else
            ActFermerExecute();
    });
    resize(1000, 590);
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TFrmDdePaiement::~TFrmDdePaiement() = default;

// Changes the heading inside the window only; the window title set by the constructor stays the
// same on all pages.
void TFrmDdePaiement::Titre2(const QString& titre) {
    lblTitle->setText(titre);
}

void TFrmDdePaiement::CreerPageListe() {
    auto* haut = new QWidget(AdvListe);
    haut->setObjectName(QStringLiteral("PnlRecherche"));
    haut->setStyleSheet(QStringLiteral("#PnlRecherche { background: #F5F5F5; }"));
    auto* h = new QHBoxLayout(haut);
    RbTous = new QRadioButton(QStringLiteral("Toutes les DP"), haut);
    RbTous->setObjectName(QStringLiteral("RbTous"));
    RbPayees = new QRadioButton(QStringLiteral("DP Payées"), haut);
    RbPayees->setObjectName(QStringLiteral("RbPayees"));
    RbNonPayees = new QRadioButton(QStringLiteral("DP non payées"), haut);
    RbNonPayees->setObjectName(QStringLiteral("RbNonPayees"));
    RbTous->setChecked(true);
    auto* choix = new QButtonGroup(this);
    for (QRadioButton* r : {RbTous, RbPayees, RbNonPayees}) {
        choix->addButton(r);
        h->addWidget(r);
        // The clicked signal does not come from setChecked, so the default choice set above starts
        // no search. It also fires once per choice, where toggled would fire for the button
        // released and for the one pressed.
        RelierGarde(r, &QRadioButton::clicked, this, [this] { Recherche(); });
    }
    h->addSpacing(16);
    // Creates a search box and stores it in the member passed by reference. Each change of text,
    // including the clear button, runs the search again; since Recherche reads the three boxes,
    // none of them may receive text before all three exist.
    const auto boite = [&](QLineEdit*& e, const char* nom, const QString& place, const QString& bulle) {
        e = new QLineEdit(haut);
        e->setObjectName(QLatin1String(nom));
        e->setPlaceholderText(place);
        e->setToolTip(bulle);
        e->setClearButtonEnabled(true);
        h->addWidget(e, 1);
        RelierGarde(e, &QLineEdit::textChanged, this, [this] { Recherche(); });
    };
    boite(EdRechClient, "EdRechClient", QStringLiteral("Code client"),
          QStringLiteral("Saisir le code client ou une partie de celui-ci"));
    boite(EdRechNomNaissance, "EdRechNomNaissance", QStringLiteral("Nom d'usage"),
          QStringLiteral("Saisir le nom d'usage du client ou une partie de celui-ci"));
    boite(EdRechPrenoms, "EdRechPrenoms", QStringLiteral("Prénoms"),
          QStringLiteral("Saisir les prénoms du client ou une partie de ceux-ci"));
    if (auto* l = qobject_cast<QVBoxLayout*>(AdvListe->layout()))
        l->insertWidget(0, haut);
    // Positions matter elsewhere: Recherche marks column 0 as the sorted one, and imgMenuClick
    // resizes columns 2 and 3, the two names. Reordering this list means adjusting both.
    Liste(
        md_->TblDdePaiement, md_->DsDdePaiement,
        {{QStringLiteral("ID"), QStringLiteral("N°"), Qt::AlignRight | Qt::AlignVCenter, dpEchelle(this, 64)},
         {QStringLiteral("CLI_CODE"), QStringLiteral("Code client"), {}, dpEchelle(this, 70)},
         {QStringLiteral("NOMUSAGE"), QStringLiteral("Nom d'usage"), {}, dpEchelle(this, 98)},
         {QStringLiteral("PRENOMS"), QStringLiteral("Prénoms"), {}, dpEchelle(this, 90)},
         {QStringLiteral("NUMFACTURECLIENT"), QStringLiteral("Facture"), {}, dpEchelle(this, 101)},
         {QStringLiteral("DATE_ENVOI_DEMANDE"),
          QStringLiteral("Date envoi demande"),
          {},
          dpEchelle(this, 114)},
         {QStringLiteral("IDDEMANDEPAIEMENT"),
          QStringLiteral("N° demande URSSAF"),
          {},
          dpEchelle(this, 223)}});
    // Each header shown whole.
    EntetesEntieres(DbgListe);
    DbgListe->horizontalHeader()->setSectionsClickable(true);
    DbgListe->horizontalHeader()->setSortIndicatorShown(true);
    // The index received is the logical one, which remains the column's place in the model even
    // when the sections are shown in another order. Trier relies on this to find the field name.
    connect(DbgListe->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        triColonne_ = c;
        Garde([this] { Trier(triColonne_); })();
    });
    // Set as an opening hook because searches and sorts run the query again; the formats are then
    // applied to the fields of each new result.
    md_->TblDdePaiement->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("DATE_ENVOI_DEMANDE"))
            .SetDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
        // The format has three sections, for positive, negative and zero amounts, so that a zero
        // shows as a dash.
        for (TField* f : ds.Fields())
            if (f->DataType() == TFieldType::ftFloat)
                f->SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
    };
}

void TFrmDdePaiement::CreerPageDetail() {
    QWidget* p = Detail();
    // A request is shown from one record holding a numbered set of fields for each row, such as
    // DF_NUM_3 and MONTANT_TTC_3 for the third. The boxes are therefore bound once, here, and
    // loading another request needs no new binding.
    TDataSource* ds = md_->DsCdsDdePaiement;
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 4, 0, 0);
    auto* client = new QHBoxLayout;
    LblCliCode = dpValeur(p, "LblCliCode", ds, "CLI_CODE");
    LblNomNaissance = dpValeur(p, "LblNomNaissance", ds, "NOMNAISSANCE");
    LblPrenoms = dpValeur(p, "LblPrenoms", ds, "PRENOMS");
    LblNomUsage = dpValeur(p, "LblNomUsage", ds, "NOMUSAGE");
    for (const auto& [titre, valeur] : {std::pair{QStringLiteral("Client :"), LblCliCode},
                                        std::pair{QStringLiteral("Nom de naissance :"), LblNomNaissance},
                                        std::pair{QStringLiteral("Prénoms :"), LblPrenoms},
                                        std::pair{QStringLiteral("Nom d'usage :"), LblNomUsage}}) {
        client->addWidget(new QLabel(titre, p));
        valeur->setStyleSheet(QStringLiteral("font-weight: bold;"));
        client->addWidget(valeur);
        client->addSpacing(12);
    }
    client->addStretch();
    v->addLayout(client);
    auto* avis = new QLabel(
        QStringLiteral("<b>Préparation de la demande de paiement (10 factures maximum par demande "
                       "de paiement)</b><br><b>Une fois les factures sélectionnées, cliquez sur le "
                       "bouton \"Transmettre ma demande de paiement\"</b>"),
        p);
    avis->setObjectName(QStringLiteral("PnlAvis"));
    avis->setStyleSheet(QStringLiteral("#PnlAvis { background: #F5F5F5; padding: 4px; }"));
    v->addWidget(avis);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    // The empty heading stands over the magnifier button. There are eight headings for nine
    // columns, as the delete button at the end of the row has none; the widths below follow the
    // same indexes.
    const QStringList titres = {QStringLiteral("Facture"),         QString(),
                                QStringLiteral("Date facture"),    QStringLiteral("Date début emploi"),
                                QStringLiteral("Date fin emploi"), QStringLiteral("Montant"),
                                QStringLiteral("Acompte versé"),   QStringLiteral("Statut")};
    // The widths of the row's boxes (96 dots per inch), the headings wrapped within them.
    const int largeurs[] = {105, 24, 78, 78, 78, 72, 72, 185};
    for (int c = 0; c < titres.size(); ++c) {
        auto* t = new QLabel(titres[c], p);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        t->setWordWrap(true);
        t->setMaximumWidth(dpEchelle(this, largeurs[c]));
        g->addWidget(t, 0, c, Qt::AlignBottom);
    }
    for (int n = 1; n <= kEmplacementsDemande; ++n) {
        Ligne& l = Lignes[size_t(n - 1)];
        // The invoice number is the one box of the row open to typing; the others are made
        // read-only by dpTexte.
        l.EdNumFact = new TDBAdvEdit(p);
        l.EdNumFact->setObjectName(dpNom("EdNumFact_", n));
        l.EdNumFact->SetDataField(ds, QStringLiteral("DF_NUM_%1").arg(n));
        l.EdNumFact->setMaxLength(15);
        l.EdNumFact->setFixedWidth(dpEchelle(this, largeurs[0]));
        l.EdNumFact->setToolTip(QStringLiteral("Saisir le numéro de la facture ou cliquer sur la loupe"));
        l.BtnLoupe = BoutonOutil(p, qPrintable(dpNom("BtnLoupe", n)), QStringLiteral("…"),
                                 QStringLiteral("Rechercher ou visualiser la facture"));
        // Derives the object name, the field and the width from the row and the column. With n =
        // 3, the call for EdMontant makes the box EdMontant3 on the field MONTANT_TTC_3, 72 wide
        // before scaling because c is 5.
        const auto texte = [&](const char* nom, const char* champ, int c) {
            return dpTexte(p, dpNom(nom, n), ds, QStringLiteral("%1_%2").arg(QLatin1String(champ)).arg(n),
                           dpEchelle(this, largeurs[c]));
        };
        l.EdDateFacture = texte("EdDateFacture", "DATE_FACT", 2);
        l.EdDateDebEmploi = texte("EdDateDebEmploi", "DATE_DEB_EMPLOI", 3);
        l.EdDateFinEmploi = texte("EdDateFinEmploi", "DATE_FIN_EMPLOI", 4);
        l.EdMontant = texte("EdMontant", "MONTANT_TTC", 5);
        l.EdAcptVerse = texte("EdAcptVerse", "ACPTE_VERSE", 6);
        for (TDBAdvEdit* e : {l.EdMontant, l.EdAcptVerse})
            e->setAlignment(Qt::AlignRight);
        l.EdStatut = texte("EdStatut", "STATUT", 7);
        l.BtnSupprimerLigne = BoutonOutil(p, qPrintable(dpNom("BtnSupprimerLigne", n)), QStringLiteral("✕"),
                                          QStringLiteral("Supprimer les données de la ligne"));
        const auto controles = l.Controles();
        for (int c = 0; c < 9; ++c)
            g->addWidget(controles[size_t(c)], n, c);
        // The row number is captured by value: n is the loop's variable and no longer exists when
        // the button is clicked.
        RelierGarde(l.BtnLoupe, &QToolButton::clicked, this, [this, n] { BtnLoupe(n); });
        RelierGarde(l.BtnSupprimerLigne, &QToolButton::clicked, this, [this, n] { SupprimerLigne(n); });
    }
    // Column 9 is the first one after the nine in use. It takes the spare width, which keeps the
    // rows packed to the left when the window grows.
    g->setColumnStretch(9, 1);
    v->addLayout(g);
    auto* boutons = new QHBoxLayout;
    BtnAddLigne = Bouton(p, "BtnAddLigne", QStringLiteral("Ajouter une ligne")).minimum(130, 30);
    BtnDeleteLigne = Bouton(p, "BtnDeleteLigne", QStringLiteral("Supprimer une ligne")).minimum(130, 30);
    BtnRafraichir = Bouton(p, "BtnRafraichir", QStringLiteral("Rafraichir"))
                        .bulle(QStringLiteral("Rafraichir le calcul des factures en erreur"))
                        .minimum(110, 30);
    for (QPushButton* b : {BtnAddLigne, BtnDeleteLigne, BtnRafraichir}) {
        b->setProperty("role", QStringLiteral("verre"));
        boutons->addWidget(b);
    }
    boutons->addStretch();
    v->addLayout(boutons);
    v->addStretch();
    RelierGarde(BtnAddLigne, &QPushButton::clicked, this, &TFrmDdePaiement::BtnAddLigneClick);
    RelierGarde(BtnDeleteLigne, &QPushButton::clicked, this, &TFrmDdePaiement::BtnDeleteLigneClick);
    RelierGarde(BtnRafraichir, &QPushButton::clicked, this, &TFrmDdePaiement::BtnRafraichirClick);
    LblChampOblig->hide();
}

void TFrmDdePaiement::CreerPageHistorique() {
    // Created without a parent: addTab, at the end of the construction, hands the page to the tab
    // widget, which then owns it with its children.
    AdvHistorique = new QWidget;
    AdvHistorique->setObjectName(QStringLiteral("AdvHistorique"));
    TDataSource* ds = md_->DsSAPDdePaiementRetour;
    auto* v = new QVBoxLayout(AdvHistorique);
    v->setContentsMargins(0, 0, 0, 0);
    auto* haut = new QHBoxLayout;
    BtnRetourListeHisto =
        Bouton(AdvHistorique, "BtnRetourListeHisto", QStringLiteral("Retour à la liste")).minimum(150, 30);
    BtnRetourListeHisto->setProperty("role", QStringLiteral("verreListe"));
    haut->addWidget(BtnRetourListeHisto);
    haut->addSpacing(16);
    LblHistoClient = dpValeur(AdvHistorique, "LblHistoClient", ds, "IDCLIENT");
    LblHistoNomNaissance = dpValeur(AdvHistorique, "LblHistoNomNaissance", ds, "NOMNAISSANCE");
    LblHistoPrenoms = dpValeur(AdvHistorique, "LblHistoPrenoms", ds, "PRENOMS");
    for (const auto& [titre, valeur] : {std::pair{QStringLiteral("Client :"), LblHistoClient},
                                        std::pair{QStringLiteral("Nom de nassance :"), LblHistoNomNaissance},
                                        std::pair{QStringLiteral("Prénoms :"), LblHistoPrenoms}}) {
        haut->addWidget(new QLabel(titre, AdvHistorique));
        valeur->setStyleSheet(QStringLiteral("font-weight: bold;"));
        haut->addWidget(valeur);
        haut->addSpacing(12);
    }
    haut->addStretch();
    v->addLayout(haut);
    DbgHistorique = CreerGrille(
        AdvHistorique, "DbgHistorique", ds,
        {{QStringLiteral("NUMFACTURETIERS"), QStringLiteral("N° facture"), {}, dpEchelle(this, 81)},
         {QStringLiteral("STATUT_RETOUR"), QStringLiteral("Retour connexion API"), {}, dpEchelle(this, 128)},
         {QStringLiteral("STATUT_RETOUR_LIB"),
          QStringLiteral("Libellé retour connexion API"),
          {},
          dpEchelle(this, 236)},
         {QStringLiteral("IDDEMANDEDEPAIEMENT"),
          QStringLiteral("Identifiant demande de paiement"),
          {},
          dpEchelle(this, 197)},
         {QStringLiteral("DATE_RETOUR"), QStringLiteral("Date retour"), {}, dpEchelle(this, 126)}});
    DbgHistorique->setSelectionBehavior(QAbstractItemView::SelectRows);
    EntetesEntieres(DbgHistorique);
    ColonneAuMoins(DbgHistorique, 0, QStringLiteral("FA-0000-00000"));
    v->addWidget(DbgHistorique, 1);
    auto* details = new QGroupBox(QStringLiteral("Détails"), AdvHistorique);
    details->setObjectName(QStringLiteral("GbDetails"));
    auto* f = new QFormLayout(details);
    DBTStatut = dpValeur(details, "DBTStatut", ds, "STATUT");
    DBTLibStatut = dpValeur(details, "DBTLibStatut", ds, "LIB_STATUT");
    auto* statut = new QHBoxLayout;
    statut->addWidget(DBTStatut);
    statut->addWidget(DBTLibStatut, 1);
    f->addRow(QStringLiteral("Statut de la demande"), statut);
    DBTErrCode = dpValeur(details, "DBTErrCode", ds, "ERRCODE");
    f->addRow(QStringLiteral("Code erreur"), DBTErrCode);
    DBTErrMessage = dpValeur(details, "DBTErrMessage", ds, "ERRMESSAGE");
    DBTErrMessage->setWordWrap(true);
    f->addRow(QStringLiteral("Message d'erreur"), DBTErrMessage);
    MemoErrDescription = new QPlainTextEdit(details);
    MemoErrDescription->setObjectName(QStringLiteral("MemoErrDescription"));
    MemoErrDescription->setReadOnly(true);
    MemoErrDescription->setMaximumHeight(70);
    // A plain text edit knows nothing of datasets, unlike the TSDBText labels around it, so its
    // link to the field is made by the binder.
    FieldBinder::Bind(MemoErrDescription, ds, QStringLiteral("ERRDESCRIPTION"));
    f->addRow(QStringLiteral("Description de l'erreur"), MemoErrDescription);
    v->addWidget(details);
    auto* bas = new QHBoxLayout;
    BtnRefresh = Bouton(AdvHistorique, "BtnRefresh", QStringLiteral("Rafraichir"))
                     .bulle(QStringLiteral("Rechercher si erreur d'affectation"))
                     .minimum(110, 30);
    BtnRefresh->setProperty("role", QStringLiteral("verre"));
    bas->addWidget(BtnRefresh);
    bas->addStretch();
    // They move the request list, whose invoice's answers the page then shows.
    NavigationHisto = BoutonsNavigation::Creer(
        AdvHistorique, md_->TblDdePaiement,
        [this] {
            // The history is read by invoice number and does not follow the list by itself, so it
            // is read again for the row the navigation has reached.
            md_->LireHistorique(TexteChamp(*md_->TblDdePaiement, "NUMFACTURECLIENT"));
            EtatBoutons();
        },
        OptionsNavigation());
    // Named apart from the list page's.
    const char* noms[] = {"BtnFirstHisto", "BtnPriorHisto", "BtnNextHisto", "BtnLastHisto"};
    for (int i = 0; i < 4; ++i)
        NavigationHisto.Boutons()[size_t(i)]->setObjectName(QLatin1String(noms[i]));
    NavigationHisto.AjouterA(bas);
    v->addLayout(bas);
    TabPage->addTab(AdvHistorique, QStringLiteral("Historique"));
    RelierGarde(BtnRefresh, &QPushButton::clicked, this, &TFrmDdePaiement::BtnRefreshClick);
    // The history page holds nothing to save, so the way back asks no question, unlike the one
    // from the detail page.
    RelierGarde(BtnRetourListeHisto, &QPushButton::clicked, this, [this] {
        AfficherListe();
        Titre2(kDpTitreListe);
    });
}

void TFrmDdePaiement::showEvent(QShowEvent* e) {
    TFrmListeDetail::showEvent(e);
    Titre2(kDpTitreListe);
    if (montre_)
        return;
    // Raised before the loading, so that showing the window again does not repeat it, even after a
    // failure.
    montre_ = true;
    Garde([this] {
        AttenteGuard attente(TFenetreAttente::Chargement, QStringLiteral("Chargement des données...."));
        // The refresh comes before the search, for the list to be read with its results. The
        // waiting window covers both steps.
        TDemandesPaiement::RafraichirOuverture();
        Recherche();
    })();
}

bool TFrmDdePaiement::PageListe() const {
    return TabPage->currentWidget() == AdvListe;
}

// Creation is tested first, so ModeVisu counts only for an existing request. The mode is computed
// on demand from the flags and is not stored, which leaves nothing to keep in step with them.
ModeDemande TFrmDdePaiement::Mode() const {
    if (Nouveau_)
        return ModeDemande::Creation;
    return ModeVisu ? ModeDemande::Visualisation : ModeDemande::Modification;
}

// The list page and the history page each have navigation buttons, and both sets move the same
// request list, so they are updated together.
void TFrmDdePaiement::EtatBoutons() {
    EtatNavigation();
    NavigationHisto.Etat(md_->TblDdePaiement);
}

// Gathers the filters from the screen and runs the query without naming an order, unlike Trier.
// The sort state of the header is put back to its start at the same time, so a sort chosen earlier
// does not survive a new search.
void TFrmDdePaiement::Recherche() {
    FiltresDemandes f;
    f.statuts = RbPayees->isChecked()      ? StatutsListe::Payees
                : RbNonPayees->isChecked() ? StatutsListe::NonPayees
                                           : StatutsListe::Toutes;
    f.client = EdRechClient->text();
    f.nomUsage = EdRechNomNaissance->text();
    f.prenoms = EdRechPrenoms->text();
    regles_->Recherche(f);
    // Trier flips this flag before using it, so the first click on a header after a search sorts
    // ascending and the second descending. The flag is common to the columns: going from one to
    // another continues the alternation.
    triDescendant_ = true;
    // Setting the indicator does not emit sectionClicked, so it cannot start a sort in its turn.
    DbgListe->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    EtatBoutons();
}

void TFrmDdePaiement::Trier(int colonne) {
    // The field to sort on is taken from the model's columns; without that model, or with an index
    // outside them, nothing is changed, not even the direction.
    const auto* modele = qobject_cast<DatasetTableModel*>(DbgListe->model());
    if (!modele || colonne < 0 || colonne >= int(modele->Columns().size()))
        return;
    triDescendant_ = !triDescendant_;
    // Runs the rules' search with the filters they already hold. Calling the window's own
    // Recherche would bring back the starting order and undo the click.
    regles_->Recherche(regles_->Filtres(),
                       OrdreColonne(modele->Columns()[size_t(colonne)].FieldName, triDescendant_));
    DbgListe->horizontalHeader()->setSortIndicator(colonne,
                                                   triDescendant_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    EtatBoutons();
}

// --- the actions of the list

void TFrmDdePaiement::ActCreerExecute() {
    // After the message the action is left by EAbort, which by the VCL convention is the silent
    // exception and adds no second message.
    if (GestionEnCours(
            QStringLiteral("Vous devez fermer l'application de gestion avant de créer une nouvelle demande "
                           "de paiement")))
        throw EAbort();
    if (!PageListe()) {
        MessageDlgErreur(
            QStringLiteral("Vous devez enregistrer ou annuler vos modifications avant de créer une "
                           "nouvelle demande de paiement"));
        return;
    }
    const std::optional<ClientSAPChoisi> choix = ChoisirClient ? ChoisirClient(this) : std::nullopt;
    if (!choix)
        return;
    // Kept in a member because TabPageChange needs it later to start the new request. The two
    // checks that follow come before the page change, so a refused client leaves the user on the
    // list.
    Cli_Code = choix->code;
    if (!TDemandesPaiement::ClientInscrit(Cli_Code)) {
        MessageDlgErreur(
            QStringLiteral("Le client sélectionné n'a pas été inscrit au service de l'API Tiers de "
                           "Prestations, veuillez procéder à son inscription avant toute demande de "
                           "paiement le concernant"));
        throw EAbort();
    }
    if (!regles_->FacturesOuvertes(Cli_Code)) {
        MessageDlgErreur(
            QStringLiteral("Aucune facture pour votre client ne peut faire l'objet d'une demande de "
                           "paiement ou la demande de paiement pour la facture de votre client a déjà été "
                           "créée, vous devez soit la supprimer, soit la modifier avant de la transmettre "
                           "à nouveau"));
        throw EAbort();
    }
    // These flags must be set before AfficherDetail: the page change reads them through Mode() to
    // choose between a new request and a stored one. Nouveau_ and WModification are used again by
    // BtnRetourListeClick.
    Nouveau_ = true;
    WModification = false;
    ModeVisu = false;
    Nouveau = true;
    Modifie = false;
    AfficherDetail();
    Titre2(QStringLiteral("Demandes de paiement - Création"));
}

void TFrmDdePaiement::ActModifierExecute() {
    if (GestionEnCours(
            QStringLiteral("Vous devez fermer l'application de gestion avant de modifier une demande de "
                           "paiement")))
        throw EAbort();
    if (!PageListe()) {
        MessageDlgErreur(kDpAttenteModifs);
        return;
    }
    if (md_->TblDdePaiement->IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucune demande de paiement ne peut être modifiée"));
        throw EAbort();
    }
    WModification = true;
    Nouveau_ = false;
    Nouveau = false;
    Modifie = true;
    // The id is copied because loading, saving and refreshing work from it later, independently of
    // the row that is then current in the list.
    _idDemandeModif = md_->TblDdePaiement->FieldByName(QStringLiteral("ID")).AsInteger();
    // Decided before the page opens, since it separates viewing from modifying: TabPageChange
    // disables the save, cancel and row buttons from it, and the title below follows it.
    ModeVisu = !TMdDdePaiement::ModificationPossible(_idDemandeModif);
    AfficherDetail();
    Titre2(ModeVisu ? QStringLiteral("Demandes de paiement - Visualisation")
                    : QStringLiteral("Demandes de paiement - Modification"));
}

void TFrmDdePaiement::ActSupprimerExecute() {
    if (TabPage->currentWidget() == AdvDetail) {
        MessageDlgErreur(
            QStringLiteral("Vous devez enregistrer ou annuler vos modifications avant de supprimer une "
                           "demande de paiement"));
        return;
    }
    if (md_->TblDdePaiement->IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucune demande de paiement ne peut être Supprimée"));
        throw EAbort();
    }
    // The question comes after the test for an empty list, so the user is not asked to confirm
    // when there is nothing to delete.
    if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de cette demande de paiement ?"),
                           QString()))
        return;
    regles_->Supprimer();
    EtatBoutons();
}

void TFrmDdePaiement::ActHistoriqueExecute() {
    if (!PageListe()) {
        MessageDlgErreur(kDpAttenteModifs);
        return;
    }
    TSQuery& l = *md_->TblDdePaiement;
    if (l.IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Aucune demande existante, visualisation de l'historique impossible"));
        throw EAbort();
    }
    // The history is read before the page is changed. When it is empty the user gets the
    // explanation and stays on the list.
    md_->LireHistorique(TexteChamp(l, "NUMFACTURECLIENT"));
    if (md_->QrSAPDdePaiementRetour->IsEmpty()) {
        MessageDlgInfo(
            QStringLiteral("Aucun historique pour cette demande de paiement, vous devez transmettre votre "
                           "demande avant d'en visualiser l'historique"));
        throw EAbort();
    }
    TabPage->setCurrentWidget(AdvHistorique);
    Titre2(QStringLiteral("Demandes de paiement - Historique de la demande"));
    EtatBoutons();
}

void TFrmDdePaiement::ActEnvoyerDdeExecute() {
    if (GestionEnCours(
            QStringLiteral("Vous devez fermer l'application de gestion avant de transmettre une demande de "
                           "paiement")))
        throw EAbort();
    // What is typed on the detail page is not saved yet, so sending from there is refused.
    if (TabPage->currentWidget() == AdvDetail) {
        MessageDlgErreur(
            QStringLiteral("Vous devez enregistrer vos modifications et retourner sur la page principale "
                           "pour de transmettre votre demande de paiement"));
        throw EAbort();
    }
    TDemandesPaiement::SortieEnvoi sortie;
    // The results of the sending are shown through this callback, which gives the log window this
    // one as its parent. It is set before Transmettre, which receives it in sortie.
    sortie.resultats = [this](const QString& titre, const QString& fichier) {
        AfficherMemoImport(this, titre, fichier);
    };
    // A true result reloads the list with the filters on screen; a false one starts no reload
    // here.
    if (regles_->Transmettre(*client_, sortie))
        Recherche();
}

// --- the detail page

void TFrmDdePaiement::TabPageChange() {
    if (TabPage->currentWidget() != AdvDetail) {
        // Shown only, a request could not be sent from its page: from the list, any may be.
        ActEnvoyerDde->setEnabled(true);
        return;
    }
    // Rows 2 and up are hidden before any loading, so that those of the request shown earlier do
    // not remain visible meanwhile. AffichageOuverture shows again the ones in use.
    for (int n = 2; n <= kEmplacementsDemande; ++n)
        for (QWidget* w : Lignes[size_t(n - 1)].Controles())
            w->hide();
    const ModeDemande mode = Mode();
    for (QPushButton* b : {BtnAddLigne, BtnDeleteLigne})
        b->setEnabled(mode != ModeDemande::Visualisation);
    // Refreshing works from the id of a stored request, which a new one does not have yet. It
    // remains available when the request is only viewed.
    BtnRafraichir->setEnabled(mode != ModeDemande::Creation);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnEnregistrer, BtnAnnuler})
        w->setEnabled(mode != ModeDemande::Visualisation);
    ActEnvoyerDde->setEnabled(mode != ModeDemande::Visualisation);
    if (mode == ModeDemande::Creation) {
        regles_->NouvelleDemande(Cli_Code);
        NbLignes = 1;
        // A request viewed earlier may have left the rows disabled; a new one starts with them all
        // enabled before the status rule is applied.
        for (const Ligne& l : Lignes)
            for (QWidget* w : l.Controles())
                w->setEnabled(true);
        AffichageOuverture();
        // A disabled box cannot take the focus, and the call above may have disabled this one
        // according to its status.
        if (Lignes[0].EdNumFact->isEnabled())
            Lignes[0].EdNumFact->setFocus();
        return;
    }
    // The loading comes first because the display asks regles_ which rows are in use and what
    // their status is. The returned count becomes the base for adding and removing rows.
    NbLignes = regles_->ChargerDemande(_idDemandeModif);
    AffichageOuverture();
}

// Rebuilds the display of the rows from the data, whatever was shown before, so it can be called
// after any change. Visibility depends on whether regles_ counts the row as in use, and enabling
// on the mode: viewing disables the rows entirely, otherwise the status of each row decides.
void TFrmDdePaiement::AffichageOuverture() {
    const ModeDemande mode = Mode();
    for (int n = 1; n <= kEmplacementsDemande; ++n) {
        const bool visible = regles_->EnUsage(n);
        for (QWidget* w : Lignes[size_t(n - 1)].Controles())
            w->setVisible(visible);
        if (mode == ModeDemande::Visualisation)
            for (QWidget* w : Lignes[size_t(n - 1)].Controles())
                w->setEnabled(false);
        else
            ActiverSelonStatut(n, regles_->CodeStatut(n));
    }
}

void TFrmDdePaiement::ActiverSelonStatut(int n, int codeStatut) {
    if (n < 1 || n > kEmplacementsDemande)
        return;
    // The comparison is strict: a code equal to kStatutConnuUrssaf already locks the row. The lock
    // covers the magnifier and delete buttons as well as the invoice number, so such a row can
    // neither be replaced nor cleared from here.
    for (QWidget* w : Lignes[size_t(n - 1)].Controles())
        w->setEnabled(codeStatut < kStatutConnuUrssaf);
}

void TFrmDdePaiement::BtnAddLigneClick() {
    // The count returned by regles_ replaces NbLignes rather than being worked out here, so the
    // window and the data cannot disagree on the number of rows.
    NbLignes = regles_->AjouterLigne(NbLignes);
    AffichageOuverture();
}

void TFrmDdePaiement::BtnDeleteLigneClick() {
    NbLignes = regles_->RetirerDerniereLigne(NbLignes);
    AffichageOuverture();
}

// Takes the row whose own button was clicked, where BtnDeleteLigneClick takes the last. The full
// display is rebuilt afterwards, not just row n, because the number of rows may have changed with
// it.
void TFrmDdePaiement::SupprimerLigne(int n) {
    NbLignes = regles_->SupprimerLigne(n, NbLignes);
    AffichageOuverture();
}

// The button has two uses, told apart by a query on the number in the row. If that number is an
// invoice of the request's client, its detail opens; otherwise the picker opens and its choice
// fills the row. A number belonging to another client therefore leads to the picker.
void TFrmDdePaiement::BtnLoupe(int n) {
    const Ligne& l = Lignes[size_t(n - 1)];
    const QString client = TexteChamp(*md_->CdsDdePaiement, "CLI_CODE");
    TSQuery& q = *md_->QrRechFacture;
    // The query is closed before its parameters change and then opened again, so the result is
    // that of this row and not of the previous click. The number is taken from the box itself, as
    // it reads on screen.
    q.Close();
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(client);
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(l.EdNumFact->text());
    q.Open();
    if (!q.IsEmpty()) {
        // An invoice of the client already in the row: its detail, to look at.
        FactureSAPChoisie f{client, TexteChamp(q, "DF_NUM"), QStringLiteral("FA"),
                            q.FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date(), true};
        OuvrirFenetre(Ouvreurs::DetailFactureSP, f, this);
        return;
    }
    const std::optional<FactureDemandeChoisie> choix =
        ChoisirFacture ? ChoisirFacture(client, this) : std::nullopt;
    if (!choix)
        return;
    // Reached only with an invoice chosen; a cancelled picker leaves the row as it was.
    regles_->RemplirLigne(n, choix->numero, choix->date, choix->client);
}

void TFrmDdePaiement::BtnEnregistrerClick() {
    // Filled by Enregistrer and passed to Relire, which uses it when the save returns a positive
    // id. Otherwise the list is read again without it.
    std::pair<int, int> derniere{0, 0};
    const int id = regles_->Enregistrer(Mode(), _idDemandeModif, &derniere);
    // The flags are lowered only after the save: if it throws, they keep their values and the
    // detail page stays open with what was entered.
    Modifie = false;
    Nouveau = false;
    if (id > 0)
        regles_->Relire(derniere);
    else
        regles_->Relire();
    AfficherListe();
    Titre2(kDpTitreListe);
    EtatBoutons();
}

void TFrmDdePaiement::BtnAnnulerClick() {
    ActionBtnAnnuler(*md_->CdsDdePaiement, TabPage, this);
    Titre2(kDpTitreListe);
}

void TFrmDdePaiement::BtnRetourListeClick() {
    ActionRetourListe(this, Nouveau_, WModification, *md_->CdsDdePaiement, BtnEnregistrer, TabPage);
    // The call above may leave the user on the detail page, so the list's title is put back only
    // once the list is really shown.
    if (PageListe())
        Titre2(kDpTitreListe);
}

void TFrmDdePaiement::BtnRafraichirClick() {
    regles_->Rafraichir(_idDemandeModif);
    // Read again after the recalculation, so that the list shows its outcome. The pair carries the
    // id of the request just refreshed.
    regles_->Relire(std::pair{_idDemandeModif, 1});
    AfficherListe();
    Titre2(kDpTitreListe);
    ActEnvoyerDde->setEnabled(true);
    EtatBoutons();
}

void TFrmDdePaiement::BtnRefreshClick() {
    regles_->CorrigerIdentifiantHistorique();
}

void TFrmDdePaiement::imgMenuClick() {
    // Read before the base class runs, because its click handler changes the state of the menu.
    const bool ouvert = SV->Ouvert();
    TFrmListeDetail::imgMenuClick();
    // Closing the menu gives each name column 70 more (before scaling) and opening it takes them
    // back. At 96 dots per inch, widths of 98 and 90 become 168 and 160, then return to 98 and 90.
    const int delta = dpEchelle(this, 70) * (ouvert ? 1 : -1);
    // The floor of 30 keeps a narrowed column visible: one of 80 would fall to 10 and is held at
    // 30. The next closing then gives 100, not the former width plus 70.
    for (int c : {2, 3})
        DbgListe->setColumnWidth(c, std::max(30, DbgListe->columnWidth(c) + delta));
}

} // namespace sap
