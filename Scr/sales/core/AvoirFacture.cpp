/*
 * Builds credit notes from invoices in two independent ways. For a chosen refund, PreparerAvoir
 * loads the invoice's lines and tourist tax into the caches of MdBaseFactDev, the picker ticks
 * lines there, and RemplirAvoir reads the same caches to fill the datasets of TMdFactures.
 * RemplirAvoir must therefore follow PreparerAvoir for the same invoice, with nothing reloading
 * those caches in between. For a whole invoice, CreerAvoirTotal leaves the datasets aside and
 * calls stored procedures inside one transaction.
 */
#include "sales/core/AvoirFacture.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Documents.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/MFactures.h"
#include "sales/core/NumeroDocument.h"
#include "sales/core/TransactionPrincipale.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TParamGeneraux.h"

#include <memory>

namespace {

// Closing first makes the query run again with the new number instead of keeping the previous
// invoice's rows. The type is fixed to "FA", so a document of another type with the same number is
// not picked up. The query is returned open, on its first row.
TSQuery& ouvrirSurFacture(TMdFactures& md, const char* nom, const QString& facture) {
    TSQuery& q = md.Requete(QString::fromLatin1(nom));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(facture);
    q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(QStringLiteral("FA"));
    q.Open();
    return q;
}

// The value goes across as it is, without a detour through text or a double. The two names are
// separate because the datasets do not always agree, as with UNITE and ART_UNITE.
void copier(const TDataSet& source, const char* de, TDataSet& cible, const char* vers) {
    cible.FieldByName(QString::fromLatin1(vers))
        .SetValue(source.FieldByName(QString::fromLatin1(de)).Value());
}

double reelAvoir(const TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsFloat();
}

// The tourist-tax counts and amounts, as the two datasets name them.
const std::pair<const char*, const char*> kTaxe[] = {
    {"NB_ADULTES", "NB_ADULTES"},       {"NB_MOINS_18", "NB_MOINS_18"},
    {"NB_SAISONNIER", "NB_SAISONNIER"}, {"NB_URGENCE", "NB_URGENCE"},
    {"NB_AUTRES_EXO", "NB_AUTRES_EXO"}, {"MNT_TS", "MNT_TS"},
    {"MNT_TOT_TS", "MNT_TOT_TS"},       {"MNT_TAXE_ADITIONNELLE", "MNT_TAXE_ADITIONELLE"},
};

// An article's flag, "F" when the article no longer exists.
QString drapeauArticle(TMdFactures& md, const char* requete, const char* colonne, const QString& code) {
    // The value is read into a string before the query closes, since the row is gone afterwards.
    // The query name is a parameter because the two flags come from different queries.
    TSQuery& q = md.Requete(QString::fromLatin1(requete));
    q.Close();
    q.ParamByName(QStringLiteral("ART_CODE")).SetAsString(code);
    q.Open();
    const QString v = q.IsEmpty() ? QStringLiteral("F") : TexteChamp(q, colonne);
    q.Close();
    return v;
}

} // namespace

QString ReferenceAvoir(const QString& facture) {
    return QStringLiteral("Avoir sur la facture N° ") + facture;
}

// Loads the cache in the state the picker expects: old lines removed, indexes present, every line
// unticked, cursor on the first one. The global discount and the fees are only returned, not
// stored in a cache.
FactureOrigineAvoir PreparerAvoir(TMdFactures& md, const QString& facture) {
    TClientDataSet& choix = MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"));
    if (!choix.Active())
        choix.Open();
    // The cache is shared and outlives the call, so lines of an invoice prepared earlier have to
    // go first.
    choix.EmptyDataSet();
    // "Biens" sorts by article type and then line number, "Ligne" by line number alone.
    for (const auto& [nom, champs] :
         {std::pair{"Biens", "TYP_ART;DF_NB_LIG"}, std::pair{"Ligne", "DF_NB_LIG"}}) {
        // The indexes stay on the dataset between calls, so each is added only when its name is
        // absent; a second call finds both and adds nothing.
        bool existe = false;
        for (const TIndexDef& d : choix.IndexDefs())
            existe = existe || d.Name == QLatin1String(nom);
        if (!existe)
            choix.AddIndex(QString::fromLatin1(nom), QString::fromLatin1(champs));
    }
    // RemplirAvoir numbers the lines in the order it reads them, so this index is what keeps the
    // invoice's order in the credit note.
    choix.SetIndexName(QStringLiteral("Ligne"));

    TSQuery& lignes = ouvrirSurFacture(md, "QrLigFactOrigine", facture);
    // Left is the column of the invoice query, right that of the cache; TYPE_ART, for one, becomes
    // TYP_ART.
    static const std::pair<const char*, const char*> kLigne[] = {
        {"DF_NUM", "DF_NUM"},
        {"DF_LIG", "DF_LIG"},
        {"ART_CODE", "ART_CODE"},
        {"ART_LIBCOURT", "ART_LIBCOURT"},
        {"ART_QTE", "ART_QTE"},
        {"ART_PU", "ART_PU"},
        {"DF_TYPE_REMISE", "DF_TYPE_REMISE"},
        {"DF_REMISE", "DF_REMISE"},
        {"DF_MNT_LIG", "DF_MNT_LIG"},
        {"UNITE", "ART_UNITE"},
        {"SERV_PERS", "SERV_PERS"},
        {"CODE_NATURE", "CODE_NATURE"},
        {"CODE_ACTIVITE", "CODE_ACTIVITE"},
        {"ART_LIEN_WEB", "ART_LIEN_WEB"},
        {"ART_DESIGNATION", "ART_DESIGNATION"},
        {"ART_DESIGNATION_TXT", "ART_DESIGNATION_TXT"},
        {"DF_NB_LIG", "DF_NB_LIG"},
        {"TYPE_ART", "TYP_ART"},
        {"CODE_EP", "CODE_EP"},
        {"MNT_EP", "MNT_EP"},
        {"SP_TYPE_FACT", "SP_TYPE_FACTURATION"},
    };
    for (lignes.First(); !lignes.Eof(); lignes.Next()) {
        choix.Append();
        for (const auto& [de, vers] : kLigne)
            copier(lignes, de, choix, vers);
        choix.FieldByName(QStringLiteral("SELECTED")).SetAsString(QStringLiteral("F"));
        const double montant = reelAvoir(lignes, "DF_MNT_LIG");
        const double remise = reelAvoir(lignes, "DF_REMISE");
        const QString type = TexteChamp(lignes, "DF_TYPE_REMISE");
        // "P" is a percentage and "M" an amount taken once off the whole line. For a line of 200
        // with a discount of 10, "P" gives 200 - 200 * 10 / 100 = 180 and "M" gives 190; any other
        // type leaves 200.
        const double net = type == QLatin1String("P")   ? montant - montant * remise / 100
                           : type == QLatin1String("M") ? montant - remise
                                                        : montant;
        // Rounded once, at the end: 99.99 less 15 % is 84.9915, kept as 84.99. DF_MNT_LIG keeps
        // the amount before discount, and that is the one RemplirAvoir copies along with the
        // discount.
        choix.FieldByName(QStringLiteral("DF_MNT_LIG_TTC")).SetAsFloat(arrondi(net, 2));
        choix.Post();
    }
    lignes.Close();
    choix.First();

    FactureOrigineAvoir o;
    TSQuery& facturee = ouvrirSurFacture(md, "QrFactOrigine", facture);
    o.fraisPort = reelAvoir(facturee, "OPT_FRAIS_PORT");
    o.fraisDossier = reelAvoir(facturee, "OPT_FRAIS_DOSSIER");
    o.typeRemise = TexteChamp(facturee, "DF_TYPE_REMISE");
    // "A" and "M" read the amount; everything else, an empty type included, reads DF_REMISE.
    o.remise = o.typeRemise != QLatin1String("A") && o.typeRemise != QLatin1String("M")
                   ? reelAvoir(facturee, "DF_REMISE")
                   : reelAvoir(facturee, "MNT_REMISE");

    TSQuery& taxe = ouvrirSurFacture(md, "TblTaxeSejourOrigine", facture);
    // Without a tax row CdsTaxeSejour is not touched and may hold another invoice's figures, so
    // this flag must be tested before the cache is read, as RemplirAvoir does.
    o.taxeSejour = !taxe.IsEmpty();
    if (o.taxeSejour) {
        TClientDataSet& aRembourser = MdBaseFactDev->Cds(QStringLiteral("CdsTaxeSejour"));
        if (!aRembourser.Active())
            aRembourser.Open();
        aRembourser.EmptyDataSet();
        aRembourser.Append();
        for (const auto& [de, vers] : kTaxe)
            copier(taxe, de, aRembourser, vers);
        aRembourser.Post();
    }
    taxe.Close();
    return o;
}

// Expects TblFactures to be on the new credit note with its DF_NUM already set. Lines, options and
// tax are posted to their datasets, while the header is left in edit for the caller to finish.
void RemplirAvoir(TMdFactures& md, const QString& facture, const FactureOrigineAvoir& origine,
                  const ChoixAvoir& choix) {
    TSQuery& doc = md.TblFactures();
    // The same number is stamped on the lines, the options and the tax row, which ties them to
    // this header.
    const QString numero = TexteChamp(doc, "DF_NUM");
    if (choix.lignes) {
        TClientDataSet& offertes = MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"));
        TClientDataSet& lignes = md.CdsLigFactAff();
        // A copy of the invoice's line, not a new entry: no price look-up runs on it.
        THandlerGuard garde;
        // The guard is declared inside this block, so it covers the whole copy loop below.
        for (const char* c : {"ARt_QTE", "ART_PU", "DF_REMISE", "DF_TYPE_REMISE", "TAR_ID", "ART_CODE"})
            garde.DetachFieldEvents(lignes.FieldByName(QString::fromLatin1(c)));
        static const std::pair<const char*, const char*> kCopie[] = {
            {"ART_CODE", "ART_CODE"},
            {"ART_LIBCOURT", "ART_LIBCOURT"},
            {"TAR_ID", "TAR_ID"},
            {"ART_QTE", "ARt_QTE"},
            {"ART_PU", "ART_PU"},
            {"DF_MNT_LIG", "DF_MNT_LIG"},
            {"DF_REMISE", "DF_REMISE"},
            {"DF_TYPE_REMISE", "DF_TYPE_REMISE"},
            {"ART_DESIGNATION", "ART_DESIGNATION"},
            {"ART_DESIGNATION_TXT", "ART_DESIGNATION_TXT"},
            {"TYP_ART", "TYPE_ART"},
            {"ART_UNITE", "ART_UNITE"},
            {"CODE_EP", "CODE_EP"},
            {"MNT_EP", "MNT_EP"},
            {"SERV_PERS", "SERV_PERS"},
            {"CODE_NATURE", "CODE_NATURE"},
            {"CODE_ACTIVITE", "CODE_ACTIVITE"},
            {"SP_TYPE_FACTURATION", "SP_TYPE_FACTURATION"},
        };
        int n = 0;
        for (offertes.First(); !offertes.Eof(); offertes.Next()) {
            if (TexteChamp(offertes, "SELECTED") != QLatin1String("T"))
                continue;
            ++n;
            const QString article = TexteChamp(offertes, "ART_CODE");
            lignes.Append();
            EcrireChamp(lignes, "DF_NUM", numero);
            EcrireChamp(lignes, "DF_TYPE", QStringLiteral("AV"));
            EcrireChamp(lignes, "DF_LIG", n);
            EcrireChamp(lignes, "DF_NB_LIG", n);
            // The copy list leaves out the document number, type and line numbers, so the values
            // written just above are not replaced by the invoice's.
            for (const auto& [de, vers] : kCopie)
                copier(offertes, de, lignes, vers);
            // The two flags are not among the offered columns, so they are read from the article
            // as it is now.
            EcrireChamp(lignes, "DESCRIPTION_SAP",
                        drapeauArticle(md, "QrArticles", "SP_DESCRIPTION_SAP", article));
            EcrireChamp(lignes, "SAP_API_TIERS", drapeauArticle(md, "QrArticle", "SAP_API_TIERS", article));
            // The test is on the unit price, not on the net amount: a line at 50 with a 100 %
            // discount still gets "F".
            EcrireChamp(lignes, "MNT_A_ZERO",
                        reelAvoir(offertes, "ART_PU") != 0 ? QStringLiteral("F") : QStringLiteral("T"));
            lignes.Post();
        }
    }

    TSQuery& options = md.TblFactOpt();
    // An options row is written even when no line was taken, since fees can be refunded alone.
    options.Insert();
    EcrireChamp(options, "DF_NUM", numero);
    EcrireChamp(options, "DF_TYPE", QStringLiteral("AV"));
    // Both flags come from the current settings, not from the invoice's options.
    EcrireChamp(options, "REM_FDD", ParamGene->RemFdd() ? QStringLiteral("T") : QStringLiteral("F"));
    EcrireChamp(options, "REM_FDP", ParamGene->RemFdp() ? QStringLiteral("T") : QStringLiteral("F"));
    // The amount is the one the picker returned, not the invoice's in origine, and it counts only
    // when its box was ticked; otherwise 0 is written.
    EcrireChamp(options, "DF_FRAIS_PORT", choix.rembourserPort ? choix.fraisPort : 0.0);
    EcrireChamp(options, "DF_FRAIS_DOSSIER", choix.rembourserDossier ? choix.fraisDossier : 0.0);
    EcrireChamp(options, "DF_ESCOMPTE", 0.0);
    options.Post();

    // This depends on the invoice alone: the tax is carried over whatever was chosen in the
    // picker.
    if (origine.taxeSejour) {
        TSQuery& taxe = md.TblTaxeSejour();
        if (!taxe.Active()) {
            taxe.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(WExercice);
            taxe.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
            taxe.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(QStringLiteral("AV"));
            taxe.Open();
        }
        const TClientDataSet& aRembourser = MdBaseFactDev->Cds(QStringLiteral("CdsTaxeSejour"));
        taxe.Insert();
        EcrireChamp(taxe, "ID_EXERCICE", WExercice);
        EcrireChamp(taxe, "DF_NUM", numero);
        EcrireChamp(taxe, "DF_TYPE", QStringLiteral("AV"));
        // The pairs are read the other way round from PreparerAvoir, cache to table. This matters
        // for the one pair whose names differ, MNT_TAXE_ADITIONNELLE in the table and
        // MNT_TAXE_ADITIONELLE in the cache.
        for (const auto& [vers, de] : kTaxe)
            copier(aRembourser, de, taxe, vers);
        // The new row starts as neither paid nor passed on, whatever the state of the invoice's
        // tax.
        taxe.FieldByName(QStringLiteral("DATE_RGLT")).Clear();
        EcrireChamp(taxe, "REGLEE", QStringLiteral("F"));
        EcrireChamp(taxe, "REVERSEE", QStringLiteral("F"));
        taxe.Post();
    }

    const TSQuery& facturee = ouvrirSurFacture(md, "QrFactOrigine", facture);
    if (!EnEdition(&doc))
        doc.Edit();
    EcrireChamp(doc, "DF_REF", ReferenceAvoir(facture));
    // The discount type travels with both of its values, because the type decides which of the two
    // is read.
    for (const char* c :
         {"CIVILITE",     "CLI_CODE",       "CLI_RAISOC",    "CLI_ADR1",          "CLI_ADR2",
          "CLI_LIEU_DIT", "CLI_BP",         "CLI_CP",        "CLI_VILLE",         "CLI_PAYS",
          "CLI_ADR_FACT", "CLI_ADR1_FACT",  "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT", "CLI_BP_FACT",
          "CLI_CP_FACT",  "CLI_VILLE_FACT", "CLI_PAYS_FACT", "NUM_BDC_CLIENT",    "DF_TYPE_REMISE",
          "COD_CIV",      "DF_REMISE",      "MNT_REMISE"})
        copier(facturee, c, doc, c);
    // Payment, validation and cancellation describe the invoice, so the credit note starts with
    // its own blank state instead of a copy.
    EcrireChamp(doc, "DF_REGLEE", QStringLiteral("F"));
    doc.FieldByName(QStringLiteral("DF_DATE_REGLEE")).Clear();
    EcrireChamp(doc, "DF_TYPE_PAIEMENT", QString());
    EcrireChamp(doc, "ID_EXERCICE", WExercice);
    EcrireChamp(doc, "DF_VALIDE", QStringLiteral("F"));
    EcrireChamp(doc, "DF_ANNULEE", QStringLiteral("F"));
    EcrireChamp(doc, "DF_FA_AV_ASS", facture);
}

// One row is enough for the answer, hence FIRST 1. The inner join ignores lines without a matching
// article, such as free text. The query has its own owner here and is freed on return.
bool StockGereDansFacture(const QString& facture) {
    const std::unique_ptr<TSQuery> q(CreerRequete(
        nullptr, "QrRechStock",
        QStringLiteral("SELECT FIRST 1 L.ART_CODE FROM LIGNE_DF L JOIN ARTICLES A ON A.ART_CODE = L.ART_CODE "
                       "WHERE L.DF_NUM = :DF_NUM AND L.DF_TYPE = 'FA' AND A.ART_GESTION_STOCK = 'T'")));
    q->ParamByName(QStringLiteral("DF_NUM")).SetAsString(facture);
    q->Open();
    return !q->IsEmpty();
}

// The number is declared outside the transaction's function so that it can be returned once the
// work is done.
QString CreerAvoirTotal(const AvoirTotal& a) {
    QString numero;
    EnTransactionPrincipale([&] {
        // The lock comes before the number is worked out, otherwise two stations could take the
        // same one. Throwing leaves the function before anything is written.
        if (!VerrouillerNumerotation())
            throw EDatabaseError(kNumerotationOccupee);
        numero = NumeroSousVerrou(QStringLiteral("AV"), a.numeroSaisi, a.date.date());
        // The stock movement carries the credit note's number, so it can only follow the
        // numbering. Its label tells a paid invoice's credit note from a cancellation.
        if (a.restocker)
            Bdd::RESTOCKER({.DF_NUM = a.facture,
                            .NUM_AVOIR = numero,
                            .OPERATION = a.reglee ? QStringLiteral("Avoir sur facture reglee")
                                                  : QStringLiteral("Annulation facture"),
                            .DEVALID_FACT = QStringLiteral("F"),
                            .DF_TYPE = a.type});
        // Exactly one of the two procedures runs, with the same four values; a paid invoice is
        // credited, an unpaid one cancelled.
        if (a.reglee)
            Bdd::AVOIR_FACT(
                {.NUM_FACT = a.facture, .NUM_AVOIR = numero, .EXERCICE = WExercice, .DATE_FACT = a.date});
        else
            Bdd::ANNUL_FACT(
                {.NUM_FACT = a.facture, .NUM_AVOIR = numero, .EXERCICE = WExercice, .DATE_FACT = a.date});
    });
    return numero;
}
