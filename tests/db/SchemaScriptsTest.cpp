#include "db/SchemaScripts.h"
#include "platform/data/DbTypes.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QString readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
} // namespace

TEST(SchemaScripts, SplitHonoursTermLiteralsAndComments) {
    const QString script = QStringLiteral("-- heading; not a statement\n"
                                          "CREATE TABLE T (A VARCHAR(5)); /* ; */\n"
                                          "INSERT INTO T VALUES ('a;b''c');\n"
                                          "SET TERM ^ ;\n"
                                          "CREATE PROCEDURE P AS\n"
                                          "BEGIN\n"
                                          "  INSERT INTO \"T\" VALUES (';'); -- ^ in a comment\n"
                                          "END^\n"
                                          "SET TERM ; ^\n"
                                          "COMMIT;\n");
    const auto st = splitSqlScript(script, QStringLiteral("t.sql"));
    ASSERT_EQ(st.size(), 4);
    EXPECT_EQ(st[0].text, QStringLiteral("CREATE TABLE T (A VARCHAR(5))"));
    EXPECT_EQ(st[0].line, 2);
    EXPECT_EQ(st[1].text, QStringLiteral("INSERT INTO T VALUES ('a;b''c')"));
    EXPECT_TRUE(st[2].text.startsWith(QStringLiteral("CREATE PROCEDURE P AS")));
    EXPECT_TRUE(st[2].text.contains(QStringLiteral("VALUES (';');")));
    EXPECT_TRUE(st[2].text.endsWith(QStringLiteral("END")));
    EXPECT_EQ(st[2].line, 5);
    EXPECT_TRUE(isCommitStatement(st[3].text));
    EXPECT_TRUE(isDataDefinition(st[0].text));
    EXPECT_TRUE(isDataDefinition(st[2].text));
    EXPECT_FALSE(isDataDefinition(st[1].text));
}

TEST(SchemaScripts, SplitRefusesUnterminatedInput) {
    const char* bad[] = {"SELECT 1 FROM T", "INSERT INTO T VALUES ('x);", "SELECT 1 /* ;",
                         "SET TERM ^ ;\nSELECT 1;"};
    for (const char* s : bad)
        EXPECT_THROW(splitSqlScript(QString::fromUtf8(s), QStringLiteral("x.sql")), EDatabaseError) << s;
}

TEST(SchemaScripts, ResourcesListSchemaFirstInNameOrderAndEverySplits) {
    const QStringList files = schemaScriptFiles();
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(files.first(), QStringLiteral(":/db/schema/00_version.sql"));
    // schema before procedures before seeds; name order inside each folder
    auto rank = [](const QString& f) {
        return f.startsWith(QStringLiteral(":/db/schema/"))       ? 0
               : f.startsWith(QStringLiteral(":/db/procedures/")) ? 1
                                                                  : 2;
    };
    for (int i = 1; i < files.size(); ++i) {
        const bool ordered = rank(files[i - 1]) < rank(files[i]) ||
                             (rank(files[i - 1]) == rank(files[i]) && files[i - 1] < files[i]);
        EXPECT_TRUE(ordered) << files[i - 1].toStdString() << " / " << files[i].toStdString();
    }
    for (const QString& f : files) {
        const QString text = readResource(f);
        ASSERT_FALSE(text.isEmpty()) << f.toStdString();
        if (isSeedDataFile(f))
            EXPECT_NO_THROW(parseSeedData(text, f)) << f.toStdString();
        else
            EXPECT_NO_THROW(splitSqlScript(text, f)) << f.toStdString();
    }
}

TEST(SchemaScripts, SeedDataHasHeaderRowsAndNulls) {
    const SeedData d =
        parseSeedData(QStringLiteral("# source\n# more\nPAYS\tCODE_ISO\tLIB_PAYS\nFR\tFrance\r\nXX\t\n"),
                      QStringLiteral("p.tsv"));
    EXPECT_EQ(d.table, QStringLiteral("PAYS"));
    EXPECT_EQ(d.columns, (QStringList{QStringLiteral("CODE_ISO"), QStringLiteral("LIB_PAYS")}));
    ASSERT_EQ(d.rows.size(), 2);
    EXPECT_EQ(d.rows[0][1], QStringLiteral("France"));
    EXPECT_TRUE(d.rows[1][1].isNull());
    EXPECT_THROW(parseSeedData(QStringLiteral("PAYS\tA\tB\nx\n"), QStringLiteral("p.tsv")), EDatabaseError);
    EXPECT_THROW(parseSeedData(QStringLiteral("# only comments\n"), QStringLiteral("p.tsv")), EDatabaseError);
}
