// The typed procedure calls (db/procedures/<Family>.h) on the principal connection: inputs left
// out are NULL, outputs typed, the caller's transaction holds them, and a call still runs the
// procedure as it stands after an alteration or a reconnection.
#include "support/TestDatabase.h"

#include "db/BasePrincipale.h"
#include "db/procedures/Identifiants.h"
#include "db/procedures/Montants.h"
#include "db/procedures/Parametres.h"
#include "db/procedures/Reglements.h"
#include "db/procedures/Suppressions.h"
#include "platform/data/Database.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"

#include <gtest/gtest.h>

namespace {

class AppelProcedure : public ::testing::Test {
protected:
    AppelProcedure() {
        db.SetDatabaseName(kNomBasePrincipale);
        db.SetLocation(tdb.path());
        db.Open();
    }
    int imprimantes() {
        auto st = db.Connection().prepare(QStringLiteral("SELECT COUNT(*) FROM LISTE_IMPRIMANTES"));
        st->open();
        QVariant n;
        st->fetch(&n);
        st->close();
        return n.toInt();
    }
    // MNT_REGLE_AFF answering the length of its input, or -1 for NULL; then 100 times as much.
    void redefinir(int facteur) {
        db.Connection().executeSql(
            QStringLiteral("CREATE OR ALTER PROCEDURE MNT_REGLE_AFF (NUM_FACT VARCHAR(15)) "
                           "RETURNS (MONTANT DOUBLE PRECISION) AS BEGIN "
                           "MONTANT = %1 * COALESCE(CHAR_LENGTH(NUM_FACT), -1); END")
                .arg(facteur));
    }

    TestDatabase tdb;
    TDatabase db;
};

TEST_F(AppelProcedure, InputsLeftOutAreNullNeverTheValuesOfTheCallBefore) {
    redefinir(1);
    EXPECT_DOUBLE_EQ(Bdd::MNT_REGLE_AFF({.NUM_FACT = QStringLiteral("FA001")}).MONTANT, 5);
    EXPECT_DOUBLE_EQ(Bdd::MNT_REGLE_AFF({}).MONTANT, -1);
    // an empty text is a text, not NULL
    EXPECT_DOUBLE_EQ(Bdd::MNT_REGLE_AFF({.NUM_FACT = QString()}).MONTANT, 0);
}

TEST_F(AppelProcedure, AProcedureAlteredOrAConnectionOpenedAgainRunsAsItNowStands) {
    redefinir(1);
    EXPECT_DOUBLE_EQ(Bdd::MNT_REGLE_AFF({.NUM_FACT = QStringLiteral("AB")}).MONTANT, 2);
    redefinir(100);
    EXPECT_DOUBLE_EQ(Bdd::MNT_REGLE_AFF({.NUM_FACT = QStringLiteral("AB")}).MONTANT, 200);
    // altered inside a transaction: as it stands once committed
    db.StartTransaction();
    redefinir(10);
    db.Commit();
    EXPECT_DOUBLE_EQ(Bdd::MNT_REGLE_AFF({.NUM_FACT = QStringLiteral("AB")}).MONTANT, 20);
    db.Close();
    EXPECT_THROW(Bdd::MNT_REGLE_AFF({.NUM_FACT = QStringLiteral("AB")}), EDatabaseError);
    db.Open();
    EXPECT_DOUBLE_EQ(Bdd::MNT_REGLE_AFF({.NUM_FACT = QStringLiteral("ABC")}).MONTANT, 30);
}

TEST_F(AppelProcedure, ACallInsideTheCallersTransactionEndsWithIt) {
    Bdd::SUPP_LISTE_IMPRIMANTE();
    db.StartTransaction();
    Bdd::ADD_IMPRIMANTE({.IMPRIMANTE = QStringLiteral("Bureau")});
    db.Rollback();
    EXPECT_EQ(imprimantes(), 0);
    db.StartTransaction();
    Bdd::ADD_IMPRIMANTE({.IMPRIMANTE = QStringLiteral("Bureau")});
    db.Commit();
    EXPECT_EQ(imprimantes(), 1);
    // outside one, each call commits on its own
    Bdd::ADD_IMPRIMANTE({.IMPRIMANTE = QStringLiteral("Atelier")});
    EXPECT_EQ(imprimantes(), 2);
}

TEST_F(AppelProcedure, OutputsComeTyped) {
    const int premier = Bdd::NUM_EXERCICE().X;
    EXPECT_GT(premier, 0);
    // a procedure's own refusal reaches the caller
    db.Connection().executeSql(QStringLiteral("CREATE OR ALTER PROCEDURE SOLDE_CLIENT (CLI_CODE VARCHAR(7)) "
                                              "RETURNS (MONTANT DOUBLE PRECISION) AS BEGIN "
                                              "MONTANT = 1 / 0; END"));
    EXPECT_THROW(Bdd::SOLDE_CLIENT({.CLI_CODE = QStringLiteral("C1")}), EDatabaseError);
}

TEST(AppelProcedureSansBase, WithoutThePrincipalConnectionACallSaysSo) {
    TestDatabase tdb;
    try {
        Bdd::NUM_EXERCICE();
        ADD_FAILURE() << "answered without a connection";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("n'est pas ouverte")), -1) << e.what();
    }
}

} // namespace
