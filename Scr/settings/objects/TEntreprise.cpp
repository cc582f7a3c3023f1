/*
 * Loads the company profile once, at construction, from four separate queries: the company row,
 * the default bank account, the default fiscal year and the personal-services row. Each query
 * lives in its own scope and is freed before the next one opens. A table without a row leaves the
 * field initialisers of the class in force, and some personal-services values are kept only when
 * the flag they depend on is set. The client secret stays sealed in memory and is opened on
 * request.
 */
#include "settings/objects/TEntreprise.h"

#include "platform/data/DbTypes.h"
#include "platform/os/SecretStore.h"
#include "settings/objects/LigneParametres.h"

namespace {
const char* const kSqlEntreprise =
    "SELECT ENT_AUTO_ENTREPRENEUR, ACCRE, PREV_LIB, DT_DEBUT_ACT, ENT_MAIL, ENT_RAISOC, ACTIVITE, ENT_DOM, "
    "ENT_MGR, ENT_SIRET, ENT_NAF, ENQ_SATIF, INFO_TVA, ENT_CAPE, ENT_CAPE_RAISOC, ENT_CAPE_SIEGE, "
    "ENT_CAPE_DATE_FIN, NUM_RCS, NUM_RM, ENT_ASS_PRO, ENT_ASS_RAISOC, ENT_ASS_ADR, ENT_ASS_NUMCONTRAT, "
    "ENT_ASS_COUV, ENT_ALSACE, ENT_MOSELLE, ENT_FORMATEUR, NUM_FORMATEUR, ACTIVITE_PRINC FROM ENTREPRISE";
const char* const kSqlServPers =
    "SELECT SP_CONNEXION_URSSAF, CLIENT_ID, CLIENT_SECRET, SP_AGR_SIMPLE, SP_AGR_QUALITE, SP_ATTESTATION, "
    "SP_NUM_AGR_SIMPLE, SP_DATE_AGR_SIMPLE, SP_NUM_AGR_QUALITE, SP_DATE_AGR_QUALITE, SP_FACTURATION_MENS, "
    "SP_DESCRIPTION_SAP, SP_COOPERATIVE_SAP, SP_ASSOCIATION_SAP, SP_JOUR_FACTURATION, SP_INTERVENANT "
    "FROM SERV_PERS";
// With several default accounts or years (nothing forbids it) the first in key order wins.
const char* const kSqlBanqueDefaut = "SELECT RBA_NOM FROM BANQUE WHERE RBA_DEFAUT = 'T' ORDER BY RBA_NOM";
// Ordered by ID, so the default year with the lowest identifier is the one kept.
const char* const kSqlExerciceDefaut = "SELECT ID FROM EXERCICES WHERE EX_DEFAULT = 'T' ORDER BY ID";
} // namespace

TEntreprise::TEntreprise() {
    LireEntreprise();
    {
        LigneParametres banque(QString::fromLatin1(kSqlBanqueDefaut));
        FBanqueDefaut = banque.Texte("RBA_NOM");
    }
    {
        LigneParametres exercice(QString::fromLatin1(kSqlExerciceDefaut));
        // Without this test an empty result would read as 0 and give the text "0" instead of an
        // empty one.
        if (!exercice.Vide())
            FExerciceDefaut = QString::number(exercice.Entier("ID"));
    }
    LireServPers();
}

void TEntreprise::LireEntreprise() {
    LigneParametres l(QString::fromLatin1(kSqlEntreprise));
    // Reading on would overwrite initialisers that differ from an empty column: FPrevLib would
    // turn from true to false and FActivite from -1 to 0.
    if (l.Vide())
        return; // the values of an empty table
    FEntAutoEntrepreneur = l.Flag("ENT_AUTO_ENTREPRENEUR");
    FAccre = l.Flag("ACCRE");
    FPrevLib = l.Flag("PREV_LIB");
    FDtDebutAct = l.DateHeure("DT_DEBUT_ACT");
    FEntMail = l.Texte("ENT_MAIL");
    FEntRaisoc = l.Texte("ENT_RAISOC");
    FActivite = l.Entier("ACTIVITE");
    FEntDom = l.Flag("ENT_DOM");
    FEntMgr = l.Flag("ENT_MGR");
    FEntSiret = l.Texte("ENT_SIRET");
    FEntNaf = l.Texte("ENT_NAF");
    FEnqSatif = l.Flag("ENQ_SATIF");
    FInfoTva = l.Flag("INFO_TVA");
    FEntCape = l.Flag("ENT_CAPE");
    FEntCapeRaisoc = l.Texte("ENT_CAPE_RAISOC");
    FEntCapeSiege = l.Texte("ENT_CAPE_SIEGE");
    FEntCapeDateFin = l.DateHeure("ENT_CAPE_DATE_FIN");
    FNumRcs = l.Texte("NUM_RCS");
    FNumRm = l.Texte("NUM_RM");
    FEntAssPro = l.Flag("ENT_ASS_PRO");
    FEntAssRaisoc = l.Texte("ENT_ASS_RAISOC");
    FEntAssAdr = l.Texte("ENT_ASS_ADR");
    FEntAssNumContrat = l.Texte("ENT_ASS_NUMCONTRAT");
    FEntAssCouv = l.Texte("ENT_ASS_COUV");
    FEntAlsace = l.Flag("ENT_ALSACE");
    FEntMoselle = l.Flag("ENT_MOSELLE");
    FEntFormateur = l.Flag("ENT_FORMATEUR");
    FNumFormateur = l.Texte("NUM_FORMATEUR");
    FActivitePrinc = l.Texte("ACTIVITE_PRINC");
}

void TEntreprise::LireServPers() {
    LigneParametres l(QString::fromLatin1(kSqlServPers));
    // As for ENTREPRISE, leaving here keeps the initialisers, among them FSpDescriptionSap true
    // and FSpJourFacturation 1.
    if (l.Vide())
        return; // the values of an empty table
    // The user's own URSSAF credentials count only while the connection flag is on.
    FSpConnexionUrssaf = l.Flag("SP_CONNEXION_URSSAF");
    // The flag must be read first, as it decides whether the two credentials are loaded or left
    // empty.
    FClientId = FSpConnexionUrssaf ? l.Texte("CLIENT_ID") : QString();
    FClientSecret = FSpConnexionUrssaf ? l.Texte("CLIENT_SECRET") : QString();
    FSpAgrSimple = l.Flag("SP_AGR_SIMPLE");
    FSpAgrQualite = l.Flag("SP_AGR_QUALITE");
    // Derived, with no column of its own: simple off and quality on gives true. The setters do not
    // recompute it, so code that changes either flag must also call SetSpAgrement.
    FSpAgrement = FSpAgrSimple || FSpAgrQualite;
    FSpAttestation = l.Flag("SP_ATTESTATION");
    // A number and a date count only with their declaration or approval.
    FSpNumAgrSimple = FSpAgrSimple ? l.Texte("SP_NUM_AGR_SIMPLE") : QString();
    // Only the day is kept from the date and time; without the declaration the date is a null
    // QDate.
    FSpDateAgrSimple = FSpAgrSimple ? l.DateHeure("SP_DATE_AGR_SIMPLE").date() : QDate();
    FSpNumAgrQualite = FSpAgrQualite ? l.Texte("SP_NUM_AGR_QUALITE") : QString();
    FSpDateAgrQualite = FSpAgrQualite ? l.DateHeure("SP_DATE_AGR_QUALITE").date() : QDate();
    FSpFacturationMens = l.Flag("SP_FACTURATION_MENS");
    FSpDescriptionSap = l.Flag("SP_DESCRIPTION_SAP");
    FSpCooperativeSap = l.Flag("SP_COOPERATIVE_SAP");
    FSpAssociationSap = l.Flag("SP_ASSOCIATION_SAP");
    // Only this column is guarded; an exception from any other read leaves the constructor, and no
    // object is created.
    try {
        FSpJourFacturation = l.Entier("SP_JOUR_FACTURATION");
    } catch (const EDatabaseError&) {
        FSpJourFacturation = 1; // a day that cannot be read as a number: the first of the month
    }
    FSpIntervenant = l.Texte("SP_INTERVENANT");
}

QString TEntreprise::ClientSecretEnClair() const {
    // Unsealed again at each call and not stored, so the field keeps the sealed form.
    return SecretStore::unseal(FClientSecret);
}
