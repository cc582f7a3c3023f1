/*
 * Holds one client's card in cached datasets: the client row, current in the list's query, and
 * satellite rows tied to it by CLI_CODE. The constructor creates the datasets, then wires the
 * rules as handlers on them. Posting an address, phone or contact row puts the client row into
 * edit, so a save comes down to posting the client: EnregistrerClient posts the satellites first,
 * then the client, whose AfterPost calls ecrire to write the caches. FEnregistrement is raised
 * meanwhile, so posts made by the save start no second one. FCliSapActif decides whether the
 * registration row takes part.
 */
#include "clients/core/MClient.h"

#include "clients/core/MNote.h"
#include "common/core/ChampsMemoire.h"

#include "clients/core/ListeClients.h"

#include "clients/core/MClientInterne.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Clients.h"
#include "db/procedures/Suppressions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/Clock.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDate>
#include <utility>

using namespace ClientInterne;

namespace {
// The columns written back to CLIENT. The list's query also brings columns of other tables
// (postcode, town, number of documents), so the cached update is limited to these names; a further
// CLIENT column must be added here to be saved.
const QString kColonnesClient = QStringLiteral(
    "CLI_CODE;COD_CIV;CLI_RAISOC;CLI_ACTIVITE;CLI_SITE_WEB;CLI_REMISE;CLI_ADR_F;CLI_ADR_FACT;"
    "DF_TYPE_PAIEMENT;CIVILITE;CODE_PROSPECT;ACTIF;SIRET;NUM_TVA_INTRA;PRG_FIDELITE;CLI_ORIGINE;"
    "CLI_ANNEE_CREATION");

// The "%s" slot takes the list window's filter on the derived table D.
const QString kColonnesAdresse = QStringLiteral(
    "CLI_CODE;CLI_ADR1;CLI_ADR2;CLI_LIEU_DIT;CLI_BP;CLI_CP;CLI_VILLE;CLI_PAYS;ADR_INCONNUE;ADR_FORCEE;"
    "CLI_LAT;CLI_LONG;CLI_KMS;CLI_TEMPS_TRAJET;CODE_CANTON");
// %1 takes kColonnesAdresse with its semicolons turned into commas: one list gives both the
// columns read and the columns written, so the two cannot drift apart.
const QString kSqlAdrSiege = QStringLiteral("SELECT %1 FROM CLI_ADR_SIEGE WHERE CLI_CODE = :CLI_CODE");
const QString kSqlAdr = QStringLiteral("SELECT %1 FROM CLI_ADR WHERE CLI_CODE = :CLI_CODE");
// The invoicing address is read without position, distance or canton, and its address columns end
// in _FACT. That is why it has its own defaults in valeursAdresseFact instead of sharing
// valeursAdresse.
const QString kSqlAdrFact = QStringLiteral(
    "SELECT CLI_CODE, CLI_ADR1_FACT, CLI_ADR2_FACT, CLI_LIEU_DIT_FACT, CLI_BP_FACT, CLI_CP_FACT, "
    "CLI_VILLE_FACT, CLI_PAYS_FACT, ADR_INCONNUE, ADR_FORCEE FROM CLI_ADR_FACT WHERE CLI_CODE = :CLI_CODE");
const QString kSqlTel = QStringLiteral(
    "SELECT CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_FAX, CLI_FAX, CLI_PREF_PORT, CLI_PORT "
    "FROM CLI_TEL WHERE CLI_CODE = :CLI_CODE");
const QString kSqlContacts = QStringLiteral(
    "SELECT CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_MAIL, CLI_PREF_TEL, CLI_TEL, CLI_FAX, "
    "CLI_PREF_PORT, CLI_PORT, CLI_CIVILITE, ENVOI_FACT FROM CONTACT_CLIENT WHERE CLI_CODE = :CLI_CODE "
    "ORDER BY CLI_INTERLOCUTEUR");
// The companion program's status columns are read, never written from here.
const QString kColonnesSAP = QStringLiteral(
    "CLI_CODE;ID_CLIENT_URSSAF;CIVILITE;NOMNAISSANCE;NOMUSAGE;PRENOMS;DATENAISSANCE;CODEPAYSNAISSANCE;"
    "LIBPAYSNAISSANCE;DEPARTEMENTNAISSANCE;CODECOMMUNENAISSANCE;LIBELLECOMMUNENAISSANCE;"
    "TELEPHONEPORTABLE;ADRESSEMAIL;NUMEROVOIE;LETTREVOIE;CODETYPEVOIE;LIBELLEVOIE;COMPLEMENT;LIEUDIT;"
    "CODEPOSTAL;LIBELLECOMMUNE;CODECOMMUNE;CODEPAYS;ACTIF;FORCER_CP");
// The columns ending in _DP are read here but are absent from kColonnesSAP, which keeps them out
// of the update. A column that is to be saved must stand in both texts.
const QString kSqlSAP = QStringLiteral(
    "SELECT CLI_CODE, ID_CLIENT_URSSAF, CIVILITE, NOMNAISSANCE, NOMUSAGE, PRENOMS, DATENAISSANCE, "
    "CODEPAYSNAISSANCE, LIBPAYSNAISSANCE, DEPARTEMENTNAISSANCE, CODECOMMUNENAISSANCE, "
    "LIBELLECOMMUNENAISSANCE, TELEPHONEPORTABLE, ADRESSEMAIL, NUMEROVOIE, LETTREVOIE, CODETYPEVOIE, "
    "LIBELLEVOIE, COMPLEMENT, LIEUDIT, CODEPOSTAL, LIBELLECOMMUNE, CODECOMMUNE, CODEPAYS, ACTIF, "
    "FORCER_CP, STATUT_DP, STATUT_CODE_DP, STATUT_MESSAGE_DP, DATE_DP FROM CLI_SAP WHERE CLI_CODE = "
    ":CLI_CODE");
const QString kSqlNote = QStringLiteral(
    "SELECT CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_NOTE_DATE_MOD, CLI_NOTE_DATE_ECHEANCE, CLI_NOTE_RAPPEL, "
    "CLI_COMMENTAIRE, PRIORITE, STATUS FROM CLI_NOTES WHERE CLI_CODE = :CLI_CODE");
const QString kColonnesSuivi = QStringLiteral("ID;CLI_CODE;CLI_COMMENTAIRE;CLI_RESUME;CLI_SUIV_DATE_CREAT;"
                                              "CLI_SUIV_DATE_MOD;CLI_SUIV_DF_NUM;CLI_SUIV_FACT;"
                                              "CLI_SUIV_TPS_PASSE;CLI_SUIV_TPS_UNIT;CLI_TYPE_SUIVI;STATUS");
// STATUT and SUIVI come from the joined tables, so kColonnesSuivi leaves them out of the update.
// The left joins keep a follow-up whose status or type is null or matches no row.
const QString kSqlSuivis = QStringLiteral(
    "SELECT S.*, T.STATUT, U.SUIVI FROM CLI_SUIV S LEFT JOIN STATUT T ON T.ID = S.STATUS "
    "LEFT JOIN SUIVI U ON U.ID = S.CLI_TYPE_SUIVI WHERE S.CLI_CODE = :CLI_CODE ORDER BY S.ID DESC");
const QString kSqlMailClient =
    QStringLiteral("SELECT CLI_CODE, DATE_MAIL, MESSAGE_ID, FROM_MAIL, SUBJECT, RECEPT FROM MAIL_CLIENT "
                   "WHERE CLI_CODE = :CLI_CODE ORDER BY DATE_MAIL DESC");
// The %s slot stands after the client condition, so a filter put there must begin with AND.
// creerComposants empties it, FiltreDocuments fills it. In SQL a null CHEMIN or FICHIER makes
// CHEMIN_COMPLET null as well.
const QString kSqlDocuments = QStringLiteral(
    "SELECT D.*, D.CHEMIN || D.FICHIER AS CHEMIN_COMPLET FROM DOCUMENTS D WHERE D.CLI_CODE = :CLI_CODE "
    "%s ORDER BY D.ID DESC");
const QString kSqlFidClient = QStringLiteral(
    "SELECT * FROM FID_CLIENT WHERE CLI_CODE = :CLI_CODE ORDER BY ID_EXERCICE, ID_RECETTE DESC");
// Only contacts whose ENVOI_FACT is 'T' are kept. The comparison on CLI_MAIL also drops a null
// address, because a comparison with null is not true in SQL.
const QString kSqlClientMail =
    QStringLiteral("SELECT CLI_MAIL FROM CONTACT_CLIENT WHERE CLI_CODE = :CLI_CODE AND ENVOI_FACT = 'T' "
                   "AND CLI_MAIL <> '' ORDER BY CLI_INTERLOCUTEUR");
// Display texts of the contacts: each empty value reads "Non renseigné".

// Anything that names the client and holds money or documents keeps it.
const QString kSqlClientUtilise =
    QStringLiteral("SELECT FIRST 1 1 FROM RDB$DATABASE WHERE "
                   "EXISTS (SELECT 1 FROM FACTDEV F WHERE F.CLI_CODE = :CLI_CODE) "
                   "OR EXISTS (SELECT 1 FROM FACTACT A WHERE A.CLI_CODE = :CLI_CODE) "
                   "OR EXISTS (SELECT 1 FROM CONTRATS O WHERE O.CLI_CODE = :CLI_CODE) "
                   "OR EXISTS (SELECT 1 FROM RECETTE R WHERE R.RC_CLI_CODE = :CLI_CODE)");
const QString kSqlCodeExiste = QStringLiteral("SELECT CLI_CODE FROM CLIENT WHERE CLI_CODE = :CLI_CODE");
const QString kSqlCodesPrefixe =
    QStringLiteral("SELECT CLI_CODE FROM CLIENT WHERE CLI_CODE STARTING WITH :PREFIXE");

const QString kMsgConfirmSuppression = QStringLiteral("Confirmez-vous la suppression de ce client ?");
const QString kMsgClientUtilise =
    QStringLiteral("Ce client est utilisé dans une ou plusieurs factures,<B> Suppression Impossible</B>");
const QString kMsgNouveauCodeObligatoire =
    QStringLiteral("Le nouveau code client est <B> obigatoire </B>, veuillez vérifier votre saisie");
const QString kMsgNouveauCodeExiste = QStringLiteral(
    "Le numéro du code client que vous avez saisi existe déjà, veuillez vérifier votre saisie");
const QString kCtrlNouveauCode = QStringLiteral("EdNouveauCode");

// The head-office columns that the other two addresses follow. Each name must exist in CLI_ADR,
// and with "_FACT" added in CLI_ADR_FACT, or copierSiege asks for a field that is not there.
// ADR_FORCEE and ADR_INCONNUE are not in the list: each address keeps its own.
const char* const kColonnesSiegeCopiees[] = {"CLI_ADR1", "CLI_ADR2",  "CLI_LIEU_DIT", "CLI_BP",
                                             "CLI_CP",   "CLI_VILLE", "CLI_PAYS"};

QString S(const char* nom) {
    return QString::fromLatin1(nom);
}

// The delivery and invoicing rows follow the head office: the same names, "_FACT" for invoicing.
QString colonneFact(const QString& colonne) {
    // CLI_CP gives CLI_CP_FACT. It holds for the names of kColonnesSiegeCopiees; ADR_FORCEE, for
    // one, has no such twin in the invoicing query.
    return colonne + QStringLiteral("_FACT");
}
} // namespace

// One dialog function shared by the whole program, handed out by reference so that a caller can
// assign it. It is empty until then, and calling an empty std::function throws, so test it first.
std::function<QString(const QString& proposition, int longueurMax)>& TMdClient::DialogueCodeClient() {
    static std::function<QString(const QString&, int)> dialogue;
    return dialogue;
}

TMdClient::TMdClient(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdClient"));
    // The datasets must exist before brancherRegles, which sets handlers on them through their
    // pointers.
    creerComposants();
    brancherRegles();
}

TMdClient::~TMdClient() {}

void TMdClient::creerComposants() {
    // The arrays are named because constData() points into them: they must outlive the calls that
    // receive the pointer.
    const QByteArray client = kColonnesClient.toLatin1();
    const QByteArray adresse = kColonnesAdresse.toLatin1();
    // Only the text of the unfiltered query is taken here; no parameter is bound and nothing is
    // opened. FiltreClients later replaces the text and binds the values that go with it.
    TblClient = CreerRequeteCache(this, "TblClient", RequeteListeClients(TousLesClients()).sql, "CLIENT",
                                  "CLI_CODE", client.constData());
    // The cast relies on CreerRequeteCache giving the query a TSUpdateSQL as its update object;
    // the same holds for the other Upd members below.
    UpdClient = static_cast<TSUpdateSQL*>(TblClient->UpdateObject());
    TblCliAdrSiege = CreerRequeteCache(this, "TblCliAdrSiege",
                                       kSqlAdrSiege.arg(QString(kColonnesAdresse).replace(';', ',')),
                                       "CLI_ADR_SIEGE", "CLI_CODE", adresse.constData());
    UpdCliAdrSiege = static_cast<TSUpdateSQL*>(TblCliAdrSiege->UpdateObject());
    TblCliAdr = CreerRequeteCache(this, "TblCliAdr", kSqlAdr.arg(QString(kColonnesAdresse).replace(';', ',')),
                                  "CLI_ADR", "CLI_CODE", adresse.constData());
    UpdCliAdr = static_cast<TSUpdateSQL*>(TblCliAdr->UpdateObject());
    TblCliAdrFact = CreerRequeteCache(this, "TblCliAdrFact", kSqlAdrFact, "CLI_ADR_FACT", "CLI_CODE");
    UpdCliAdrFact = static_cast<TSUpdateSQL*>(TblCliAdrFact->UpdateObject());
    TblCliTel = CreerRequeteCache(this, "TblCliTel", kSqlTel, "CLI_TEL", "CLI_CODE");
    UpdCliTel = static_cast<TSUpdateSQL*>(TblCliTel->UpdateObject());
    // A client has several contacts, so the code alone does not identify a row: the contact's name
    // is part of the key. brancherRegles names the same two columns for its error messages; change
    // both together.
    TblContactCli = CreerRequeteCache(this, "TblContactCli", kSqlContacts, "CONTACT_CLIENT",
                                      "CLI_CODE;CLI_INTERLOCUTEUR");
    UpdContactCli = static_cast<TSUpdateSQL*>(TblContactCli->UpdateObject());
    const QByteArray sap = kColonnesSAP.toLatin1();
    TblcliSAP = CreerRequeteCache(this, "TblcliSAP", kSqlSAP, "CLI_SAP", "CLI_CODE", sap.constData());
    UpdCliSAP = static_cast<TSUpdateSQL*>(TblcliSAP->UpdateObject());
    UpdCliSAP->setObjectName(QStringLiteral("UpdCliSAP"));
    TblSuiviNote =
        CreerRequeteCache(this, "TblSuiviNote", kSqlNote, "CLI_NOTES", "CLI_CODE;CLI_NOTE_DATE_CREAT");
    UpdSuiviNote = static_cast<TSUpdateSQL*>(TblSuiviNote->UpdateObject());
    const QByteArray suivi = kColonnesSuivi.toLatin1();
    // Keyed by ID alone, unlike the satellites. The follow-ups are not in satellites() or
    // aEcrire(), so the client's save does not write them.
    TblSuiviCli = CreerRequeteCache(this, "TblSuiviCli", kSqlSuivis, "CLI_SUIV", "ID", suivi.constData());
    UpdCliSuivi = static_cast<TSUpdateSQL*>(TblSuiviCli->UpdateObject());
    UpdCliSuivi->setObjectName(QStringLiteral("UpdCliSuivi"));
    TblMailClient = CreerRequete(this, "TblMailClient", kSqlMailClient);
    // The documents start with no extra filter. CHEMIN_COMPLET is computed by the query and
    // therefore stays out of the columns to write.
    QrDocuments = CreerRequeteCache(
        this, "QrDocuments", QString(kSqlDocuments).replace(QStringLiteral("%s"), QString()), "DOCUMENTS",
        "ID", "ID;TYPE_DOC;LIBELLE;CHEMIN;FICHIER;DF_NUM;DF_TYPE;CLI_CODE;CLI_RAISOC");
    UpdDocuments = static_cast<TSUpdateSQL*>(QrDocuments->UpdateObject());
    QrFidClient = CreerRequeteCache(this, "QrFidClient", kSqlFidClient, "FID_CLIENT",
                                    "CLI_CODE;DF_NUM;DF_TYPE;ID_EXERCICE;ID_RECETTE");
    UpdFidClient = static_cast<TSUpdateSQL*>(QrFidClient->UpdateObject());

    // From here on the queries are plain ones, without an update object: they feed look-ups,
    // displays and printing and write nothing back.
    QrCatJur = CreerRequete(this, "QrCatJur", QStringLiteral("SELECT * FROM CIVILITES ORDER BY CODE_CIV"));
    QrTypePaiement = CreerRequete(this, "QrTypePaiement",
                                  QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    QrProspect = CreerRequete(this, "QrProspect", QStringLiteral("SELECT * FROM PROSPECT ORDER BY LIBELLE"));
    QrOrigine =
        CreerRequete(this, "QrOrigine", QStringLiteral("SELECT * FROM ORIGINE_CLIENT ORDER BY ORIGINE"));
    QrPays = CreerRequete(this, "QrPays",
                          QStringLiteral("SELECT CODE_ISO, LIB_PAYS, PAYS_UE FROM PAYS ORDER BY LIB_PAYS"));
    // Three queries share this text so that each keeps its own current row: a search in one does
    // not move the others.
    const QString postaux = QStringLiteral("SELECT * FROM CODE_POSTAUX %s ORDER BY CODE_POSTAL, VILLE")
                                .replace(QStringLiteral("%s"), QString());
    QrCodePostaux = CreerRequete(this, "QrCodePostaux", postaux);
    QrRechCP = CreerRequete(this, "QrRechCP", postaux);
    QrListeVille = CreerRequete(this, "QrListeVille", postaux);
    QrTypeClient = CreerRequete(
        this, "QrTypeClient",
        QStringLiteral("SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_CLIENT' ORDER BY DIF_LIB"));
    QrStatut = CreerRequete(this, "QrStatut", QStringLiteral("SELECT ID, STATUT FROM STATUT ORDER BY ID"));
    QrTypeSuivi =
        CreerRequete(this, "QrTypeSuivi", QStringLiteral("SELECT ID, SUIVI FROM SUIVI ORDER BY ID"));
    QrUnite = CreerRequete(this, "QrUnite", QStringLiteral("SELECT CODE, LIBELLE FROM UNITE ORDER BY CODE"));
    QrSAPPaysNaiss = CreerRequete(
        this, "QrSAPPaysNaiss", QStringLiteral("SELECT * FROM SAP_REF_PAYS_NAISS ORDER BY ORDRE_AFFICHAGE"));
    QrSAPCommuneNaiss = CreerRequete(this, "QrSAPCommuneNaiss",
                                     QStringLiteral("SELECT * FROM SAP_COMMUNE ORDER BY LIBELLE_COMMUNE"));
    QrSAPLettreVoie = CreerRequete(this, "QrSAPLettreVoie",
                                   QStringLiteral("SELECT CODE, LIBELLE FROM SAP_LETTRE_VOIE ORDER BY CODE"));
    QrSAPTypeVoie =
        CreerRequete(this, "QrSAPTypeVoie",
                     QStringLiteral("SELECT CODE, LIBELLE FROM SAP_REF_CODE_VOIES ORDER BY LIBELLE"));
    QrEntreprise = CreerRequete(this, "QrEntreprise", QStringLiteral("SELECT * FROM ENTREPRISE"));
    QrClientMail = CreerRequete(this, "QrClientMail", kSqlClientMail);
    // kSqlContactsAffiches is defined at the end of the file, so its declaration has to come from
    // one of the headers included above.
    QrContactClient = CreerRequete(this, "QrContactClient", kSqlContactsAffiches);

    // The document queries need DF_NUM and DF_TYPE bound before they open, since a number is told
    // apart by its type. FACTACT is the exception, read by DF_NUM alone.
    TblFactures =
        CreerRequete(this, "TblFactures",
                     QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"));
    TblLigDF = CreerRequete(
        this, "TblLigDF",
        QStringLiteral(
            "SELECT * FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE ORDER BY DF_NB_LIG"));
    TblFactOpt =
        CreerRequete(this, "TblFactOpt",
                     QStringLiteral("SELECT * FROM FACTOPT WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"));
    // COALESCE keeps MNT_TOTAL a number when one part is null: 12.50 and null give 12.50, where a
    // plain sum would give null.
    TblTaxeSejour = CreerRequete(
        this, "TblTaxeSejour",
        QStringLiteral(
            "SELECT T.*, COALESCE(T.MNT_TOT_TS, 0) + COALESCE(T.MNT_TAXE_ADITIONNELLE, 0) AS MNT_TOTAL "
            "FROM TAXE_SEJOUR T WHERE T.DF_NUM = :DF_NUM AND T.DF_TYPE = :DF_TYPE"));
    QrFactureAC =
        CreerRequete(this, "QrFactureAC", QStringLiteral("SELECT * FROM FACTACT WHERE DF_NUM = :DF_NUM"));
    // The left join still returns the client when it has no invoicing row; the _FACT columns are
    // then null.
    QrClient2 =
        CreerRequete(this, "QrClient2",
                     QStringLiteral("SELECT C.*, F.CLI_ADR1_FACT, F.CLI_ADR2_FACT, F.CLI_LIEU_DIT_FACT, "
                                    "F.CLI_BP_FACT, F.CLI_CP_FACT, F.CLI_VILLE_FACT, F.CLI_PAYS_FACT "
                                    "FROM CLIENT C LEFT JOIN CLI_ADR_FACT F ON F.CLI_CODE = C.CLI_CODE "
                                    "WHERE C.CLI_CODE = :CLI_CODE"));
    QrAvoirRbt_Edt = CreerRequete(this, "QrAvoirRbt_Edt",
                                  QStringLiteral("SELECT * FROM CLI_AVOIR WHERE DF_AVOIR = :DF_AVOIR"));

    // An in-memory table, not tied to a query. Its fields must be declared before CreateDataSet,
    // which builds the empty table from them.
    CdsImpSuivi = new TClientDataSet(this);
    CdsImpSuivi->setObjectName(QStringLiteral("CdsImpSuivi"));
    CreerChampsMemoire(
        *CdsImpSuivi,
        QStringLiteral("CLI_CODE:S7;CLI_RAISOC:S60;CLI_ADR1:S54;CLI_ADR2:S54;CLI_BP:S20;CLI_LIEUDIT:S54;"
                       "CLI_CP:S10;CLI_VILLE:S54;CLI_PAYS:S54;CLI_COM:M;CIVILITE:I;CLI_RESUME:S60"));
    CdsImpSuivi->CreateDataSet();
    CdsImpNotes = new TClientDataSet(this);
    CdsImpNotes->setObjectName(QStringLiteral("CdsImpNotes"));
    CreerChampsImpNote(*CdsImpNotes);

    // Each source is bound to its dataset once. The queries are later closed and reopened but not
    // replaced, so whatever is linked to a source stays linked.
    DsClient = CreerSource(this, "DsClient", TblClient);
    DsCliAdrSiege = CreerSource(this, "DsCliAdrSiege", TblCliAdrSiege);
    DsCliAdr = CreerSource(this, "DsCliAdr", TblCliAdr);
    DsCliAdrFact = CreerSource(this, "DsCliAdrFact", TblCliAdrFact);
    DsCliTel = CreerSource(this, "DsCliTel", TblCliTel);
    DsContactCli = CreerSource(this, "DsContactCli", TblContactCli);
    DscliSAP = CreerSource(this, "DscliSAP", TblcliSAP);
    DsSuiviNote = CreerSource(this, "DsSuiviNote", TblSuiviNote);
    DsSuiviCli = CreerSource(this, "DsSuiviCli", TblSuiviCli);
}

// The rows that live and die with the client's card: opened, posted, cancelled and re-coded
// together. OuvrirSatellites casts each one to TSQuery and binds CLI_CODE on it, so a dataset
// added here must be a TSQuery with that parameter.
QList<TDataSet*> TMdClient::satellites() const {
    return {TblCliAdrSiege, TblCliAdr, TblCliAdrFact, TblCliTel, TblContactCli, TblSuiviNote, TblcliSAP};
}

// ---------------------------------------------------------------------------------------------
// Rules wired on the datasets

void TMdClient::brancherRegles() {
    // Throwing EAbort from this handler is how a new client is given up when no code was typed.
    TblClient->OnNewRecord = [this](TDataSet& ds) { TblClientNewRecord(ds); };
    // The link between posting the client and writing to the database: without it, a Post would
    // stay in the cache.
    TblClient->AfterPost = [this](TDataSet& ds) { TblClientAfterPost(ds); };
    TblClient->AfterScroll = [this](TDataSet& ds) { TblClientAfterScroll(ds); };
    TblClient->AfterCancel = [this](TDataSet& ds) { TblClientAfterCancel(ds); };
    // Field handlers are set at each opening, when the fields can be reached by name.
    TblClient->AfterOpen = [this](TDataSet& ds) {
        // The year of creation 0 is no year: shown and typed as an empty text.
        TField& annee = ds.FieldByName(QStringLiteral("CLI_ANNEE_CREATION"));
        // A null year also reads as 0 through AsInteger, so it is shown empty too.
        annee.OnGetText = [](TField& f, QString& texte, bool) {
            texte = f.AsInteger() == 0 ? QString() : QString::number(f.AsInteger());
        };
        // The reverse of OnGetText: " 2019 " is trimmed and stored as 2019, an empty text is
        // stored as 0, and "20x9" is refused with an error before the field changes.
        annee.OnSetText = [](TField& f, const QString& texte) {
            const QString t = texte.trimmed();
            bool ok = false;
            const int annee = t.toInt(&ok);
            if (!t.isEmpty() && !ok)
                throw EDatabaseError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(t));
            f.SetAsInteger(t.isEmpty() ? 0 : annee);
        };
        // Fires for a category set by code as well as one chosen by the user; categorieChangee
        // leaves at once on an empty one.
        ds.FieldByName(QStringLiteral("COD_CIV")).OnChange = [this](TField& f) { categorieChangee(f); };
    };

    TblCliAdrSiege->OnNewRecord = [this](TDataSet& ds) { valeursAdresse(ds, false); };
    // Each copied column passes its change on as it is typed, so the following addresses are up to
    // date before anything is posted.
    TblCliAdrSiege->AfterOpen = [this](TDataSet& ds) {
        for (const char* nom : kColonnesSiegeCopiees)
            ds.FieldByName(S(nom)).OnChange = [this](TField& f) { copierSiege(f.FieldName()); };
    };
    TblCliAdrSiege->AfterPost = [this](TDataSet&) { marquerClientModifie(); };
    TblCliAdr->OnNewRecord = [this](TDataSet& ds) { valeursAdresse(ds, true); };
    TblCliAdrFact->OnNewRecord = [this](TDataSet& ds) { valeursAdresseFact(ds); };
    TblCliTel->OnNewRecord = [this](TDataSet& ds) { valeursSatellite(ds); };
    // AfterEdit marks the client as soon as typing starts, AfterPost covers a row that was
    // inserted and so had no Edit. The head office has only AfterPost; its typed changes reach the
    // client earlier through the rows that follow it.
    for (TSQuery* q : {TblCliAdr, TblCliAdrFact, TblCliTel}) {
        q->AfterEdit = [this](TDataSet&) { marquerClientModifie(); };
        q->AfterPost = [this](TDataSet&) { marquerClientModifie(); };
    }

    TblContactCli->OnNewRecord = [this](TDataSet& ds) { valeursContact(ds); };
    TblContactCli->BeforePost = [this](TDataSet& ds) { TblContactCliBeforePost(ds); };
    TblContactCli->AfterPost = [this](TDataSet&) { marquerClientModifie(); };
    TblContactCli->AfterDelete = [this](TDataSet&) { marquerClientModifie(); };
    TblContactCli->AfterScroll = [this](TDataSet&) {
        if (RafraichirContacts)
            RafraichirContacts();
    };
    // Copies the handler just set, so it must come after that assignment. A cancelled contact
    // changes what is displayed without a move of its own being needed.
    TblContactCli->AfterCancel = TblContactCli->AfterScroll;

    // The look-up handlers are attached at opening, before a row is inserted, which is why
    // valeursSAP detaches one of them while it sets the default country.
    TblcliSAP->OnNewRecord = [this](TDataSet& ds) { valeursSAP(ds); };
    TblcliSAP->AfterOpen = [this](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("LIBPAYSNAISSANCE")).OnChange = [this](TField& f) {
            controlerPaysNaissance(f);
        };
        ds.FieldByName(QStringLiteral("LIBELLECOMMUNENAISSANCE")).OnChange = [this](TField& f) {
            controlerCommuneNaissance(f);
        };
    };
    // EAbort is the silent exception: the deletion stops without an error message. RetirerCliSAP
    // makes the same test first and switches such a row off instead.
    TblcliSAP->BeforeDelete = [](TDataSet& ds) {
        // The companion program registered this client with the URSSAF: its row stays.
        if (!Vierge(ds.FieldByName(QStringLiteral("ID_CLIENT_URSSAF")).AsString()))
            throw EAbort();
    };
    TblcliSAP->AfterPost = [this](TDataSet&) { marquerClientModifie(); };
    TblcliSAP->AfterDelete = [this](TDataSet&) { marquerClientModifie(); };
    // A cancelled row goes back to its former ACTIF value, so the flag taken from it is read
    // again.
    TblcliSAP->AfterCancel = [this](TDataSet&) { lireCliSapActif(); };

    brancherSuivisNotes();

    QrFidClient->AfterScroll = [this](TDataSet&) {
        if (RafraichirFidelite)
            RafraichirFidelite();
    };

    // A new client's drawn code met on another workstation's client: the save draws the next
    // free code and tries again (ecrire); any other refusal is told and the save rolled back.
    for (TSQuery* q : {TblClient, TblCliAdrSiege, TblCliAdr, TblCliAdrFact, TblCliTel, TblContactCli,
                       TblSuiviNote, TblcliSAP}) {
        // The key columns named to the user by ErreurMiseAJour; they follow the keys given to
        // CreerRequeteCache for the same dataset.
        const QStringList cles = q == TblContactCli  ? QStringList{S("CLI_CODE"), S("CLI_INTERLOCUTEUR")}
                                 : q == TblSuiviNote ? QStringList{S("CLI_CODE"), S("CLI_NOTE_DATE_CREAT")}
                                                     : QStringList{S("CLI_CODE")};
        // True where the key is CLI_CODE alone, so that a duplicate key there does mean the code
        // is taken. For contacts and the note, another column may be the one that clashes.
        const bool cleParCode = q != TblContactCli && q != TblSuiviNote;
        FCodeTire.Surveiller(*q, cleParCode,
                             [cles](const EDatabaseError& e, TDataSet& ds, TUpdateAction& action) {
                                 ErreurMiseAJour(e, action, ds, cles);
                                 // Skipping would leave one row unwritten while the others went
                                 // through. Abort makes the save succeed or fail as a whole.
                                 if (action == TUpdateAction::uaSkip)
                                     action = TUpdateAction::uaAbort;
                             });
        if (q == TblSuiviNote) {
            // A second note of the client (another workstation's meanwhile) is told as such. The
            // note is keyed by more than the code: a drawn code held elsewhere is no key clash here.
            q->OnUpdateError = [suite = q->OnUpdateError](TDataSet& ds, const EDatabaseError& e,
                                                          TUpdateKind kind, TUpdateAction& action) {
                if (NoteDejaCreee(e, kind)) {
                    action = TUpdateAction::uaAbort;
                    return;
                }
                suite(ds, e, kind, action);
            };
        }
    }
}

// Gives an empty text when the list is closed, so a caller that closes the list must read the code
// first, as FiltreClients does.
QString TMdClient::codeCourant() const {
    return TblClient->Active() ? TblClient->FieldByName(QStringLiteral("CLI_CODE")).AsString() : QString();
}

// Puts the client row into edit when one of its satellites changes, so that EnregistrerClient
// finds something to post and the save runs. During a save or while FNoteSeule is set it does
// nothing; otherwise the save's own posts would leave the client in edit again. A row already in
// edit or insert is left alone.
void TMdClient::marquerClientModifie() {
    if (FEnregistrement || FNoteSeule || !TblClient->Active())
        return;
    if (TblClient->State() == TDataSetState::dsBrowse && !TblClient->IsEmpty())
        TblClient->Edit();
}

// Passes one head-office column on to the addresses that follow it. CLI_ADR_F = 0 means the
// delivery address follows, CLI_ADR_FACT = 0 the invoicing one; a new client starts with both at
// 0. With both at 0, a new CLI_CP goes to CLI_CP in CLI_ADR and to CLI_CP_FACT in CLI_ADR_FACT;
// with CLI_ADR_F = 1 the delivery address keeps its own.
void TMdClient::copierSiege(const QString& colonne) {
    // An empty list is no reason to stop while a client is being inserted: that is the first
    // client of all.
    if (FEnregistrement || !TblClient->Active() || (TblClient->IsEmpty() && !enSaisie(*TblClient)))
        return;
    const QVariant valeur = TblCliAdrSiege->FieldByName(colonne).Value();
    // A row not made yet takes the head office when the checks copy it.
    const auto aUneLigne = [](TDataSet& ds) { return ds.Active() && (enSaisie(ds) || !ds.IsEmpty()); };
    if (TblClient->FieldByName(QStringLiteral("CLI_ADR_F")).AsInteger() == 0 && aUneLigne(*TblCliAdr)) {
        // The row must be in edit before SetValue. For a row at rest this also fires its
        // AfterEdit, which marks the client as modified.
        mettreEnSaisie(*TblCliAdr);
        TblCliAdr->FieldByName(colonne).SetValue(valeur);
    }
    if (TblClient->FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() == 0 &&
        aUneLigne(*TblCliAdrFact)) {
        mettreEnSaisie(*TblCliAdrFact);
        TblCliAdrFact->FieldByName(colonneFact(colonne)).SetValue(valeur);
    }
}

// Carries the loyalty setting of the chosen category over to the client. An empty or unknown
// category leaves PRG_FIDELITE as it was.
void TMdClient::categorieChangee(TField& codCiv) {
    const QString code = codCiv.AsString();
    // Closed and reopened so that a category added or changed since the last reading is found.
    QrCatJur->Close();
    QrCatJur->Open();
    if (code.isEmpty() || !QrCatJur->Locate(QStringLiteral("CODE_CIV"), code))
        return;
    mettreEnSaisie(*TblClient);
    TblClient->FieldByName(QStringLiteral("PRG_FIDELITE"))
        .SetAsString(QrCatJur->FieldByName(QStringLiteral("PRG_FIDELITE")).AsString());
}

// ---------------------------------------------------------------------------------------------
// Values of a new client and of its rows

void TMdClient::TblClientNewRecord(TDataSet& ds) {
    // Fills a new client's row. The code is typed by the user or drawn, depending on
    // SaiManCliCode; FCodeTire must know which, because only a drawn code may be replaced by the
    // next free one when the save finds it taken.
    const TParamGeneraux& pg = *ParamGene;
    QString code;
    // Reset before the code is asked for, so a cancelled entry does not leave the mark of an
    // earlier drawn code.
    FCodeTire.NouveauClient(false);
    if (pg.SaiManCliCode()) {
        // The prefix is proposed only when the settings ask for one. With no SaisieCodeClient set,
        // the code stays empty and the insertion is cancelled just as if the user had given up.
        if (SaisieCodeClient)
            code = SaisieCodeClient(pg.PrefCli() ? pg.PrefCliVal() : QString(), pg.PrefCliNb());
        if (code.trimmed().isEmpty())
            throw EAbort(); // cancelled: no new client
    } else {
        code = MdBaseFactDev->NouveauCodeClient();
        FCodeTire.NouveauClient(true);
    }
    // The code comes first: the satellites' defaults read it from this row through codeCourant.
    ds.FieldByName(QStringLiteral("CLI_CODE")).SetAsString(code);
    // COD_CIV is set before PRG_FIDELITE, so the default 'T' below is not overwritten by the
    // category's handler.
    for (const char* nom : {"CLI_RAISOC", "COD_CIV", "CLI_ACTIVITE", "CLI_SITE_WEB", "DF_TYPE_PAIEMENT",
                            "CODE_PROSPECT", "SIRET", "NUM_TVA_INTRA", "CLI_ORIGINE"})
        ds.FieldByName(S(nom)).SetAsString(QString());
    ds.FieldByName(QStringLiteral("CLI_REMISE")).SetAsFloat(0);
    ds.FieldByName(QStringLiteral("CLI_ADR_F")).SetAsInteger(0);
    // 0 makes both addresses follow the head office until the user gives them their own.
    ds.FieldByName(QStringLiteral("CLI_ADR_FACT")).SetAsInteger(0);
    ds.FieldByName(QStringLiteral("CIVILITE")).SetAsInteger(0);
    ds.FieldByName(QStringLiteral("ACTIF")).SetAsString(QStringLiteral("T"));
    ds.FieldByName(QStringLiteral("PRG_FIDELITE")).SetAsString(QStringLiteral("T"));
    ds.FieldByName(QStringLiteral("CLI_ANNEE_CREATION")).SetAsInteger(Clock::today().year());
}

void TMdClient::valeursSatellite(TDataSet& ds) {
    // Takes the code of the client that is current now, so the client row must be inserted, with
    // its code, before its satellites.
    ds.FieldByName(QStringLiteral("CLI_CODE")).SetAsString(codeCourant());
}

void TMdClient::valeursAdresse(TDataSet& ds, bool livraison) {
    // The defaults of a head office are no change to pass on to the rows that follow it.
    THandlerGuard garde;
    // Without this, setting the head office's empty defaults would run copierSiege and wipe, for
    // example, the "France" of a delivery address already made. The guard holds the handlers off
    // until the method ends.
    for (const char* nom : kColonnesSiegeCopiees)
        garde.DetachFieldEvents(ds.FieldByName(S(nom)));
    valeursSatellite(ds);
    for (const char* nom : {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE"})
        ds.FieldByName(S(nom)).SetAsString(QString());
    ds.FieldByName(QStringLiteral("CLI_PAYS")).SetAsString(livraison ? QStringLiteral("France") : QString());
    ds.FieldByName(QStringLiteral("ADR_FORCEE")).SetAsString(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("ADR_INCONNUE")).SetAsString(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("CLI_KMS")).SetAsFloat(0);
    ds.FieldByName(QStringLiteral("CLI_TEMPS_TRAJET"))
        .SetAsString(livraison ? QStringLiteral("Non calculé") : QString());
    ds.FieldByName(QStringLiteral("CLI_LAT")).SetAsString(livraison ? QStringLiteral("0") : QString());
    ds.FieldByName(QStringLiteral("CLI_LONG")).SetAsString(livraison ? QStringLiteral("0") : QString());
    // A delivery address starts with canton 0, a head office with null; Clear gives the null,
    // which SetAsInteger(0) would not.
    if (livraison)
        ds.FieldByName(QStringLiteral("CODE_CANTON")).SetAsInteger(0);
    else
        ds.FieldByName(QStringLiteral("CODE_CANTON")).Clear();
}

void TMdClient::valeursAdresseFact(TDataSet& ds) {
    valeursSatellite(ds);
    for (const char* nom : {"CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT", "CLI_BP_FACT",
                            "CLI_CP_FACT", "CLI_VILLE_FACT", "CLI_PAYS_FACT"})
        ds.FieldByName(S(nom)).SetAsString(QString());
    ds.FieldByName(QStringLiteral("ADR_FORCEE")).SetAsString(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("ADR_INCONNUE")).SetAsString(QStringLiteral("F"));
}

void TMdClient::valeursContact(TDataSet& ds) {
    valeursSatellite(ds);
    for (const char* nom : {"CLI_INTERLOCUTEUR", "CLI_FONCTION", "CLI_MAIL", "CLI_PREF_TEL", "CLI_TEL",
                            "CLI_FAX", "CLI_PREF_PORT", "CLI_PORT"})
        ds.FieldByName(S(nom)).SetAsString(QString());
    ds.FieldByName(QStringLiteral("CLI_CIVILITE")).SetAsInteger(-1);
    ds.FieldByName(QStringLiteral("ENVOI_FACT")).SetAsString(QStringLiteral("F"));
}

void TMdClient::valeursSAP(TDataSet& ds) {
    valeursSatellite(ds);
    // Sets the text fields to empty instead of null, whatever columns the query has.
    // ID_CLIENT_URSSAF is then blank as well, which lets RetirerCliSAP drop the row. CLI_CODE is
    // left out because it has just been set.
    for (TField* f : ds.Fields())
        if (f->DataType() == TFieldType::ftString && f->FieldName() != QLatin1String("CLI_CODE"))
            f->SetAsString(QString());
    ds.FieldByName(QStringLiteral("DATENAISSANCE")).Clear();
    // 'F' at first: a row inserted by CompleterSatellites only to be shown does not count as a
    // registration.
    ds.FieldByName(QStringLiteral("ACTIF")).SetAsString(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("CIVILITE")).SetAsInteger(-1);
    ds.FieldByName(QStringLiteral("CODEPAYSNAISSANCE")).SetAsString(QStringLiteral("99100"));
    // Set without the country look-up: France is the default and needs no check.
    THandlerGuard garde;
    garde.DetachFieldEvents(ds.FieldByName(QStringLiteral("LIBPAYSNAISSANCE")));
    ds.FieldByName(QStringLiteral("LIBPAYSNAISSANCE")).SetAsString(QStringLiteral("FRANCE"));
    ds.FieldByName(QStringLiteral("FORCER_CP")).SetAsString(QStringLiteral("F"));
}

// ---------------------------------------------------------------------------------------------
// The current client

void TMdClient::FiltreClients(const TFiltreClients& filtre, const TTriClients& tri) {
    // Read before Close, since codeCourant gives an empty text once the list is closed.
    const QString code = codeCourant();
    const TRequeteClients r = RequeteListeClients(filtre, tri);
    TblClient->Close();
    // The new text and its parameters come from the same call and go together: binding
    // r.parametres to another text would ask for names it does not have.
    TblClient->SetSQL(r.sql);
    for (auto it = r.parametres.cbegin(); it != r.parametres.cend(); ++it)
        TblClient->ParamByName(it.key()).SetValue(it.value());
    TblClient->Open();
    if (code.isEmpty())
        return;
    // The client shown before stays the current one when the list holds it; asked first, so that
    // a list without it is not read to its end to find that out.
    TSQuery contient;
    contient.SetSQL(r.sqlContient);
    for (auto it = r.parametres.cbegin(); it != r.parametres.cend(); ++it)
        contient.ParamByName(it.key()).SetValue(it.value());
    // The one parameter missing from r.parametres; sqlContient needs it on top of the list's own.
    contient.ParamByName(QStringLiteral("CODE_LISTE")).SetAsString(code);
    contient.Open();
    // When the list does not hold the client, the current row stays where Open put it.
    if (!contient.IsEmpty())
        TblClient->Locate(QStringLiteral("CLI_CODE"), code);
}

// Reads the current client's documents again with a further condition, such as "AND D.TYPE_DOC =
// :TYPE" with TYPE in valeurs. The condition goes into the query as it is, so typed values belong
// in valeurs, under the names the condition uses.
void TMdClient::FiltreDocuments(const QString& condition, const QVariantMap& valeurs) {
    QrDocuments->Close();
    QrDocuments->SetSQL(QString(kSqlDocuments).replace(QStringLiteral("%s"), condition));
    QrDocuments->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(codeCourant());
    for (auto it = valeurs.begin(); it != valeurs.end(); ++it)
        QrDocuments->ParamByName(it.key()).SetValue(it.value());
    QrDocuments->Open();
}

// Reads the rows of the current client in every dataset that hangs on it. With no client the code
// is empty, and the queries still open. The documents keep the text last set by FiltreDocuments.
void TMdClient::OuvrirSatellites() {
    const QString code = codeCourant();
    QList<TDataSet*> liste = satellites();
    liste << TblSuiviCli << TblMailClient << QrDocuments << QrFidClient << QrContactClient << QrClientMail;
    for (TDataSet* ds : liste) {
        // The cast is unchecked: what is in the list has to be a TSQuery with a CLI_CODE
        // parameter.
        auto* q = static_cast<TSQuery*>(ds);
        q->Close();
        q->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
        q->Open();
    }
    lireCliSapActif();
}

// Gives the card a row to type in where the client has none yet. Contacts and the note are left
// out: having none is normal, and an inserted row would ask to be saved. The head office comes
// first, its defaults being kept from the following rows by valeursAdresse.
void TMdClient::CompleterSatellites() {
    for (TSQuery* q : {TblCliAdrSiege, TblCliAdr, TblCliAdrFact, TblCliTel, TblcliSAP})
        if (q->Active() && q->IsEmpty() && !enSaisie(*q))
            q->Insert();
}

void TMdClient::lireCliSapActif() {
    // False for a closed or empty dataset. The flag is a copy, not a live reading of ACTIF, so it
    // must be refreshed after each opening, move or cancel.
    FCliSapActif = TblcliSAP->Active() && !TblcliSAP->IsEmpty() &&
                   TblcliSAP->FieldByName(QStringLiteral("ACTIF")).AsString() == QLatin1String("T");
}

void TMdClient::TblClientAfterScroll(TDataSet&) {
    if (TblcliSAP->Active() && !FEnregistrement) {
        // The parameter tells which client the open row belongs to. Comparing it with the current
        // code avoids reading again when the list scrolls without changing client.
        const QString code = codeCourant();
        // A row being typed or waiting for its save is never dropped by a move.
        if (TblcliSAP->ParamByName(QStringLiteral("CLI_CODE")).AsString() != code && !enSaisie(*TblClient) &&
            !enSaisie(*TblcliSAP) && !TblcliSAP->UpdatesPending()) {
            TblcliSAP->Close();
            TblcliSAP->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
            TblcliSAP->Open();
        }
    }
    // Refreshed before the window's callback runs, so that RafraichirListe sees the flag of the
    // client now current.
    lireCliSapActif();
    if (RafraichirListe)
        RafraichirListe();
}

void TMdClient::TblClientAfterCancel(TDataSet&) {
    lireCliSapActif();
    if (RafraichirListe)
        RafraichirListe();
}

// Takes the registration away in one of three ways: a row with an URSSAF identifier gets ACTIF 'F'
// and stays; a row still being inserted is cancelled and nothing is left to write; another row is
// deleted from the cache. In the first and last cases FCliSapActif ends up true even though the
// registration is off, because aEcrire leaves the dataset out otherwise and the change would not
// reach the database.
void TMdClient::RetirerCliSAP() {
    if (!TblcliSAP->Active() || TblcliSAP->IsEmpty())
        return;
    if (!Vierge(TblcliSAP->FieldByName(QStringLiteral("ID_CLIENT_URSSAF")).AsString())) {
        // Registered with the URSSAF by the companion program: switched off, never removed.
        mettreEnSaisie(*TblcliSAP);
        TblcliSAP->FieldByName(QStringLiteral("ACTIF")).SetAsString(QStringLiteral("F"));
        TblcliSAP->Post();
    } else {
        if (enSaisie(*TblcliSAP) && TblcliSAP->State() == TDataSetState::dsInsert) {
            TblcliSAP->Cancel();
            return;
        }
        // Drops any edit in progress before the row is deleted. The deletion fires AfterDelete,
        // which marks the client as modified for the next save.
        TblcliSAP->Cancel();
        TblcliSAP->Delete();
    }
    // Written with the client, like any change of the row.
    FCliSapActif = true;
}

// ---------------------------------------------------------------------------------------------
// The save

void TMdClient::EnregistrerClient() {
    // The checks run before anything is posted, so an exception from them leaves the entries as
    // typed.
    ControleSaisieClient();
    // The satellites are posted before the client because posting the client starts the writing: a
    // row still in entry at that point would not be in its cache yet. The registration row is
    // passed over while FCliSapActif is false, the same test as in aEcrire.
    for (TDataSet* ds : satellites())
        if (ds->Active() && enSaisie(*ds) && (ds != TblcliSAP || FCliSapActif))
            ds->Post();
    if (enSaisie(*TblClient)) {
        // AfterPost then calls ecrire, so an error in writing comes out of this Post.
        TblClient->Post();
    } else if (TblClient->UpdatesPending() ||
               std::any_of(satellites().begin(), satellites().end(),
                           [](TDataSet* ds) { return ds->Active() && ds->UpdatesPending(); })) {
        // A save that failed earlier: the rows are still pending and are written again.
        ecrire();
    }
}

// changerCodeCache posts the client from within ecrire; without the test, that Post would start a
// second save inside the first.
void TMdClient::TblClientAfterPost(TDataSet&) {
    if (FEnregistrement)
        return;
    ecrire();
}

QList<TDataSet*> TMdClient::aEcrire() const {
    // The same rows as satellites(), except that the registration comes in only when FCliSapActif
    // is set, and the client itself is added at the end.
    QList<TDataSet*> liste{TblCliAdrSiege, TblCliAdr, TblCliAdrFact, TblCliTel, TblContactCli, TblSuiviNote};
    if (FCliSapActif)
        liste << TblcliSAP;
    liste << TblClient;
    return liste;
}

// Writes the caches and deals with a code taken meanwhile. FCodeTire.Ecrire receives the writing
// and the change of code as two functions and returns the code finally saved. If C0012 was drawn
// but saved elsewhere first, changerCodeCache moves the rows to C0013 and CodeClientReattribue
// reports C0012 and C0013.
void TMdClient::ecrire() {
    const QString codeTape = codeCourant();
    // Raises FEnregistrement and lowers it on the way out, exception included. A flag left raised
    // would stop marquerClientModifie and later saves for good.
    const struct Drapeau {
        bool& d;
        explicit Drapeau(bool& v) : d(v) { d = true; }
        ~Drapeau() { d = false; }
    } enCours(FEnregistrement);
    QString code;
    try {
        code = FCodeTire.Ecrire(
            codeTape, [this] { ::Enregistrer(MdBaseFactDev->DbFactDev(), aEcrire()); },
            [this](const QString& nouveau) { changerCodeCache(nouveau); });
    } catch (...) {
        // The failed Post has left the row at rest. Back in edit, it is posted again by the next
        // EnregistrerClient, which starts the writing anew.
        if (TblClient->State() == TDataSetState::dsBrowse && !TblClient->IsEmpty())
            TblClient->Edit(); // everything typed stays, for a corrected save
        throw;
    }
    // Differs only when a drawn code was replaced; whoever kept the former code must take the new
    // one.
    if (code != codeTape)
        emit CodeClientReattribue(codeTape, code);
}

// Gives the unsaved rows of a new client another code, in the cache only. It runs inside ecrire,
// with FEnregistrement raised, so its posts neither mark the client nor start a save.
void TMdClient::changerCodeCache(const QString& nouveau) {
    // The new client is the current row of the list; its satellites hold only its own rows.
    for (TDataSet* ds : aEcrire()) {
        if (!ds->Active())
            continue;
        // Only the current row is touched: the list holds other clients too, so it must not be
        // walked like a satellite.
        if (ds == TblClient) {
            ds->Edit();
            ds->FieldByName(QStringLiteral("CLI_CODE")).SetAsString(nouveau);
            ds->Post();
            continue;
        }
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // Rows already in the database belong to a saved code and are left as they are.
            if (ds->UpdateStatus() != TUpdateStatus::usInserted)
                continue;
            ds->Edit();
            ds->FieldByName(QStringLiteral("CLI_CODE")).SetAsString(nouveau);
            ds->Post();
        }
    }
    // The parameters follow the code too. Otherwise TblClientAfterScroll would see a difference
    // and read the registration again, and a reopening would look for the former code.
    for (TDataSet* ds : satellites())
        if (auto* q = qobject_cast<TSQuery*>(ds); q && q->Active())
            q->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(nouveau);
}

// Gives up both what is being typed and what is posted but not yet written. The entries are
// cancelled first, then Annuler is called on the same datasets for their cached changes.
void TMdClient::AnnulerClient() {
    QList<TDataSet*> liste = satellites();
    liste << TblClient;
    for (TDataSet* ds : liste)
        if (ds->Active() && enSaisie(*ds))
            ds->Cancel();
    ::Annuler(liste);
    // The drawn code is given up with its client, so the next save must not try to replace a code.
    FCodeTire.NouveauClient(false);
    lireCliSapActif();
}

// ---------------------------------------------------------------------------------------------
// Deletion and change of code

bool TMdClient::ClientUtilise(const QString& code) {
    // No parent owns the query, so the unique_ptr frees it, on an exception as well. RDB$DATABASE
    // is Firebird's one-row system table: the query gives one row if any of the four tables names
    // the client, none otherwise.
    TSQuery* q = CreerRequete(nullptr, "QrClientUtilise", kSqlClientUtilise);
    const std::unique_ptr<TSQuery> garde(q);
    q->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
    q->Open();
    return !q->IsEmpty();
}

// Deletes the current client and returns true only when it was done. A refusal by the user or a
// client in use gives false; an error of the procedure is thrown, and the list is then left as it
// was.
bool TMdClient::SupprimerClient() {
    if (!TblClient->Active() || TblClient->IsEmpty())
        return false;
    const QString code = codeCourant();
    // The question is asked only when the settings want it; the check of use below is made in
    // either case.
    if (ParamGene->OpeConfSupp() && !MessageDlgInfoAsk(kMsgConfirmSuppression, QString()))
        return false;
    if (ClientUtilise(code)) {
        MessageDlgErreur(kMsgClientUtilise);
        return false;
    }
    executerDansTransaction([&] { Bdd::SUPP_CLIENT({.CLI_CODE = code}); });
    // The list again, on the row that follows the client deleted.
    const int position = TblClient->RecNo();
    // The row number was taken while the deleted client was still in the cached list. Deleting row
    // 3 of 5 goes back to row 3, the client that followed; deleting row 5 of 5 is brought down to
    // row 4. An empty list has no row to go to.
    TblClient->Close();
    TblClient->Open();
    if (!TblClient->IsEmpty())
        TblClient->SetRecNo(std::min(position, TblClient->RecordCount()));
    return true;
}

// Runs the call in its own transaction: commits when it returns, rolls back and throws the same
// error again when it fails. It starts the transaction itself, so the call must not commit.
void TMdClient::executerDansTransaction(const std::function<void()>& appel) {
    TSDataBase& db = MdBaseFactDev->DbFactDev();
    db.StartTransaction();
    try {
        appel();
        db.Commit();
    } catch (...) {
        // The transaction may already be over when the error arrives, and a Rollback without one
        // could hide the first error behind another.
        if (db.InTransaction())
            db.Rollback();
        throw;
    }
}

// An exact look-up over the whole CLIENT table, independent of the list's filter: a client hidden
// from the list still counts.
bool TMdClient::CodeClientExiste(const QString& code) {
    TSQuery* q = CreerRequete(nullptr, "QrCodeExiste", kSqlCodeExiste);
    const std::unique_ptr<TSQuery> garde(q);
    q->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
    q->Open();
    return !q->IsEmpty();
}

// Checks the new code and, when it is accepted, changes it at once: a null result means the change
// is already committed. The new code is trimmed, so " C0042 " is tested and stored as "C0042".
// Giving the client its present code is refused as an existing one. The list in memory is not
// touched here and still shows the old code.
Controle TMdClient::ValiderNouveauCodeClient(const QString& ancienCode, const QString& nouveauCode) {
    const QString nouveau = nouveauCode.trimmed();
    if (nouveau.isEmpty())
        return Refus(kMsgNouveauCodeObligatoire, {}, kCtrlNouveauCode);
    if (CodeClientExiste(nouveau))
        return Refus(kMsgNouveauCodeExiste, {}, kCtrlNouveauCode);
    executerDansTransaction(
        [&] { Bdd::MOD_CODE_CLI({.ANC_CLI_CODE = ancienCode, .NEW_CLI_CODE = nouveau}); });
    MessageDlgInfo(QStringLiteral("Le code client ") + ancienCode +
                   QStringLiteral(" a été remplacé par le code ") + nouveau);
    return std::nullopt;
}

// The inner query builds the texts, the outer one joins three of them into TELPHONIE, since a
// column alias cannot be reused in the same select. For the fixed phone, a null prefix and "12 34"
// give " 12 34", trimmed to "12 34"; with both null only a space is left, which TRIM and NULLIF
// turn into null and COALESCE into "Non renseigné". No part is ever null, so neither is TELPHONIE.
const QString kSqlContactsAffiches = QStringLiteral(
    "SELECT X.*, X.TEL_AFF || ' - ' || X.FAX_AFF || ' - ' || X.PORT_AFF AS TELPHONIE FROM ("
    "SELECT C.CLI_CODE, C.CLI_INTERLOCUTEUR, C.CLI_CIVILITE, C.ENVOI_FACT, "
    "'E-mail : ' || COALESCE(NULLIF(TRIM(C.CLI_MAIL), ''), 'Non renseigné') AS E_MAIL_AFF, "
    "'Téléphone fixe : ' || COALESCE(NULLIF(TRIM(COALESCE(C.CLI_PREF_TEL, '') || ' ' || "
    "COALESCE(C.CLI_TEL, '')), ''), 'Non renseigné') AS TEL_AFF, "
    "'Fax : ' || COALESCE(NULLIF(TRIM(C.CLI_FAX), ''), 'Non renseigné') AS FAX_AFF, "
    "'Téléphone mobile : ' || COALESCE(NULLIF(TRIM(COALESCE(C.CLI_PREF_PORT, '') || ' ' || "
    "COALESCE(C.CLI_PORT, '')), ''), 'Non renseigné') AS PORT_AFF, "
    "'Fonction : ' || COALESCE(NULLIF(TRIM(C.CLI_FONCTION), ''), 'Non renseigné') AS FONCTION_AFF "
    "FROM CONTACT_CLIENT C WHERE C.CLI_CODE = :CLI_CODE) X ORDER BY X.CLI_INTERLOCUTEUR");
