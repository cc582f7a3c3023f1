// Central data module, sales documents: document headers, deposits, options and lines, the
// look-ups of the editors and layouts, and the in-memory lines and lists of the editors.
#include "common/core/MBaseFactDev.h"
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/MontantsDocument.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"

namespace {
// A new deposit invoice: unpaid, not valid, not cancelled, in the current year, for the company.
void QrFactureACNewRecord(TDataSet& ds) {
    for (const char* c : {"DF_NUM", "DF_FACT_ASS", "CLI_CODE", "BANQUE", "DF_MODE_PAIEMENT", "DF_AC_AV_ASS",
                          "TYPE_ART", "DESCRIPTION", "NUM_BDC_CLIENT"})
        ds.FieldByName(QString::fromLatin1(c)).SetAsString(QString());
    ds.FieldByName(QStringLiteral("DF_MONTANT")).SetAsFloat(0);
    ds.FieldByName(QStringLiteral("DF_DATE_ACT")).Clear();
    ds.FieldByName(QStringLiteral("RECETTE_ID")).SetAsInteger(0);
    for (const char* c : {"DF_REGLEE", "DF_VALIDE", "DF_ANNULEE"})
        ds.FieldByName(QString::fromLatin1(c)).SetAsString(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("CREATION")).SetAsString(QStringLiteral("A"));
    ds.FieldByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(WExercice);
    ds.FieldByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(RaisonSocialeMd());
}

const DefRequeteMd kRequetesDocuments[] = {
    {"QrFacture",
     "SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE",
     {"FACTDEV", "DF_NUM;DF_TYPE"}},
    {"QrFactureAss",
     "SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE",
     {"FACTDEV", "DF_NUM;DF_TYPE"}},
    {"QrFactureAV",
     "SELECT * FROM FACTDEV WHERE DF_TYPE IN ('AV', 'AA') AND ID_EXERCICE = :ID_EXERCICE ORDER BY DF_NUM",
     {"FACTDEV", "DF_NUM;DF_TYPE"}},
    {.nom = "QrFactureAC",
     .sql = "SELECT * FROM FACTACT WHERE DF_NUM = :DF_NUM",
     .maj = {"FACTACT", "DF_NUM"},
     .OnNewRecord = QrFactureACNewRecord},
    {"QrFactureAC2",
     "SELECT * FROM FACTACT WHERE DF_REGLEE <> 'T' AND DF_ANNULEE <> 'T' ORDER BY DF_NUM",
     {"FACTACT", "DF_NUM"}},
    {"QrFactureOpt",
     "SELECT * FROM FACTOPT WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE",
     {"FACTOPT", "DF_NUM;DF_TYPE"}},
    {"QrLigneDF",
     "SELECT * FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE ORDER BY DF_LIG",
     {"LIGNE_DF", "DF_NUM;DF_TYPE;DF_LIG"}},
    {"QrTaxeSejour",
     "SELECT * FROM TAXE_SEJOUR WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE",
     {"TAXE_SEJOUR", "DF_NUM;DF_TYPE;ID_EXERCICE"}},
    {"QrTaxeSejourAV",
     "SELECT * FROM TAXE_SEJOUR WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE",
     {"TAXE_SEJOUR", "DF_NUM;DF_TYPE;ID_EXERCICE"}},
    {"QrFactures",
     "SELECT * FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_VALIDE = 'T' AND DF_ANNULEE = 'F' ORDER BY DF_NUM"},
    {"QrFacturesDV", "SELECT * FROM FACTDEV WHERE DF_TYPE = 'DV' AND DF_ANNULEE = 'F' AND DF_DEV_FACT = 'F' "
                     "AND DF_REGLEE = 'F' ORDER BY DF_NUM"},
    // The "%s" slot: the extra condition of the validation lists.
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
    // Its users replace its text.
    {"TblFactures", "SELECT (SELECT COUNT(*) FROM FACTDEV) AS NB_FACTDEV, (SELECT COUNT(*) FROM FACTACT) "
                    "AS NB_FACTACT FROM RDB$DATABASE"},
    // The next document numbers: the numbering gives it the text of each search.
    {"QrRechNbFact", "SELECT DF_NUM FROM FACTDEV"},
};

// The discount type of a line shows as its label and is typed back as one; other values show
// as nothing and other texts store nothing.
void CdsLigFactDF_TYPE_REMISEGetText(TField& champ, QString& texte, bool) {
    const QString v = champ.AsString();
    texte = v == QLatin1String("A")   ? QStringLiteral("Aucune")
            : v == QLatin1String("M") ? QStringLiteral("En €uros")
            : v == QLatin1String("P") ? QStringLiteral("En %")
                                      : QString();
}

void CdsLigFactDF_TYPE_REMISESetText(TField& champ, const QString& texte) {
    champ.SetAsString(texte == QLatin1String("Aucune")     ? QStringLiteral("A")
                      : texte == QLatin1String("En €uros") ? QStringLiteral("M")
                      : texte == QLatin1String("En %")     ? QStringLiteral("P")
                                                           : QString());
}

const GestionChampMd kChampsCdsLigFact[] = {
    {.champ = "DF_TYPE_REMISE",
     .OnGetText = CdsLigFactDF_TYPE_REMISEGetText,
     .OnSetText = CdsLigFactDF_TYPE_REMISESetText},
};

int cdsTaxeSejourEntier(TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsInteger();
}

// The nights of the stay, the exempted ones, and the tax with its additional part.
void CdsTaxeSejourCalcFields(TMdBaseFactDev&, TDataSet& ds) {
    const int exoneres = cdsTaxeSejourEntier(ds, "NB_MOINS_18") + cdsTaxeSejourEntier(ds, "NB_SAISONNIER") +
                         cdsTaxeSejourEntier(ds, "NB_URGENCE") + cdsTaxeSejourEntier(ds, "NB_AUTRES_EXO");
    ds.FieldByName(QStringLiteral("NB_NUITEES_TOT"))
        .SetAsInteger(cdsTaxeSejourEntier(ds, "NB_ADULTES") + exoneres);
    ds.FieldByName(QStringLiteral("NB_NUITEES_EXO")).SetAsInteger(exoneres);
    ds.FieldByName(QStringLiteral("MNT_TOTAL"))
        .SetAsFloat(TaxeSejourDocument(ds.FieldByName(QStringLiteral("MNT_TOT_TS")).AsFloat(),
                                       ds.FieldByName(QStringLiteral("MNT_TAXE_ADITIONELLE")).AsFloat(),
                                       true));
}

void CdsTaxeSejourNB_ADULTESValidate(TField& champ) {
    TDataSet& ds = champ.DataSet();
    ds.FieldByName(QStringLiteral("MNT_TOT_TS"))
        .SetAsFloat(
            TaxeSejourCollectee(champ.AsInteger(), ds.FieldByName(QStringLiteral("MNT_TS")).AsFloat()));
}

const GestionChampMd kChampsCdsTaxeSejour[] = {
    {.champ = "NB_ADULTES", .OnValidate = CdsTaxeSejourNB_ADULTESValidate},
};

const DefCdsMd kCdsDocuments[] = {
    {.nom = "CdsLigFact",
     .champs =
         "DF_NUM:S15;DF_LIG:I;ART_QTE:F;ART_PU:F;DF_MNT_LIG:F;DF_REMISE:F;DF_TYPE_REMISE:S1;DF_NB_LIG:I;"
         "TYP_ART:S8;CODE_EP:S15;MNT_EP:F;SELECTED:S1;ART_DESIGNATION:M;DF_MNT_LIG_TTC:F;"
         "DF_MNT_HT_REMISE:F;DF_MNT_REMISE:F;REF_FOURNISSEUR:S100;ART_NB_RECU:F;ART_CODE:S15;"
         "ART_DESIGNATION_TXT:M;ART_UNITE:S7;SERV_PERS:S1;TAR_ID:I;ART_LIBCOURT:S100;ART_LIEN_WEB:S255;"
         "CODE_NATURE:S3;CODE_ACTIVITE:S7;SP_TYPE_FACTURATION:S1",
     .gestionChamps = kChampsCdsLigFact},
    {.nom = "CdsListeDevis",
     .champs = "DF_NUM:S15;DF_TYPE:S2;CLI_CODE:S7;CLI_RAISOC:S64;DF_REF:S64;DF_DATE:D;DF_SELECTION:S1;"
               "DF_REMISE:S20;DF_ACOMPTE:F;CLI_ADR1:S64;CLI_ADR2:S64;CLI_LIEU_DIT:S54;CLI_BP:S20;CLI_CP:S10;"
               "CLI_VILLE:S64;CLI_PAYS:S54;COD_CIV:S20;DF_TYPE_PAIEMENT:S30;AVOIR_DEVIS:S15;CIVILITE:I;"
               "DF_TYPE_REMISE:S1;ENTITE_RAISOC:S64;CLI_ADR_FACT:SI;CLI_ADR1_FACT:S38;CLI_ADR2_FACT:S38;"
               "CLI_LIEU_DIT_FACT:S38;CLI_BP_FACT:S15;CLI_CP_FACT:S15;CLI_VILLE_FACT:S54;CLI_PAYS_FACT:S54;"
               "NUM_BDC_CLIENT:S30"},
    {.nom = "CdsFactValid",
     .champs = "DF_NUM:S15;DF_REF:S64;DF_DATE:D;CLI_CODE:S7;CLI_RAISOC:S60;SELECTION:S1;DF_MONTANT:F*",
     .OnCalcFields = CdsFactValidCalcFields},
    {.nom = "CdsTaxeSejour",
     .champs =
         "NB_ADULTES:I;NB_MOINS_18:I;NB_URGENCE:I;NB_AUTRES_EXO:I;MNT_TS:F;MNT_TOT_TS:F;NB_SAISONNIER:I;"
         "MNT_TAXE_ADITIONELLE:F;NB_NUITEES_TOT:I*;NB_NUITEES_EXO:I*;MNT_TOTAL:F*",
     .OnCalcFields = CdsTaxeSejourCalcFields,
     .gestionChamps = kChampsCdsTaxeSejour},
};
} // namespace

void CdsFactValidCalcFields(TMdBaseFactDev& md, TDataSet& ds) {
    // The pension rows share the handler but hold no document amount.
    TField* montant = ds.FindField(QStringLiteral("DF_MONTANT"));
    TField* numero = ds.FindField(QStringLiteral("DF_NUM"));
    if (montant && numero && !numero->AsString().isEmpty())
        montant->SetAsFloat(md.Calcul_Montant_Fact(numero->AsString(), QStringLiteral("FA")));
}

DomaineMd DomaineDocumentsMd() {
    return {kRequetesDocuments, kCdsDocuments};
}

namespace {
// The lines of a document or a contract into CdsLigFact, with their net amounts and discounts.
void copierLignesEdition(TMdBaseFactDev& central, TSQuery& q) {
    TClientDataSet& l = central.Cds(QStringLiteral("CdsLigFact"));
    if (!l.Active())
        l.Open();
    l.DisableControls();
    struct Reactiver {
        TClientDataSet& l;
        ~Reactiver() { l.EnableControls(); }
    } reactiver{l};
    l.EmptyDataSet();
    const auto indexe = [&l](const QString& nom, const QString& champs) {
        for (const TIndexDef& d : l.IndexDefs())
            if (d.Name == nom)
                return;
        l.AddIndex(nom, champs);
    };
    indexe(QStringLiteral("Biens"), QStringLiteral("TYP_ART;DF_NB_LIG"));
    indexe(QStringLiteral("Ligne"), QStringLiteral("DF_NB_LIG"));
    static const std::pair<const char*, const char*> kCopies[] = {{"DF_NUM", "DF_NUM"},
                                                                  {"DF_LIG", "DF_LIG"},
                                                                  {"ART_CODE", "ART_CODE"},
                                                                  {"ART_LIBCOURT", "ART_LIBCOURT"},
                                                                  {"ART_QTE", "ART_QTE"},
                                                                  {"ART_PU", "ART_PU"},
                                                                  {"DF_MNT_LIG", "DF_MNT_LIG"},
                                                                  {"DF_REMISE", "DF_REMISE"},
                                                                  {"DF_TYPE_REMISE", "DF_TYPE_REMISE"},
                                                                  {"ART_DESIGNATION", "ART_DESIGNATION"},
                                                                  {"DF_NB_LIG", "DF_NB_LIG"},
                                                                  {"TYPE_ART", "TYP_ART"},
                                                                  {"CODE_EP", "CODE_EP"},
                                                                  {"MNT_EP", "MNT_EP"},
                                                                  {"UNITE", "ART_UNITE"},
                                                                  {"SERV_PERS", "SERV_PERS"},
                                                                  {"ART_LIEN_WEB", "ART_LIEN_WEB"}};
    for (q.First(); !q.Eof(); q.Next()) {
        l.Append();
        for (const auto& [source, cible] : kCopies)
            l.FieldByName(QString::fromLatin1(cible))
                .SetValue(q.FieldByName(QString::fromLatin1(source)).Value());
        l.FieldByName(QStringLiteral("SELECTED")).SetAsString(QStringLiteral("F"));
        const double ligne = q.FieldByName(QStringLiteral("DF_MNT_LIG")).AsFloat();
        const QString code = q.FieldByName(QStringLiteral("DF_TYPE_REMISE")).AsString();
        const TypeRemise type = LireTypeRemise(code);
        if (type == TypeRemise::Autre) {
            // an unknown discount type leaves both amounts empty, and the line its own amount
            l.FieldByName(QStringLiteral("DF_MNT_LIG_TTC")).SetAsFloat(arrondi(ligne, 2));
        } else {
            const double net = MontantLigneNet(q.FieldByName(QStringLiteral("ART_PU")).AsFloat(),
                                               q.FieldByName(QStringLiteral("ART_QTE")).AsFloat(), type,
                                               q.FieldByName(QStringLiteral("DF_REMISE")).AsFloat());
            l.FieldByName(QStringLiteral("DF_MNT_HT_REMISE")).SetAsFloat(net);
            l.FieldByName(QStringLiteral("DF_MNT_REMISE"))
                .SetAsFloat(type == TypeRemise::Aucune ? 0 : arrondi(ligne - net, 2));
            l.FieldByName(QStringLiteral("DF_MNT_LIG_TTC")).SetAsFloat(net);
        }
        l.Post();
    }
    l.First();
}
} // namespace

void TMdBaseFactDev::ChargerLignesEdition(const QString& dfNum, const QString& dfType) {
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT DF_NUM, DF_LIG, ART_CODE, ART_LIBCOURT, ART_QTE, ART_PU, DF_MNT_LIG, DF_REMISE, "
        "DF_TYPE_REMISE, ART_DESIGNATION, DF_NB_LIG, TYPE_ART, CODE_EP, MNT_EP, UNITE, SERV_PERS, "
        "ART_LIEN_WEB FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE ORDER BY DF_NB_LIG"));
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(dfType);
    q.Open();
    copierLignesEdition(*this, q);
}

void TMdBaseFactDev::ChargerLignesContratEdition(const QString& dfNumCo) {
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT DF_NUM_CO AS DF_NUM, DF_LIG, ART_CODE, ART_LIBCOURT, ART_QTE, ART_PU, DF_MNT_LIG, DF_REMISE, "
        "DF_TYPE_REMISE, ART_DESIGNATION, DF_NB_LIG, TYPE_ART, CODE_EP, MNT_EP, UNITE, SERV_PERS, "
        "ART_LIEN_WEB FROM LIGNE_CO WHERE DF_NUM_CO = :DF_NUM_CO ORDER BY DF_NB_LIG, DF_LIG"));
    q.ParamByName(QStringLiteral("DF_NUM_CO")).SetAsString(dfNumCo);
    q.Open();
    copierLignesEdition(*this, q);
}
