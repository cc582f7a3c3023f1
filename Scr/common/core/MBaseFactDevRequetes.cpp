// The texts of the central data module's shared queries. Every value a caller gives is a
// bound parameter; the texts whose users add conditions keep "%s" slots that only
// program-built fragments fill.
#include "common/core/MBaseFactDevRequetes.h"

#include <QHash>

namespace {
using D = DefRequeteMd;

// The argument is pasted by literal concatenation, so it must be a string literal, start with a
// space and read as a further AND on the aliases A or S. The join keeps one STOCK row per article,
// the one with the highest ID, and an article with no STOCK row drops out. With a limit of 5,
// movements ID 10 at level 3 and ID 14 at level 6 leave the article unlisted, since only 6 is
// compared; a last level of 5 lists it. A null level or limit makes the comparison unknown and
// also leaves the article out.
#define BRV_MD_ALERTE_STOCK(condition)                                                                       \
    "SELECT A.ART_CODE, A.ART_LIBCOURT, S.SUIVI_STOCK, A.ART_STOCK_LIMITE, (SELECT SUM(E.STOCK_QTE) FROM "   \
    "STOCK E WHERE E.ART_CODE = A.ART_CODE AND E.TYPE_STOCK = 'Entree') AS ENTREE, COALESCE((SELECT "        \
    "SUM(O.STOCK_QTE) FROM STOCK O WHERE O.ART_CODE = A.ART_CODE AND O.TYPE_STOCK = 'Sortie'), 0) AS "       \
    "SORTIE "                                                                                                \
    "FROM ARTICLES A JOIN STOCK S ON S.ART_CODE = A.ART_CODE AND S.ID = (SELECT MAX(M.ID) FROM STOCK M "     \
    "WHERE M.ART_CODE = A.ART_CODE) WHERE A.ACTIF = 'T' AND A.ART_ALERTE_STOCK = 'T' AND S.SUIVI_STOCK <= "  \
    "A.ART_STOCK_LIMITE" condition " ORDER BY A.ART_CODE"
// Both stock texts are expanded here, before the macro is undefined, and the query table below
// stores these pointers instead of copies. They point at string literals, which last for the whole
// program, so a definition handed out by DefinitionRequeteMd never outlives its text.
const char* const kAlerteStock = BRV_MD_ALERTE_STOCK("");
// The space before AND keeps the condition apart from A.ART_STOCK_LIMITE, which ends the text just
// before it. This variant needs :FOU_CODE bound before it runs. An article whose FOU_CODE is null
// matches no value bound there, so it appears for no supplier. The condition narrows the articles
// only: ENTREE and SORTIE still add up the whole movement history of each article kept.
const char* const kAlerteStock2 = BRV_MD_ALERTE_STOCK(" AND A.FOU_CODE = :FOU_CODE");
#undef BRV_MD_ALERTE_STOCK

// Takes two adjacent years as string literals, because the preprocessor can't add one to a quoted
// year; a wrong pair would leave a gap or count a year twice. The range includes its start and
// excludes its end: "2016" and "2017" give RC_DATE from '2016-01-01' up to but not including
// '2017-01-01', so a receipt of 31 December 2016 at 18:00 counts and one of 1 January 2017 at
// midnight doesn't. There is no filter on RC_TYP_REC, unlike QrCalcCA, so receipts of whatever
// type are summed. A year with no receipts gives a null SOMME, not 0.
#define BRV_MD_CA_ANNEE(annee, suivante)                                                                     \
    "SELECT SUM(RC_MONTANT) SOMME FROM RECETTE WHERE RC_DATE >= '" annee "-01-01' AND RC_DATE < '" suivante  \
    "-01-01'"

// name, text, table written by the update object (cached queries), its key columns
const D kRequetesMd[] = {
    // Accounting years
    {"QrExercice", "SELECT * FROM EXERCICES WHERE EX_CLOTURE = 'F' ORDER BY DT_DEB_EX", "EXERCICES", "ID"},
    {"QrRechExercice",
     "SELECT * FROM EXERCICES WHERE EX_CLOTURE = 'F' AND DT_DEB_EX <= :DAT_EXE AND DT_FIN_EX >= :DAT_EXE"},
    {"QrEXInitCA", "SELECT * FROM EXERCICES WHERE ID = 1"},
    // Company and settings
    {"QrEntreprise", "SELECT * FROM ENTREPRISE", "ENTREPRISE", "ENT_RAISOC"},
    {"QrParamGene", "SELECT PWD FROM PARAM_GENE_APPLI"},
    {"QrParamGeneSR", "SELECT * FROM PARAM_GENE_APPLI", "PARAM_GENE_APPLI", "ID",
     "SVG_DATE_DERN_SVG;SVG_DATE_DERN_REST;CHARTTYPE;GRAPH_CUMUL;GRAPH_3D"},
    {"QrParamGeneAppli", "SELECT ID, MAJ_COMMUNE FROM PARAM_GENE_APPLI", "PARAM_GENE_APPLI", "ID",
     "MAJ_COMMUNE"},
    {"QrPrefixe", "SELECT DF_DUR_VAL_DEV FROM PREFIXE"},
    {"QrPrefixe2", "SELECT * FROM PREFIXE"},
    {"QrRechPref", "SELECT * FROM PREFIXE"},
    {"QrImpression", "SELECT * FROM IMPRESSION"},
    {"TblParamMessagerie", "SELECT * FROM PARAM_MAIL"},
    {"QrLanguage", "SELECT * FROM LANGUAGE WHERE CODE_LANG = :CODE_LANG"},
    {"QrRechLangue", "SELECT CODE_LANG, LIBELLE_LANG FROM LANGUAGE ORDER BY LIBELLE_LANG"},
    {"QrRechParamSP", "SELECT * FROM SERV_PERS"},
    {"QrEntite", "SELECT * FROM ENTITE WHERE ENTITE_RAISOC = :ENTITE_RAISOC"},
    {"QrListeEntites", "SELECT * FROM ENTITE ORDER BY ENTITE_RAISOC"},
    {"QrRechEntites", "SELECT * FROM ENTITES"},
    {"QrTypeArt", "SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_ART' ORDER BY DIF_LIB"},
    {"QrLiens", "SELECT * FROM LIEN_WEB ORDER BY CODE_LIEN DESC"},
    {"QrRechIndexSiteWeb", "SELECT LIEN, TAG FROM LIEN_WEB WHERE TAG = :TAG"},
    // Sales documents
    {"QrFacture", "SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE", "FACTDEV",
     "DF_NUM;DF_TYPE"},
    {"QrFactureAss", "SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE", "FACTDEV",
     "DF_NUM;DF_TYPE"},
    {"QrFactureAV",
     "SELECT * FROM FACTDEV WHERE DF_TYPE IN ('AV', 'AA') AND ID_EXERCICE = :ID_EXERCICE ORDER BY DF_NUM",
     "FACTDEV", "DF_NUM;DF_TYPE"},
    {"QrFactureAC", "SELECT * FROM FACTACT WHERE DF_NUM = :DF_NUM", "FACTACT", "DF_NUM"},
    {"QrFactureAC2", "SELECT * FROM FACTACT WHERE DF_REGLEE <> 'T' AND DF_ANNULEE <> 'T' ORDER BY DF_NUM",
     "FACTACT", "DF_NUM"},
    {"QrFactureOpt", "SELECT * FROM FACTOPT WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE", "FACTOPT",
     "DF_NUM;DF_TYPE"},
    {"QrLigneDF", "SELECT * FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE ORDER BY DF_LIG",
     "LIGNE_DF", "DF_NUM;DF_TYPE;DF_LIG"},
    {"QrTaxeSejour", "SELECT * FROM TAXE_SEJOUR WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE", "TAXE_SEJOUR",
     "DF_NUM;DF_TYPE;ID_EXERCICE"},
    {"QrTaxeSejourAV", "SELECT * FROM TAXE_SEJOUR WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE",
     "TAXE_SEJOUR", "DF_NUM;DF_TYPE;ID_EXERCICE"},
    {"QrFactures",
     "SELECT * FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_VALIDE = 'T' AND DF_ANNULEE = 'F' ORDER BY DF_NUM"},
    {"QrFacturesDV", "SELECT * FROM FACTDEV WHERE DF_TYPE = 'DV' AND DF_ANNULEE = 'F' AND DF_DEV_FACT = 'F' "
                     "AND DF_REGLEE = 'F' ORDER BY DF_NUM"},
    {"QrFactValid", "SELECT * FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_ANNULEE <> 'T' AND DF_REGLEE <> 'T' "
                    "AND DF_VALIDE = :DF_VALID AND ID_EXERCICE = :ID_EXERCICE %s ORDER BY DF_NUM"},
    {"QrFactValidAcpt", "SELECT * FROM FACTACT WHERE DF_FACT_ASS = :DF_FACT_ASS AND DF_REGLEE = 'T'"},
    {"QrListeDevis", "SELECT * FROM FACTDEV WHERE DF_TYPE = 'DV' AND CLI_CODE = :CLI_CODE ORDER BY DF_NUM"},
    {"QrListeBdC", "SELECT * FROM FACTDEV WHERE DF_TYPE = 'BC' AND CLI_CODE = :CLI_CODE ORDER BY DF_NUM"},
    {"QrRechFacture", "SELECT DF_NUM FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"},
    {"QrRechRemise", "SELECT DF_NUM FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE "
                     "AND DF_TYPE_REMISE IN ('M', 'P')"},
    {"QrRechEscompte",
     "SELECT DF_NUM FROM FACTOPT WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE AND DF_ESCOMPTE <> 0"},
    {"QrRechRem", "SELECT 'X' FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE "
                  "AND DF_TYPE_REMISE <> 'A' AND DF_REMISE > 0"},
    {"QrRechUnite", "SELECT 'X' FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE AND UNITE <> ''"},
    {"QrRechRensArtDF",
     "SELECT * FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE AND ART_CODE <> ''"},
    // The customer-order layouts read it: lines of LIGNE_DF, like QrRechRensArtDF.
    {"QrRechRensArtCF",
     "SELECT ART_CODE FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE AND ART_CODE <> ''"},
    {"QrRechServPers",
     "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE AND SERV_PERS = 'T'"},
    {"QrRechAcompte", "SELECT A.*, F.DF_NUM AS NUM_FACTURE FROM FACTACT A LEFT JOIN FACTDEV F "
                      "ON F.DF_NUM = A.DF_FACT_ASS AND F.DF_TYPE = 'FA' WHERE A.DF_REGLEE <> 'T' "
                      "AND A.DF_ANNULEE <> 'T' AND A.DF_MONTANT = :DF_MONTANT"},
    {"QrRechLienDevFact", "SELECT L.*, F.DF_TYPE FROM LIEN_DEV_FACT L LEFT JOIN FACTDEV F ON F.DF_NUM = "
                          "L.NUM_DEVIS WHERE L.NUM_FACT = :DF_NUM"},
    {"QrRechLienDevBdC", "SELECT L.*, F.DF_TYPE FROM LIEN_DEV_BDC L LEFT JOIN FACTDEV F ON F.DF_NUM = "
                         "L.NUM_DEVIS WHERE L.NUM_BDC = :DF_NUM"},
    {"QrRelance", "SELECT * FROM RELANCE WHERE DF_NUM = :DF_NUM ORDER BY NUMERO_ENVOI DESC"},
    {"QrTypePaiementFact", "SELECT T.* FROM FACTDEV F JOIN TYPE_PAIEMENT T ON T.CODE = F.DF_TYPE_PAIEMENT "
                           "WHERE F.CLI_CODE = :CLI_CODE AND F.DF_NUM = :DF_NUM"},
    {"QrTypePaiementFActAC", "SELECT T.* FROM FACTACT A JOIN TYPE_PAIEMENT T ON T.CODE = A.DF_MODE_PAIEMENT "
                             "WHERE A.DF_NUM = :DF_NUM"},
    {"QrTypePaiementCli", "SELECT T.* FROM CLIENT C JOIN TYPE_PAIEMENT T ON T.CODE = C.DF_TYPE_PAIEMENT "
                          "WHERE C.CLI_CODE = :CLI_CODE"},
    {"TblFactures", "SELECT (SELECT COUNT(*) FROM FACTDEV) AS NB_FACTDEV, (SELECT COUNT(*) FROM FACTACT) "
                    "AS NB_FACTACT FROM RDB$DATABASE"},
    // Clients and suppliers
    {"TblClient", "SELECT C.*, V.LIB_CIV, F.CLI_VILLE_FACT FROM CLIENT C LEFT JOIN CIVILITES V "
                  "ON V.CODE_CIV = C.COD_CIV LEFT JOIN CLI_ADR_FACT F ON F.CLI_CODE = C.CLI_CODE "
                  "ORDER BY C.CLI_CODE"},
    {"QrClient",
     "SELECT C.DF_TYPE_PAIEMENT, T.JOURS, T.FIN_MOIS, T.CHOIX FROM CLIENT C LEFT JOIN TYPE_PAIEMENT T "
     "ON T.CODE = C.DF_TYPE_PAIEMENT WHERE C.CLI_CODE = :CLI_CODE"},
    {"QrRechClient",
     "SELECT C.COD_CIV, C.CIVILITE, C.CLI_ADR_FACT FROM CLIENT C WHERE C.CLI_CODE = :CLI_CODE"},
    {"QrRechClientAdr", "SELECT * FROM CLI_ADR_FACT WHERE CLI_CODE = :CLI_CODE"},
    {"QrRechClientAdrSiege", "SELECT S.*, C.CLI_ADR_FACT FROM CLI_ADR_SIEGE S JOIN CLIENT C "
                             "ON C.CLI_CODE = S.CLI_CODE WHERE S.CLI_CODE = :CLI_CODE"},
    {"TblContactCli", "SELECT * FROM CONTACT_CLIENT WHERE CLI_CODE = :CLI_CODE"},
    {"QrCliAvoir", "SELECT * FROM CLI_AVOIR WHERE CLI_CODE = :CLI_CODE"},
    {"QrCliAvoir_2", "SELECT * FROM CLI_AVOIR WHERE CLI_CODE = :CLI_CODE AND DF_RBT <> 'T'"},
    {"QrClientProspect", "SELECT CODE_PROSPECT, COUNT(*) AS NB FROM CLIENT GROUP BY CODE_PROSPECT"},
    {"QrRechNbClient", "SELECT CLI_CODE FROM CLIENT %s"},
    {"TblRechPrgFid", "SELECT PRG_FIDELITE FROM CLIENT WHERE CLI_CODE = :CLI_CODE"},
    {"QrRechCatJur", "SELECT CIV_PRO, PRG_FIDELITE FROM CIVILITES WHERE CODE_CIV = :CODE_CIV"},
    {"QrFournisseur", "SELECT * FROM FOURNISSEUR ORDER BY FOU_CODE"},
    {"QrFouAdr", "SELECT * FROM FOU_ADR WHERE FOU_CODE = :FOU_CODE"},
    {"QrRechNbIntervenant", "SELECT INT_CODE FROM INTERVENANT %s"},
    {"QrRechNbFact", "SELECT DF_NUM FROM FACTDEV"},
    // Receipts, purchases and banks
    {"QrNewRecette", "SELECT * FROM RECETTE WHERE ID_EXERCICE = :ID_EXERCICE", "RECETTE",
     "ID_EXERCICE;ID;ORDER_ID"},
    {"QrRecetteEcart", "SELECT * FROM RECETTE WHERE ID_EXERCICE = :ID_EXERCICE", "RECETTE",
     "ID_EXERCICE;ID;ORDER_ID"},
    {"QrRecette",
     "SELECT SUM(RC_MONTANT) AS MONTANT FROM RECETTE WHERE DF_NUM = :DF_NUM AND TYPE_DF = :TYPE_DF "
     "AND ID_EXERCICE = :ID_EXERCICE"},
    {"QrDeValidRec", "SELECT * FROM RECETTE WHERE DF_NUM = :DF_NUM"},
    {"QrRgltRecette",
     "SELECT * FROM RECETTE WHERE RC_CLI_CODE = :RC_CLI_CODE AND DF_NUM IN ('TEMPO', "
     "'TEMPO_ACPT') ORDER BY RC_MONTANT DESC",
     "RECETTE", "ID_EXERCICE;ID;ORDER_ID"},
    {"QrRechRgltNAff", "SELECT SUM(RC_MONTANT) AS SOMME FROM RECETTE WHERE RC_CLI_CODE = :RC_CLI_CODE "
                       "AND TYPE_DF IN ('FA', 'AC') AND DF_NUM IN ('TEMPO', 'TEMPO_ACPT')"},
    {"QrNewAchat", "SELECT * FROM ACHAT WHERE ID_EXERCICE = :ID_EXERCICE", "ACHAT", "ID_EXERCICE;ID"},
    {"TblAchat",
     "SELECT * FROM ACHAT WHERE ID_EXERCICE = :ID_EXERCICE AND (DF_NUM_RBT IS NULL OR DF_NUM_RBT = '')"},
    // The book listings: two "%s" slots each for the conditions their users add (entity, search).
    {"QrAchats",
     "SELECT A.*, F.FOU_RAISOC, P.LIBELLE FROM ACHAT A LEFT OUTER JOIN FOURNISSEUR F ON A.AC_FOU_CODE = "
     "F.FOU_CODE, TYPE_PAIEMENT P WHERE A.AC_DATE >= :DATE_DEB AND A.AC_DATE <= :DATE_FIN AND A.AC_PAIEMENT "
     "= "
     "P.CODE AND A.AC_TYPE_DEP NOT IN ('AVOIR') %s %s ORDER BY A.AC_DATE, A.ID"},
    {"QrTotalAchat",
     "SELECT SUM(A.AC_MONTANT) FROM ACHAT A LEFT OUTER JOIN FOURNISSEUR F ON A.AC_FOU_CODE = F.FOU_CODE "
     "WHERE A.AC_DATE >= :DATE_DEB AND A.AC_DATE <= :DATE_FIN AND A.AC_TYPE_DEP NOT IN ('AVOIR') %s %s"},
    {"QrERecette",
     "SELECT R.RC_DATE, R.RC_REF, C.CLI_RAISOC, R.RC_NATURE, SUM(R.RC_MONTANT), R.RC_PAIEMENT FROM RECETTE R "
     "LEFT OUTER JOIN CLIENT C ON C.CLI_CODE = R.RC_CLI_CODE WHERE R.RC_DATE >= :DATE_DEB AND R.RC_DATE <= "
     ":DATE_FIN AND R.RC_TYP_REC NOT IN ('GAINSDIV', 'PERTE') %s %s GROUP BY R.ID_EXERCICE, R.ID, R.RC_DATE, "
     "R.RC_REF, C.CLI_RAISOC, R.RC_NATURE, R.RC_PAIEMENT ORDER BY R.RC_DATE, R.ID"},
    {"QrTotalRecette",
     "SELECT SUM(R.RC_MONTANT) FROM RECETTE R WHERE R.RC_DATE >= :DATE_DEB AND R.RC_DATE <= :DATE_FIN "
     "AND R.RC_TYP_REC NOT IN ('GAINSDIV', 'PERTE') %s %s"},
    {"QrBanque", "SELECT * FROM BANQUE ORDER BY RBA_NOM"},
    {"QrBanqueEdt_2", "SELECT * FROM BANQUE ORDER BY RBA_NOM"},
    {"QrBanqueEdt", "SELECT * FROM BANQUE WHERE RBA_NOM = :RBA_NOM"},
    {"QrCptBqe", "SELECT COUNT(*) AS NB FROM BANQUE"},
    {"QrPaiement", "SELECT * FROM TYPE_PAIEMENT WHERE CODE = :PAIEMENT"},
    {"QrRechCommission", "SELECT * FROM COMMISSION_BQE WHERE CODE = :CODE"},
    {"QrControleCoherence",
     "SELECT C.*, F.DF_REF, F.CLI_RAISOC, F.DF_DATE, F.DF_REGLEE, F.DF_DATE_REGLEE FROM COHERENCE_RECETTE C "
     "JOIN FACTDEV F ON F.DF_NUM = C.DF_NUM"},
    // Supplier orders
    {"TblBdc", "SELECT * FROM FOU_BDC ORDER BY DF_NUM DESC", "FOU_BDC", "DF_NUM"},
    {"QrLigBdcFour", "SELECT * FROM LIGNE_CF WHERE DF_NUM = :DF_NUM ORDER BY DF_LIG", "LIGNE_CF",
     "DF_NUM;DF_TYPE;DF_LIG"},
    {"TblBdcLIV", "SELECT * FROM BDC_LIV WHERE DF_NUM = :DF_NUM", "BDC_LIV", "DF_NUM"},
    {"QrArtPU", "SELECT * FROM ARTICLES WHERE ART_CODE = :ART_CODE"},
    {"QrRechUniteCF",
     "SELECT DF_NUM FROM LIGNE_CF WHERE DF_NUM = :DF_NUM AND UNITE IS NOT NULL AND UNITE <> ''"},
    {"QrRechRemCF", "SELECT DF_NUM FROM LIGNE_CF WHERE DF_NUM = :DF_NUM AND DF_TYPE_REMISE IN ('M', 'P') "
                    "AND DF_REMISE <> 0"},
    // Contracts and schedules
    {"TblEcheancier",
     "SELECT E.*, P.LIBELLE FROM ECHEANCIER E LEFT JOIN PERIODICITE P ON P.PERIODE = E.PERIODE "
     "ORDER BY E.ID DESC",
     "ECHEANCIER", "ID"},
    {"TblContrats_Facture",
     "SELECT C.DF_NUM_CO, K.CLI_RAISOC, MAX(F.DATE_PROCHAINE_FACTURE) AS DATE_PROCHAINE_FACTURE FROM "
     "CONTRATS C "
     "JOIN CLIENT K ON K.CLI_CODE = C.CLI_CODE LEFT JOIN CONTRATS_FACTURE F ON F.DF_NUM_CO = C.DF_NUM_CO "
     "WHERE C.DF_VALIDE = 'T' AND C.DF_CLOS = 'F' GROUP BY C.DF_NUM_CO, K.CLI_RAISOC"},
    {"QrRechContrat", "SELECT * FROM CONTRATS_FACTURE WHERE DF_NUM = :DF_NUM"},
    {"QrRechDateFactContrat", "SELECT FIRST 1 DATE_FACTURE, DATE_PROCHAINE_FACTURE FROM CONTRATS_FACTURE "
                              "WHERE DF_NUM_CO = :DF_NUM_CO ORDER BY DATE_FACTURE DESC"},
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
    // Contributions and periods
    {"QrPeriode", "SELECT * FROM PERIODES WHERE ANNEE = :ANNEE"},
    {"QrPeriode2", "SELECT * FROM PERIODES WHERE ANNEE = :ANNEE"},
    {"QrPeriodes", "SELECT * FROM PERIODES ORDER BY ANNEE", "PERIODES", "ANNEE"},
    {"QrValeurCA", "SELECT VALEUR_CA FROM PERIODES WHERE ANNEE = :ANNEE"},
    {"QrContFormPro", "SELECT * FROM CONT_FORM_PRO ORDER BY ANNEE", "CONT_FORM_PRO", "ANNEE"},
    {"QrAccre", "SELECT * FROM ACCRE ORDER BY ANNEE"},
    {"QrSeuilsTVA", "SELECT * FROM SEUILS_TVA WHERE ANNEE = :ANNEE"},
    {"QrRetraite", "SELECT * FROM RETRAITE WHERE ANNEE = :ANNEE AND ACTIVITE = :ACTIVITE"},
    {"QrRgltCharges",
     "SELECT * FROM RGLT_CHARGES WHERE PERIODE_DU = :PERIODE_DU AND PERIODE_AU = :PERIODE_AU"},
    {"QrRechRgltChrg",
     "SELECT * FROM RGLT_CHARGES WHERE PERIODE_DU = :PERIODE_DU AND PERIODE_AU = :PERIODE_AU"},
    {"TblInitCA", "SELECT * FROM INIT_CA WHERE ANNEE = :ANNEE"},
    {"QrCalcCA", "SELECT * FROM RECETTE WHERE RC_TYP_REC = 'RECETTE' AND ID_EXERCICE = :ID_EXERCICE "
                 "AND RC_DATE >= :DATE_DEB AND RC_DATE < DATEADD(1 DAY TO CAST(:DATE_FIN AS DATE))"},
    // Dashboard and alerts
    {"QrTopClients",
     "SELECT R.RC_CLI_CODE AS CLI_CODE, MAX(C.CLI_RAISOC) AS CLI_RAISOC, SUM(R.RC_MONTANT) AS "
     "MONTANT FROM RECETTE R LEFT JOIN CLIENT C ON C.CLI_CODE = R.RC_CLI_CODE WHERE R.RC_TYP_REC = "
     "'RECETTE' AND R.RC_DATE >= :DATE_DEB AND R.RC_DATE < DATEADD(1 DAY TO CAST(:DATE_FIN AS DATE)) "
     "GROUP BY R.RC_CLI_CODE "
     "ORDER BY 3 DESC, 1"},
    {"QrTopVentes",
     "SELECT L.ART_CODE, MAX(L.ART_LIBCOURT) AS ART_LIBCOURT, SUM(L.DF_MNT_LIG) AS MONTANT FROM "
     "LIGNE_DF L JOIN FACTDEV F ON F.DF_NUM = L.DF_NUM AND F.DF_TYPE = L.DF_TYPE WHERE F.DF_TYPE = "
     "'FA' AND F.DF_REGLEE = 'T' AND F.DF_DATE_REGLEE >= :DATE_DEB AND F.DF_DATE_REGLEE < DATEADD(1 DAY "
     "TO CAST(:DATE_FIN AS DATE)) AND L.ART_CODE <> '' GROUP BY L.ART_CODE ORDER BY 3 DESC, 1"},
    {"QrTopEcheance",
     "SELECT CLI_RAISOC, DF_NUM, DF_TYPE, DF_DATE_ECHEANCE FROM FACTDEV WHERE DF_TYPE IN "
     "('DV', 'BC', 'FA') AND DF_REGLEE = 'F' AND DF_ANNULEE = 'F' ORDER BY DF_DATE_ECHEANCE DESC"},
    {"QrNbClient", "SELECT COUNT(*) AS NB FROM CLIENT"},
    {"QrNbClients", "SELECT COUNT(*) AS NB FROM CLIENT WHERE ACTIF <> 'F'"},
    {"QrNbArticles", "SELECT COUNT(*) AS NB FROM ARTICLES"},
    {"QrNbProduits", "SELECT COUNT(*) AS NB FROM ARTICLES WHERE TYPE_ART = 'Biens'"},
    {"QrNbPrestations", "SELECT COUNT(*) AS NB FROM ARTICLES WHERE TYPE_ART = 'Services'"},
    {"QrNbDevis", "SELECT COUNT(*) AS NB FROM FACTDEV WHERE DF_TYPE = 'DV'"},
    {"QrNbBdC", "SELECT COUNT(*) AS NB FROM FACTDEV WHERE DF_TYPE = 'BC'"},
    {"QrNbFactures", "SELECT COUNT(*) AS NB FROM FACTDEV WHERE DF_TYPE = 'FA'"},
    // Due "within three days": on or before today + 3 days, whatever the time of the due date.
    {"QrNotes", "SELECT COUNT(*) AS NB FROM NOTES WHERE DATE_ECHEANCE < DATEADD(4 DAY TO CURRENT_DATE) "
                "AND TERMINEE = 'F' AND COALESCE(STATUS, 0) <> 3"},
    {"QrClientNote",
     "SELECT COUNT(*) AS NB FROM CLI_NOTES WHERE CLI_NOTE_DATE_ECHEANCE < DATEADD(4 DAY TO CURRENT_DATE)"},
    // Articles to reorder: active, alert on, the stock after their latest movement at or below
    // the limit; ENTREE empty when there was no entry, SORTIE 0 when there was no exit.
    {"QrAlerteStock", kAlerteStock},
    {"QrAlerteStock2", kAlerteStock2},
    {"QrRechStock", "SELECT * FROM ARTICLES WHERE ART_GESTION_STOCK = 'T' ORDER BY ART_CODE"},
    {"QrFidClient", "SELECT * FROM FID_CLIENT WHERE ID_EXERCICE = :ID_EXERCICE AND ID_RECETTE = :ID_RECETTE",
     "FID_CLIENT", "CLI_CODE;DF_NUM;DF_TYPE;ID_EXERCICE;ID_RECETTE"},
    {"QrFidClientTemp", "SELECT * FROM FID_CLIENT_TEMP WHERE CLI_CODE = :CLI_CODE"},
    // The receipts of one calendar year each, 2015 (QrRechCA) to 2023.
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
    // Backups and printers
    {"TblResto", "SELECT * FROM SAUVEGARDE ORDER BY DATE_SVG DESC", "SAUVEGARDE", "ID"},
    {"QrFicRestoSupp", "SELECT * FROM SAUVEGARDE WHERE DATE_SVG <= :DATE_SUPP", "SAUVEGARDE", "ID"},
    {"QrImprimante", "SELECT * FROM LISTE_IMPRIMANTES"},
};
#undef BRV_MD_CA_ANNEE

// The stored-procedure components of the module and the procedure each was designed for, in the
// module's order. Two components may share a procedure.
const DefProcedureMd kProceduresMd[] = {
    {"SpIdRecette", "ID_RECETTE"},
    {"SPIdRec_Order", "ID_REC_ENCA"},
    {"SpTabBord", "TABLEAU_BORD"},
    {"SpValidFact", "VALID_FACT"},
    {"SpPurgeTmpTB", "PURGE_TMP_TB"},
    {"SpRgltChrg", "RGLT_CHRG"},
    {"SpRgltChrgMAJ", "RGLT_CHRG_MAJ"},
    {"SpCharges_Impots", "CHARGES_IMPOTS"},
    {"SpDatePremRglt", "DATE_PREM_RGLT"},
    {"SpPurge", "PURGE_DATA"},
    {"SpIdAchat", "ID_ACHAT"},
    {"SpRecClient", "REC_CLIENT"},
    {"SpMntFact", "CALCUL_MONTANT_FACT"},
    {"SpMntRegle", "CALCUL_MONTANT_REGLE"},
    {"SpSuppDevis", "SUPP_DEVIS"},
    {"SpMdpClient", "MDP_CLIENT"},
    {"SpMntRembFac", "MNT_AVOIR_REMB"},
    {"SpMnt_Perte_Gains", "MNT_PERTE_GAINS"},
    {"Sp_Mnt_Acpt_Rglt_Edt", "MNT_REGLE_ACPTE_EDT"},
    {"SpMnt_Biens_Serv_Edt", "MNT_BIENS_SERV_EDT"},
    {"SpMntRegleHorsAcpte", "MNT_REGLE_EDT_HACPT"},
    {"SpSuppAvoir", "SUPP_AVOIR"},
    {"SPMiseAJourDevis", "MISE_A_JOUR_DEVIS"},
    {"Sp_Rec_FDP_FDD", "REC_FDP_FDD"},
    {"SpFormPro", "CHARGES_CONT_FORM"},
    {"SpDupliDevis", "DUPLI_DEVIS"},
    {"SpNumTache", "NUM_TACHE"},
    {"SP_IdLienDevFact", "ID_LIEN_DEV_FACT"},
    {"SPNbDevisPourFacture", "RECH_NB_DEVIS_FACT"},
    {"SPCoherenceFacture", "COHERENCE_FACTURE"},
    {"SpCharges_Impots_ACPT", "CHARGES_IMPOTS_ACOMPTE"},
    {"SpSuppFact", "SUPP_FACT"},
    {"SpCharge_Impots_Avoir_Acpt", "CHARGES_IMPOTS_AVOIR_ACPT"},
    {"SpClotExeFactNV", "CLOT_EXE_FACT_NV"},
    {"SpClotExeFactNR", "CLOT_EXE_FACT_NR"},
    {"SpCotExeRechFactNV", "CLOT_EXE_RECH_FACT_NV"},
    {"SpAvoirClient", "MNT_AVOIR_CLIENT"},
    {"SpClientAvoirAV", "MNT_AVOIR_CLIENT_AV"},
    {"SpMntPaye", "MNT_REGLE"},
    {"SpCharges_Impots_avoir_fact", "CHARGES_IMPOTS_AVOIR_FACT"},
    {"Sp_Charges_Impots_PP", "CHARGES_IMPOTS_PP"},
    {"SpMntServRglt", "MNT_BIENS_SERV_RGLT"},
    {"SpMontantHT", "CALCUL_MONTANT_HT"},
    {"SpOrdreLigFact", "ORDRE_LIG_FACT"},
    {"SpCalculCA", "TABLEAU_BORD"},
    {"SpNumExercice", "NUM_EXERCICE"},
    {"SpPurgeData", "PURGE_DATA"},
    {"SpCreationFacture", "CREATION_FACTURE"},
    {"SpMontantHT_BDC", "CALCUL_MONTANT_HT_BDC"},
    {"SpDateSuivRglt", "DATE_RGLT_SUIV"},
    {"SpTauxAccre", "ACCRE_DEF"},
    {"SpModNumFact", "MOD_NUM_FACT"},
    {"SpStockRechBdc", "STOCK_RECH_BDC"},
    {"SpIdSuivi", "ID_SUIVI"},
    {"SpRechFactDebours", "REC_FACT_DEBOURS"},
    {"SpRechFactDeboursAcpt", "REC_FACT_DEBOURS_ACPT"},
    {"SpCreerLigneDevis", "CREER_LIGNE_DEVIS"},
    {"SpSuppBdC", "SUPP_BDC"},
    {"SpInsertEcheance", "AJOUT_ECHEANCE"},
    {"SpCalculRemiseLigne", "CALCUL_REMISE"},
    {"SpMontantHTHorsRem", "CALCUL_MONTANT_FACT_HORS_REM"},
    {"SpMntBiensServ", "MNT_BIENS_SERV"},
    {"SpDupliDevisBdC", "DUPLI_DEVIS_2"},
    {"Sp_IdLienDevBdC", "ID_LIEN_DEV_BDC"},
    {"SpControleCoherence", "CONTROLE_RECETTE"},
    {"SpTaux", "ACCRE_TX"},
    {"SpTauxFP", "CONT_FORM_TX"},
    {"SpAccreDates", "ACCRE_DATES"},
    {"SpCalculFID", "CALCUL_POINTS_FID"},
    {"SpCalculFIDFA", "CALCUL_POINTS_FID_FA_REGLEE"},
    {"SpSuppListeImp", "SUPP_LISTE_IMPRIMANTE"},
    {"SpAddImprimante", "ADD_IMPRIMANTE"},
    {"SpMajValeurCA", "MAJ_VALEUR_CA"},
    {"SpSuppStock", "SUPP_STOCK"},
    {"SpSuppContrat", "SUPP_CONTRAT"},
    {"SpModNumContrat", "MOD_NUM_CONTRAT"},
    {"SpMontantHTContrat", "CALCUL_MONTANT_HT_CONTRAT"},
    {"SpCalculRemiseLigneCO", "CALCUL_REMISE_CONTRAT"},
    {"SpMontantHTHorsRemCO", "CALCUL_MONTANT_CONTRAT_HORS_REM"},
    {"SpCalculerCommission", "CALCULER_COMMISSION"},
    {"SpCoherenceContrat", "COHERENCE_CONTRAT"},
    {"SpInitCA", "CALCUL_CA_INIT"},
    {"SpReinitCA", "CALCUL_CA_REINIT"},
    {"SpInitCADep", "CALCUL_CA_INIT_DEP"},
    {"SpCalculInitCADep", "CALCUL_CA_INIT_DEP"},
    {"SpCalculInitCA", "CALCUL_CA_INIT"},
    {"SpCharges_Impots_Rglt_NAff", "CHARGES_IMPOTS_RGLT_NAFF"},
    {"SpContFormSSI", "CONT_FORM_SSI"},
    {"SpContratEnFacture", "CONTRAT_EN_FACTURE"},
    {"SpCloreContrat", "CLORE_CONTRAT"},
    {"SpTauxACCRE_2020", "ACCRE_DEF_2020"},
    {"SpAccreDates_2020", "ACCRE_DATES_2020"},
    {"SPDeleteFacture", "DELETE_FACTURE"},
    {"SpDateDom", "CALCUL_DATE_DOM"},
};
} // namespace

// Finds the row by its exact, case-sensitive name and returns a pointer into the constant table,
// or null for an unknown name, so the caller must test it and must not delete it. The text comes
// back untouched: QrFactValid still holds one "%s" and QrAchats two, and each slot has to be
// filled or blanked before the database can parse the statement. The optional fields need a null
// test too: QrFacture gives table FACTDEV and keys "DF_NUM;DF_TYPE" but null columns, while
// QrPrefixe leaves all three null.
const DefRequeteMd* DefinitionRequeteMd(const QString& nom) {
    // The lambda runs once, on the first call, and later calls reuse the finished hash. The
    // language makes the initialisation of a local static safe when several threads arrive
    // together, and the hash is const afterwards, so lookups need no lock. The table itself is
    // made of constant data and is ready before any code runs, so even a call made during start-up
    // finds it filled.
    static const QHash<QString, const DefRequeteMd*> index = [] {
        QHash<QString, const DefRequeteMd*> h;
        // The loop variable must stay a reference. Its address is what the hash keeps, and with a
        // copy each entry would point at a loop variable that no longer exists. The loop takes its
        // length from the array, so a row added to the table is indexed with no change here. Names
        // have to be unique: insert replaces the value of an existing key, so a repeated name
        // would resolve to its last row and hide the earlier one.
        for (const auto& d : kRequetesMd)
            h.insert(QString::fromLatin1(d.nom), &d);
        // Returning the local hash moves or elides it into the static. The stored pointers aim at
        // the table and not into the hash, so they stay valid whatever happens to the hash's own
        // storage.
        return h;
    }();
    // Reading with value() leaves the hash unchanged on a miss, and the explicit nullptr is what
    // callers receive for a name that isn't in the table. No message or exception signals a
    // misspelt name, so the null is the only sign of it.
    return index.value(nom, nullptr);
}

// Lists the query names in the order of the table, which groups them by subject and isn't
// alphabetical. It walks the table and not the index of DefinitionRequeteMd, because a QHash gives
// no dependable order. Each name returned can be passed back to DefinitionRequeteMd and yields a
// definition, so the pair serves to go through the whole set. The list holds queries only; the
// stored-procedure components have their own list in NomsComposantsSpMd.
QStringList NomsRequetesMd() {
    // A new list is built on each call and nothing is cached, so code that needs the names
    // repeatedly does better to keep the result than to call again inside a loop.
    QStringList l;
    // Only the name is read from each row, converted as Latin-1 exactly as the index does for its
    // keys. The two conversions must stay the same, or a listed name could fail to be found. Plain
    // ASCII names give the same characters under either encoding, whereas an accented letter saved
    // as UTF-8 would turn into two characters here.
    for (const auto& d : kRequetesMd)
        l << QString::fromLatin1(d.nom);
    // The caller receives a list of its own and may sort or filter it without touching the table
    // or the result of another call.
    return l;
}

// Maps a component name to the procedure given for it in the table. The pairing has to be looked
// up because it can't be worked out from the name: SpIdRecette gives ID_RECETTE, but
// SpDupliDevisBdC gives DUPLI_DEVIS_2 and SpTaux gives ACCRE_TX. It doesn't work in reverse
// either, since SpTabBord and SpCalculCA both lead to TABLEAU_BORD. The match is exact and
// case-sensitive, which matters because the prefixes vary between Sp, SP, Sp_ and SP_: "SpPurge"
// gives PURGE_DATA, "SPPurge" gives an empty string.
QString ProcedureComposantMd(const QString& composant) {
    // A plain scan that stops at the first match, so were a component entered twice the earlier
    // row would win, the opposite of the query index, where the later one does. QLatin1String
    // wraps the table text without copying it, so the comparisons allocate nothing and only the
    // procedure found is turned into a QString. An unknown name costs a walk through the whole
    // table.
    for (const auto& d : kProceduresMd)
        if (composant == QLatin1String(d.composant))
            return QString::fromLatin1(d.procedure);
    // Reached only when no row matched. The braces build a default QString, which is null as well
    // as empty, so isEmpty() is a sufficient test. Callers have to make it before they put the
    // name into a procedure call, since nothing else reports the unknown component.
    return {};
}

// Lists the component names in table order, which the table's own comment gives as the module's
// order, so moving a row changes what callers see. It gives components and not procedures:
// SpInitCADep and SpCalculInitCADep both appear, although both lead to CALCUL_CA_INIT_DEP. Code
// that wants each procedure once must pass the names through ProcedureComposantMd and remove the
// duplicates itself.
QStringList NomsComposantsSpMd() {
    // As in NomsRequetesMd, the list is filled afresh from the constant table on each call, so
    // there is no shared state to protect between threads.
    QStringList l;
    // The names keep the exact spelling of the table, underscores and capitals included, because
    // ProcedureComposantMd compares them character by character. A name taken from this list
    // therefore finds its procedure, while one changed to another case on the way would not.
    for (const auto& d : kProceduresMd)
        l << QString::fromLatin1(d.composant);
    // The list belongs to the caller, and its strings are converted copies that don't refer back
    // to the table.
    return l;
}
