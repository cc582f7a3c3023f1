// Brevalis_SAP itself, started as the user starts it: on the main program's database it reaches
// its main window, the main program sees it run, a signal ends it; a second copy is refused.
#include "common/core/ServicesSysteme.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/ProgramLock.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"
#include "support/net/LancementProgramme.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The program on a screen of the least size it accepts, its output read as it comes.
struct Compagnon {
    QProcess p;
    QByteArray sortie, erreurs;

    Compagnon() { LancerProgramme(p, QStringLiteral("Brevalis_SAP"), QSize(1024, 600)); }
    ~Compagnon() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
    bool attendre(const QByteArray& texte, int ms = 120000) {
        QElapsedTimer t;
        t.start();
        while (!sortie.contains(texte) && t.elapsed() < ms) {
            if (!p.waitForReadyRead(200) && p.state() == QProcess::NotRunning)
                break;
            sortie += p.readAllStandardOutput();
            erreurs += p.readAllStandardError();
        }
        return sortie.contains(texte);
    }
    bool fin(int ms = 60000) {
        const bool fini = p.waitForFinished(ms);
        sortie += p.readAllStandardOutput();
        erreurs += p.readAllStandardError();
        return fini;
    }
};

} // namespace

TEST(ProgrammeCompagnon, ReachesItsMainWindowTheMainProgramSeesItAndASignalEndsIt) {
    TempHome home;
    OptionsJeuDonnees o;
    o.annees = 1;
    o.clients = 6;
    o.facturesSP = 12;
    o.interventions = 30;
    o.clientsSAP = 3;
    o.demandes = 3;
    CreerBaseJeuDonnees(o);
    EXPECT_FALSE(processExists(QStringLiteral("Brevalis_SAP.exe")));
    Compagnon c;
    ASSERT_TRUE(c.attendre("Brevalis_SAP : fenêtre FrmPrincipale ouverte"))
        << c.sortie.toStdString() << c.erreurs.toStdString();
    EXPECT_TRUE(processExists(QStringLiteral("Brevalis_SAP.exe"))) << "the main program's guards see it";
    c.p.terminate();
    ASSERT_TRUE(c.fin());
    EXPECT_EQ(c.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(c.p.exitCode(), 0) << c.erreurs.toStdString();
    EXPECT_FALSE(c.erreurs.contains("terminate")) << c.erreurs.toStdString();
    EXPECT_FALSE(processExists(QStringLiteral("Brevalis_SAP.exe")));
}

TEST(ProgrammeCompagnon, ASecondCopyIsRefusedAndOpensNothing) {
    TempHome home;
    const auto premiere = ProgramLock::acquire(QStringLiteral("Brevalis_SAP"));
    ASSERT_TRUE(premiere);
    Compagnon c;
    ASSERT_TRUE(c.fin());
    EXPECT_EQ(c.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(c.p.exitCode(), 1);
    EXPECT_TRUE(c.erreurs.contains(
        "Brevalis SAP est déjà en cours d'exécution, une seule version peut être exécutée à la fois"))
        << c.erreurs.toStdString();
    EXPECT_FALSE(c.sortie.contains("fenêtre")) << c.sortie.toStdString();
    EXPECT_FALSE(QFileInfo::exists(DatabaseLocation::location()));
}
