// The take-over as its callers open it: the older database chosen, the wait window from the purge
// to the end, the rows refused shown on request.
#include "import/ui/FenetresImport.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/GlobalesFinParametrage.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/OuvreurImport.h"
#include "common/ui/Ouvreurs.h"
#include "import/ui/FAttenteImportBrvME.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/TestDatabase.h"
#include "support/ancienne/BaseAncienne.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Reprise {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<std::function<void()>> fin{AppContext.terminateHandler, [] {}};
    QString ancienne = base.home().home() + QStringLiteral("brvmev.gdb");
    QStringList titres;
    Reprise() {
        CreerObjetsParametres();
        CreerBaseAncienne(ancienne);
        InstallerFenetresImport();
        AppContext.importFileChoice = [this](QWidget*, const QString& titre, const QString&) {
            titres << titre;
            return ancienne;
        };
        MessageSeam::clear();
    }
};

} // namespace

TEST(AttenteImportBrvME, ShowsTheSevenGroupsTheStepAndItsCount) {
    TFrmAttenteImportBrvME w;
    EXPECT_EQ(w.windowTitle(), "Import des données - Veuillez patienter quelques instants");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w.size(), QSize(594, 381));
    const char* barres[] = {"PBParam",    "PBArticles", "PBClients", "PBFournisseurs",
                            "PBFactures", "PBEMonetic", "PBCompta"};
    for (const char* b : barres) {
        auto* barre = w.findChild<QProgressBar*>(QLatin1String(b));
        ASSERT_NE(barre, nullptr) << b;
        EXPECT_EQ(barre->value(), 0);
    }
    w.show();
    w.MasquerImagesOK();
    w.ImportEnCours(QStringLiteral("Clients"));
    w.NbEnreg(QStringLiteral("3/1500"));
    w.Barre(GroupeImport::Clients, 8);
    w.Barre(GroupeImport::Compta, 130); // beyond 100: full
    w.GroupeTermine(GroupeImport::Parametrage);
    w.Repeindre();
    EXPECT_EQ(w.findChild<QLabel*>("LblImportEnCours")->text(), "Clients");
    EXPECT_EQ(w.findChild<QLabel*>("LblNbEnreg")->text(), "3/1500");
    EXPECT_EQ(w.findChild<QProgressBar*>("PBClients")->value(), 8);
    EXPECT_EQ(w.findChild<QProgressBar*>("PBCompta")->value(), 100);
    EXPECT_TRUE(w.findChild<QLabel*>("ImageParamOK")->isVisible());
    EXPECT_FALSE(w.findChild<QLabel*>("ImageClientsOK")->isVisible());
    // The user cannot close it while the copy runs.
    w.close();
    EXPECT_TRUE(w.isVisible());
}

// From the menu: the file asked for, the wait window shown while the copy runs and gone after,
// the restart told.
TEST(FenetresImport, TheMenusTakeOverRunsBehindTheWaitWindow) {
    Reprise r;
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("ImportAncienneVersion")));
    MessageSeam::queueAnswer(true);
    QStringList vues;
    QTimer guet;
    QObject::connect(&guet, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmAttenteImportBrvME") && w->isVisible())
                vues << w->findChild<QLabel*>("LblImportEnCours")->text();
    });
    guet.start(1);
    AppelImportAncienneVersion appel;
    EXPECT_TRUE(OuvrirFenetre(QStringLiteral("ImportAncienneVersion"), appel));
    guet.stop();
    EXPECT_TRUE(appel.importe);
    EXPECT_EQ(r.titres, QStringList{"Sélectionner la base de données de la version Vintra"});
    EXPECT_FALSE(vues.isEmpty());
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "Pour finaliser l'import de données"));
    EXPECT_TRUE(WDonneesImportees);
    EXPECT_TRUE(Application::Terminated());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "FrmAttenteImportBrvME");
}

// Rows refused: "Oui" shows the log of their errors.
TEST(FenetresImport, TheRowsRefusedAreShownOnRequest) {
    Reprise r;
    auto db = r.base.attach();
    db->executeScript(
        QStringLiteral("CREATE EXCEPTION TST_REFUS_CLIENT 'client refusé par le test';\n"
                       "SET TERM ^ ;\n"
                       "CREATE TRIGGER TST_REFUS_CLIENT FOR CLIENT BEFORE INSERT OR UPDATE AS\n"
                       "BEGIN IF (NEW.CLI_CODE = 'CL00001') THEN EXCEPTION TST_REFUS_CLIENT; END^\n"
                       "SET TERM ; ^\n"));
    db->close();
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(true);
    QString memo, titre;
    ModalNomme journal(QStringLiteral("FrmMemoImport"), [&](QWidget* w) {
        titre = w->windowTitle();
        memo = w->findChild<QPlainTextEdit*>("MemoImport")->toPlainText();
        w->close();
    });
    AppelImportAncienneVersion appel;
    appel.assistant = true;
    OuvrirFenetre(QStringLiteral("ImportAncienneVersion"), appel);
    EXPECT_TRUE(appel.importe);
    EXPECT_TRUE(journal.vu());
    EXPECT_EQ(titre, "Données de la version Vintra non importées");
    EXPECT_TRUE(memo.startsWith("Table CLIENTS - message d'erreur : ")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("client refusé par le test"));
}
