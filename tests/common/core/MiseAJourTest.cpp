#include "common/core/MiseAJour.h"
#include "support/net/CheminsTests.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/BibliothequeKelvost.h"
#include "common/core/MessageDlg.h"
#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"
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
