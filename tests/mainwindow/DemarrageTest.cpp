#include "common/core/ConfigBDE.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "db/CreationBase.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/ProgramLock.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "support/ParametresFixture.h"
#include "support/ProcessusAide.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"
#include "support/net/LancementProgramme.h"

#include <QElapsedTimer>
#include <QSettings>
#include <functional>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The program itself, started as the user starts it, in the test's work and settings folders.
struct Lancement {
    QProcess::ExitStatus statut = QProcess::CrashExit;
    int code = -1;
    QString sortie, erreurs;
};

// With `assez`, the program (which then waits at a window: the set-up wizard of a new database)
// is stopped as soon as `assez` holds, or after three minutes.
Lancement lancerBrevalisME(const std::function<bool()>& assez = {}) {
    QProcess p;
    // A screen of the least size the program accepts.
    LancerProgramme(p, QStringLiteral("Brevalis_ME"), QSize(1024, 600));
    Lancement l;
    if (assez) {
        QElapsedTimer attente;
        attente.start();
        while (!assez() && attente.elapsed() < 180000 && !p.waitForFinished(200)) {
        }
        const bool tenu = assez();
        p.kill();
        p.waitForFinished();
        l.statut = tenu ? QProcess::NormalExit : QProcess::CrashExit;
        l.code = tenu ? 0 : -1;
        l.sortie = QString::fromUtf8(p.readAllStandardOutput());
        l.erreurs = QString::fromUtf8(p.readAllStandardError());
        return l;
    }
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    l.statut = p.exitStatus();
    l.code = p.exitCode();
    l.sortie = QString::fromUtf8(p.readAllStandardOutput());
    l.erreurs = QString::fromUtf8(p.readAllStandardError());
    return l;
}

} // namespace

TEST(Demarrage, ServerPasswordThatCannotBeReadEndsTheStartWithHowToRecover) {
    TempHome t;
    DatabaseLocation::setLocation("127.0.0.1/1:/srv/brevalis/");
    DatabaseLocation::setAdminPassword("mot-de-passe-du-serveur");
    {
        QFile key(SecretStore::keyFilePath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("abimee");
    }
    const Lancement l = lancerBrevalisME();
    EXPECT_EQ(l.statut, QProcess::NormalExit) << l.erreurs.toStdString();
    EXPECT_EQ(l.code, 1);
    EXPECT_TRUE(l.erreurs.contains("Supprimez ce fichier")) << l.erreurs.toStdString();
    EXPECT_FALSE(l.erreurs.contains("terminate")) << l.erreurs.toStdString();
    EXPECT_FALSE(l.erreurs.contains("mot-de-passe-du-serveur"));
}

TEST(Demarrage, WhatAnInterruptedRestoreLeftIsClearedAtTheNextStart) {
    TempHome t;
    const QString base = DatabaseLocation::location();
    CreerBaseDonnees(base);
    {
        QFile partielle(base + ".restauration");
        ASSERT_TRUE(partielle.open(QIODevice::WriteOnly));
        partielle.write(QByteArray(8192, '\x11'));
    }
    // The start goes on to the set-up wizard of this new database: the partial file is gone by then.
    const Lancement l = lancerBrevalisME([&] { return !QFileInfo::exists(base + ".restauration"); });
    EXPECT_EQ(l.statut, QProcess::NormalExit) << l.erreurs.toStdString();
    EXPECT_FALSE(QFileInfo::exists(base + ".restauration"));
    EXPECT_TRUE(QFileInfo::exists(base));
}

// Settings that cannot be loaded (here a database without the program's tables) stop the start
// with the reason, instead of letting the program run on part of its settings.
TEST(Demarrage, SettingsThatCannotBeLoadedEndTheStart) {
    TempHome t;
    FbDriver::FbConnection::create({DatabaseLocation::location()})->close();
    const Lancement l = lancerBrevalisME();
    EXPECT_EQ(l.statut, QProcess::NormalExit);
    EXPECT_EQ(l.code, 1);
    EXPECT_TRUE(l.erreurs.contains("Les paramètres de l'application n'ont pas pu être chargés"))
        << l.erreurs.toStdString();
    EXPECT_TRUE(l.erreurs.contains("ENTREPRISE")) << l.erreurs.toStdString();
}

TEST(Demarrage, ASecondCopyIsRefusedAndTheFirstKeepsRunning) {
    TempHome t;
    const auto premiere = ProgramLock::acquire(QStringLiteral("Brevalis_ME"));
    ASSERT_TRUE(premiere);
    const Lancement l = lancerBrevalisME();
    EXPECT_EQ(l.statut, QProcess::NormalExit);
    EXPECT_EQ(l.code, 1);
    EXPECT_TRUE(
        l.erreurs.contains("Désolé...,Nous ne parvenons pas à démarrer Brevalis ME. Une seule version "
                           "d'Brevalis ME peut être exécutée à la fois."))
        << l.erreurs.toStdString();
    EXPECT_FALSE(QFileInfo::exists(DatabaseLocation::location())) << "nothing opened by the second copy";
}

namespace {

// The program started as the user starts it, on a screen of 1366 × 768, and stopped by a signal
// once it waits at a window.
struct ProgrammeSignale {
    QProcess p;
    QByteArray sortie;

    ProgrammeSignale() { LancerProgramme(p, QStringLiteral("Brevalis_ME"), QSize(1366, 768)); }
    ~ProgrammeSignale() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
    // The program tells on its output each window it opens (the offscreen platform shows none).
    bool attendreFenetre(const char* nom) {
        const QByteArray ligne = QByteArray("fenêtre ") + nom + " ouverte";
        QElapsedTimer t;
        t.start();
        while (!sortie.contains(ligne) && t.elapsed() < 120000 && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(100);
            sortie += p.readAllStandardOutput();
        }
        return sortie.contains(ligne);
    }
};

// Neither the news nor the personal-services notice: the start goes straight on.
void SansNouveautes() {
    auto s = UserSettings::open();
    s->setValue(QStringLiteral("product_installation/Nouveautes"), true);
    s->setValue(QStringLiteral("product_installation/Nouveautes SAP"), true);
}

// Each signal, at the window given: the program ends within 5 seconds by itself with status 0,
// the database is clean, and the next start opens it again up to the same window.
void SignauxA(const char* fenetre) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        {
            ProgrammeSignale programme;
            ASSERT_TRUE(programme.attendreFenetre(fenetre)) << programme.sortie.toStdString();
            QElapsedTimer t;
            t.start();
            ::kill(pid_t(programme.p.processId()), signal);
            ASSERT_TRUE(programme.p.waitForFinished(5000)) << "still running 5 s after the signal";
            EXPECT_LT(t.elapsed(), 5000);
            EXPECT_EQ(programme.p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(programme.p.exitCode(), 0);
            const QString erreurs = QString::fromUtf8(programme.p.readAllStandardError());
            EXPECT_FALSE(erreurs.contains(QStringLiteral("terminate"))) << erreurs.toStdString();
        }
        EXPECT_EQ(VerifierBaseGfix(DatabaseLocation::location()), QString());
    }
    ProgrammeSignale suivant;
    EXPECT_TRUE(suivant.attendreFenetre(fenetre)) << suivant.sortie.toStdString();
}

} // namespace

TEST(Demarrage, ASignalAtTheWizardEndsTheProgramCleanlyAndTheNextStartOpensTheDatabase) {
    TempHome t;
    SansNouveautes();
    SignauxA("FrmParamEcran1");
}

TEST(Demarrage, ASignalAtTheMainWindowEndsTheProgramCleanlyAndTheNextStartOpensTheDatabase) {
    TempHome t;
    CreerBaseJeuDonnees({});
    {
        // The sample business has overdue invoices: without this the start stops on their alert.
        TSDataBase db;
        OuvrirBasePrincipale(db);
        ExecuterSql(QStringLiteral("UPDATE PARAM_GENE_APPLI SET APP_ALERTE_FACT = 'F'"));
        db.Close();
    }
    AppContext.release(); // what the generator made: the program makes its own
    SansNouveautes();
    // The sample business has goods at their stock limit, whose list would open before the main
    // window and wait there.
    FbDriver::FbConnection::attach({DatabaseLocation::location()})
        ->executeSql(QStringLiteral("UPDATE ARTICLES SET ART_ALERTE_STOCK = 'F'"));
    SignauxA("FrmPrincipale");
}
