/*
 * Lets the user enter or change the client carried by a document: civil status, main and billing
 * addresses, contacts. The fields are bound to the record behind client_, so entries go into it
 * without waiting for "Valider", which checks them and closes. Undoing therefore rests on the copy
 * FormShow takes before it changes anything: "Annuler", Escape and closing the window all put it
 * back. Leaving a postcode or town field passes through eventFilter, which runs the postcode
 * search unless the block is forced. A VarianteSaisieClient adjusts names and a few behaviours, so
 * several kinds of document share the window.
 */
#include "sales/ui/FAjoutClient.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdresseRecherche.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/Navigation.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "sales/core/ClientDocument.h"
#include "sales/core/ClientSaisi.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FAjoutContactClientFact.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>
#include <optional>

using FicheClient::ligne;
using FicheClient::listeCP;
using FicheClient::listeLiee;
using FicheClient::noteObligatoires;
using FicheClient::saisie;
using FicheClient::Source;

// One address block of the entry, the main one or the billing one (its names ending in "_Fact").
struct BlocAdresseDocument {
    QGroupBox* groupe = nullptr;
    TDBAdvEdit* lig1 = nullptr;
    TDBAdvEdit* lig2 = nullptr;
    TDBAdvEdit* lieuDit = nullptr;
    TDBAdvEdit* bp = nullptr;
    TDBAdvEdit* cp = nullptr;
    QComboBox* lstCP = nullptr;
    TDBAdvEdit* ville = nullptr;
    QComboBox* lstVille = nullptr;
    TSDBLookupComboBox* pays = nullptr;
    QCheckBox* forcer = nullptr;
    bool trouve = false; // the postcode and town settled by a single match or a list
    // Holds pointers to this block's own controls and to its trouve flag. It is filled only once
    // the block sits in Controles, because a block copied afterwards would still point at the
    // trouve of the one it came from.
    AdresseRecherche recherche;

    // The order matters: the constructor uses this list as the tab order inside the block. The
    // forcer box is left out because it comes after these fields and activer handles it
    // separately.
    QList<QWidget*> champs() const { return {lig1, lig2, lieuDit, bp, cp, lstCP, ville, lstVille, pays}; }
    void activer(bool actif) const {
        for (QWidget* w : champs())
            w->setEnabled(actif);
        forcer->setEnabled(actif);
    }
    // Each edit shares its row with a list that can take its place while the user picks among
    // matches. This returns to the edits without touching the values.
    void montrerSaisies() const {
        cp->show();
        ville->show();
        lstCP->hide();
        lstVille->hide();
    }
    // Only these four controls take part in the postcode search; eventFilter uses the test to find
    // the block a control belongs to.
    bool surveille(QObject* o) const { return o == cp || o == ville || o == lstCP || o == lstVille; }
};

namespace {

// "EdVille" stays "EdVille" for the main block and becomes "EdVille_Fact" for the billing one.
// BtnEnregistrerClick finds controls by object name, so the two blocks must not share names.
QString nomBloc(const char* nom, bool facturation) {
    return QString::fromLatin1(nom) + (facturation ? QStringLiteral("_Fact") : QString());
}

} // namespace

// Allocated by the constructor and freed last by the destructor, so pointers to the two address
// blocks kept in lambdas and in recherche stay good for as long as the controls exist.
struct TFrmAjoutClientFact::Controles {
    TDataSource* dsFactures = nullptr;
    TDataSource* dsCatJur = nullptr;
    TDataSource* dsPays = nullptr;
    TDataSource* dsContacts = nullptr;
    TDataSource* dsCodePostaux = nullptr;
    TDataSource* dsListeVille = nullptr;
    RequetesCodesPostaux requetesCP;

    TSDBLookupComboBox* EdCatJur = nullptr;
    QLabel* LblLibCiv = nullptr;
    TRadioGroup* RgCivilite = nullptr;
    TDBAdvEdit* EdRaisoc = nullptr;
    BlocAdresseDocument principale;
    BlocAdresseDocument facturation;
    QCheckBox* CbxAdrInconnue = nullptr;
    QCheckBox* CbxAutreAdresseFact = nullptr;
    QTableView* DbgContactCli = nullptr;
    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    BoutonsNavigation navigation;
    ActionsListe* actions = nullptr;
    QPushButton* BtnRazClient = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    // What the document held when the window opened, put back by "Annuler".
    std::optional<CopieClientDocument> copie;
};

namespace {

// Builds one block with its form layout, used for both addresses. Control names take "_Fact" and
// columns "_FACT", so "CLI_ADR1" becomes "CLI_ADR1_FACT" for billing. recherche is left empty
// here, for the constructor to fill once the returned block is in place.
BlocAdresseDocument creerBloc(QWidget* p, TDataSource* ds, TDataSource* dsPays, bool facturation,
                              const QString& titre) {
    BlocAdresseDocument b;
    const auto nom = [&](const char* n) { return nomBloc(n, facturation).toLatin1(); };
    const auto col = [&](const char* c) {
        return (QString::fromLatin1(c) + (facturation ? QStringLiteral("_FACT") : QString())).toLatin1();
    };
    b.groupe = new QGroupBox(titre, p);
    b.groupe->setObjectName(nomBloc("GbAdresse", facturation));
    QWidget* g = b.groupe;
    auto* f = new QFormLayout(g);
    b.lig1 = saisie(g, nom("EdAdresseLig1"), ds, col("CLI_ADR1"), 38);
    b.lig1->setPlaceholderText(QStringLiteral("Adresse ligne 1"));
    f->addRow(QStringLiteral("Adresse *"), b.lig1);
    b.lig2 = saisie(g, nom("EdAdresseLig2"), ds, col("CLI_ADR2"), 38);
    b.lig2->setPlaceholderText(QStringLiteral("Adresse ligne 2"));
    f->addRow(QString(), b.lig2);
    b.lieuDit = saisie(g, nom("EdLieuDit"), ds, col("CLI_LIEU_DIT"), 38);
    f->addRow(QStringLiteral("Lieu dit"), b.lieuDit);
    b.bp = saisie(g, nom("EdBP"), ds, col("CLI_BP"), 15);
    f->addRow(QStringLiteral("Boite Postale"), b.bp);
    b.cp = saisie(g, nom("EdCodePostal"), ds, col("CLI_CP"), 10);
    b.cp->setPlaceholderText(QStringLiteral("Code postal"));
    b.cp->setFixedWidth(90);
    b.lstCP = listeCP(g, nom("EdListCP"));
    b.lstCP->setFixedWidth(90);
    b.ville = saisie(g, nom("EdVille"), ds, col("CLI_VILLE"), 54, TAdvEditType::etUppercase);
    b.ville->setPlaceholderText(QStringLiteral("Commune"));
    b.lstVille = listeCP(g, nom("EdListVille"));
    // Edits and lists are laid out side by side in a single row; montrerSaisies chooses the edits
    // by hiding the lists.
    f->addRow(QStringLiteral("C.P. / Ville *"), ligne({b.cp, b.lstCP, b.ville, b.lstVille}));
    b.pays = listeLiee(g, nom("EdPays"), ds, col("CLI_PAYS"), dsPays, "LIB_PAYS", "LIB_PAYS");
    f->addRow(QStringLiteral("Pays"), b.pays);
    b.forcer = ControlesLies::caseLibre(g, nom("CbxForcerCP"), QStringLiteral("Forcer CP/Ville"));
    b.forcer->setToolTip(QStringLiteral("Saisir librement le code postal et la ville"));
    f->addRow(QString(), b.forcer);
    return b;
}

// The pair is a row of the postcode reference.
bool cpVilleConnus(ClientSaisi& client, const QString& cp, const QString& ville) {
    // Goes through the client's own QrRechCP2 query, apart from the window's queries in requetesCP
    // that serve the searches made on leaving a field.
    return ChercherCodePostal(client.Requete(QStringLiteral("QrRechCP2")), cp, ville).trouve;
}

} // namespace

// Delegates with a ClientSaisiDocument made on the heap, then hands it to propre_, which owns it
// from there on.
TFrmAjoutClientFact::TFrmAjoutClientFact(TMdFactures& md, bool premiereSaisie, QWidget* parent)
    : TFrmAjoutClientFact(*new ClientSaisiDocument(md), kSaisieClientDocument, premiereSaisie, parent) {
    propre_.reset(client_);
}

// Keeps only pointers to the client and the variant, so both must outlive the window: the controls
// still reach the record while the destructor removes them. Nothing is loaded here; the look-up
// queries are opened by FormShow.
TFrmAjoutClientFact::TFrmAjoutClientFact(ClientSaisi& client, const VarianteSaisieClient& variante,
                                         bool premiereSaisie, QWidget* parent)
    : TForm(parent), c_(new Controles), client_(&client), v_(&variante), premiereSaisie_(premiereSaisie) {
    setObjectName(QString::fromLatin1(v_->nom));
    setWindowTitle(QString::fromUtf8(v_->titre));
    // Escape takes the same path as "Annuler", so the copy is restored as well.
    EchapAppelle([this] { BtnAnnulerClick(); });
    // Enter moves on to the next field, except from a button or a table, where the key keeps its
    // own use.
    EntreeAvance([](QWidget* focus) {
        return !qobject_cast<QPushButton*>(focus) && !qobject_cast<QTableView*>(focus);
    });
    Controles& c = *c_;
    c.dsFactures = Source(this, &client_->Enregistrement());
    c.dsCatJur = Source(this, &client_->Requete(QStringLiteral("QrCatJur")));
    c.dsPays = Source(this, &client_->Requete(QStringLiteral("QrPays")));
    c.dsContacts = Source(this, &client_->Contacts());
    // One set of postcode queries serves both address blocks, and the lists of both read the same
    // two sources.
    const RequetesCP rq = CreerRequetesCP(this);
    c.requetesCP = {rq.QrRechCP, rq.QrListeVille, rq.QrCodePostaux};
    c.dsCodePostaux = Source(this, rq.QrCodePostaux);
    c.dsListeVille = Source(this, rq.QrListeVille);

    // --- the client
    auto* identite = new QGroupBox(QStringLiteral("Client"), this);
    identite->setObjectName(QStringLiteral("GbClient"));
    auto* fi = new QFormLayout(identite);
    c.EdCatJur = listeLiee(identite, "EdCatJur", c.dsFactures, "COD_CIV", c.dsCatJur, "CODE_CIV", "CODE_CIV");
    c.EdCatJur->setToolTip(QStringLiteral("Choisir la catégorie juridique du client"));
    c.EdCatJur->setFixedWidth(110);
    c.LblLibCiv = ControlesLies::libelle(identite, "LblLibCiv");
    fi->addRow(QStringLiteral("Catégorie juridique *"), ligne({c.EdCatJur, c.LblLibCiv}, true));
    c.RgCivilite = new TRadioGroup(
        QStringLiteral("RgCivilite"), QStringLiteral("Civilité *"),
        {QStringLiteral("Aucune"), QStringLiteral("Mle"), QStringLiteral("Mme"), QStringLiteral("Mr")},
        identite, 4);
    fi->addRow(c.RgCivilite);
    c.EdRaisoc = saisie(identite, "EdRaisoc", c.dsFactures, "CLI_RAISOC", 60);
    c.EdRaisoc->setPlaceholderText(QStringLiteral("Raison Sociale ou Nom-Prénom"));
    fi->addRow(QStringLiteral("Raison Sociale,\nNom / Prénom *"), c.EdRaisoc);

    // --- the addresses
    c.principale =
        creerBloc(this, c.dsFactures, c.dsPays, false, QStringLiteral("Adresse Siège social ou domicile"));
    // Only the main address can be unknown, so this box is added after creerBloc. It is not part
    // of what activer disables, which lets the user untick it while the rest of the block is
    // greyed. The cast on the next lines relies on creerBloc giving the group a QFormLayout.
    c.CbxAdrInconnue =
        ControlesLies::caseLibre(c.principale.groupe, "CbxAdrInconnue", QStringLiteral("Adresse inconnue"));
    c.CbxAdrInconnue->setToolTip(QStringLiteral("Cocher cette case si l'adresse du client n'est pas connue"));
    static_cast<QFormLayout*>(c.principale.groupe->layout())->addRow(QString(), c.CbxAdrInconnue);
    c.CbxAutreAdresseFact =
        ControlesLies::caseLibre(this, "CbxAutreAdresseFact", QStringLiteral("Autre adresse de facturation"));
    c.facturation = creerBloc(this, c.dsFactures, c.dsPays, true, QStringLiteral("Adresse de facturation"));
    for (BlocAdresseDocument* b : {&c.principale, &c.facturation}) {
        const bool fact = b == &c.facturation;
        // Ties the search to the columns and controls of this very block. The last flag can be
        // true only for the main address: the billing one never takes the variant's
        // cpStockeSansRecherche.
        b->recherche = {&client_->Enregistrement(),
                        fact ? "CLI_CP_FACT" : "CLI_CP",
                        fact ? "CLI_VILLE_FACT" : "CLI_VILLE",
                        b->cp,
                        b->ville,
                        b->lstCP,
                        b->lstVille,
                        &b->trouve,
                        true,
                        !fact && v_->cpStockeSansRecherche};
        // The list is bound to the same column as the postcode edit, so a choice in either ends up
        // in the same field. The town list below works the same way.
        FieldBinder::BindLookup(b->lstCP, c.dsFactures, QString::fromLatin1(b->recherche.colonneCP),
                                c.dsCodePostaux, QStringLiteral("CODE_POSTAL"),
                                QStringLiteral("CODE_POSTAL"));
        FieldBinder::BindLookup(b->lstVille, c.dsFactures, QString::fromLatin1(b->recherche.colonneVille),
                                c.dsListeVille, QStringLiteral("VILLE"), QStringLiteral("VILLE"));
        SuivreChoixListe(b->recherche, this);
        // Ticking means the pair is typed freely, so any list on show gives way to the edits. The
        // signal is clicked, not toggled: the setChecked calls in FormShow do not trigger it.
        connect(b->forcer, &QCheckBox::clicked, this, [b] {
            if (b->forcer->isChecked())
                b->montrerSaisies();
        });
    }

    // --- the contacts
    auto* contacts = new QGroupBox(QStringLiteral("Liste des contacts clients"), this);
    contacts->setObjectName(QStringLiteral("GbContacts"));
    c.DbgContactCli =
        CreerGrille(contacts, "DbgContactCli", c.dsContacts,
                    {{QStringLiteral("CLI_INTERLOCUTEUR"), QStringLiteral("Interlocuteur"), {}, 140},
                     {QStringLiteral("CLI_FONCTION"), QStringLiteral("Fonction"), {}, 90},
                     {QStringLiteral("CLI_MAIL"), QStringLiteral("Mail"), {}, 140},
                     {QStringLiteral("CLI_TEL"), QStringLiteral("Téléphone"), {}, 90},
                     {QStringLiteral("CLI_FAX"), QStringLiteral("Fax"), {}, 90},
                     {QStringLiteral("CLI_PORT"), QStringLiteral("Portable"), {}, 90}});
    c.DbgContactCli->setMinimumHeight(110);
    c.BtnCreer = Bouton(contacts, "BtnCreer", QStringLiteral("Créer    Contact"))
                     .bulle(QStringLiteral("Créer un contact du client"))
                     .minimum(115, 30)
                     .accent();
    c.BtnModifier = Bouton(contacts, "BtnModifier", QStringLiteral("Modifier Contact"))
                        .bulle(QStringLiteral("Modifier le contact sélectionné"))
                        .minimum(115, 30)
                        .gris();
    c.BtnSupprimer = Bouton(contacts, "BtnSupprimer", QStringLiteral("Supprimer Contact"))
                         .bulle(QStringLiteral("Supprimer le contact sélectionné"))
                         .minimum(115, 30)
                         .gris();
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {30, 30};
    nav.forme = [](QPushButton* b) {
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    };
    c.navigation = BoutonsNavigation::Creer(
        contacts, &client_->Contacts(), [this] { ActiverNavigation(); }, nav);
    c.actions = new ActionsListe(this, [this] { return static_cast<TDataSet*>(&client_->Contacts()); });
    c.actions->Creer([this] { ActCreerExecute(); }, c.BtnCreer);
    c.actions->Modifier([this] { ActModifierExecute(); }, c.BtnModifier);
    c.actions->Supprimer([this] { ActSupprimerExecute(); }, c.BtnSupprimer);
    // An action can change the rows or the current one, so the states of the action buttons and of
    // the navigation are both worked out again.
    c.actions->Apres = [this] {
        ActiverBoutonsContact();
        ActiverNavigation();
    };
    // Only some variants let the grid itself start an action. A click there can change the current
    // row without going through the navigation buttons, hence the refresh of their state.
    if (v_->actionsGrille) {
        c.actions->DoubleClic(c.DbgContactCli);
        connect(c.DbgContactCli, &QTableView::clicked, this, [this] { ActiverNavigation(); });
    }
    auto* vc = new QVBoxLayout(contacts);
    vc->addWidget(c.DbgContactCli, 1);
    auto* bc = new QHBoxLayout;
    for (QPushButton* b : {c.BtnCreer, c.BtnModifier, c.BtnSupprimer})
        bc->addWidget(b);
    bc->addStretch();
    c.navigation.AjouterA(bc);
    vc->addLayout(bc);

    // --- the buttons
    c.BtnRazClient = Bouton(this, "BtnRazClient", QStringLiteral("Tout effacter"))
                         .bulle(QStringLiteral("Effacer toutes les données du client"))
                         .taille(120, 34)
                         .gris();
    c.BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Valider"))
                           .bulle(QStringLiteral("Valider la saisie du client"))
                           .taille(110, 34)
                           .accent();
    c.BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                       .bulle(QStringLiteral("Annuler la saisie du client"))
                       .taille(110, 34)
                       .gris();
    RelierGarde(c.BtnRazClient, &QPushButton::clicked, this, &TFrmAjoutClientFact::BtnRazClientClick);
    RelierGarde(c.BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutClientFact::BtnEnregistrerClick);
    RelierGarde(c.BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutClientFact::BtnAnnulerClick);
    // Bound to clicked so that only the user's own click erases the address; FormShow ticks this
    // box by code on an existing client and must not set off CbxAdrInconnueClick.
    RelierGarde(c.CbxAdrInconnue, &QCheckBox::clicked, this, &TFrmAjoutClientFact::CbxAdrInconnueClick);
    RelierGarde(c.CbxAutreAdresseFact, &QCheckBox::clicked, this,
                &TFrmAjoutClientFact::CbxAutreAdresseFactClick);
    RelierGarde(c.RgCivilite, &TRadioGroup::Click, this, &TFrmAjoutClientFact::RgCiviliteClick);
    // The legal category's label follows the category shown.
    connect(c.EdCatJur, &QComboBox::currentIndexChanged, this, [this] {
        // With no category chosen, or before FormShow has opened QrCatJur, there is nothing to
        // look up and the label is emptied.
        const QVariant code = c_->EdCatJur->KeyValue();
        TSQuery& q = client_->Requete(QStringLiteral("QrCatJur"));
        c_->LblLibCiv->setText(
            code.isValid() && q.Active()
                ? q.Lookup(QStringLiteral("CODE_CIV"), code, QStringLiteral("LIB_CIV")).toString()
                : QString());
    });

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(identite);
    gauche->addWidget(c.principale.groupe);
    gauche->addStretch();
    auto* droite = new QVBoxLayout;
    droite->addWidget(c.CbxAutreAdresseFact);
    droite->addWidget(c.facturation.groupe);
    droite->addWidget(contacts, 1);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche, 5);
    haut->addLayout(droite, 7);
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(this));
    bas->addStretch();
    for (QPushButton* b : {c.BtnRazClient, c.BtnEnregistrer, c.BtnAnnuler})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut, 1);
    v->addLayout(bas);
    resize(1240, 640);

    // The tab order follows the entry rather than the order of creation: identity, main address,
    // the two address boxes, billing address, contacts, then the closing buttons.
    QList<QWidget*> ordre = {c.EdCatJur,
                             c.RgCivilite->Item(0),
                             c.RgCivilite->Item(1),
                             c.RgCivilite->Item(2),
                             c.RgCivilite->Item(3),
                             c.EdRaisoc};
    for (const BlocAdresseDocument* b : {&c.principale, &c.facturation}) {
        // Placed on reaching the second block, so the two boxes fall between the main block's
        // forcer and the first billing line.
        if (b == &c.facturation)
            ordre << c.CbxAdrInconnue << c.CbxAutreAdresseFact;
        for (QWidget* w : b->champs())
            ordre << w;
        ordre << b->forcer;
    }
    ordre << c.DbgContactCli << c.BtnCreer << c.BtnModifier << c.BtnSupprimer;
    for (QPushButton* b : c.navigation.Boutons())
        ordre << b;
    // "Tout effacer" comes last here although it is leftmost on screen, so tabbing out of the
    // contacts reaches "Valider" first.
    ordre << c.BtnEnregistrer << c.BtnAnnuler << c.BtnRazClient;
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs in
    // sequence: item 0 to 1, then 1 to 2, and so on.
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
}

TFrmAjoutClientFact::~TFrmAjoutClientFact() {
    // The controls (and a contact window left open) still reach the record and the look-ups as
    // they go, their focus moving: they go while both are there.
    // No look-up runs on the fields going away.
    detruit_ = true;
    // Direct children only: each one deletes its own descendants, so a recursive list would hold
    // pointers to widgets already gone.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete c_;
}

void TFrmAjoutClientFact::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window. Running FormShow then would replace the copy with the half-entered client and, on a
    // first entry, erase what was typed.
    if (!e->spontaneous())
        DataAware::Guarded([this] { FormShow(); });
}

// The order counts: look-up queries first, so the lists have their rows, then the copy, and only
// then the erasing or the switch to edit. A copy taken later would make "Annuler" give back an
// altered client.
void TFrmAjoutClientFact::FormShow() {
    Controles& c = *c_;
    TDataSet& d = client_->Enregistrement();
    for (const char* nom : {"QrCatJur", "QrPays"}) {
        TSQuery& q = client_->Requete(QString::fromLatin1(nom));
        // Closed before being opened so that the rows are read afresh; the lists are refreshed
        // just after from the result.
        q.Close();
        q.Open();
    }
    for (TSDBLookupComboBox* l : {c.EdCatJur, c.principale.pays, c.facturation.pays})
        l->RefreshList();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    // Everything the document holds of its client, whatever follows, so that "Annuler" gives it back.
    c.copie.emplace(*client_);
    c.principale.montrerSaisies();
    if (premiereSaisie_) {
        EffacerClientDocument(*client_);
        // -1 means no choice yet, which differs from 0, "Aucune". BtnEnregistrerClick passes that
        // difference on to the check.
        c.RgCivilite->SetItemIndex(-1);
        InitialiserSaisie();
    } else {
        if (!EnEdition(&d))
            d.Edit();
        // CIVILITE holds the position of the radio button, as RgCiviliteClick writes it: 2 stands
        // for "Mme".
        c.RgCivilite->SetItemIndex(d.FieldByName(QStringLiteral("CIVILITE")).AsInteger());
        // An unknown address has no column of its own here; it is deduced from the three address
        // lines. With CLI_LIEU_DIT alone filled in, the address counts as known and the block
        // stays open.
        const bool inconnue = Vierge(TexteChamp(d, "CLI_ADR1")) && Vierge(TexteChamp(d, "CLI_ADR2")) &&
                              Vierge(TexteChamp(d, "CLI_LIEU_DIT"));
        c.CbxAdrInconnue->setChecked(inconnue);
        c.principale.activer(!inconnue);
        // A stored pair absent from the reference must have been typed freely, so the box is
        // ticked again. Otherwise merely passing through the field would start a search on it.
        c.principale.forcer->setChecked(
            !cpVilleConnus(*client_, TexteChamp(d, "CLI_CP"), TexteChamp(d, "CLI_VILLE")));
        const bool autre = d.FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() != 0;
        c.CbxAutreAdresseFact->setChecked(autre);
        // setChecked does not emit clicked, so the billing fields have to be enabled or disabled
        // explicitly.
        ActiverAdresseFact(autre);
        // Depending on the variant, the billing pair is checked against the reference like the
        // main one, or the box simply starts unticked.
        if (v_->rechercheFactOuverture) {
            c.facturation.montrerSaisies();
            c.facturation.forcer->setChecked(
                !cpVilleConnus(*client_, TexteChamp(d, "CLI_CP_FACT"), TexteChamp(d, "CLI_VILLE_FACT")));
        } else {
            c.facturation.forcer->setChecked(false);
        }
        // Without a client code there is nothing to load from, and the contacts already held by
        // client_ are left as they are.
        const QString code = TexteChamp(d, "CLI_CODE");
        if (!code.isEmpty())
            ChargerContactsClient(*client_, code);
    }
    ActiverBoutonsContact();
    ActiverNavigation();
    c.EdCatJur->setFocus();
}

// Puts the controls back to the state of a fresh entry, once the record has been erased by
// FormShow or BtnRazClientClick. The billing box is read back from CLI_ADR_FACT rather than
// assumed unticked, so this must run after the erasing.
void TFrmAjoutClientFact::InitialiserSaisie() {
    Controles& c = *c_;
    for (QWidget* w : std::initializer_list<QWidget*>{c.EdRaisoc, c.EdCatJur, c.RgCivilite, c.CbxAdrInconnue})
        w->setEnabled(true);
    c.CbxAdrInconnue->setChecked(false);
    c.principale.activer(true);
    c.principale.montrerSaisies();
    const bool autre = client_->Enregistrement().FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() != 0;
    c.CbxAutreAdresseFact->setChecked(autre);
    ActiverAdresseFact(autre);
}

void TFrmAjoutClientFact::ActiverAdresseFact(bool actif) {
    c_->facturation.activer(actif);
}

void TFrmAjoutClientFact::ActiverNavigation() {
    c_->navigation.Etat(&client_->Contacts());
}

void TFrmAjoutClientFact::ActiverBoutonsContact() {
    c_->actions->Etat();
}

bool TFrmAjoutClientFact::eventFilter(QObject* objet, QEvent* e) {
    if (e->type() == QEvent::FocusOut && c_ && !detruit_)
        for (BlocAdresseDocument* b : {&c_->principale, &c_->facturation}) {
            if (!b->surveille(objet))
                continue;
            // A forced block is taken as typed; leaving a list still puts its edit back, but for
            // the contract's main town list, which a forced address leaves as it is.
            const bool liste = objet == b->lstCP || objet == b->lstVille;
            // Unforced, leaving any of the four controls runs the search. Forced, leaving an edit
            // does nothing and leaving a list still does, except the main town list when the
            // variant sets listeVilleSuitCoche.
            const bool listeFigee = v_->listeVilleSuitCoche && b == &c_->principale && objet == b->lstVille;
            if (!b->forcer->isChecked() || (liste && !listeFigee))
                DataAware::Guarded([&] { SortieChampAdresse(b->recherche, c_->requetesCP, objet, e); });
            // A control belongs to one block only, so the other need not be tried.
            break;
        }
    // The event is passed on in every case: the search is an addition and must not keep the
    // control from handling its loss of focus.
    return TForm::eventFilter(objet, e);
}

// Ticking erases the address columns at once. Unticking only reopens the fields and does not bring
// the old text back; "Annuler" does, through the copy.
void TFrmAjoutClientFact::CbxAdrInconnueClick() {
    Controles& c = *c_;
    const bool inconnue = c.CbxAdrInconnue->isChecked();
    if (inconnue) {
        TDataSet& d = client_->Enregistrement();
        // The record has to be in edit before its columns are written. It may be already, from
        // FormShow, hence the test.
        if (!EnEdition(&d))
            d.Edit();
        for (const char* col : ColonnesAdresseClient())
            EcrireChamp(d, col, QString());
        // A list still on show would otherwise remain, disabled, in place of the emptied edits.
        c.principale.montrerSaisies();
    }
    c.principale.activer(!inconnue);
}

void TFrmAjoutClientFact::CbxAutreAdresseFactClick() {
    TDataSet& d = client_->Enregistrement();
    if (!EnEdition(&d))
        d.Edit();
    const bool autre = c_->CbxAutreAdresseFact->isChecked();
    // Unticking empties the billing columns straight away, so no hidden billing address stays
    // behind in the record. Ticking just opens the fields.
    if (!autre) {
        EffacerAdresseFacturation(d);
        c_->facturation.montrerSaisies();
    }
    ActiverAdresseFact(autre);
}

void TFrmAjoutClientFact::RgCiviliteClick(int index) {
    FicheClient::ecrire(client_->Enregistrement(), "CIVILITE", index);
}

void TFrmAjoutClientFact::BtnEnregistrerClick() {
    Controles& c = *c_;
    // Gathers the states of the boxes and of the radio group, which the check needs besides the
    // record itself. An ItemIndex of -1 gives civiliteChoisie false, while 0, "Aucune", counts as
    // a choice.
    const SaisieClientDocument saisie{.civiliteChoisie = c.RgCivilite->ItemIndex() >= 0,
                                      .adresseInconnue = c.CbxAdrInconnue->isChecked(),
                                      .forcerCP = c.principale.forcer->isChecked(),
                                      .autreAdresse = c.CbxAutreAdresseFact->isChecked(),
                                      .forcerCPFact = c.facturation.forcer->isChecked()};
    // The result tests true when something is wrong. All its messages are shown, then the focus
    // goes to the control at fault and the window stays open.
    if (const Controle echec = ValiderClientDocument(client_->Enregistrement(), saisie)) {
        for (const QString& m : echec->messages)
            MessageDlgErreur(m);
        // The control is found by its object name, so renaming one in the constructor or in
        // creerBloc means changing the name given by the check too; otherwise the focus silently
        // stays where it was.
        if (auto* w = findChild<QWidget*>(echec->controle)) {
            // The focus goes to a button of the group, not to the group. With none chosen, max(0,
            // -1) gives 0 and the first button receives it.
            if (auto* g = qobject_cast<TRadioGroup*>(w))
                w = g->Item(std::max(0, g->ItemIndex()));
            w->setFocus();
        }
        return;
    }
    fin_ = true;
    accept();
}

void TFrmAjoutClientFact::BtnAnnulerClick() {
    // The copy exists only once FormShow has run; before that nothing has been changed and there
    // is nothing to restore.
    if (c_->copie)
        c_->copie->Restaurer(*client_);
    // Tells reject that the outcome is settled, so that it does not restore a second time.
    fin_ = true;
    TForm::reject();
}

// Qt also calls this when the dialog is closed by its title bar. Unless the end is already
// settled, it goes through BtnAnnulerClick, so that no way of leaving without "Valider" keeps the
// changes.
void TFrmAjoutClientFact::reject() {
    if (fin_)
        TForm::reject();
    else
        DataAware::Guarded([this] { BtnAnnulerClick(); });
}

void TFrmAjoutClientFact::BtnRazClientClick() {
    // The copy taken on opening is left alone, so "Annuler" still gives back the client as it was
    // before the erasing.
    EffacerClientDocument(*client_, v_->razFacturation);
    InitialiserSaisie();
    ActiverBoutonsContact();
    ActiverNavigation();
}

void TFrmAjoutClientFact::ActCreerExecute() {
    // The new contact is prepared from the civil status selected, -1 if none, before the window
    // opens on it.
    NouveauContactClient(*client_, c_->RgCivilite->ItemIndex());
    ouvrirContact();
}

void TFrmAjoutClientFact::ActModifierExecute() {
    TClientDataSet& cds = client_->Contacts();
    if (cds.IsEmpty())
        return;
    // The current contact is put in edit first, since the window that opens works on that row.
    cds.Edit();
    ouvrirContact();
}

void TFrmAjoutClientFact::ActSupprimerExecute() {
    TClientDataSet& cds = client_->Contacts();
    if (cds.IsEmpty())
        return;
    // The question is asked only when the general parameters require it; with the option off, or
    // no parameters loaded, the deletion goes ahead at once.
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes vous certain de vouloir supprimer cet enregistrement ?"),
                           QString()))
        return;
    cds.Delete();
}

// Expects the contact to be ready beforehand: ActCreerExecute prepares a new one,
// ActModifierExecute puts the current one in edit.
void TFrmAjoutClientFact::ouvrirContact() {
    SaisieContactClientFact(*client_, this, *v_);
}

// Runs the window modally and returns true only when "Valider" passed the check. On false after a
// cancel, the copy has already been put back, so the caller has nothing to undo.
bool AjoutClientFact(TMdFactures& md, bool premiereSaisie, QWidget* parent) {
    TFrmAjoutClientFact fenetre(md, premiereSaisie, parent);
    return fenetre.exec() == QDialog::Accepted;
}
