// Central data module, dashboard and alerts: best clients and sales, due documents, counts,
// notes, stock alerts, loyalty rows, yearly receipts, and the in-memory dashboard figures and
// pension quarters.
#include "common/core/MBaseFactDevDefinitions.h"

namespace {
// Articles to reorder: active, alert on, the stock after their latest movement at or below the
// limit; ENTREE empty when there was no entry, SORTIE 0 when there was no exit. The latest level
// is read for the articles with an alert only, and the sums for those in alert only.
#define BRV_MD_ALERTE_STOCK(condition)                                                                       \
    "SELECT X.ART_CODE, X.ART_LIBCOURT, X.SUIVI_STOCK, X.ART_STOCK_LIMITE, (SELECT SUM(E.STOCK_QTE) FROM "   \
    "STOCK E WHERE E.ART_CODE = X.ART_CODE AND E.TYPE_STOCK = 'Entree') AS ENTREE, COALESCE((SELECT "        \
    "SUM(O.STOCK_QTE) FROM STOCK O WHERE O.ART_CODE = X.ART_CODE AND O.TYPE_STOCK = 'Sortie'), 0) AS "       \
    "SORTIE FROM (SELECT A.ART_CODE, A.ART_LIBCOURT, A.ART_STOCK_LIMITE, (SELECT FIRST 1 S.SUIVI_STOCK "     \
    "FROM STOCK S WHERE S.ART_CODE = A.ART_CODE ORDER BY S.ART_CODE DESC, S.ID DESC) AS SUIVI_STOCK FROM "   \
    "ARTICLES A WHERE A.ACTIF = 'T' AND A.ART_ALERTE_STOCK = 'T'" condition ") X "                           \
    "WHERE X.SUIVI_STOCK <= X.ART_STOCK_LIMITE ORDER BY X.ART_CODE"

// The receipts of one calendar year.
#define BRV_MD_CA_ANNEE(annee, suivante)                                                                     \
    "SELECT SUM(RC_MONTANT) SOMME FROM RECETTE WHERE RC_DATE >= '" annee "-01-01' AND RC_DATE < '" suivante  \
    "-01-01'"

const DefRequeteMd kRequetesTableauBord[] = {
    // A receipt typed in the book without a client is nobody's: it would top the list unnamed.
    {"QrTopClients",
     "SELECT R.RC_CLI_CODE AS CLI_CODE, MAX(C.CLI_RAISOC) AS CLI_RAISOC, SUM(R.RC_MONTANT) AS "
     "MONTANT FROM RECETTE R LEFT JOIN CLIENT C ON C.CLI_CODE = R.RC_CLI_CODE WHERE R.RC_TYP_REC = "
     "'RECETTE' AND R.RC_DATE >= :DATE_DEB AND R.RC_DATE < DATEADD(1 DAY TO CAST(:DATE_FIN AS DATE)) "
     "AND COALESCE(R.RC_CLI_CODE, '') <> '' GROUP BY R.RC_CLI_CODE "
     "ORDER BY 3 DESC, 1"},
    {"QrTopVentes",
     "SELECT L.ART_CODE, MAX(L.ART_LIBCOURT) AS ART_LIBCOURT, SUM(L.DF_MNT_LIG) AS MONTANT FROM "
     "LIGNE_DF L JOIN FACTDEV F ON F.DF_NUM = L.DF_NUM AND F.DF_TYPE = L.DF_TYPE WHERE F.DF_TYPE = "
     "'FA' AND F.DF_REGLEE = 'T' AND F.DF_DATE_REGLEE >= :DATE_DEB AND F.DF_DATE_REGLEE < DATEADD(1 DAY "
     "TO CAST(:DATE_FIN AS DATE)) AND L.ART_CODE <> '' GROUP BY L.ART_CODE ORDER BY 3 DESC, 1"},
    {"QrTopEcheance",
     "SELECT CLI_RAISOC, DF_NUM, DF_TYPE, DF_DATE_ECHEANCE FROM FACTDEV WHERE DF_TYPE IN "
     "('DV', 'BC', 'FA') AND DF_REGLEE = 'F' AND DF_ANNULEE = 'F' ORDER BY DF_DATE_ECHEANCE DESC ROWS 5"},
    {"QrNbClient", "SELECT COUNT(*) AS NB FROM CLIENT"},
    {"QrNbClients", "SELECT COUNT(*) AS NB FROM CLIENT WHERE ACTIF <> 'F'"},
    {"QrNbArticles", "SELECT COUNT(*) AS NB FROM ARTICLES"},
    {"QrNbProduits", "SELECT COUNT(*) AS NB FROM ARTICLES WHERE TYPE_ART = 'Biens'"},
    {"QrNbPrestations", "SELECT COUNT(*) AS NB FROM ARTICLES WHERE TYPE_ART = 'Services'"},
    {"QrNbDevis", "SELECT COUNT(*) AS NB FROM FACTDEV WHERE DF_TYPE = 'DV'"},
    {"QrNbBdC", "SELECT COUNT(*) AS NB FROM FACTDEV WHERE DF_TYPE = 'BC'"},
    {"QrNbFactures", "SELECT COUNT(*) AS NB FROM FACTDEV WHERE DF_TYPE = 'FA'"},
    // Due "within three days": on or before today + 3 days, whatever the time of the due date.
    // :LIMITE the fourth day from the clock's today: due no later than three days from now.
    {"QrNotes", "SELECT COUNT(*) AS NB FROM NOTES WHERE DATE_ECHEANCE < :LIMITE "
                "AND TERMINEE = 'F' AND COALESCE(STATUS, 0) <> 3"},
    {"QrClientNote", "SELECT COUNT(*) AS NB FROM CLI_NOTES WHERE CLI_NOTE_DATE_ECHEANCE < :LIMITE"},
    {"QrAlerteStock", BRV_MD_ALERTE_STOCK(""), {}, nullptr, "DsAlerteStock"},
    {"QrAlerteStock2", BRV_MD_ALERTE_STOCK(" AND A.FOU_CODE = :FOU_CODE")},
    {"QrRechStock", "SELECT * FROM ARTICLES WHERE ART_GESTION_STOCK = 'T' ORDER BY ART_CODE"},
    {"QrFidClient",
     "SELECT * FROM FID_CLIENT WHERE ID_EXERCICE = :ID_EXERCICE AND ID_RECETTE = :ID_RECETTE",
     {"FID_CLIENT", "CLI_CODE;DF_NUM;DF_TYPE;ID_EXERCICE;ID_RECETTE"}},
    {"QrFidClientTemp", "SELECT * FROM FID_CLIENT_TEMP WHERE CLI_CODE = :CLI_CODE"},
    // 2015 is QrRechCA.
    {"QrRechCA", BRV_MD_CA_ANNEE("2015", "2016")},
    {"QrRechCA2016", BRV_MD_CA_ANNEE("2016", "2017")},
    {"QrRechCA2017", BRV_MD_CA_ANNEE("2017", "2018")},
    {"QrRechCA2018", BRV_MD_CA_ANNEE("2018", "2019")},
    {"QrRechCA2019", BRV_MD_CA_ANNEE("2019", "2020")},
    {"QrRechCA2020", BRV_MD_CA_ANNEE("2020", "2021")},
    {"QrRechCA2021", BRV_MD_CA_ANNEE("2021", "2022")},
    {"QrRechCA2022", BRV_MD_CA_ANNEE("2022", "2023")},
    {"QrRechCA2023", BRV_MD_CA_ANNEE("2023", "2024")},
    {"QrSeuilExercice", "SELECT COUNT(*) AS NB FROM BANQUE"},
};
#undef BRV_MD_CA_ANNEE
#undef BRV_MD_ALERTE_STOCK

const DefCdsMd kCdsTableauBord[] = {
    {.nom = "CdsTablBord",
     .champs =
         "FACT_BROU:I;FACT_VAL:I;FACT_REGLEE:I;DEVIS:I;MNT_DEVIS:F;MNT_FACT_BROU:F;MNT_TOT_FACT:F;"
         "MNT_NBR_FACT:I;MNT_BIENS_DEVIS:F;MNT_SERV_DEVIS:F;MNT_BIENS_BROU:F;MNT_SERV_BROU:F;"
         "MNT_BIENS_VAL:F;MNT_SERV_VAL:F;MNT_BIENS_REGLEE:F;MNT_SERV_REGLEE:F;MNT_TOT_BIENS:F;"
         "MNT_TOT_SERV:F;MNT_FACT_VAL:F;MNT_FACT_REGLEE:F;MNT_GAINS:F;MNT_PERTE:F;MNT_TOT_GAINS:F;"
         "MNT_TOT_PERTE:F;MNT_CA:F;MNT_NBR_FACT_R:I;MNT_TOT_FACT_R:F;MNT_TOT_BIENS_R:F;MNT_TOT_SERV_R:F;"
         "MNT_CHARGES_SOC:F;MNT_CHARGES_IMP:F;ACPT_PP:I;ACPT_PP_BIENS:F;ACPT_PP_MNT:F;ACPT_PP_SERV:F;"
         "RESULTAT:F;GAINS_PERTES:F;MNT_ACHAT:F;RESULTAT_NET:F;MNT_AVOIR_RBT:F;NB_AVOIR_RBT:I;"
         "NB_AVOIR_NRBT:I;MNT_AVOIR_NRBT:F;AVOIR_PP_BIENS:F;AVOIR_PP_SERV:F;AVOIR_RBT_BIENS:F;"
         "AVOIR_RBT_SERV:F;CONT_FORM_PRO:F;MARGE:F;MNT_AUT_REC:F;FRAIS_CHAMBRE:F;FACTURES:I;"
         "MNT_ENCOURS_FACT:F;PANIER_MOYEN:F;POURC_ENCOURS_FACT:F;BDC:I;MNT_BDC:F;MNT_BIENS_BDC:F;"
         "MNT_SERV_BDC:F;MNT_CA_NET:F;NBR_MNT_NON_AFFECTE:F;MNT_RGLT_NON_AFFECTE:F;MNT_TS_DEVIS:F;"
         "MNT_TS_BDC:F;MNT_TS_FA_ATT_VAL:F;MNT_TS_FA_ATT_PAI:F;MNT_TS_FA_REGLEE:F;MNT_TS_AV_RBT:F;"
         "MNT_TS_PREV:F;MNT_TS_RGLT:F;MNT_TS_AV_NRBT:F"},
    // The pension quarters; it shares the invoice-total handler of CdsFactValid.
    {.nom = "CdsMaRetraite",
     .champs =
         "ANNEE:I;VAL_1_TRIM:F;VAL_2_TRIM:F;VAL_3_TRIM:F;VAL_4_TRIM:F;MNT_CA:F;TRIM_ACQUIS:I;MNT_ECART:F;"
         "MNT_RETENU:F",
     .OnCalcFields = CdsFactValidCalcFields},
};
} // namespace

DomaineMd DomaineTableauBordMd() {
    return {kRequetesTableauBord, kCdsTableauBord};
}
