/*
 * Runs the required-field checks on an in-memory dataset and the shared routines on a test
 * database. A refused field gives true and adds a message that MessageSeam records, so the checks
 * are judged by both. The refresh is followed through a deletion made by a second query, while the
 * first one stays open.
 */
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "support/TempHome.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

TEST(RequiredFields, EmptyTextOrZeroIsRefusedWithTheLabelInBold) {
    TempHome t;
    TClientDataSet cds;
    cds.CreateField("CLI_RAISOC", TFieldType::ftString, 60).SetDisplayLabel("Raison sociale");
    cds.CreateField("ART_PU", TFieldType::ftFloat).SetDisplayLabel("Prix unitaire");
    cds.CreateDataSet();
    cds.Append();
    TField& nom = cds.FieldByName("CLI_RAISOC");
    TField& pu = cds.FieldByName("ART_PU");
    nom.SetAsString("   ");
    EXPECT_TRUE(ErreurChampAlphaNonRenseigne(nom));
    // The check also rewrites the field: three blanks are trimmed to an empty text.
    EXPECT_EQ(nom.AsString(), "");
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Le champ \"<B>Raison sociale</B>\" est obligatoire");
    nom.SetAsString("Dupont");
    EXPECT_FALSE(ErreurChampAlphaNonRenseigne(nom));

    pu.SetAsFloat(0);
    EXPECT_TRUE(ErreurChampNumNonRenseigne(pu)); // 0 is refused like emptiness
    EXPECT_EQ(MessageSeam::shown().last().text, "Le champ \"<B>Prix unitaire</B>\" est obligatoire");
    pu.Clear();
    // A null number is refused as well as a stored 0, while 12.5 passes.
    EXPECT_TRUE(ErreurChampNumNonRenseigne(pu));
    pu.SetAsFloat(12.5);
    EXPECT_FALSE(ErreurChampNumNonRenseigne(pu));
}

TEST(SharedRoutines, RefresheKeepsTheRowOrFallsBackToTheFirstAndHeaderLinesAreCounted) {
    TestDatabase db;
    TMdBaseFactDev md;
    ScopedMember module(MdBaseFactDev, &md);
    TSQuery ex;
    ex.SetDatabaseName(md.DbFactDev().DatabaseName());
    for (const char* code : {"C01", "C02", "C03"}) {
        ex.SetSQL(QString("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('%1', 'x')").arg(code));
        ex.ExecSQL();
    }
    TSQuery q;
    q.SetSQL("SELECT CLI_CODE, CLI_RAISOC FROM CLIENT ORDER BY CLI_CODE");
    q.Open();
    ASSERT_TRUE(q.Locate("CLI_CODE", "C02"));
    Refreshe(q, {"CLI_CODE"});
    EXPECT_EQ(q.FieldByName("CLI_CODE").AsString(), "C02");
    ex.SetSQL("DELETE FROM CLIENT WHERE CLI_CODE = 'C02'");
    ex.ExecSQL();
    // C02 is gone, so the key saved from the current row finds nothing and the cursor lands on
    // C01.
    Refreshe(q, {"CLI_CODE"});
    EXPECT_EQ(q.FieldByName("CLI_CODE").AsString(), "C01");
    q.Close();

    ex.SetSQL("DELETE FROM PREFIXE");
    ex.ExecSQL();
    ex.SetSQL(
        "INSERT INTO PREFIXE (ID, ENTETE_FACT_LIG1, ENTETE_FACT_LIG3) VALUES (1, 'Ligne 1', 'Ligne 3')");
    ex.ExecSQL();
    EXPECT_EQ(NbLignesEnteteFact(), 2);
}
