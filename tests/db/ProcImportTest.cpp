// The import procedures accept the rows of an older edition by the names of its columns.
#include "ProcTestSupport.h"

#include "platform/data/DbTypes.h"
#include "platform/os/SecretStore.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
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
}

// The detail of a schedule keeps one row per generated expense with every column received;
// a row sent again replaces itself.
TEST(ProcImport, ScheduleDetailKeepsEveryRowAndColumn) {
    ProcDb t;
    const struct { int exercice, acId; } rows[] = {{1, 4}, {1, 9}, {2, 1}, {1, 9}};
    for (const auto& r : rows)
        t.call("IMPORT_ECHEANCIER_DETAIL_BrvME",
               {{"EXERCICE", r.exercice}, {"AC_ID", r.acId}, {"ECHEANCE_ID", 3}, {"PERIODE", "04"}});
    t.call("IMPORT_ECHEANCIER_DETAIL_BrvME",
           {{"EXERCICE", 2}, {"AC_ID", 1}, {"ECHEANCE_ID", 5}, {"PERIODE", "06"}});
    const auto d = t.rows("SELECT ECHEANCE_ID, EXERCICE, AC_ID, PERIODE FROM ECHEANCIER_DETAIL "
                          "ORDER BY ECHEANCE_ID, EXERCICE, AC_ID");
    ASSERT_EQ(d.size(), 4u);
    const int attendu[][3] = {{3, 1, 4}, {3, 1, 9}, {3, 2, 1}, {5, 2, 1}};
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i][0].toInt(), attendu[i][0]) << i;
        EXPECT_EQ(d[i][1].toInt(), attendu[i][1]) << i;
        EXPECT_EQ(d[i][2].toInt(), attendu[i][2]) << i;
    }
    EXPECT_EQ(d[0][3].toString(), "04");
    EXPECT_EQ(d[3][3].toString(), "06");
}

namespace {
// A sealed secret of the stored form, its clear text being that many bytes long.
QString scelle(int octets) {
    return SecretStore::seal(QString(octets, QChar('k')));
}

// A refusal of the database names the field in French and quotes nothing of the value.
void expectRefus(ProcDb& t, const QString& proc, const QVariantMap& in, const QString& champ,
                 const QString& valeur) {
    try {
        t.call(proc, in);
        ADD_FAILURE() << proc.toStdString() << " accepted " << champ.toStdString();
    } catch (const EDatabaseError& e) {
        const QString msg = QString::fromUtf8(e.what());
        EXPECT_TRUE(msg.contains(champ)) << msg.toStdString();
        EXPECT_FALSE(msg.contains(valeur.left(12))) << msg.toStdString();
        EXPECT_FALSE(msg.contains(QStringLiteral("truncation"))) << msg.toStdString();
    }
}
} // namespace

// Mail passwords and the URSSAF client secret arrive sealed and are stored as they came; a
// sealed value wider than its column, or a secret in clear, is refused by name and nothing is
// written.
TEST(ProcImport, SecretsAreStoredSealedOrRefusedByName) {
    ProcDb t;
    // 146 bytes in clear are the most that a column of 255 holds once sealed
    const QString court = scelle(30), long146 = scelle(146), tropLong = scelle(147);
    ASSERT_LE(long146.size(), 255);
    ASSERT_GT(tropLong.size(), 255);
    t.call("IMPORT_PARAM_MAIL_BrvME",
           {{"ID", 1}, {"PASSWORD", court}, {"PASSWORD_POP3", long146}, {"PASSWORD_SMTP", ""}});
    const auto m = t.rows("SELECT PASSWORD, PASSWORD_POP3, PASSWORD_SMTP FROM PARAM_MAIL");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0][0].toString(), court);
    EXPECT_EQ(m[0][1].toString(), long146);
    EXPECT_EQ(m[0][2].toString(), "");
    EXPECT_EQ(SecretStore::unseal(m[0][1].toString()), QString(146, QChar('k')));
    t.call("IMPORT_SERV_PERS_BrvME", {{"ID", 1}, {"CLIENT_ID", "0a1b2c3d"}, {"CLIENT_SECRET", long146}});
    EXPECT_EQ(t.scalar("SELECT CLIENT_SECRET FROM SERV_PERS").toString(), long146);

    struct Cas {
        const char* proc;
        const char* param;
        QString valeur;
        const char* champ;
    };
    const Cas cas[] = {
        {"IMPORT_PARAM_MAIL_BrvME", "PASSWORD", tropLong, "mot de passe du compte"},
        {"IMPORT_PARAM_MAIL_BrvME", "PASSWORD_POP3", tropLong, "mot de passe POP3"},
        {"IMPORT_PARAM_MAIL_BrvME", "PASSWORD_SMTP", QString(600, QChar('s')), "mot de passe SMTP"},
        {"IMPORT_PARAM_MAIL_BrvME", "PASSWORD_SMTP", "motdepasse-en-clair", "mot de passe SMTP"},
        {"IMPORT_SERV_PERS_BrvME", "CLIENT_SECRET", tropLong, "secret client de l'API URSSAF"},
        {"IMPORT_SERV_PERS_BrvME", "CLIENT_SECRET", "0a1b2c3d-4e5f-6789-abcd-ef0123456789",
         "secret client de l'API URSSAF"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.param);
        expectRefus(t, c.proc, {{"ID", 1}, {c.param, c.valeur}}, QString::fromUtf8(c.champ), c.valeur);
    }
    // the rows stored first are untouched
    EXPECT_EQ(t.scalar("SELECT PASSWORD FROM PARAM_MAIL").toString(), court);
    EXPECT_EQ(t.scalar("SELECT CLIENT_SECRET FROM SERV_PERS").toString(), long146);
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

// Each import procedure takes every column of its table under the column's name, so that a
// column added to the schema without its import input is caught here.
TEST(ProcImport, EveryImportTakesEveryColumnOfItsTable) {
    ProcDb t;
    QFile f(QStringLiteral(":/db/schema/manifest.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QMap<QString, QStringList> columns;
    for (const auto& tb : QJsonDocument::fromJson(f.readAll()).object().value("tables").toArray()) {
        QStringList cols;
        for (const auto& c : tb.toObject().value("columns").toArray())
            cols << c.toObject().value("name").toString();
        columns.insert(tb.toObject().value("name").toString(), cols);
    }
    const QMap<QString, QString> shortened = {{"COMM_BQE", "COMMISSION_BQE"},
                                              {"COMM_BQE_VAR", "COMMISSION_BQE_VAR"},
                                              {"CONTACT_CLIENTS", "CONTACT_CLIENT"},
                                              {"CONTACT_FOU", "CONTACT_FOURNISSEUR"},
                                              {"CPINSEE", "CODE_POSTAUX"}};
    int imports = 0;
    for (const auto& r : t.rows("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                "WHERE RDB$PROCEDURE_NAME STARTING WITH 'IMPORT_' "
                                "AND RDB$PROCEDURE_NAME NOT IN ('IMPORT_CLIENTS', 'IMPORT_PRODUITS')")) {
        const QString proc = r[0].toString();
        QString table = proc.mid(7);
        if (table.endsWith(QStringLiteral("_BRVME")))
            table.chop(6);
        table = shortened.value(table, table);
        ASSERT_TRUE(columns.contains(table)) << proc.toStdString();
        QStringList inputs;
        for (const auto& p : t.rows("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                    "WHERE RDB$PROCEDURE_NAME = :P AND RDB$PARAMETER_TYPE = 0",
                                    {{"P", proc}}))
            inputs << p[0].toString();
        for (const QString& c : columns.value(table))
            EXPECT_TRUE(inputs.contains(c)) << proc.toStdString() << " lacks " << c.toStdString();
        ++imports;
    }
    EXPECT_EQ(imports, 63);
}

// The company, the settings and the mail settings are one row each: the row imported takes the
// place of the current one whatever its key. The mail settings keep their route (0 the desktop
// mail program, 1 to 5 the built-in client); a route the program does not know is the first.
TEST(ProcImport, OneRowTablesTakeTheImportedRowInPlaceOfTheirOwn) {
    ProcDb t;
    t.call("IMPORT_ENTREPRISE_BrvME", {{"ENT_RAISOC", "Atelier Lune"}});
    t.call("IMPORT_ENTREPRISE_BrvME", {{"ENT_RAISOC", "Menuiserie Dupré & Fils"}, {"ENT_CP", "97200"}});
    const auto e = t.rows("SELECT ENT_RAISOC, ENT_CP FROM ENTREPRISE");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0][0].toString(), "Menuiserie Dupré & Fils");
    EXPECT_EQ(e[0][1].toString(), "97200");

    t.exec("DELETE FROM PARAM_GENE_APPLI");
    t.exec("INSERT INTO PARAM_GENE_APPLI (ID, PWD) VALUES (1, 'actuel')");
    t.call("IMPORT_PARAM_GENE_APPLI_BrvME", {{"ID", 5}, {"PWD", "ancien"}});
    const auto g = t.rows("SELECT ID, PWD FROM PARAM_GENE_APPLI");
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0][0].toInt(), 5);
    EXPECT_EQ(g[0][1].toString(), "ancien");

    const struct {
        QVariant route;
        int attendu;
    } routes[] = {{0, 0}, {3, 3}, {5, 5}, {QVariant(), 0}, {9, 0}, {-1, 0}};
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route.toString().toStdString());
        t.exec("DELETE FROM PARAM_MAIL");
        t.exec("INSERT INTO PARAM_MAIL (ID, ADR_MAIL) VALUES (1, 'actuel@lune.fr')");
        t.call("IMPORT_PARAM_MAIL_BrvME", {{"ID", r.route}, {"ADR_MAIL", "ancien@dupre.fr"}});
        const auto m = t.rows("SELECT ID, ADR_MAIL FROM PARAM_MAIL");
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0][0].toInt(), r.attendu);
        EXPECT_EQ(m[0][1].toString(), "ancien@dupre.fr");
    }
}
