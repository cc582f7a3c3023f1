// The sales document data module: its components, made on first use, and the document record
// (new-record defaults, checks before posting, deletion, field rules and the reactions of the
// windows open on it).
#include "sales/core/MFactures.h"

#include "common/core/ChampsMemoire.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "sales/core/EtatDocument.h"
#include "sales/core/MFacturesInterne.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TPrefixe.h"

#include <QDate>

using namespace FacturesInterne;

namespace {
// The data sources of the module, each with its dataset; those that a typed control does not put
// in edit are look-ups.
struct DefSource {
    const char* source;
    const char* dataset;
    // Source() passes this inverted to SetAutoEdit, so a row that leaves it out gets a source
    // whose bound controls can start an edit by typing.
    bool lecture = false;
};
// Source() searches this table and derives the kind of dataset from its name: a prefix "Cds" goes
// to Cds(), anything else to Requete(). A dataset named here must therefore have a definition of
// the matching kind, otherwise asking for its source raises EDatabaseError.
const DefSource kSources[] = {
    {"DsFactures", "TblFactures"},
    {"DsLigDF", "TblLigDF"},
    {"DsTypeRemise", "QrTypeRemise", true},
    {"DsListeVille", "QrListeVille", true},
    {"DsCodePostaux", "QrCodePostaux", true},
    {"DsPays", "QrPays", true},
    {"DsCatJur", "QrCatJur", true},
    {"DsFactOpt", "TblFactOpt"},
    {"DsRechFactAC", "QrRechFactAC"},
    {"DsTypeArt", "QrTypeArt", true},
    {"DsBanque", "QrBanque"},
    {"DsRbtAvoir", "CdsRbtAvoir"},
    {"DsFactAss", "QrFactAss", true},
    {"DsTypePaiement", "QrTypePaiement"},
    {"DsClientMail", "CdsClientMail"},
    {"DsLigFactAff", "CdsLigFactAff"},
    {"DsArticles", "TblArticle", true},
    {"DsArtTarif", "QrArtTarif", true},
    {"DsIntervenant", "QrIntervenant", true},
    {"DsInterventions", "TblIntervention"},
    {"DsCdsInterventions", "CdsInterventions"},
    {"DsUnite", "QrUnite", true},
    {"DsControleCoherence", "QrControleCoherence", true},
    {"DsAideEntite", "QrAideEntite"},
    {"DsContrat", "CdsContrat"},
    {"DsTypeContrats", "QrTypeContrats", true},
    {"DsPeriodicite", "QrPeriodicite", true},
    {"DsContactCli", "TblContactCli"},
    {"DsCdsContactCli", "CdsContactCli", true},
    {"DsTaxeSejour", "TblTaxeSejour"},
    {"DsAcptRatt", "CdsAcptRatt"},
};

// The messages of a document type for a missing line and a missing due date.
struct TexteType {
    const char* type;
    const char* sansLigne;
    const char* sansEcheance;
    // Question asked before a deletion. Null means the document is deleted without one, as for AV.
    const char* suppression;
};
// A type without a row here passes ControleDocument() without the line and due date checks, and is
// deleted without a question. A null text switches off just the check it belongs to.
const TexteType kTextesTypes[] = {
    {"FA", "Vous devez renseigner au moins une ligne sur la facture",
     "Vous devez renseigner la date d'échéance pour le paiement de la facture",
     "Confirmez-vous la suppression de cette facture ?"},
    {"DV", "Vous devez renseigner au moins une ligne sur le devis",
     "Vous devez renseigner la date de fin de validité du devis",
     "Confirmez-vous la suppression de ce Devis ?"},
    {"BC", "Vous devez renseigner au moins une ligne sur le bon de commande",
     "Vous devez renseigner la date de livraison pour le bon de commande",
     "Confirmez-vous la suppression de ce bon de commande ?"},
    {"CO", "Vous devez renseigner au moins une ligne sur le contrat",
     "Vous devez renseigner la date d'échéance pour le paiement du contrat",
     "Confirmez-vous la suppression de ce contrat ?"},
    {"AV", "Vous devez renseigner au moins une ligne sur l'avoir", nullptr, nullptr},
};

// Exact, case-sensitive match on the type code. The result is null for a type outside the table,
// so callers test it before reading a message.
const TexteType* texteType(const QString& type) {
    for (const TexteType& t : kTextesTypes)
        if (type == QLatin1String(t.type))
            return &t;
    return nullptr;
}

} // namespace

// One shared object, built on the first call and returned by reference: what one caller sets in it
// is seen by the others.
DialoguesDocument& DialoguesDocumentFenetres() {
    static DialoguesDocument dialogues;
    return dialogues;
}

TMdFactures::TMdFactures(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdFactures"));
}

// The components are children of the module, and a deleted child leaves its parent's list. What
// this loop does not delete, the data sources included, is destroyed afterwards by the QObject
// base destructor, without a double deletion.
TMdFactures::~TMdFactures() {
    // Datasets first: the data sources listen to them.
    for (QObject* o : std::as_const(composants_))
        if (qobject_cast<TDataSet*>(o))
            delete o;
}

QString TMdFactures::type() const {
    return WTypeDoc;
}

// Lists the names from the definition tables without creating a component. Data sources are not
// part of the list.
QStringList TMdFactures::NomsComposants() {
    QStringList noms;
    for (const DefRequete& d : Requetes())
        noms << QString::fromLatin1(d.nom);
    for (const DefCds& d : FacturesInterne::Cds())
        noms << QString::fromLatin1(d.nom);
    return noms;
}

// ---------------------------------------------------------------------------------------------
// Components

TSQuery& TMdFactures::requete(const QString& nom, bool regles) {
    // A component is made once and then served from composants_. The flag regles counts only at
    // creation: if the first request for a name passes false, later calls, even through Requete(),
    // return that same query without its handlers.
    if (auto* q = qobject_cast<TSQuery*>(composants_.value(nom)))
        return *q;
    const DefRequete* def = DefinitionRequete(nom);
    if (!def)
        throw EDatabaseError(QStringLiteral("Requête inconnue : ") + nom);
    const QByteArray nomLatin = nom.toLatin1();
    // The marker %s is where a list condition goes; here it is emptied, which leaves the
    // unfiltered text. OuvrirListe() starts again from the definition and puts its own condition
    // there.
    const QString sql = QString::fromUtf8(def->sql).replace(QLatin1String("%s"), QString());
    // A definition that names a table yields a query that can write back, given its keys and
    // columns; the others are created from their SQL alone.
    TSQuery* q =
        def->table ? CreerRequeteCache(this, nomLatin.constData(), sql, def->table, def->cles, def->colonnes)
                   : CreerRequete(this, nomLatin.constData(), sql);
    // Registered before the handlers are attached, so that a request for the same name during that
    // wiring finds this query instead of creating a second one.
    composants_.insert(nom, q);
    if (!regles)
        return *q;
    if (nom == QLatin1String("TblFactures"))
        brancherDocument(*q);
    else if (nom == QLatin1String("TblFactOpt"))
        brancherOptions(*q);
    else if (nom == QLatin1String("TblTaxeSejour"))
        brancherTaxeSejour(*q);
    else if (nom == QLatin1String("QrCliAvoir_3"))
        q->AfterPost = [this](TDataSet&) { mettreDocumentEnSaisie(); };
    else if (nom == QLatin1String("TblContactCli"))
        q->OnNewRecord = ValeursContact;
    // The rows of a client the save creates: its code, when drawn, may be taken meanwhile.
    for (const char* client : {"QrClient", "QrCliAdrSiege", "QrCliAdr", "QrCliAdrFact", "QrCliTel"})
        if (nom == QLatin1String(client))
            codeClientTire_.Surveiller(*q, true);
    if (nom == QLatin1String("TblContactCli"))
        codeClientTire_.Surveiller(*q, false);
    return *q;
}

// A const reader cannot create the component, so it throws when TblFactures has not been requested
// yet. It does not check that the query is open or has a row.
const TSQuery& TMdFactures::document() const {
    auto* q = qobject_cast<TSQuery*>(composants_.value(QStringLiteral("TblFactures")));
    if (!q)
        throw EDatabaseError(QStringLiteral("Aucun document ouvert"));
    return *q;
}

TSQuery& TMdFactures::Requete(const QString& nom) {
    return requete(nom, true);
}

TClientDataSet& TMdFactures::Cds(const QString& nom) {
    if (auto* cds = qobject_cast<TClientDataSet*>(composants_.value(nom)))
        return *cds;
    const DefCds* def = DefinitionCds(nom);
    if (!def)
        throw EDatabaseError(QStringLiteral("Table en mémoire inconnue : ") + nom);
    auto* cds = new TClientDataSet(this);
    cds->setObjectName(nom);
    // The fields have to exist before the rest: the handlers attached below look them up by name,
    // and CreateDataSet() builds the table from them.
    CreerChampsMemoire(*cds, QString::fromLatin1(def->champs));
    composants_.insert(nom, cds);
    if (nom == QLatin1String("CdsLigFactAff"))
        brancherLignes(*cds);
    else if (nom == QLatin1String("CdsInterventions"))
        brancherInterventions(*cds);
    else if (nom == QLatin1String("CdsContactCli"))
        brancherContacts(*cds);
    else if (nom == QLatin1String("CdsContrat"))
        cds->FieldByName(QStringLiteral("TYPE_CONTRAT")).OnChange = [this](TField& f) {
            // A new contract type brings its usual periodicity from the database. The query is
            // closed first so that it runs again with the new parameter; when no row matches, the
            // periodicity already entered is kept.
            TSQuery& q = Requete(QStringLiteral("QrRechPeriodicite"));
            q.Close();
            q.ParamByName(QStringLiteral("TYPE_CONTRAT")).SetAsString(f.AsString());
            q.Open();
            if (!q.IsEmpty())
                f.DataSet()
                    .FieldByName(QStringLiteral("PERIODICITE_CONTRAT"))
                    .SetAsString(texte(q, "PERIODICITE"));
        };
    // The line index is declared before CreateDataSet() and selected after it, so that the lines
    // are walked in the order of DF_NB_LIG whatever the order of their insertion.
    if (nom == QLatin1String("CdsLigFactAff"))
        cds->AddIndex(QStringLiteral("Ordre"), QStringLiteral("DF_NB_LIG"));
    cds->CreateDataSet();
    if (nom == QLatin1String("CdsLigFactAff"))
        cds->SetIndexName(QStringLiteral("Ordre"));
    return *cds;
}

// Asking for a source also creates its dataset, with its handlers, when neither exists yet. A name
// missing from kSources raises EDatabaseError at the end.
TDataSource& TMdFactures::Source(const QString& nom) {
    if (auto* s = qobject_cast<TDataSource*>(composants_.value(nom)))
        return *s;
    for (const DefSource& d : kSources) {
        if (nom != QLatin1String(d.source))
            continue;
        const QString ds = QString::fromLatin1(d.dataset);
        TDataSet* dataset = ds.startsWith(QLatin1String("Cds")) ? static_cast<TDataSet*>(&Cds(ds))
                                                                : static_cast<TDataSet*>(&Requete(ds));
        const QByteArray n = nom.toLatin1();
        TSDataSource* source = CreerSource(this, n.constData(), dataset);
        source->SetAutoEdit(!d.lecture);
        composants_.insert(nom, source);
        // The handlers look at contexte_ when the event occurs, not when they are attached. A
        // window may thus be set or removed after the source was made, and each handler tests its
        // pointer before the call.
        if (nom == QLatin1String("DsFactures") || nom == QLatin1String("DsLigFactAff") ||
            nom == QLatin1String("DsContrat"))
            source->OnStateChange = [this](TDataSource&) { etatDocumentChange(); };
        else if (nom == QLatin1String("DsFactOpt"))
            source->OnStateChange = [this](TDataSource& s) {
                if (contexte_.Options)
                    contexte_.Options->EtatOptionsChange(s.DataSet() && enSaisie(*s.DataSet()));
            };
        else if (nom == QLatin1String("DsRechFactAC"))
            source->OnStateChange = [this](TDataSource& s) {
                if (contexte_.EditeurAcompte)
                    contexte_.EditeurAcompte->EtatAcompteChange(s.DataSet() && enSaisie(*s.DataSet()));
            };
        return *source;
    }
    throw EDatabaseError(QStringLiteral("Source de données inconnue : ") + nom);
}

// The accessors below are shorthands over Requete() and Cds(): the first call creates the
// component with its rules, later ones return the same object.
TSQuery& TMdFactures::TblFactures() {
    return Requete(QStringLiteral("TblFactures"));
}
TSQuery& TMdFactures::TblLigDF() {
    return Requete(QStringLiteral("TblLigDF"));
}
TSQuery& TMdFactures::TblFactOpt() {
    return Requete(QStringLiteral("TblFactOpt"));
}
TSQuery& TMdFactures::TblTaxeSejour() {
    return Requete(QStringLiteral("TblTaxeSejour"));
}
TSQuery& TMdFactures::TblIntervention() {
    return Requete(QStringLiteral("TblIntervention"));
}
TSQuery& TMdFactures::TblContactCli() {
    return Requete(QStringLiteral("TblContactCli"));
}
TSQuery& TMdFactures::QrCliAvoir_3() {
    return Requete(QStringLiteral("QrCliAvoir_3"));
}
TSQuery& TMdFactures::QrRechFactAC() {
    return Requete(QStringLiteral("QrRechFactAC"));
}
TClientDataSet& TMdFactures::CdsLigFactAff() {
    return Cds(QStringLiteral("CdsLigFactAff"));
}
TClientDataSet& TMdFactures::CdsInterventions() {
    return Cds(QStringLiteral("CdsInterventions"));
}
TClientDataSet& TMdFactures::CdsContactCli() {
    return Cds(QStringLiteral("CdsContactCli"));
}
TClientDataSet& TMdFactures::CdsContrat() {
    return Cds(QStringLiteral("CdsContrat"));
}

// ---------------------------------------------------------------------------------------------
// The document record

void TMdFactures::brancherDocument(TSQuery& q) {
    // The totals are the server's: a header written back never carries one read earlier.
    QStringList colonnes = QString::fromLatin1(kColonnesDocument).split(QLatin1Char(';'));
    colonnes.removeAll(QStringLiteral("DF_MONTANT"));
    // The update is addressed by number and type together, so both must identify the row: the same
    // number under another type is another document.
    q.UpdateObject()->SetColonnes(QStringLiteral("FACTDEV"),
                                  {QStringLiteral("DF_NUM"), QStringLiteral("DF_TYPE")}, colonnes);

    q.OnNewRecord = [this](TDataSet& ds) { TblFacturesNewRecord(ds); };
    q.BeforePost = [this](TDataSet& ds) { TblFacturesBeforePost(ds); };
    q.AfterPost = [this](TDataSet& ds) { TblFacturesAfterPost(ds); };
    q.BeforeDelete = [this](TDataSet& ds) { TblFacturesBeforeDelete(ds); };
    q.AfterDelete = [this](TDataSet& ds) { TblFacturesAfterDelete(ds); };
    q.AfterScroll = [this](TDataSet&) {
        if (contexte_.Liste)
            contexte_.Liste->MajBoutons();
    };
    // A cancelled edit may leave the cursor where it was, without a scroll, yet the list's buttons
    // still have to follow. This copies the handler just assigned, so it must come after it.
    q.AfterCancel = q.AfterScroll;
    // Field settings are laid down at each opening rather than once here, since OuvrirListe()
    // closes the query and replaces its SQL.
    q.AfterOpen = [this](TDataSet& ds) { champsDocument(ds); };
}

void TMdFactures::champsDocument(TDataSet& ds) {
    const std::pair<const char*, const char*> libelles[] = {
        {"DF_REF", "REFERENCE"},           {"CLI_RAISOC", "RAISON SOCIALE / NOM PRENOM"},
        {"CLI_ADR1", "ADRESSE"},           {"CLI_ADR2", "ADRESSE"},
        {"CLI_CP", "CODE POSTAL"},         {"CLI_VILLE", "VILLE"},
        {"COD_CIV", "CATEGORIE JURIDIQUE"}};
    for (const auto& [champ, libelle] : libelles)
        ds.FieldByName(QString::fromLatin1(champ)).SetDisplayLabel(QString::fromLatin1(libelle));
    for (const char* champ : {"DF_REMISE", "DF_ACOMPTE", "MNT_REMISE"})
        ds.FieldByName(QString::fromLatin1(champ)).SetDisplayFormat(QString::fromUtf8(kFormatMontant));
    ds.FieldByName(QStringLiteral("DF_MONTANT")).SetDisplayFormat(QStringLiteral("### ##0.00"));
    // The three sections of the format serve positive, negative and zero values: a loyalty
    // discount of 0 shows as a dash instead of 0.00. NB_DOC below follows the same pattern.
    ds.FieldByName(QStringLiteral("DF_REMISE_FID")).SetDisplayFormat(QStringLiteral("##0.00;-##0.00;-"));
    ds.FieldByName(QStringLiteral("NB_DOC")).SetDisplayFormat(QStringLiteral("### ##0;-### ##0;-"));
    ds.FieldByName(QStringLiteral("DF_DATE")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));

    ds.FieldByName(QStringLiteral("DF_DATE")).OnChange = [this](TField& f) { dateChangee(f); };
    ds.FieldByName(QStringLiteral("DF_TYPE_PAIEMENT")).OnChange = [this](TField& f) {
        typePaiementChange(f);
    };
    // Validation comes before the value is accepted, which is what lets acompteChange() refuse a
    // deposit by raising EAbort. The totals are refreshed in OnChange, once the new value is in
    // the field.
    ds.FieldByName(QStringLiteral("DF_ACOMPTE")).OnValidate = [this](TField& f) { acompteChange(f); };
    ds.FieldByName(QStringLiteral("DF_ACOMPTE")).OnChange = [this](TField&) {
        if (contexte_.Editeur)
            contexte_.Editeur->AfficherTotaux();
    };
    // CalculRemise() comes first and the loyalty points second, so that the points are worked out
    // after the discount has been processed.
    ds.FieldByName(QStringLiteral("DF_REMISE")).OnChange = [this](TField&) {
        CalculRemise();
        remiseChangee();
    };
    ds.FieldByName(QStringLiteral("DF_TYPE_REMISE")).OnChange = [this](TField&) {
        ChangerTypeRemise();
        remiseChangee();
    };
    // The date of payment or acceptance: blank while there is none, an empty text clears it.
    TField& reglee = ds.FieldByName(QStringLiteral("DF_DATE_REGLEE"));
    reglee.OnGetText = [](TField& f, QString& t, bool) {
        t = f.IsNull() ? QString() : f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    // Accepts the same dd/MM/yyyy form that OnGetText displays, so an untouched text reads back as
    // the same day. Spaces around it are ignored; an impossible day such as 31/02 raises an error
    // and leaves the field as it was. The time is set to midnight.
    reglee.OnSetText = [](TField& f, const QString& t) {
        if (t.trimmed().isEmpty()) {
            f.Clear();
            return;
        }
        const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            throw EDatabaseError(QStringLiteral("'%1' n'est pas une date correcte").arg(t));
        f.SetAsDateTime(QDateTime(d, QTime(0, 0)));
    };
}

void TMdFactures::TblFacturesNewRecord(TDataSet& ds) {
    // The defaults are values, not the user's changes: no field rule runs on them.
    THandlerGuard garde;
    // Without this, writing DF_DATE or DF_ACOMPTE below would run dateChangee() or acompteChange()
    // on a half-filled record, and could overwrite the due date or look for deposits.
    for (TField* f : ds.Fields())
        garde.DetachFieldEvents(*f);
    const QString t = type();
    const QDate aujourdhui = Clock::today();
    const QDateTime jour(aujourdhui, QTime(0, 0));
    // A placeholder until the document gets its number. TblFacturesBeforePost() compares with it
    // to decide whether the lines must take over the header's number.
    ecrire(ds, "DF_NUM", kNumTemporaire);
    ecrire(ds, "DF_TYPE", t);
    for (const char* c :
         {"DF_REF",         "CLI_CODE",       "CLI_RAISOC",       "CLI_ADR1",          "CLI_ADR2",
          "CLI_LIEU_DIT",   "CLI_BP",         "CLI_CP",           "CLI_VILLE",         "CLI_PAYS",
          "DF_COM",         "COD_CIV",        "DF_TYPE_PAIEMENT", "DF_FA_AV_ASS",      "DF_TEXTE_LIBRE",
          "NUM_BDC_CLIENT", "CLI_ADR1_FACT",  "CLI_ADR2_FACT",    "CLI_LIEU_DIT_FACT", "CLI_BP_FACT",
          "CLI_CP_FACT",    "CLI_VILLE_FACT", "CLI_PAYS_FACT"})
        ecrire(ds, c, QString());
    ecrire(ds, "DF_DATE", jour);
    for (const char* c :
         {"DF_REMISE", "DF_ACOMPTE", "MNT_REMISE", "DF_MONTANT", "DF_REMISE_FID", "MNT_REMISE_FID"})
        ecrire(ds, c, 0.0);
    for (const char* c : {"CIVILITE", "POINTS_FID", "CLI_ADR_FACT"})
        ecrire(ds, c, 0);
    ecrire(ds, "DF_TYPE_REMISE", QStringLiteral("A"));
    ecrire(ds, "DF_TYPE_REMISE_FID", QStringLiteral("A"));
    ecrire(ds, "TVA_NON_APPLIC", QStringLiteral("T"));
    ecrire(ds, "AVOIR_DEVIS", QStringLiteral("T"));
    for (const char* c :
         {"DF_REGLEE", "DF_ANNULEE", "DF_DEV_FACT", "ACPT_DV_FORC", "DF_DEBOURS", "DF_DEV_BDC", "REM_FID"})
        ecrire(ds, c, QStringLiteral("F"));
    // Left null, not filled with a date: the field's OnGetText shows null as a blank.
    ds.FieldByName(QStringLiteral("DF_DATE_REGLEE")).Clear();
    ecrire(ds, "ID_EXERCICE", WExercice);
    ecrire(ds, "DF_VALIDE", flag(TypeDevisOuCommande(t)));

    // The validity of a quote, the delivery of an order; today for the others.
    int jours = 0;
    if (t == QLatin1String("DV"))
        jours = ParamPref->DurValDev();
    else if (t == QLatin1String("BC"))
        jours = ParamPref->DurValBdc();
    // With a validity of 30 days, a quote made on 15 January falls due on 14 February. For types
    // other than DV and BC the count stays 0, which gives today.
    ecrire(ds, "DF_DATE_ECHEANCE", QDateTime(aujourdhui.addDays(jours), QTime(0, 0)));

    // Closed and reopened so that the current value is read for each new document. No row gives an
    // empty INT_CODE.
    TSQuery& intervenant = Requete(QStringLiteral("QrRechIntervenant"));
    intervenant.Close();
    intervenant.Open();
    ecrire(ds, "INT_CODE", intervenant.IsEmpty() ? QString() : texte(intervenant, "SP_INTERVENANT"));
    intervenant.Close();

    const TParamFidelite& fid = *ParamFid;
    // Mode 0 is a percentage and mode 1 an amount in euros; another mode has no unit. The first
    // programme takes precedence when both are active, and with neither active the unit stays
    // empty.
    const auto unite = [](int mode) {
        return mode == 0 ? QStringLiteral("%") : mode == 1 ? QStringLiteral("€") : QString();
    };
    QString uniteFid;
    if (fid.FidActif1())
        uniteFid = unite(fid.FidModeCalc1());
    else if (fid.FidActif2())
        uniteFid = unite(fid.FidModeCalc2());
    ecrire(ds, "DF_UNIT_REM_FID", uniteFid);
    // Called even with an empty unit, so that a unit shown for an earlier document does not remain
    // on screen.
    if (contexte_.Editeur)
        contexte_.Editeur->MontrerUniteFidelite(uniteFid);

    const QString societe = ParamEnt->EntRaisoc();
    QString entite = societe;
    // With several entities, the new document belongs to the one the list is filtered on, or to
    // the application's current entity when no list is attached. The value TOUTES, an empty filter
    // and the company itself all fall back to the company name.
    if (ParamGene->MultiEntites()) {
        const QString filtre =
            contexte_.Liste ? contexte_.Liste->EntiteFiltre() : ServicesPrincipale().EntiteCourante();
        if (filtre != QLatin1String("TOUTES") && filtre != societe && !filtre.isEmpty())
            entite = filtre;
    }
    ecrire(ds, "ENTITE_RAISOC", entite);
    if (contexte_.Editeur)
        contexte_.Editeur->MontrerEntite(entite != societe);
}

// Returns the first failed check, with its message and the control to go to, or nullopt when the
// document may be posted. The order is reference, lines, entity, due date, so the user sees one
// problem at a time. The reference and entity checks need an editor attached.
Controle TMdFactures::ControleDocument() {
    TDataSet& doc = TblFactures();
    const QString t = texte(doc, "DF_TYPE");
    if (contexte_.Editeur && ParamGene->SaisieReference())
        if (Controle c = ChampTexteRequis(doc.FieldByName(QStringLiteral("DF_REF")), {}, kEdReference))
            return c;
    const TexteType* textes = texteType(t);
    TSQuery& lignes = TblLigDF();
    // A line query that is closed counts as a document without lines. TblLigDF must therefore be
    // open on this document before the header is posted, even if the lines on screen are filled.
    if (textes && (!lignes.Active() || lignes.IsEmpty()))
        return Refus(u(textes->sansLigne));
    if (contexte_.Editeur && contexte_.Editeur->AutreEntite() && Vierge(texte(doc, "ENTITE_RAISOC")))
        return Refus(u("En cochant la case \"Autre Entité\", vous devez sélectionner l'entité à rattacher"),
                     {}, kEdAideEntite);
    // The due date is required for the types that have a text for it; AV has none and may be
    // posted without a date.
    if (textes && textes->sansEcheance && t != QLatin1String("AV") &&
        doc.FieldByName(QStringLiteral("DF_DATE_ECHEANCE")).IsNull())
        return Refus(u(textes->sansEcheance), {}, kEdDateEcheance);
    return std::nullopt;
}

// The messages come first, so that the window moves to the faulty control after the user has
// closed them. Without a window, just the messages are shown.
void TMdFactures::montrer(const EchecControle& echec, IFenetreDocument* fenetre) {
    for (const QString& m : echec.messages)
        MessageDlgErreur(m);
    if (fenetre)
        fenetre->MontrerControle(echec.controle);
}

void TMdFactures::TblFacturesBeforePost(TDataSet& ds) {
    // While enregistrement_ is set, the post belongs to a save already running: the checks are
    // skipped here, and TblFacturesAfterPost() does not start ecrireDocument() a second time.
    if (enregistrement_)
        return;
    TField& texteLibre = ds.FieldByName(QStringLiteral("DF_TEXTE_LIBRE"));
    // Reading the text and writing it back shows whether the field accepts its own content. When
    // that raises a database error, the text is replaced by an empty one and the post goes on.
    try {
        texteLibre.SetAsString(texteLibre.AsString());
    } catch (const EDatabaseError&) {
        texteLibre.SetAsString(QString());
    }
    // A document numbered already: its lines carry its number.
    const QString numero = texte(ds, "DF_NUM");
    TClientDataSet& lignes = CdsLigFactAff();
    // Lines still under another number are aligned with the header. Handlers and controls are off
    // meanwhile, so these edits neither trigger the line rules nor make the grid flicker. The
    // index chosen in Cds() is on DF_NB_LIG, so writing DF_NUM does not move a row during the
    // walk.
    if (numero != kNumTemporaire && lignes.Active()) {
        THandlerGuard garde;
        garde.DetachDataSetEvents(lignes);
        garde.DisableControls(lignes);
        for (lignes.First(); !lignes.Eof(); lignes.Next()) {
            if (texte(lignes, "DF_NUM") == numero)
                continue;
            lignes.Edit();
            ecrire(lignes, "DF_NUM", numero);
            lignes.Post();
        }
        lignes.First();
    }
    if (const Controle echec = ControleDocument()) {
        montrer(*echec, contexte_.Editeur);
        // EAbort stops the post without a further message, the user having just been told the
        // reason. The record is not written and stays in edit.
        throw EAbort();
    }
    // The global discount's amount as the document stands now, its lines and options included.
    const double remise = Montants().remiseGlobale;
    // The amount is written when it differs from the computed one, so a header that is already
    // right is left untouched. For the type Autre the stored amount is kept as it is.
    if (reel(ds, "MNT_REMISE") != remise && LireTypeRemise(texte(ds, "DF_TYPE_REMISE")) != TypeRemise::Autre)
        ecrire(ds, "MNT_REMISE", remise);
}

// Posting the header is what starts the save of the document, through ecrireDocument(). A post
// made during that save stops at the test below.
void TMdFactures::TblFacturesAfterPost(TDataSet&) {
    if (enregistrement_)
        return;
    ecrireDocument();
}

void TMdFactures::TblFacturesBeforeDelete(TDataSet& ds) {
    const QString t = texte(ds, "DF_TYPE");
    const TexteType* textes = texteType(t);
    // A refusal raises EAbort before a detail query has been touched, so the document remains
    // whole.
    if (textes && textes->suppression && !MessageDlgInfoAsk(u(textes->suppression), QString()))
        throw EAbort();
    // Whatever its type, a document goes with its lines, interventions, options and tourist tax.
    const QString numero = texte(ds, "DF_NUM");
    // These queries may be closed or still open on another document. Each is reopened on the
    // number and type being deleted, otherwise the loop below would remove the wrong rows.
    for (TSQuery* q : {&TblLigDF(), &TblIntervention(), &TblFactOpt()}) {
        q->Close();
        q->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
        q->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
        q->Open();
    }
    // The tourist tax is looked up by fiscal year as well as by number and type, hence its own
    // block.
    TSQuery& taxe = TblTaxeSejour();
    taxe.Close();
    taxe.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(entier(ds, "ID_EXERCICE"));
    taxe.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    taxe.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
    taxe.Open();
    // Detached so that the rules attached to these tables do not react to each row removed, for
    // instance by refreshing a window or changing the header that is about to go.
    THandlerGuard garde;
    for (TSQuery* q : {&TblLigDF(), &TblIntervention(), &TblFactOpt(), &TblTaxeSejour()}) {
        garde.DetachDataSetEvents(*q);
        // Goes back to the first row after each deletion until none is left; stepping forward with
        // Next() after a deletion would skip rows.
        while (!q->IsEmpty()) {
            q->First();
            q->Delete();
        }
    }
}

// Runs once the header row is gone, after the details were removed in TblFacturesBeforeDelete();
// ecrireSuppression() then takes over.
void TMdFactures::TblFacturesAfterDelete(TDataSet&) {
    ecrireSuppression();
}

void TMdFactures::mettreDocumentEnSaisie() {
    // A change made beside the header, such as a post of QrCliAvoir_3, must put the document in
    // edit so that it is saved with it. This must not happen while a save is running or while the
    // document is just being viewed.
    if (enregistrement_ || contexte_.ModeConsultation)
        return;
    TSQuery& doc = TblFactures();
    // Edit() is called from browse alone: a record being inserted or edited already is in the
    // right state, and an empty query has no row to edit.
    if (doc.Active() && doc.State() == TDataSetState::dsBrowse && !doc.IsEmpty())
        doc.Edit();
}

// A new global discount: the loyalty points of an unpaid document of a client in the programme
// are computed again.
void TMdFactures::remiseChangee() {
    if (!ParamFid->FidActif1() || !contexte_.Editeur)
        return;
    const TDataSet& doc = TblFactures();
    if (MdBaseFactDev->ClientFidelite(texte(doc, "CLI_CODE"), texte(doc, "REM_FID"), texte(doc, "COD_CIV")) &&
        texte(doc, "DF_REGLEE") == QLatin1String("F"))
        contexte_.Editeur->RecalculerFidelite();
}

void TMdFactures::etatDocumentChange() {
    if (contexte_.Editeur)
        contexte_.Editeur->EtatDocumentChange();
}

// ---------------------------------------------------------------------------------------------
// Field rules of the header

void TMdFactures::dateChangee(TField& f) {
    const QString t = texte(f.DataSet(), "DF_TYPE");
    // Quotes and orders keep the date given by their validity or delivery delay; a new date
    // recomputes the due date for FA and CO.
    if (t != QLatin1String("FA") && t != QLatin1String("CO"))
        return;
    TSQuery& client = Requete(QStringLiteral("QrClient"));
    // Without a client there is no payment term to apply, so the due date stays as it is.
    if (!client.Active() || Vierge(texte(f.DataSet(), "CLI_CODE")))
        return;
    TSQuery& mode = Requete(QStringLiteral("QrModePaiement"));
    // The term is looked up from the client's payment type, not from the one on the document,
    // whereas typePaiementChange() uses the document's. A client query without a row searches with
    // an empty code, and if no term is found the due date equals the document date.
    mode.Close();
    mode.ParamByName(QStringLiteral("DF_TYPE_PAIEMENT"))
        .SetAsString(client.IsEmpty() ? QString() : texte(client, "DF_TYPE_PAIEMENT"));
    mode.Open();
    const QDate date = f.AsDate();
    // One rule for every due date: the payment term's.
    const QDate echeance = mode.IsEmpty() ? date
                                          : CalculDateEcheance(texte(mode, "FIN_MOIS"), entier(mode, "JOURS"),
                                                               entier(mode, "CHOIX"), date);
    mode.Close();
    // An invalid result, as when the document date has been cleared and no term applies, leaves
    // the previous due date in place.
    if (echeance.isValid())
        ecrire(f.DataSet(), "DF_DATE_ECHEANCE", QDateTime(echeance, QTime(0, 0)));
}

void TMdFactures::typePaiementChange(TField& f) {
    TDataSet& doc = f.DataSet();
    const QString t = texte(doc, "DF_TYPE");
    if (t != QLatin1String("FA") && t != QLatin1String("CO"))
        return;
    TSQuery& mode = Requete(QStringLiteral("QrModePaiement"));
    mode.Close();
    mode.ParamByName(QStringLiteral("DF_TYPE_PAIEMENT")).SetAsString(f.AsString());
    mode.Open();
    const bool trouve = !mode.IsEmpty();
    // When the payment type is unknown, the calculation still runs, with an empty month-end flag
    // and zeros. The starting point is the document date, so this handler and dateChangee()
    // complement each other: one reacts to the term, the other to the date.
    const QDate echeance = CalculDateEcheance(
        trouve ? texte(mode, "FIN_MOIS") : QString(), trouve ? entier(mode, "JOURS") : 0,
        trouve ? entier(mode, "CHOIX") : 0, doc.FieldByName(QStringLiteral("DF_DATE")).AsDate());
    mode.Close();
    if (echeance.isValid())
        ecrire(doc, "DF_DATE_ECHEANCE", QDateTime(echeance, QTime(0, 0)));
}

// Compares the deposit entered with the deposit invoices already attached to the document. It can
// create one for the difference, inform the user, or refuse the value with EAbort. Without an
// editor it does nothing.
void TMdFactures::acompteChange(TField& f) {
    if (!contexte_.Editeur)
        return;
    TDataSet& doc = f.DataSet();
    const double acompte = f.AsFloat();
    TSQuery& acomptes = QrRechFactAC();
    // Opened on the first validation and then reused. Code that creates or removes a deposit, or
    // moves to another document, has to close or refresh this query, or the sum below is taken
    // from old rows.
    if (!acomptes.Active()) {
        acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(texte(doc, "DF_NUM"));
        acomptes.Open();
    }
    // With no deposit yet, an invoice with a positive amount gets one for the whole sum. For other
    // types the amount is accepted without creating anything.
    if (acomptes.IsEmpty()) {
        if (texte(doc, "DF_TYPE") == QLatin1String("FA") && acompte > 0)
            CreerAcompteSurFacture(acompte);
        return;
    }
    // Tested after rounding to cents, so 0.004 counts as zero. The value is accepted: the user is
    // told that the existing deposit invoice has to be cancelled separately.
    if (arrondi(acompte, 2) == 0) {
        MessageDlgInfo(
            u("Attention, une facture d'acompte existe pour cette facture, vous devrez annuler cette "
              "facture"));
        return;
    }
    double existants = 0;
    for (acomptes.First(); !acomptes.Eof(); acomptes.Next())
        existants += reel(acomptes, "DF_MONTANT");
    existants = arrondi(existants, 2);
    // With deposits of 100 and 50, entering 200 offers a new one of 50, entering 150 changes
    // nothing and entering 120 is refused below. Answering no to the offer keeps the 200 but
    // creates nothing. Both sides are rounded to cents so that binary residues of the sum cannot
    // make equal amounts differ.
    if (existants < arrondi(acompte, 2)) {
        const QString format = QString::fromUtf8(kFormatEuros);
        if (MessageDlgInfoAsk(u("Un acompte d'un montant de ") + core::formatFloat(format, existants) +
                                  u(" existe, voulez-vous créer un nouvel acompte d'un montant de ") +
                                  core::formatFloat(format, arrondi(acompte - existants, 2)) + u(" ?"),
                              QString()))
            CreerAcompteSurFacture(arrondi(acompte - existants, 2));
    } else if (existants > arrondi(acompte, 2)) {
        MessageDlgErreur(
            u("Vous ne pouvez pas saisir un montant d'acompte inférieur aux acomptes déjà créés sur la "
              "facture"));
        throw EAbort();
    }
}

// ---------------------------------------------------------------------------------------------
// The list and the hand-overs to the editor

void TMdFactures::OuvrirListe(int exercice, const QString& typeRecettes, const QDate& debut, const QDate& fin,
                              const QString& condition, const QVariantMap& valeurs, const OrdreListe& ordre,
                              int dernieres) {
    TSQuery& q = TblFactures();
    q.Close();
    const QString t = type();
    // Quotes and orders are listed over every fiscal year.
    const bool tousExercices = t == QLatin1String("DV") || t == QLatin1String("BC");
    const DefRequete* def = DefinitionRequete(QStringLiteral("TblFactures"));
    // Builds the sort for the alias given, with the number as tie-breaker, newest first. The flag
    // inverse flips both directions: for X.DF_DATE ascending it gives "X.DF_DATE ASC, X.DF_NUM
    // DESC", and inverted "X.DF_DATE DESC, X.DF_NUM ASC". Sorting on the number itself needs no
    // tie-breaker.
    const auto tri = [&ordre](const QString& x, bool inverse) {
        const auto sens = [inverse](bool descendant) {
            return descendant != inverse ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
        };
        QString t = QString(ordre.expression).replace(QLatin1String("X."), x) + sens(ordre.descendant);
        if (ordre.expression != QLatin1String("X.DF_NUM"))
            t += QStringLiteral(", ") + x + QStringLiteral("DF_NUM") + sens(true);
        return t;
    };
    QString sql =
        QString::fromUtf8(tousExercices ? kSqlListeDevis : def->sql).replace(QLatin1String("%s"), condition);
    // The texts end on their number order, which the order asked replaces.
    sql.chop(QStringLiteral("ORDER BY X.DF_NUM DESC").size());
    // To keep the last rows of the list, the inner query sorts backwards and ROWS takes the first
    // ones; the outer query puts them back in the requested order. With 50 and an ascending date,
    // the inner part picks the 50 latest documents and the outer one shows them from oldest to
    // newest. The limit is filled into its own literal, so a percent sign in the condition is not
    // touched.
    if (dernieres > 0)
        sql = QStringLiteral("SELECT Y.* FROM (") + sql + QStringLiteral("ORDER BY ") +
              tri(QStringLiteral("X."), true) + QStringLiteral(" ROWS %1) Y ORDER BY ").arg(dernieres) +
              tri(QStringLiteral("Y."), false);
    else
        sql += QStringLiteral("ORDER BY ") + tri(QStringLiteral("X."), false);
    q.SetSQL(sql);
    // Parameters are set after SetSQL(), since they belong to the new text.
    q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
    // The text used for quotes and orders is not given a fiscal year, a second type or a period,
    // so these arguments are ignored for them.
    if (!tousExercices) {
        q.ParamByName(QStringLiteral("DF_TYPE_2")).SetAsString(typeRecettes);
        q.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(exercice);
        q.ParamByName(QStringLiteral("DATE_DEB")).SetAsDateTime(QDateTime(debut, QTime(0, 0)));
        // The end of the period is the last second of its day, so that a document dated that day
        // with a time is still listed.
        q.ParamByName(QStringLiteral("DATE_FIN")).SetAsDateTime(QDateTime(fin, QTime(23, 59, 59)));
    }
    // The condition brings its own named parameters, and valeurs supplies them: each key must be
    // the name of a parameter present in the final SQL.
    for (auto it = valeurs.begin(); it != valeurs.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
}

void TMdFactures::CreerDocument() {
    // What an earlier document left for its save never reaches this one.
    appels_.clear();
    // The flags are set before Insert(), because the change of state can reach the windows through
    // the sources' handlers, and these must already find the new mode.
    contexte_.ChangementEtat = false;
    contexte_.ModeConsultation = false;
    contexte_.ModeCreation = true;
    // Insert() fills the record through TblFacturesNewRecord(). The two calls after it need that
    // record, OuvrirOptionsEtTaxe() reading its number, type and fiscal year to open the details.
    TblFactures().Insert();
    ChargerLignesDocument();
    OuvrirOptionsEtTaxe();
}

void TMdFactures::ModifierDocument() {
    appels_.clear();
    contexte_.ChangementEtat = false;
    contexte_.ModeConsultation = false;
    contexte_.ModeCreation = false;
    // Works on the row the list stands on, so the cursor must be on the document to change before
    // this is called.
    TblFactures().Edit();
    ChargerLignesDocument();
    OuvrirOptionsEtTaxe();
}

void TMdFactures::VisualiserDocument() {
    appels_.clear();
    contexte_.ChangementEtat = false;
    // The header is left in browse, and this flag keeps mettreDocumentEnSaisie() from opening an
    // edit while the document is viewed.
    contexte_.ModeConsultation = true;
    contexte_.ModeCreation = false;
    ChargerLignesDocument();
    OuvrirOptionsEtTaxe();
}

// Opens the options, and the tourist tax if it is managed, for the current header record. Both are
// closed first because they may still hold an earlier document's rows.
void TMdFactures::OuvrirOptionsEtTaxe() {
    TDataSet& doc = TblFactures();
    TSQuery& options = TblFactOpt();
    options.Close();
    options.ParamByName(QStringLiteral("DF_NUM")).SetAsString(texte(doc, "DF_NUM"));
    options.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(texte(doc, "DF_TYPE"));
    options.Open();
    // Without tourist tax management the tax query is left as it is here, while a deletion opens
    // it regardless, to remove rows entered when the option was on.
    if (!ParamGene->GestionTs())
        return;
    TSQuery& taxe = TblTaxeSejour();
    taxe.Close();
    taxe.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(entier(doc, "ID_EXERCICE"));
    taxe.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(texte(doc, "DF_TYPE"));
    taxe.ParamByName(QStringLiteral("DF_NUM")).SetAsString(texte(doc, "DF_NUM"));
    taxe.Open();
}
