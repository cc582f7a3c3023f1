// A client's history over a period: its documents, its dashboard figures checked against sums
// read straight from the tables, its balance (the card's and the history's), and the articles it
// bought.
#include "clients/core/HistoriqueClient.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Reglements.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ComposantsModule.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/PrincipalTestDatabase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// The client C1 over 2024: a quote, an order, a paid invoice with tourist tax, an invoice partly
// paid by a receipt and a paid deposit, a draft, a cancelled invoice, a paid invoice with carriage
// and a global discount, a refunded credit note, a credit note partly set off, a credit note on a
// deposit; an invoice of 2023 paid in 2024; and another client's invoice.
const char* const kActivite = R"(
INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF) VALUES ('C1', 'ATELIER DU PORT', 'T');
INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF) VALUES ('C2', 'AUTRE', 'T');
INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT) VALUES ('A1', 'Pot en grès');
INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT) VALUES ('S1', 'Pose');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_REF, ID_EXERCICE) VALUES ('DV1', 'DV', 'C1', '2024-02-10', 100, 'F', 'F', 'F', 'A', 'Cuisine', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('DV1', 'DV', 1, 'A1', 'Biens', 60, 1, 'A');
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('DV1', 'DV', 2, 'S1', 'Services', 40, 1, 'A');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('BC1', 'BC', 'C1', '2024-02-05', 200, 'F', 'F', 'F', 'A', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('BC1', 'BC', 1, 'S1', 'Services', 200, 1, 'A');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_DATE_REGLEE, ID_EXERCICE) VALUES ('FA1', 'FA', 'C1', '2024-01-15', 300, 'T', 'T', 'F', 'A', '2024-02-20', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE) VALUES ('FA1', 'FA', 1, 'A1', 'Biens', 50, 2, 'P', 10);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA1', 'FA', 2, 'S1', 'Services', 210, 1, 'A');
INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS) VALUES ('FA1', 'FA', 1, 4);
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_DATE_REGLEE, ID_EXERCICE) VALUES ('FA2', 'FA', 'C1', '2024-02-01', 500, 'T', 'F', 'F', 'A', '1899-12-30', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA2', 'FA', 1, 'A1', 'Biens', 50, 4, 'A');
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA2', 'FA', 2, '', 'Services', 300, 1, 'A');
INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_DATE_REGLEE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, TYPE_ART) VALUES ('AC1', 'C1', 'FA2', '2024-01-20', '2024-01-22', 120, 'T', 'T', 'F', 'Biens');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('FA3', 'FA', 'C1', '2024-02-05', 80, 'F', 'F', 'F', 'A', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA3', 'FA', 1, 'S1', 'Services', 80, 1, 'A');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('FA4', 'FA', 'C1', '2024-02-06', 999, 'T', 'F', 'T', 'A', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA4', 'FA', 1, 'A1', 'Biens', 999, 1, 'A');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_REMISE, DF_DATE_REGLEE, ID_EXERCICE) VALUES ('FA5', 'FA', 'C1', '2024-03-01', 145, 'T', 'T', 'F', 'M', 20, '2024-03-02', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA5', 'FA', 1, 'A1', 'Biens', 50, 1, 'A');
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA5', 'FA', 2, 'ZZ', 'Biens', 100, 1, 'A');
INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE) VALUES ('FA5', 'FA', 15, 0, 0);
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_DATE_REGLEE, ID_EXERCICE) VALUES ('AV1', 'AV', 'C1', '2024-02-15', 30, 'T', 'T', 'F', 'A', '2024-02-18', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('AV1', 'AV', 1, 'S1', 'Services', 30, 1, 'A');
INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) VALUES ('C1', 'FA1', 'AV1', 30, 30, 'T');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('AV2', 'AV', 'C1', '2024-02-16', 100, 'T', 'F', 'F', 'A', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('AV2', 'AV', 1, 'A1', 'Biens', 50, 2, 'A');
INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) VALUES ('C1', 'FA2', 'AV2', 100, 25, 'F');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('AA1', 'AA', 'C1', '2024-02-17', 10, 'T', 'F', 'F', 'A', 1);
INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) VALUES ('C1', 'AC1', 'AA1', 10, 10, 'T');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_DATE_REGLEE, ID_EXERCICE) VALUES ('FA0', 'FA', 'C1', '2023-12-20', 40, 'T', 'T', 'F', 'A', '2024-01-05', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA0', 'FA', 1, 'S1', 'Services', 40, 1, 'A');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('FA9', 'FA', 'C2', '2024-02-01', 700, 'T', 'F', 'F', 'A', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA9', 'FA', 1, 'A1', 'Biens', 700, 1, 'A');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 1, 1, '2024-01-20 10:00', 100, 'FA1', 'FA', 'RECETTE', 'C1');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 2, 1, '2024-02-20 15:30', 200, 'FA1', 'FA', 'RECETTE', 'C1');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 3, 1, '2024-02-25 09:00', 150, 'FA2', 'FA', 'RECETTE', 'C1');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 4, 1, '2024-01-22 11:00', 120, 'AC1', 'AC', 'RECETTE', 'C1');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 5, 1, '2024-03-02 12:00', 145, 'FA5', 'FA', 'RECETTE', 'C1');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 6, 1, '2024-01-05 08:00', 40, 'FA0', 'FA', 'RECETTE', 'C1');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 7, 1, '2024-02-21 08:00', 7.5, 'FA1', 'FA', 'GAINSDIV', 'C1');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 8, 1, '2024-02-22 08:00', 2.25, 'FA1', 'FA', 'PERTE', 'C1');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 9, 1, '2024-02-03 08:00', 333, 'FA9', 'FA', 'RECETTE', 'C2');
INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP, DF_NUM_AV) VALUES (1, 1, '2024-02-18', 30, 'AVOIR', 'AV1');
)";

// Gives the QDateTime of a calendar day for the two ends of a period. The last day belongs to the
// period, so a year is asked as January 1st to December 31st, and a single day as the same value
// twice, as the deposit test does with January 22nd.
QDateTime jour(int a, int m, int j) {
    return WallClock(QDate(a, m, j));
}

// Each test gets a new instance, hence a database of its own filled again with kActivite, and may
// add rows without touching the next test. The members are built in the order they are declared
// and destroyed in reverse, so db comes first and histo, which works on the database and the
// module, is the last built and the first to go.
class HistoriqueClientTest : public ::testing::Test {
protected:
    // Runs once the members are built, so the connection of db can already take the script. The
    // script is UTF-8 text because of labels such as "Pot en grès".
    void SetUp() override { db.db().Connection().executeScript(QString::fromUtf8(kActivite)); }

    // The first column of the first row of a query on the test's own tables.
    double somme(const char* sql) {
        // The query has no owner (nullptr), so the unique_ptr frees it, even if Open throws.
        TSQuery* q = CreerRequete(nullptr, "QrTest", QString::fromUtf8(sql));
        std::unique_ptr<TSQuery> garde(q);
        q->Open();
        // Rounded to the cent, as a sum of doubles may carry a binary residue that would upset the
        // exact comparisons made with it.
        return std::round(q->Field(0).AsFloat() * 100) / 100;
    }

    // Reads the current row of the dashboard left by the last HistoriqueClient call, so a test
    // must call that first. The amounts come through here and the counts through nombre.
    double figure(const char* champ) {
        return histo.CdsTablBord->FieldByName(QString::fromLatin1(champ)).AsFloat();
    }
    // The integer counterpart of figure, for the numbers of documents.
    int nombre(const char* champ) {
        return histo.CdsTablBord->FieldByName(QString::fromLatin1(champ)).AsInteger();
    }

    // The documents listed, as "type:number" in the order shown.
    QStringList liste() {
        // Walks the dataset itself and leaves its cursor at the end. A test therefore calls aller
        // again before it reads a value with valeur. As the order is kept, comparing the list
        // checks the sort as well as the selection.
        QStringList out;
        TClientDataSet& c = *histo.CdsFactClient;
        for (c.First(); !c.Eof(); c.Next())
            out << c.FieldByName(QStringLiteral("DF_TYPE")).AsString() + u':' +
                       c.FieldByName(QStringLiteral("DF_NUM")).AsString();
        return out;
    }

    // Moves the cursor to a document for the calls to valeur that follow. The search is on the
    // number without the type, which is enough because no two documents of the fixture share a
    // number. Its result is asserted, or a missing document would let the next checks read another
    // row.
    bool aller(const char* num) {
        return histo.CdsFactClient->Locate(QStringLiteral("DF_NUM"), QString::fromLatin1(num));
    }
    // Returns the raw QVariant and not a converted value, so that a test can tell an absent value
    // from a zero or an empty text.
    QVariant valeur(const char* champ) {
        return histo.CdsFactClient->FieldByName(QString::fromLatin1(champ)).Value();
    }

    // The test's own database, ready before SetUp runs.
    PrincipalTestDatabase db;
    // The module that the global MdBaseFactDev designates during the test. It is declared before
    // the guard that takes its address, so it outlives that guard.
    TMdBaseFactDev central;
    // Binds the global pointer to central for as long as the fixture lives.
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    // The object under test; its datasets are what the helpers above read.
    THistoriqueClient histo;
};

// Checks the list document by document. The expected order follows the document's own date and not
// the payment's: FA0, of December 2023, comes first although it was paid on January 5th. On
// February 5th, which two documents share, BC1 stands before FA3.
TEST_F(HistoriqueClientTest, ListsEveryDocumentTouchingThePeriodWithItsAmounts) {
    // The last argument is the "unpaid only" filter, off here. The result is an optional balance,
    // empty when the client has no history in the period.
    const auto solde =
        histo.HistoriqueClient(QStringLiteral("C1"), jour(2024, 1, 1), jour(2024, 12, 31), false);
    // Asserted and not merely expected: without a result the datasets hold nothing to check.
    ASSERT_TRUE(solde);
    // FA0 is dated 2023 but paid in the period; C2's invoice is not the client's
    EXPECT_EQ(liste(), (QStringList{"FA:FA0", "FA:FA1", "AC:AC1", "FA:FA2", "BC:BC1", "FA:FA3", "FA:FA4",
                                    "DV:DV1", "AV:AV1", "AV:AV2", "AA:AA1", "FA:FA5"}));
    // FA1 brings together a tax, two receipts, a gain and a loss.
    ASSERT_TRUE(aller("FA1"));
    // TYPE_DF is the label to show; the two-letter code is in DF_TYPE, which liste reads.
    EXPECT_EQ(valeur("TYPE_DF").toString(), QStringLiteral("Facture"));
    // The invoice is stored at 300 and TAXE_SEJOUR holds 4 for it, hence 304.
    EXPECT_DOUBLE_EQ(valeur("DF_MONTANT").toDouble(), 304); // with its tourist tax
    // The receipts of 100 and 200. The gain of 7.5 and the loss of 2.25, also written in RECETTE
    // for FA1, are not payments and stay out.
    EXPECT_DOUBLE_EQ(valeur("DF_MONTANT_REGLE").toDouble(), 300);
    EXPECT_EQ(ToWallClock(valeur("DF_DATE_REGLEE")).date(), QDate(2024, 2, 20));
    ASSERT_TRUE(aller("FA2"));
    // the deposit's receipt is not paid on the document itself; day zero shows no payment date
    EXPECT_DOUBLE_EQ(valeur("DF_MONTANT_REGLE").toDouble(), 150);
    // The row stores 1899-12-30 as its payment date; the list must give no value at all for it,
    // not that date.
    EXPECT_FALSE(valeur("DF_DATE_REGLEE").isValid());
    ASSERT_TRUE(aller("FA4"));
    // A cancelled invoice stays in the list with its flag, whereas the dashboard figures leave it
    // out.
    EXPECT_EQ(valeur("DF_ANNULEE").toString(), QStringLiteral("T"));
    ASSERT_TRUE(aller("AA1"));
    EXPECT_EQ(valeur("TYPE_DF").toString(), QStringLiteral("Avoir d'acompte"));
    // AA1 has no receipt and is not marked as paid: the 10 can only come from MNT_REMBOURSE in
    // CLI_AVOIR.
    EXPECT_DOUBLE_EQ(valeur("DF_MONTANT_REGLE").toDouble(), 10); // refunded on the deposit's credit
    ASSERT_TRUE(aller("AC1"));
    EXPECT_EQ(valeur("TYPE_DF").toString(), QStringLiteral("Acompte"));
    // The text is composed from DF_FACT_ASS, the number of the invoice the deposit belongs to. A
    // document of FACTDEV shows its own DF_REF instead, as DV1 does below.
    EXPECT_EQ(valeur("DF_REFERENCE").toString(), QStringLiteral("Acompte facture N°FA2"));
    EXPECT_DOUBLE_EQ(valeur("DF_MONTANT").toDouble(), 120);
    EXPECT_DOUBLE_EQ(valeur("DF_MONTANT_REGLE").toDouble(), 120);
    // AC1 is inserted without a year of its own, so the 1 is that of FA2.
    EXPECT_EQ(valeur("ID_EXERCICE").toInt(), 1); // the year of its invoice
    ASSERT_TRUE(aller("DV1"));
    EXPECT_EQ(valeur("DF_REFERENCE").toString(), QStringLiteral("Cuisine"));
}

// Checks the dashboard twice over: against fixed amounts worked out from the fixture, and against
// sums read from the tables. The second kind still follows if the amounts in kActivite change; the
// first must then be worked out again.
TEST_F(HistoriqueClientTest, FiguresAgreeWithTheTablesAndBalanceWithTheCard) {
    const auto solde =
        histo.HistoriqueClient(QStringLiteral("C1"), jour(2024, 1, 1), jour(2024, 12, 31), false);
    ASSERT_TRUE(solde);
    // The upper bound is the first day of the next year, excluded, so that a time of day on
    // December 31st would still count. FA0 falls out by its date and FA4 by its cancellation.
    const char* const periode =
        " AND DF_DATE >= '2024-01-01' AND DF_DATE < '2025-01-01' AND DF_ANNULEE <> 'T'";
    // The condition starts with AND, so the text passed in must already have a WHERE. The returned
    // bytes are a temporary that lives until the call to somme is over.
    const auto sql = [periode](const char* debut) { return QByteArray(debut) + periode; };
    EXPECT_EQ(nombre("DEVIS"), 1);
    EXPECT_DOUBLE_EQ(figure("MNT_DEVIS"),
                     somme(sql("SELECT SUM(DF_MONTANT) FROM FACTDEV WHERE CLI_CODE = 'C1' "
                               "AND DF_TYPE = 'DV'")));
    // The quote's 100 is split by the TYPE_ART of its lines: 60 of goods for A1 and 40 of services
    // for S1.
    EXPECT_DOUBLE_EQ(figure("MNT_BIENS_DEVIS"), 60);
    EXPECT_DOUBLE_EQ(figure("MNT_SERV_DEVIS"), 40);
    EXPECT_DOUBLE_EQ(figure("MNT_BDC"), 200);
    // A draft is an invoice whose DF_VALIDE is 'F': here FA3 alone, for 80.
    EXPECT_EQ(nombre("FACT_BROU"), 1);
    EXPECT_DOUBLE_EQ(figure("MNT_FACT_BROU"), 80);
    // FA2 alone. FA4 is validated and unpaid too, but cancelled.
    EXPECT_EQ(nombre("FACT_VAL"), 1);
    EXPECT_DOUBLE_EQ(figure("MNT_FACT_VAL"),
                     somme(sql("SELECT SUM(DF_MONTANT) FROM FACTDEV WHERE CLI_CODE = 'C1' AND DF_TYPE = 'FA' "
                               "AND DF_VALIDE = 'T' AND DF_REGLEE <> 'T'")));
    // AV2. AV1 is settled, and AA1, a credit on a deposit already refunded in full, is not counted
    // here.
    EXPECT_EQ(nombre("NB_AVOIR_NRBT"), 1);
    // The credit note counts for its full 100, although 25 of it is already set off; the rest, 75,
    // matters to the balance below and not to this figure.
    EXPECT_DOUBLE_EQ(figure("MNT_AVOIR_NRBT"), 100);
    // forecast: quote, order, draft and invoice awaiting payment, less the credit note not refunded
    EXPECT_EQ(nombre("MNT_NBR_FACT"), 5);
    // Makes 780. The credit note lowers the amount but still adds one to the count of five
    // documents.
    EXPECT_DOUBLE_EQ(figure("MNT_TOT_FACT"), 100 + 200 + 80 + 500 - 100);
    // Goods are 60 + 200 - 100 = 160 and services 40 + 200 + 80 + 300 = 620, which is 780 again:
    // the credit note must be taken off on the side of its own lines.
    EXPECT_DOUBLE_EQ(figure("MNT_TOT_BIENS") + figure("MNT_TOT_SERV"), figure("MNT_TOT_FACT"));
    // cashed: every receipt of the client in the period, less the refunds of its credit notes
    const double encaisse =
        somme("SELECT SUM(RC_MONTANT) FROM RECETTE WHERE RC_CLI_CODE = 'C1' AND RC_TYP_REC = 'RECETTE' "
              "AND RC_DATE >= '2024-01-01' AND RC_DATE < '2025-01-01'") -
        somme("SELECT SUM(C.AC_MONTANT) FROM ACHAT C JOIN FACTDEV V ON V.DF_NUM = C.DF_NUM_AV "
              "WHERE V.CLI_CODE = 'C1' AND C.AC_TYPE_DEP = 'AVOIR'");
    // Receipts of 100, 200, 150, 120, 145 and 40 make 755, less the 30 refunded for AV1: 725.
    // FA0's receipt counts because it was cashed in 2024, whatever the date of the invoice.
    EXPECT_DOUBLE_EQ(figure("MNT_TOT_FACT_R"), encaisse);
    EXPECT_DOUBLE_EQ(figure("MNT_CA"), encaisse);
    // The same 725 must come out of the detail shown, that is, the paid invoices plus the deposits
    // less the refunds. The sum is rounded for the same reason as in somme.
    EXPECT_DOUBLE_EQ(
        figure("MNT_TOT_FACT_R"),
        std::round((figure("MNT_FACT_REGLEE") + figure("ACPT_PP_MNT") - figure("MNT_AVOIR_RBT")) * 100) /
            100);
    // AV1 alone, for 30. Neither the 10 refunded on the deposit's credit AA1 nor the 25 of AV2
    // enters it.
    EXPECT_EQ(nombre("NB_AVOIR_RBT"), 1);
    EXPECT_DOUBLE_EQ(figure("MNT_AVOIR_RBT"), 30);
    EXPECT_DOUBLE_EQ(figure("MNT_TOT_GAINS"), 7.5);
    EXPECT_DOUBLE_EQ(figure("MNT_TOT_PERTE"), 2.25);
    // The gain less the loss, 7.5 - 2.25, kept apart from the 725 cashed.
    EXPECT_DOUBLE_EQ(figure("GAINS_PERTES"), 5.25);
    // FA1's tourist tax has its own figures, since the paid invoice counts for 300 and not 304 in
    // the cashed total.
    EXPECT_DOUBLE_EQ(figure("MNT_TS_FA_REGLEE"), 4);
    EXPECT_DOUBLE_EQ(figure("MNT_TS_RGLT"), 4);
    // With nothing to report the field is null and not zero.
    EXPECT_TRUE(histo.CdsTablBord->FieldByName(QStringLiteral("MNT_RGLT_NON_AFFECTE")).IsNull());

    // the rest of the credit note partly set off, less the rest of the invoice partly paid
    const double attendu =
        somme("SELECT SUM(V.DF_MONTANT - (SELECT COALESCE(SUM(C.MNT_REMBOURSE), 0) FROM CLI_AVOIR C "
              "WHERE C.DF_AVOIR = V.DF_NUM)) FROM FACTDEV V WHERE V.CLI_CODE = 'C1' AND V.DF_TYPE = 'AV' "
              "AND V.DF_REGLEE <> 'T'") -
        somme("SELECT SUM(F.DF_MONTANT - (SELECT COALESCE(SUM(R.RC_MONTANT), 0) FROM RECETTE R "
              "WHERE R.RC_TYP_REC = 'RECETTE' AND (R.DF_NUM = F.DF_NUM OR R.DF_NUM IN (SELECT A.DF_NUM "
              "FROM FACTACT A WHERE A.DF_FACT_ASS = F.DF_NUM)))) FROM FACTDEV F WHERE F.CLI_CODE = 'C1' "
              "AND F.DF_TYPE = 'FA' AND F.DF_VALIDE = 'T' AND F.DF_REGLEE <> 'T' AND F.DF_ANNULEE <> 'T'");
    // Guards the query itself, so that a mistake in it cannot agree with the same mistake in the
    // code. AV2 leaves 100 - 25 = 75. FA2 leaves 500 - (150 + 120) = 230, the 120 being the
    // receipt of its deposit, which the query reaches through FACTACT. A negative balance is what
    // the client owes.
    EXPECT_DOUBLE_EQ(attendu, 75 - 230);
    // The deposit's receipt reduces what is owed here, although the list does not show it as paid
    // on FA2.
    EXPECT_DOUBLE_EQ(*solde, attendu);

    // the card's balance is the whole history's
    const auto tout = histo.HistoriqueClient(QStringLiteral("C1"), DebutHistoriqueComplet(),
                                             WallClock(QDate::currentDate()), false);
    // The period ends on the day the test runs, which takes in the fixture as long as that day
    // comes after its last document.
    ASSERT_TRUE(tout);
    // The card asks for a balance with the client code alone and no dates, by another procedure;
    // the two must not drift apart.
    EXPECT_DOUBLE_EQ(Bdd::SOLDE_CLIENT({.CLI_CODE = QStringLiteral("C1")}).MONTANT, *tout);
    // Going back to 2023 adds FA0, whose 40 was paid in full, so the balance stays at -155.
    EXPECT_DOUBLE_EQ(*tout, attendu);
}

// Without a client code the client's figures select nothing, never every client's.
TEST_F(HistoriqueClientTest, ClientFiguresWithoutACodeCountNothing) {
    // CLI_CODE is left out of the initializer on purpose. If a missing code meant no filter,
    // FACT_VAL would be 2, with FA2 of C1 and FA9 of C2.
    const auto aucun =
        Bdd::TABLEAU_BORD_CLIENT({.DATE_DEB = jour(2024, 1, 1), .DATE_FIN = jour(2024, 12, 31)});
    EXPECT_EQ(aucun.FACT_VAL, 0);
    EXPECT_DOUBLE_EQ(aucun.MNT_CA, 0);
    // The same call with a code, to show that the zeros above come from the missing code and not
    // from the period.
    const auto c2 = Bdd::TABLEAU_BORD_CLIENT(
        {.CLI_CODE = QStringLiteral("C2"), .DATE_DEB = jour(2024, 1, 1), .DATE_FIN = jour(2024, 12, 31)});
    EXPECT_EQ(c2.FACT_VAL, 1);
    // FA9 counts for its whole amount, although 333 has already been received on it.
    EXPECT_DOUBLE_EQ(c2.MNT_FACT_VAL, 700);
}

// With the filter on, the list and the dashboard do not keep the same things: the list shows FA4,
// which the figures ignore, and the figures include AV2, which the list omits.
TEST_F(HistoriqueClientTest, UnpaidOnlyKeepsInvoicesAwaitingPaymentAndZeroesTheRest) {
    const auto solde =
        histo.HistoriqueClient(QStringLiteral("C1"), jour(2024, 1, 1), jour(2024, 12, 31), true);
    ASSERT_TRUE(solde);
    // a validated unpaid invoice, cancelled or not; no draft, paid invoice, quote, order,
    // credit note, nor the paid deposit
    EXPECT_EQ(liste(), (QStringList{"FA:FA2", "FA:FA4"}));
    // One, against two invoices listed: the cancelled FA4 is not an amount to wait for.
    EXPECT_EQ(nombre("FACT_VAL"), 1);
    EXPECT_EQ(nombre("NB_AVOIR_NRBT"), 1);
    // FA2 and the credit note AV2.
    EXPECT_EQ(nombre("MNT_NBR_FACT"), 2);
    EXPECT_EQ(nombre("DEVIS"), 0);
    EXPECT_EQ(nombre("FACT_REGLEE"), 0);
    EXPECT_DOUBLE_EQ(figure("MNT_FACT_VAL"), 500);
    // FA2's 500 less AV2's 100.
    EXPECT_DOUBLE_EQ(figure("MNT_TOT_FACT"), 400);
    EXPECT_DOUBLE_EQ(figure("MNT_DEVIS"), 0);
    // The cashed total is 725 without the filter; here it is zero, not hidden or null.
    EXPECT_DOUBLE_EQ(figure("MNT_TOT_FACT_R"), 0);
    EXPECT_DOUBLE_EQ(figure("MNT_TS_FA_REGLEE"), 0);
    // The same balance as without the filter: it is what the client owes, not the sum of the rows
    // shown.
    EXPECT_DOUBLE_EQ(*solde, -155);
}

// Also covers a client code that does not exist, which gives the same empty result as a period
// without documents.
TEST_F(HistoriqueClientTest, EmptyPeriodTellsAndKeepsNoRowOfTheLastComputation) {
    // Fills both datasets first; otherwise finding them empty at the end would prove nothing.
    ASSERT_TRUE(histo.HistoriqueClient(QStringLiteral("C1"), jour(2024, 1, 1), jour(2024, 12, 31), false));
    // Drops the messages kept so far, so that the list compared below holds those of the next call
    // alone.
    MessageSeam::clear();
    // The year 2022 lies before the oldest document, FA0, and its payment.
    EXPECT_FALSE(histo.HistoriqueClient(QStringLiteral("C1"), jour(2022, 1, 1), jour(2022, 12, 31), false));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("Aucun historique pour ce client")});
    // A failed search must not leave the previous client's documents, or their figures, on
    // display.
    EXPECT_TRUE(histo.CdsFactClient->IsEmpty());
    EXPECT_TRUE(histo.CdsTablBord->IsEmpty());
    // C3 is not in CLIENT.
    EXPECT_FALSE(histo.HistoriqueClient(QStringLiteral("C3"), jour(2024, 1, 1), jour(2024, 12, 31), false));
}

// Covers the two ways a deposit reaches the list: through the invoice it belongs to, and by
// itself.
TEST_F(HistoriqueClientTest, DepositsListTheirInvoiceAndMakeAHistoryAlone) {
    // January 22nd holds only the payment of FA2's deposit: the invoice is listed by it
    ASSERT_TRUE(histo.HistoriqueClient(QStringLiteral("C1"), jour(2024, 1, 22), jour(2024, 1, 22), false));
    // AC1 is dated January 20th and is not listed itself. FA2 is dated February 1st and has no
    // receipt of its own that day.
    EXPECT_EQ(liste(), QStringList{QStringLiteral("FA:FA2")});
    // a deposit raised on a quote of no listed document is the whole history
    db.db().Connection().executeScript(QStringLiteral(
        "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, DF_VALIDE, DF_REGLEE, "
        "DF_ANNULEE, ID_EXERCICE) VALUES ('AC7', 'C2', 'DV7', '2024-06-01', 50, 'T', 'F', 'F', 2);"));
    ASSERT_TRUE(histo.HistoriqueClient(QStringLiteral("C2"), jour(2024, 6, 1), jour(2024, 6, 1), false));
    // C2's only invoice is dated February 1st, outside this one-day period, and DV7 has no row in
    // FACTDEV.
    EXPECT_EQ(liste(), QStringList{QStringLiteral("AC:AC7")});
    ASSERT_TRUE(aller("AC7"));
    // The year written on the deposit wins; the invoice's year serves when there is none, as for
    // AC1.
    EXPECT_EQ(valeur("ID_EXERCICE").toInt(), 2); // its own year first
}

// Checks each article's row, then the costs, then that the two together give back the invoiced
// amount. There is no period here: FA0, of 2023, counts.
TEST_F(HistoriqueClientTest, ArticlesBoughtNetOfCreditNotesWithTheirCosts) {
    ASSERT_TRUE(histo.ChargerArticlesClient(QStringLiteral("C1")));
    TClientDataSet& a = *histo.CdsArticleClient;
    // The rows below fill this by position, so the order of the members is the order of the
    // values.
    struct Attendu {
        const char* code;
        const char* libelle;
        double qte, brut, remise, remiseGlo, total;
        int factures, avoirs;
    };
    // Sorted by code, the blank one first. A1: quantity 2 + 4 + 1 - 2 = 5 and gross 100 + 200 + 50
    // - 100 = 250; FA1 takes 10% of 100 off its line, 10. FA5's global discount of 20 is shared by
    // the gross of its lines, 50 and 100: 6.67 for A1 and 13.33 for ZZ. So A1 totals 250 - 10 -
    // 6.67 = 233.33. S1: 40 + 210 - 30 = 220.
    const Attendu attendus[] = {
        {"", "Référence article non renseignée", 1, 300, 0, 0, 300, 1, 0},
        // FA0, FA1, FA2 and FA5 (FA3 is a draft, FA4 cancelled), less AV2
        {"A1", "Pot en grès", 5, 250, 10, 6.67, 233.33, 3, 1},
        {"S1", "Pose", 1, 220, 0, 0, 220, 2, 1},
        {"ZZ", "Référence non trouvée dans le fichier Articles", 1, 100, 0, 13.33, 86.67, 1, 0},
    };
    // Asserted before the loop, which moves through the table and the dataset together and relies
    // on their having the same length.
    ASSERT_EQ(a.RecordCount(), 4);
    a.First();
    for (const Attendu& e : attendus) {
        // Names the article in the message of a failed check, as the loop repeats the same lines.
        SCOPED_TRACE(e.code);
        EXPECT_EQ(a.FieldByName(QStringLiteral("ART_CODE")).AsString(), QString::fromUtf8(e.code));
        EXPECT_EQ(a.FieldByName(QStringLiteral("ART_LIBCOURT")).AsString(), QString::fromUtf8(e.libelle));
        EXPECT_DOUBLE_EQ(a.FieldByName(QStringLiteral("ART_QTE")).AsFloat(), e.qte);
        EXPECT_DOUBLE_EQ(a.FieldByName(QStringLiteral("MNT_BRUT")).AsFloat(), e.brut);
        EXPECT_DOUBLE_EQ(a.FieldByName(QStringLiteral("ART_REMISE")).AsFloat(), e.remise);
        EXPECT_DOUBLE_EQ(a.FieldByName(QStringLiteral("MNT_REMISE_GLO")).AsFloat(), e.remiseGlo);
        EXPECT_DOUBLE_EQ(a.FieldByName(QStringLiteral("DF_MNT_TOT")).AsFloat(), e.total);
        EXPECT_EQ(a.FieldByName(QStringLiteral("NOMBRE_FACT")).AsInteger(), e.factures);
        EXPECT_EQ(a.FieldByName(QStringLiteral("NOMBRE_AVOIR")).AsInteger(), e.avoirs);
        // Keeps the dataset level with the expected rows.
        a.Next();
    }
    // the articles' totals and the costs make the validated invoices less the credit notes
    double total = 0;
    // 300 + 233.33 + 220 + 86.67 = 840.
    for (a.First(); !a.Eof(); a.Next())
        total += a.FieldByName(QStringLiteral("DF_MNT_TOT")).AsFloat();
    // One row of costs for the client, not one per invoice.
    TClientDataSet& s = *histo.CdsArticleClientFFE;
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("MNT_FDP")).AsFloat(), 15);
    // Shown for information in the sum that follows: the articles' totals already have this 20
    // taken off, so it is not subtracted again.
    EXPECT_DOUBLE_EQ(s.FieldByName(QStringLiteral("DF_MNT_TOT_REM")).AsFloat(), 20);
    // FA0, FA1, FA2 and FA5, counted once each. The articles' own counts add up to 7, because an
    // invoice with two articles counts in both rows.
    EXPECT_EQ(s.FieldByName(QStringLiteral("NBR_FACT")).AsInteger(), 4);
    EXPECT_EQ(s.FieldByName(QStringLiteral("NBR_AVOIR")).AsInteger(), 2);
    // 840 plus the carriage of 15 is 855, and so are the tables: 40 + 300 + 500 + 145 - 30 - 100.
    // Both sides leave out FA1's tourist tax, which is not in DF_MONTANT.
    EXPECT_DOUBLE_EQ(std::round((total + s.FieldByName(QStringLiteral("MNT_FDP")).AsFloat()) * 100) / 100,
                     somme("SELECT SUM(IIF(DF_TYPE = 'FA', DF_MONTANT, -DF_MONTANT)) FROM FACTDEV "
                           "WHERE CLI_CODE = 'C1' AND DF_TYPE IN ('FA', 'AV') AND DF_ANNULEE <> 'T' "
                           "AND (DF_TYPE = 'AV' OR DF_VALIDE = 'T')"));

    // a second run replaces the rows; a client who bought nothing is told so
    ASSERT_TRUE(histo.ChargerArticlesClient(QStringLiteral("C1")));
    // Still four rows and not eight.
    EXPECT_EQ(a.RecordCount(), 4);
    // The text is the same as for an empty history, but it is shown here as an error and there as
    // an information.
    EXPECT_FALSE(histo.ChargerArticlesClient(QStringLiteral("C3")));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QStringLiteral("Aucun historique pour ce client")));
}

} // namespace
