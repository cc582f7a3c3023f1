#include "settings/ui/FParametrage.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Ouvreurs.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/AccesChamps.h"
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

// Tab goes through each page in reading order, and Enter in a bound field goes on like Tab.
TEST(FrmParametrage, TabAndEnterFollowEachPageInReadingOrder) {
    struct Cas {
        int page;
        QStringList ordre; // from the page's first control
        Qt::Key touche;
    };
    const Cas cas[] = {
        {0,
         {"EdRaisoc", "EdCliPRefTel", "EdEntTel", "EdCliPRefFax", "EdCliFax", "EdEntPrefPort"},
         Qt::Key_Tab},
        {0, {"EdRaisoc", "EdCliPRefTel", "EdEntTel", "EdCliPRefFax"}, Qt::Key_Return},
        {1,
         {"CbxEnCoursImmat", "EdSIRET", "BtnAideSiret", "EdSIREN", "EdNAF", "BtnAide", "CbxRCS"},
         Qt::Key_Tab},
        {15, {"DBAdvOfficeCheckBox12", "DBAdvOfficeCheckBox13", "DBAdvOfficeCheckBox17"}, Qt::Key_Return},
        {26,
         {"EdCpltLig1", "EdCpltLig2", "EdCpltLig3", "CbxCivilite", "DBAdvEdit2", "DBAdvEdit3"},
         Qt::Key_Tab},
    };
    FenetreParam f;
    for (const Cas& c : cas) {
        f.frm->ActiverPage(c.page);
        f.w<QWidget>(qPrintable(c.ordre.first()))->setFocus();
        QStringList vus{f.focus()};
        while (vus.size() < c.ordre.size()) {
            QTest::keyClick(QApplication::focusWidget(), c.touche);
            vus << f.focus();
        }
        EXPECT_EQ(vus.join(", "), c.ordre.join(", ")) << "page " << c.page << " touche " << c.touche;
    }
}

// The mileage page by its switch and method: a stored method the radio does not know shows no
// inner page and leaves the interval box off.
TEST(FrmParametrage, MileagePageFollowsTheSwitchAndTheMethod) {
    struct Cas {
        const char* interrupteur;
        int methode;
        bool pageVisible;
        int pageInterne;
        bool intervalle;
    };
    const Cas cas[] = {
        {"T", 0, true, 0, false},   {"T", 1, true, 1, true},     {"T", 2, true, 1, true},
        {"T", 7, false, -1, false}, {"T", -1, false, -1, false}, {"F", 1, false, -1, false},
    };
    FenetreParam f(18);
    TDataSet* g = f.frm->MdParametrage()->QrParamGene;
    for (const Cas& c : cas) {
        if (!EnEdition(g))
            g->Edit();
        EcrireChamp(*g, "PARAM_IK", QString::fromLatin1(c.interrupteur));
        EcrireChamp(*g, "METHODE_PARAM_IK", c.methode);
        f.frm->EntrerPage(18);
        auto* pager = f.w<QStackedWidget>("AdvParamIK");
        const QString cas = QStringLiteral("%1 %2").arg(QLatin1String(c.interrupteur)).arg(c.methode);
        EXPECT_EQ(!pager->isHidden(), c.pageVisible) << qPrintable(cas);
        if (c.pageInterne >= 0) {
            EXPECT_EQ(pager->currentIndex(), c.pageInterne) << qPrintable(cas);
        }
        EXPECT_EQ(f.w<QWidget>("CbxIKInter")->isEnabled(), c.intervalle) << qPrintable(cas);
        EXPECT_EQ(f.w<QWidget>("RGTypeIK")->isEnabled(), QLatin1String(c.interrupteur) == "T")
            << qPrintable(cas);
    }
}

TEST(FrmParametrage, LoyaltyPageOpensTheRulesOfItsRecordAndShowsTheirChoices) {
    struct Cas {
        const char* nom;
        const char* actif1;
        const char* actif2;
        int mode1, mode2;
        const char* unite1;
        const char* unite2;
    };
    const Cas cas[] = {
        {"règle 1 en montant fixe", "T", "F", 1, 0, "€", "%"},
        {"règle 2 en pourcentage", "F", "T", -1, 0, "", "%"},
        {"aucune règle", "F", "F", -1, -1, "", ""},
    };
    const char* regle1[] = {"EdFidDateDebut1", "EdFidNbPoints",      "EdFidMontant1",
                            "EdModeCalc1",     "EdFidNbTotPoints1",  "EdFidRemise1",
                            "EdApplicRemise",  "CbxFidRgArrondiSup", "EdFidValide1"};
    const char* regle2[] = {"EdFidDateDebut2", "EdFidNbFactures2", "EdModeCalc2", "EdFidRemise2",
                            "EdFidValide2"};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FenetreParam f(20, [&] {
            ExecuterSql(QStringLiteral("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = '%1', FID_ACTIF_2 = '%2', "
                                       "FID_MODE_CALC_1 = %3, FID_MODE_CALC_2 = %4, FID_RG_CALCUL_1 = 1")
                            .arg(c.actif1, c.actif2)
                            .arg(c.mode1)
                            .arg(c.mode2));
        });
        const bool on1 = QLatin1String(c.actif1) == QLatin1String("T");
        const bool on2 = QLatin1String(c.actif2) == QLatin1String("T");
        for (const char* n : regle1)
            EXPECT_EQ(f.w<QWidget>(n)->isEnabled(), on1) << n;
        for (const char* n : regle2)
            EXPECT_EQ(f.w<QWidget>(n)->isEnabled(), on2) << n;
        EXPECT_TRUE(f.w<QCheckBox>("CbxFidActif1")->isEnabled());
        EXPECT_TRUE(f.w<QCheckBox>("CbxFidActif2")->isEnabled());
        EXPECT_EQ(f.w<QComboBox>("EdModeCalc1")->currentIndex(), c.mode1);
        EXPECT_EQ(f.w<QComboBox>("EdModeCalc2")->currentIndex(), c.mode2);
        EXPECT_EQ(f.w<QComboBox>("EdApplicRemise")->currentIndex(), 1);
        EXPECT_EQ(f.w<QLabel>("LblRemise2")->text(), QString::fromUtf8(c.unite1));
        EXPECT_EQ(f.w<QLabel>("LblRemise4")->text(), QString::fromUtf8(c.unite2));
    }

    // Ticking a rule opens its controls on the choice its record holds; a new choice is written
    // to the record and shows its unit.
    FenetreParam f(20, [] {
        ExecuterSql("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'F', FID_ACTIF_2 = 'F', FID_MODE_CALC_1 = 0");
    });
    f.w<QCheckBox>("CbxFidActif1")->click();
    EXPECT_TRUE(f.w<QWidget>("EdFidRemise1")->isEnabled());
    EXPECT_EQ(f.w<QComboBox>("EdModeCalc1")->currentIndex(), 0);
    EXPECT_EQ(f.w<QLabel>("LblRemise2")->text(), "%");
    auto* mode = f.w<QComboBox>("EdModeCalc1");
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    EXPECT_EQ(f.frm->MdParametrage()->QrParamFidelite->FieldByName("FID_MODE_CALC_1").AsInteger(), 1);
    EXPECT_EQ(f.w<QLabel>("LblRemise2")->text(), "€");
    f.w<QCheckBox>("CbxFidActif1")->click();
    EXPECT_FALSE(f.w<QWidget>("EdFidRemise1")->isEnabled());
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
}
