// The pages of the client card, built in code: the controls of each page, their entry limits,
// captions and hints. Their behaviour lives in the files of each page.
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FAjoutModClient_2Interne.h"
#include "clients/ui/TableauBordClient.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/VclDerivControles.h"
#include "platform/ui/DatasetTableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

namespace {

// The page is made without a parent, so until the caller puts it into the card nothing owns it;
// shown in that state it would open as a window of its own. The object name is the one of the
// member that holds the page.
QWidget* nouvellePage(const char* nom) {
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(nom));
    return p;
}

// Two sources meet here: `ds` and `colonne` name the field of the edited record, while `liste`,
// `cle` and `affiche` name the rows offered, the column stored and the column shown. For EdCatJur
// the client's COD_CIV takes the CODE_CIV of a dsCatJur_ row, and the user reads its LIB_CIV.
TSDBLookupComboBox* listeLiee(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne,
                              TDataSource* liste, const char* cle, const char* affiche) {
    auto* c = new TSDBLookupComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    // The list is set before the field is bound, so the control already knows its keys and labels
    // when the record's value reaches it.
    c->SetListSource(liste, QString::fromLatin1(cle), QString::fromLatin1(affiche));
    c->SetDataField(ds, QString::fromLatin1(colonne));
    return c;
}

// The combo box starts hidden and empty. As it is hidden by an explicit call, showing the page
// does not show it: code that fills it must show it too. While hidden it takes no room in its
// line.
QComboBox* listeCP(QWidget* parent, const char* nom) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->hide();
    return c;
}

// Lays the widgets out from left to right and returns a layout that has no parent yet; the caller
// has to add it to a form or a box, which then owns it. With `etirer` the spare width goes to the
// right of the widgets instead of widening them. Callers may go on adding to the result, as the
// button rows do.
QHBoxLayout* ligne(std::initializer_list<QWidget*> widgets, bool etirer = false) {
    auto* l = new QHBoxLayout;
    for (QWidget* w : widgets)
        l->addWidget(w);
    if (etirer)
        l->addStretch();
    return l;
}

// Each call makes a new label under the same object name, one for each page that has required
// fields. A search by that name has to start from the page: from the whole card it would find
// several.
QLabel* note(QWidget* parent) {
    auto* l = libelle(parent, "LblChampsObligatoires", QStringLiteral("* Champs obligatoires"));
    l->setStyleSheet(QStringLiteral("color: #c00000;"));
    return l;
}

} // namespace

// Adds the conditions as they stand: they must bring their own leading AND or WHERE, to suit what
// the query already holds. Without an ORDER BY they go to the end after a space, and empty
// conditions then add only that space.
QString FicheClient::AvecConditions(const QString& sql, const QString& conditions) {
    // The search runs from the end, so an ORDER BY inside an earlier subquery is passed over; the
    // query's own sort must therefore be the last in the text. Case is ignored, but the two words
    // must be parted by exactly one space.
    const qsizetype ordre = sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    QString r = sql;
    if (ordre < 0)
        return r + QLatin1Char(' ') + conditions;
    // Inserting moves the sort to the right and keeps it last, as SQL requires. "SELECT * FROM T
    // WHERE A=1 order by B" with "AND C=2" gives "SELECT * FROM T WHERE A=1 AND C=2 order by B".
    // The blank before the conditions is the one that already preceded the sort; only the one
    // after them is added.
    return r.insert(ordre, conditions + QLatin1Char(' '));
}

// The bound edits of the pages are made here, so limit, type and character set are given in one
// call. In this file a set is passed only together with etValidChars; the other types leave it
// empty.
TDBAdvEdit* FicheClient::saisie(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne,
                                int limite, TAdvEditType type, const QString& validChars) {
    TDBAdvEdit* e = edit(parent, nom, ds, colonne);
    // A maximum length of 0 would stop all typing in a Qt line edit, so a limit of 0 or less is
    // taken as "no limit given" and leaves the control's default.
    if (limite > 0)
        e->setMaxLength(limite);
    // The set is stored before the type, so it is already there when etValidChars is switched on.
    e->ValidChars = validChars;
    e->setEditType(type);
    return e;
}

// Makes the four move buttons of one list and wires them, but places them in no layout: the caller
// adds them to its bottom row. `liste` is the card's accessor for the dataset, kept as a member
// pointer and not called here. The suffix makes the names unique across the pages: "Contact" gives
// BtnPremierContact. The buttons' state is refreshed at each click, so their first state must come
// from another call of actualiserNavigation.
TFrmAjoutModClient_2::Navigation
TFrmAjoutModClient_2::barreNavigation(QWidget* parent, const char* suffixe,
                                      TDataSet* (TFrmAjoutModClient_2::*liste)() const) {
    Navigation n;
    const QString s = QString::fromLatin1(suffixe);
    // The joined name lives in a temporary byte array, which lasts until `bouton` has returned;
    // its pointer must not be kept beyond that call.
    const auto creer = [&](const char* base, const QString& texte, const QString& hint) {
        QPushButton* b = bouton(parent, (QByteArray(base) + suffixe).constData(), texte);
        b->setToolTip(hint);
        b->setFixedWidth(36);
        return b;
    };
    // All four buttons must be made before `deplacer` below, because that lambda copies `n`: a
    // button assigned later would still be null in its copy.
    n.premier = creer("BtnPremier", QStringLiteral("|<"), QStringLiteral("Premier"));
    n.precedent = creer("BtnPrecedent", QStringLiteral("<"), QStringLiteral("Précédent"));
    n.suivant = creer("BtnSuivant", QStringLiteral(">"), QStringLiteral("Suivant"));
    n.dernier = creer("BtnDernier", QStringLiteral(">|"), QStringLiteral("Dernier"));
    // The list may be made later than the buttons (the history rows): it is asked at each move.
    const auto deplacer = [this, n, liste](void (TDataSet::*pas)()) {
        // The accessor may give null or a closed dataset, for example before the rows are loaded;
        // the click then moves nothing. `pas` is the dataset method to run, so the four buttons
        // share this one path.
        if (TDataSet* ds = (this->*liste)(); ds && ds->Active())
            (ds->*pas)();
        // Runs even when no move was made, so the buttons follow the present state of the list.
        // The dataset is asked for again and may be null, which actualiserNavigation therefore has
        // to accept.
        actualiserNavigation(n, (this->*liste)());
    };
    // The card is the context object of the four connections, so they end with it and the lambda
    // cannot run on a destroyed card. Each connection holds its own copy of `deplacer`.
    connect(n.premier, &QPushButton::clicked, this, [deplacer] { deplacer(&TDataSet::First); });
    connect(n.precedent, &QPushButton::clicked, this, [deplacer] { deplacer(&TDataSet::Prior); });
    connect(n.suivant, &QPushButton::clicked, this, [deplacer] { deplacer(&TDataSet::Next); });
    connect(n.dernier, &QPushButton::clicked, this, [deplacer] { deplacer(&TDataSet::Last); });
    return n;
}

// Builds two forms side by side: identity and main address on the left, company data on the right.
// The page works on three records: dsClient_ for the identity, dsSiege_ for the address and dsAdr_
// for distance and travel time. The data sources must exist before this call, since the controls
// are bound while they are made.
QWidget* TFrmAjoutModClient_2::pageAdresse() {
    AdvGeneral = nouvellePage("AdvGeneral");
    QWidget* p = AdvGeneral;
    auto* g = new QGridLayout(p);

    auto* identite = new QFormLayout;
    DBTCodeClient = new TSDBText(p);
    DBTCodeClient->setObjectName(QStringLiteral("DBTCodeClient"));
    DBTCodeClient->SetDataField(dsClient_, QStringLiteral("CLI_CODE"));
    DBTCodeClient->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The balance is bound to no column and starts empty: code has to compute and write it. It
    // shares the code's line, set to the right.
    LblSolde = libelle(p, "LblSolde");
    LblSolde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    identite->addRow(QStringLiteral("Code Client"), ligne({DBTCodeClient, LblSolde}));
    // The two column names differ by one letter on purpose of the data: COD_CIV belongs to the
    // client, CODE_CIV is the key of the list. Swapping them would look for a column in the wrong
    // dataset.
    EdCatJur = listeLiee(p, "EdCatJur", dsClient_, "COD_CIV", dsCatJur_, "CODE_CIV", "LIB_CIV");
    BtnAjoutCatJur = BoutonOutil(p, "BtnAjoutCatJur", QStringLiteral("+"),
                                 QStringLiteral("Ajouter une catégorie juridique"));
    identite->addRow(QStringLiteral("Cat. Juridique *"), ligne({EdCatJur, BtnAjoutCatJur}));
    // The group is given no data field, so code has to carry the choice to and from the record.
    // Positions count: 0 is "Aucune", 1 "Mle", 2 "Mme", 3 "M.", and inserting a choice shifts
    // those after it.
    RgCivilite = new TRadioGroup(
        QStringLiteral("RgCivilite"), QStringLiteral("Civilité *"),
        {QStringLiteral("Aucune"), QStringLiteral("Mle"), QStringLiteral("Mme"), QStringLiteral("M.")}, p, 4);
    identite->addRow(RgCivilite);
    // Key and label are the same column, so the client record holds the text itself and not a
    // code. Origin and country work in the same way below.
    EdProspect = listeLiee(p, "EdProspect", dsClient_, "CODE_PROSPECT", dsProspect_, "LIBELLE", "LIBELLE");
    identite->addRow(QStringLiteral("Prospect"), EdProspect);
    EdRaisoc = saisie(p, "EdRaisoc", dsClient_, "CLI_RAISOC", 60);
    EdRaisoc->setPlaceholderText(QStringLiteral("Raison Sociale ou Nom-Prénom"));
    identite->addRow(QStringLiteral("Raison Sociale,\nNom / Prénom *"), EdRaisoc);
    // From here the fields write to dsSiege_, while the name just above writes to dsClient_. An
    // edit of this page can thus leave both records modified, and both have to be saved or
    // cancelled.
    EdAdresseLig1 = saisie(p, "EdAdresseLig1", dsSiege_, "CLI_ADR1", 38);
    EdAdresseLig1->setPlaceholderText(QStringLiteral("Adresse ligne 1"));
    identite->addRow(QStringLiteral("Adresse *"), EdAdresseLig1);
    EdAdresseLig2 = saisie(p, "EdAdresseLig2", dsSiege_, "CLI_ADR2", 38);
    EdAdresseLig2->setPlaceholderText(QStringLiteral("Adresse Ligne 2"));
    identite->addRow(QString(), EdAdresseLig2);
    EdLieuDit = saisie(p, "EdLieuDit", dsSiege_, "CLI_LIEU_DIT", 38);
    identite->addRow(QStringLiteral("Lieu dit"), EdLieuDit);
    EdBP = saisie(p, "EdBP", dsSiege_, "CLI_BP", 15);
    identite->addRow(QStringLiteral("Boite Postale"), EdBP);
    // Plain text of up to 10 characters, with no digit filter, so a foreign postal code with
    // letters can be entered.
    EdCodePostal = saisie(p, "EdCodePostal", dsSiege_, "CLI_CP", 10);
    EdCodePostal->setFixedWidth(90);
    // The list sits beside the edit and has the same width of 90, so that showing one in place of
    // the other does not shift the rest of the line. EdListVille is the same kind of partner for
    // the town.
    EdListCP = listeCP(p, "EdListCP");
    EdListCP->setFixedWidth(90);
    EdVille = saisie(p, "EdVille", dsSiege_, "CLI_VILLE", 54, TAdvEditType::etUppercase);
    EdListVille = listeCP(p, "EdListVille");
    identite->addRow(QStringLiteral("C.P. / Ville *"), ligne({EdCodePostal, EdListCP, EdVille, EdListVille}));
    EdPays = listeLiee(p, "EdPays", dsSiege_, "CLI_PAYS", dsPays_, "LIB_PAYS", "LIB_PAYS");
    identite->addRow(QStringLiteral("Pays"), EdPays);
    // This box is made without a source or a column, so its state is not stored by binding. The
    // box after it is bound to ADR_FORCEE of the address record.
    CbxAdrInconnue = caseLibre(p, "CbxAdrInconnue", QStringLiteral("Adresse inconnue"));
    CbxForcerCP = caseLiee(p, "CbxForcerCP", QStringLiteral("Forcer CP/Ville"), dsSiege_, "ADR_FORCEE");
    identite->addRow(QString(), ligne({CbxAdrInconnue, CbxForcerCP}, true));
    g->addLayout(identite, 0, 0);

    auto* droite = new QFormLayout;
    // A SIRET has 14 characters, which is where the limit comes from. The entry filters length and
    // characters only; a check of the number itself has to be made by other code.
    EdSiret = saisie(p, "EdSiret", dsClient_, "SIRET", 14, TAdvEditType::etValidChars, kLettresChiffres);
    BtnAideSiret =
        BoutonOutil(p, "BtnAideSiret", QStringLiteral("?"), QStringLiteral("Qu'est ce que le SIRET ?"));
    droite->addRow(QStringLiteral("SIRET"), ligne({EdSiret, BtnAideSiret}));
    // A French intra-community VAT number fills the 13 characters: the 2 letters FR, a key of 2
    // and the 9 digits of the SIREN, 2 + 2 + 9 = 13.
    EdTVAIntra =
        saisie(p, "EdTVAIntra", dsClient_, "NUM_TVA_INTRA", 13, TAdvEditType::etValidChars, kLettresChiffres);
    droite->addRow(QStringLiteral("TVA Intra communautaire"), EdTVAIntra);
    EdOrigine = listeLiee(p, "EdOrigine", dsClient_, "CLI_ORIGINE", dsOrigine_, "ORIGINE", "ORIGINE");
    BtnAjoutOrigine =
        BoutonOutil(p, "BtnAjoutOrigine", QStringLiteral("+"), QStringLiteral("Ajouter une origine"));
    droite->addRow(QStringLiteral("Origine"), ligne({EdOrigine, BtnAjoutOrigine}));
    EdAnneeCreation =
        saisie(p, "EdAnneeCreation", dsClient_, "CLI_ANNEE_CREATION", 4, TAdvEditType::etNumeric);
    // In a Qt input mask each 9 stands for a required digit, so "1998" is acceptable input and
    // "199" is not.
    EdAnneeCreation->setInputMask(QStringLiteral("9999"));
    EdAnneeCreation->setFixedWidth(60);
    droite->addRow(QStringLiteral("Année de création"), EdAnneeCreation);
    CbxActif = caseLiee(p, "CbxActif", QStringLiteral("Client Actif"), dsClient_, "ACTIF");
    droite->addRow(QString(), CbxActif);
    DBTKms = new TSDBText(p);
    DBTKms->setObjectName(QStringLiteral("DBTKms"));
    // Distance and travel time are read from dsAdr_, the source edited on the delivery page, and
    // not from dsSiege_ that feeds the address on the left.
    DBTKms->SetDataField(dsAdr_, QStringLiteral("CLI_KMS"));
    droite->addRow(QStringLiteral("Distance"), ligne({DBTKms, new QLabel(QStringLiteral("Kms"), p)}, true));
    DBTTempsTrajet = new TSDBText(p);
    DBTTempsTrajet->setObjectName(QStringLiteral("DBTTempsTrajet"));
    DBTTempsTrajet->SetDataField(dsAdr_, QStringLiteral("CLI_TEMPS_TRAJET"));
    droite->addRow(QStringLiteral("Temps de trajet"), DBTTempsTrajet);
    // Aligned to the top because this form is the shorter one: without it the grid would spread
    // its rows over the height of the left form.
    g->addLayout(droite, 0, 1, Qt::AlignTop);
    g->addWidget(note(p), 1, 0);
    // The columns share the spare width 3 to 2. Row 2 holds nothing and takes the spare height,
    // which keeps the forms and the note together at the top.
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    g->setRowStretch(2, 1);
    return p;
}

namespace {
// Carries the pointer members of the card by reference, so that a free function can fill them:
// assigning to `lig1` sets EdCliAdrFact1 or EdCliAdrLiv1. The callers fill it by position, and
// most entries are plain strings, so two swapped names or columns still compile. Any change in the
// order of the fields has to be repeated in both callers. The object is only meant to last for the
// call.
struct BlocAdresse {
    TRadioGroup*& choix;
    const char* nomChoix;
    TDBAdvEdit*& lig1;
    const char* nomLig1;
    const char* colLig1;
    TDBAdvEdit*& lig2;
    const char* nomLig2;
    const char* colLig2;
    TDBAdvEdit*& lieuDit;
    const char* nomLieuDit;
    const char* colLieuDit;
    TDBAdvEdit*& bp;
    const char* nomBP;
    const char* colBP;
    TDBAdvEdit*& cp;
    const char* nomCP;
    const char* colCP;
    QComboBox*& listCP;
    const char* nomListCP;
    TDBAdvEdit*& ville;
    const char* nomVille;
    const char* colVille;
    QComboBox*& listVille;
    const char* nomListVille;
    TSDBLookupComboBox*& pays;
    const char* nomPays;
    const char* colPays;
    // The one bound control of the block that has no column entry: both address records call the
    // column ADR_FORCEE, so construireBloc names it itself.
    QCheckBox*& forcer;
    const char* nomForcer;
};

// The invoicing and delivery pages share one layout. The address lines take the width of their
// column (38): a longer line could not be stored.
void construireBloc(QWidget* p, const BlocAdresse& b, TDataSource* ds, TDataSource* pays) {
    // The block is passed as const, yet its members can be assigned: they are references, and the
    // const does not extend to the pointers they refer to.
    auto* f = new QFormLayout;
    // Choice 0 is the main address and 1 a separate one. The group is not bound, and this builder
    // does not react to the choice: filling or locking the fields below is left to the code of the
    // page.
    b.choix = new TRadioGroup(QString::fromLatin1(b.nomChoix), QString(),
                              {QStringLiteral("Adresse principale"), QStringLiteral("Autre Adresse")}, p, 2);
    f->addRow(b.choix);
    b.lig1 = saisie(p, b.nomLig1, ds, b.colLig1, 38);
    b.lig1->setPlaceholderText(QStringLiteral("Adresse ligne 1"));
    f->addRow(QStringLiteral("Adresse *"), b.lig1);
    b.lig2 = saisie(p, b.nomLig2, ds, b.colLig2, 38);
    b.lig2->setPlaceholderText(QStringLiteral("Adresse Ligne 2"));
    f->addRow(QString(), b.lig2);
    b.lieuDit = saisie(p, b.nomLieuDit, ds, b.colLieuDit, 38);
    f->addRow(QStringLiteral("Lieu dit"), b.lieuDit);
    b.bp = saisie(p, b.nomBP, ds, b.colBP, 15);
    f->addRow(QStringLiteral("Boite Postale"), b.bp);
    // The same limits as on the main address page (10 for the code, 54 for the town in capitals,
    // 15 for the box). They have to stay equal if an address is to be copied from one page to
    // another without being cut.
    b.cp = saisie(p, b.nomCP, ds, b.colCP, 10);
    b.cp->setFixedWidth(90);
    b.listCP = listeCP(p, b.nomListCP);
    b.listCP->setFixedWidth(90);
    b.ville = saisie(p, b.nomVille, ds, b.colVille, 54, TAdvEditType::etUppercase);
    b.listVille = listeCP(p, b.nomListVille);
    f->addRow(QStringLiteral("C.P./ Ville *"), ligne({b.cp, b.listCP, b.ville, b.listVille}));
    // The country is stored as its label, since LIB_PAYS is both key and text of the list.
    b.pays = listeLiee(p, b.nomPays, ds, b.colPays, pays, "LIB_PAYS", "LIB_PAYS");
    f->addRow(QStringLiteral("Pays"), b.pays);
    b.forcer = caseLiee(p, b.nomForcer, QStringLiteral("Forcer CP/Ville"), ds, "ADR_FORCEE");
    f->addRow(QString(), b.forcer);
    auto* v = new QVBoxLayout(p);
    auto* h = new QHBoxLayout;
    h->addLayout(f, 3);
    // The form gets 3 parts of the width and the empty space 2: on 1000 pixels about 600 go to the
    // fields, so the edits do not run across the whole card.
    h->addStretch(2);
    v->addLayout(h);
    v->addWidget(note(p));
    v->addStretch();
}
} // namespace

// The invoicing address has its own source, dsAdrFact_, whose address columns end in _FACT. The
// page must be made first, as it is the parent of all the controls of the block.
QWidget* TFrmAjoutModClient_2::pageAdresseFact() {
    AdvAdresseFact = nouvellePage("AdvAdresseFact");
    // The entries follow the field order of BlocAdresse: the group and its name, then member, name
    // and column for each edit, member and name only for the two hidden lists and the last box. So
    // EdCliAdrFact1 goes to `lig1`, "EdCliAdrFact1" to `nomLig1` and "CLI_ADR1_FACT" to `colLig1`.
    construireBloc(
        AdvAdresseFact,
        {RgAdrFact,           "RgAdrFact",      EdCliAdrFact1,   "EdCliAdrFact1",   "CLI_ADR1_FACT",
         EdCliAdrFact2,       "EdCliAdrFact2",  "CLI_ADR2_FACT", EdLieuDitFact,     "EdLieuDitFact",
         "CLI_LIEU_DIT_FACT", EdBPFact,         "EdBPFact",      "CLI_BP_FACT",     EdCPFact,
         "EdCPFact",          "CLI_CP_FACT",    EdListCPFact,    "EdListCPFact",    EdVilleFact,
         "EdVilleFact",       "CLI_VILLE_FACT", EdListVilleFact, "EdListVilleFact", EdPaysFact,
         "EdPaysFact",        "CLI_PAYS_FACT",  CbxForcerCPFact, "CbxForcerCPFact"},
        dsAdrFact_, dsPays_);
    return AdvAdresseFact;
}

// The columns have the same names as those of the main address (CLI_ADR1, CLI_CP and so on); only
// the source dsAdr_ tells the two apart. Passing dsSiege_ here would compile and edit the main
// address instead.
QWidget* TFrmAjoutModClient_2::pageAdresseLivraison() {
    AdvAdrLivraison = nouvellePage("AdvAdrLivraison");
    construireBloc(AdvAdrLivraison,
                   {RgAdrLiv,       "RgAdrLiv",     EdCliAdrLiv1,   "EdCliAdrLiv1",   "CLI_ADR1",
                    EdCliAdrLiv2,   "EdCliAdrLiv2", "CLI_ADR2",     EdLieuDitLiv,     "EdLieuDitLiv",
                    "CLI_LIEU_DIT", EdBPLiv,        "EdBPLiv",      "CLI_BP",         EdCPLiv,
                    "EdCPLiv",      "CLI_CP",       EdListCPLiv,    "EdListCPLiv",    EdVilleLiv,
                    "EdVilleLiv",   "CLI_VILLE",    EdListVilleLiv, "EdListVilleLiv", EdPaysLiv,
                    "EdPaysLiv",    "CLI_PAYS",     CbxForcerCPLiv, "CbxForcerCPLiv"},
                   dsAdr_, dsPays_);
    return AdvAdrLivraison;
}

// Two records are edited here: dsTel_ holds the phone numbers, dsClient_ everything else on the
// page.
QWidget* TFrmAjoutModClient_2::pageComplements() {
    AdvComplements = nouvellePage("AdvComplements");
    QWidget* p = AdvComplements;
    auto* f = new QFormLayout;
    EdSiteWeb = saisie(p, "EdSiteWeb", dsClient_, "CLI_SITE_WEB", 60);
    // The colours only give the address the look of a link; opening the site takes a handler of
    // its own.
    EdSiteWeb->setStyleSheet(QStringLiteral("color: #0000ee; text-decoration: underline;"));
    f->addRow(QStringLiteral("Site Web"), EdSiteWeb);
    EdActivite = saisie(p, "EdActivite", dsClient_, "CLI_ACTIVITE", 60);
    f->addRow(QStringLiteral("Activité"), EdActivite);
    // Makes one line of prefix and number and stores both edits in the card's members through the
    // reference parameters. The prefix has room for "+33" or "+352", the number for the 10 digits
    // of a French one such as 0612345678. The character set says which characters are taken, not
    // their order: the hint tells the user that + comes first.
    const auto telephone = [&](const char* titre, TDBAdvEdit*& pref, const char* nomPref, const char* colPref,
                               TDBAdvEdit*& num, const char* nomNum, const char* colNum,
                               const QString& hint) {
        pref = saisie(p, nomPref, dsTel_, colPref, 5, TAdvEditType::etValidChars, kPlusChiffres);
        pref->setToolTip(kTelPrefixe);
        pref->setFixedWidth(60);
        num = saisie(p, nomNum, dsTel_, colNum, 10, TAdvEditType::etNumeric);
        num->setToolTip(hint);
        num->setFixedWidth(130);
        // The titles are narrow literals with accents, so they are read as UTF-8: as Latin-1 the
        // two bytes of "é" would show as "Ã©". The control names are plain ASCII, which is why
        // Latin-1 does for them elsewhere.
        f->addRow(QString::fromUtf8(titre), ligne({pref, num}, true));
    };
    telephone("Téléphone", EdCliPRefTel, "EdCliPRefTel", "CLI_PREF_TEL", EdCliTel, "EdCliTel", "CLI_TEL_FIXE",
              kTelFixe);
    telephone("Portable", EdPrefPort, "EdPrefPort", "CLI_PREF_PORT", EdCliPort, "EdCliPort", "CLI_PORT",
              kTelPortable);
    telephone("Fax", EdCliPRefFax, "EdCliPRefFax", "CLI_PREF_FAX", EdCliFax, "EdCliFax", "CLI_FAX", kTelFax);
    // Five characters with two decimals leave room for "99,99" and for "100", while "100,00" would
    // need six.
    EdRemise = saisie(p, "EdRemise", dsClient_, "CLI_REMISE", 5, TAdvEditType::etFloat);
    EdRemise->NbDecimales = 2;
    EdRemise->setFixedWidth(60);
    f->addRow(QStringLiteral("Remise Client"), ligne({EdRemise, new QLabel(QStringLiteral("%"), p)}, true));
    // The payment code serves as both key and text, so the user reads exactly what is stored in
    // DF_TYPE_PAIEMENT.
    EdModePaiement =
        listeLiee(p, "EdModePaiement", dsClient_, "DF_TYPE_PAIEMENT", dsTypePaiement_, "CODE", "CODE");
    BtnAjoutModePaiement = BoutonOutil(p, "BtnAjoutModePaiement", QStringLiteral("+"),
                                       QStringLiteral("Ajouter un mode de paiement"));
    f->addRow(QStringLiteral("Mode paiement"), ligne({EdModePaiement, BtnAjoutModePaiement}));
    CbxPrgFidelite = caseLiee(p, "CbxPrgFidelite", QStringLiteral("Eligible au programme fidélité client"),
                              dsClient_, "PRG_FIDELITE");
    f->addRow(QString(), CbxPrgFidelite);
    auto* h = new QHBoxLayout;
    h->addLayout(f, 3);
    h->addStretch(2);
    auto* v = new QVBoxLayout(p);
    v->addLayout(h);
    v->addStretch();
    return p;
}

// The grid only lists the contacts; they are created, changed and removed through the three
// buttons, whose handlers are connected elsewhere.
QWidget* TFrmAjoutModClient_2::pageContacts() {
    AdvContact = nouvellePage("AdvContact");
    QWidget* p = AdvContact;
    auto* v = new QVBoxLayout(p);
    v->addWidget(libelle(p, "LblListeContacts", QStringLiteral("Liste des contacts")));
    // Each entry gives column, caption, alignment and width; an empty alignment leaves the grid's
    // default. CLI_FAX and CLI_PORT are read from dsContacts_ here, although dsTel_ has columns of
    // the same names for the client's own numbers.
    GrdContacts =
        CreerGrille(p, "GrdContacts", dsContacts_,
                    {{QStringLiteral("CLI_INTERLOCUTEUR"), QStringLiteral("Interlocuteur"), {}, 170},
                     {QStringLiteral("CLI_FONCTION"), QStringLiteral("Fonction"), {}, 110},
                     {QStringLiteral("CLI_MAIL"), QStringLiteral("Mail"), {}, 190},
                     {QStringLiteral("CLI_TEL"), QStringLiteral("Téléphone"), {}, 90},
                     {QStringLiteral("CLI_FAX"), QStringLiteral("Fax"), {}, 90},
                     {QStringLiteral("CLI_PORT"), QStringLiteral("Portable"), {}, 80}});
    v->addWidget(GrdContacts, 1);
    // The first two captions take two lines.
    BtnCreerContact = bouton(p, "BtnCreerContact", QStringLiteral("Créer\ncontact"));
    BtnModifierContact = bouton(p, "BtnModifierContact", QStringLiteral("Modifier\ncontact"));
    BtnSupprimerContact = bouton(p, "BtnSupprimerContact", QStringLiteral("Supprimer contact"));
    // One height for the three buttons, so that the last one, whose caption has a single line,
    // matches its two neighbours.
    for (QPushButton* b : {BtnCreerContact, BtnModifierContact, BtnSupprimerContact})
        b->setFixedHeight(42);
    // The accessor is passed, not its result, so this page can be built before the contacts are
    // loaded.
    NavContacts = barreNavigation(p, "Contact", &TFrmAjoutModClient_2::contacts);
    auto* bas = ligne({BtnCreerContact, BtnModifierContact, BtnSupprimerContact});
    // The stretch parts the two groups: the contact buttons stay on the left and the move buttons
    // go to the right edge.
    bas->addStretch();
    for (QPushButton* b :
         {NavContacts.premier, NavContacts.precedent, NavContacts.suivant, NavContacts.dernier})
        bas->addWidget(b);
    v->addLayout(bas);
    return p;
}

// Everything bound on this page goes to dsSAP_, a record apart from the client's: name, address
// and phone are entered again and are not linked to the other pages. Only the two street lists
// read their rows from other sources.
QWidget* TFrmAjoutModClient_2::pageSAP() {
    AdvCliSAP = nouvellePage("AdvCliSAP");
    QWidget* p = AdvCliSAP;
    TDataSource* ds = dsSAP_;
    auto* v = new QVBoxLayout(p);
    // Not bound to the record: code has to set the box and act on it.
    CbxSAPActif = caseLibre(
        p, "CbxSAPActif",
        QStringLiteral(
            "Paramétrer les données pour l'inscription de votre client au service de crédit d'impôt "
            "immédiat (SAP)"));
    v->addWidget(CbxSAPActif);
    auto* h = new QHBoxLayout;
    auto* gauche = new QFormLayout;
    LblIdUrssaf = libelle(p, "LblIdUrssaf");
    gauche->addRow(QStringLiteral("Identifiant client"), LblIdUrssaf);
    // Only two choices here, so the positions differ from those of RgCivilite: "M." is 1 in this
    // group and 3 in the other. An index must not be copied between them; this group is not bound
    // either.
    CbxCivilite = new TRadioGroup(QStringLiteral("CbxCivilite"), QStringLiteral("Civilité *"),
                                  {QStringLiteral("Mme"), QStringLiteral("M.")}, p, 2);
    gauche->addRow(CbxCivilite);
    // The sample values in the placeholders are display only: an entry left empty stays empty in
    // the record.
    EdSAPNomNiass = saisie(p, "EdSAPNomNiass", ds, "NOMNAISSANCE", 80, TAdvEditType::etUppercase);
    EdSAPNomNiass->setPlaceholderText(QStringLiteral("DUPONT"));
    gauche->addRow(QStringLiteral("Nom de naissance *"), EdSAPNomNiass);
    EdSAPNomUsage = saisie(p, "EdSAPNomUsage", ds, "NOMUSAGE", 80, TAdvEditType::etUppercase);
    EdSAPNomUsage->setPlaceholderText(QStringLiteral("MARTIN"));
    gauche->addRow(QStringLiteral("Nom d'usage"), EdSAPNomUsage);
    EdSAPPrenoms = saisie(p, "EdSAPPrenoms", ds, "PRENOMS", 80, TAdvEditType::etUppercase);
    EdSAPPrenoms->setPlaceholderText(QStringLiteral("MARIE CLAIRE"));
    gauche->addRow(QStringLiteral("Prénoms *"), EdSAPPrenoms);
    EdSAPDateNaiss = new TDBPlannerDatePicker(p);
    EdSAPDateNaiss->setObjectName(QStringLiteral("EdSAPDateNaiss"));
    EdSAPDateNaiss->SetDataField(ds, QStringLiteral("DATENAISSANCE"));
    EdSAPDateNaiss->setPlaceholderText(QStringLiteral("25/12/1970"));
    EdSAPDateNaiss->setFixedWidth(110);
    gauche->addRow(QStringLiteral("Date de naissance *"), EdSAPDateNaiss);
    // What is bound is the label of the country, not a code, and the same holds for the town of
    // birth below. The "?" buttons are there to pick from a list; typing remains possible.
    EdSAPPaysNaiss = saisie(p, "EdSAPPaysNaiss", ds, "LIBPAYSNAISSANCE", 50, TAdvEditType::etUppercase);
    EdSAPPaysNaiss->setPlaceholderText(QStringLiteral("FRANCE"));
    BtnSAPPaysNaiss = BoutonOutil(p, "BtnSAPPaysNaiss", QStringLiteral("?"),
                                  QStringLiteral("Sélectionner le pays de naissance de votre client"));
    gauche->addRow(QStringLiteral("Pays de naissance *"), ligne({EdSAPPaysNaiss, BtnSAPPaysNaiss}));
    // This caption is a label of its own, kept in a member, where the other rows leave it to the
    // form. Code can thus change or hide it together with its field.
    LblSAPCommuneNaiss = libelle(p, "LblSAPCommuneNaiss", QStringLiteral("Commune de naissance *"));
    EdSAPCommuneNaiss =
        saisie(p, "EdSAPCommuneNaiss", ds, "LIBELLECOMMUNENAISSANCE", 64, TAdvEditType::etUppercase);
    EdSAPCommuneNaiss->setPlaceholderText(QStringLiteral("BREST"));
    BtnSAPCommuneNaiss = BoutonOutil(p, "BtnSAPCommuneNaiss", QStringLiteral("?"),
                                     QStringLiteral("Sélectionner la commune de naissance de votre client"));
    gauche->addRow(LblSAPCommuneNaiss, ligne({EdSAPCommuneNaiss, BtnSAPCommuneNaiss}));
    // Twelve characters hold the international form "+33612345678" as well as the ten digits of
    // "0612345678". There is no separate prefix entry on this page.
    EdSAPTelPort =
        saisie(p, "EdSAPTelPort", ds, "TELEPHONEPORTABLE", 12, TAdvEditType::etValidChars, kPlusChiffres);
    EdSAPTelPort->setPlaceholderText(QStringLiteral("0612345678"));
    gauche->addRow(QStringLiteral("Téléphone portable *"), EdSAPTelPort);
    EdSAPMail = saisie(p, "EdSAPMail", ds, "ADRESSEMAIL", 100);
    EdSAPMail->setPlaceholderText(QStringLiteral("marie.dupont@exemple.fr"));
    gauche->addRow(QStringLiteral("adresse mail *"), EdSAPMail);
    h->addLayout(gauche, 1);

    auto* droite = new QFormLayout;
    EdSAPNumVoie = saisie(p, "EdSAPNumVoie", ds, "NUMEROVOIE", 20);
    EdSAPNumVoie->setPlaceholderText(QStringLiteral("12"));
    droite->addRow(QStringLiteral("Numéro de voie"), EdSAPNumVoie);
    // Here the record stores the code and the user reads the label, unlike the country and origin
    // lists of the address page, which store the label. The street type below works in the same
    // way.
    EdSAPLettreVoie = listeLiee(p, "EdSAPLettreVoie", ds, "LETTREVOIE", dsLettreVoie_, "CODE", "LIBELLE");
    droite->addRow(QStringLiteral("Mention"), EdSAPLettreVoie);
    EdSAPTypeVoie = listeLiee(p, "EdSAPTypeVoie", ds, "CODETYPEVOIE", dsTypeVoie_, "CODE", "LIBELLE");
    droite->addRow(QStringLiteral("Type voie"), EdSAPTypeVoie);
    EdSAPLibelleVoie = saisie(p, "EdSAPLibelleVoie", ds, "LIBELLEVOIE", 28, TAdvEditType::etUppercase);
    EdSAPLibelleVoie->setPlaceholderText(QStringLiteral("DES LILAS"));
    droite->addRow(QStringLiteral("Libellé de voie *"), EdSAPLibelleVoie);
    EdSAPComplement = saisie(p, "EdSAPComplement", ds, "COMPLEMENT", 38, TAdvEditType::etUppercase);
    EdSAPComplement->setPlaceholderText(QStringLiteral("BATIMENT A"));
    EdSAPComplement->setToolTip(QStringLiteral("Saisir le complément d'adresse (exemple : Batiment A)"));
    droite->addRow(QStringLiteral("Complément"), EdSAPComplement);
    EdSAPLieuDit = saisie(p, "EdSAPLieuDit", ds, "LIEUDIT", 38, TAdvEditType::etUppercase);
    EdSAPLieuDit->setPlaceholderText(QStringLiteral("LE BOURG"));
    droite->addRow(QStringLiteral("Lieu-dit"), EdSAPLieuDit);
    // Limited to 5 characters, the length of a French postal code, where the other address pages
    // allow 10.
    EdSAPCP = saisie(p, "EdSAPCP", ds, "CODEPOSTAL", 5);
    EdSAPCP->setPlaceholderText(QStringLiteral("29200"));
    EdSAPCP->setFixedWidth(70);
    EdSAPListCP = listeCP(p, "EdSAPListCP");
    EdSAPListCP->setFixedWidth(90);
    EdSAPCommune = saisie(p, "EdSAPCommune", ds, "LIBELLECOMMUNE", 50, TAdvEditType::etUppercase);
    EdSAPCommune->setPlaceholderText(QStringLiteral("BREST"));
    EdSAPListCommune = listeCP(p, "EdSAPListCommune");
    droite->addRow(QStringLiteral("C.P. / Ville *"),
                   ligne({EdSAPCP, EdSAPListCP, EdSAPCommune, EdSAPListCommune}));
    // A single widget in addRow takes the full width of the form, captions included; the next
    // statement relies on this to find it.
    droite->addRow(
        libelle(p, "LblInfoBanque",
                QStringLiteral("La saisie des coordonnées bancaires de votre client se fera au moment "
                               "de l'inscription de votre client")));
    // Fetches the label just added: rows count from 0, so with 8 rows it is row 7. It has to
    // follow that addRow directly, because a row with a caption has no spanning item and the call
    // on the null result would crash. The property is set by name since the item gives a plain
    // QWidget; without wrapping, the long sentence would force the column wide.
    droite->itemAt(droite->rowCount() - 1, QFormLayout::SpanningRole)
        ->widget()
        ->setProperty("wordWrap", true);
    // The group box is the parent of the status texts, so they are shown, hidden and destroyed
    // with it.
    auto* statut = new QGroupBox(p);
    statut->setObjectName(QStringLiteral("GbStatutDP"));
    auto* fs = new QFormLayout(statut);
    // Adds one line of the status box, bound to a column of the same SAP record. Wrapping lets a
    // long message grow downwards instead of widening the right half of the page.
    const auto texte = [&](TSDBText*& t, const char* nom, const char* col, const char* titre) {
        t = new TSDBText(statut);
        t->setObjectName(QString::fromLatin1(nom));
        t->SetDataField(ds, QString::fromLatin1(col));
        t->setWordWrap(true);
        fs->addRow(QString::fromUtf8(titre), t);
    };
    texte(DBTStatutDP, "DBTStatutDP", "STATUT_DP", "Etat du compte");
    texte(DBTDateDP, "DBTDateDP", "DATE_DP", "Date activation");
    texte(DBTStatutCodeDP, "DBTStatutCodeDP", "STATUT_CODE_DP", "Statut du compte");
    texte(DBTStatutMessageDP, "DBTStatutMessageDP", "STATUT_MESSAGE_DP",
          "Détail du statut de la transmission");
    droite->addRow(statut);
    h->addLayout(droite, 1);
    v->addLayout(h);
    v->addWidget(note(p));
    v->addStretch();
    return p;
}

// From top to bottom: the dashboard of figures, the line of the period, the grid of documents,
// then the buttons with the balance. The dashboard is filled by a shared builder and adjusted
// afterwards.
QWidget* TFrmAjoutModClient_2::pageHistorique() {
    AdvHistorique = nouvellePage("AdvHistorique");
    QWidget* p = AdvHistorique;
    auto* v = new QVBoxLayout(p);
    PnlTableauBord = new QWidget(p);
    PnlTableauBord->setObjectName(QStringLiteral("PnlTableauBord"));
    auto* grilleTableau = new QGridLayout(PnlTableauBord);
    grilleTableau->setHorizontalSpacing(10);
    grilleTableau->setVerticalSpacing(1);
    // The labels must exist before the loop below, which finds them by the "Db" at the start of
    // their object names, case included. A figure named otherwise would keep the minimum width it
    // was given.
    ConstruireTableauBordClient(PnlTableauBord, grilleTableau);
    // The card is narrower than the history window: the figures take the width they need.
    for (QLabel* l : PnlTableauBord->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("Db")))
            l->setMinimumWidth(0);
    grilleTableau->setColumnStretch(0, 1);
    v->addWidget(PnlTableauBord);
    // The texts of this line are only starting values: the two date labels are empty and have to
    // be written, along with the period, when one is chosen.
    LblPeriode = libelle(p, "LblPeriode", QStringLiteral("Période de visualisation : Toutes"));
    LblDateDeb = libelle(p, "LblDateDeb");
    LblAu = libelle(p, "LblAu", QStringLiteral("au"));
    LblDateFin = libelle(p, "LblDateFin");
    LblTitreImpayes =
        libelle(p, "LblTitreImpayes", QStringLiteral("LISTE DES FACTURES EN ATTENTE DE REGLEMENT"));
    LblTitreImpayes->setStyleSheet(QStringLiteral("font-weight: bold; color: #c00000;"));
    // The stretch comes from `etirer`, so the title added next lands after it, at the right end of
    // the line, while the period stays on the left.
    auto* periode = ligne({LblPeriode, LblDateDeb, LblAu, LblDateFin}, true);
    periode->addWidget(LblTitreImpayes);
    v->addLayout(periode);
    // Type, number and amounts keep the default alignment; the status columns are centred through
    // the third value.
    GrdHistorique =
        CreerGrille(p, "GrdHistorique", dsFactClient_,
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
    v->addWidget(GrdHistorique, 1);
    BtnImprimerHisto = bouton(p, "BtnImprimerHisto", QStringLiteral("Imprimer"));
    BtnHistoPeriode = bouton(p, "BtnHistoPeriode", QStringLiteral("Historique sur période"));
    BtnApercu = bouton(p, "BtnApercu", QStringLiteral("Aperçu du document "));
    // A second balance label, apart from LblSolde of the address page. Neither is bound, so a
    // change of balance has to be written to both.
    LblSoldeHisto = libelle(p, "LblSoldeHisto");
    LblSoldeHisto->setStyleSheet(QStringLiteral("font-weight: bold;"));
    NavHistorique = barreNavigation(p, "Histo", &TFrmAjoutModClient_2::factClient);
    auto* bas = ligne({BtnImprimerHisto, BtnHistoPeriode, BtnApercu});
    // Here the move buttons follow the action buttons directly; the stretch comes after them and
    // pushes the balance to the right edge.
    for (QPushButton* b :
         {NavHistorique.premier, NavHistorique.precedent, NavHistorique.suivant, NavHistorique.dernier})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(new QLabel(QStringLiteral("Solde"), p));
    bas->addWidget(LblSoldeHisto);
    v->addLayout(bas);
    return p;
}

// Laid out like the contact page: the grid takes the spare height through its stretch of 1, with
// the action buttons at the bottom left and the move buttons at the right.
QWidget* TFrmAjoutModClient_2::pageSuivis() {
    AdvSuiviAss = nouvellePage("AdvSuiviAss");
    QWidget* p = AdvSuiviAss;
    auto* v = new QVBoxLayout(p);
    v->addWidget(libelle(p, "LblListeSuivis", QStringLiteral("Liste des suivis et assistances")));
    GrdSuivis = CreerGrille(p, "GrdSuivis", dsSuivis_,
                            {{QStringLiteral("CLI_SUIV_DATE_CREAT"), QStringLiteral("Création"), {}, 120},
                             {QStringLiteral("CLI_SUIV_DATE_MOD"), QStringLiteral("Modification"), {}, 120},
                             {QStringLiteral("SUIVI"), QStringLiteral("Type Suivi"), {}, 160},
                             {QStringLiteral("CLI_RESUME"), QStringLiteral("Résumé"), {}, 300},
                             {QStringLiteral("STATUT"), QStringLiteral("Statut"), {}, 100}});
    v->addWidget(GrdSuivis, 1);
    BtnCreerSuivi = bouton(p, "BtnCreerSuivi", QStringLiteral("Créer"));
    BtnModifierSuivi = bouton(p, "BtnModifierSuivi", QStringLiteral("Modifier"));
    BtnSupprimerSuivi = bouton(p, "BtnSupprimerSuivi", QStringLiteral("Supprimer"));
    // The buttons move the dataset that `suivis` returns, while the grid shows dsSuivis_. Both
    // have to lead to the same rows, or a click would not move the line seen in the grid.
    NavSuivis = barreNavigation(p, "Suivi", &TFrmAjoutModClient_2::suivis);
    auto* bas = ligne({BtnCreerSuivi, BtnModifierSuivi, BtnSupprimerSuivi});
    bas->addStretch();
    for (QPushButton* b : {NavSuivis.premier, NavSuivis.precedent, NavSuivis.suivant, NavSuivis.dernier})
        bas->addWidget(b);
    v->addLayout(bas);
    return p;
}

// One note is shown at a time: its dates, reminder and text are all bound to dsNote_, so they
// change together when that source moves to another record.
QWidget* TFrmAjoutModClient_2::pageNotes() {
    AdvNotes = nouvellePage("AdvNotes");
    QWidget* p = AdvNotes;
    auto* v = new QVBoxLayout(p);
    auto* haut = new QGridLayout;
    DBTDateCreatNote = new TSDBText(p);
    DBTDateCreatNote->setObjectName(QStringLiteral("DBTDateCreatNote"));
    DBTDateModNote = new TSDBText(p);
    DBTDateModNote->setObjectName(QStringLiteral("DBTDateModNote"));
    DBTDateCreatNote->SetDataField(dsNote_, QStringLiteral("CLI_NOTE_DATE_CREAT"));
    DBTDateModNote->SetDataField(dsNote_, QStringLiteral("CLI_NOTE_DATE_MOD"));
    EdDateEcheance = new TDBPlannerDatePicker(p);
    EdDateEcheance->setObjectName(QStringLiteral("EdDateEcheance"));
    EdDateEcheance->SetDataField(dsNote_, QStringLiteral("CLI_NOTE_DATE_ECHEANCE"));
    EdDateEcheance->setFixedWidth(110);
    CbxRappel = caseLiee(p, "CbxRappel", QStringLiteral("Rappel"), dsNote_, "CLI_NOTE_RAPPEL");
    CbxRappel->setToolTip(QStringLiteral(
        "Cochez cette case si vous souhaiter activer le rappel à l'ouverture de l'application"));
    haut->addWidget(new QLabel(QStringLiteral("Date de création"), p), 0, 0);
    haut->addWidget(DBTDateCreatNote, 0, 1);
    haut->addWidget(new QLabel(QStringLiteral("Date de modification"), p), 0, 2);
    haut->addWidget(DBTDateModNote, 0, 3);
    haut->addWidget(new QLabel(QStringLiteral("Date échéance *"), p), 1, 0);
    haut->addWidget(EdDateEcheance, 1, 1);
    haut->addWidget(CbxRappel, 1, 2);
    // Columns 0 to 3 hold the controls; column 4 is empty and takes the spare width, so the
    // captions stay next to their fields.
    haut->setColumnStretch(4, 1);
    v->addLayout(haut);

    // The formatting tools have a panel of their own, so they can be hidden or disabled in one
    // call.
    PnlMiseEnForme = new QWidget(p);
    PnlMiseEnForme->setObjectName(QStringLiteral("PnlMiseEnForme"));
    auto* barre = new QHBoxLayout(PnlMiseEnForme);
    // A layout set on a widget brings its own margins; without them the bar lines up with the
    // controls above and below.
    barre->setContentsMargins(0, 0, 0, 0);
    // Makes one tool of the bar. Without a focus policy the tool leaves the keyboard in the note
    // when clicked, and typing goes on there. `cochable` is for bold, italic and underline, which
    // can be on or off; the others only trigger an action, so the current alignment is not shown
    // by a pressed button.
    const auto outil = [&](const char* nom, const QString& texte, const QString& hint, bool cochable) {
        QToolButton* b = BoutonOutil(PnlMiseEnForme, nom, texte, hint);
        b->setCheckable(cochable);
        b->setFocusPolicy(Qt::NoFocus);
        barre->addWidget(b);
        return b;
    };
    BtnGras = outil("BtnGras", QStringLiteral("G"), QStringLiteral("Gras (Ctrl+B)"), true);
    BtnGras->setStyleSheet(QStringLiteral("font-weight: bold;"));
    BtnItalique = outil("BtnItalique", QStringLiteral("I"), QStringLiteral("Italique (Ctrl+I)"), true);
    BtnItalique->setStyleSheet(QStringLiteral("font-style: italic;"));
    BtnSouligne = outil("BtnSouligne", QStringLiteral("S"), QStringLiteral("Souligné (Ctrl+U)"), true);
    BtnSouligne->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    BtnAlignGauche =
        outil("BtnAlignGauche", QStringLiteral("Gauche"), QStringLiteral("Aligner à gauche"), false);
    BtnAlignCentre = outil("BtnAlignCentre", QStringLiteral("Centre"), QStringLiteral("Centrer"), false);
    BtnAlignDroite =
        outil("BtnAlignDroite", QStringLiteral("Droite"), QStringLiteral("Aligner à droite"), false);
    BtnAlignJustifie =
        outil("BtnAlignJustifie", QStringLiteral("Justifié"), QStringLiteral("Justifier"), false);
    BtnPuces = outil("BtnPuces", QStringLiteral("Puces"), QStringLiteral("Liste à puces"), false);
    BtnCouleurTexte =
        outil("BtnCouleurTexte", QStringLiteral("Couleur"), QStringLiteral("Couleur du texte"), false);
    BtnImage = outil("BtnImage", QStringLiteral("Image"), QStringLiteral("Insérer une image"), false);
    CbxPolice = new QFontComboBox(PnlMiseEnForme);
    CbxPolice->setObjectName(QStringLiteral("CbxPolice"));
    // Left out of the focus like the tools, so choosing a font does not take the keyboard from the
    // note.
    CbxPolice->setFocusPolicy(Qt::NoFocus);
    CbxPolice->setMaximumWidth(180);
    barre->addWidget(CbxPolice);
    CbxTaille = new QComboBox(PnlMiseEnForme);
    CbxTaille->setObjectName(QStringLiteral("CbxTaille"));
    // Sizes outside the list can be typed, which is why this control does accept the focus, though
    // by click only and not by Tab. Code reading it has to expect an empty text or one that is not
    // a number.
    CbxTaille->setEditable(true);
    CbxTaille->setFocusPolicy(Qt::ClickFocus);
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        CbxTaille->addItem(QString::number(t));
    CbxTaille->setFixedWidth(60);
    barre->addWidget(CbxTaille);
    barre->addStretch();
    v->addWidget(PnlMiseEnForme);
    v->addWidget(new QLabel(QStringLiteral("Note *"), p));
    // The text is edited as rich text and bound to CLI_COMMENTAIRE, so what the tools above change
    // is part of the stored note.
    EdNote = texteRiche(p, "EdNote", dsNote_, "CLI_COMMENTAIRE");
    v->addWidget(EdNote, 1);
    BtnImprimerNote = bouton(p, "BtnImprimerNote", QStringLiteral("Imprimer"));
    v->addLayout(ligne({BtnImprimerNote}, true));
    return p;
}

// Two search fields above the grid of documents. The fields filter nothing by themselves: the code
// of the page has to turn their text into search conditions.
QWidget* TFrmAjoutModClient_2::pageDocuments() {
    AdvDocuments = nouvellePage("AdvDocuments");
    QWidget* p = AdvDocuments;
    auto* v = new QVBoxLayout(p);
    auto* rech = new QHBoxLayout;
    // Made directly and not through `saisie`: the search fields have no source and no column, so
    // typing in them changes no record.
    EdRechTypeDoc = new TDBAdvEdit(p);
    EdRechTypeDoc->setObjectName(QStringLiteral("EdRechTypeDoc"));
    EdRechTypeDoc->setMaxLength(7);
    EdRechTypeDoc->setFixedWidth(90);
    EdRechTypeDoc->setToolTip(QStringLiteral("Saisir le type de document ou une partie de celui-ci"));
    EdRechLibelleDoc = new TDBAdvEdit(p);
    EdRechLibelleDoc->setObjectName(QStringLiteral("EdRechLibelleDoc"));
    EdRechLibelleDoc->setMaxLength(60);
    EdRechLibelleDoc->setToolTip(QStringLiteral("Saisir le libellé du document ou une partie de celui-ci"));
    rech->addWidget(new QLabel(QStringLiteral("Type Document"), p));
    rech->addWidget(EdRechTypeDoc);
    rech->addWidget(new QLabel(QStringLiteral("Libellé"), p));
    rech->addWidget(EdRechLibelleDoc, 1);
    v->addLayout(rech);
    GrdDocuments =
        CreerGrille(p, "GrdDocuments", dsDocuments_,
                    {{QStringLiteral("ID"), QStringLiteral("N°"), {}, 50},
                     {QStringLiteral("TYPE_DOC"), QStringLiteral("Type Document"), {}, 105},
                     {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 200},
                     {QStringLiteral("CHEMIN_COMPLET"), QStringLiteral("Emplacement fichier"), {}, 260},
                     {QStringLiteral("DF_NUM"), QStringLiteral("Référence"), {}, 110}});
    v->addWidget(GrdDocuments, 1);
    BtnVisualiser = bouton(p, "BtnVisualiser", QStringLiteral("Visualiser fichier"));
    BtnNumeriser = bouton(p, "BtnNumeriser", QStringLiteral("Numériser un document"));
    BtnRattacher = bouton(p, "BtnRattacher", QStringLiteral("Rattacher un document"));
    BtnSupprimerDoc = bouton(p, "BtnSupprimerDoc", QStringLiteral("Supprimer document"));
    // As on the other pages, the first state of these buttons has to be set once the documents are
    // loaded.
    NavDocuments = barreNavigation(p, "Doc", &TFrmAjoutModClient_2::documents);
    auto* bas = ligne({BtnVisualiser, BtnNumeriser, BtnRattacher, BtnSupprimerDoc});
    bas->addStretch();
    for (QPushButton* b :
         {NavDocuments.premier, NavDocuments.precedent, NavDocuments.suivant, NavDocuments.dernier})
        bas->addWidget(b);
    v->addLayout(bas);
    return p;
}

// Six figures over the grid of loyalty rows: the first line gives the totals, the second the
// rights. The figures are plain labels, so they have to be computed and written whenever the rows
// change.
QWidget* TFrmAjoutModClient_2::pageFidelite() {
    AdvFidelite = nouvellePage("AdvFidelite");
    QWidget* p = AdvFidelite;
    auto* v = new QVBoxLayout(p);
    auto* chiffres = new QGridLayout;
    const auto chiffre = [&](QLabel*& l, const char* nom, const char* titre, int ligne, int colonne) {
        // The dash stands until a figure is written and is also how kFormatMontantFid shows zero,
        // so an empty page and zero amounts look alike.
        l = libelle(p, nom, QStringLiteral("-"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        chiffres->addWidget(new QLabel(QString::fromUtf8(titre), p), ligne, colonne * 2);
        chiffres->addWidget(l, ligne, colonne * 2 + 1);
    };
    chiffre(LblFactTotal, "LblFactTotal", "Factures (total)", 0, 0);
    chiffre(LblPointsTotal, "LblPointsTotal", "Points (total)", 0, 1);
    chiffre(LblMontantTotal, "LblMontantTotal", "Montant (total)", 0, 2);
    chiffre(LblFactDroits, "LblFactDroits", "Factures (droits)", 1, 0);
    chiffre(LblPointsDroits, "LblPointsDroits", "Points (droits)", 1, 1);
    chiffre(LblMontantDroits, "LblMontantDroits", "Montant (droits)", 1, 2);
    // Three pairs fill grid columns 0 to 5, so 6 is the first free one. It takes the spare width;
    // a fourth pair would need this number raised to 8.
    chiffres->setColumnStretch(6, 1);
    v->addLayout(chiffres);
    GrdFidelite =
        CreerGrille(p, "GrdFidelite", dsFidelite_,
                    {{QStringLiteral("DF_TYPE"), QStringLiteral("Document"), {}, 62},
                     {QStringLiteral("DF_NUM"), QStringLiteral("N° document"), {}, 95},
                     {QStringLiteral("RC_DATE"), QStringLiteral("Date règlement"), {}, 92},
                     {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 72},
                     {QStringLiteral("NB_POINTS"), QStringLiteral("Points obtenus"), {}, 90},
                     {QStringLiteral("PEREMPTION"), QStringLiteral("Péremption"), Qt::AlignCenter, 75},
                     {QStringLiteral("REM_OBTENUE"), QStringLiteral("Remise obtenue"), Qt::AlignCenter, 95},
                     {QStringLiteral("NB_POINTS_RESTE"), QStringLiteral("Points restants"), {}, 92},
                     {QStringLiteral("REM_DF_NUM"), QStringLiteral("Réf. remise"), {}, 80}});
    v->addWidget(GrdFidelite, 1);
    NavFidelite = barreNavigation(p, "Fid", &TFrmAjoutModClient_2::fidelite);
    auto* bas = new QHBoxLayout;
    // With no action buttons on this page the stretch comes first, which keeps the move buttons at
    // the right as on the contact page.
    bas->addStretch();
    for (QPushButton* b :
         {NavFidelite.premier, NavFidelite.precedent, NavFidelite.suivant, NavFidelite.dernier})
        bas->addWidget(b);
    v->addLayout(bas);
    return p;
}

// Reads the pointers stored by the page builders, so it must run after all of them. Each chain
// stays inside one page, and Qt requires both widgets of a pair to be in the same window. History,
// follow-up and loyalty pages have no chain and keep the order in which their controls were made.
void TFrmAjoutModClient_2::ordreTabulation() {
    // Each page in the order of its fields; a radio group is passed through on its choices.
    const auto chaine = [this](std::initializer_list<QWidget*> ordre) {
        // Null marks the start of a chain: the first widget is only remembered, so three widgets
        // give two links and no chain is tied to the one before.
        QWidget* avant = nullptr;
        for (QWidget* w : ordre) {
            QList<QWidget*> suite = {w};
            // The group itself is replaced by its buttons. On the address page the order becomes
            // BtnAjoutCatJur, "Aucune", "Mle", "Mme", "M.", EdProspect. A group without items adds
            // nothing, and the chain joins its neighbours directly.
            if (auto* g = qobject_cast<TRadioGroup*>(w)) {
                suite.clear();
                for (int i = 0; i < g->Count(); ++i)
                    suite << g->Item(i);
            }
            for (QWidget* s : suite) {
                // Links have to be set from first to last: each call places the second widget
                // right after the first, so a later call must start from the widget just placed.
                if (avant)
                    setTabOrder(avant, s);
                avant = s;
            }
        }
    };
    // The order is not that of creation: after the prospect it crosses to the company data on the
    // right, then returns to the name and the address. The hidden lists are included because Tab
    // skips them while hidden and finds them in place once they are shown.
    chaine({EdCatJur,     BtnAjoutCatJur, RgCivilite,    EdProspect,      EdSiret,
            BtnAideSiret, EdTVAIntra,     EdOrigine,     BtnAjoutOrigine, EdAnneeCreation,
            CbxActif,     EdRaisoc,       EdAdresseLig1, EdAdresseLig2,   EdLieuDit,
            EdBP,         EdCodePostal,   EdListCP,      EdVille,         EdListVille,
            EdPays,       CbxAdrInconnue, CbxForcerCP});
    chaine({RgAdrFact, EdCliAdrFact1, EdCliAdrFact2, EdLieuDitFact, EdBPFact, EdCPFact, EdListCPFact,
            EdVilleFact, EdListVilleFact, EdPaysFact, CbxForcerCPFact});
    chaine({RgAdrLiv, EdCliAdrLiv1, EdCliAdrLiv2, EdLieuDitLiv, EdBPLiv, EdCPLiv, EdListCPLiv, EdVilleLiv,
            EdListVilleLiv, EdPaysLiv, CbxForcerCPLiv});
    // The phone row comes before the mobile and the fax, with each prefix ahead of its number, as
    // they stand on the page.
    chaine({EdSiteWeb, EdActivite, EdCliPRefTel, EdCliTel, EdPrefPort, EdCliPort, EdCliPRefFax, EdCliFax,
            EdRemise, EdModePaiement, BtnAjoutModePaiement, CbxPrgFidelite});
    chaine({GrdContacts, BtnCreerContact, BtnModifierContact, BtnSupprimerContact});
    // Runs down the left form, then down the right one. A new SAP field has to be added here too,
    // or Tab would reach it out of turn.
    chaine({CbxSAPActif,      CbxCivilite,     EdSAPNomNiass,   EdSAPNomUsage,     EdSAPPrenoms,
            EdSAPDateNaiss,   EdSAPPaysNaiss,  BtnSAPPaysNaiss, EdSAPCommuneNaiss, BtnSAPCommuneNaiss,
            EdSAPTelPort,     EdSAPMail,       EdSAPNumVoie,    EdSAPLettreVoie,   EdSAPTypeVoie,
            EdSAPLibelleVoie, EdSAPComplement, EdSAPLieuDit,    EdSAPCP,           EdSAPListCP,
            EdSAPCommune,     EdSAPListCommune});
    // The formatting bar is absent because Tab does not stop there: its tools and font list take
    // no focus, and the size list takes it by click only.
    chaine({EdDateEcheance, CbxRappel, EdNote, BtnImprimerNote});
    // The search fields come ahead of the grid, so the user can type a search and then Tab into
    // its results.
    chaine({EdRechTypeDoc, EdRechLibelleDoc, GrdDocuments, BtnVisualiser, BtnNumeriser, BtnRattacher,
            BtnSupprimerDoc});
}
