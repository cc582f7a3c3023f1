/*
 * Checks the windows that pick a client's commune and country of birth, on the delivered
 * references plus five added communes. Two tests build the commune window directly and read its
 * query after a search. The other two call SelectPaysNaissance or SelectCommuneNaissance, which
 * open the window modally, so the script that fills and closes it is registered beforehand. Those
 * functions return a value that tests false after a cancel and holds the chosen row otherwise.
 * Search boxes are reached by object name, which ties the tests to the names used in the forms.
 */
#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/data/FirebirdDriver.h"
#include "support/PrincipalTestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The delivered references, with a few communes whose names hold the characters a search must
// take literally.
class SelNaissTest : public ::testing::Test {
protected:
    // Each added row has the same value as code and postal code, from 99901 to 99905, so the
    // prefix 9990 covers all five and a full code picks one. The doubled apostrophe is SQL's way
    // of writing a single one: the stored name is L'ATELIER.
    void SetUp() override {
        fixture.db().Connection().executeScript(QStringLiteral(
            "INSERT INTO SAP_COMMUNE (CODE, LIBELLE_COMMUNE, CODE_COMMUNE, CODE_DEPARTEMENT, CODE_POSTAL, "
            "REFERENTIEL) VALUES ('99901', 'L''ATELIER', '901', '99', '99901', 'F');"
            "INSERT INTO SAP_COMMUNE (CODE, LIBELLE_COMMUNE, CODE_COMMUNE, CODE_DEPARTEMENT, CODE_POSTAL, "
            "REFERENTIEL) VALUES ('99902', 'BOURG 50% NORD', '902', '99', '99902', 'F');"
            "INSERT INTO SAP_COMMUNE (CODE, LIBELLE_COMMUNE, CODE_COMMUNE, CODE_DEPARTEMENT, CODE_POSTAL, "
            "REFERENTIEL) VALUES ('99903', 'A_B', '903', '99', '99903', 'F');"
            "INSERT INTO SAP_COMMUNE (CODE, LIBELLE_COMMUNE, CODE_COMMUNE, CODE_DEPARTEMENT, CODE_POSTAL, "
            "REFERENTIEL) VALUES ('99904', 'AXB', '904', '99', '99904', 'F');"
            "INSERT INTO SAP_COMMUNE (CODE, LIBELLE_COMMUNE, CODE_COMMUNE, CODE_DEPARTEMENT, CODE_POSTAL, "
            "REFERENTIEL) VALUES ('99905', 'BOURG 500 NORD', '905', '99', '99905', 'F');"));
    }

    // Takes the base class, so it can read any window derived from TFrmAideBase. It moves the
    // window's own query and leaves it on the first row, whichever row was current before.
    static QStringList colonne(TFrmAideBase& dlg, const char* champ) {
        QStringList out;
        TSQuery* q = dlg.Query();
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName(QString::fromLatin1(champ)).AsString();
        q->First();
        return out;
    }
    // Counts by walking the rows, and reads CODE_POSTAL to do so: it suits the commune window,
    // whose query has that column.
    static int lignes(TFrmAideBase& dlg) { return colonne(dlg, "CODE_POSTAL").size(); }
    // Returns null if no TAdvEdit carries that name, for example after a box is renamed in the
    // form.
    static TAdvEdit* box(QWidget& dlg, const char* nom) { return dlg.findChild<TAdvEdit*>(nom); }

    // GoogleTest makes a new test object for each test, and this member is built before SetUp
    // runs, which needs its connection.
    PrincipalTestDatabase fixture;
};
} // namespace

TEST_F(SelNaissTest, CommuneSearchesTakeTheTypedTextLiterally) {
    TFrmSAPSelCommuneNaiss dlg;
    EXPECT_EQ(dlg.windowTitle(), "Sélection de la commune de naissance de votre client");
    // Kept as the reference for the last check, where clearing the boxes must bring back the same
    // number of rows.
    const int toutes = lignes(dlg);
    EXPECT_GT(toutes, 35000);
    TAdvEdit* nom = box(dlg, "EdRechCommune");
    ASSERT_NE(nom, nullptr);
    struct Case {
        const char* typed;
        QStringList codes;
    } cases[] = {
        {"l'atelier", {"99901"}}, // an apostrophe, and lower case compared in capitals
        {"50%", {"99902"}},       // % is a character, not a wildcard
        {"a_b", {"99903"}},       // so is _: AXB is not found
        {"' OR '1'='1", {}},
    };
    for (const Case& c : cases) {
        nom->setText(QString::fromUtf8(c.typed));
        // Called directly, so the result is there at once and the loop need not wait for the
        // typing pause.
        dlg.Rechercher();
        EXPECT_EQ(colonne(dlg, "CODE"), c.codes) << c.typed;
        // The typed text must not appear in the SQL itself, which shows that it travels apart from
        // the statement. It is looked for in capitals, the form in which the search compares it:
        // A_B for "a_b".
        EXPECT_FALSE(dlg.Query()->SQL().contains(QString::fromUtf8(c.typed).toUpper())) << c.typed;
    }
    // postal code and INSEE code together keep only the communes matching both
    nom->clear();
    // 9990 alone would keep the five added communes, and 99905 narrows them to BOURG 500 NORD.
    box(dlg, "EdRechCP")->setText("9990");
    box(dlg, "EdRechCode")->setText("99905");
    dlg.Rechercher();
    EXPECT_EQ(colonne(dlg, "CODE"), QStringList({"99905"}));
    box(dlg, "EdRechCP")->clear();
    box(dlg, "EdRechCode")->clear();
    dlg.Rechercher();
    EXPECT_EQ(lignes(dlg), toutes) << "every box cleared lists every row again";
}

TEST_F(SelNaissTest, TypingWaitsForAPauseBeforeSearching) {
    TFrmSAPSelCommuneNaiss dlg;
    const int toutes = lignes(dlg);
    box(dlg, "EdRechCommune")->setText("A_B");
    EXPECT_EQ(lignes(dlg), toutes) << "no search on each keystroke";
    // The wait keeps the event loop running so that the pending search can fire. It has to last
    // longer than the window's typing delay.
    QTest::qWait(400);
    EXPECT_EQ(colonne(dlg, "CODE"), QStringList({"99903"}));
}

TEST_F(SelNaissTest, CountryPickerGivesTheChosenCountryAndCancelGivesNothing) {
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmSAPSelPaysNaiss*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Sélection du pays de naissance de votre client");
        // Sent key by key, unlike the setText used elsewhere, because the change to capitals while
        // typing is itself under test. The apostrophe then has to pass through the search as well.
        QTest::keyClicks(dlg->findChild<TAdvEdit*>("EdRechPays"), "cote d'");
        EXPECT_EQ(dlg->findChild<TAdvEdit*>("EdRechPays")->text(), "COTE D'") << "typed in capitals";
        dlg->Rechercher();
        dlg->BtnValider->click();
    });
    const auto ivoire = SelectPaysNaissance();
    ASSERT_TRUE(ivoire);
    EXPECT_EQ(ivoire->code, "99326");
    EXPECT_EQ(ivoire->libelle, "COTE D'IVOIRE");
    EXPECT_FALSE(ivoire->saisieCommune);

    inNextModal([](QWidget* w) {
        auto* dlg = static_cast<TFrmAideBase*>(w);
        dlg->findChild<TAdvEdit*>("EdRechCode")->setText("99100");
        dlg->Rechercher();
        // Return on the grid must choose the current row just as BtnValider does. The search on
        // 99100 has made France that row.
        QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
    });
    const auto france = SelectPaysNaissance();
    ASSERT_TRUE(france);
    EXPECT_EQ(france->code, "99100");
    EXPECT_TRUE(france->saisieCommune) << "France asks for the birth commune";

    // Escape on the grid and the Annuler button are two ways out, and both must give no country.
    inNextModal([](QWidget* w) { QTest::keyClick(static_cast<TFrmAideBase*>(w)->DBGrid1, Qt::Key_Escape); });
    EXPECT_FALSE(SelectPaysNaissance());
    inNextModal([](QWidget* w) { static_cast<TFrmAideBase*>(w)->BtnAnnuler->click(); });
    EXPECT_FALSE(SelectPaysNaissance());
}

TEST_F(SelNaissTest, CommunePickerGivesNumberNameAndDepartmentEvenOnAnEmptyList) {
    inNextModal([](QWidget* w) {
        auto* dlg = static_cast<TFrmAideBase*>(w);
        // An overseas code splits after three characters: 97101 gives department 971 and commune
        // 01. The rows added in SetUp split after two: 99 and 901.
        dlg->findChild<TAdvEdit*>("EdRechCode")->setText("97101");
        dlg->Rechercher();
        dlg->BtnValider->click();
    });
    const auto abymes = SelectCommuneNaissance();
    ASSERT_TRUE(abymes);
    EXPECT_EQ(abymes->codeCommune, "01");
    EXPECT_EQ(abymes->departement, "971");
    EXPECT_EQ(abymes->libelle, "LES ABYMES");

    inNextModal([](QWidget* w) {
        auto* dlg = static_cast<TFrmAideBase*>(w);
        dlg->findChild<TAdvEdit*>("EdRechCommune")->setText("ZZZZ INTROUVABLE");
        dlg->Rechercher();
        // No row matches the name, so there is nowhere to move and the four navigation buttons
        // must be off.
        for (QPushButton* b : {dlg->BtnPremier, dlg->BtnPrecedent, dlg->BtnSuivant, dlg->BtnDernier})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        dlg->BtnValider->click();
    });
    const auto vide = SelectCommuneNaissance();
    ASSERT_TRUE(vide) << "Valider on an empty list still validates";
    // An empty choice differs from a cancel: here a result exists and its three fields are empty,
    // whereas a cancel gives no result at all. Code that uses the result has to tell the two
    // apart.
    EXPECT_TRUE(vide->libelle.isEmpty() && vide->codeCommune.isEmpty() && vide->departement.isEmpty());
}
