#include "mainwindow/FinParametrage.h"
#include "support/net/CheminsTests.h"
#include "common/ApplicationTerminate.h"
#include "common/BibliothequeKelvost.h"
#include "common/GlobalesFinParametrage.h"
#include "common/MessageDlg.h"
#include "common/ServicesSysteme.h"
#include "support/TempHome.h"
#include "support/net/BoutiqueSoap.h"
#include "support/net/ReglagesKelvost.h"
#include "support/net/TestPki.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString kSauvegarde = QStringLiteral(
    "Votre paramétrage est sauvegardé, vous pouvez commencer dès maintenant la gestion de votre "
    "micro-entreprise pour laquelle nous vous souhaitons une réussite pleine et entière");
const QString kHorsLigne = QStringLiteral("Vérification de la mise à jour impossible, veuillez vérifier "
                                          "votre connexion internet ou contacter votre "
                                          "administrateur");
const QString kManquant = QStringLiteral("Un fichier système est manquant, veuillez contacter Brevalis à "
                                         "contact@brevalis.fr, l'application va se fermer");

using Boite = std::pair<MessageSeam::Kind, QString>;

class EnvoiFinParametrageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetTerminated();
        Application::SetTerminateHandler([] {});
        ForcerEtatConnexion(true);
        WInfoClientCP = QStringLiteral("75011");
        WInfoClientMail = QStringLiteral("zoé@dupont.fr");
        WInfoClientTrouve = -1;
        WInfoClientSecteur = QStringLiteral("Bâtiment & Travaux");
    }
    void TearDown() override {
        ForcerEtatConnexion(std::nullopt);
        BibliothequeKelvost::definirDossierPourTests(QString());
        Application::SetTerminateHandler({});
        Application::ResetTerminated();
    }
    static QList<Boite> boites() {
        QList<Boite> b;
        for (const auto& s : MessageSeam::shown())
            b.append({s.kind, s.text});
        return b;
    }
    TempHome home_;
};

} // namespace

TEST_F(EnvoiFinParametrageTest, NoticeReachesTheShopAsBuiltThenTheSetUpIsSaid) {
    HttpsStub shop(TestPki::get().certFile, TestPki::get().keyFile, boutique({}));
    ReglerKelvost(shop.host(), shop.host());

    EnvoiFinParametrage(QStringLiteral("contact@dupont.fr"), QStringLiteral("Société <Dupont> & Fils"));

    const auto req = shop.requests();
    ASSERT_EQ(req.size(), 3);
    EXPECT_EQ(lireSoap(req[1].body).parametres.value("args"),
              "contact@dupont.fr;Société <Dupont> & Fils;Altora +;2024-Update-3.08;-- Informations client : ;"
              "75011;zoé@dupont.fr;-1;Bâtiment & Travaux;BrvME_P+");
    EXPECT_EQ(boites(), (QList<Boite>{{MessageSeam::Kind::Info, kSauvegarde}}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    for (const QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "FrmAttParam"); // the waiting window is freed
    EXPECT_FALSE(Application::Terminated());
}

// Offline, without the library or without its export, the user still hears that the set-up is saved.
TEST_F(EnvoiFinParametrageTest, WithoutNoticeTheSetUpIsStillSaid) {
    const QString vide = home_.root() + QStringLiteral("/programme");
    QDir().mkpath(vide);
    struct Cas {
        const char* nom;
        bool connecte;
        QString dossier;
        QList<Boite> attendu;
        bool arret;
    };
    const std::vector<Cas> cas = {
        {"offline",
         false,
         QString(),
         {{MessageSeam::Kind::Erreur, kHorsLigne}, {MessageSeam::Kind::Info, kSauvegarde}},
         false},
        {"library missing",
         true,
         vide,
         {{MessageSeam::Kind::Erreur, kManquant}, {MessageSeam::Kind::Info, kSauvegarde}},
         true},
        {"export missing",
         true,
         DossierKelvostSansExport(),
         {{MessageSeam::Kind::Info, kSauvegarde}},
         false},
    };
    HttpsStub shop(TestPki::get().certFile, TestPki::get().keyFile, boutique({}));
    ReglerKelvost(shop.host(), shop.host());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        MessageSeam::clear();
        Application::ResetTerminated();
        ForcerEtatConnexion(c.connecte);
        BibliothequeKelvost::definirDossierPourTests(c.dossier);
        EnvoiFinParametrage(QStringLiteral("contact@dupont.fr"), QStringLiteral("Dupont"));
        EXPECT_EQ(boites(), c.attendu);
        EXPECT_EQ(Application::Terminated(), c.arret);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(shop.requests().isEmpty());
}
