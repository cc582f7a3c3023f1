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

// Only the database path is set; the other ConnectParams keep their defaults. The caller owns the
// attachment, which ends with the unique_ptr, so the tests below hold it in an inner block when
// they want it gone before they read the database again.
std::unique_ptr<FbConnection> attacher(const QString& path) {
    ConnectParams p;
    p.database = path;
    return FbConnection::attach(p);
}

// Turns a two-column query into a map: the first column, trimmed, is the key because catalogue
// names come padded with blanks, and the second is kept as text. QMap::insert replaces the value
// of a key already there, so of two rows with the same key only the last remains. A query must
// therefore build a key unique to the row, as ID_EXERCICE || '-' || ID does further down.
QMap<QString, QString> lignes(FbConnection& db, const QString& sql) {
    auto st = db.prepare(sql);
    st->open();
    QMap<QString, QString> r;
    // fetch fills this array, so a query given to lignes selects two columns, no more.
    QVariant l[2];
    while (st->fetch(l))
        r.insert(l[0].toString().trimmed(), l[1].toString());
    return r;
}

// What a database is made of: its columns with their types, its indexes, the sources of its
// procedures, functions, triggers and views.
struct Structure {
    // Each map is keyed by object name, so two databases compare equal whatever the order in which
    // their objects were created.
    QMap<QString, QString> colonnes, index, procedures, fonctions, declencheurs, vues;
    explicit Structure(FbConnection& db) {
        // The key is TABLE.COLUMN and the value type/length/scale, read from the domain behind the
        // column (RDB$FIELD_SOURCE). A column that goes from 30 to 38 characters differs in its
        // middle part alone. COALESCE is needed because one NULL would make the whole
        // concatenation NULL, and a numeric column has no character length. The system flag keeps
        // the engine's own tables out.
        colonnes = lignes(
            db,
            QStringLiteral(
                "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE || "
                "'/' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) || '/' || COALESCE(F.RDB$FIELD_SCALE, 0) FROM "
                "RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
                "COALESCE(R.RDB$SYSTEM_FLAG, "
                "0) = 0"));
        // The value is the table alone: this map tells which indexes exist and on which table, not
        // their columns, direction or uniqueness.
        index = lignes(db, QStringLiteral("SELECT RDB$INDEX_NAME, TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        // The value is the full source text, so a procedure that exists under the right name with
        // an older body still shows as a difference.
        procedures = lignes(db, QStringLiteral("SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM "
                                               "RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        fonctions = lignes(db, QStringLiteral("SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE FROM "
                                              "RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        declencheurs = lignes(db, QStringLiteral("SELECT RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE FROM "
                                                 "RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        // Tables and views share RDB$RELATIONS; only a view has a RDB$VIEW_BLR.
        vues = lignes(db, QStringLiteral("SELECT RDB$RELATION_NAME, RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE "
                                         "RDB$VIEW_BLR IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    }
};

// The differences of two maps, one line each, for a readable failure.
std::string ecarts(const QMap<QString, QString>& attendu, const QMap<QString, QString>& vu) {
    // Empty when the maps are equal, which is why the tests compare the result with "". With {A:1,
    // B:2} expected and {B:3, C:4} seen, it gives "manque A", "diffère B" and "en trop C". The
    // values themselves are left out, since they can be whole procedure sources.
    QStringList r;
    for (auto it = attendu.begin(); it != attendu.end(); ++it)
        if (!vu.contains(it.key()))
            r << QStringLiteral("manque %1").arg(it.key());
        else if (vu.value(it.key()) != it.value())
            r << QStringLiteral("diffère %1").arg(it.key());
    // Looks only for keys that were not expected; a key present on both sides was already compared
    // by the first loop.
    for (auto it = vu.begin(); it != vu.end(); ++it)
        if (!attendu.contains(it.key()))
            r << QStringLiteral("en trop %1").arg(it.key());
    return r.join(QLatin1Char('\n')).toStdString();
}

// The program's scripts as an earlier version had them: a table and its reference rows not
// there yet, a column missing, a narrower text column, an index missing.
QStringList scriptsAnciens(const QTemporaryDir& dossier) {
    // The program's own scripts are only read: the edits go to copies in dossier, and the paths
    // come back in the order of schemaScriptFiles. Nearly all edits first check that their pattern
    // is found, so that a rewording of a script fails the test here instead of leaving the
    // "earlier" database identical to a new one.
    QStringList r;
    for (const QString& file : schemaScriptFiles()) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QString texte = QString::fromUtf8(f.readAll());
        if (file.endsWith(QStringLiteral("/10_documents.sql"))) {
            // The dot has to match line ends as the table spans several lines. The lazy .*? stops
            // at the first ");", so a type such as VARCHAR(20) followed by a comma does not end
            // the match early.
            const QRegularExpression table(QStringLiteral("CREATE TABLE PERIODICITE \\(.*?\\);"),
                                           QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(texte.contains(table));
            texte.remove(table);
            // Takes the line end before the column, then the column up to the last comma of its
            // line, so the remaining list stays valid SQL. It relies on the column being followed
            // by another: without a trailing comma nothing matches and the check below fails.
            const QRegularExpression colonne(QStringLiteral("\\n\\s*DF_RELANCE1\\s+[^\\n]*,"));
            EXPECT_TRUE(texte.contains(colonne));
            texte.remove(colonne);
            const QRegularExpression index(
                QStringLiteral("CREATE DESCENDING INDEX IX_FACTDEV_DF_NUM_DESC[^;]*;"));
            EXPECT_TRUE(texte.contains(index));
            texte.remove(index);
            // The group captures everything from CREATE TABLE FACTDEV to the spaces after
            // CLI_ADR1, and \1 puts it back, so only the length changes, from 38 to 30. Starting
            // from the table's name ties the edit to FACTDEV, even if another table has a column
            // called CLI_ADR1.
            const QRegularExpression adresse(
                QStringLiteral("(CREATE TABLE FACTDEV \\(.*?CLI_ADR1\\s+)VARCHAR\\(38\\)"),
                QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(texte.contains(adresse));
            texte.replace(adresse, QStringLiteral("\\1VARCHAR(30)"));
        }
        if (file.endsWith(QStringLiteral("/60_settings.sql"))) {
            // The mail ports were small integers.
            const QRegularExpression ports(QStringLiteral("(PORT_(?:POP3|SMTP)\\s+)INTEGER"));
            // Counted, not just looked for: the POP3 and the SMTP port must both be found, or one
            // of them would keep its present type unnoticed.
            EXPECT_EQ(texte.count(ports), 2);
            texte.replace(ports, QStringLiteral("\\1SMALLINT"));
        }
        if (file.endsWith(QStringLiteral("/20_parties.sql"))) {
            // A client could carry several notes.
            const QRegularExpression unique(
                QStringLiteral("CREATE UNIQUE INDEX UX_CLI_NOTES_CLI_CODE[^;]*;"));
            // Without this removal the test below could not insert its two notes for client C1, as
            // the unique index would refuse the second.
            EXPECT_TRUE(texte.contains(unique));
            texte.remove(unique);
        }
        // The reference rows must go with their table, otherwise this script would insert into a
        // table that was not created. The pattern ends at the line end, so it expects each INSERT
        // on a line of its own.
        if (file.endsWith(QStringLiteral("/10_listes.sql")))
            texte.remove(QRegularExpression(QStringLiteral("INSERT INTO PERIODICITE [^\\n]*\\n")));
        // The name is the path after "/db/" with its slashes turned into underscores:
        // ".../db/x/10_listes.sql" gives "x_10_listes.sql". Scripts of the same name in different
        // folders thus do not overwrite one another in the single temporary folder.
        const QString copie =
            dossier.filePath(file.mid(file.indexOf(QStringLiteral("/db/")) + 4).replace('/', '_'));
        // Local to the loop body, so the file is flushed and closed before its path is used to
        // create a database.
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
    // Declared first and so destroyed last: the attachments opened further down are closed before
    // the folder and its databases are deleted.
    QTemporaryDir dossier;
    const QString neuve = dossier.filePath(QStringLiteral("NEUVE.GDB"));
    const QString ancienne = dossier.filePath(QStringLiteral("ANCIENNE.GDB"));
    CreerBaseDonnees(neuve);
    // Same creation steps as a database would get from aged scripts, so the two files differ by
    // the edits of scriptsAnciens and by what the block below adds.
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
        // Written again after the line, so that the wrong total stands when the upgrade starts,
        // whatever inserting the line did to it. The line is worth 12.5 × 4 = 50, the total
        // expected at the end.
        db->executeSql(QStringLiteral("UPDATE FACTDEV SET DF_MONTANT = 999"));
        // two notes of one client, written from two workstations
        db->executeSql(QStringLiteral(
            "INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_COMMENTAIRE, CLI_NOTE_RAPPEL) VALUES "
            "('C1', '2024-01-05 09:00:00', '<html><body><p>Rappeler en mars</p></body></html>', 'F')"));
        // This note is the later one and the only one with a reminder and a due date, so the
        // merged note shows which of the two was kept as the base.
        db->executeSql(QStringLiteral(
            "INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_COMMENTAIRE, CLI_NOTE_RAPPEL, "
            "CLI_NOTE_DATE_ECHEANCE) VALUES ('C1', '2024-02-10 14:30:00', "
            "'<html><body><p>Devis envoyé</p></body></html>', 'T', '2024-03-01')"));
        // the services ceiling of 2020 to 2022 as earlier figures had it, one year forced by the user
        db->executeSql(
            QStringLiteral("UPDATE PERIODES SET SERV_SEUIL = 72500 WHERE ANNEE BETWEEN 2020 AND 2022"));
        // Comes after the three years were given 72500: the upgrade should then move 2020 and 2021
        // to 72600 and leave 2022 at 72500.
        db->executeSql(QStringLiteral("UPDATE PERIODES SET FORCER_TAUX = 'T' WHERE ANNEE = 2022"));
        // The same check is run again after the upgrade, where it must not throw; failing here
        // first proves that the upgrade is what made the database acceptable.
        EXPECT_THROW(VerifierBaseProgramme(*db), EBaseEtrangere); // PERIODICITE is missing
        VerifierVersionProgramme(*db);

        QElapsedTimer t;
        t.start();
        // True means that work was done. The call on the same attachment just after must answer
        // false.
        EXPECT_TRUE(MettreAJourBase(*db));
        std::printf("[ mise à jour ] %lld ms\n", t.elapsed());
        VerifierBaseProgramme(*db);
        EXPECT_FALSE(MettreAJourBase(*db)); // once only
    }
    // Read through new attachments, after the one that did the upgrade is closed, so what is
    // compared is what was really committed to the file.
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
    // Two empty maps would also be equal, so the comparison above proves nothing unless there are
    // rows.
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
    // Only the start is compared, since the text of the note follows the date in the same string.
    EXPECT_TRUE(note.startsWith(QStringLiteral("T|2024-02-10 14:30:00"))) << note.toStdString();
    EXPECT_LT(note.indexOf(QStringLiteral("Devis envoyé")), note.indexOf(QStringLiteral("Rappeler en mars")));
    EXPECT_GT(note.indexOf(QStringLiteral("Rappeler en mars")), 0);
    // The row with ID 2 holds the fingerprint of the scripts the database was brought to. The
    // numbering test below sets it to 0 to make the upgrade run again.
    EXPECT_EQ(
        lignes(*a, QStringLiteral("SELECT ID, VERSION FROM SCHEMA_VERSION WHERE ID = 2")).value("2").toInt(),
        EmpreinteScriptsBase());
}

TEST(MiseAJourBase, ANewDatabaseIsUpToDate) {
    QTemporaryDir dossier;
    const QString path = dossier.filePath(QStringLiteral("FACTDEV.GDB"));
    CreerBaseDonnees(path);
    auto db = attacher(path);
    // Creation alone must leave the database in a state the upgrade recognises as current;
    // otherwise a new database would be upgraded as soon as it was made.
    EXPECT_FALSE(MettreAJourBase(*db));
}

// An earlier edition stored payment modes by their label (or their kind) where the program now
// keeps the code: the upgrade writes each as its code, in every table and in a closed year too,
// changes no amount, and leaves a text that is no mode as it was. The expenses of its
// contribution payments, booked without reference nor mode, get both.
TEST(MiseAJourBase, PaymentModesStoredAsLabelsBecomeTheirCodesAndNoFigureMoves) {
    QTemporaryDir dossier;
    const QString ancienne = dossier.filePath(QStringLiteral("ANCIENNE.GDB"));
    CreerBaseDonneesDepuis(ancienne, scriptsAnciens(dossier));
    // Five figures in one text, under a constant key, so lignes returns a single entry.
    // RDB$DATABASE has one row. A SUM over an empty table is NULL and would turn the whole text
    // into NULL, so RECETTE, ACHAT, ECHEANCIER and FACTACT each need at least one row below.
    const QString montants = QStringLiteral(
        "SELECT 'montants', (SELECT SUM(RC_MONTANT) FROM RECETTE) || '|' || (SELECT SUM(AC_MONTANT) FROM "
        "ACHAT) || '|' || (SELECT SUM(AC_MONTANT) FROM ECHEANCIER) || '|' || (SELECT SUM(DF_MONTANT) FROM "
        "FACTACT) || '|' || (SELECT COUNT(*) FROM RECETTE) FROM RDB$DATABASE");
    QString avant;
    {
        auto db = attacher(ancienne);
        // The order counts: the rows of 2023 go in while year 1 is open, and the UPDATE that
        // closes it comes last. The modes are written in several ways on purpose: label, code,
        // lower case, surrounding blanks, label with a term.
        for (const char* sql : {
                 "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) VALUES "
                 "(1, '2023-01-01', '2023-12-31', 'F', 'F', 'M')",
                 "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) VALUES "
                 "(2, '2024-01-01', '2024-12-31', 'F', 'T', 'M')",
                 "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, DF_TYPE_PAIEMENT) VALUES ('C1', 'Dupont', "
                 "'Carte bancaire')",
                 "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, DF_TYPE_PAIEMENT) VALUES ('C2', 'Martin', 'CHQ')",
                 "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, DF_TYPE_PAIEMENT) VALUES ('C3', 'Petit', "
                 "'virement')",
                 "INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC, DF_TYPE_PAIEMENT) VALUES ('F1', "
                 "'Grossiste', "
                 "'Prélèvement')",
                 "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, ID_EXERCICE, "
                 "DF_TYPE_PAIEMENT) VALUES ('FA-1', 'FA', 'C1', '2023-05-02', 120.5, 1, 'Carte bancaire')",
                 "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, ID_EXERCICE, "
                 "DF_TYPE_PAIEMENT) VALUES ('FA-2', 'FA', 'C2', '2024-03-02', 80, 2, 'Chèque à 30 jours')",
                 "INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_MODE_PAIEMENT) VALUES "
                 "('AC-1', 'FA-2', 'C2', 30, 'Chèque')",
                 "INSERT INTO CONTRATS (DF_NUM_CO, CLI_CODE, DF_TYPE_PAIEMENT) VALUES ('CO-1', 'C3', "
                 "'Virement à 30 jours')",
                 "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, RC_TYP_REC, "
                 "RC_PAIEMENT) VALUES (1, 1, 1, '2023-05-10', 120.5, 'RECETTE', 'Carte bancaire')",
                 "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, RC_TYP_REC, "
                 "RC_PAIEMENT) VALUES (1, 2, 1, '2023-06-10', 45.25, 'RECETTE', 'Espèces')",
                 "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, RC_TYP_REC, "
                 "RC_PAIEMENT) VALUES (2, 1, 1, '2024-03-20', 50, 'RECETTE', 'CHQ')",
                 "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, RC_TYP_REC, "
                 "RC_PAIEMENT) VALUES (2, 2, 1, '2024-04-20', 7, 'RECETTE', 'Bitcoin')",
                 "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_PAIEMENT) VALUES (1, 1, "
                 "'2023-07-01', 19.99, 'Prélèvement')",
                 "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_PAIEMENT) VALUES (2, 1, "
                 "'2024-07-01', 5.71, ' carte BANCAIRE ')",
                 "INSERT INTO ECHEANCIER (ID, AC_MONTANT, AC_PAIEMENT) VALUES (1, 19.99, 'Prélèvement')",
                 // a contribution payment booked without reference nor mode
                 "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP) VALUES (1, 2, "
                 "'2023-04-30', 1440, 'CHRGES SOC')",
                 "INSERT INTO RGLT_CHARGES (PERIODE_DU, PERIODE_AU, DATE_RGLT, MNT_CHARGES, ID_AC_CHRG, "
                 "ID_AC_CONT_FORM, ID_AC_FRAIS_CHAMBRE) VALUES ('2023-01-01', '2023-03-31', '2023-04-30', "
                 "1440, 2, 0, 0)",
                 "UPDATE EXERCICES SET EX_CLOTURE = 'T' WHERE ID = 1",
             })
            db->executeSql(QString::fromUtf8(sql));
        // Taken before the upgrade and compared as text afterwards. The receipts inserted add up
        // to 120.5 + 45.25 + 50 + 7 = 222.75 over 4 rows, the purchases to 19.99 + 5.71 + 1440 =
        // 1465.70.
        avant = lignes(*db, montants).value(QStringLiteral("montants"));
        // The upgrade has to rewrite receipts 1-1 and 1-2 although their year is closed, yet the
        // DELETE at the end of the test must be refused. Whatever lets the upgrade write there
        // must not outlast it.
        EXPECT_TRUE(MettreAJourBase(*db));
    }
    auto a = attacher(ancienne);
    // Whole maps are compared, so a row too many or too few fails as well as a wrong code. ' carte
    // BANCAIRE ' must give CB: neither case nor outer blanks count. 'Virement à 30 jours' must
    // give VIR30, not VIR: the term is part of the mode. Purchase 1-2 had no mode; it is tied to
    // its contribution payment by ID_AC_CHRG = 2, whose period gives the reference expected.
    const struct {
        const char* sql;
        QMap<QString, QString> attendu;
    } cas[] = {
        {"SELECT CLI_CODE, DF_TYPE_PAIEMENT FROM CLIENT", {{"C1", "CB"}, {"C2", "CHQ"}, {"C3", "VIR"}}},
        {"SELECT FOU_CODE, DF_TYPE_PAIEMENT FROM FOURNISSEUR", {{"F1", "PREL"}}},
        {"SELECT DF_NUM, DF_TYPE_PAIEMENT FROM FACTDEV", {{"FA-1", "CB"}, {"FA-2", "CHQ30"}}},
        {"SELECT DF_NUM, DF_MODE_PAIEMENT FROM FACTACT", {{"AC-1", "CHQ"}}},
        {"SELECT DF_NUM_CO, DF_TYPE_PAIEMENT FROM CONTRATS", {{"CO-1", "VIR30"}}},
        {"SELECT ID_EXERCICE || '-' || ID, RC_PAIEMENT FROM RECETTE",
         {{"1-1", "CB"}, {"1-2", "ESP"}, {"2-1", "CHQ"}, {"2-2", "Bitcoin"}}},
        {"SELECT ID_EXERCICE || '-' || ID, AC_PAIEMENT FROM ACHAT",
         {{"1-1", "PREL"}, {"1-2", "PREL"}, {"2-1", "CB"}}},
        {"SELECT ID_EXERCICE || '-' || ID, AC_REF FROM ACHAT WHERE AC_TYPE_DEP = 'CHRGES SOC'",
         {{"1-2", "Déclaration du 01/01/2023 au 31/03/2023"}}},
        {"SELECT ID, AC_PAIEMENT FROM ECHEANCIER", {{"1", "PREL"}}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(lignes(*a, QString::fromUtf8(c.sql)), c.attendu) << c.sql;
    // the books' amounts (a document's total is MAJ_MONTANT's, from its lines)
    EXPECT_EQ(lignes(*a, montants).value(QStringLiteral("montants")).toStdString(), avant.toStdString());
    // the labels shown are those of the modes; a text that is no mode is shown as it is
    EXPECT_EQ(lignes(*a, QStringLiteral("SELECT ID_EXERCICE || '-' || ID, LIBELLE_MODE_PAIEMENT(RC_PAIEMENT) "
                                        "FROM RECETTE")),
              (QMap<QString, QString>{
                  {"1-1", "Carte bancaire"}, {"1-2", "Espèces"}, {"2-1", "Chèque"}, {"2-2", "Bitcoin"}}));
    // the closed year is still closed to the program
    EXPECT_THROW(a->executeSql(QStringLiteral("DELETE FROM RECETTE WHERE ID_EXERCICE = 1")), EDBEngineError);
}

// A database whose table of personal-services natures has the numbering of an earlier edition
// of this program ("010" its housework, "210" its childcare below three years): the table becomes
// URSSAF's and the codes its articles and its sales and contract lines carry follow, each keeping
// its nature; a payment request keeps the codes it was sent with. Brought up to date again, a
// database of URSSAF's numbering keeps its codes.
TEST(MiseAJourBase, PersonalServicesNaturesTakeUrssafsNumberingAndTheCodesStoredFollow) {
    QTemporaryDir dossier;
    const QString ancienne = dossier.filePath(QStringLiteral("ANCIENNE.GDB"));
    CreerBaseDonneesDepuis(ancienne, scriptsAnciens(dossier));
    const QString nouvelle = dossier.filePath(QStringLiteral("NOUVELLE.GDB"));
    CreerBaseDonnees(nouvelle);
    // The key joins the code and the activity, so rows sharing a code but not an activity stay
    // apart in the map. COALESCE keeps a NULL activity from making the whole key NULL.
    const QString table = QStringLiteral(
        "SELECT CODE_REF_NATURE || '/' || COALESCE(ACTIVITE, ''), NATURE_PRESTATION_LIB_COURT || "
        "'|' || COALESCE(LIBELLE_ACTIVITE, '') || '|' || CODE_REF_ACTIVITE || '|' || "
        "DROIT_CREDIT_IMPOT FROM SAP_ACTIVITES");
    // The prefixes A, L, C and D keep the rows of the four tables from colliding in one map.
    const QString codes = QStringLiteral(
        "SELECT 'A ' || ART_CODE, SAP_CODE_NATURE FROM ARTICLES UNION ALL SELECT 'L ' || DF_NUM || '-' || "
        "DF_LIG, CODE_NATURE FROM LIGNE_DF UNION ALL SELECT 'C ' || DF_NUM_CO || '-' || DF_LIG, CODE_NATURE "
        "FROM LIGNE_CO UNION ALL SELECT 'D ' || ID, CODE_NATURE FROM SAP_DDE_PAIEMENT_DETAIL_2");
    {
        auto db = attacher(ancienne);
        // The table is emptied and given two natures only, while the lines also use 180 and 270,
        // which are in neither. The new code of such a line cannot be found from the rows of the
        // table alone.
        for (
            const char* sql : {
                "DELETE FROM SAP_ACTIVITES",
                "INSERT INTO SAP_ACTIVITES (CODE_REF_NATURE, CODE_REF_ACTIVITE, NATURE_PRESTATION_LIB_COURT, "
                "NATURE_PRESTATION, DROIT_CREDIT_IMPOT) VALUES ('010', 'SAPD', 'Entretien de la maison et "
                "travaux ménagers', 'Entretien de la maison et travaux ménagers', 'T')",
                "INSERT INTO SAP_ACTIVITES (CODE_REF_NATURE, CODE_REF_ACTIVITE, NATURE_PRESTATION_LIB_COURT, "
                "NATURE_PRESTATION, DROIT_CREDIT_IMPOT) VALUES ('210', 'GE', 'Garde d''enfants de moins de 3 "
                "ans à domicile', 'Garde d''enfants à domicile', 'T')",
                "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, SAP_CODE_NATURE) VALUES ('MEN', 'Ménage', "
                "'010')",
                "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, SAP_CODE_NATURE) VALUES ('GAR', 'Garde', "
                "'210')",
                "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, SAP_CODE_NATURE) VALUES ('AUT', 'Autre', '')",
                "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, CODE_NATURE) VALUES ('FA-1', 'FA', "
                "1, "
                "'MEN', '010')",
                "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, CODE_NATURE) VALUES ('FA-1', 'FA', "
                "2, "
                "'DEP', '270')",
                "INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, ART_CODE, CODE_NATURE) VALUES ('CO-1', 1, 'X', "
                "'180')",
                "INSERT INTO SAP_DDE_PAIEMENT_DETAIL_2 (ID, ORDER_ID, ORDER_ID_DETAIL, CODE_NATURE) VALUES "
                "(1, "
                "1, 1, '010')",
            })
            db->executeSql(QString::fromUtf8(sql));
        EXPECT_TRUE(MettreAJourBase(*db));
    }
    // The codes overlap, so they must be translated in one go: 010 becomes 060 and 210 becomes
    // 010. Done one after the other, 210 to 010 and then 010 to 060, article GAR would end as 060,
    // the housework. 270 is the same in both numberings, an empty code stays empty, and the
    // payment request D 1 keeps 010.
    const QMap<QString, QString> renumerotes{{"A MEN", "060"},    {"A GAR", "010"},    {"A AUT", ""},
                                             {"L FA-1-1", "060"}, {"L FA-1-2", "270"}, {"C CO-1-1", "040"},
                                             {"D 1", "010"}};
    {
        auto a = attacher(ancienne);
        auto n = attacher(nouvelle);
        EXPECT_EQ(lignes(*a, table), lignes(*n, table));
        // Fixes the number of natures too, so that two tables equally empty or cut short cannot
        // pass as equal.
        EXPECT_EQ(lignes(*a, table).size(), 34);
        EXPECT_EQ(lignes(*a, codes), renumerotes);
        // brought up to date again: the published numbering is left as it is
        a->executeSql(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = 0 WHERE ID = 2"));
        // With the stored version back to 0 the upgrade runs in full on codes already converted.
        // Translating them again would send GAR from 010 to 060, so the upgrade has to recognise
        // the numbering it finds, not just the version.
        EXPECT_TRUE(MettreAJourBase(*a));
    }
    auto a = attacher(ancienne);
    EXPECT_EQ(lignes(*a, codes), renumerotes);
    EXPECT_EQ(lignes(*a, table).size(), 34);
}
