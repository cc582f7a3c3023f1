/*
 * Builds databases from the program's SQL scripts and checks what comes out. The CreatedDatabase
 * tests share one full database, made once for the suite; each attaches its own connection, reads
 * the Firebird system tables or the seeded rows, and compares them with the JSON manifest or with
 * expected values written here. Since they share the file, they must leave it as they found it:
 * the one test that inserts rows rolls them back. The CreerBaseDonnees tests work on files of
 * their own in a temporary home, and cover a failed script, a leftover working file, an existing
 * file and a remote location.
 */
#include "db/CreationBase.h"
#include "db/SchemaScripts.h"
#include "platform/data/FirebirdDriver.h"
#include "support/TempHome.h"

#include "db/RdbTypes.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

using FbDriver::ConnectParams;
using FbDriver::FbConnection;

namespace {

// A resource that can't be opened, or that holds no JSON object, gives an empty object and no
// error. A caller must check for that where an empty manifest would hide the real cause of a
// failure.
QJsonObject readJson(const QString& resource) {
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Reads a whole result into memory. One buffer, sized from the statement's column count, is filled
// by each fetch and copied into the list. Rows keep the order the server sends, so a query whose
// order matters needs its own ORDER BY.
std::vector<std::vector<QVariant>> selectRows(FbConnection& db, const QString& sql) {
    const auto st = db.prepare(sql);
    st->open();
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> row(st->columns().size());
    while (st->fetch(row.data()))
        rows.push_back(row);
    return rows;
}

// First column of the first row. No row gives a null QVariant, which reads as 0 or as an empty
// text; an expected count of 0 therefore can't tell "no row" from "zero", but COUNT(*) always
// returns a row.
QVariant selectValue(FbConnection& db, const QString& sql) {
    const auto rows = selectRows(db, sql);
    return rows.empty() ? QVariant() : rows.front().front();
}

// Writes a manifest type in the form used for comparison with RdbTypeName: type VARCHAR with
// length 15 becomes "VARCHAR(15)", while other types keep their name as it stands.
QString manifestType(const QJsonObject& col) {
    const QString t = col.value(QStringLiteral("type")).toString();
    return t == QStringLiteral("VARCHAR")
               ? QStringLiteral("VARCHAR(%1)").arg(col.value(QStringLiteral("length")).toInt())
               : t;
}

// Work tables that the procedure scripts make for their own use; they are not in the table
// manifest.
QSet<QString> procedureTables() {
    // Matches both ordinary and global temporary tables and captures the name. It is static so
    // that the pattern is compiled once for all calls.
    static const QRegularExpression re(
        QStringLiteral("CREATE\\s+(?:GLOBAL\\s+TEMPORARY\\s+)?TABLE\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (const QString& file : schemaScriptFiles()) {
        if (!file.startsWith(QStringLiteral(":/db/procedures/")))
            continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const SqlScriptStatement& st : splitSqlScript(QString::fromUtf8(f.readAll()), file)) {
            const auto m = re.match(st.text);
            // The match must begin at the first character. A procedure whose body merely contains
            // the words CREATE TABLE matches further on and is not taken for a table definition.
            // Names go to upper case because Firebird stores unquoted identifiers that way.
            if (m.hasMatch() && m.capturedStart() == 0)
                names.insert(m.captured(1).toUpper());
        }
    }
    return names;
}

// Applied to what was read from the database, never to the manifest side, so that the work tables
// don't count as surplus. Removing a name that is not in the map does nothing. It serves maps with
// different value types, hence the template.
template <typename Map> void dropProcedureTables(Map& m) {
    for (const QString& t : procedureTables())
        m.remove(t);
}

// Joins a list into one std::string, such as "A | B", so that a failed comparison prints both
// sides readably.
std::string show(const QStringList& l) {
    return l.join(QStringLiteral(" | ")).toStdString();
}

// A set's members in a fixed order (a set iterates in an order that changes between runs).
QStringList sortedValues(const QSet<QString>& set) {
    QStringList l = set.values();
    l.sort();
    return l;
}

// A missing key or a value that is not an array gives an empty list, so the manifest may leave out
// what a table doesn't have.
QStringList jsonStrings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out.append(x.toString());
    return out;
}

// One database made from the program's scripts, shared by the read-only tests of this file;
// the creation time is measured once, here.
class CreatedDatabase : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The timer starts after the directory is made,
    // so it covers the creation alone. The directory is new, which matters because
    // CreerBaseDonnees refuses a file that already exists.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        path_ = dir_->filePath(QStringLiteral("FACTDEV.GDB"));
        QElapsedTimer t;
        t.start();
        CreerBaseDonnees(path_);
        creationMs_ = t.elapsed();
        std::printf("[ creation ] new database with every script and seed: %lld ms\n", creationMs_);
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir removes the directory with the database in it. By then each
        // test's connection has been closed by its unique_ptr.
        delete dir_;
        dir_ = nullptr;
    }
    static std::unique_ptr<FbConnection> attach() {
        ConnectParams p;
        p.database = path_;
        return FbConnection::attach(p);
    }
    static QTemporaryDir* dir_;
    static QString path_;
    static qint64 creationMs_;
};
// Held by pointer so that the directory is made when the suite starts and removed when it ends,
// not at the start and end of the program.
QTemporaryDir* CreatedDatabase::dir_ = nullptr;
QString CreatedDatabase::path_;
qint64 CreatedDatabase::creationMs_ = 0;

} // namespace

TEST_F(CreatedDatabase, TablesColumnsTypesAndWidthsMatchTheManifest) {
    const QJsonObject manifest = readJson(QStringLiteral(":/db/schema/manifest.json"));
    // Stops here if the manifest could not be read, since each comparison below would otherwise
    // fail for that one reason.
    ASSERT_FALSE(manifest.isEmpty());
    QMap<QString, QStringList> expected; // relation -> "COLUMN TYPE" in column order
    // Tables and views go into the same map, because the system query below returns the columns of
    // both without distinction.
    for (const QString& kind : {QStringLiteral("tables"), QStringLiteral("views")})
        for (const QJsonValue& t : manifest.value(kind).toArray()) {
            QStringList cols;
            for (const QJsonValue& c : t.toObject().value(QStringLiteral("columns")).toArray())
                cols.append(c.toObject().value(QStringLiteral("name")).toString() + u' ' +
                            manifestType(c.toObject()));
            expected.insert(t.toObject().value(QStringLiteral("name")).toString(), cols);
        }
    auto db = attach();
    QMap<QString, QStringList> actual;
    int notUtf8 = 0;
    // System names are padded with blanks, hence TRIM. The order by field position matters:
    // columns are appended as they arrive, and the lists are later compared in order, so a column
    // that moved is a difference even if its type is right.
    for (const auto& r :
         selectRows(*db, QStringLiteral(
                             "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                             "F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID "
                             "FROM RDB$RELATION_FIELDS RF "
                             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                             "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                             "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                             "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"))) {
        const int type = r[2].toInt();
        actual[r[0].toString()].append(r[1].toString() + u' ' +
                                       RdbTypeName(type, r[3].toInt(), r[4].toInt()));
        // Counts VARCHAR columns (37) and text blobs (261 with subtype 1) whose character set is
        // another one. Numbers, dates and binary blobs have no text encoding to check and are
        // passed over.
        if ((type == 37 || (type == 261 && r[3].toInt() == 1)) && r[5].toInt() != 4) // 4: UTF8
            ++notUtf8;
    }
    EXPECT_EQ(notUtf8, 0);
    // Must come before the names are compared. QMap returns its keys sorted, so the two lists line
    // up without further work.
    dropProcedureTables(actual);
    EXPECT_EQ(show(actual.keys()), show(expected.keys()));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(show(actual.value(it.key())), show(it.value())) << it.key().toStdString();
    // views are views, tables are tables
    QSet<QString> views;
    // The map above mixes the two kinds, so a view created as a table with the same columns would
    // pass there. Only a view has a stored RDB$VIEW_BLR, and this second query tells them apart.
    for (const auto& r : selectRows(
             *db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                 "WHERE RDB$VIEW_BLR IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        views.insert(r[0].toString());
    QSet<QString> manifestViews;
    for (const QJsonValue& v : manifest.value(QStringLiteral("views")).toArray())
        manifestViews.insert(v.toObject().value(QStringLiteral("name")).toString());
    EXPECT_EQ(views, manifestViews);
}

TEST_F(CreatedDatabase, KeysAndIndexesMatchTheManifestWithoutForeignKeys) {
    const QJsonObject manifest = readJson(QStringLiteral(":/db/schema/manifest.json"));
    QMap<QString, QStringList> keys;
    QMap<QString, QSet<QString>> indexes; // table -> "A,B" column lists
    for (const QJsonValue& tv : manifest.value(QStringLiteral("tables")).toArray()) {
        const QJsonObject t = tv.toObject();
        const QString name = t.value(QStringLiteral("name")).toString();
        // A table without a key gets no entry, so a primary key the manifest doesn't mention shows
        // up as a surplus name in the comparison.
        if (t.contains(QStringLiteral("key")))
            keys.insert(name, jsonStrings(t.value(QStringLiteral("key"))));
        // An index is described by its columns and a suffix: "A,B" when plain, "A,B desc" when
        // descending, "A,B unique" when unique. The database side builds the same strings, and
        // their wording must stay identical.
        for (const QJsonValue& ix : t.value(QStringLiteral("indexes")).toArray())
            indexes[name].insert(jsonStrings(ix).join(u','));
        for (const QJsonValue& ix : t.value(QStringLiteral("descending")).toArray())
            indexes[name].insert(jsonStrings(ix).join(u',') + QStringLiteral(" desc"));
        for (const QJsonValue& ix : t.value(QStringLiteral("unique")).toArray())
            indexes[name].insert(jsonStrings(ix).join(u',') + QStringLiteral(" unique"));
    }
    auto db = attach();
    QMap<QString, QStringList> actualKeys;
    // A primary key's columns are found through the index that backs its constraint. They are read
    // in segment order, because a key on A,B is not the same as one on B,A.
    for (const auto& r :
         selectRows(*db, QStringLiteral("SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) "
                                        "FROM RDB$RELATION_CONSTRAINTS RC "
                                        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                        "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                        "ORDER BY RC.RDB$RELATION_NAME, S.RDB$FIELD_POSITION")))
        actualKeys[r[0].toString()].append(r[1].toString());
    dropProcedureTables(actualKeys);
    EXPECT_EQ(show(actualKeys.keys()), show(keys.keys()));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        EXPECT_EQ(show(actualKeys.value(it.key())), show(it.value())) << it.key().toStdString();
    QMap<QString, QMap<QString, QStringList>> byIndex; // table -> index -> columns
    QSet<QString> descending;                          // index names
    QSet<QString> uniques;
    // Indexes that back a constraint are left out by the NOT EXISTS: the primary keys have been
    // checked already and would otherwise appear here as indexes the manifest doesn't list.
    for (const auto& r : selectRows(
             *db, QStringLiteral(
                      "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(I.RDB$INDEX_NAME), TRIM(S.RDB$FIELD_NAME), "
                      "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$UNIQUE_FLAG, 0) "
                      "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                      "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                      "RDB$RELATION_CONSTRAINTS RC WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                      "ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"))) {
        // The query returns one row for each column of an index, so columns are gathered by index
        // name first and joined into one string only once all have been read.
        byIndex[r[0].toString()][r[1].toString()].append(r[2].toString());
        // The two flags are repeated on each row of the index; the sets keep its name once.
        if (r[3].toInt() == 1)
            descending.insert(r[1].toString());
        if (r[4].toInt() == 1)
            uniques.insert(r[1].toString());
    }
    QMap<QString, QSet<QString>> actualIndexes;
    // Index names are dropped here, so renaming an index is no difference, while changing its
    // columns, direction or uniqueness is. An index both descending and unique would give "A,B
    // desc unique", a form the manifest side never builds.
    for (auto t = byIndex.cbegin(); t != byIndex.cend(); ++t)
        for (auto ix = t.value().cbegin(); ix != t.value().cend(); ++ix)
            actualIndexes[t.key()].insert(
                ix.value().join(u',') +
                (descending.contains(ix.key()) ? QStringLiteral(" desc") : QString()) +
                (uniques.contains(ix.key()) ? QStringLiteral(" unique") : QString()));
    dropProcedureTables(actualIndexes);
    EXPECT_EQ(show(actualIndexes.keys()), show(indexes.keys()));
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
        EXPECT_EQ(show(sortedValues(actualIndexes.value(it.key()))), show(sortedValues(it.value())))
            << it.key().toStdString();
    // The schema is meant to have no foreign keys at all, so adding one to a script fails here.
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                                              "WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"))
                  .toInt(),
              0);
}

// Every identifier the database assigns: rows posted with 0 or NULL get distinct values > 0,
// and a value taken by a row copied in with its own number is skipped.
TEST_F(CreatedDatabase, AssignedIdentifiersAreDistinctAndPositiveForZeroAndNull) {
    const QJsonObject manifest = readJson(QStringLiteral(":/db/schema/manifest.json"));
    auto db = attach();
    int tables = 0;
    for (const QJsonValue& tv : manifest.value(QStringLiteral("tables")).toArray()) {
        const QJsonObject t = tv.toObject();
        // Names the column whose value the database provides; tables without one are skipped.
        const QString assigned = t.value(QStringLiteral("assigned")).toString();
        if (assigned.isEmpty())
            continue;
        ++tables;
        const QString table = t.value(QStringLiteral("name")).toString();
        // the other key columns get a value of their type
        QStringList cols{assigned}, values{QStringLiteral(":ID")};
        for (const QJsonValue& cv : t.value(QStringLiteral("columns")).toArray()) {
            const QJsonObject c = cv.toObject();
            const QString name = c.value(QStringLiteral("name")).toString();
            // Only key columns are filled in. The others are left out of the INSERT, so in these
            // tables they have to accept being absent.
            if (name == assigned || !jsonStrings(t.value(QStringLiteral("key"))).contains(name))
                continue;
            cols.append(name);
            const QString type = c.value(QStringLiteral("type")).toString();
            // These values are the same for each inserted row, which leaves the assigned column to
            // keep the rows apart.
            values.append(type == QStringLiteral("VARCHAR")     ? QStringLiteral("'K'")
                          : type == QStringLiteral("TIMESTAMP") ? QStringLiteral("CURRENT_TIMESTAMP")
                                                                : QStringLiteral("1"));
        }
        // Everything up to the rollback happens in one transaction. The connection sees its own
        // uncommitted rows, and the shared database is unchanged afterwards.
        db->startTransaction();
        const auto ins =
            db->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        // Takes number 2 before the database has assigned anything. If numbering starts at 1, the
        // four rows that follow must get 1, 3, 4 and 5; handing out 2 again would collide with
        // this row.
        ins->setParam(QStringLiteral("ID"), 2); // copied in with its own number
        ins->execute();
        // An empty QVariant binds NULL. Zero and NULL alternate so that both are tried before and
        // after the number already taken.
        for (const QVariant& id : {QVariant(0), QVariant(), QVariant(0), QVariant()}) {
            ins->setParam(QStringLiteral("ID"), id);
            ins->execute();
        }
        std::vector<qlonglong> ids;
        // Reads the whole table, so the count of 5 checked below also requires that the scripts
        // seed nothing into it. The order puts equal numbers side by side, where adjacent_find can
        // see them, and the smallest first, so testing the front is enough to prove them all
        // positive.
        for (const auto& r :
             selectRows(*db, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(assigned, table)))
            ids.push_back(r[0].toLongLong());
        // Comes before the checks because ASSERT_EQ leaves the test at once on failure.
        db->rollback();
        ASSERT_EQ(ids.size(), 5u) << table.toStdString();
        EXPECT_GT(ids.front(), 0) << table.toStdString();
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end())
            << table.toStdString() << " has a repeat";
    }
    // Guards the loop itself: if the manifest lost its "assigned" entries, the tables would be
    // skipped without any failure. Adding or removing such a table means changing this number.
    EXPECT_EQ(tables, 10);
}

TEST_F(CreatedDatabase, ReferenceDataAndVersionArePresent) {
    auto db = attach();
    struct Count {
        const char* sql;
        int expected;
    };
    // Counts are exact, so a change to the seed data has to be matched here. Some cover a whole
    // table; others pick out particular codes and pass whatever else the table contains.
    const Count counts[] = {
        {"SELECT COUNT(*) FROM SCHEMA_VERSION", 2}, // the version and the scripts' fingerprint
        {"SELECT COUNT(*) FROM PAYS", 250},
        {"SELECT COUNT(*) FROM PAYS WHERE PAYS_UE = 'T'", 27},
        {"SELECT COUNT(*) FROM CODE_NAF", 732},
        {"SELECT COUNT(*) FROM CODE_POSTAUX", 35493},
        {"SELECT COUNT(*) FROM TYPE_RECETTE WHERE SUPP_POSS = 'F' AND CODE_TYP_REC IN "
         "('RECETTE', 'DEBOURS', 'GAINSDIV', 'PERTE')",
         4},
        {"SELECT COUNT(*) FROM TYPE_DEPENSE WHERE SUPP_POSS = 'F' AND CODE_TYP_DEP IN "
         "('AVOIR', 'CHRGES SOC', 'CONT FORM', 'TAXE_FC')",
         4},
        {"SELECT COUNT(*) FROM REMISE WHERE DF_TYPE_REMISE IN ('P', 'M', 'A')", 3},
        {"SELECT COUNT(*) FROM PERIODICITE WHERE PERIODE BETWEEN '01' AND '08'", 8},
        {"SELECT COUNT(*) FROM COULEUR_FACT WHERE ID BETWEEN 0 AND 4", 5},
        {"SELECT COUNT(*) FROM PARAMS WHERE ZON_CODE = 'TYPE_ART' AND DIF_LIB IN ('Biens', 'Services')", 2},
        {"SELECT COUNT(*) FROM PARAMS WHERE ZON_CODE = 'TYPE_STOCK' AND DIF_LIB IN ('Entree', 'Sortie')", 2},
        {"SELECT COUNT(*) FROM CIVILITES WHERE CODE_CIV IN ('PP', 'IMP') AND SUPP_POSS = 'F'", 2},
        {"SELECT COUNT(*) FROM STATUT WHERE ID = 3", 1},
        {"SELECT COUNT(*) FROM PRIORITE WHERE ID = 2", 1},
        {"SELECT COUNT(*) FROM SAP_COMMUNE WHERE REFERENTIEL = 'T'", 37516},
        {"SELECT COUNT(*) FROM SAP_PAYS_INSEE WHERE SAISIE_COMMUNE = 'T'", 1},
        {"SELECT COUNT(*) FROM SAP_REF_PAYS_NAISS", 177},
        {"SELECT COUNT(*) FROM SAP_LETTRE_VOIE WHERE CODE IN ('B', 'T', 'Q', 'C')", 4},
        // the 27 natures, and the activities of three of them
        {"SELECT COUNT(*) FROM SAP_ACTIVITES WHERE CODE_REF_ACTIVITE IN ('SAPD', 'APAH', 'GE')", 34},
        {"SELECT COUNT(*) FROM SAP_ACTIVITES WHERE ACTIVITE IS NULL", 27},
        {"SELECT COUNT(DISTINCT CODE_REF_NATURE) FROM SAP_ACTIVITES WHERE ACTIVITE IS NOT NULL", 3},
        {"SELECT COUNT(*) FROM UNITE WHERE CODE IN ('HR', 'FORFAIT')", 2},
        {"SELECT COUNT(*) FROM ECO_PART WHERE CODE = 'AUCUN' AND MONTANT = 0", 1},
    };
    for (const Count& c : counts)
        EXPECT_EQ(selectValue(*db, QString::fromUtf8(c.sql)).toInt(), c.expected) << c.sql;
    // The version is read from the row with ID 1, since the table has a second row for the
    // fingerprint.
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT VERSION FROM SCHEMA_VERSION WHERE ID = 1")).toInt(),
              kSchemaVersion);
    struct Known {
        const char* sql;
        const char* expected;
    };
    // Spot checks on content, where a count would not notice a shifted column or a broken
    // encoding: accented labels must come back intact, and department "2A" shows that the code is
    // kept as text. A row that is not found reads as an empty string and fails.
    const Known known[] = {
        {"SELECT LIB_PAYS FROM PAYS WHERE CODE_ISO = 'FR'", "France"},
        {"SELECT LIB_PAYS FROM PAYS WHERE CODE_ISO = 'DE'", "Allemagne"},
        {"SELECT LIBELLE FROM CODE_NAF WHERE CODE = '6201Z'", "Programmation informatique"},
        {"SELECT CODE_INSEE FROM CODE_POSTAUX WHERE CODE_POSTAL = '75001' AND VILLE = 'PARIS'", "75101"},
        {"SELECT COMMUNE_INSEE FROM CODE_POSTAUX WHERE CODE_POSTAL = '42000' AND VILLE = 'SAINT-ETIENNE'",
         "Saint-Étienne"},
        {"SELECT CODE_DEPARTEMENT FROM CODE_POSTAUX WHERE CODE_POSTAL = '20000' AND VILLE = 'AJACCIO'", "2A"},
        {"SELECT DF_REMISE_LIB FROM REMISE WHERE DF_TYPE_REMISE = 'M'", "En €uros"},
        {"SELECT COG FROM SAP_REF_PAYS_NAISS WHERE ORDRE_AFFICHAGE = 1", "99100"},
        {"SELECT CODE_DEPARTEMENT || '/' || CODE_COMMUNE FROM SAP_COMMUNE WHERE CODE = '97101'", "971/01"},
        {"SELECT CODE_DEPARTEMENT || '/' || CODE_COMMUNE FROM SAP_COMMUNE WHERE CODE = '2A004'", "2A/004"},
        {"SELECT LIBELLE_COMMUNE FROM SAP_COMMUNE WHERE CODE = '01001'", "L'ABERGEMENT-CLÉMENCIAT"},
        // URSSAF's numbering: housework is 60, sent "60", childcare below three years 10
        {"SELECT NATURE_PRESTATION_LIB_COURT FROM SAP_ACTIVITES WHERE CODE_REF_NATURE = '060' AND "
         "ACTIVITE IS NULL",
         "Entretien de la maison et travaux ménagers"},
        {"SELECT NATURE_PRESTATION_LIB_COURT FROM SAP_ACTIVITES WHERE CODE_REF_NATURE = '010'",
         "Garde d'enfants de moins de 3 ans à domicile"},
        {"SELECT LIST(ACTIVITE, ' ') FROM (SELECT ACTIVITE FROM SAP_ACTIVITES WHERE CODE_REF_NATURE = '030' "
         "AND ACTIVITE IS NOT NULL ORDER BY ACTIVITE)",
         "30A001 30A002 30A003"},
        {"SELECT CODE_REF_NATURE || ' ' || LIBELLE_ACTIVITE FROM SAP_ACTIVITES WHERE ACTIVITE = '100A001'",
         "100 Frais administratifs"},
        {"SELECT DROIT_CREDIT_IMPOT FROM SAP_ACTIVITES WHERE CODE_REF_NATURE = '270'", "F"},
    };
    for (const Known& k : known)
        EXPECT_EQ(selectValue(*db, QString::fromUtf8(k.sql)).toString(), QString::fromUtf8(k.expected))
            << k.sql;
}

TEST(CreerBaseDonnees, FailurePartWayRemovesTheHalfMadeFile) {
    struct Case {
        const char* script;
        const char* where; // what the message names
    };
    const Case cases[] = {
        // refused by the statement itself
        {"CREATE TABLE T_OK (A INTEGER);\nINSERT INTO T_OK VALUES (1);\nINSERT INTO NO_SUCH_TABLE VALUES "
         "(1);\n",
         "99_bad.sql, ligne 3"},
        // refused only when the definitions are committed (a unique index over duplicates)
        {"CREATE TABLE T_DUP (A INTEGER);\nINSERT INTO T_DUP VALUES (1);\nINSERT INTO T_DUP VALUES (1);\n"
         "CREATE UNIQUE INDEX UX_T_DUP ON T_DUP (A);\n",
         "99_bad.sql, définitions à partir de la ligne 4"},
    };
    for (const Case& c : cases) {
        // A fresh home for each case, so no file from the case before can affect the checks at the
        // end.
        TempHome home;
        const QString bad = home.root() + QStringLiteral("/99_bad.sql");
        {
            // The inner block closes the file, which flushes the script to disk before the
            // creation reads it.
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.script);
        }
        const QString path = home.root() + QStringLiteral("/FACTDEV.GDB");
        try {
            // The valid version script runs first, so the failure happens in a database that
            // already has content.
            CreerBaseDonneesDepuis(path, {QStringLiteral(":/db/schema/00_version.sql"), bad});
            ADD_FAILURE() << "creation should fail: " << c.script;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("La création de la base de données")))
                << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.where))) << e.what();
        }
        // Neither the final file nor the ".creation" file beside it may remain. A half-made
        // database left under the final name would be taken for an existing one at the next
        // attempt.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".creation")));
    }
}

TEST(CreerBaseDonnees, FileLeftByAnInterruptedCreationIsReplaced) {
    TempHome home;
    const QString path = home.root() + QStringLiteral("/FACTDEV.GDB");
    {
        // Puts a file that is no database under the working name; the creation has to replace it
        // and not stop on it or build on it.
        QFile f(path + QStringLiteral(".creation"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a database");
    }
    // The version script alone is enough here, since the test reads only SCHEMA_VERSION and the
    // properties of the file.
    CreerBaseDonneesDepuis(path, {QStringLiteral(":/db/schema/00_version.sql")});
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".creation")));
    ConnectParams p;
    p.database = path;
    auto db = FbConnection::attach(p);
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT VERSION FROM SCHEMA_VERSION WHERE ID = 1")).toInt(),
              kSchemaVersion);
    // Read from Firebird's monitoring table on the finished file: forced writes must be on and
    // pages must be 16384 bytes.
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt(), 16384);
}

TEST(CreerBaseDonnees, ExistingFileIsLeftAloneAndRemoteLocationsAreNotCreated) {
    TempHome home;
    const QString path = home.root() + QStringLiteral("/FACTDEV.GDB");
    {
        // The content is deliberately not a database, so the test shows that the mere presence of
        // the file decides, and any write to it would be noticed below.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    // The two functions differ on an existing file: CreerBaseDonnees throws, while
    // CreerBaseDonneesSiAbsente returns false. The bytes are read only after both calls, so one
    // check covers both.
    EXPECT_THROW(CreerBaseDonnees(path), EDatabaseError);
    EXPECT_FALSE(CreerBaseDonneesSiAbsente(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database"));
    // The "serveur:" prefix names a database on another host; the answer is false, with no
    // exception and no attempt to create it.
    EXPECT_FALSE(CreerBaseDonneesSiAbsente(QStringLiteral("serveur:/data/FACTDEV.GDB")));
}
