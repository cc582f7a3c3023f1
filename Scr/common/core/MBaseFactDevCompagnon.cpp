// Central data module, the companion program's components: the URSSAF immediate advance's
// settings, registered clients, payment requests and their answers, and the look-ups of its
// screens. Where the main program has a component of the same name with another content (its
// TblFactures counts the documents, its QrRechExercice looks for an open year at one date), the
// companion's is named with "SAP" at the end: TblFacturesSAP, QrRechExerciceSAP.
#include "common/core/MBaseFactDevDefinitions.h"

namespace {
// A client is registered once URSSAF gave it an identifier.
#define MD_INSCRIT "TRIM(COALESCE(S.ID_CLIENT_URSSAF, '')) <> ''"

const DefRequeteMd kRequetesCompagnon[] = {
    // The companion's options (one row).
    {"QrSAPParam", "SELECT * FROM SAP_PARAM"},
    // The personal-services settings: approvals and the URSSAF API's client id and secret.
    {"QrServPers", "SELECT * FROM SERV_PERS"},
    // A client's registration row, read by the screens and by the status refresh.
    {"QrCliSAP", "SELECT * FROM CLI_SAP WHERE CLI_CODE = :CLI_CODE"},
    {"QrCliSAPMAJ", "SELECT * FROM CLI_SAP WHERE CLI_CODE = :CLI_CODE"},
    {"QrRechClientSAP", "SELECT * FROM CLI_SAP WHERE ID_CLIENT_URSSAF = :ID_CLIENT_URSSAF"},
    // The registered clients, green or red by their account status (INSCRIT).
    {"QrClientSAP",
     "SELECT C.CLI_CODE, C.CLI_RAISOC, A.CLI_CP, A.CLI_VILLE, S.STATUT_DP, S.DATE_DP, S.STATUT_CODE_DP, "
     "S.STATUT_DP AS INSCRIT FROM CLIENT C JOIN CLI_SAP S ON S.CLI_CODE = C.CLI_CODE LEFT JOIN CLI_ADR A "
     "ON A.CLI_CODE = C.CLI_CODE WHERE " MD_INSCRIT " ORDER BY C.CLI_RAISOC, C.CLI_CODE"},
    // Registered clients whose account URSSAF found valid and who are active clients of the
    // business: those a payment request may be made for (the payment requests' look-up offers the
    // same).
    {"QrRechClientsEligibles",
     "SELECT S.CLI_CODE FROM CLI_SAP S JOIN CLIENT C ON C.CLI_CODE = S.CLI_CODE WHERE " MD_INSCRIT
     " AND S.STATUT_DP = 'OK' AND C.ACTIF = 'T'"},
    {"QrRechClientsEligibles2", "SELECT S.CLI_CODE FROM CLI_SAP S WHERE " MD_INSCRIT},
    // One invoice of a payment request.
    {"TblFacturesSAP", "SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'FA'"},
    // The rows of a payment request, by URSSAF's identifier, by invoice, and those sent.
    {"QrDdePaiement", "SELECT * FROM SAP_DDE_PAIEMENT WHERE IDDEMANDEPAIEMENT = :IDDEMANDEPAIEMENT"},
    {"QrRechDdePaiement",
     "SELECT * FROM SAP_DDE_PAIEMENT WHERE NUMFACTURECLIENT = :NUMFACTURECLIENT ORDER BY ID, ORDER_ID",
     {.table = "SAP_DDE_PAIEMENT",
      .cles = "ID;ORDER_ID",
      .enregistrement = EnregistrementLigneMd::ApresPost}},
    {"QrSAPDdePaiement", "SELECT * FROM SAP_DDE_PAIEMENT WHERE TRIM(COALESCE(IDDEMANDEPAIEMENT, '')) <> ''"},
    // A request's rows and the details of one of them, saved by the request's own save.
    {"TblDdePaiement",
     "SELECT * FROM SAP_DDE_PAIEMENT WHERE ID = :ID ORDER BY ID, ORDER_ID",
     {.table = "SAP_DDE_PAIEMENT", .cles = "ID;ORDER_ID"}},
    {"TblDdePaiementDetail",
     "SELECT * FROM SAP_DDE_PAIEMENT_DETAIL_2 WHERE ID = :ID AND ORDER_ID = :ORDER_ID ORDER BY "
     "ORDER_ID_DETAIL",
     {.table = "SAP_DDE_PAIEMENT_DETAIL_2", .cles = "ID;ORDER_ID;ORDER_ID_DETAIL"}},
    // The history of URSSAF's answers: each row written at its post.
    {"TblSAPDPRetour",
     "SELECT * FROM SAP_DDE_PAIEMENT_RETOUR",
     {.table = "SAP_DDE_PAIEMENT_RETOUR", .cles = "ID", .enregistrement = EnregistrementLigneMd::ApresPost}},
    {"TblSAPInsCliRetour",
     "SELECT * FROM SAP_INSCLI_RETOUR",
     {.table = "SAP_INSCLI_RETOUR",
      .cles = "CLI_CODE;ID;ORDER_ID",
      .enregistrement = EnregistrementLigneMd::ApresPost}},
    // The communes of the last INSEE search, written at each post and deletion.
    {"QrRechINSEE",
     "SELECT * FROM SAP_RECHINSEE ORDER BY ID",
     {.table = "SAP_RECHINSEE",
      .cles = "ID",
      .enregistrement = EnregistrementLigneMd::ApresPostEtSuppression}},
    {"QrRechPaysNaiss", "SELECT COG, LIB_COG, SAISIE_COMMUNE FROM SAP_PAYS_INSEE WHERE COG = :COG"},
    // What the cancellation of a request's invoice reads: its deposits, its credit notes, its year.
    {"QrRechAcomptePaye", "SELECT * FROM FACTACT WHERE CLI_CODE = :CLI_CODE AND DF_FACT_ASS = :DF_FACT_ASS"},
    {"QrRechFactAA", "SELECT DF_NUM FROM CLI_AVOIR WHERE DF_NUM = :DF_NUM"},
    {"QrRechExerciceSAP",
     "SELECT * FROM EXERCICES WHERE DT_DEB_EX <= :DATE_FACT_1 AND DT_FIN_EX >= :DATE_FACT_2"},
    // The worker of an invoice line and the worker's SIREN.
    {"QrRechInterventions",
     "SELECT I.INT_CODE, N.INT_SIREN FROM INTERVENTIONS I LEFT JOIN INTERVENANT N ON N.INT_CODE = I.INT_CODE "
     "WHERE I.DF_NUM = :DF_NUM AND I.ART_CODE = :ART_CODE AND I.DF_TYPE = :DF_TYPE AND I.DF_LIG = :DF_LIG"},
};

#undef MD_INSCRIT

const DefCdsMd kCdsCompagnon[] = {
    // The requests' identifiers of a status search, each ticked once treated.
    {.nom = "CdsIdDP", .champs = "ID:S36;TRAITE:S1;NUM_FACTURE_TIERS:S15"},
};
} // namespace

DomaineMd DomaineCompagnonMd() {
    return {kRequetesCompagnon, kCdsCompagnon};
}
