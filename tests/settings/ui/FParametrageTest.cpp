#include "settings/ui/FParametrage.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Ouvreurs.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/MParametrage.h"
#include "settings/core/TChemins.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/ui/FenetreParametrageFixture.h"
#include "settings/ui/FenetresParametres.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

TEST(FrmParametrage, EachPageNumberAndTreeNodeShowsItsPageAndTitle) {
    FenetreParam f(7);
    EXPECT_EQ(f.frm->size(), QSize(994, 572));
    EXPECT_EQ(f.frm->PageActive(), 7);
    EXPECT_EQ(f.frm->windowTitle(), "Paramétrage - Mentions Légales - Bons de commande");
    auto* arbre = f.w<QTreeWidget>("TreeView");
    int noeuds = 0;
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        ++noeuds;
    EXPECT_EQ(noeuds, 29);
    EXPECT_EQ(arbre->topLevelItemCount(), 18);
    const std::pair<const char*, int> cas[] = {{"Coordonnées", 0},
                                               {"Mentions légales", 5},
                                               {"Contrats", 25},
                                               {"Editions", 12},
                                               {"PDF", 13},
                                               {"Autres Options", 15},
                                               {"Devis/BdC/Factures", 23},
                                               {"Multi-Entités", 24},
                                               {"Compléments informations", 26},
                                               {"Scanner", 19}};
    for (const auto& [texte, page] : cas) {
        const auto items = arbre->findItems(QString::fromUtf8(texte), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << texte;
        arbre->setCurrentItem(items.first());
        f.frm->TreeViewClick();
        EXPECT_EQ(f.frm->PageActive(), page) << texte;
        EXPECT_EQ(f.frm->windowTitle(), TFrmParametrage::TitrePage(page)) << texte;
    }
    EXPECT_EQ(TFrmParametrage::TitrePage(25), "Paramétrage - Mentions Légales - Contrats");
    EXPECT_EQ(TFrmParametrage::TitrePage(23),
              "Paramétrage - Options - Articles / Devis / Bdc / Factures... ");
    // Opened on the page shown at creation, the title stays the window's own.
    f.ouvrir(26);
    EXPECT_EQ(f.frm->windowTitle(), "Paramétrage");
}

TEST(FrmParametrage, CancelWithTheConfirmationOptionAsksAndNoKeepsTheWindow) {
    FenetreParam f(0);
    ParamGene->SetConfAnnulation(true);
    f.taper("EdRaisoc", "Autre nom");
    MessageSeam::queueAnswer(false);
    QTest::keyClick(f.w<QLineEdit>("EdRaisoc"), Qt::Key_Escape);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Etes-vous certain de vouloir annuler cette saisie ?");
    EXPECT_TRUE(f.frm->isVisible());
    EXPECT_EQ(f.w<QLineEdit>("EdRaisoc")->text(), "Autre nom");
}

TEST(FrmParametrage, OpenerIsRegisteredUnderTheWindowName) {
    InstallerFenetresParametres();
    EXPECT_TRUE(OuvreurDisponible("TFrmParametrage"));
    EnregistrerOuvreur("TFrmParametrage", {});
}
