// Amounts of documents computed by the database agree to the cent with the totals that the
// document editor computes: lines after their own discount, options, cash discount, global
// discount, tourist tax and loyalty discount, eco-participation included in the prices.
#include "ProcTestSupport.h"

#include "common/core/MontantsDocument.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/FirebirdDriver.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct MntLigne {
    double pu, qte;
    const char* typeRemise;
    double remise;
    const char* typeArt;
    double ecoPart;
};

struct MntDoc {
    const char* num;
    const char* type;
    std::vector<MntLigne> lignes;
    const char* typeRemise;
    double remise;
    bool options;
    double fraisPort, fraisDossier, escompte;
    const char* remFdp;
    const char* remFdd;
    double taxeSejour;
    const char* remFid;
    const char* reglee;
    const char* typeRemFid;
    double remiseFid;
    double attendu; // the total to pay worked out by hand from the editor's rules
};

// Settings of the fixture: the document discount takes the carriage but not the file fees
// when a document leaves its flags empty; the tourist tax is managed; loyalty rule 1 is
// active with a 5 % reward.
const bool kMntDefFdp = true, kMntDefFdd = false;
const double kMntRecompense = 5;

// The program's amounts module on the document, with the fixture's settings.
double mntHT(const MntDoc& d) {
    double s = 0;
    for (const auto& l : d.lignes)
        s += MontantLigneNet(l.pu, l.qte, QString::fromLatin1(l.typeRemise), l.remise);
    return SommeMontants(s);
}

OptionsMontants mntOptions(const MntDoc& d) {
    OptionsMontants o;
    o.fraisPort = d.fraisPort;
    o.fraisDossier = d.fraisDossier;
    o.escompte = d.escompte;
    o.remiseFraisPort = FraisDansRemise(QString::fromLatin1(d.remFdp), kMntDefFdp);
    o.remiseFraisDossier = FraisDansRemise(QString::fromLatin1(d.remFdd), kMntDefFdd);
    return o;
}

double mntFidelite(const MntDoc& d, double ht) {
    const TypeRemise t = LireTypeRemise(QString::fromLatin1(d.typeRemise));
    if (QString::fromLatin1(d.remFid) != QLatin1String("T") || t == TypeRemise::Autre)
        return 0;
    const OptionsMontants o = mntOptions(d);
    const double base = BaseFidelite(ht, MontantRemiseGlobale(ht, t, d.remise, o), o);
    if (QString::fromLatin1(d.reglee) == QLatin1String("F"))
        return MontantRecompense(base, TypeRemise::Pourcentage, kMntRecompense);
    return MontantRecompense(base, LireTypeRemise(QString::fromLatin1(d.typeRemFid)), d.remiseFid);
}

MontantsDocument mntMontants(const MntDoc& d) {
    EntreesMontants e;
    e.totalLignes = mntHT(d);
    e.options = mntOptions(d);
    e.typeRemise = LireTypeRemise(QString::fromLatin1(d.typeRemise));
    e.remise = d.remise;
    e.taxeSejour = d.taxeSejour;
    e.fidelite = mntFidelite(d, e.totalLignes);
    return CalculerMontants(e);
}

// The document's net total as CALCUL_MONTANT_FACT gives it: before the tourist tax and the
// loyalty discount, which its callers add and subtract themselves.
double mntNet(const MntDoc& d) {
    return mntMontants(d).net;
}

// The total to pay that the layout prints and MAJ_MONTANT stores.
double mntTotal(const MntDoc& d) {
    return mntMontants(d).total;
}

const MntLigne kL100 = {100, 2, "A", 0, "Biens", 0};

// clang-format off
const std::vector<MntDoc> kMntDocs = {
    // no discount at all
    {"D01", "FA", {{10, 3, "A", 0, "Biens", 0}}, "A", 0, false, 0, 0, 0, "", "", 0, "F", "F", "", 0, 30.00},
    // a percent line discount rounds the line once: 59.97 x 87.5 % = 52.47375
    {"D02", "FA", {{19.99, 3, "P", 12.5, "Biens", 0}}, "A", 0, false, 0, 0, 0, "", "", 0, "F", "F", "", 0, 52.47},
    // an amount line discount; a free line counts nothing, a negative price counts with its sign
    {"D03", "FA", {{40, 1, "M", 2.5, "Services", 0}, {0, 4, "A", 0, "Biens", 0}, {-5, 1, "A", 0, "Biens", 0}},
     "A", 0, false, 0, 0, 0, "", "", 0, "F", "F", "", 0, 32.50},
    // 10 % on 200.00, neither carriage nor file fees in the base
    {"D04", "FA", {kL100}, "P", 10, true, 0, 0, 0, "F", "F", 0, "F", "F", "", 0, 180.00},
    // the same with 10.00 of carriage in the base: 21.00 of discount
    {"D05", "FA", {kL100}, "P", 10, true, 10, 0, 0, "T", "F", 0, "F", "F", "", 0, 189.00},
    // a discount amount, carriage, file fees and a 2 % cash discount
    {"D06", "DV", {{50, 2, "A", 0, "Services", 0}}, "M", 15, true, 5, 3, 2, "F", "F", 0, "F", "F", "", 0, 91.00},
    // empty flags take the settings (carriage in, file fees out); tourist tax added: lines 237.00,
    // cash discount 4.74, 10 % of 237.00 - 4.74 + 10.00 = 24.23
    {"D07", "FA", {{100, 2, "P", 5, "Biens", 0}, {50, 1, "M", 3, "Services", 0}}, "P", 10, true, 10, 5, 2, "", "",
     4.40, "F", "F", "", 0, 227.43},
    // the eco-participation is part of the price: never added
    {"D08", "FA", {{100, 1, "A", 0, "Biens", 1.50}}, "A", 0, false, 0, 0, 0, "", "", 0, "F", "F", "", 0, 100.00},
    // unpaid document with loyalty: the active rule's 5 % of 80.00
    {"D09", "FA", {{40, 2, "A", 0, "Services", 0}}, "A", 0, false, 0, 0, 0, "", "", 0, "T", "F", "", 0, 76.00},
    // paid document: the recorded loyalty amount, after 10 %
    {"D10", "FA", {{60, 2, "A", 0, "Biens", 0}}, "P", 10, true, 0, 0, 0, "F", "F", 0, "T", "T", "M", 7.5, 100.50},
    // paid document: a recorded 5 % on the lines less the 20.00 discount
    {"D11", "FA", {kL100}, "M", 20, false, 0, 0, 0, "", "", 0, "T", "T", "P", 5, 171.00},
    // a flag that is neither "T" nor "F" cancels a percent discount
    {"D12", "FA", {kL100}, "P", 10, true, 0, 0, 0, "X", "F", 0, "F", "F", "", 0, 200.00},
    // a credit note follows the same rules
    {"D13", "AV", {{49.99, 1, "A", 0, "Biens", 0}}, "A", 0, false, 0, 0, 0, "", "", 0, "F", "F", "", 0, 49.99},
    // 1.005 rounds to 1.01, as the decimal text reads
    {"D14", "FA", {{1.005, 1, "A", 0, "Biens", 0}}, "A", 0, false, 0, 0, 0, "", "", 0, "F", "F", "", 0, 1.01},
};
// clang-format on

void mntSettings(ProcDb& t) {
    t.exec(QStringLiteral("UPDATE OR INSERT INTO PARAM_GENE_APPLI (ID, REM_FDP, REM_FDD, GESTION_TS) "
                          "VALUES (1, 'T', 'F', 'T') MATCHING (ID)"));
    t.exec(
        QStringLiteral("UPDATE OR INSERT INTO PARAM_FIDELITE (ID, FID_ACTIF_1, FID_ACTIF_2, FID_MODE_CALC_1, "
                       "FID_REMISE_1) VALUES (1, 'T', 'F', 0, 5) MATCHING (ID)"));
}

void mntInsert(ProcDb& t, const MntDoc& d) {
    t.exec(
        QStringLiteral("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_TYPE_REMISE, DF_REMISE, REM_FID, DF_REGLEE, "
                       "DF_TYPE_REMISE_FID, DF_REMISE_FID, ID_EXERCICE, DF_MONTANT) "
                       "VALUES (:N, :T, :TR, :R, :RF, :REG, :TRF, :VRF, 1, 0)"),
        {{"N", d.num},
         {"T", d.type},
         {"TR", d.typeRemise},
         {"R", d.remise},
         {"RF", d.remFid},
         {"REG", d.reglee},
         {"TRF", d.typeRemFid},
         {"VRF", d.remiseFid}});
    int lig = 0;
    for (const auto& l : d.lignes)
        t.exec(QStringLiteral(
                   "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, "
                   "DF_REMISE, TYPE_ART, MNT_EP, DF_MNT_LIG) VALUES (:N, :T, :L, :PU, :Q, :TR, :R, :TA, "
                   ":EP, :ML)"),
               {{"N", d.num},
                {"T", d.type},
                {"L", ++lig},
                {"PU", l.pu},
                {"Q", l.qte},
                {"TR", l.typeRemise},
                {"R", l.remise},
                {"TA", l.typeArt},
                {"EP", l.ecoPart},
                {"ML", l.pu * l.qte}});
    if (d.options)
        t.exec(QStringLiteral(
                   "INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, "
                   "REM_FDP, REM_FDD) VALUES (:N, :T, :FP, :FD, :X, :P, :D)"),
               {{"N", d.num},
                {"T", d.type},
                {"FP", d.fraisPort},
                {"FD", d.fraisDossier},
                {"X", d.escompte},
                {"P", d.remFdp},
                {"D", d.remFdd}});
    if (d.taxeSejour != 0)
        t.exec(QStringLiteral("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS, "
                              "MNT_TAXE_ADITIONNELLE) VALUES (:N, :T, 1, :TS - 0.40, 0.40)"),
               {{"N", d.num}, {"T", d.type}, {"TS", d.taxeSejour}});
}

double mntCents(const QVariant& v) {
    return std::round(v.toDouble() * 100);
}

} // namespace

TEST(ProcMontants, DocumentTotalsAgreeToTheCentWithTheEditorRules) {
    ProcDb t;
    mntSettings(t);
    for (const auto& d : kMntDocs)
        mntInsert(t, d);
    for (const auto& d : kMntDocs) {
        SCOPED_TRACE(d.num);
        EXPECT_EQ(std::round(mntTotal(d) * 100), std::round(d.attendu * 100)) << "reference formula";
        const QVariantMap r = t.call("CALCUL_MONTANT_FACT", {{"DF_NUM", d.num}, {"DF_TYPE", d.type}});
        EXPECT_EQ(mntCents(r.value("MONTANT")), std::round(mntNet(d) * 100));
        const QVariantMap h = t.call("CALCUL_MONTANT_HT", {{"DF_NUM", d.num}, {"DF_TYPE", d.type}});
        EXPECT_EQ(mntCents(h.value("MONTANT_HT")), std::round(mntHT(d) * 100));
    }
    // MAJ_MONTANT stores the totals to pay
    t.call("MAJ_MONTANT");
    for (const auto& d : kMntDocs)
        EXPECT_EQ(mntCents(t.scalar("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N", {{"N", d.num}})),
                  std::round(d.attendu * 100))
            << d.num;
}

TEST(ProcMontants, LineDiscountsAndGoodsServicesParts) {
    ProcDb t;
    mntSettings(t);
    for (const auto& d : kMntDocs)
        mntInsert(t, d);
    // D03: 2.50 of line discount; D07: 10.00 (5 % of 200) + 3.00
    EXPECT_EQ(mntCents(t.call("CALCUL_REMISE", {{"DF_NUM", "D03"}, {"DF_TYPE", "FA"}}).value("MONTANT_REM")),
              250);
    EXPECT_EQ(mntCents(t.call("CALCUL_REMISE", {{"DF_NUM", "D07"}, {"DF_TYPE", "FA"}}).value("MONTANT_REM")),
              1300);
    EXPECT_EQ(
        mntCents(t.call("CALCUL_REMISE", {{"DF_NUM", "D07"}, {"DF_TYPE", "FA"}, {"DF_TYPE_TVA", "Services"}})
                     .value("MONTANT_REM")),
        300);
    const QVariantMap bs = t.call("MNT_BIENS_SERV_EDT", {{"NUM_FACT", "D07"}, {"TYPE_FACT", "FA"}});
    EXPECT_EQ(mntCents(bs.value("MNT_BIENS")), 19000);
    EXPECT_EQ(mntCents(bs.value("MNT_SERV")), 4700);
    const QVariantMap br =
        t.call("MNT_BIENS_SERV",
               {{"NUM_FACT", "D07"}, {"TYPE_FACT", "FA"}, {"TYPE_REM_FACT", "P"}, {"REM_FACT", 10}});
    EXPECT_EQ(mntCents(br.value("MNT_BIENS")), 17100);
    EXPECT_EQ(mntCents(br.value("MNT_SERV")), 4230);
    // before any discount: 200 + 50 + carriage 10 + file fees 5; the tourist tax is no more in
    // it than in the net total, so that their difference is the discounts alone
    EXPECT_EQ(
        mntCents(
            t.call("CALCUL_MONTANT_FACT_HORS_REM", {{"DF_NUM", "D07"}, {"DF_TYPE", "FA"}}).value("MONTANT")),
        26500);
}

// A stay invoiced with its tourist tax and a loyalty discount: each caller of
// CALCUL_MONTANT_FACT adds the tax or takes the loyalty discount off itself, so the procedure
// gives neither; the stored amount is the total to pay that the invoice prints.
TEST(ProcMontants, TouristTaxAndLoyaltyDiscountAreLeftToTheCallersOfTheNetTotal) {
    ProcDb t;
    mntSettings(t); // loyalty rule 1 active, 5 % reward; tourist tax managed
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_TYPE_REMISE, DF_REMISE, MNT_REMISE, REM_FID, "
           "DF_REGLEE, DF_VALIDE, DF_ANNULEE, ID_EXERCICE, DF_MONTANT) "
           "VALUES ('FA-SEJ', 'FA', 'C1', 'M', 20, 20, 'T', 'F', 'T', 'F', 1, 0)");
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE, "
           "TYPE_ART) "
           "VALUES ('FA-SEJ', 'FA', 1, 95, 3, 'A', 0, 'Services')"); // three nights
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE, "
           "TYPE_ART) "
           "VALUES ('FA-SEJ', 'FA', 2, 40, 1, 'P', 10, 'Services')"); // breakfasts, 10 % off
    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
           "REM_FDD) "
           "VALUES ('FA-SEJ', 'FA', 0, 15, 0, 'F', 'F')");
    // two adults for three nights at 0.83, plus the additional tax
    t.exec("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, NB_ADULTES, MNT_TS, MNT_TOT_TS, "
           "MNT_TAXE_ADITIONNELLE) VALUES ('FA-SEJ', 'FA', 1, 6, 0.83, 4.98, 0.50)");
    t.call("MAJ_MONTANT");
    auto amount = [&](const char* proc, const char* out, QVariantMap in) {
        return mntCents(t.call(proc, in).value(out));
    };
    const QVariantMap doc = {{"DF_NUM", "FA-SEJ"}, {"DF_TYPE", "FA"}};
    // lines 285.00 + 36.00, file fees 15.00, discount 20.00
    const double net = amount("CALCUL_MONTANT_FACT", "MONTANT", doc);
    EXPECT_EQ(net, 31600);
    // the client file: the net total plus the document's tourist tax
    const double taxe =
        amount("MNT_TAXE_SEJOUR", "MNT_TAXE_SEJOUR", {{"NUM_FACT", "FA-SEJ"}, {"DF_TYPE", "FA"}});
    EXPECT_EQ(taxe, 548);
    EXPECT_EQ(net + taxe, 32148);
    // the stored amount, as the invoice prints it: the tax added and the unpaid invoice's
    // loyalty reward (5 % of 336.00 less the 20.00 discount = 15.80) taken off
    EXPECT_EQ(mntCents(t.scalar("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'FA-SEJ'")),
              31600 + 548 - 1580);
    // paid, with its loyalty discount recorded as an amount: the payment request of the
    // companion takes it off the net total; the stored amount does not move
    t.exec("UPDATE FACTDEV SET DF_REGLEE = 'T', DF_TYPE_REMISE_FID = 'M', DF_REMISE_FID = 15.80, "
           "MNT_REMISE_FID = 15.80 WHERE DF_NUM = 'FA-SEJ'");
    t.call("MAJ_MONTANT");
    EXPECT_EQ(amount("CALCUL_MONTANT_FACT", "MONTANT", doc) - 1580, 30020);
    EXPECT_EQ(mntCents(t.scalar("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'FA-SEJ'")), 30568);
    // the list of payments made sets what was paid against that same total to pay
    EXPECT_EQ(
        amount("REGLEMENT_EFF", "MNT_FACT", {{"NUM_FACT", "FA-SEJ"}, {"EXERCICE", 1}, {"DF_TYPE", "FA"}}),
        30568);
    // the discounts against the total before them: (20.00 + 15.80) of 340.00
    EXPECT_EQ(amount("CALCUL_MONTANT_FACT_HORS_REM", "MONTANT", doc), 34000);
}

// The totals are written by the transaction that changes what they are made of, before it
// commits, for the documents it changed and only them; a total written by a client is the
// server's again, a rollback writes nothing, and a total that cannot be written fails the commit
// with everything else of the transaction.
TEST(ProcMontants, TotalsAreWrittenByTheTransactionThatChangesThemBeforeItCommits) {
    ProcDb t;
    mntSettings(t);
    for (const auto& d : kMntDocs)
        mntInsert(t, d);
    auto stored = [&](const char* n) {
        return mntCents(t.scalar("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N", {{"N", n}}));
    };
    EXPECT_EQ(stored("D02"), 5247); // computed as each insert committed
    // a total left wrong behind the notes' back: only a change of its document rewrites it
    t.exec("ALTER TRIGGER MAJ_MONTANT_FACTDEV_MAJ INACTIVE");
    t.exec("UPDATE FACTDEV SET DF_MONTANT = 123.45 WHERE DF_NUM = 'D04'");
    t.exec("ALTER TRIGGER MAJ_MONTANT_FACTDEV_MAJ ACTIVE");

    t.db().startTransaction();
    t.exec("UPDATE FACTDEV SET DF_COM = 'vu' WHERE DF_NUM = 'D04'"); // nothing the totals read
    t.exec("UPDATE FACTDEV SET DF_MONTANT = 999 WHERE DF_NUM = 'D01'");
    t.exec("UPDATE LIGNE_DF SET ART_QTE = 4 WHERE DF_NUM = 'D02'");
    t.exec("UPDATE FACTOPT SET DF_FRAIS_PORT = 20 WHERE DF_NUM = 'D05'");
    t.exec("DELETE FROM LIGNE_DF WHERE DF_NUM = 'D03' AND DF_LIG = 1");
    const auto notes = t.rows("SELECT DF_NUM FROM MAJ_MONTANT_NOTES ORDER BY DF_NUM");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0][0].toString(), "D01");
    EXPECT_EQ(notes[1][0].toString(), "D02");
    EXPECT_EQ(notes[2][0].toString(), "D03");
    EXPECT_EQ(notes[3][0].toString(), "D05");
    t.db().commit();
    EXPECT_EQ(stored("D01"), 3000);                // the client's 999 undone
    EXPECT_EQ(stored("D02"), 6997);                // 79.96 x 87.5 % = 69.965
    EXPECT_EQ(stored("D05"), 20000 + 2000 - 2200); // 10 % of 220.00 of base
    EXPECT_EQ(stored("D03"), -500);                // the line of -5.00 left
    EXPECT_EQ(stored("D04"), 12345);

    t.db().startTransaction();
    t.exec("UPDATE LIGNE_DF SET ART_QTE = 10 WHERE DF_NUM = 'D02'");
    t.db().rollback();
    EXPECT_EQ(stored("D02"), 6997);
    // a statement of its own: its total with it
    t.exec("UPDATE FACTDEV SET DF_TYPE_REMISE = 'M', DF_REMISE = 5 WHERE DF_NUM = 'D01'");
    EXPECT_EQ(stored("D01"), 2500);

    // a total the database refuses to write: the line that would change it is not written either
    t.exec("CREATE EXCEPTION TST_TOTAL 'total refusé'");
    t.exec("CREATE TRIGGER TST_TOTAL_REFUSE FOR FACTDEV ACTIVE BEFORE UPDATE POSITION 99 AS BEGIN "
           "IF (NEW.DF_MONTANT IS DISTINCT FROM OLD.DF_MONTANT) THEN EXCEPTION TST_TOTAL; END");
    EXPECT_THROW(t.exec("UPDATE LIGNE_DF SET ART_QTE = 5 WHERE DF_NUM = 'D02'"), EDatabaseError);
    EXPECT_EQ(t.scalar("SELECT ART_QTE FROM LIGNE_DF WHERE DF_NUM = 'D02'").toInt(), 4);
    t.exec("DROP TRIGGER TST_TOTAL_REFUSE");
    EXPECT_EQ(stored("D02"), 6997);

    // a setting that the totals read brings every document up to date: a 10 % reward, the
    // tourist tax no longer managed
    t.exec("UPDATE PARAM_FIDELITE SET FID_REMISE_1 = 10");
    t.exec("UPDATE PARAM_GENE_APPLI SET GESTION_TS = 'F'");
    EXPECT_EQ(stored("D09"), 7200);
    EXPECT_EQ(stored("D07"), 22743 - 440);
    EXPECT_EQ(stored("D01"), 2500);
    EXPECT_NE(stored("D04"), 12345);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM MAJ_MONTANT_NOTES").toInt(), 0);

    // notes an earlier version kept between transactions: MAJ_MONTANT computes them
    t.exec("ALTER TRIGGER MAJ_MONTANT_FACTDEV_MAJ INACTIVE");
    t.exec("UPDATE FACTDEV SET DF_MONTANT = 0 WHERE DF_NUM = 'D05'");
    t.exec("ALTER TRIGGER MAJ_MONTANT_FACTDEV_MAJ ACTIVE");
    t.exec("INSERT INTO MAJ_MONTANT_FACTDEV (ID, DF_NUM, DF_TYPE, TRANS_ID) VALUES "
           "(NEXT VALUE FOR SEQ_MAJ_MONTANT_FACTDEV, 'D05', 'FA', 1)");
    t.call("MAJ_MONTANT");
    EXPECT_EQ(stored("D05"), 20000 + 2000 - 2200);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM MAJ_MONTANT_FACTDEV").toInt(), 0);
}

// With 100 000 documents, the totals of a save cost next to nothing. A benchmark, run by hand:
// test_db --gtest_also_run_disabled_tests --gtest_filter='*MajMontantWithAHundredThousand*'
TEST(ProcMontants, DISABLED_MajMontantWithAHundredThousandDocuments) {
    ProcDb t;
    mntSettings(t);
    // bulk load without the change notes, then the stored totals as MAJ_MONTANT would write them
    t.exec("ALTER TRIGGER MAJ_MONTANT_LIGNE_DF INACTIVE");
    t.exec("ALTER TRIGGER MAJ_MONTANT_FACTDEV_MAJ INACTIVE");
    t.exec(R"sql(EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
DECLARE N VARCHAR(15);
BEGIN
  WHILE (I < 100000) DO
  BEGIN
    N = 'FA' || LPAD(:I, 8, '0');
    INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_TYPE_REMISE, DF_REMISE, REM_FID, DF_REGLEE, ID_EXERCICE, DF_MONTANT)
    VALUES (:N, 'FA', 'A', 0, 'F', 'F', 1, 37.5);
    INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE, TYPE_ART)
    VALUES (:N, 'FA', 1, 12.5, 3, 'A', 0, 'Biens');
    I = I + 1;
  END
END)sql");
    t.exec("ALTER TRIGGER MAJ_MONTANT_LIGNE_DF ACTIVE");
    t.exec("ALTER TRIGGER MAJ_MONTANT_FACTDEV_MAJ ACTIVE");
    // the stored totals are those the commit would write

    // MAJ_MONTANT as the lists call it, with nothing left to do; then the commit of a
    // transaction that changed one line, its total written by it
    QElapsedTimer timer;
    auto majMontant = [&] {
        t.db().startTransaction();
        timer.start();
        t.db().prepare(QStringLiteral("EXECUTE PROCEDURE MAJ_MONTANT"))->execute();
        const qint64 ns = timer.nsecsElapsed();
        t.db().commit();
        return ns;
    };
    auto validation = [&](const QString& sql) {
        t.db().startTransaction();
        t.exec(sql);
        timer.start();
        t.db().commit();
        return timer.nsecsElapsed();
    };
    std::vector<qint64> rien;
    for (int i = 0; i < 7; ++i)
        rien.push_back(majMontant());
    std::sort(rien.begin(), rien.end());
    const qint64 vide =
        validation(QStringLiteral("UPDATE FACTDEV SET DF_COM = 'vu' WHERE DF_NUM = 'FA00004241'"));
    const qint64 un =
        validation(QStringLiteral("UPDATE LIGNE_DF SET ART_QTE = 4 WHERE DF_NUM = 'FA00004242'"));
    std::printf("MAJ_MONTANT with 100000 documents, prepare and execute: %.2f ms (median; slowest %.2f ms); "
                "a commit that changed no total %.2f ms, one line %.2f ms\n",
                rien[rien.size() / 2] / 1e6, rien.back() / 1e6, vide / 1e6, un / 1e6);
    EXPECT_EQ(mntCents(t.scalar("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'FA00004242'")), 5000);
    EXPECT_EQ(mntCents(t.scalar("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'FA00004243'")), 3750);
    // a change of the settings that the totals read: every document once
    std::printf("the commit of a change of the settings, with 100000 documents: %.0f ms\n",
                validation(QStringLiteral("UPDATE PARAM_GENE_APPLI SET GESTION_TS = 'F'")) / 1e6);
    EXPECT_EQ(mntCents(t.scalar("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'FA00004242'")), 5000);
}

// Contracts: percent lines round to 2 decimals, lines need a quantity and a price above 0,
// no tourist tax and no loyalty discount; MAJ_MONTANT_CONTRAT stores the net total.
TEST(ProcMontants, ContractTotals) {
    ProcDb t;
    mntSettings(t);
    t.exec("INSERT INTO CONTRATS (DF_NUM_CO, DF_TYPE_REMISE, DF_REMISE, DF_MONTANT) VALUES ('CO-1', 'P', 10, "
           "0)");
    t.exec("INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE) "
           "VALUES ('CO-1', 1, 19.99, 3, 'P', 12.5)"); // 52.47375 -> 52.47
    t.exec("INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE) "
           "VALUES ('CO-1', 2, 30, 0, 'A', 0)"); // no quantity: counts nothing
    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
           "REM_FDD) "
           "VALUES ('CO-1', 'CO', 8, 2, 0, 'T', 'T')");
    EXPECT_EQ(mntCents(t.call("CALCUL_MONTANT_HT_CONTRAT", {{"DF_NUM_CO", "CO-1"}}).value("MONTANT_HT")),
              5247);
    // 10 % of 52.47 + 8 + 2 = 6.247 -> 6.25; 2 + 52.47 + 8 - 6.25
    EXPECT_EQ(
        mntCents(t.call("CALCUL_MONTANT_FACT", {{"DF_NUM", "CO-1"}, {"DF_TYPE", "CO"}}).value("MONTANT")),
        5622);
    EXPECT_EQ(mntCents(t.call("CALCUL_REMISE_CONTRAT", {{"DF_NUM_CO", "CO-1"}}).value("MONTANT_REM")), 750);
    t.call("MAJ_MONTANT_CONTRAT");
    EXPECT_EQ(mntCents(t.scalar("SELECT DF_MONTANT FROM CONTRATS WHERE DF_NUM_CO = 'CO-1'")), 5622);
}
