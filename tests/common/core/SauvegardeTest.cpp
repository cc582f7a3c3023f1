/*
 * Runs backups and restores on Firebird database files in a test home folder, then checks what the
 * user is told, which rows the live database holds and which files remain. A typical restore test
 * fills the database, backs it up, changes the live data, queues answers, restores and reads the
 * messages and rows. Answers must be queued before the restore, which asks its questions while it
 * runs. AppContext and MessageSeam hold shared state, so tests that loop over cases reset what
 * they check between them.
 */
#include "common/core/ApplicationTerminate.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/TIBBackupThread.h"
#include "db/CreationBase.h"
#include "db/MiseAJourBase.h"
#include "db/SchemaScripts.h"
#include "platform/data/Database.h"
#include "platform/data/DbTypes.h"
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "support/MessageSeamHelpers.h"
#include "support/ProcessusAide.h"
#include "support/SauvegardeFixture.h"
#include "support/ancienne/BaseAncienne.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using FbDriver::FbConnection;

namespace {

// Masks out the file type bits, so the result compares directly with an octal mode such as 0660.
// If stat fails, the test is marked as failed but goes on, and the zeroed structure gives 0.
mode_t svgDroits(const QString& chemin) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(chemin).constData(), &st), 0) << chemin.toStdString();
    return st.st_mode & 07777;
}

// Returns the first column of the first row. With no row the QVariant is invalid, and toInt()
// turns that into 0, so callers that convert at once cannot tell a missing row from a zero.
QVariant svgScalar(FbConnection& db, const QString& sql) {
    auto st = db.prepare(sql);
    st->open();
    // fetch() receives a bare pointer without a length, so the buffer needs a slot for each column
    // of the result, even though only the first is returned.
    std::vector<QVariant> row(st->columns().size());
    const bool found = st->fetch(row.data());
    st->close();
    return found ? row.at(0) : QVariant();
}

} // namespace

// The empty subclass gives these tests their own suite name, while the set-up and the helpers stay
// in the fixture.
class Sauvegarde : public SauvegardeFixture {};

TEST_F(Sauvegarde, BackupFileNamesCarryTheDatabaseVersionAndOneMoment) {
    TIBBackupThread t;
    t.Init();
    t.Base = "/data/FACTDEV.GDB";
    t.Version = kVersionSauvegarde;
    // The 900 milliseconds are dropped, not rounded up: 14:03:59.900 must give 140359 in each
    // name.
    const QDateTime m(QDate(2024, 3, 15), QTime(14, 3, 59, 900));
    EXPECT_EQ(t.NomsFichiers(m), QStringList{"FACTDEV-2024-Update-3.08-20240315-140359.fbk"});
    // Two volumes add two .gbk names after the .fbk one: the first has no volume suffix and the
    // second ends in -2. The .gbk names join date and time with an underscore, where the .fbk name
    // uses a hyphen.
    t.NbVolumes = 2;
    EXPECT_EQ(t.NomsFichiers(m),
              (QStringList{"FACTDEV-2024-Update-3.08-20240315-140359.fbk", "FACTDEV-20240315_140359.gbk",
                           "FACTDEV-20240315_140359-2.gbk"}));
    t.NbVolumes = 0;
    // A server location with a Windows path: host, drive and folders must all be dropped, which
    // needs the backslash treated as a separator even where the system does not use it.
    t.Base = "serveur:C:\\BRV-AE\\FACTDEV.GDB";
    EXPECT_EQ(t.NomsFichiers(m).first(), "FACTDEV-2024-Update-3.08-20240315-140359.fbk");
    EXPECT_EQ(t.Utilisateur, "SYSDBA");
}

// Restores the older of two backups. C2 was added after it and C3 later still, so only C1 may come
// back, although C1 itself was deleted from the live database in between.
TEST_F(Sauvegarde, RestoreGivesTheBackupsRowsAndKeepsEveryHistoryRow) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    const QString premiere = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    ASSERT_TRUE(QFileInfo::exists(dossierSvg + premiere));
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C2', 'Martin')");
    const QString seconde = sauvegarder(QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0)));
    executer("DELETE FROM CLIENT WHERE CLI_CODE = 'C1'");
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C3', 'Durand')");

    const QDateTime maintenant(QDate(2024, 3, 5), QTime(9, 30, 0));
    // Holds the program's clock still for this test, so that the restore date it writes can be
    // compared exactly.
    ScopedMember horloge(AppContext.fixedNow, maintenant);
    RestaurerSauvegarde(idDe(premiere), dossierSvg, premiere);

    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "La restauration s'est terminée avec succès"));
    EXPECT_TRUE(Application::Terminated()); // nothing read from the former database lives on
    EXPECT_EQ(fermetures, 1);
    EXPECT_EQ(ouvertures, 1);
    EXPECT_EQ(clients(), QStringList{"C1"});
    const auto historique = [&] {
        auto db = ouvrir();
        return LireHistoriqueSauvegardes(*db);
    }();
    // A backup is taken before its own history row is written, so the first one holds neither row.
    // Both have to be carried over from the database being replaced.
    ASSERT_EQ(historique.size(), 2); // the restored backup's own row and the later one
    // The history is read newest first: index 0 is the backup of 2 March, index 1 the one of 1
    // March that was restored.
    EXPECT_EQ(historique[0].NOM_FIC, seconde);
    EXPECT_EQ(historique[1].NOM_FIC, premiere);
    EXPECT_EQ(historique[1].DATE_REST, ToWallClock(maintenant)); // as the clock showed it
    EXPECT_FALSE(historique[0].DATE_REST.isValid());
    auto db = ouvrir();
    EXPECT_EQ(svgScalar(*db, "SELECT SVG_DATE_DERN_REST FROM PARAM_GENE_APPLI").toDateTime(),
              ToWallClock(maintenant));
    db->close();
    sansFichiersDeTravail();

    // The next backup gets an identifier of its own.
    const QString troisieme = sauvegarder(QDateTime(QDate(2024, 3, 6), QTime(10, 0, 0)));
    // The restored data knows neither earlier identifier. Numbering that simply resumed from the
    // backup's state could give one already held by a carried-over row, so the new one must exceed
    // both.
    EXPECT_GT(idDe(troisieme), std::max(idDe(premiere), idDe(seconde)));
}

TEST_F(Sauvegarde, ACorruptBackupLeavesTheDatabaseAsItWasAndSaysSo) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    // The name follows the pattern of a backup, so the refusal has to come from the content: 50000
    // identical bytes.
    const QString nom = "FACTDEV-2024-Update-3.08-20240301-100000.fbk";
    {
        QFile f(dossierSvg + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(50000, '\x5a'));
    }
    const QByteArray avant = [] {
        QFile f(CheminBaseAlias());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    MessageSeam::queueAnswer(true);
    // Identifier 0 means a file without a history row. Such a restore asks for confirmation first,
    // hence the queued answer and two messages, the question and then the error.
    RestaurerSauvegarde(0, dossierSvg, nom);

    ASSERT_EQ(MessageSeam::shown().size(), 2);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::InfoAsk);
    const QString erreur = MessageSeam::shown()[1].text;
    EXPECT_TRUE(
        erreur.startsWith("Une erreur s'est produite lors de la restauration des données, veuillez "
                          "contacter Brevalis à contact@brevalis.fr<BR>Vos données n'ont pas été modifiées."))
        << erreur.toStdString();
    EXPECT_TRUE(
        erreur.endsWith("« " + dossierSvg + nom + " » est incomplet ou n'est pas une sauvegarde lisible."))
        << erreur.toStdString(); // the reason, in French
    EXPECT_FALSE(Application::Terminated());
    EXPECT_EQ(clients(), QStringList{"C1"});
    QFile f(CheminBaseAlias());
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.size(), avant.size());
    sansFichiersDeTravail();
    // Failure must still end with the connections opened again, this time on the data that was
    // there before.
    EXPECT_EQ(ouvertures, 1);
}

TEST_F(Sauvegarde, RestoreOverAnUnreadableDatabaseKeepsTheHistoryTheBackupHolds) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    const QString premiere = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    const QString seconde = sauvegarder(QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0))); // holds the first row
    {
        // Overwrites the whole live database with a repeated byte. Its history can no longer be
        // read, so there is nothing to carry over and only the rows inside the backup remain.
        QFile f(CheminBaseAlias());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(65536, '\x5a'));
    }
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    MessageSeam::queueAnswer(true);
    RestaurerSauvegarde(0, dossierSvg, seconde);

    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "La restauration s'est terminée avec succès"));
    EXPECT_EQ(clients(), QStringList{"C1"});
    auto db = ouvrir();
    const auto historique = LireHistoriqueSauvegardes(*db);
    // The second backup holds the first one's row but not its own, which was written afterwards
    // and lost with the overwritten database. That leaves one entry, not two.
    ASSERT_EQ(historique.size(), 1);
    EXPECT_EQ(historique[0].NOM_FIC, premiere);
    // The restore date is kept in the settings row even though no history row stands for the
    // backup that was restored.
    EXPECT_EQ(svgScalar(*db, "SELECT SVG_DATE_DERN_REST FROM PARAM_GENE_APPLI").toDateTime(),
              WallClock(QDate(2024, 3, 5), QTime(9, 30, 0)));
    db->close();
    sansFichiersDeTravail();
}

// C2 is added after both backups, so finding C1 and C2 together after a case shows that neither
// backup replaced the live data.
TEST_F(Sauvegarde, RestoresThatCannotRunChangeNothing) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    // This backup carries another version label than the default one. The first case relies on it:
    // the restore must stop at that label with a single message.
    const QString sap =
        sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)), "Altora+-2024-Update-3.08");
    const QString me = sauvegarder(QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0)));
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C2', 'Martin')");
    struct Cas {
        const char* nom;
        std::function<void()> action;
        // The beginnings of the expected messages, in order. The list is complete, so an extra
        // message fails the case just as a missing one does.
        QStringList textes;
    } cas[] = {
        {"companion row",
         [&] { RestaurerSauvegarde(idDe(sap), dossierSvg, sap); },
         {"La version du fichier de sauvegarde est antérieure à votre version de Brevalis ME Altora TVA. Si "
          "vous "
          "souhaitez restaurer cette sauvegarde, contactez Brevalis à contact@brevalis.fr"}},
        {"folder gone",
         [&] { RestaurerSauvegarde(idDe(me), home.root() + "/absent/", me); },
         {"Répertoire de sauvegarde inexistant - Restauration impossible"}},
        {"history file gone",
         [&] { RestaurerSauvegarde(idDe(me), dossierSvg, "FACTDEV-x-20200101-000000.fbk"); },
         {"Impossible de trouver le fichier de sauvegarde"}},
        {"row gone",
         [&] { RestaurerSauvegarde(999, dossierSvg, me); },
         {"Impossible de trouver le fichier de sauvegarde"}},
        {"declined",
         [&] { RestaurerSauvegarde(0, dossierSvg, me); },
         {"ATTENTION, Avant de lancer la restauration des données, assurez-vous que votre fichier de "
          "sauvegarde "
          "correspond à cette version d'Brevalis ME (Altora + 2024-Update-3.08)"}},
        {"file gone",
         [&] {
             // A yes is queued here and not in the declined case above, where the unanswered
             // question counts as a refusal. The restore therefore gets past the warning, then
             // reports the missing file and the failure: three messages in all.
             MessageSeam::queueAnswer(true);
             RestaurerSauvegarde(0, dossierSvg, "absent.fbk");
         },
         {"ATTENTION", "Impossible de trouver le fichier de sauvegarde", "Une erreur s'est produite"}},
        {"another attachment",
         [&] {
             // The local variable keeps this attachment open for the whole call, which is what the
             // restore must notice.
             auto autre = ouvrir(); // the companion, or a second workstation
             RestaurerSauvegarde(idDe(me), dossierSvg, me);
         },
         {"La restauration est impossible tant qu'un autre programme utilise la base de données"}},
    };
    for (const Cas& c : cas) {
        MessageSeam::clear();
        // Messages and both counters would add up from one case to the next, so they start afresh
        // before each action.
        fermetures = ouvertures = 0;
        c.action();
        const auto& shown = MessageSeam::shown();
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(shown.size(), c.textes.size()) << c.nom;
        for (int i = 0; i < c.textes.size(); ++i)
            EXPECT_TRUE(shown[i].text.startsWith(c.textes[i]))
                << c.nom << ": " << shown[i].text.toStdString();
        EXPECT_EQ(clients(), (QStringList{"C1", "C2"})) << c.nom;
        // Even a restore that stops early closes the connections once and opens them once. An
        // unmatched close would leave the program without its database.
        EXPECT_EQ(fermetures, 1) << c.nom;
        EXPECT_EQ(ouvertures, 1) << c.nom;
        EXPECT_FALSE(Application::Terminated()) << c.nom;
        sansFichiersDeTravail();
    }
}

TEST_F(Sauvegarde, ARestoreOnADatabaseServerIsRefusedAndChangesNothing) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    const QString a = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    // The host/port:path form of Firebird makes the same folder count as one on a server. It is
    // set after the backup, so only the restore meets it.
    UserSettings::open()->setValue("Version/Data",
                                   "127.0.0.1/1:" + QFileInfo(CheminBaseAlias()).absolutePath());
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    RestaurerSauvegarde(0, dossierSvg, a);
    // Removed before the first ASSERT, which could leave the test at once, and before clients(),
    // which has to open the local file again.
    UserSettings::open()->remove("Version/Data");

    ASSERT_EQ(MessageSeam::shown().size(), 2);
    const QString erreur = MessageSeam::shown()[1].text;
    EXPECT_TRUE(erreur.contains("Vos données n'ont pas été modifiées.")) << erreur.toStdString();
    EXPECT_TRUE(erreur.contains("serveur")) << erreur.toStdString();
    EXPECT_FALSE(Application::Terminated());
    EXPECT_EQ(clients(), QStringList{"C1"});
    sansFichiersDeTravail();
}

TEST_F(Sauvegarde, ABackupOfAnotherDatabaseIsRefusedAndTheDatabaseKept) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    struct Cas {
        const char* base;
        std::function<void(FbConnection&)> preparer; // on a copy of the program's database
        const char* raison;
    } cas[] = {
        {"AUTRE.FDB", nullptr, "n'indique pas de version de schéma"},
        {"RECENTE.FDB",
         [](FbConnection& db) {
             // One above the version this program knows is enough for the backup to count as
             // newer.
             db.executeSql(QString("UPDATE SCHEMA_VERSION SET VERSION = %1").arg(kSchemaVersion + 1));
         },
         "version plus récente"},
        {"INCOMPLETE.FDB", [](FbConnection& db) { db.executeSql("DROP TABLE PARAM_PROMO"); },
         "tables de Brevalis ME : PARAM_PROMO."},
    };
    for (const Cas& c : cas) {
        const QString autre = home.root() + "/" + c.base;
        // A null preparer selects the foreign database. The other cases start from a copy of the
        // model, so that the single change made to it is the only reason for the refusal.
        if (c.preparer) {
            ASSERT_TRUE(QFile::copy(SauvegardeModele(), autre));
            // QFile::copy carries the source's permissions over. Write access for the owner is set
            // explicitly, since the copy is about to be altered.
            QFile::setPermissions(autre, QFile::ReadOwner | QFile::WriteOwner);
            auto db = FbConnection::attach({autre});
            c.preparer(*db);
            db->close();
        } else {
            // Another program's database, with a client table of its own.
            auto db = FbConnection::create({autre});
            db->executeSql("CREATE TABLE CLIENT (CLI_CODE VARCHAR(7), NOM VARCHAR(40))");
            db->executeSql("CREATE TABLE STOCK_MAGASIN (REF VARCHAR(20), QTE INTEGER)");
            db->executeSql("INSERT INTO CLIENT VALUES ('X9', 'Autre')");
            db->close();
        }
        const QString nom = sauvegarderBase(autre);
        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        // With identifier 0 no history row can turn the file away, so the refusal has to come from
        // the schema found in the backup. The foreign database even has a CLIENT table, so that
        // table alone must not be taken as proof.
        RestaurerSauvegarde(0, dossierSvg, nom);

        // The confirmation comes first and the refusal second. The ASSERT makes sure index 1
        // exists before it is read.
        ASSERT_EQ(MessageSeam::shown().size(), 2) << c.base;
        const auto& refus = MessageSeam::shown()[1];
        EXPECT_EQ(refus.kind, MessageSeam::Kind::Erreur) << c.base;
        EXPECT_TRUE(
            refus.text.startsWith("Le fichier choisi n'est pas une sauvegarde de la base de données de "
                                  "Brevalis ME : la restauration est refusée.<BR>Vos données n'ont "
                                  "pas été modifiées."))
            << refus.text.toStdString();
        EXPECT_TRUE(refus.text.contains(QString::fromUtf8(c.raison))) << refus.text.toStdString();
        EXPECT_FALSE(shownContains(MessageSeam::Kind::Info, "La restauration s'est terminée avec succès"));
        EXPECT_FALSE(Application::Terminated()) << c.base;
        EXPECT_EQ(clients(), QStringList{"C1"}) << c.base;
        auto db = ouvrir();
        // The RECENTE.FDB backup holds kSchemaVersion + 1, so the unchanged value here shows that
        // its contents never reached the live database.
        EXPECT_EQ(svgScalar(*db, "SELECT VERSION FROM SCHEMA_VERSION WHERE ID = 1").toInt(), kSchemaVersion);
        db->close();
        sansFichiersDeTravail();
    }
}

// A backup made by an earlier version, before a table of this one existed: restored, then
// brought to this version's tables and procedures, its rows kept.
TEST_F(Sauvegarde, ABackupOfAnEarlierVersionIsRestoredAndBroughtUpToDate) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    const QString ancienne = home.root() + "/ANCIENNE.FDB";
    ASSERT_TRUE(QFile::copy(CheminBaseAlias(), ancienne));
    QFile::setPermissions(ancienne, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto db = FbConnection::attach({ancienne});
        db->executeSql("DROP TABLE PERIODICITE");
        // Only row 2 goes. Row 1 holds the schema version, without which a backup is refused, as
        // AUTRE.FDB is in the test above. Unlike PARAM_PROMO there, the table missing here must be
        // created again and not be a reason to refuse.
        db->executeSql("DELETE FROM SCHEMA_VERSION WHERE ID = 2");
        db->close();
    }
    const QString nom = sauvegarderBase(ancienne);
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    RestaurerSauvegarde(0, dossierSvg, nom);

    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "La restauration s'est terminée avec succès"))
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(clients(), QStringList{"C1"});
    auto db = ouvrir();
    // The backup has no PERIODICITE data to bring back, so the eight rows must come from the
    // update itself; an empty new table would not do.
    EXPECT_EQ(svgScalar(*db, "SELECT COUNT(*) FROM PERIODICITE").toInt(), 8);
    EXPECT_TRUE(BaseAJour(*db));
    db->close();
    sansFichiersDeTravail();
}

TEST_F(Sauvegarde, BackupsAndTheRestoredDatabaseGetTheDatabasesPermissions) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    // A file created with mode 0666 under the common umask 022 would end up as 0644, so finding
    // 0660 on the backup points to the database's own mode.
    ASSERT_EQ(::chmod(QFile::encodeName(CheminBaseAlias()).constData(), 0660), 0);
    const QString a = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    EXPECT_EQ(svgDroits(dossierSvg + a), 0660u);

    RestaurerSauvegarde(idDe(a), dossierSvg, a);
    ASSERT_TRUE(shownContains(MessageSeam::Kind::Info, "La restauration s'est terminée avec succès"));
    // The restored database is a new file that takes the former one's place, so the mode does not
    // survive by itself and has to be given to it.
    EXPECT_EQ(svgDroits(CheminBaseAlias()), 0660u);

    // A database readable by its owner only gives backups readable by its owner only.
    ASSERT_EQ(::chmod(QFile::encodeName(CheminBaseAlias()).constData(), 0600), 0);
    EXPECT_EQ(svgDroits(dossierSvg + sauvegarder(QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0)))), 0600u);
}

// Recreates by hand what a restore leaves on disk when it is killed at different stages. After
// each cleaning the client row must still be readable under the database's usual name.
TEST_F(Sauvegarde, WhatAnInterruptedRestoreLeftIsSetRightBeforeTheDatabaseOpens) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    const QString base = CheminBaseAlias();
    // The first suffix marks the new file while it is being written, the second the former
    // database during the swap. What the cleaning must do depends on which of them exist and on
    // whether the database itself is there.
    const QString partielle = base + ".restauration", precedente = base + ".avant-restauration";
    auto ecrire = [](const QString& chemin) {
        QFile f(chemin);
        // A fatal assertion needs a function that returns void, and it leaves only this lambda,
        // not the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x11'));
    };

    // The restore was killed while the engine wrote the new file.
    ecrire(partielle);
    NettoyerRestaurationInterrompue(base);
    EXPECT_FALSE(QFileInfo::exists(partielle));
    EXPECT_EQ(clients(), QStringList{"C1"});

    // Killed during the swap, while the database had a second name.
    ASSERT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(precedente).constData()), 0);
    NettoyerRestaurationInterrompue(base);
    EXPECT_FALSE(QFileInfo::exists(precedente));
    EXPECT_EQ(clients(), QStringList{"C1"});

    // Killed after the database was moved aside (a file system without links): it comes back,
    // rather than a new empty database being made in its place.
    ASSERT_TRUE(QFile::rename(base, precedente));
    // An unfinished file is placed beside the moved database, to check that the former database
    // gets its name back and the partial one is thrown away.
    ecrire(partielle);
    NettoyerRestaurationInterrompue(base);
    EXPECT_FALSE(QFileInfo::exists(partielle));
    EXPECT_FALSE(QFileInfo::exists(precedente));
    EXPECT_EQ(clients(), QStringList{"C1"});

    // A former database of its own beside a whole one is the user's: it stays.
    ASSERT_TRUE(QFile::copy(base, precedente));
    NettoyerRestaurationInterrompue(base);
    EXPECT_TRUE(QFileInfo::exists(precedente));
    QFile::remove(precedente);
}

TEST_F(Sauvegarde, ServerPasswordThatCannotBeReadStopsTheRestoreWithHowToRecover) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    const QString a = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    motDePasseServeurIllisible();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    RestaurerSauvegarde(0, dossierSvg, a);
    // A single message, and of the error kind: the restore stops before it asks for confirmation,
    // so the queued yes is never used.
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
    EXPECT_TRUE(MessageSeam::shown()[0].text.contains("Supprimez ce fichier"))
        << MessageSeam::shown()[0].text.toStdString();
    // Compared with each other and not with 1, since the restore may stop before it closes
    // anything. Whatever was closed must have been opened again.
    EXPECT_EQ(fermetures, ouvertures);
    // The location setting is cleared so that clients() opens the local database.
    UserSettings::open()->remove("Version/Data");
    EXPECT_FALSE(Application::Terminated());
    EXPECT_EQ(clients(), QStringList{"C1"});
    sansFichiersDeTravail();
}

TEST_F(Sauvegarde, OnlyBackupFilesOfTheBackupFolderAreDeleted) {
    const QString nom = "FACTDEV-2024-Update-3.08-20240301-100000.fbk";
    auto creer = [](const QString& path) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
    };
    const QString ailleurs = home.root() + "/ailleurs/";
    QDir().mkpath(ailleurs);
    creer(dossierSvg + nom);
    // The same valid name in another folder: the name alone must not be enough for the file to be
    // deleted.
    creer(ailleurs + nom);
    // The reverse case, the right folder but a name that is not a backup's.
    creer(dossierSvg + "FACTDEV.GDB.copie");
    QString raison;
    EXPECT_FALSE(SupprimerFichierSauvegarde(ailleurs, nom, &raison));
    EXPECT_TRUE(QFileInfo::exists(ailleurs + nom));
    EXPECT_FALSE(raison.isEmpty());
    // Here the folder argument climbs out through "..", and further down the file name does. In
    // both cases the file that would be reached must still exist afterwards.
    EXPECT_FALSE(SupprimerFichierSauvegarde(dossierSvg + "../ailleurs", nom));
    EXPECT_TRUE(QFileInfo::exists(ailleurs + nom));
    EXPECT_FALSE(SupprimerFichierSauvegarde(dossierSvg, "FACTDEV.GDB.copie"));
    EXPECT_FALSE(SupprimerFichierSauvegarde(dossierSvg, "../ailleurs/" + nom));
    EXPECT_TRUE(QFileInfo::exists(ailleurs + nom));
    EXPECT_TRUE(
        SupprimerFichierSauvegarde(dossierSvg.chopped(1), nom)); // with or without the final separator
    EXPECT_FALSE(QFileInfo::exists(dossierSvg + nom));
    EXPECT_TRUE(SupprimerFichierSauvegarde(dossierSvg, nom)); // already gone
    // A former backup folder: its row may go once its file is gone, but not while the folder
    // cannot be seen (a disk not plugged in).
    const QString autreNom = "FACTDEV-2024-Update-3.08-20240302-100000.fbk";
    // This folder was refused above while it held the named file. Now the name is absent from it,
    // so success means there is nothing left to delete.
    EXPECT_TRUE(SupprimerFichierSauvegarde(ailleurs, autreNom));
    EXPECT_FALSE(SupprimerFichierSauvegarde(home.root() + "/disque-absent/", autreNom));
    // The extension may be in capitals, and the part between the base name and the date is not
    // tied to one version: a plain x will do.
    for (const char* ok :
         {"FACTDEV-2024-Update-3.08-20240301-100000.fbk", "FACTDEV-2023-x-20231231-235959.FBK"})
        EXPECT_TRUE(NomFichierSauvegardeValide(ok)) << ok;
    // These names fail for different reasons: no date, no part between base name and date, a slash
    // or backslash, or text after the extension.
    for (const char* ko : {"FACTDEV.GDB", "FACTDEV-20240301-100000.fbk", "a/b-c-20240301-100000.fbk",
                           "FACTDEV-2024-20240301-100000.fbk.exe", "..\\x-y-20240301-100000.fbk"})
        EXPECT_FALSE(NomFichierSauvegardeValide(ko)) << ko;
}

TEST_F(Sauvegarde, ASealedSecretReadsBackAndLeavesNoTraceInTheDatabaseNorItsBackup) {
    const QString secret = QStringLiteral("Mot-de-passe-SMTP-très-secret-2024");
    {
        auto db = ouvrir();
        auto ins = db->prepare("INSERT INTO PARAM_MAIL (ID, PASSWORD_SMTP) VALUES (1, :P)");
        // The value is sealed before it reaches the database, so the plain text is never part of
        // the inserted record.
        ins->setParam("P", SecretStore::seal(secret));
        ins->execute();
    }
    const QString nom = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    auto db = ouvrir();
    const QString stocke = svgScalar(*db, "SELECT PASSWORD_SMTP FROM PARAM_MAIL").toString();
    db->close();
    EXPECT_EQ(SecretStore::unseal(stocke), secret);
    auto contenu = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    };
    for (const QString& fichier : {CheminBaseAlias(), dossierSvg + nom}) {
        const QByteArray octets = contenu(fichier);
        // Without this check an empty read would let the two searches below pass for nothing.
        EXPECT_GT(octets.size(), 0);
        EXPECT_FALSE(octets.contains(secret.toUtf8())) << fichier.toStdString();
        // A password that was merely encoded would escape the plain search, so its Base64 form is
        // looked for too.
        EXPECT_FALSE(octets.contains(secret.toUtf8().toBase64())) << fichier.toStdString();
        // The sealed form is there. The engine and the backup pack records (runs of a repeated
        // byte are folded, literal stretches are cut every 127 bytes), so the stored text may be
        // split: look for its pieces, one of which always lies whole in the file.
        bool unMorceau = false;
        // Only whole pieces of 20 characters are tried: a stored text of 50 gives those at 0 and
        // 20, and the last 10 characters are left out. One match is enough.
        for (int debut = 0; debut + 20 <= stocke.size(); debut += 20)
            unMorceau = unMorceau || octets.contains(stocke.mid(debut, 20).toLatin1());
        EXPECT_TRUE(unMorceau) << fichier.toStdString();
    }
}

TEST_F(Sauvegarde, RestoreClosesTheProgramsConnectionsAndOpensThemAgainOnTheRestoredData) {
    // The program's own connections, as at run time.
    ScopedMember fermer(AppContext.closeConnections, std::function<void()>());
    // With both handlers empty, nothing in the test closes or reopens the database, so the restore
    // has to do it by itself.
    ScopedMember rouvrir(AppContext.openConnections, std::function<void()>());
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    const QString a = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C2', 'Martin')");
    TDatabase principale;
    principale.SetLocation(CheminBaseAlias());
    // Left open on purpose. Unless the restore closes it first, it is one more attachment, and an
    // attachment blocks the restore, as an earlier test shows.
    principale.Open();
    RestaurerSauvegarde(idDe(a), dossierSvg, a);
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "La restauration s'est terminée avec succès"));
    ASSERT_TRUE(principale.Connected());
    // Read through the same object that was open before. C2 was added after the backup, so 1 and
    // not 2 shows that this connection now reads the restored file.
    EXPECT_EQ(svgScalar(principale.Connection(), "SELECT COUNT(*) FROM CLIENT").toInt(), 1);
}

// The program's own tables: the history and the settings row as the schema makes them.
TEST(SauvegardeBaseReelle, RestoreOfTheProgramsDatabaseCarriesItsHistoryAndRecordsTheRestore) {
    TempHome home;
    // A successful restore ends the program. The empty handler keeps the test process running, so
    // the checks after it can be made.
    ScopedMember fin(AppContext.terminateHandler, [] {});
    const QString dossier = home.root() + "/svg/";
    QDir().mkpath(dossier);
    UserSettings::open()->setValue("Chemins/Sauvegarde", dossier);
    QStringList tables;
    // Only the scripts under /schema/ are run, and the settings row is inserted by hand below,
    // because the restore date needs a row to be written to.
    for (const QString& f : schemaScriptFiles())
        if (f.contains("/schema/"))
            tables << f;
    CreerBaseDonneesDepuis(CheminBaseAlias(), tables);
    auto db = FbConnection::attach({CheminBaseAlias()});
    db->executeSql("INSERT INTO PARAM_GENE_APPLI (ID) VALUES (1)");
    db->executeSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    db->close();

    TIBBackupThread t;
    t.Init();
    t.Repertoire = dossier;
    t.Base = CheminBaseAlias();
    t.Version = kVersionSauvegarde;
    t.Resume();
    // The backup runs in its own thread. Its result, error text, messages and file name are read
    // only after this wait.
    t.Attendre();
    ASSERT_TRUE(t.Resultat) << t.Erreur.toStdString();
    EXPECT_GT(t.Messages.size(), 10);
    db = FbConnection::attach({CheminBaseAlias()});
    auto ins = db->prepare("INSERT INTO SAUVEGARDE (ID, DATE_SVG, VERSION_APP, VERSION_MOT, CHEMIN, NOM_FIC) "
                           "VALUES (0, CURRENT_TIMESTAMP, :V, :V, :C, :N)");
    ins->setParam("V", kLibelleHistoriqueSauvegarde);
    ins->setParam("C", dossier);
    ins->setParam("N", t.NomFichier);
    ins->execute();
    // The row was inserted with ID 0, but the identifier is read back and not assumed, in case the
    // database assigns its own.
    const int id = svgScalar(*db, "SELECT ID FROM SAUVEGARDE").toInt();
    // No client is left in the live database, so the one counted at the end can only come from the
    // backup.
    db->executeSql("DELETE FROM CLIENT");
    db->close();

    RestaurerSauvegarde(id, dossier, t.NomFichier);
    EXPECT_TRUE(Application::Terminated());
    db = FbConnection::attach({CheminBaseAlias()});
    EXPECT_EQ(svgScalar(*db, "SELECT COUNT(*) FROM CLIENT").toInt(), 1);
    EXPECT_EQ(svgScalar(*db, "SELECT COUNT(*) FROM SAUVEGARDE WHERE DATE_REST IS NOT NULL").toInt(), 1);
    // The join matches on the two stored dates, so a count of 1 means that the history row and the
    // settings row carry exactly the same moment.
    EXPECT_EQ(svgScalar(*db, "SELECT COUNT(*) FROM PARAM_GENE_APPLI P JOIN SAUVEGARDE S ON S.DATE_REST = "
                             "P.SVG_DATE_DERN_REST")
                  .toInt(),
              1);
    // The page size the database was made with is kept.
    EXPECT_EQ(svgScalar(*db, "SELECT MON$PAGE_SIZE FROM MON$DATABASE").toInt(), 16384);
}

// Real backups made by the program, whole, cut short, altered, and others' backups: each is
// restored, or refused with its reason and the live database left as it was (its rows, its
// constraints, and the engine's validation clean).
TEST_F(Sauvegarde, EachBackupIsRestoredOnlyWhenWholeOrRefusedWithTheDatabaseUntouched) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Menuiserie Quatrevingt')");
    executer("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE) VALUES ('FA-2024-00001', 'FA', 1, "
             "'C1')");
    const QString nom = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    ASSERT_TRUE(QFileInfo::exists(dossierSvg + nom + ".sha256"));
    EXPECT_EQ(EmpreinteSauvegardeConforme(dossierSvg + nom), true);
    const QByteArray octets = [&] {
        QFile f(dossierSvg + nom);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    // From here the live name differs from the backup's, so the name read after each case tells
    // which of the two databases is in place.
    executer("UPDATE CLIENT SET CLI_RAISOC = 'Après la sauvegarde'");
    const QString etat = home.root() + "/etat.fdb";
    // A copy of this starting state is put back after each case, so that a successful restore does
    // not change what the next one begins with.
    ASSERT_TRUE(QFile::copy(CheminBaseAlias(), etat));
    const auto contraintes = [&] {
        auto db = ouvrir();
        return svgScalar(*db, "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS").toInt();
    };
    const int contraintesAvant = contraintes();
    const QString ancienne = home.root() + "/ancienne.fbk";
    {
        const QString base = home.root() + "/VINTRA.FDB";
        CreerBaseAncienne(base);
        SauvegarderBaseAncienne(base, ancienne);
    }

    // Keeps the leading part of the backup, rounded down to whole bytes: half of 1001 bytes is
    // 500.
    const auto coupee = [&](double part) { return octets.left(qsizetype(octets.size() * part)); };
    QByteArray modifiee = octets;
    // The word has 11 letters, so ici + 10 is its last one and Quatrevingt becomes Quatrevingx.
    // The backup keeps its length and stays readable, which leaves the digest as the only sign of
    // the change.
    const qsizetype ici = modifiee.indexOf("Quatrevingt");
    ASSERT_GT(ici, 0);
    modifiee[ici + 10] = 'x';
    const QString reussite = QStringLiteral("La restauration s'est terminée avec succès");
    const QString intacte = QStringLiteral("Vos données n'ont pas été modifiées.");
    const QString endommagee = QStringLiteral("La sauvegarde est endommagée");
    struct Cas {
        const char* nom;
        QByteArray octets;
        bool empreinte;        // its SHA-256 kept beside it
        QList<bool> reponses;  // to the questions asked, in order
        QString refus;         // a part of the refusal; empty: restored
        QString client;        // the client's name afterwards
        bool question = false; // the damage was asked about
    };
    // A truncated backup is refused even when the user accepts the damage. One with a changed byte
    // is restored if the user accepts, and without a digest it is restored with no question about
    // damage.
    const QList<Cas> cas = {
        {"entière", octets, true, {true}, {}, "Menuiserie Quatrevingt"},
        {"coupée à 50 %", coupee(0.5), true, {true, true}, "incompl", "Après la sauvegarde", true},
        {"coupée à 98,5 %", coupee(0.985), true, {true, true}, "incompl", "Après la sauvegarde", true},
        {"coupée à 99 %", coupee(0.99), true, {true, true}, "incompl", "Après la sauvegarde", true},
        {"coupée à 99,9 %", coupee(0.999), true, {true, true}, "incompl", "Après la sauvegarde", true},
        {"coupée sans empreinte", coupee(0.99), false, {true}, "incompl", "Après la sauvegarde"},
        {"un octet changé, restauration confirmée",
         modifiee,
         true,
         {true, true},
         {},
         "Menuiserie Quatrevingx",
         true},
        {"un octet changé, restauration refusée",
         modifiee,
         true,
         {true, false},
         {},
         "Après la sauvegarde",
         true},
        {"un octet changé, sans empreinte", modifiee, false, {true}, {}, "Menuiserie Quatrevingx"},
        {"d'une édition antérieure",
         {},
         false,
         {true},
         "n'est pas une sauvegarde de la base de données",
         "Après la sauvegarde"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString fichier = QStringLiteral("FACTDEV-2024-Update-3.08-20240302-100000.fbk");
        // Both files of the previous case go first. QFile::copy does not overwrite, and a digest
        // left behind would be compared with the wrong backup.
        QFile::remove(dossierSvg + fichier);
        QFile::remove(dossierSvg + fichier + ".sha256");
        // Empty bytes mark the case of the earlier edition, whose backup is copied from its own
        // file.
        if (c.octets.isEmpty()) {
            ASSERT_TRUE(QFile::copy(ancienne, dossierSvg + fichier));
        } else {
            QFile f(dossierSvg + fichier);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.octets);
        }
        if (c.empreinte) {
            QFile source(dossierSvg + nom + ".sha256");
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            QFile copie(dossierSvg + fichier + ".sha256");
            ASSERT_TRUE(copie.open(QIODevice::WriteOnly));
            // The digest file mentions the backup's name, which is changed to the new one. The
            // digest stays that of the whole backup, so the cut and altered copies no longer match
            // it.
            copie.write(source.readAll().replace(nom.toUtf8(), fichier.toUtf8()));
        }
        MessageSeam::clear();
        // A successful restore sets this flag, and left on it would fail the Terminated() check of
        // a refused case that follows.
        AppContext.terminated = false;
        for (const bool r : c.reponses)
            MessageSeam::queueAnswer(r);
        RestaurerSauvegarde(0, dossierSvg, fichier);

        EXPECT_EQ(shownContains(MessageSeam::Kind::InfoAsk, endommagee), c.question);
        // An empty refus does not by itself mean success. When the user says no to the second
        // question there is no error either, so the last answer has to be yes as well.
        if (c.refus.isEmpty() && c.reponses.last()) {
            EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, reussite))
                << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
        } else {
            EXPECT_FALSE(shownContains(MessageSeam::Kind::Info, reussite));
            EXPECT_FALSE(Application::Terminated());
            if (!c.refus.isEmpty()) {
                ASSERT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), 1);
                const QString refus = shownTexts(MessageSeam::Kind::Erreur).first();
                EXPECT_TRUE(refus.contains(c.refus)) << refus.toStdString();
                EXPECT_TRUE(refus.contains(intacte)) << refus.toStdString();
            }
            // Rows alone could look right in a database that had lost its constraints, so these
            // are counted too, and the file is then validated; an empty text means nothing was
            // reported.
            EXPECT_EQ(contraintes(), contraintesAvant);
            EXPECT_EQ(VerifierBaseGfix(CheminBaseAlias()), QString());
        }
        auto db = ouvrir();
        EXPECT_EQ(svgScalar(*db, "SELECT CLI_RAISOC FROM CLIENT").toString(), c.client);
        // The FACTDEV row was there before the backup and was not changed since, so exactly one is
        // expected whether the case restored or refused.
        EXPECT_EQ(svgScalar(*db, "SELECT COUNT(*) FROM FACTDEV").toInt(), 1);
        db->close();
        sansFichiersDeTravail();
        // The live file, restored or not, has to be removed first because QFile::copy fails on an
        // existing target. The connection was closed above, so nothing here still holds it.
        QFile::remove(CheminBaseAlias());
        ASSERT_TRUE(QFile::copy(etat, CheminBaseAlias()));
        QFile::setPermissions(CheminBaseAlias(), QFile::ReadOwner | QFile::WriteOwner);
    }
}
