// The life cycle of the sales documents on the server: invoices made from quotes and orders,
// credit notes, stock movements, validation, copies, reminders and the orphan rows.
#include "ProcTestSupport.h"

#include "platform/data/DbTypes.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

const QDateTime kDate(QDate(2024, 3, 15), QTime(0, 0));

int entier(ProcDb& t, const QString& sql, const QVariantMap& p = {}) {
    return t.scalar(sql, p).toInt();
}

QString texte(ProcDb& t, const QString& sql, const QVariantMap& p = {}) {
    return t.scalar(sql, p).toString();
}

qint64 centimes(ProcDb& t, const QString& sql, const QVariantMap& p = {}) {
    return qRound64(t.scalar(sql, p).toDouble() * 100);
}

// A document of FACTDEV with its lines (unit price × quantity, no discount).
void document(ProcDb& t, const QString& num, const QString& type,
              const QList<std::pair<double, double>>& lignes, const QString& client = QStringLiteral("C1")) {
    t.exec(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, DF_DATE_ECHEANCE, DF_VALIDE, "
        "DF_ANNULEE, DF_REGLEE, DF_REMISE, DF_TYPE_REMISE, MNT_REMISE, DF_COM, ID_EXERCICE, "
        "DF_TYPE_PAIEMENT) "
        "VALUES (:N, :T, :C, 'Durand', '2024-01-10', '2024-02-09', 'F', 'F', 'F', 0, 'A', 0, 'Un "
        "commentaire', "
        "1, 'Chèque')",
        {{"N", num}, {"T", type}, {"C", client}});
    int i = 0;
    for (const auto& [pu, q] : lignes) {
        ++i;
        t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION, ART_PU, "
               "ART_QTE, DF_MNT_LIG, DF_REMISE, DF_TYPE_REMISE, SERV_PERS) "
               "VALUES (:N, :T, :L, :L, :A, :D, :PU, :Q, :M, 0, 'A', 'F')",
               {{"N", num},
                {"T", type},
                {"L", i},
                {"A", QStringLiteral("ART%1").arg(i)},
                {"D", QStringLiteral("Ligne %1 de %2").arg(i).arg(num)},
                {"PU", pu},
                {"Q", q},
                {"M", pu * q}});
    }
}

QVariantMap avoir(const QString& fact, const QString& num) {
    return {{"NUM_FACT", fact}, {"NUM_AVOIR", num}, {"EXERCICE", 2}, {"DATE_FACT", kDate}};
}

} // namespace

// An invoice made from a quote: header, options and tourist tax as given, the quote's comment
// only when asked, the deposit invoice when a deposit is asked; an empty or taken number is
// refused and leaves nothing behind.
TEST(ProcVentes, CreationFactureMakesTheInvoiceWithItsOptionsTaxAndDeposit) {
    ProcDb t;
    document(t, "DV-1", "DV", {{100, 2}});
    t.exec("UPDATE FACTDEV SET DF_TEXTE_LIBRE = 'Texte du devis', INT_CODE = 'I01' WHERE DF_NUM = 'DV-1'");
    QVariantMap in{{"DF_NUM_ORIGINE", "DV-1"}, {"DF_TYPE_ORIGINE", "DV"},
                   {"NUM_FACTURE", "FA-1"},    {"ID_EXERCICE", 1},
                   {"DF_DATE", kDate},         {"DF_DATE_ECHEANCE", kDate.addDays(30)},
                   {"DF_REF", "Chantier"},     {"DF_TYPE_PAIEMENT", "Virement"},
                   {"DF_MONTANT", 200.0},      {"DF_ACOMPTE", 60.0},
                   {"CLI_CODE", "C1"},         {"CLI_RAISOC", "Durand"},
                   {"CLI_VILLE", "Lyon"},      {"FRAIS_PORT", 12.5},
                   {"ESCOMPTE", 2.0},          {"REM_GLO_FDP", "T"},
                   {"NB_ADULTES", 4},          {"MNT_TS", 1.5},
                   {"MNT_TOT_TS", 6.0},        {"DEVBDC_FACTCOM", "T"},
                   {"DF_FACT_AC", "AC-1"}};
    EXPECT_EQ(t.call("CREATION_FACTURE", in).value("DF_FACT_AC_RETOUR").toString(), "AC-1");
    const auto facture = t.rows("SELECT DF_TYPE, DF_REF, DF_TYPE_PAIEMENT, DF_ACOMPTE, CLI_VILLE, DF_VALIDE, "
                                "DF_REGLEE, DF_ANNULEE, DF_TEXTE_LIBRE, INT_CODE, TVA_NON_APPLIC "
                                "FROM FACTDEV WHERE DF_NUM = 'FA-1'");
    ASSERT_EQ(facture.size(), 1u);
    const QStringList attendu{"FA", "Chantier", "Virement",       "60",  "Lyon", "F",
                              "F",  "F",        "Texte du devis", "I01", "T"};
    for (int i = 0; i < attendu.size(); ++i)
        EXPECT_EQ(facture[0][i].toString(), attendu[i]) << i;
    EXPECT_EQ(centimes(t, "SELECT DF_FRAIS_PORT FROM FACTOPT WHERE DF_NUM = 'FA-1' AND DF_TYPE = 'FA'"),
              1250);
    EXPECT_EQ(texte(t, "SELECT REM_FDP || REM_FDD FROM FACTOPT WHERE DF_NUM = 'FA-1'"), "TF");
    EXPECT_EQ(entier(t, "SELECT NB_ADULTES FROM TAXE_SEJOUR WHERE DF_NUM = 'FA-1' AND DF_TYPE = 'FA'"), 4);
    const auto acompte = t.rows("SELECT DF_FACT_ASS, DF_MONTANT, DF_MODE_PAIEMENT, CLI_CODE, DF_VALIDE, "
                                "DF_ANNULEE FROM FACTACT WHERE DF_NUM = 'AC-1'");
    ASSERT_EQ(acompte.size(), 1u);
    EXPECT_EQ(acompte[0][0].toString(), "FA-1");
    EXPECT_EQ(acompte[0][1].toDouble(), 60.0);
    EXPECT_EQ(acompte[0][2].toString(), "Virement");
    EXPECT_EQ(acompte[0][3].toString(), "C1");
    EXPECT_EQ(acompte[0][4].toString() + acompte[0][5].toString(), "FF");

    // without the comment setting, without a deposit, without tourist tax
    in["NUM_FACTURE"] = "FA-2";
    in["DEVBDC_FACTCOM"] = "F";
    in["DF_ACOMPTE"] = 0.0;
    in["DF_FACT_AC"] = "AC-2";
    in["NB_ADULTES"] = 0;
    in["MNT_TOT_TS"] = 0.0;
    EXPECT_TRUE(t.call("CREATION_FACTURE", in).value("DF_FACT_AC_RETOUR").isNull());
    EXPECT_TRUE(t.scalar("SELECT DF_TEXTE_LIBRE FROM FACTDEV WHERE DF_NUM = 'FA-2'").isNull());
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = 'AC-2'"), 0);
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM TAXE_SEJOUR WHERE DF_NUM = 'FA-2'"), 0);

    // a number a document holds, an empty one, a deposit number taken: nothing is written
    for (const auto& [numero, acompteNum] :
         {std::pair{"FA-1", "AC-9"}, std::pair{"", "AC-9"}, std::pair{"FA-3", "AC-1"}}) {
        in["NUM_FACTURE"] = numero;
        in["DF_ACOMPTE"] = 10.0;
        in["DF_FACT_AC"] = acompteNum;
        EXPECT_THROW(t.call("CREATION_FACTURE", in), EDatabaseError) << numero << " " << acompteNum;
    }
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 2);
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTOPT WHERE DF_NUM IN ('FA-3', '')"), 0);
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTACT"), 1);
}

// The merge of several quotes and orders: each call appends the lines of one document after
// the invoice's last line, in their order, with their interventions; DUPLI_DEVIS also brings
// the options of the one document turned into an invoice.
TEST(ProcVentes, QuoteLinesAreAppendedAfterTheInvoicesLastLine) {
    ProcDb t;
    document(t, "DV-1", "DV", {{10, 1}, {20, 2}});
    document(t, "BC-1", "BC", {{5, 3}});
    t.exec("UPDATE LIGNE_DF SET SERV_PERS = 'T' WHERE DF_NUM = 'DV-1' AND DF_LIG = 2");
    t.exec("INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, INT_DUREE) "
           "VALUES ('DV-1', 'DV', 2, 'ART2', 'I01', 2)");
    document(t, "FA-1", "FA", {});
    t.call("CREER_LIGNE_DEVIS",
           {{"NUM_DEVIS", "DV-1"}, {"NUM_FACT", "FA-1"}, {"NUM_LIGNE", 1}, {"EXERCICE", 1}});
    t.call("CREER_LIGNE_DEVIS",
           {{"NUM_DEVIS", "BC-1"}, {"NUM_FACT", "FA-1"}, {"NUM_LIGNE", 2}, {"EXERCICE", 1}});
    const auto lignes = t.rows("SELECT DF_LIG, DF_NB_LIG, ART_DESIGNATION, DF_MNT_LIG FROM LIGNE_DF "
                               "WHERE DF_NUM = 'FA-1' AND DF_TYPE = 'FA' ORDER BY DF_LIG");
    ASSERT_EQ(lignes.size(), 3u);
    const char* designations[] = {"Ligne 1 de DV-1", "Ligne 2 de DV-1", "Ligne 1 de BC-1"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lignes[i][0].toInt(), i + 1);
        EXPECT_EQ(lignes[i][1].toInt(), i + 1);
        EXPECT_EQ(lignes[i][2].toString(), designations[i]);
    }
    EXPECT_EQ(centimes(t, "SELECT SUM(DF_MNT_LIG) FROM LIGNE_DF WHERE DF_NUM = 'FA-1'"), 6500);
    EXPECT_EQ(entier(t, "SELECT DF_LIG FROM INTERVENTIONS WHERE DF_NUM = 'FA-1' AND DF_TYPE = 'FA'"), 2);
    // the origins keep theirs
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM IN ('DV-1', 'BC-1')"), 3);
    EXPECT_THROW(t.call("CREER_LIGNE_DEVIS",
                        {{"NUM_DEVIS", "DV-1"}, {"NUM_FACT", "FA-9"}, {"NUM_LIGNE", 1}, {"EXERCICE", 1}}),
                 EDatabaseError);
    EXPECT_THROW(t.call("CREER_LIGNE_DEVIS",
                        {{"NUM_DEVIS", "DV-9"}, {"NUM_FACT", "FA-1"}, {"NUM_LIGNE", 1}, {"EXERCICE", 1}}),
                 EDatabaseError);

    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
           "REM_FDD) "
           "VALUES ('BC-1', 'BC', 7, 3, 1.5, 'T', 'F')");
    t.call("DUPLI_DEVIS", {{"EXERCICE", 1}, {"NUM_DEVIS", "BC-1"}, {"NUM_FACT", "FA-2"}});
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-2' AND DF_TYPE = 'FA'"), 1);
    EXPECT_EQ(centimes(t, "SELECT DF_FRAIS_PORT + DF_FRAIS_DOSSIER + DF_ESCOMPTE FROM FACTOPT "
                          "WHERE DF_NUM = 'FA-2' AND DF_TYPE = 'FA'"),
              1150);
    // options the invoice already has are replaced, not doubled
    t.call("DUPLI_DEVIS", {{"EXERCICE", 1}, {"NUM_DEVIS", "BC-1"}, {"NUM_FACT", "FA-2"}});
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTOPT WHERE DF_NUM = 'FA-2'"), 1);
    EXPECT_THROW(t.call("DUPLI_DEVIS", {{"EXERCICE", 1}, {"NUM_DEVIS", "BC-1"}, {"NUM_FACT", ""}}),
                 EDatabaseError);
}

// A credit note for a whole invoice copies it as a validated "AV" of the given date and year,
// which the invoice names; AVOIR_FACT gives the client its total as credit, ANNUL_FACT cancels
// the invoice and gives back only what it received, settling at once a credit note with nothing
// to give back.
TEST(ProcVentes, CreditNotesOnInvoices) {
    ProcDb t;
    for (const char* f : {"FA-1", "FA-2", "FA-3"})
        document(t, f, "FA", {{100, 1}, {25.5, 2}});
    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
           "REM_FDD) "
           "VALUES ('FA-1', 'FA', 10, 0, 0, 'F', 'F')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_MONTANT) "
           "VALUES (1, 1, 1, 'FA-3', 'FA', 50)");

    t.call("AVOIR_FACT", avoir("FA-1", "AV-1"));
    const auto av =
        t.rows("SELECT DF_TYPE, DF_VALIDE, DF_FA_AV_ASS, ID_EXERCICE, CAST(DF_DATE AS DATE), CLI_CODE "
               "FROM FACTDEV WHERE DF_NUM = 'AV-1'");
    ASSERT_EQ(av.size(), 1u);
    EXPECT_EQ(av[0][0].toString(), "AV");
    EXPECT_EQ(av[0][1].toString(), "T");
    EXPECT_EQ(av[0][2].toString(), "FA-1");
    EXPECT_EQ(av[0][3].toInt(), 2);
    EXPECT_EQ(av[0][4].toDate(), kDate.date());
    EXPECT_EQ(av[0][5].toString(), "C1");
    EXPECT_EQ(texte(t, "SELECT DF_FA_AV_ASS FROM FACTDEV WHERE DF_NUM = 'FA-1'"), "AV-1");
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'AV-1' AND DF_TYPE = 'AV'"), 2);
    // lines 151.00 + carriage 10.00
    EXPECT_EQ(centimes(t, "SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'AV-1'"), 16100);
    EXPECT_EQ(centimes(t, "SELECT MNT_AVOIR FROM CLI_AVOIR WHERE DF_AVOIR = 'AV-1' AND DF_NUM = 'FA-1' "
                          "AND CLI_CODE = 'C1' AND DF_RBT = 'F'"),
              16100);
    EXPECT_EQ(texte(t, "SELECT DF_ANNULEE FROM FACTDEV WHERE DF_NUM = 'FA-1'"), "F");

    t.call("ANNUL_FACT", avoir("FA-2", "AV-2"));
    EXPECT_EQ(texte(t, "SELECT DF_ANNULEE FROM FACTDEV WHERE DF_NUM = 'FA-2'"), "T");
    EXPECT_EQ(texte(t, "SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'AV-2'"), "T");
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM CLI_AVOIR WHERE DF_AVOIR = 'AV-2'"), 0);

    t.call("ANNUL_FACT", avoir("FA-3", "AV-3"));
    EXPECT_EQ(texte(t, "SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'AV-3'"), "F");
    EXPECT_EQ(centimes(t, "SELECT MNT_AVOIR FROM CLI_AVOIR WHERE DF_AVOIR = 'AV-3'"), 5000);

    // a number taken, an invoice that does not exist
    EXPECT_THROW(t.call("AVOIR_FACT", avoir("FA-2", "AV-1")), EDatabaseError);
    EXPECT_THROW(t.call("ANNUL_FACT", avoir("FA-9", "AV-9")), EDatabaseError);
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'AV'"), 3);
}

// A credit note on a deposit invoice is an "AA" of one line of the deposit's amount; the deposit
// is cancelled and names it. On a paid deposit the client holds the amount as credit; an unpaid
// one's credit note is settled at once.
TEST(ProcVentes, CreditNotesOnDepositInvoices) {
    ProcDb t;
    t.exec("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV) VALUES ('C1', 'Durand', 'M.')");
    document(t, "FA-1", "FA", {{300, 1}});
    for (const char* a : {"AC-1", "AC-2"})
        t.exec("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_ANNULEE, DF_VALIDE, "
               "DF_MODE_PAIEMENT, TYPE_ART) VALUES (:A, 'FA-1', 'C1', 90.5, 'F', 'T', 'Chèque', 'Services')",
               {{"A", a}});

    t.call("AVOIR_FACT_AC", avoir("AC-1", "AA-1"));
    const auto aa = t.rows("SELECT DF_TYPE, DF_MONTANT, DF_FA_AV_ASS, CLI_RAISOC, DF_VALIDE, DF_REGLEE "
                           "FROM FACTDEV WHERE DF_NUM = 'AA-1'");
    ASSERT_EQ(aa.size(), 1u);
    EXPECT_EQ(aa[0][0].toString(), "AA");
    EXPECT_EQ(qRound64(aa[0][1].toDouble() * 100), 9050);
    EXPECT_EQ(aa[0][2].toString(), "AC-1");
    EXPECT_EQ(aa[0][3].toString(), "Durand");
    EXPECT_EQ(aa[0][4].toString() + aa[0][5].toString(), "TF");
    EXPECT_EQ(centimes(t, "SELECT SUM(DF_MNT_LIG) FROM LIGNE_DF WHERE DF_NUM = 'AA-1' AND DF_TYPE = 'AA'"),
              9050);
    EXPECT_EQ(texte(t, "SELECT DF_ANNULEE || DF_AC_AV_ASS FROM FACTACT WHERE DF_NUM = 'AC-1'"), "TAA-1");
    EXPECT_EQ(centimes(t, "SELECT MNT_AVOIR FROM CLI_AVOIR WHERE DF_AVOIR = 'AA-1' AND DF_NUM = 'AC-1'"),
              9050);

    t.call("AVOIR_FACT_AA", avoir("AC-2", "AA-2"));
    EXPECT_EQ(texte(t, "SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'AA-2'"), "T");
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM CLI_AVOIR WHERE DF_AVOIR = 'AA-2'"), 0);
    EXPECT_EQ(texte(t, "SELECT DF_ANNULEE FROM FACTACT WHERE DF_NUM = 'AC-2'"), "T");

    EXPECT_THROW(t.call("AVOIR_FACT_AA", avoir("AC-9", "AA-9")), EDatabaseError);
    EXPECT_THROW(t.call("AVOIR_FACT_AC", avoir("AC-2", "AA-1")), EDatabaseError);
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'AA'"), 2);
}

// Validation: the invoice and its deposit invoices; a draft without a number or a cancelled
// invoice is refused. The stock of a validated invoice goes out once; a credit note or an
// un-validation puts it back once (the second RESTOCKER is refused), an un-validation making
// the invoice a draft again; an invoice whose stock never went out has nothing to put back.
TEST(ProcVentes, ValidationTakesTheStockOutOnceAndPutsItBackOnce) {
    ProcDb t;
    t.exec("UPDATE OR INSERT INTO PARAM_GENE_APPLI (ID, ART_PU_UNIQUE) VALUES (1, 'T') MATCHING (ID)");
    t.exec("INSERT INTO ARTICLES (ART_CODE, ART_GESTION_STOCK, ART_PRIX_ACHAT, UNITE) VALUES ('ART1', 'T', "
           "4, 'u')");
    t.exec("INSERT INTO ARTICLES (ART_CODE, ART_GESTION_STOCK) VALUES ('ART2', 'F')");
    t.exec("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK, TYPE_MAJ) "
           "VALUES ('ART1', 'Entree', 10, 10, 'Initialisation')");
    document(t, "FA-1", "FA", {{12, 3}, {50, 1}});
    document(t, "FA-2", "FA", {{12, 1}});
    t.exec("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, DF_MONTANT, DF_VALIDE, DF_ANNULEE) "
           "VALUES ('AC-1', 'FA-1', 20, 'F', 'F')");
    auto niveau = [&] {
        return t.scalar("SELECT FIRST 1 SUIVI_STOCK FROM STOCK WHERE ART_CODE = 'ART1' ORDER BY ID DESC")
            .toDouble();
    };
    auto mouvements = [&](const char* num) {
        return entier(t, "SELECT COUNT(*) FROM STOCK WHERE DF_NUM = :N", {{"N", num}});
    };

    t.call("VALID_FACT_1_FACT", {{"NUM_FACT", "FA-1"}, {"EXERCICE", 1}});
    EXPECT_EQ(texte(t, "SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = 'FA-1'"), "T");
    EXPECT_EQ(texte(t, "SELECT DF_VALIDE FROM FACTACT WHERE DF_NUM = 'AC-1'"), "T");
    t.call("VALID_FACT_DESTOCK", {{"NUM_FACT", "FA-1"}, {"EXERCICE", 1}});
    EXPECT_EQ(niveau(), 7.0);
    const auto sortie = t.rows("SELECT TYPE_STOCK, STOCK_QTE, TYPE_MAJ, PRIX_UNIT, UNITE FROM STOCK "
                               "WHERE DF_NUM = 'FA-1'");
    ASSERT_EQ(sortie.size(), 1u); // ART2 keeps no stock
    EXPECT_EQ(sortie[0][0].toString(), "Sortie");
    EXPECT_EQ(sortie[0][1].toDouble(), 3.0);
    EXPECT_EQ(sortie[0][2].toString(), "Facture");
    EXPECT_EQ(sortie[0][3].toDouble(), 12.0);
    EXPECT_EQ(sortie[0][4].toString(), "u");
    t.call("VALID_FACT_DESTOCK", {{"NUM_FACT", "FA-1"}, {"EXERCICE", 1}}); // not twice
    EXPECT_EQ(niveau(), 7.0);
    EXPECT_EQ(mouvements("FA-1"), 1);

    const QVariantMap annulation{{"DF_NUM", "FA-1"},
                                 {"NUM_AVOIR", "AV-1"},
                                 {"OPERATION", "Annulation facture"},
                                 {"DEVALID_FACT", "F"},
                                 {"DF_TYPE", "FA"}};
    t.call("RESTOCKER", annulation);
    EXPECT_EQ(niveau(), 10.0);
    EXPECT_EQ(
        texte(t, "SELECT FIRST 1 TYPE_STOCK || '/' || TYPE_MAJ FROM STOCK WHERE DF_NUM = 'FA-1' ORDER BY ID "
                 "DESC"),
        "Entree/Annulation facture");
    // the purchase price with one price per article
    EXPECT_EQ(
        t.scalar("SELECT FIRST 1 PRIX_UNIT FROM STOCK WHERE DF_NUM = 'FA-1' ORDER BY ID DESC").toDouble(),
        4.0);
    EXPECT_THROW(t.call("RESTOCKER", annulation), EDatabaseError);
    EXPECT_EQ(niveau(), 10.0);
    EXPECT_EQ(texte(t, "SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = 'FA-1'"), "T");

    // taken out again after being put back, then un-validated
    t.call("VALID_FACT_DESTOCK", {{"NUM_FACT", "FA-1"}, {"EXERCICE", 1}});
    EXPECT_EQ(niveau(), 7.0);
    t.call("RESTOCKER", {{"DF_NUM", "FA-1"},
                         {"OPERATION", "Devalidation facture"},
                         {"DEVALID_FACT", "T"},
                         {"DF_TYPE", "FA"}});
    EXPECT_EQ(niveau(), 10.0);
    EXPECT_EQ(texte(t, "SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = 'FA-1'"), "F");

    // never taken out: nothing comes back
    t.call(
        "RESTOCKER",
        {{"DF_NUM", "FA-2"}, {"OPERATION", "Annulation facture"}, {"DEVALID_FACT", "F"}, {"DF_TYPE", "FA"}});
    EXPECT_EQ(mouvements("FA-2"), 0);
    EXPECT_EQ(niveau(), 10.0);

    // a credit note that gives goods back puts its own lines in, once
    document(t, "AV-5", "AV", {{12, 2}});
    const QVariantMap retour{
        {"DF_NUM", "AV-5"}, {"OPERATION", "Avoir facture"}, {"DEVALID_FACT", "F"}, {"DF_TYPE", "AV"}};
    t.call("RESTOCKER", retour);
    EXPECT_EQ(niveau(), 12.0);
    EXPECT_THROW(t.call("RESTOCKER", retour), EDatabaseError);
    EXPECT_EQ(niveau(), 12.0);

    t.exec("UPDATE FACTDEV SET DF_ANNULEE = 'T' WHERE DF_NUM = 'FA-2'");
    EXPECT_THROW(t.call("VALID_FACT_1_FACT", {{"NUM_FACT", "FA-2"}, {"EXERCICE", 1}}), EDatabaseError);
    document(t, "NUM_TEMPORAIRE", "FA", {{1, 1}});
    EXPECT_THROW(t.call("VALID_FACT_1_FACT", {{"NUM_FACT", "NUM_TEMPORAIRE"}, {"EXERCICE", 1}}),
                 EDatabaseError);
    EXPECT_EQ(texte(t, "SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = 'NUM_TEMPORAIRE'"), "F");
}

// A copy is a draft under the new number, date and year: the due date keeps the original's
// delay (a quote's is its validity), the comment is copied with DUPLI_COM only, the client's
// present payment term applies, lines with interventions, options with the present fee settings
// and, when it is managed, the tourist tax come along; an invoice's copy asks no deposit.
TEST(ProcVentes, DuplicationMakesADraftCopy) {
    ProcDb t;
    t.exec("UPDATE OR INSERT INTO PARAM_GENE_APPLI (ID, DUPLI_COM, REM_FDP, REM_FDD, GESTION_TS) "
           "VALUES (1, 'F', 'T', 'F', 'T') MATCHING (ID)");
    t.exec("UPDATE OR INSERT INTO PREFIXE (ID, DF_DUR_VAL_DEV) VALUES (1, 45) MATCHING (ID)");
    t.exec("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, DF_TYPE_PAIEMENT) VALUES ('C1', 'Durand', 'Virement')");
    document(t, "FA-1", "FA", {{40, 1}, {10, 3}});
    t.exec("UPDATE FACTDEV SET DF_VALIDE = 'T', DF_REGLEE = 'T', DF_ACOMPTE = 30, DF_TEXTE_LIBRE = 'Texte', "
           "DF_MONTANT = 70 WHERE DF_NUM = 'FA-1'");
    t.exec("UPDATE LIGNE_DF SET SERV_PERS = 'T' WHERE DF_NUM = 'FA-1' AND DF_LIG = 2");
    t.exec("INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, INT_DUREE) "
           "VALUES ('FA-1', 'FA', 2, 'ART2', 'I01', 3)");
    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
           "REM_FDD) "
           "VALUES ('FA-1', 'FA', 8, 2, 1, 'F', 'T')");
    t.exec("INSERT INTO TAXE_SEJOUR (ID_EXERCICE, DF_NUM, DF_TYPE, NB_ADULTES, MNT_TS, MNT_TOT_TS) "
           "VALUES (1, 'FA-1', 'FA', 2, 1.2, 2.4)");
    document(t, "DV-1", "DV", {{15, 1}});

    const QDateTime jour(QDate(2025, 2, 1), QTime(0, 0));
    t.call("DUPLIQUER_FACTURE", {{"ID_EXERCICE", 1},
                                 {"DF_NUM", "FA-1"},
                                 {"DF_TYPE", "FA"},
                                 {"DF_NUM_NEW", "FA-7"},
                                 {"DF_DATE", jour},
                                 {"ID_EXERCICE_NEW", 2}});
    const auto copie =
        t.rows("SELECT DF_TYPE, CAST(DF_DATE AS DATE), CAST(DF_DATE_ECHEANCE AS DATE), DF_VALIDE, "
               "DF_REGLEE, DF_ACOMPTE, ID_EXERCICE, DF_TYPE_PAIEMENT, DF_TEXTE_LIBRE, DF_COM "
               "FROM FACTDEV WHERE DF_NUM = 'FA-7'");
    ASSERT_EQ(copie.size(), 1u);
    EXPECT_EQ(copie[0][0].toString(), "FA");
    EXPECT_EQ(copie[0][1].toDate(), QDate(2025, 2, 1));
    EXPECT_EQ(copie[0][2].toDate(), QDate(2025, 3, 3)); // the original's 30 days
    EXPECT_EQ(copie[0][3].toString() + copie[0][4].toString(), "FF");
    EXPECT_EQ(copie[0][5].toDouble(), 0.0);
    EXPECT_EQ(copie[0][6].toInt(), 2);
    EXPECT_EQ(copie[0][7].toString(), "Virement");
    EXPECT_TRUE(copie[0][8].isNull());
    EXPECT_EQ(copie[0][9].toString(), QStringLiteral(" [Duplication Facture N°FA-1]"));
    EXPECT_EQ(centimes(t, "SELECT SUM(DF_MNT_LIG) FROM LIGNE_DF WHERE DF_NUM = 'FA-7' AND DF_TYPE = 'FA'"),
              7000);
    EXPECT_EQ(entier(t, "SELECT DF_LIG FROM INTERVENTIONS WHERE DF_NUM = 'FA-7' AND INT_DUREE = 3"), 2);
    EXPECT_EQ(texte(t, "SELECT REM_FDP || REM_FDD FROM FACTOPT WHERE DF_NUM = 'FA-7'"), "TF");
    EXPECT_EQ(centimes(t, "SELECT DF_FRAIS_PORT FROM FACTOPT WHERE DF_NUM = 'FA-7'"), 800);
    EXPECT_EQ(texte(t, "SELECT ID_EXERCICE || '/' || NB_ADULTES || '/' || REGLEE FROM TAXE_SEJOUR "
                       "WHERE DF_NUM = 'FA-7'"),
              "2/2/F");
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTACT"), 0);

    // a quote: its validity, its comment with DUPLI_COM, no tourist tax without the setting
    t.exec("UPDATE PARAM_GENE_APPLI SET DUPLI_COM = 'T', GESTION_TS = 'F'");
    t.exec("UPDATE FACTDEV SET DF_TEXTE_LIBRE = 'Conditions' WHERE DF_NUM = 'DV-1'");
    t.exec("INSERT INTO TAXE_SEJOUR (ID_EXERCICE, DF_NUM, DF_TYPE, NB_ADULTES) VALUES (1, 'DV-1', 'DV', 1)");
    t.call("DUPLIQUER_FACTURE", {{"ID_EXERCICE", 1},
                                 {"DF_NUM", "DV-1"},
                                 {"DF_TYPE", "DV"},
                                 {"DF_NUM_NEW", "DV-2"},
                                 {"DF_DATE", jour},
                                 {"ID_EXERCICE_NEW", 2}});
    EXPECT_EQ(t.scalar("SELECT CAST(DF_DATE_ECHEANCE AS DATE) FROM FACTDEV WHERE DF_NUM = 'DV-2'").toDate(),
              QDate(2025, 3, 18));
    EXPECT_EQ(texte(t, "SELECT DF_TEXTE_LIBRE FROM FACTDEV WHERE DF_NUM = 'DV-2'"), "Conditions");
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM TAXE_SEJOUR WHERE DF_NUM = 'DV-2'"), 0);
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM FACTOPT WHERE DF_NUM = 'DV-2'"), 1);

    EXPECT_THROW(t.call("DUPLIQUER_FACTURE", {{"ID_EXERCICE", 1},
                                              {"DF_NUM", "DV-1"},
                                              {"DF_TYPE", "DV"},
                                              {"DF_NUM_NEW", "FA-1"},
                                              {"DF_DATE", jour},
                                              {"ID_EXERCICE_NEW", 2}}),
                 EDatabaseError);
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-1'"), 2);
}

// A reminder is kept once per number in the document's history, and its task recorded as done.
TEST(ProcVentes, ReminderIsKeptWithItsTask) {
    ProcDb t;
    const QVariantMap relance{{"ID_NOTE", "R0001"}, {"LIB_NOTE", "Relance n°1 de la facture FA-1"},
                              {"MAIL", "T"},        {"NUM_FACT", "FA-1"},
                              {"NUM_RELANCE", 1},   {"OBJET", "Relance facture FA-1"}};
    t.call("VALIDE_RELANCE", relance);
    t.call("VALIDE_RELANCE", relance);
    QVariantMap seconde = relance;
    seconde["ID_NOTE"] = "";
    seconde["MAIL"] = "F";
    seconde["NUM_RELANCE"] = 2;
    t.call("VALIDE_RELANCE", seconde);
    const auto rows = t.rows("SELECT NUMERO_ENVOI, ENVOI_MAIL FROM RELANCE WHERE DF_NUM = 'FA-1' ORDER BY 1");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toString(), "T");
    EXPECT_EQ(rows[1][1].toString(), "F");
    EXPECT_EQ(entier(t, "SELECT COUNT(*) FROM RELANCE WHERE DATE_RELANCE IS NULL"), 0);
    const auto notes = t.rows("SELECT ID, SUJET, LIB_NOTE, TERMINEE FROM NOTES");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0][1].toString(), "Relance facture FA-1");
    EXPECT_EQ(notes[0][2].toString(), QStringLiteral("Relance n°1 de la facture FA-1"));
    EXPECT_EQ(notes[0][3].toString(), "T");
}

// The consistency run removes the lines, options, tourist tax and interventions of documents
// that are gone, and nothing else: a contract's options stay with their contract.
TEST(ProcVentes, ConsistencyRemovesOnlyOrphans) {
    ProcDb t;
    document(t, "FA-1", "FA", {{10, 1}});
    t.exec(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG) VALUES ('FA-1', 'DV', 1)"); // same number, no quote
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG) VALUES ('FA-9', 'FA', 1)");
    for (const char* n : {"FA-1", "FA-9"}) {
        t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE) VALUES (:N, 'FA')", {{"N", n}});
        t.exec("INSERT INTO TAXE_SEJOUR (ID_EXERCICE, DF_NUM, DF_TYPE) VALUES (1, :N, 'FA')", {{"N", n}});
        t.exec("INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG) VALUES (:N, 'FA', 1)", {{"N", n}});
    }
    t.exec("INSERT INTO CONTRATS (DF_NUM_CO) VALUES ('CO-1')");
    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE) VALUES ('CO-1', 'CO')");
    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE) VALUES ('CO-9', 'CO')");
    t.exec("INSERT INTO INTERVENTIONS (CLI_CODE, INT_CODE) VALUES ('C1', 'I01')"); // on no document
    t.exec("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS) VALUES ('AC-1', 'FA-9')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_MONTANT) "
           "VALUES (1, 1, 1, 'FA-9', 'FA', 5)");

    t.call("COHERENCE_FACTURE");
    struct Cas {
        const char* sql;
        int attendu;
    } cas[] = {
        {"SELECT COUNT(*) FROM LIGNE_DF", 1},
        {"SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-1' AND DF_TYPE = 'FA'", 1},
        {"SELECT COUNT(*) FROM FACTOPT WHERE DF_NUM IN ('FA-1', 'CO-1')", 2},
        {"SELECT COUNT(*) FROM FACTOPT", 2},
        {"SELECT COUNT(*) FROM TAXE_SEJOUR WHERE DF_NUM = 'FA-1'", 1},
        {"SELECT COUNT(*) FROM TAXE_SEJOUR", 1},
        {"SELECT COUNT(*) FROM INTERVENTIONS", 2},
        {"SELECT COUNT(*) FROM INTERVENTIONS WHERE DF_NUM = 'FA-9'", 0},
        {"SELECT COUNT(*) FROM FACTACT", 1},
        {"SELECT COUNT(*) FROM RECETTE", 1},
    };
    for (const auto& c : cas)
        EXPECT_EQ(entier(t, c.sql), c.attendu) << c.sql;
}
