// A database made by an earlier version of the program is brought to what a new database of
// this version is, keeping its rows; an up-to-date one is left alone.
#include "db/MiseAJourBase.h"
#include "db/CreationBase.h"
#include "db/SchemaScripts.h"
#include "platform/data/FirebirdDriver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using FbDriver::ConnectParams;
using FbDriver::FbConnection;

namespace mise_a_jour {

std::unique_ptr<FbConnection> attacher(const QString& path) {
    ConnectParams p;
    p.database = path;
    return FbConnection::attach(p);
}

QMap<QString, QString> lignes(FbConnection& db, const QString& sql) {
    auto st = db.prepare(sql);
    st->open();
    QMap<QString, QString> r;
    QVariant l[2];
    while (st->fetch(l))
        r.insert(l[0].toString().trimmed(), l[1].toString());
    return r;
}

// What a database is made of: its columns with their types, its indexes, the sources of its
// procedures, functions, triggers and views.
struct Structure {
    QMap<QString, QString> colonnes, index, procedures, fonctions, declencheurs, vues;
    explicit Structure(FbConnection& db) {
        colonnes = lignes(
            db,
            QStringLiteral(
                "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE || "
                "'/' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) || '/' || COALESCE(F.RDB$FIELD_SCALE, 0) FROM "
                "RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
                "COALESCE(R.RDB$SYSTEM_FLAG, "
                "0) = 0"));
        index = lignes(db, QStringLiteral("SELECT RDB$INDEX_NAME, TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        procedures = lignes(db, QStringLiteral("SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM "
                                               "RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        fonctions = lignes(db, QStringLiteral("SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE FROM "
                                              "RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        declencheurs = lignes(db, QStringLiteral("SELECT RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE FROM "
                                                 "RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        vues = lignes(db, QStringLiteral("SELECT RDB$RELATION_NAME, RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE "
                                         "RDB$VIEW_BLR IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    }
};

// The differences of two maps, one line each, for a readable failure.
std::string ecarts(const QMap<QString, QString>& attendu, const QMap<QString, QString>& vu) {
    QStringList r;
    for (auto it = attendu.begin(); it != attendu.end(); ++it)
        if (!vu.contains(it.key()))
            r << QStringLiteral("manque %1").arg(it.key());
        else if (vu.value(it.key()) != it.value())
            r << QStringLiteral("diffère %1").arg(it.key());
    for (auto it = vu.begin(); it != vu.end(); ++it)
        if (!attendu.contains(it.key()))
            r << QStringLiteral("en trop %1").arg(it.key());
    return r.join(QLatin1Char('\n')).toStdString();
}

// The program's scripts as an earlier version had them: a table and its reference rows not
// there yet, a column missing, a narrower text column, an index missing.
QStringList scriptsAnciens(const QTemporaryDir& dossier) {
    QStringList r;
    for (const QString& file : schemaScriptFiles()) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QString texte = QString::fromUtf8(f.readAll());
        if (file.endsWith(QStringLiteral("/10_documents.sql"))) {
            const QRegularExpression table(QStringLiteral("CREATE TABLE PERIODICITE \\(.*?\\);"),
                                           QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(texte.contains(table));
            texte.remove(table);
            const QRegularExpression colonne(QStringLiteral("\\n\\s*DF_RELANCE1\\s+[^\\n]*,"));
            EXPECT_TRUE(texte.contains(colonne));
            texte.remove(colonne);
            const QRegularExpression index(
                QStringLiteral("CREATE DESCENDING INDEX IX_FACTDEV_DF_NUM_DESC[^;]*;"));
            EXPECT_TRUE(texte.contains(index));
            texte.remove(index);
            const QRegularExpression adresse(
                QStringLiteral("(CREATE TABLE FACTDEV \\(.*?CLI_ADR1\\s+)VARCHAR\\(38\\)"),
                QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(texte.contains(adresse));
            texte.replace(adresse, QStringLiteral("\\1VARCHAR(30)"));
        }
        if (file.endsWith(QStringLiteral("/60_settings.sql"))) {
            // The mail ports were small integers.
            const QRegularExpression ports(QStringLiteral("(PORT_(?:POP3|SMTP)\\s+)INTEGER"));
            EXPECT_EQ(texte.count(ports), 2);
            texte.replace(ports, QStringLiteral("\\1SMALLINT"));
        }
        if (file.endsWith(QStringLiteral("/20_parties.sql"))) {
            // A client could carry several notes.
            const QRegularExpression unique(
                QStringLiteral("CREATE UNIQUE INDEX UX_CLI_NOTES_CLI_CODE[^;]*;"));
            EXPECT_TRUE(texte.contains(unique));
            texte.remove(unique);
        }
        if (file.endsWith(QStringLiteral("/10_listes.sql")))
            texte.remove(QRegularExpression(QStringLiteral("INSERT INTO PERIODICITE [^\\n]*\\n")));
        const QString copie =
            dossier.filePath(file.mid(file.indexOf(QStringLiteral("/db/")) + 4).replace('/', '_'));
        QFile c(copie);
        EXPECT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(texte.toUtf8());
        r << copie;
    }
    return r;
}

} // namespace mise_a_jour

using namespace mise_a_jour;

TEST(MiseAJourBase, AnEarlierVersionsDatabaseBecomesWhatANewOneIsAndKeepsItsRows) {
    QTemporaryDir dossier;
    const QString neuve = dossier.filePath(QStringLiteral("NEUVE.GDB"));
    const QString ancienne = dossier.filePath(QStringLiteral("ANCIENNE.GDB"));
    CreerBaseDonnees(neuve);
    CreerBaseDonneesDepuis(ancienne, scriptsAnciens(dossier));
    {
        auto db = attacher(ancienne);
        // a procedure body of the earlier version, and a document whose total it never computed
        db->executeSql(
            QStringLiteral("CREATE OR ALTER PROCEDURE MAJ_MONTANT_FUSION (DF_NUM VARCHAR(15), DF_TYPE "
                           "VARCHAR(2)) AS BEGIN END"));
        db->executeSql(QStringLiteral("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, "
                                      "DF_TYPE_REMISE) VALUES ('FA-1', 'FA', 'C1', '2024-02-01', 999, 'A')"));
        db->executeSql(
            QStringLiteral("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_PU, "
                           "ART_QTE, DF_MNT_LIG, DF_TYPE_REMISE) VALUES ('FA-1', 'FA', 1, 1, 'X', 12.5, "
                           "4, 50, 'A')"));
        db->executeSql(QStringLiteral("UPDATE FACTDEV SET DF_MONTANT = 999"));
        // two notes of one client, written from two workstations
        db->executeSql(QStringLiteral(
            "INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_COMMENTAIRE, CLI_NOTE_RAPPEL) VALUES "
            "('C1', '2024-01-05 09:00:00', '<html><body><p>Rappeler en mars</p></body></html>', 'F')"));
        db->executeSql(QStringLiteral(
            "INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_COMMENTAIRE, CLI_NOTE_RAPPEL, "
            "CLI_NOTE_DATE_ECHEANCE) VALUES ('C1', '2024-02-10 14:30:00', "
            "'<html><body><p>Devis envoyé</p></body></html>', 'T', '2024-03-01')"));
        // the services ceiling of 2020 to 2022 as earlier figures had it, one year forced by the user
        db->executeSql(
            QStringLiteral("UPDATE PERIODES SET SERV_SEUIL = 72500 WHERE ANNEE BETWEEN 2020 AND 2022"));
        db->executeSql(QStringLiteral("UPDATE PERIODES SET FORCER_TAUX = 'T' WHERE ANNEE = 2022"));
        EXPECT_THROW(VerifierBaseProgramme(*db), EBaseEtrangere); // PERIODICITE is missing
        VerifierVersionProgramme(*db);

        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(MettreAJourBase(*db));
        std::printf("[ mise à jour ] %lld ms\n", t.elapsed());
        VerifierBaseProgramme(*db);
        EXPECT_FALSE(MettreAJourBase(*db)); // once only
    }
    auto a = attacher(ancienne);
    auto n = attacher(neuve);
    const Structure sa(*a), sn(*n);
    EXPECT_EQ(ecarts(sn.colonnes, sa.colonnes), "");
    EXPECT_EQ(ecarts(sn.index, sa.index), "");
    EXPECT_EQ(ecarts(sn.procedures, sa.procedures), "");
    EXPECT_EQ(ecarts(sn.fonctions, sa.fonctions), "");
    EXPECT_EQ(ecarts(sn.declencheurs, sa.declencheurs), "");
    EXPECT_EQ(ecarts(sn.vues, sa.vues), "");
    // the new table has its reference rows; the document kept, its total computed
    const QString periodes = QStringLiteral("SELECT PERIODE, LIBELLE FROM PERIODICITE");
    EXPECT_EQ(lignes(*a, periodes), lignes(*n, periodes));
    EXPECT_FALSE(lignes(*a, periodes).isEmpty());
    EXPECT_EQ(lignes(*a, QStringLiteral("SELECT DF_NUM, DF_MONTANT FROM FACTDEV")).value("FA-1").toDouble(),
              50.0);
    // the ceilings not forced take this version's figures; the forced year keeps the user's
    const QMap<QString, QString> plafonds = lignes(
        *a, QStringLiteral("SELECT ANNEE, CAST(SERV_SEUIL AS INTEGER) || '|' || CAST(BIENS_SEUIL AS INTEGER) "
                           "FROM PERIODES WHERE ANNEE BETWEEN 2020 AND 2022"));
    EXPECT_EQ(plafonds.value("2020"), "72600|176200");
    EXPECT_EQ(plafonds.value("2021"), "72600|176200");
    EXPECT_EQ(plafonds.value("2022"), "72500|176200");
    // the two notes are one: the newest with its reminder, the older text after its own
    const QMap<QString, QString> notes =
        lignes(*a, QStringLiteral("SELECT CLI_CODE, CLI_NOTE_RAPPEL || '|' || CLI_NOTE_DATE_CREAT || '|' || "
                                  "CLI_COMMENTAIRE FROM CLI_NOTES"));
    ASSERT_EQ(notes.size(), 1);
    const QString note = notes.value(QStringLiteral("C1"));
    EXPECT_TRUE(note.startsWith(QStringLiteral("T|2024-02-10 14:30:00"))) << note.toStdString();
    EXPECT_LT(note.indexOf(QStringLiteral("Devis envoyé")), note.indexOf(QStringLiteral("Rappeler en mars")));
    EXPECT_GT(note.indexOf(QStringLiteral("Rappeler en mars")), 0);
    EXPECT_EQ(
        lignes(*a, QStringLiteral("SELECT ID, VERSION FROM SCHEMA_VERSION WHERE ID = 2")).value("2").toInt(),
        EmpreinteScriptsBase());
}

TEST(MiseAJourBase, ANewDatabaseIsUpToDate) {
    QTemporaryDir dossier;
    const QString path = dossier.filePath(QStringLiteral("FACTDEV.GDB"));
    CreerBaseDonnees(path);
    auto db = attacher(path);
    EXPECT_FALSE(MettreAJourBase(*db));
}
