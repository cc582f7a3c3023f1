// Central data module, contracts and schedules: expense schedules, the contracts to invoice and
// their look-ups, and the in-memory lines of a contract.
#include "common/core/MBaseFactDevDefinitions.h"

namespace {
const DefRequeteMd kRequetesContrats[] = {
    {"TblEcheancier",
     "SELECT E.*, P.LIBELLE FROM ECHEANCIER E LEFT JOIN PERIODICITE P ON P.PERIODE = E.PERIODE "
     "ORDER BY E.ID DESC",
     {"ECHEANCIER", "ID"}},
    // The next term of each contract in progress is the one its last invoiced term (the highest
    // rank) names: none once the contract has ended.
    {"TblContrats_Facture",
     "SELECT C.DF_NUM_CO, K.CLI_RAISOC, F.DATE_PROCHAINE_FACTURE FROM CONTRATS C "
     "JOIN CLIENT K ON K.CLI_CODE = C.CLI_CODE JOIN CONTRATS_FACTURE F ON F.DF_NUM_CO = C.DF_NUM_CO "
     "AND F.INDICE = (SELECT MAX(G.INDICE) FROM CONTRATS_FACTURE G WHERE G.DF_NUM_CO = C.DF_NUM_CO) "
     "WHERE C.DF_VALIDE = 'T' AND C.DF_CLOS = 'F' AND F.DATE_PROCHAINE_FACTURE IS NOT NULL "
     "ORDER BY C.DF_NUM_CO"},
    {"QrRechContrat", "SELECT * FROM CONTRATS_FACTURE WHERE DF_NUM = :DF_NUM"},
    {"QrRechDateFactContrat", "SELECT FIRST 1 DATE_FACTURE, DATE_PROCHAINE_FACTURE FROM CONTRATS_FACTURE "
                              "WHERE DF_NUM_CO = :DF_NUM_CO ORDER BY INDICE DESC"},
    {"QrRechTypeContrat", "SELECT * FROM TYPE_CONTRATS WHERE TYPE_CONTRAT = :TYPE_CONTRAT"},
    {"QrPeriodiciteCONTRAT", "SELECT LIBELLE FROM PERIODICITE WHERE PERIODE = :PERIODE"},
    {"QrRechRensArtCO",
     "SELECT DF_NUM_CO FROM LIGNE_CO WHERE DF_NUM_CO = :DF_NUM_CO AND ART_CODE IS NOT NULL "
     "AND ART_CODE <> ''"},
    {"QrRechUniteCO", "SELECT DF_NUM_CO FROM LIGNE_CO WHERE DF_NUM_CO = :DF_NUM_CO AND UNITE IS NOT NULL "
                      "AND UNITE <> ''"},
    {"QrRechRemCO",
     "SELECT DF_NUM_CO FROM LIGNE_CO WHERE DF_NUM_CO = :DF_NUM_CO AND DF_TYPE_REMISE IN ('M', 'P') "
     "AND DF_REMISE <> 0"},
};

const DefCdsMd kCdsContrats[] = {
    {.nom = "CdsLigContrat",
     .champs =
         "DF_NUM_CO:S15;DF_LIG:SI;ART_CODE:S15;ART_QTE:F;ART_PU:F;DF_MNT_LIG:F;DF_TYPE_TVA:S1;DF_REMISE:F;"
         "DF_TYPE_REMISE:S1;DF_SAUT_LIG:S1;ART_DESIGNATION:M;DF_NB_LIG:SI;TYPE_ART:S8;CODE_EP:S15;"
         "MNT_EP:F;SERV_PERS:S1;ART_DESIGNATION_TXT:M;MNT_A_ZERO:S1;TAR_ID:SI;ART_LIBCOURT:S100;"
         "ART_LIEN_WEB:S255;DF_MNT_HT_REMISE:F;DF_MNT_REMISE:F;ART_UNITE:S7;DF_MNT_LIG_TTC:F"},
};
} // namespace

DomaineMd DomaineContratsMd() {
    return {kRequetesContrats, kCdsContrats};
}
