#include "mainwindow/core/Demarrage.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "mainwindow/core/MiseAJourInstalleur.h"
#include "platform/os/WorkFolder.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/net/ReglagesKelvost.h"
#include "support/net/ServeursMail.h"
#include "support/net/SiteEditeur.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

const QString kOffre =
    QStringLiteral("Une nouvelle version d'Brevalis me plus récente existe, voulez-vous la "
                   "télécharger et l'installer maintenant ?");
const QString kRappel =
    QStringLiteral("Attention, les mises à jour peuvent intégrer des évolutions législatives, "
                   "ne tardez pas à les installer.");
const QString kEcran = QStringLiteral("Les propriétés de l'écran doivent être au minimum de 1024 * 600");

// A signing key of the tests, set as the key the program checks installers against.
struct CleSignature {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    CleSignature() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(pk, sk);
        UserSettings::open()->setValue(QStringLiteral("Editeur/CleMiseAJour"),
                                       QByteArray(reinterpret_cast<const char*>(pk), sizeof pk).toBase64());
    }
    QByteArray signer(const QByteArray& contenu) const {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(contenu.constData()),
                             quint64(contenu.size()), sk);
        return sig;
    }
};

class DemarrageTest : public ::testing::Test {
protected:
    DemarrageTest() {
        f.tailleEcran = [this] { return ecran; };
        f.telechargerMiseAJour = [this](QString&) {
            ++telechargements;
            return false;
        };
        // A first run whose wizard saves a valid company.
        f.assistantParametrage = [] {
            EcrireParametresValides();
            return true;
        };
        f.fenetrePrincipale = [this] {
            ++fenetres;
            return 7;
        };
    }
    TestDatabase db;
    SiteEditeur site;
    ScopedMember<std::function<void()>> fin{AppContext.terminateHandler, [] {}};
    FenetresDemarrage f;
    QSize ecran{1024, 600};
    int telechargements = 0;
    int fenetres = 0;
};

} // namespace

TEST(EcranDemarrage, TheLeastScreenIs1024By600) {
    TempHome home;
    const struct {
        QSize taille;
        bool accepte;
    } cas[] = {{{1024, 600}, true}, {{1920, 1080}, true}, {{1023, 768}, false}, {{1280, 599}, false}};
    for (const auto& c : cas) {
        MessageSeam::clear();
        EXPECT_EQ(EcranSuffisant(c.taille), c.accepte) << c.taille.width() << "x" << c.taille.height();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), c.accepte ? QStringList() : QStringList{kEcran});
    }
}

TEST_F(DemarrageTest, ASmallScreenEndsTheRunBeforeAnythingElse) {
    ecran = QSize(1023, 768);
    EXPECT_EQ(DemarrerBrevalisME(f), 1);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kEcran});
    EXPECT_TRUE(site.demandes().isEmpty());
    EXPECT_EQ(fenetres, 0);
    EXPECT_TRUE(Application::Terminated());
}

TEST_F(DemarrageTest, TheVersionFileDecidesTheOfferAndDecliningGoesOnToTheMainWindow) {
    const struct {
        QByteArray version;
        bool offre;
    } cas[] = {
        {"2024-Update-3.08\nBrevalisSetup-3.08\n", false},
        {"2024-Update-3.08 \nBrevalisSetup-3.08\n", false}, // the blank is not part of the label
        {" <h1>Website Disabled</h1> \n", false},
        {"\n", false},
        {"2024-Update-3.09\r\nBrevalisSetup-3.09\r\n", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.version.toStdString());
        ScopedContext contexte;
        site.version = c.version;
        fenetres = 0;
        MessageSeam::clear();
        MessageSeam::queueAnswer(false); // "Non" to the offer
        EXPECT_EQ(DemarrerBrevalisME(f), 7);
        EXPECT_EQ(fenetres, 1);
        const auto boites = MessageSeam::shown();
        EXPECT_EQ(!boites.isEmpty() && boites.front().text == kOffre, c.offre);
        EXPECT_EQ(shownContains(MessageSeam::Kind::Info, kRappel), c.offre);
        EXPECT_EQ(telechargements, 0);
    }
    EXPECT_EQ(AppContext.demarrage.WNomInstalleur, QString());
}

// "A Propos > Mise à jour" downloads the version file and says whether a newer version exists;
// nothing is downloaded or installed then. A check that fails says so, and nothing more.
TEST_F(DemarrageTest, TheUpdateCheckOnDemandSaysWhetherANewerVersionExists) {
    const QString nouvelle = QStringLiteral(
        "Une nouvelle version d'Brevalis Altora + 2024-Update-3.08 est disponible, elle sera téléchargée "
        "automatiquement à votre prochaine ouverture de l'application");
    const QString aJour = QStringLiteral("Votre version d'Brevalis Altora + 2024-Update-3.08 est à jour");
    const QString impossible =
        QStringLiteral("Vérification de la mise à jour impossible, veuillez vérifier votre connexion "
                       "internet ou contacter votre administrateur");
    const struct {
        QByteArray version;
        QString info; // empty: the check failed
    } cas[] = {
        {"2024-Update-3.09\nBrevalisSetup-3.09\n", nouvelle},
        {"2024-Update-3.08 \nBrevalisSetup-3.08\n", aJour}, // its blank is not part of the label
        {"2024-Update-3.08\nBrevalisSetup-3.08\n", aJour},
        {" <h1>Website Disabled</h1> \n", {}},
        {"\n", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.version.toStdString());
        site.version = c.version;
        MessageSeam::clear();
        MiseAJourSurDemande();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
                  c.info.isEmpty() ? QStringList() : QStringList{c.info});
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  c.info.isEmpty() ? QStringList{impossible} : QStringList());
        EXPECT_EQ(site.demandes().last(), "/telecharger/version2.txt");
    }
    const auto demandes = site.demandes().size();
    ReglerKelvost(QStringLiteral("127.0.0.1:1"), QStringLiteral("127.0.0.1:1"));
    MessageSeam::clear();
    MiseAJourSurDemande();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{impossible});
    EXPECT_EQ(site.demandes().size(), demandes);
    EXPECT_FALSE(Application::Terminated());
}

TEST_F(DemarrageTest, FirstRunWithoutWizardSaysSoAndEndsAndTheFoldersAreThereBeforeTheSettings) {
    f.assistantParametrage = nullptr;
    site.version = "2024-Update-3.08\n";
    {
        // Eleven folders, one of them empty: the missing and the empty one are filled.
        auto s = UserSettings::open();
        s->beginGroup("Chemins");
        for (const char* n : {"Devis", "Factures", "Avoirs", "Acomptes", "Avoirs Acomptes", "Résultats",
                              "Contacts", "Sauvegarde", "Bons de commandes", "Commandes Fournisseurs"})
            s->setValue(QString::fromUtf8(n), "/srv/pdf/");
        s->setValue("Exports Excel", "");
    }
    EXPECT_EQ(DemarrerBrevalisME(f), 0);
    EXPECT_EQ(fenetres, 0);
    auto s = UserSettings::open();
    EXPECT_EQ(s->value("Chemins/Devis").toString(), "/srv/pdf/");
    EXPECT_EQ(s->value("Chemins/Exports Excel").toString(), WorkFolder::path());
    EXPECT_EQ(s->value("Chemins/Contrats").toString(), WorkFolder::path());
    EXPECT_NE(AppContext.parametres.ParamChem, nullptr);
}

TEST_F(DemarrageTest, AcceptedOfferBacksUpRestoresDownloadsAndEndsForTheInstaller) {
    site.version = "2024-Update-3.09\nBrevalisSetup-3.09\n";
    f.telechargerMiseAJour = [this](QString& installeur) {
        ++telechargements;
        installeur = WorkFolder::file("BrevalisSetup-3.09.exe");
        return true;
    };
    UserSettings::open()->setValue("product_installation/Nouveautes", false);
    MessageSeam::queueAnswer(true);
    EXPECT_EQ(DemarrerBrevalisME(f), 0);
    EXPECT_EQ(telechargements, 1);
    EXPECT_EQ(fenetres, 0);
    EXPECT_TRUE(UserSettings::open()->value("product_installation/Mise A Jour").toBool());
    EXPECT_FALSE(QDir(WorkFolder::path()).entryList({"*.fbk"}).isEmpty()) << "the backup before the update";
    EXPECT_EQ(AppContext.demarrage.WNomInstalleur, "BrevalisSetup-3.09");
}

TEST(TelechargementInstalleur, OnlyASignedInstallerWithASafeNameIsKept) {
    TempHome home;
    SiteEditeur site;
    CleSignature cle;
    const QByteArray installeur = "MZ installeur " + QByteArray(70000, 'x');
    site.fichiers["/telecharger/Setup-3.09.exe"] = installeur;
    site.fichiers["/telecharger/Setup-3.09.exe.sig"] = cle.signer(installeur);
    site.fichiers["/telecharger/Faux.exe"] = installeur;
    site.fichiers["/telecharger/Faux.exe.sig"] = cle.signer("autre chose");
    site.fichiers["/telecharger/Court.exe"] = installeur;
    site.fichiers["/telecharger/Court.exe.sig"] = "abc";
    const struct {
        const char* nom;
        IssueTelechargement issue;
    } cas[] = {
        {"Setup-3.09", IssueTelechargement::Reussi},
        {"Faux", IssueTelechargement::SignatureInvalide},
        {"Court", IssueTelechargement::SignatureInvalide},
        {"Absent", IssueTelechargement::Echec},
        {"../x", IssueTelechargement::Echec},
        {"..", IssueTelechargement::Echec},
        {"a/b", IssueTelechargement::Echec},
        {"", IssueTelechargement::Echec},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Telechargement t = TelechargerInstalleur(QString::fromUtf8(c.nom));
        EXPECT_EQ(t.issue, c.issue);
        const QStringList laisses =
            QDir(WorkFolder::path()).entryList({"telechargement-*", "signature-*", "*.exe"});
        if (c.issue == IssueTelechargement::Reussi) {
            EXPECT_EQ(t.fichier, WorkFolder::file("Setup-3.09.exe"));
            QFile f(t.fichier);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), installeur);
            EXPECT_EQ(f.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
            QFile::remove(t.fichier);
        } else {
            EXPECT_TRUE(laisses.isEmpty()) << laisses.join(",").toStdString();
        }
    }
    // The unsafe names never reached the server.
    for (const QByteArray& d : site.demandes())
        EXPECT_FALSE(d.contains("..") || d.contains("a/b")) << d.toStdString();
    // The program's own key does not accept the tests' signature.
    UserSettings::open()->remove("Editeur/CleMiseAJour");
    EXPECT_EQ(TelechargerInstalleur("Setup-3.09").issue, IssueTelechargement::SignatureInvalide);
}

TEST(TelechargementInstalleur, TheEndTextsOfTheDownload) {
    TempHome home;
    SiteEditeur site;
    AppContext.demarrage.WNomInstalleur = "../x";
    QString installeur;
    EXPECT_FALSE(TelechargerMiseAJour(installeur));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"Téléchargement en erreur - La mise à jour ne sera pas installée"});
    MessageSeam::clear();
    AppContext.demarrage.WNomInstalleur = "Setup";
    EXPECT_FALSE(TelechargerMiseAJour(installeur, [](qint64, qint64, double) { return false; }));
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Info),
        (QStringList{"Téléchargement abandonné",
                     "Vous pourrez installer la mise à jour à la prochaine ouverture de l'application"}));
    // No server where the settings point: the connection is what the user is asked to check.
    MessageSeam::clear();
    UserSettings::open()->setValue("Editeur/AdresseContact", "support@brevalis.test");
    ReglerKelvost(QStringLiteral("127.0.0.1:%1").arg(PortLibre()), site.stub.host());
    EXPECT_FALSE(TelechargerMiseAJour(installeur));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"Le téléchargement n'a pu aboutir, veuillez vérifier votre connexion internet "
                          "ou contacter Brevalis à support@brevalis.test"});
}
