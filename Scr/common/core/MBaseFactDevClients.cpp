// Central data module, clients and suppliers: client look-ups and addresses, contacts, credit
// notes, loyalty flags, suppliers, new codes, and the in-memory rows of certificates and notes.
#include "common/core/MBaseFactDevDefinitions.h"

namespace {
const DefRequeteMd kRequetesClients[] = {
    {"TblClient", "SELECT C.*, V.LIB_CIV, F.CLI_VILLE_FACT FROM CLIENT C LEFT JOIN CIVILITES V "
                  "ON V.CODE_CIV = C.COD_CIV LEFT JOIN CLI_ADR_FACT F ON F.CLI_CODE = C.CLI_CODE "
                  "ORDER BY C.CLI_CODE"},
    {"QrClient",
     "SELECT C.DF_TYPE_PAIEMENT, T.JOURS, T.FIN_MOIS, T.CHOIX FROM CLIENT C LEFT JOIN TYPE_PAIEMENT T "
     "ON T.CODE = C.DF_TYPE_PAIEMENT WHERE C.CLI_CODE = :CLI_CODE"},
    {"QrRechClient", "SELECT C.CLI_CODE, C.CLI_RAISOC, C.COD_CIV, C.CIVILITE, C.CLI_ADR_FACT FROM CLIENT C "
                     "WHERE C.CLI_CODE = :CLI_CODE"},
    {"QrRechClientAdr", "SELECT * FROM CLI_ADR_FACT WHERE CLI_CODE = :CLI_CODE"},
    {"QrRechClientAdrSiege", "SELECT S.*, C.CLI_ADR_FACT FROM CLI_ADR_SIEGE S JOIN CLIENT C "
                             "ON C.CLI_CODE = S.CLI_CODE WHERE S.CLI_CODE = :CLI_CODE"},
    {"TblContactCli", "SELECT * FROM CONTACT_CLIENT WHERE CLI_CODE = :CLI_CODE"},
    {"QrCliAvoir", "SELECT * FROM CLI_AVOIR WHERE CLI_CODE = :CLI_CODE"},
    {"QrCliAvoir_2", "SELECT * FROM CLI_AVOIR WHERE CLI_CODE = :CLI_CODE AND DF_RBT <> 'T'"},
    {"QrClientProspect", "SELECT CODE_PROSPECT, COUNT(*) AS NB FROM CLIENT GROUP BY CODE_PROSPECT"},
    // The "%s" slot: the prefix condition of the new client codes.
    {"QrRechNbClient", "SELECT CLI_CODE FROM CLIENT %s"},
    {"TblRechPrgFid", "SELECT PRG_FIDELITE FROM CLIENT WHERE CLI_CODE = :CLI_CODE"},
    {"QrRechCatJur", "SELECT CIV_PRO, PRG_FIDELITE FROM CIVILITES WHERE CODE_CIV = :CODE_CIV"},
    {"QrFournisseur", "SELECT * FROM FOURNISSEUR ORDER BY FOU_CODE"},
    {"QrFouAdr", "SELECT * FROM FOU_ADR WHERE FOU_CODE = :FOU_CODE"},
    {"QrRechNbIntervenant", "SELECT INT_CODE FROM INTERVENANT %s"},
};

const DefCdsMd kCdsClients[] = {
    // The fiscal certificates of personal services, one row per service.
    {.nom = "CdsClientAttestation",
     .champs =
         "CLI_CODE:S7;CLI_RAISOC:S60;CLI_NOM:S30;CLI_PRENOM:S30;CLI_ADR1:S54;CLI_ADR2:S54;"
         "CLI_LIEU_DIT:S54;CLI_BP:S20;CLI_CP:S10;CLI_VILLE:S54;CLI_PAYS:S30;CLI_CIVILITE:SI;MNT_CESU:F;"
         "MNT_CESU_P:F;TEXTE:M;DATE_PRESTA:D;INTER:S54;INT_DUREE:F;UNIT_J_H:SI;DF_MNT_LIG:F;TX_HORAIRE:F;"
         "ART_LIBCOURT:S100;RUPTURE:S100;DATE_PRESTA_DEBUT:D;MNT_AICI:F"},
    // The printed rows of the notes report.
    {.nom = "CdsImpSelNote",
     .champs =
         "CLI_CODE:S7;RAISOC:S54;CLI_CIVILITE:S3;CLI_COMMENTAIRE:B;CLI_NOTE_RAPPEL:S1;"
         "CLI_NOTE_DATE_ECHEANCE:D;CLI_NOTE_DATE_CREAT:DT;CLI_NOTE_DATE_MOD:DT;CLI_ADR1:S54;CLI_ADR2:S54;"
         "CLI_LIEU_DIT:S54;CLI_BP:S54;CLI_CP:S20;CLI_VILLE:S54;CLI_PAYS:S54"},
};
} // namespace

DomaineMd DomaineClientsMd() {
    return {kRequetesClients, kCdsClients};
}
