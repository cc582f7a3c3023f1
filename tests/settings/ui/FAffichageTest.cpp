/*
 * Drives the window that chooses which menu icons are shown, and checks what it writes to the
 * "icones" settings and what it asks of the icon bar. The fixture stores a known section and
 * records the lay-outs requested through AppContext. The tests then tick boxes, press a button and
 * compare three things: the stored section, the recorded lay-outs and whether the window is still
 * open. A refused or abandoned change must leave the first two as they were.
 */
#include "settings/ui/FAffichage.h"

#include "platform/os/WorkFolder.h"
#include "settings/core/IconesMenu.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/PrincipalTestDatabase.h"
#include "support/ui/FocusChain.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The order matters: ecrireSection and section pair values with these names by position, so in
// {"Oui", "Oui", "Oui", "Non", "Oui", "Non"} the fourth, "Bdc Fournisseurs", and the sixth,
// "Stock", are off.
const char* const kValeurs[] = {"Article", "Devis", "BdC", "Bdc Fournisseurs", "Fournisseurs", "Stock"};

// Empties the section before writing, so a list shorter than six leaves the remaining entries
// missing. A list longer than six would read past the end of kValeurs.
void ecrireSection(const QStringList& valeurs) {
    auto s = UserSettings::open();
    s->remove("icones");
    for (int i = 0; i < valeurs.size(); ++i)
        s->setValue(QStringLiteral("icones/") + kValeurs[i], valeurs[i]);
}

// Reads the entries in the order of kValeurs. A missing one comes back as "-", which cannot be
// mistaken for a stored "Oui" or "Non".
QStringList section() {
    auto s = UserSettings::open();
    s->beginGroup("icones");
    QStringList r;
    for (const char* v : kValeurs)
        r << s->value(v, "-").toString();
    return r;
}

class AffichageMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ecrireSection({"Oui", "Oui", "Oui", "Non", "Oui", "Non"});
        // Records the request instead of drawing a bar, so a test can count the lay-outs and
        // compare their content.
        AppContext.layoutIconBar = [this](const TIconesMenu& i) { barre.push_back(i); };
    }
    QCheckBox* cbx(TFrmAffichageMenu& f, const char* nom) { return f.findChild<QCheckBox*>(nom); }

    PrincipalTestDatabase base;
    std::vector<TIconesMenu> barre; // each lay-out of the icon bar asked for
};

TEST_F(AffichageMenu, WindowAsDesigned) {
    TFrmAffichageMenu f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Affichage des menus");
    EXPECT_EQ(f.findChild<QLabel*>("LblTitre")->text(), "COCHER LES CASES DES MENUS A AFFICHER");
    const std::pair<const char*, const char*> cases[] = {
        {"CbxArticles", "Articles"},    {"CbxDevis", "Devis"},
        {"CbxBdC", "Bons de commande"}, {"CbxBdCFou", "Bons de commande founisseurs"},
        {"CbxIcoFour", "Fournisseurs"}, {"CbxIcoStock", "Stock"},
    };
    for (const auto& [nom, texte] : cases)
        EXPECT_EQ(cbx(f, nom)->text(), texte) << nom;
    // The window has been shown by now, so a box that is not visible here is itself hidden.
    EXPECT_FALSE(cbx(f, "CbxBdCFou")->isVisible());
    EXPECT_EQ(f.findChild<QPushButton*>("BtnEnregistrer")->text(), "Enregistrer");
    EXPECT_EQ(f.findChild<QPushButton*>("BtnAnnuler")->text(), "Annuler");
    EXPECT_EQ(f.findChild<QPushButton*>("BtnQuitter")->text(), "Fermer");
    // Tab goes down the visible boxes, then along the buttons.
    EXPECT_EQ(tabOrder(cbx(f, "CbxArticles"), 8),
              QStringList({"CbxArticles", "CbxDevis", "CbxBdC", "CbxIcoFour", "CbxIcoStock", "BtnEnregistrer",
                           "BtnAnnuler", "BtnQuitter"}));
    // The boxes show the section; Enter saves nothing, Escape closes without saving.
    EXPECT_TRUE(cbx(f, "CbxArticles")->isChecked());
    EXPECT_FALSE(cbx(f, "CbxIcoStock")->isChecked());
    EXPECT_FALSE(cbx(f, "CbxBdCFou")->isChecked());
    // Makes the boxes differ from the stored section: if a key saved by mistake, the last entry
    // would turn from "Non" into "Oui".
    cbx(f, "CbxIcoStock")->setChecked(true);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(section(), QStringList({"Oui", "Oui", "Oui", "Non", "Oui", "Non"}));
    EXPECT_TRUE(barre.empty());
}

// On a screen narrower than 1100 pixels the five optional icons cannot all be shown.
TEST_F(AffichageMenu, SaveChecksTheScreenWidth) {
    struct Cas {
        int largeur;
        bool stock; // with the four others ticked
        bool enregistre;
    };
    // 1099 and 1100 sit on both sides of the limit with five icons. The 1024 rows show that a
    // narrow screen refuses five icons but accepts four.
    const Cas cas[] = {{1024, true, false}, {1024, false, true}, {1099, true, false}, {1100, true, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.largeur << (c.stock ? " five" : " four"));
        // A saved case rewrites the section and adds a lay-out, so the starting state is set again
        // for each row.
        ecrireSection({"Oui", "Oui", "Oui", "Non", "Oui", "Non"});
        barre.clear();
        MessageSeam::clear();
        ScopedMember largeur(AppContext.screenWidth, std::optional<int>(c.largeur));
        TFrmAffichageMenu f;
        f.show();
        cbx(f, "CbxIcoStock")->setChecked(c.stock);
        cbx(f, "CbxIcoFour")->setChecked(true);
        f.findChild<QPushButton*>("BtnEnregistrer")->click();
        if (c.enregistre) {
            EXPECT_TRUE(MessageSeam::shown().isEmpty());
            EXPECT_FALSE(f.isVisible());
            // The supplier-order entry keeps the value it was read with.
            EXPECT_EQ(section(), QStringList({"Oui", "Oui", "Oui", "Non", "Oui", c.stock ? "Oui" : "Non"}));
            // Stops the test here if no lay-out was recorded, since barre[0] would not exist.
            ASSERT_EQ(barre.size(), 1u);
            EXPECT_EQ(barre[0], (TIconesMenu{true, true, true, false, true, c.stock}));
        } else {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                      QStringList({"La résolution de votre écran ne vous permet pas d'afficher toutes les "
                                   "icônes, veuillez sélectionner au maximum 4 icônes"}));
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(section(), QStringList({"Oui", "Oui", "Oui", "Non", "Oui", "Non"}));
            EXPECT_TRUE(barre.empty());
        }
    }
}

TEST_F(AffichageMenu, AnEmptySectionTakesNothingButTheBarIsStillLaidOut) {
    // Wide enough for the width check not to refuse the save.
    ScopedMember largeur(AppContext.screenWidth, std::optional<int>(1280));
    TFrmAffichageMenu f;
    f.show(); // reads the section, which makes six "Oui" of a section that lacks values
    // The section disappears after the boxes were filled, so the save finds no entry to update. It
    // must not create any: the six values read back as "-", while the bar is laid out from the
    // boxes, with Devis off.
    UserSettings::open()->remove("icones");
    cbx(f, "CbxDevis")->setChecked(false);
    f.findChild<QPushButton*>("BtnEnregistrer")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(section(), QStringList(6, "-"));
    ASSERT_EQ(barre.size(), 1u);
    EXPECT_FALSE(barre[0].Devis);
}

TEST_F(AffichageMenu, TooltipsFollowTheGeneralSettings) {
    for (const bool bulles : {true, false}) {
        ParamGene->SetAppBulleAide(bulles);
        TFrmAffichageMenu f;
        EXPECT_EQ(f.findChild<QPushButton*>("BtnQuitter")->property("ShowHint").toBool(), bulles);
    }
}

} // namespace
