#include "platform/data/Query.h"
#include "ScalarQuery.h"
#include "TextWidthCases.h"
#include "platform/data/Database.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/StoredProc.h"
#include "platform/data/UpdateSQL.h"
#include "support/ScopedTimeZone.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// A test database opened as "factdev.gdb", with three articles.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.SetDatabaseName(QStringLiteral("factdev.gdb"));
        db.SetLocation(fixture.path());
        db.Open();
        db.Connection().executeScript(QStringLiteral("INSERT INTO TST_ARTICLE (ART_CODE, ART_DESIGNATION, "
                                                     "ART_PRIX, ART_QTE) VALUES ('A1', 'Vis', 1.5, 10);"
                                                     "INSERT INTO TST_ARTICLE (ART_CODE, ART_DESIGNATION, "
                                                     "ART_PRIX, ART_QTE) VALUES ('A2', 'Écrou', 0.25, 20);"
                                                     "INSERT INTO TST_ARTICLE (ART_CODE, ART_DESIGNATION, "
                                                     "ART_PRIX, ART_QTE) VALUES ('B1', 'Clou', 0.1, 30);"));
    }

    // A cached-updates query on the articles with its update object.
    void MakeEditable(TQuery& q, TUpdateSQL& u) {
        q.SetDatabaseName(QStringLiteral("factdev.gdb"));
        q.SetSQL(
            QStringLiteral("SELECT ART_CODE, ART_DESIGNATION, ART_PRIX, ART_QTE, ART_DATE FROM TST_ARTICLE "
                           "ORDER BY ART_CODE"));
        u.SetInsertSQL(
            QStringLiteral("INSERT INTO TST_ARTICLE (ART_CODE, ART_DESIGNATION, ART_PRIX, ART_QTE, "
                           "ART_DATE) VALUES (:ART_CODE, :ART_DESIGNATION, :ART_PRIX, :ART_QTE, :ART_DATE)"));
        u.SetModifySQL(
            QStringLiteral("UPDATE TST_ARTICLE SET ART_CODE = :ART_CODE, ART_DESIGNATION = :ART_DESIGNATION, "
                           "ART_PRIX = :ART_PRIX, ART_QTE = :ART_QTE, ART_DATE = :ART_DATE "
                           "WHERE ART_CODE = :OLD_ART_CODE"));
        u.SetDeleteSQL(QStringLiteral("DELETE FROM TST_ARTICLE WHERE ART_CODE = :OLD_ART_CODE"));
        q.SetUpdateObject(&u);
        q.SetCachedUpdates(true);
        q.Open();
    }

    QVariant Scalar(const QString& sql) { return ScalarQuery(sql); }

    TestDatabase fixture;
    TDatabase db;
};

} // namespace

TEST_F(QueryTest, Open_FetchesEveryRowWithTypedFields) {
    TQuery q;
    q.SetDatabaseName(QStringLiteral("FACTDEV.GDB")); // names are compared without case
    q.SetSQL(
        QStringLiteral("SELECT ART_CODE, ART_PRIX, ART_QTE, ART_DATE FROM TST_ARTICLE ORDER BY ART_CODE"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ART_CODE")).DataType(), TFieldType::ftString);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ART_CODE")).Size(), 15);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ART_PRIX")).DataType(), TFieldType::ftFloat);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ART_QTE")).DataType(), TFieldType::ftInteger);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("ART_DATE")).IsNull());
    EXPECT_EQ(q.FieldByName(QStringLiteral("ART_CODE")).AsString(), QStringLiteral("A1"));
    q.Last();
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("ART_PRIX")).AsFloat(), 0.1);
}

TEST_F(QueryTest, SqlAndParams_ReplacedAtRunTime) {
    TQuery q;
    q.SetDatabaseName(QStringLiteral("factdev.gdb"));
    q.SetSQL(
        QStringLiteral("SELECT ART_CODE FROM TST_ARTICLE WHERE ART_CODE STARTING WITH :DEB OR ART_QTE = :Q"));
    EXPECT_EQ(q.ParamCount(), 2);
    q.ParamByName(QStringLiteral("DEB")).SetAsString(QStringLiteral("A"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    q.Close();
    q.ParamByName(QStringLiteral("deb")).SetAsString(QStringLiteral("B"));
    q.ParamByName(QStringLiteral("Q")).SetAsInteger(10);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2); // B1 by its code, A1 by its quantity
    // A new text closes the query; a parameter that keeps its name keeps its value.
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM TST_ARTICLE WHERE ART_CODE STARTING WITH :DEB"));
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.ParamCount(), 1);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 1);
    EXPECT_THROW(q.ParamByName(QStringLiteral("Q")), EDatabaseError);
}

TEST_F(QueryTest, ExecSQL_ReportsRowsAffected) {
    TQuery q;
    q.SetDatabaseName(QStringLiteral("factdev.gdb"));
    q.SetSQL(
        QStringLiteral("UPDATE TST_ARTICLE SET ART_QTE = ART_QTE + :N WHERE ART_CODE STARTING WITH :DEB"));
    q.Prepare();
    EXPECT_TRUE(q.Prepared());
    EXPECT_EQ(q.ParamByName(QStringLiteral("N")).DataType(), TFieldType::ftInteger);
    q.ParamByName(QStringLiteral("N")).SetAsInteger(5);
    q.ParamByName(QStringLiteral("DEB")).SetAsString(QStringLiteral("A"));
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    q.UnPrepare();
    EXPECT_FALSE(q.Prepared());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(ART_QTE) FROM TST_ARTICLE")).toInt(), 70);
}

TEST_F(QueryTest, NoOpenConnection_RaisesFrenchError) {
    TQuery q;
    q.SetDatabaseName(QStringLiteral("autre.gdb"));
    q.SetSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    try {
        q.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La base de données 'autre.gdb' n'est pas ouverte"));
    }
    EXPECT_FALSE(q.Active());
}

TEST_F(QueryTest, CachedUpdates_ApplyInsertModifyDeleteInTransaction) {
    TQuery q;
    TUpdateSQL u;
    MakeEditable(q, u);
    ASSERT_TRUE(q.Locate(QStringLiteral("ART_CODE"), QStringLiteral("A2")));
    q.Edit();
    q.FieldByName(QStringLiteral("ART_PRIX")).SetAsFloat(0.3);
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("A2B")); // the key itself changes
    q.Post();
    ASSERT_TRUE(q.Locate(QStringLiteral("ART_CODE"), QStringLiteral("B1")));
    q.Delete();
    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("C1"));
    q.FieldByName(QStringLiteral("ART_DATE")).SetAsDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    q.Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'C1'")).toInt(), 0);

    db.StartTransaction();
    q.ApplyUpdates();
    db.Commit();
    q.CommitUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(Scalar(QStringLiteral(
                         "SELECT LIST(ART_CODE, ',') FROM (SELECT ART_CODE FROM TST_ARTICLE ORDER BY 1)"))
                  .toString(),
              QStringLiteral("A1,A2B,C1"));
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT ART_PRIX FROM TST_ARTICLE WHERE ART_CODE = 'A2B'")).toDouble(), 0.3);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT ART_QTE FROM TST_ARTICLE WHERE ART_CODE = 'C1'")).isNull());
}

// The hand-written save: a transaction rolled back (by the caller, or by closing the connection)
// leaves every cached change pending, so that the next save writes all of them.
TEST_F(QueryTest, CachedUpdates_RolledBackApplyIsWrittenByTheNextSave) {
    for (const bool closeConnection : {false, true}) {
        SCOPED_TRACE(closeConnection ? "connection closed" : "rollback");
        TQuery q;
        TUpdateSQL u;
        MakeEditable(q, u);
        ASSERT_TRUE(q.Locate(QStringLiteral("ART_CODE"), QStringLiteral("A1")));
        q.Edit();
        q.FieldByName(QStringLiteral("ART_QTE")).SetAsInteger(11);
        q.Post();
        ASSERT_TRUE(q.Locate(QStringLiteral("ART_CODE"), QStringLiteral("B1")));
        q.Delete();
        q.Append();
        q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("C1"));
        q.Post();

        db.StartTransaction();
        q.ApplyUpdates();
        if (closeConnection) {
            db.Close();
            db.Open();
        } else {
            db.Rollback();
        }
        EXPECT_EQ(q.PendingCount(), 3);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'C1'")).toInt(),
                  0);

        db.StartTransaction();
        q.ApplyUpdates();
        db.Commit();
        q.CommitUpdates();
        EXPECT_FALSE(q.UpdatesPending());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT LIST(ART_CODE || '=' || COALESCE(ART_QTE, 0), ',') FROM "
                                        "(SELECT ART_CODE, ART_QTE FROM TST_ARTICLE ORDER BY 1)"))
                      .toString(),
                  QStringLiteral("A1=11,A2=20,C1=0"));
        // Back to the three articles for the next case.
        db.Connection().executeScript(
            QStringLiteral("DELETE FROM TST_ARTICLE WHERE ART_CODE = 'C1';"
                           "UPDATE TST_ARTICLE SET ART_QTE = 10 WHERE ART_CODE = 'A1';"
                           "INSERT INTO TST_ARTICLE (ART_CODE, ART_DESIGNATION, ART_PRIX, ART_QTE) VALUES "
                           "('B1', 'Clou', 0.1, "
                           "30);"));
    }
}

// ART_DESIGNATION is a VARCHAR(60): 60 characters, whatever their UTF-16 length, go in whole and
// come back the same; a longer text is cut after its 60th character.
TEST_F(QueryTest, TextWidths_CountCharactersAndNeverSplitOne) {
    TQuery q;
    TUpdateSQL u;
    MakeEditable(q, u);
    TField& designation = q.FieldByName(QStringLiteral("ART_DESIGNATION"));
    EXPECT_EQ(designation.Size(), 60);
    for (const TextWidthCase& c : textWidthCases()) {
        q.Append();
        q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QString::fromLatin1(c.code));
        designation.SetAsString(c.typed);
        EXPECT_EQ(designation.AsString().toStdString(), c.kept.toStdString()) << c.code;
        q.Post();
    }
    db.StartTransaction();
    q.ApplyUpdates();
    db.Commit();
    q.CommitUpdates();
    for (const TextWidthCase& c : textWidthCases())
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ART_DESIGNATION FROM TST_ARTICLE WHERE ART_CODE = '%1'")
                             .arg(QString::fromLatin1(c.code)))
                      .toString()
                      .toStdString(),
                  c.kept.toStdString())
            << c.code;
}

// A TIMESTAMP holds a civil date and time: in Paris, 02:30 on the night the clocks go forward (an
// hour that does not exist locally) and midnight and 02:30 on the night they go back read, show,
// save and compare as they stand.
TEST_F(QueryTest, Timestamps_KeepTheirWallClockAcrossDaylightSavingChanges) {
    ScopedTimeZone paris("Europe/Paris");
    db.Connection().executeScript(
        QStringLiteral("INSERT INTO TST_ARTICLE (ART_CODE, ART_DATE) VALUES ('S1', '2024-03-31 02:30:00');"
                       "INSERT INTO TST_ARTICLE (ART_CODE, ART_DATE) VALUES ('S2', '2024-10-27 00:00:00');"
                       "INSERT INTO TST_ARTICLE (ART_CODE, ART_DATE) VALUES ('S3', '2024-10-27 02:30:00');"));
    TQuery q;
    TUpdateSQL u;
    MakeEditable(q, u);
    TField& date = q.FieldByName(QStringLiteral("ART_DATE"));
    struct Read {
        const char* code;
        QString shown;
    };
    for (const Read& r :
         {Read{"S1", "31/03/2024 02:30:00"}, Read{"S2", "27/10/2024"}, Read{"S3", "27/10/2024 02:30:00"}}) {
        ASSERT_TRUE(q.Locate(QStringLiteral("ART_CODE"), QString::fromLatin1(r.code)));
        EXPECT_TRUE(date.AsDateTime().isValid()) << r.code;
        EXPECT_EQ(date.DisplayText(), r.shown) << r.code;
        q.Edit();
        q.FieldByName(QStringLiteral("ART_DESIGNATION")).SetAsString(QStringLiteral("Modifié"));
        q.Post();
    }
    // Values made by code in local time, one of them in the skipped hour (which Qt holds invalid).
    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("S4"));
    date.SetAsDateTime(QDateTime(QDate(2024, 3, 31), QTime(2, 15)));
    EXPECT_EQ(date.DisplayText(), QStringLiteral("31/03/2024 02:15:00"));
    q.Post();
    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("S5"));
    date.SetAsDate(QDate(2024, 10, 27));
    q.Post();
    db.StartTransaction();
    q.ApplyUpdates();
    db.Commit();
    q.CommitUpdates();

    EXPECT_EQ(Scalar(QStringLiteral("SELECT LIST(ART_CODE || '=' || CAST(ART_DATE AS VARCHAR(24)), ',') "
                                    "FROM (SELECT ART_CODE, ART_DATE FROM TST_ARTICLE WHERE ART_CODE "
                                    "STARTING WITH 'S' ORDER BY 1)"))
                  .toString(),
              QStringLiteral("S1=2024-03-31 02:30:00.0000,S2=2024-10-27 00:00:00.0000,"
                             "S3=2024-10-27 02:30:00.0000,S4=2024-03-31 02:15:00.0000,"
                             "S5=2024-10-27 00:00:00.0000"));
    q.Close();
    q.Open();
    ASSERT_TRUE(q.Locate(QStringLiteral("ART_CODE"), QStringLiteral("S5")));
    EXPECT_EQ(date.AsDate(), QDate(2024, 10, 27));
    EXPECT_EQ(date.DisplayText(), QStringLiteral("27/10/2024"));
    // A key made in local time finds the row by its wall clock.
    ASSERT_TRUE(q.Locate(QStringLiteral("ART_DATE"), QDateTime(QDate(2024, 10, 27), QTime(2, 30))));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ART_CODE")).AsString(), QStringLiteral("S3"));
    ASSERT_TRUE(q.Locate(QStringLiteral("ART_DATE"), QDateTime(QDate(2024, 3, 31), QTime(2, 30))));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ART_CODE")).AsString(), QStringLiteral("S1"));
}

TEST_F(QueryTest, UpdateObject_RowGoneRaisesMiseAJourEchouee) {
    TQuery q;
    TUpdateSQL u;
    MakeEditable(q, u);
    db.Connection().executeSql(QStringLiteral("DELETE FROM TST_ARTICLE WHERE ART_CODE IN ('A1', 'A2')"));
    for (TUpdateKind kind : {TUpdateKind::ukModify, TUpdateKind::ukDelete}) {
        q.CancelUpdates();
        q.First();
        if (kind == TUpdateKind::ukModify) {
            q.Edit();
            q.FieldByName(QStringLiteral("ART_QTE")).SetAsInteger(99);
            q.Post();
        } else {
            q.Delete();
        }
        try {
            q.ApplyUpdates();
            FAIL() << "the change of a vanished row was accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), kMiseAJourEchouee);
            EXPECT_EQ(e.message(), QStringLiteral("Mise à jour échouée"));
        }
        EXPECT_TRUE(q.UpdatesPending());
    }
}

TEST_F(QueryTest, WithoutCachedUpdates_PostWritesAtOnce) {
    TQuery q;
    TUpdateSQL u;
    MakeEditable(q, u);
    q.SetCachedUpdates(false);
    q.First();
    q.Edit();
    q.FieldByName(QStringLiteral("ART_QTE")).SetAsInteger(11);
    q.Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ART_QTE FROM TST_ARTICLE WHERE ART_CODE = 'A1'")).toInt(), 11);
    // Without an update object the edit is refused.
    TQuery plain;
    plain.SetDatabaseName(QStringLiteral("factdev.gdb"));
    plain.SetSQL(QStringLiteral("SELECT ART_CODE, ART_QTE FROM TST_ARTICLE"));
    plain.Open();
    plain.Edit();
    plain.FieldByName(QStringLiteral("ART_QTE")).SetAsInteger(1);
    EXPECT_THROW(plain.Post(), EDatabaseError);
}

TEST_F(QueryTest, StoredProc_ParamsByNameAndNameChangedAtRunTime) {
    TStoredProc sp;
    sp.SetDatabaseName(QStringLiteral("factdev.gdb"));
    sp.SetStoredProcName(QStringLiteral("tst_double"));
    sp.Prepare();
    ASSERT_EQ(sp.Params().Count(), 4);
    EXPECT_EQ(sp.Params()[0].ParamType(), TParamType::ptInput);
    EXPECT_EQ(sp.ParamByName(QStringLiteral("Y")).ParamType(), TParamType::ptOutput);
    EXPECT_EQ(sp.ParamByName(QStringLiteral("X")).DataType(), TFieldType::ftInteger);
    sp.ParamByName(QStringLiteral("X")).SetAsInteger(4);
    sp.ParamByName(QStringLiteral("LIBELLE")).SetAsString(QStringLiteral("ok"));
    sp.ExecProc();
    EXPECT_EQ(sp.ParamByName(QStringLiteral("Y")).AsInteger(), 8);
    EXPECT_EQ(sp.ParamByName(QStringLiteral("TEXTE")).AsString(), QStringLiteral("ok!"));
    // An output the procedure does not have.
    EXPECT_THROW(sp.ParamByName(QStringLiteral("X_ABSENT")), EDatabaseError);
    // A procedure exception reaches the caller with the server's text.
    sp.ParamByName(QStringLiteral("X")).SetAsInteger(-1);
    try {
        sp.ExecProc();
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.sqlCode(), -836);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Valeur négative refusée")));
    }

    db.Connection().executeScript(
        QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE TST_COMPTE RETURNS (N INTEGER) AS "
                       "BEGIN SELECT COUNT(*) FROM TST_ARTICLE INTO :N; END^\nSET TERM ; ^"));
    sp.SetStoredProcName(QStringLiteral("TST_COMPTE"));
    sp.ExecProc();
    EXPECT_EQ(sp.Params().Count(), 1);
    EXPECT_EQ(sp.ParamByName(QStringLiteral("N")).AsInteger(), 3);

    // A selectable procedure is read as a dataset.
    db.Connection().executeScript(QStringLiteral(
        "SET TERM ^ ;\nCREATE PROCEDURE TST_SERIE (N INTEGER) RETURNS (I INTEGER) AS BEGIN I = 1; "
        "WHILE (I <= N) DO BEGIN SUSPEND; I = I + 1; END END^\nSET TERM ; ^"));
    sp.SetStoredProcName(QStringLiteral("TST_SERIE"));
    sp.ParamByName(QStringLiteral("N")).SetAsInteger(4);
    sp.Open();
    EXPECT_EQ(sp.RecordCount(), 4);
    sp.Last();
    EXPECT_EQ(sp.FieldByName(QStringLiteral("I")).AsInteger(), 4);
    sp.Close();

    sp.SetStoredProcName(QStringLiteral("PROC_ABSENTE"));
    EXPECT_THROW(sp.ExecProc(), EDatabaseError);
}

TEST_F(QueryTest, Session_ListsOpenConnectionsInOrder) {
    TDatabase second;
    second.SetDatabaseName(QStringLiteral("autre.gdb"));
    second.SetLocation(fixture.path());
    second.Open();
    const auto& list = Session::Databases();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &db);
    EXPECT_EQ(list[1], &second);
    EXPECT_EQ(Session::FindDatabase(QStringLiteral("AUTRE.GDB")), &second);
    second.Close();
    EXPECT_EQ(Session::Databases().size(), 1u);
    EXPECT_EQ(Session::FindDatabase(QStringLiteral("autre.gdb")), nullptr);
}
