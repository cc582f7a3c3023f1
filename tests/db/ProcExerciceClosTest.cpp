// The books of a closed fiscal year (receipts, expenses, transfers) refuse every write, whoever
// makes it, with the program's French text; an open year takes them; a take-over of older data
// writes the closed years as they were.
#include "ProcTestSupport.h"
#include "platform/data/FirebirdDriver.h"

#include <gtest/gtest.h>

namespace {

struct ExerciceClos : ::testing::Test {
    ProcDb t;
    void SetUp() override {
        t.exec("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE) VALUES (1, '2023-01-01', "
               "'2023-12-31', 'F')");
        t.exec("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE) VALUES (2, '2024-01-01', "
               "'2024-12-31', 'F')");
        for (const char* sql : {
                 "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT) VALUES (1, 1, 1, "
                 "'2023-12-13 10:00', 50)",
                 "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT) VALUES (1, 1, '2023-12-13', 5.71)",
                 "INSERT INTO VIREMENT (ID_EXERCICE, ID_VIREMENT, DATE_VIR, VIR_MONTANT) VALUES (1, 1, "
                 "'2023-12-13', 100)",
             })
            t.exec(QString::fromLatin1(sql));
        t.exec("UPDATE EXERCICES SET EX_CLOTURE = 'T' WHERE ID = 1");
    }
    // The text the database refuses a statement with; empty when it was run.
    QString refus(const QString& sql) {
        try {
            t.exec(sql);
        } catch (const EDBEngineError& e) {
            return FbDriver::exceptionText(e).value_or(e.message());
        }
        return {};
    }
};

TEST_F(ExerciceClos, EveryWriteIntoTheClosedYearIsRefusedInFrench) {
    const QString texte = QStringLiteral("Vous ne pouvez pas modifier les éléments d'un exercice clôturé");
    const char* const refuses[] = {
        // the closed year's rows
        "DELETE FROM RECETTE WHERE ID_EXERCICE = 1",
        "UPDATE RECETTE SET RC_POINTE = 'T' WHERE ID_EXERCICE = 1",
        "DELETE FROM ACHAT WHERE ID_EXERCICE = 1",
        "UPDATE ACHAT SET AC_MONTANT = 1 WHERE ID_EXERCICE = 1",
        "DELETE FROM VIREMENT WHERE ID_EXERCICE = 1",
        "UPDATE VIREMENT SET VIR_MONTANT = 1 WHERE ID_EXERCICE = 1",
        // moved out of it
        "UPDATE ACHAT SET ID_EXERCICE = 2, AC_DATE = '2024-01-02' WHERE ID_EXERCICE = 1",
        // new rows of the closed year, or dated in it under another year
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT) VALUES (1, 2, 1, '2023-06-01', "
        "1)",
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT) VALUES (2, 9, 1, '2023-12-31 "
        "23:59', 1)",
        "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT) VALUES (1, 2, '2023-06-01', 1)",
        "INSERT INTO VIREMENT (ID_EXERCICE, ID_VIREMENT, DATE_VIR, VIR_MONTANT) VALUES (2, 2, '2023-06-01', "
        "1)",
    };
    for (const char* sql : refuses)
        EXPECT_EQ(refus(QString::fromLatin1(sql)), texte) << sql;
    EXPECT_EQ(t.scalar("SELECT (SELECT COUNT(*) FROM RECETTE) || (SELECT COUNT(*) FROM ACHAT) || "
                       "(SELECT COUNT(*) FROM VIREMENT) || '|' || (SELECT CAST(SUM(AC_MONTANT) AS NUMERIC(9, "
                       "2)) FROM ACHAT) FROM "
                       "RDB$DATABASE")
                  .toString(),
              "111|5.71");
    // the open year takes them, its first instant included
    const char* const acceptes[] = {
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT) VALUES (2, 1, 1, '2024-01-01', "
        "1)",
        "UPDATE RECETTE SET RC_POINTE = 'T' WHERE ID_EXERCICE = 2",
        "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT) VALUES (2, 1, '2024-06-01', 1)",
        "DELETE FROM ACHAT WHERE ID_EXERCICE = 2",
        "INSERT INTO VIREMENT (ID_EXERCICE, ID_VIREMENT, DATE_VIR, VIR_MONTANT) VALUES (2, 2, '2024-06-01', "
        "1)",
    };
    for (const char* sql : acceptes)
        EXPECT_EQ(refus(QString::fromLatin1(sql)), QString()) << sql;
}

TEST_F(ExerciceClos, ATakeOverAndTheRenamingOfAReferenceWriteTheClosedYear) {
    EXPECT_EQ(refus("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'REPRISE_DONNEES', 'T'); "
                    "UPDATE ACHAT SET AC_PAIEMENT = 'CB' WHERE ID_EXERCICE = 1; END"),
              QString());
    EXPECT_EQ(t.scalar("SELECT AC_PAIEMENT FROM ACHAT").toString(), "CB");
    // the take-over's leave ends with its transaction
    EXPECT_FALSE(refus("DELETE FROM ACHAT").isEmpty());
    // a client's new code follows it into the closed year's receipts
    t.exec("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    EXPECT_EQ(refus("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'REPRISE_DONNEES', 'T'); "
                    "UPDATE RECETTE SET RC_CLI_CODE = 'C1'; END"),
              QString());
    t.call(QStringLiteral("MOD_CODE_CLI"), {{"ANC_CLI_CODE", "C1"}, {"NEW_CLI_CODE", "C2"}});
    EXPECT_EQ(t.scalar("SELECT RC_CLI_CODE FROM RECETTE").toString(), "C2");
    EXPECT_FALSE(refus("UPDATE RECETTE SET RC_MONTANT = 0").isEmpty()) << "MOD_CODE_CLI gave its leave back";
}

} // namespace
