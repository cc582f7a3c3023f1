// The companion's start-up: the screen, its lock, the version file, the document folders, the
// database and its company, the password, then the main window; and the refusals while the main
// program runs.
#include "companion/core/DemarrageCompagnon.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/ServicesSysteme.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/ProgramLock.h"
#include "platform/os/WorkFolder.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/ProcessusAide.h"
#include "support/TestDatabase.h"
#include "support/net/ReglagesKelvost.h"
#include "support/net/SiteEditeur.h"

#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const QString kEcran = QStringLiteral("Les propriétés de l'écran doivent être au minimum de 1024 * 600");
const QString kMiseAJour = QStringLiteral("Une mise à jour est disponible, vous devez lancer l'application "
                                          "Brevalis ME Altora + pour la réaliser avant de continuer");
const QString kParametrage = QStringLiteral(
    "Vous devez effectuer le paramétrage de votre entreprie dans l'application Brevalis ME Altora + avant de "
    "pouvoir utiliser l'add-on Service à la Personne - Avance immédiate de crédit d'impôt");
const QString kDejaLance = QStringLiteral(
    "Brevalis SAP est déjà en cours d'exécution, une seule version peut être exécutée à la fois");

// The database the main program set up (its company and settings), the vendor's site on
// 127.0.0.1 publishing this build's version, and the windows of the start as counters.
class DemarrageCompagnonTest : public ::testing::Test {
protected:
    DemarrageCompagnonTest() {
        {
            TMdBaseFactDev central;
            ScopedMember module(MdBaseFactDev, &central);
            EcrireParametresValides();
        }
        site.version = "2024-Update-3.08\r\nBrevalisSetup-3.08\r\n";
        f.tailleEcran = [this] { return ecran; };
        f.connexion = [this] {
            ++connexions;
            return motDePasseAccepte;
        };
        f.fenetrePrincipale = [this] {
            ++fenetres;
            return 7;
        };
        MessageSeam::clear();
    }

    // One run in a context of its own, as each start of the program is.
    int demarrer() {
        ScopedContext contexte;
        fenetres = connexions = 0;
        MessageSeam::clear();
        const int code = DemarrerBrevalisSAP(f);
        termine = Application::Terminated();
        return code;
    }

    TestDatabase db;
    SiteEditeur site;
    ScopedMember<std::function<void()>> fin{AppContext.terminateHandler, [] {}};
    sap::FenetresDemarrageCompagnon f;
    QSize ecran{1024, 600};
    bool motDePasseAccepte = true;
    int fenetres = 0, connexions = 0;
    bool termine = false;
};

// A lock of a program held by another process (a disabled test of this binary) while it lives.
class VerrouAilleurs {
public:
    explicit VerrouAilleurs(const char* test) : aide_(QString::fromLatin1(test)) {
        EXPECT_TRUE(aide_.attendre("verrou pris", 60000)) << aide_.sortie().toStdString();
    }
    ~VerrouAilleurs() {
        aide_.signaler(SIGTERM);
        aide_.fin(30000);
    }

private:
    ProcessusAide aide_;
};

void TenirVerrou(const char* programme) {
    const auto verrou = ProgramLock::acquire(QString::fromLatin1(programme));
    std::printf(verrou ? "verrou pris\n" : "verrou refusé\n");
    std::fflush(stdout);
    // Held until the parent ends this process.
    for (int i = 0; i < 600; ++i)
        QThread::msleep(100);
}

} // namespace

TEST(VerrouAide, DISABLED_Principal) {
    TenirVerrou("Brevalis_ME");
}

TEST(VerrouAide, DISABLED_Compagnon) {
    TenirVerrou("Brevalis_SAP");
}

TEST_F(DemarrageCompagnonTest, TheLeastScreenIs1024By600AndASmallerOneEndsTheRunFirst) {
    for (const QSize taille : {QSize(1023, 600), QSize(1024, 599)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(taille.width()).arg(taille.height()).toStdString());
        ecran = taille;
        EXPECT_EQ(demarrer(), 1);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kEcran});
        EXPECT_EQ(fenetres, 0);
        EXPECT_TRUE(termine);
    }
    EXPECT_TRUE(site.demandes().isEmpty()) << "nothing downloaded";
    ecran = QSize(1024, 600);
    EXPECT_EQ(demarrer(), 7);
    EXPECT_EQ(fenetres, 1);
    EXPECT_FALSE(termine);
}

// Only a first line shaped like a version label, other than this build's, tells of an update;
// the run then ends for the main program to make it. Anything else goes on to the main window
// without a word, a site that does not answer too.
TEST_F(DemarrageCompagnonTest, OnlyANewerVersionLabelStopsTheRunForTheUpdate) {
    const struct {
        QByteArray version;
        bool nouvelle;
    } cas[] = {
        {"", false},
        {"  <h1>Website Disabled</h1>  ", false},
        {"2024-Update-3.08\r", false},
        {"2024-Update-3.08 ", false},
        {"<!DOCTYPE html>\n<html><head><title>Accueil</title></head><body>2024-Update-3.09</body></html>\n",
         false},
        {"2024-Update-3.09", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.version.toStdString());
        site.version = c.version;
        EXPECT_EQ(demarrer(), c.nouvelle ? 0 : 7);
        EXPECT_EQ(fenetres, c.nouvelle ? 0 : 1);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), c.nouvelle ? QStringList{kMiseAJour} : QStringList());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList());
        EXPECT_EQ(site.demandes().last(), "/telecharger/version2.txt");
    }
    ReglerKelvost(QStringLiteral("127.0.0.1:1"), QStringLiteral("127.0.0.1:1"));
    EXPECT_EQ(demarrer(), 7);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

// The eleven folders of "Chemins": all given the work folder when the section is empty; a section
// of exactly eleven values left as it is, an empty one included; the main program's twelve
// values get the missing and empty ones of the eleven, "Contrats" left alone.
TEST_F(DemarrageCompagnonTest, TheDocumentFoldersAreFilledOnlyWhenTheirCountIsNotEleven) {
    const QStringList onze = {
        "Devis",        "Factures", "Avoirs",     "Acomptes",          "Avoirs Acomptes",
        "Résultats",    "Contacts", "Sauvegarde", "Bons de commandes", "Commandes Fournisseurs",
        "Exports Excel"};
    const struct {
        int valeurs;   // 0, 11 or 12 ("Contrats" the twelfth)
        QString excel; // what "Exports Excel" holds after the start
    } cas[] = {{0, WorkFolder::path()}, {11, QString()}, {12, WorkFolder::path()}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeurs);
        {
            auto s = UserSettings::open();
            s->remove(QStringLiteral("Chemins"));
            s->beginGroup(QStringLiteral("Chemins"));
            for (int i = 0; i < std::min(c.valeurs, 11); ++i)
                s->setValue(onze.at(i), onze.at(i) == QLatin1String("Exports Excel")
                                            ? QString()
                                            : QStringLiteral("/srv/pdf/"));
            if (c.valeurs == 12)
                s->setValue(QStringLiteral("Contrats"), QStringLiteral("/srv/contrats/"));
        }
        EXPECT_EQ(demarrer(), 7);
        auto s = UserSettings::open();
        EXPECT_EQ(s->value(QStringLiteral("Chemins/Exports Excel")).toString(), c.excel);
        EXPECT_EQ(s->value(QStringLiteral("Chemins/Devis")).toString(),
                  c.valeurs ? QStringLiteral("/srv/pdf/") : WorkFolder::path());
        EXPECT_EQ(s->value(QStringLiteral("Chemins/Contrats")).toString(),
                  c.valeurs == 12 ? QStringLiteral("/srv/contrats/") : QString());
    }
}

TEST_F(DemarrageCompagnonTest, ThePasswordIsAskedOnlyWhenTheSettingsSayT) {
    const struct {
        QVariant appMdp;
        bool accepte;
        int connexions, code;
    } cas[] = {
        {QStringLiteral("T"), true, 1, 7},
        {QStringLiteral("T"), false, 1, 1},
        {QStringLiteral("F"), false, 0, 7},
        {QVariant(), false, 0, 7},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.appMdp.toString().toStdString() + (c.accepte ? " accepté" : " refusé"));
        {
            TMdBaseFactDev central;
            ScopedMember module(MdBaseFactDev, &central);
            ExecuterSql("UPDATE PARAM_GENE_APPLI SET APP_MDP = :M", {{"M", c.appMdp}});
        }
        motDePasseAccepte = c.accepte;
        EXPECT_EQ(demarrer(), c.code);
        EXPECT_EQ(connexions, c.connexions);
        EXPECT_EQ(fenetres, c.code == 7 ? 1 : 0);
        EXPECT_EQ(termine, c.code == 1);
    }
}

// The companion never sets a company up: without the main program's, it says so and ends.
TEST_F(DemarrageCompagnonTest, WithoutTheCompanyOrItsSettingsTheRunEndsWithTheSetUpMessage) {
    for (const char* vider : {"DELETE FROM PARAM_GENE_APPLI", "DELETE FROM ENTREPRISE"}) {
        SCOPED_TRACE(vider);
        {
            TMdBaseFactDev central;
            ScopedMember module(MdBaseFactDev, &central);
            ExecuterSql(QString::fromLatin1(vider));
        }
        EXPECT_EQ(demarrer(), 1);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kParametrage});
        EXPECT_EQ(fenetres, 0);
        EXPECT_TRUE(termine);
    }
}

TEST(DemarrageCompagnon, WithoutADatabaseTheConnectionMessageAndNoneIsMade) {
    TempHome home;
    SiteEditeur site;
    site.version = "2024-Update-3.08\n";
    ScopedMember fin(AppContext.terminateHandler, std::function<void()>([] {}));
    sap::FenetresDemarrageCompagnon f;
    int fenetres = 0;
    f.fenetrePrincipale = [&] { return ++fenetres; };
    EXPECT_EQ(sap::DemarrerBrevalisSAP(f), 1);
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QStringLiteral("Impossible d'accéder")))
        << shownTexts(MessageSeam::Kind::Erreur).join('\n').toStdString();
    EXPECT_EQ(fenetres, 0);
    EXPECT_FALSE(QFileInfo::exists(DatabaseLocation::location()));
}

// The folder alone or the file itself, in any case: the main program's database as written.
TEST(DemarrageCompagnon, TheDatabaseIsTheMainProgramsWhereItsSettingsPutIt) {
    TempHome home;
    EXPECT_EQ(sap::cheminBDD(), WorkFolder::file(QStringLiteral("FACTDEV.GDB")));
    ASSERT_TRUE(DatabaseLocation::setLocation(QStringLiteral("/srv/Données/Bases")));
    EXPECT_EQ(sap::cheminBDD(), QStringLiteral("/srv/Données/Bases/FACTDEV.GDB"));
    ASSERT_TRUE(DatabaseLocation::setLocation(QStringLiteral("/srv/Données/Bases/FactDev.gdb")));
    EXPECT_EQ(sap::cheminBDD(), QStringLiteral("/srv/Données/Bases/FactDev.gdb"));
}

TEST_F(DemarrageCompagnonTest, ASecondCompanionIsRefusedBeforeAnythingElse) {
    {
        VerrouAilleurs autre("VerrouAide.DISABLED_Compagnon");
        EXPECT_EQ(demarrer(), 1);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kDejaLance});
        EXPECT_EQ(fenetres, 0);
        EXPECT_TRUE(site.demandes().isEmpty());
    }
    EXPECT_EQ(demarrer(), 7) << "the lock went with the other process";
}

// While the main program runs, the companion refuses what it would change under it.
TEST_F(DemarrageCompagnonTest, WhileTheMainProgramRunsTheGuardsRefuseWithTheirText) {
    const QString refus =
        QStringLiteral("Vous devez fermer l'application Brevalis ME avant de transmettre vos "
                       "demandes de paiement");
    EXPECT_FALSE(sap::GestionEnCours(refus));
    {
        VerrouAilleurs principal("VerrouAide.DISABLED_Principal");
        MessageSeam::clear();
        EXPECT_TRUE(sap::GestionEnCours(refus));
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{refus});
    }
    MessageSeam::clear();
    EXPECT_FALSE(sap::GestionEnCours(refus));
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}
