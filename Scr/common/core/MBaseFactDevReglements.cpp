// Central data module, receipts, purchases and banks: the receipts and purchases of a year,
// waiting payments, the book listings, bank accounts and payment modes, and the in-memory lists
// of overdue documents, receipts, allocations and refunds.
#include "common/core/MBaseFactDev.h"
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"

namespace {
const DefRequeteMd kRequetesReglements[] = {
    {"QrNewRecette",
     "SELECT * FROM RECETTE WHERE ID_EXERCICE = :ID_EXERCICE",
     {"RECETTE", "ID_EXERCICE;ID;ORDER_ID"}},
    {"QrRecetteEcart",
     "SELECT * FROM RECETTE WHERE ID_EXERCICE = :ID_EXERCICE",
     {"RECETTE", "ID_EXERCICE;ID;ORDER_ID"}},
    {"QrRecette",
     "SELECT SUM(RC_MONTANT) AS MONTANT FROM RECETTE WHERE DF_NUM = :DF_NUM AND TYPE_DF = :TYPE_DF "
     "AND ID_EXERCICE = :ID_EXERCICE"},
    {"QrDeValidRec", "SELECT * FROM RECETTE WHERE DF_NUM = :DF_NUM"},
    {"QrRgltRecette",
     "SELECT * FROM RECETTE WHERE RC_CLI_CODE = :RC_CLI_CODE AND DF_NUM IN ('TEMPO', "
     "'TEMPO_ACPT') ORDER BY RC_MONTANT DESC",
     {"RECETTE", "ID_EXERCICE;ID;ORDER_ID"}},
    {"QrRechRgltNAff", "SELECT SUM(RC_MONTANT) AS SOMME FROM RECETTE WHERE RC_CLI_CODE = :RC_CLI_CODE "
                       "AND TYPE_DF IN ('FA', 'AC') AND DF_NUM IN ('TEMPO', 'TEMPO_ACPT')"},
    {"QrNewAchat", "SELECT * FROM ACHAT WHERE ID_EXERCICE = :ID_EXERCICE", {"ACHAT", "ID_EXERCICE;ID"}},
    {"TblAchat",
     "SELECT * FROM ACHAT WHERE ID_EXERCICE = :ID_EXERCICE AND (DF_NUM_RBT IS NULL OR DF_NUM_RBT = '')"},
    // The book listings: two "%s" slots each for the conditions their users add (entity, search).
    // An expense whose payment mode is no longer in TYPE_PAIEMENT is still a row of the book, with
    // its mode's code for label: the book's rows and QrTotalAchat then agree.
    {"QrAchats",
     "SELECT A.*, F.FOU_RAISOC, LIBELLE_MODE_PAIEMENT(A.AC_PAIEMENT) AS LIBELLE FROM ACHAT A LEFT OUTER JOIN "
     "FOURNISSEUR F ON A.AC_FOU_CODE = F.FOU_CODE "
     "WHERE A.AC_DATE >= :DATE_DEB AND A.AC_DATE <= :DATE_FIN AND COALESCE(A.AC_TYPE_DEP, '') <> 'AVOIR' %s "
     "%s "
     "ORDER BY A.AC_DATE, A.ID"},
    {"QrTotalAchat",
     "SELECT SUM(A.AC_MONTANT) FROM ACHAT A LEFT OUTER JOIN FOURNISSEUR F ON A.AC_FOU_CODE = F.FOU_CODE "
     "WHERE A.AC_DATE >= :DATE_DEB AND A.AC_DATE <= :DATE_FIN AND COALESCE(A.AC_TYPE_DEP, '') <> 'AVOIR' %s "
     "%s"},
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
    // Given a document's payment field, wider than the codes: a value longer than any code finds no
    // row instead of failing on the parameter's width.
    {"QrPaiement", "SELECT * FROM TYPE_PAIEMENT WHERE CODE = CAST(:PAIEMENT AS VARCHAR(20))"},
    {"QrRechCommission", "SELECT * FROM COMMISSION_BQE WHERE CODE = CAST(:CODE AS VARCHAR(20))"},
    // The invoices that SpControleCoherence found inconsistent, with their documents: joined on the
    // type too, or a quote sharing an invoice's number would list it twice.
    {"QrControleCoherence",
     "SELECT C.*, F.DF_REF, F.CLI_RAISOC, F.DF_DATE, F.DF_REGLEE, F.DF_DATE_REGLEE FROM COHERENCE_RECETTE C "
     "JOIN FACTDEV F ON F.DF_NUM = C.DF_NUM AND F.DF_TYPE = 'FA' ORDER BY C.DF_NUM"},
};

void CdsRgltRecetteTYPE_DFGetText(TField& champ, QString& texte, bool) {
    const QString v = champ.AsString();
    texte = v == QLatin1String("AC")   ? QStringLiteral("Acompte")
            : v == QLatin1String("FA") ? QStringLiteral("Facture")
                                       : QString();
}

double cdsReglementsReel(TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsFloat();
}

// Checked only while the window that allocates waiting payments is open.
void CdsRgltRecetteBeforePost(TMdBaseFactDev& md, TDataSet& ds) {
    if (!md.FenetreRgltAAffecterOuverte)
        return;
    if (arrondi(cdsReglementsReel(ds, "MNT_RGLT_AFF"), 2) > arrondi(cdsReglementsReel(ds, "RC_MONTANT"), 2)) {
        MessageDlgErreur(QStringLiteral("Le montant affecté est supérieur au montant du règlement effectué "
                                        "par votre client, veuillez vérifier votre saisie"));
        throw EAbort();
    }
}

} // namespace

QString MessageAvoirSuperieurRestant() {
    return QStringLiteral("Vous ne pouvez pas saisir un montant à\u00A0rembourser supérieur au montant restant "
                          "à\u00A0rembourser sur l'avoir");
}

namespace {
// Compared after rounding: 0.30 − 0.10 leaves exactly 0.20 to refund.
void CdsAvoirBeforePost(TMdBaseFactDev&, TDataSet& ds) {
    if (arrondi(cdsReglementsReel(ds, "MNT_A_REGLER"), 2) >
        arrondi(cdsReglementsReel(ds, "MNT_AVOIR") - cdsReglementsReel(ds, "MNT_RBT"), 2)) {
        MessageDlgErreur(MessageAvoirSuperieurRestant());
        throw EAbort();
    }
}

const GestionChampMd kChampsCdsRgltRecette[] = {
    {.champ = "TYPE_DF", .OnGetText = CdsRgltRecetteTYPE_DFGetText},
};

const DefCdsMd kCdsReglements[] = {
    // The overdue invoices and quotes, and their printed copy.
    {.nom = "CdsFactures",
     .champs = "DF_NUM:S15;DF_TYPE:S2;DF_REF:S64;DF_DATE:DT;CLI_RAISOC:S60;DF_MONTANT:F;DF_DEJA_REGLE:F;"
               "DF_RESTE:F;RC_NATURE:S60;RC_REF:S50;RC_PAIEMENT:S20;RBA_NOM:S20;RC_DATE:D;RC_MONTANT:F;"
               "CLI_CODE:S7;DF_ACOMPTE:F;DF_DATE_ECHE:D;NB_RELANCE:I;DATE_RELANCE:D"},
    {.nom = "CdsFacturesDV",
     .champs = "DF_NUM:S15;DF_TYPE:S2;DF_REF:S64;DF_DATE:DT;CLI_RAISOC:S60;DF_MONTANT:F;DF_DEJA_REGLE:F;"
               "DF_RESTE:F;RC_NATURE:S60;RC_REF:S50;RC_PAIEMENT:S20;RBA_NOM:S20;RC_DATE:D;RC_MONTANT:F;"
               "CLI_CODE:S7;DF_ACOMPTE:F;DF_DATE_ECHE:D"},
    {.nom = "CdsFacturesDVFAImp",
     .champs = "DF_TYPE:S10;DF_NUM:S15;CLI_RAISOC:S60;DF_MONTANT:F;DF_DATE:DT;DF_REF:S60;DF_DATE_ECHE:DT"},
    {.nom = "CdsRecette",
     .champs = "ID_EXERCICE:I;ID:I;ORDER_ID:I;TYPE_DF:S2;RC_CLI_CODE:S7;RC_NATURE:S60;RC_MONTANT:F;"
               "RC_PAIEMENT:S20;RC_DETAIL:S1;RC_POINTE:S1;RC_REF:S50;RBA_NOM:S20;RC_NUM_PIECE:S20;"
               "RC_TYP_REC:S10;DF_NUM:S15;DF_RESTE:F;CLI_RAISOC:S60;MNT_ACPTE:F;REF_FACT:S60;MNT_TOT_FACT:F;"
               "DF_RESTE_FA:F;DF_ACPT_REGLE:F;MNT_AVOIR:F;DF_FACT_ASS:S20;RC_DATE:D;MNT_AVOIR_RBT:F;"
               "MNT_PAYE_FACT:F;REM_FID:S1;ENTITE_RAISOC:S64;NUM_BDC_CLIENT:S30"},
    {.nom = "CdsRgltRecette",
     .champs = "RC_DATE:D;RC_MONTANT:F;TYPE_DF:S2;SELECTION:S1;MNT_RGLT_AFF:F;ID_EXERCICE:I;ID:I;ORDER_ID:I;"
               "RC_PAIEMENT:S20;DF_NUM:S15;DF_NUM_ACPT:S15",
     .BeforePost = CdsRgltRecetteBeforePost,
     .gestionChamps = kChampsCdsRgltRecette},
    {.nom = "CdsAvoir",
     .champs = "CLI_CODE:S7;NUM_FACT:S15;NUM_AVOIR:S15;MNT_AVOIR:F;MNT_RBT:F;SELECTION:S1;MNT_A_REGLER:F",
     .BeforePost = CdsAvoirBeforePost},
};
} // namespace

DomaineMd DomaineReglementsMd() {
    return {kRequetesReglements, kCdsReglements};
}
