// The import procedures accept the rows of an older edition by the names of its columns.
#include "ProcTestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

// A row sent again replaces the first; the older editions' zero date becomes no date.
TEST(ProcImport, RowWithTheSameKeyIsReplacedAndZeroDateIsEmpty) {
    ProcDb t;
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    t.call("IMPORT_EXERCICES_BrvME", {{"ID", 1},
                                      {"DT_DEB_EX", QDateTime(QDate(2023, 1, 1), QTime())},
                                      {"DT_FIN_EX", zero},
                                      {"EX_CLOTURE", "F"}});
    t.call("IMPORT_EXERCICES_BrvME", {{"ID", 1},
                                      {"DT_DEB_EX", QDateTime(QDate(2024, 1, 1), QTime())},
                                      {"DT_FIN_EX", zero},
                                      {"EX_CLOTURE", "T"}});
    const auto r = t.rows("SELECT EXTRACT(YEAR FROM DT_DEB_EX), DT_FIN_EX, EX_CLOTURE FROM EXERCICES");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toInt(), 2024);
    EXPECT_TRUE(r[0][1].isNull());
    EXPECT_EQ(r[0][2].toString(), "T");
}

// Rows sent without their identifier get the next one; the loyalty settings arrive with no
// parameter at all; inputs with no column of their own are accepted.
TEST(ProcImport, RowsWithoutIdentifierOrWithoutParameters) {
    ProcDb t;
    t.call("IMPORT_BORDEREAU_BrvME", {{"RBA_CODE", "Compte pro"}, {"MNT_1", 12.5}, {"FACTURE_1", "FA-1"}});
    t.call("IMPORT_BORDEREAU_BrvME", {{"RBA_CODE", "Compte pro"}, {"MNT_1", 7.0}});
    EXPECT_EQ(t.rows("SELECT ID FROM BORDEREAU ORDER BY ID").size(), 2u);
    EXPECT_EQ(t.scalar("SELECT MAX(ID) FROM BORDEREAU").toInt(), 2);
    t.call("IMPORT_PARAM_FIDELITE_BrvME");
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM PARAM_FIDELITE WHERE ID = 1").toInt(), 1);
    t.call("IMPORT_ECHEANCIER_DETAIL_BrvME",
           {{"EXERCICE", 1}, {"AC_ID", 4}, {"ECHEANCE_ID", 3}, {"PERIODE", "04"}});
    EXPECT_EQ(t.scalar("SELECT ECHEANCE_ID FROM ECHEANCIER_DETAIL").toInt(), 3);
}

TEST(ProcImport, PurgeEmptiesTheBusinessDataBeforeATakeOver) {
    ProcDb t;
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE) VALUES ('F1', 'FA')");
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG) VALUES ('F1', 'FA', 1)");
    t.exec("INSERT INTO CLIENT (CLI_CODE) VALUES ('C1')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID) VALUES (1, 1, 1)");
    const int civilites = t.scalar("SELECT COUNT(*) FROM CIVILITES").toInt();
    t.call("PURGE_DATA_IMPORT");
    for (const char* table : {"FACTDEV", "LIGNE_DF", "CLIENT", "RECETTE", "MAJ_MONTANT_FACTDEV"})
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0) << table;
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM CIVILITES").toInt(), civilites); // reference lists stay
}
