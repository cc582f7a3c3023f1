/*
 * Runs EnvoiFinParametrage against a local HTTPS stub and checks what reaches it, which message
 * boxes appear and whether termination is requested. The fixture replaces parts of the global
 * context with scoped values that come back after each test. One test follows a notice that gets
 * through, the other walks a table of conditions under which no request leaves but the saved
 * message must still appear.
 */
#include "setup/core/FinParametrage.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/BibliothequeKelvost.h"
#include "common/core/GlobalesFinParametrage.h"
#include "common/core/MessageDlg.h"
#include "common/core/ServicesSysteme.h"
#include "support/MessageSeamHelpers.h"
#include "support/TempHome.h"
#include "support/net/BoutiqueSoap.h"
#include "support/net/CheminsTests.h"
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

// Online, a restore that ends nothing, and the wizard's answers.
class EnvoiFinParametrageTest : public ::testing::Test {
protected:
    static QList<Boite> boites() { return shownBoxes(); }
    TempHome home_;
    // An empty handler stands in here because one case below expects termination to be requested;
    // the tests then look only at the Terminated() flag.
    ScopedMember<std::function<void()>> fin_{AppContext.terminateHandler, [] {}};
    ScopedMember<std::optional<bool>> connexion_{AppContext.internetState, true};
    ScopedMember<QString> cp_{WInfoClientCP, QStringLiteral("75011")};
    ScopedMember<QString> mail_{WInfoClientMail, QStringLiteral("zoé@dupont.fr")};
    // This value and its neighbours reappear in the expected notice, here as the text "-1", so a
    // change must be made in both places.
    ScopedMember<int> trouve_{WInfoClientTrouve, -1};
    ScopedMember<QString> secteur_{WInfoClientSecteur, QStringLiteral("Bâtiment & Travaux")};
};

} // namespace

TEST_F(EnvoiFinParametrageTest, NoticeReachesTheShopAsBuiltThenTheSetUpIsSaid) {
    HttpsStub shop(TestPki::get().certFile, TestPki::get().keyFile, boutique({}));
    // The stub must exist first, since its host is what the settings point to.
    ReglerKelvost(shop.host(), shop.host());

    EnvoiFinParametrage(QStringLiteral("contact@dupont.fr"), QStringLiteral("Société <Dupont> & Fils"));

    const auto req = shop.requests();
    // ASSERT rather than EXPECT, because the next check indexes req[1] and must not run on a
    // shorter list.
    ASSERT_EQ(req.size(), 3);
    // Ten fields joined by semicolons, in a fixed order. The name and the sector carry <, > and &,
    // which have a meaning in XML, so equality shows they survive the SOAP envelope unchanged.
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
    // The folder is created but left empty, so the library is what's missing, not the directory.
    const QString vide = home_.root() + QStringLiteral("/programme");
    QDir().mkpath(vide);
    struct Cas {
        const char* nom;
        bool connecte;
        QString dossier;
        QList<Boite> attendu;
        bool arret;
    };
    // The order of the boxes counts, as whole lists are compared: the error comes first, then the
    // saved message. Only the missing library sets the termination flag, and a missing export
    // shows no error box.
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
        {"export missing", true, DossierKelvostSansExport(), {{MessageSeam::Kind::Info, kSauvegarde}}, false},
    };
    HttpsStub shop(TestPki::get().certFile, TestPki::get().keyFile, boutique({}));
    ReglerKelvost(shop.host(), shop.host());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        MessageSeam::clear();
        // The "library missing" case leaves the flag true; without this reset "export missing",
        // which expects false, would fail.
        AppContext.terminated = false;
        ScopedMember connexion(AppContext.internetState, c.connecte);
        ScopedMember dossier(AppContext.kelvostFolder, c.dossier);
        EnvoiFinParametrage(QStringLiteral("contact@dupont.fr"), QStringLiteral("Dupont"));
        EXPECT_EQ(boites(), c.attendu);
        EXPECT_EQ(Application::Terminated(), c.arret);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // The stub stays up through all the cases, so an empty list shows that none of them sent a
    // request.
    EXPECT_TRUE(shop.requests().isEmpty());
}
