#include "settings/ui/FStyleMenu.h"

#include "common/ui/StyleMenu.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/PrincipalTestDatabase.h"
#include "support/ui/FocusChain.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StyleMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window's menu bar, which the dialog reaches through the context.
        AppContext.applyMenuStyle = [this](int index) {
            appliques.push_back(index);
            AppliquerStyleMenu(&barre, index);
        };
    }
    QVariant stocke() {
        auto st = base.db().Connection().prepare("SELECT MENU_STYLE FROM PARAM_GENE_APPLI WHERE ID = 1");
        st->open();
        QVariant v;
        return st->fetch(&v) ? v : QVariant(QStringLiteral("aucune ligne"));
    }
    void ligne(int style) {
        base.db().Connection().executeSql(
            QStringLiteral(
                "INSERT INTO PARAM_GENE_APPLI (ID, MENU_STYLE, APP_BULLE_AIDE) VALUES (1, %1, 'T')")
                .arg(style));
        ParamGene->SetMenuStyle(style);
    }
    QListWidget* liste(TFrmStyleMenu& f) { return f.findChild<QListWidget*>("ListeStyle"); }
    QStringList selection(TFrmStyleMenu& f) {
        QStringList r;
        for (QListWidgetItem* i : liste(f)->selectedItems())
            r << i->text();
        return r;
    }

    PrincipalTestDatabase base;
    QMenuBar barre;
    std::vector<int> appliques;
};

TEST_F(StyleMenu, WindowAsDesignedShowsTheCurrentStyle) {
    ligne(13);
    TFrmStyleMenu f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Style du menu");
    ASSERT_EQ(liste(f)->count(), 22);
    EXPECT_EQ(liste(f)->item(0)->text(), "Brevalis");
    EXPECT_EQ(liste(f)->item(2)->text(), "Artic");
    EXPECT_EQ(liste(f)->item(21)->text(), "Vista");
    EXPECT_EQ(selection(f), QStringList({"Office 2007 Luna"}));
    EXPECT_EQ(f.findChild<QPushButton*>("BtnValider")->text(), "Valider");
    EXPECT_EQ(f.findChild<QPushButton*>("BtnAnnuler")->text(), "Annuler");
    EXPECT_EQ(tabOrder(liste(f), 3), QStringList({"ListeStyle", "BtnValider", "BtnAnnuler"}));
    // Escape closes without applying nor saving; so does "Annuler".
    liste(f)->setCurrentRow(21);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    TFrmStyleMenu g;
    g.show();
    liste(g)->setCurrentRow(21);
    g.findChild<QPushButton*>("BtnAnnuler")->click();
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(appliques.empty());
    EXPECT_EQ(stocke().toInt(), 13);
    EXPECT_EQ(ParamGene->MenuStyle(), 13);
}

TEST_F(StyleMenu, ValiderAppliesStoresAndRemembersTheStyle) {
    ligne(13);
    TFrmStyleMenu f;
    f.show();
    liste(f)->setCurrentRow(8);
    f.findChild<QPushButton*>("BtnValider")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(appliques, std::vector<int>({8}));
    EXPECT_EQ(barre.property("styler").toString(), "AdvMenuOfficeStyler1"); // "Windows 7"
    EXPECT_EQ(ParamGene->MenuStyle(), 8);
    EXPECT_EQ(stocke().toInt(), 8);
    EXPECT_EQ(TParamGeneraux().MenuStyle(), 8) << "the style of the next start";
}

TEST_F(StyleMenu, NothingSelectedStoresMinusOneAndLeavesTheMenuAlone) {
    ligne(13);
    AppliquerStyleMenu(&barre, 13);
    const QString feuille = barre.styleSheet();
    TFrmStyleMenu f;
    f.show();
    liste(f)->clearSelection();
    f.findChild<QPushButton*>("BtnValider")->click();
    EXPECT_EQ(appliques, std::vector<int>({-1}));
    EXPECT_EQ(barre.styleSheet(), feuille);
    EXPECT_EQ(ParamGene->MenuStyle(), -1);
    EXPECT_EQ(stocke().toInt(), -1);
    // At the next opening nothing is selected either.
    TFrmStyleMenu g;
    g.show();
    EXPECT_TRUE(selection(g).isEmpty());
}

TEST_F(StyleMenu, WithoutASettingsRowTheStyleIsStillKept) {
    TFrmStyleMenu f;
    f.show();
    EXPECT_EQ(selection(f), QStringList({"Brevalis"}));
    liste(f)->setCurrentRow(21);
    f.findChild<QPushButton*>("BtnValider")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stocke().toInt(), 21);
}

// The save is rolled back and reported; the menu keeps the style shown and the settings object the
// index chosen until the next start, which reads the stored one again.
TEST_F(StyleMenu, AFailedSaveIsReportedAndTheWindowStaysOpen) {
    ligne(13);
    base.db().Connection().executeSql(
        "ALTER TABLE PARAM_GENE_APPLI ADD CONSTRAINT STYLE_REFUSE CHECK (MENU_STYLE <> 3)");
    TFrmStyleMenu f;
    f.show();
    liste(f)->setCurrentRow(3);
    f.findChild<QPushButton*>("BtnValider")->click();
    EXPECT_TRUE(f.isVisible());
    const QStringList erreurs = shownTexts(MessageSeam::Kind::Erreur);
    ASSERT_EQ(erreurs.size(), 1);
    EXPECT_TRUE(erreurs[0].contains("STYLE_REFUSE")) << erreurs[0].toStdString();
    EXPECT_EQ(appliques, std::vector<int>({3}));
    EXPECT_EQ(ParamGene->MenuStyle(), 3);
    EXPECT_EQ(stocke().toInt(), 13);
    EXPECT_EQ(TParamGeneraux().MenuStyle(), 13);
}

} // namespace
