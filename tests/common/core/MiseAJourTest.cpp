#include "common/core/MiseAJour.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/BibliothequeKelvost.h"
#include "common/core/DemarrageCommun.h"
#include "common/core/MessageDlg.h"
#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"
#include "support/net/CheminsTests.h"
#include "support/net/HttpsStub.h"
#include "support/net/ReglagesKelvost.h"
#include "support/net/TestPki.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString kMessageMiseAJour = QStringLiteral("Vérification de la mise à jour impossible, veuillez "
                                                 "vérifier votre connexion internet ou contacter votre "
                                                 "administrateur");

class VerifierMiseAJourTest : public ::testing::Test {
protected:
    QStringList textesAffiches() const {
        QStringList t;
        for (const auto& s : MessageSeam::shown()) {
            EXPECT_EQ(s.kind, MessageSeam::Kind::Erreur);
            t << s.text;
        }
        return t;
    }
    TempHome home_;
    ScopedMember<std::function<void()>> fin_{AppContext.terminateHandler, [] {}};
};

} // namespace

TEST_F(VerifierMiseAJourTest, MissingLibraryShowsTheContactAddressAndEndsTheProgram) {
    const QString vide = home_.root() + QStringLiteral("/programme");
    QDir().mkpath(vide);
    ScopedMember dossier(AppContext.kelvostFolder, vide);

    EXPECT_FALSE(VerifierMiseAJour());
    EXPECT_TRUE(Application::Terminated());
    EXPECT_EQ(textesAffiches(), QStringList{"Un fichier système est manquant, veuillez contacter Brevalis à "
                                            "contact@brevalis.fr, l'application va se fermer"});

    // The address is a setting of the program.
    UserSettings::open()->setValue(QStringLiteral("Editeur/AdresseContact"),
                                   QStringLiteral("aide@exemple.fr"));
    MessageSeam::clear();
    EXPECT_FALSE(VerifierMiseAJour());
    EXPECT_EQ(textesAffiches(), QStringList{"Un fichier système est manquant, veuillez contacter Brevalis à "
                                            "aide@exemple.fr, l'application va se fermer"});
}

TEST_F(VerifierMiseAJourTest, MissingExportOrFailedDownloadShowsTheUpdateMessage) {
    {
        ScopedMember dossier(AppContext.kelvostFolder, DossierKelvostSansExport());
        EXPECT_FALSE(VerifierMiseAJour());
        EXPECT_EQ(textesAffiches(), QStringList{kMessageMiseAJour});
    }

    // The real library, whose server answers 404.
    HttpsStub site(TestPki::get().certFile, TestPki::get().keyFile,
                   [](const HttpsStub::Request&) { return HttpsStub::reply(404, "absent"); });
    ReglerKelvost(site.host(), site.host());
    MessageSeam::clear();
    EXPECT_FALSE(VerifierMiseAJour());
    EXPECT_EQ(textesAffiches(), QStringList{kMessageMiseAJour});
    EXPECT_EQ(site.requests().size(), 1);
    EXPECT_FALSE(Application::Terminated());
}

TEST_F(VerifierMiseAJourTest, SuccessfulDownloadLeavesTheNewVersionFileAndNoMessage) {
    const QByteArray version = "2024-Update-3.09\r\nSetup_Brevalis_309\r\n";
    HttpsStub site(TestPki::get().certFile, TestPki::get().keyFile,
                   [version](const HttpsStub::Request&) { return HttpsStub::reply(200, version); });
    ReglerKelvost(site.host(), site.host());

    EXPECT_TRUE(VerifierMiseAJour());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    QFile f(WorkFolder::file(QStringLiteral("version2.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), version);
}

// Only a first line shaped like a version label counts, once trimmed (its carriage return
// included); anything else a site may serve with a success status is a failed check, and a body
// past the cap is read no further.
TEST_F(VerifierMiseAJourTest, OnlyAVersionLabelOtherThanThisBuildsIsANewVersion) {
    QByteArray aleatoire(4096, '\0');
    for (int i = 0; i < aleatoire.size(); ++i)
        aleatoire[i] = char((i * 7919 + 13) % 251);
    const qint64 trescent = 300LL * 1024 * 1024;
    const struct {
        const char* nom;
        HttpsStub::Response reponse;
        bool verifiee;
        bool nouvelle;
    } cas[] = {
        {"vide", HttpsStub::reply(200, ""), false, false},
        {"page HTML",
         HttpsStub::reply(200, "<!DOCTYPE html>\n<html><head><title>Connexion au Wi-Fi</title></head>"
                               "<body>Veuillez vous identifier</body></html>\n"),
         false, false},
        {"page 404 servie en 200", HttpsStub::reply(200, "<h1>404 Not Found</h1>\nThe page was not found.\n"),
         false, false},
        {"octets au hasard", HttpsStub::reply(200, aleatoire), false, false},
        {"300 Mo sans longueur",
         {QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n2024-Update-3.09\n"), false, trescent},
         false,
         false},
        {"300 Mo annoncés",
         {QByteArray("HTTP/1.1 200 OK\r\nContent-Length: ") + QByteArray::number(trescent) +
              "\r\nConnection: close\r\n\r\n",
          false, trescent},
         false,
         false},
        {"version du programme", HttpsStub::reply(200, "2024-Update-3.08\r\nSetup_Brevalis_308\r\n"), true,
         false},
        {"version suivante", HttpsStub::reply(200, "2024-Update-3.09"), true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        HttpsStub site(TestPki::get().certFile, TestPki::get().keyFile,
                       [&c](const HttpsStub::Request&) { return c.reponse; });
        ReglerKelvost(site.host(), site.host());
        MessageSeam::clear();
        EXPECT_EQ(VerifierMiseAJour(), c.verifiee);
        EXPECT_EQ(textesAffiches(), c.verifiee ? QStringList() : QStringList{kMessageMiseAJour});
        EXPECT_EQ(NouvelleVersionDisponible(LireFichierVersion()), c.nouvelle);
        if (c.reponse.suite > 0) {
            EXPECT_LT(site.lastBodyBytesSent(), 32LL * 1024 * 1024) << "the body was read past the cap";
        }
    }
}
