/*
 * Drives the postal-code window and its entry dialog on a test database, checking both what the
 * widgets show and which rows end up in CODE_POSTAUX. The tests of the window build a Liste, which
 * fills the tables, creates the settings and then opens the window. They search or click, then
 * read the result through the window's own dataset or through a separate SQL count. The dialog is
 * modal, so its script is given to inNextModal before the click that opens it. In the same way,
 * answers to questions are queued in MessageSeam before the click that asks them.
 */
#include "clients/ui/FCodePostaux.h"
#include "clients/core/MCodePostaux.h"
#include "clients/ui/FAjoutModCP.h"
#include "clients/ui/FenetresReferences.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Ouvreurs.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The postal-code list on the delivered rows, with a few communes whose names hold the
// characters a search must take literally, and a client at 75011 PARIS.
struct Liste {
    // Declaration order matters: members are destroyed in reverse, so the window goes first, while
    // the module and the database it works on still exist. The module guard takes the address of
    // central, so central has to stand above it.
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::unique_ptr<TFrmCodePostaux> frm;

    // Rows and settings are in place before the window is built. ParamGene is used right after
    // CreerObjetsParametres, so that call must come first.
    Liste() {
        EcrireParametresValides();
        // The names work in pairs: if % or _ acted as a wildcard, "50%" would also find BOURG 500
        // NORD and "a_b" would also find AXB. They share the code 99999, so a search on 999 sets
        // them apart from the delivered rows.
        for (const char* v : {"L'ATELIER", "BOURG 50% NORD", "A_B", "AXB", "BOURG 500 NORD"})
            ExecuterSql("INSERT INTO CODE_POSTAUX (CODE_POSTAL, VILLE, PAYS) VALUES ('99999', :V, 'FR')",
                        {{"V", QString::fromUtf8(v)}});
        // This address makes 75011 PARIS a pair in use, which the deletion test needs in order to
        // be refused.
        ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0001', '75011', 'PARIS')");
        CreerObjetsParametres();
        // With both confirmations off, a test can cancel or delete without queueing an answer. The
        // deletion test turns its own question back on.
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        frm = std::make_unique<TFrmCodePostaux>();
        frm->show();
        // Drops whatever the setup may have shown, so that a test reads only messages it caused
        // itself.
        MessageSeam::clear();
    }
    // Gives the window's own dataset, not a copy: moving its cursor moves the row the window is
    // on.
    TDataSet& tbl() const { return *frm->Module()->TblCodePostaux; }
    // Walks the whole dataset and ends on its first row, not on the row that was current before
    // the call. Check a position before calling this, not after. An empty dataset gives an empty
    // list.
    QStringList colonne(const char* champ) const {
        QStringList out;
        for (tbl().First(); !tbl().Eof(); tbl().Next())
            out << tbl().FieldByName(QString::fromLatin1(champ)).AsString();
        tbl().First();
        return out;
    }
    // Sets both boxes, so an empty argument clears what an earlier search left there. Calling
    // AppliquerRecherche directly gives the result at once, without the pause that typing goes
    // through.
    void chercher(const char* cp, const char* ville) const {
        frm->EdRechCP->setText(QString::fromUtf8(cp));
        frm->EdRechVille->setText(QString::fromUtf8(ville));
        frm->AppliquerRecherche();
    }
    // Counts with its own query instead of the window's dataset, so a change still held by the
    // window is not mistaken for a saved one.
    static int nb(const char* cp, const char* ville) {
        return ValeurSql("SELECT COUNT(*) FROM CODE_POSTAUX WHERE CODE_POSTAL = :CP AND VILLE = :V",
                         {{"CP", QString::fromUtf8(cp)}, {"V", QString::fromUtf8(ville)}})
            .toInt();
    }
};
} // namespace

TEST(FrmCodePostaux, PostalCodeBeginsWithCommuneContainsBothLiteral) {
    Liste t;
    EXPECT_EQ(t.frm->windowTitle(), "Codes postaux");
    t.chercher("75", "");
    const QStringList cps = t.colonne("CODE_POSTAL");
    // std::all_of is true on an empty range, so the next check would prove nothing without this
    // one. The size check on the communes below plays the same part.
    EXPECT_FALSE(cps.isEmpty());
    EXPECT_TRUE(std::all_of(cps.begin(), cps.end(), [](const QString& c) { return c.startsWith("75"); }))
        << "begins with, not contains";
    t.chercher("", "sur");
    const QStringList villes = t.colonne("VILLE");
    EXPECT_GT(villes.size(), 100);
    EXPECT_TRUE(
        std::all_of(villes.begin(), villes.end(), [](const QString& v) { return v.contains("SUR"); }));
    // The last text would become a condition true for all rows if it were pasted into the SQL.
    // Taken as a plain value it matches no commune, hence the empty list.
    struct Case {
        const char* ville;
        QStringList trouvees;
    } cases[] = {
        {"l'atelier", {"L'ATELIER"}}, {"50%", {"BOURG 50% NORD"}}, {"a_b", {"A_B"}}, {"' or '1'='1", {}}};
    for (const Case& c : cases) {
        t.chercher("999", c.ville);
        EXPECT_EQ(t.colonne("VILLE"), c.trouvees) << c.ville;
    }
    t.chercher("_", "");
    EXPECT_TRUE(t.colonne("VILLE").isEmpty()) << "_ in the postal code is a character too";
    // With no row found there is nothing to modify, delete or step to.
    EXPECT_FALSE(t.frm->BtnModifier->isEnabled());
    EXPECT_FALSE(t.frm->BtnSupprimer->isEnabled());
    EXPECT_FALSE(t.frm->BtnSuivant->isEnabled());
}

TEST(FrmCodePostaux, TypingWaitsForAPauseBeforeSearching) {
    Liste t;
    const QString premier = t.tbl().FieldByName("CODE_POSTAL").AsString();
    t.frm->EdRechCP->setText("999");
    EXPECT_EQ(t.tbl().FieldByName("CODE_POSTAL").AsString(), premier) << "no search on each keystroke";
    // qWait runs the event loop while it waits, so the delayed search can fire. The 400 ms must
    // stay longer than the window's own delay.
    QTest::qWait(400);
    EXPECT_EQ(t.tbl().FieldByName("CODE_POSTAL").AsString(), "99999");
}

TEST(FrmCodePostaux, CreateRefusesAnExistingPairInAnyCaseThenSaves) {
    Liste t;
    // The new code 75001 also begins with 7500, so the saved row still belongs to this search and
    // the list can stand on it.
    t.chercher("7500", "");
    // The ASSERT inside leaves only the lambda, not the test, so the SQL count after the click is
    // still evaluated.
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModCP*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Code postal");
        EXPECT_TRUE(dlg->EdCodePostal->isEnabled());
        EXPECT_EQ(dlg->CbPays->currentText().left(2), "FR") << "a new pair is in France";
        QTest::keyClicks(dlg->EdCodePostal, "75001");
        QTest::keyClicks(dlg->EdVille, "paris");
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(dlg->isVisible()) << "the refused pair stays in the window";
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::Erreur),
            QStringList{"Le code postal et la ville saisis existent déjà, veuillez vérifier votre saisie"});
        // The refused text is still in the box and the keys add to it: "paris" becomes "paris
        // 1er", which is saved as PARIS 1ER.
        QTest::keyClicks(dlg->EdVille, " 1er");
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    t.frm->BtnCreer->click();
    EXPECT_EQ(Liste::nb("75001", "PARIS 1ER"), 1);
    EXPECT_EQ(t.tbl().FieldByName("VILLE").AsString(), "PARIS 1ER") << "the list is on the new row";
}

TEST(FrmCodePostaux, ModifyKeepsThePostalCodeAndEscapeDropsTheChange) {
    Liste t;
    // Leaves AXB as the only row found, so it is the one BtnModifier opens.
    t.chercher("99999", "axb");
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModCP*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->EdCodePostal->isEnabled()) << "an existing pair keeps its postal code";
        // Selecting the old name first makes the typed one replace it instead of being added to
        // it.
        dlg->EdVille->selectAll();
        QTest::keyClicks(dlg->EdVille, "axb modifie");
        QTest::keyClick(dlg->EdVille, Qt::Key_Escape);
    });
    t.frm->BtnModifier->click();
    EXPECT_EQ(Liste::nb("99999", "AXB"), 1);
    // The dropped change must not linger in the dataset, where a later save could pick it up.
    EXPECT_FALSE(t.tbl().UpdatesPending());

    // Same edit as before, saved this time. The two counts that follow show that the row was
    // renamed, not that a second one was added.
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModCP*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->EdVille->selectAll();
        QTest::keyClicks(dlg->EdVille, "axb modifie");
        dlg->BtnEnregistrer->click();
    });
    t.frm->BtnModifier->click();
    EXPECT_EQ(Liste::nb("99999", "AXB"), 0);
    EXPECT_EQ(Liste::nb("99999", "AXB MODIFIE"), 1);
}

TEST(FrmCodePostaux, DeleteAsksWhenSetAndRefusesAPairInUse) {
    Liste t;
    ParamGene->SetOpeConfSupp(true);
    t.chercher("75011", "");
    // The clicks below delete the current row, so the test stops here if that row is not the pair
    // in use.
    ASSERT_EQ(t.tbl().FieldByName("VILLE").AsString(), "PARIS");
    MessageSeam::queueAnswer(false);
    t.frm->BtnSupprimer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Confirmez-vous la suppression de ce code postal ?"});
    // Answering no ends the deletion before the check on use, so no error is shown.
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    // The same row with the answer yes: now the client at 75011 PARIS causes the refusal, and the
    // row stays.
    MessageSeam::queueAnswer(true);
    t.frm->BtnSupprimer->click();
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "suppression impossible"));
    EXPECT_EQ(Liste::nb("75011", "PARIS"), 1);

    // No client uses this pair, so it does go. It was the only row found, which leaves the list
    // empty and the button off.
    t.chercher("99999", "a_b");
    MessageSeam::queueAnswer(true);
    t.frm->BtnSupprimer->click();
    EXPECT_EQ(Liste::nb("99999", "A_B"), 0);
    EXPECT_TRUE(t.colonne("VILLE").isEmpty());
    EXPECT_FALSE(t.frm->BtnSupprimer->isEnabled());
}

TEST(FrmCodePostaux, TheMenuOpensTheListByItsName) {
    TestDatabase base;
    // Holds only while nothing earlier in the same process has left an opener under this name.
    EXPECT_FALSE(OuvreurDisponible("TFrmCodePostaux"));
    InstallerFenetresReferences();
    EXPECT_TRUE(OuvreurDisponible("TFrmCodePostaux"));
    // Replaces the opener with an empty one, so the one installed here does not stay behind for
    // tests run later in the same process.
    EnregistrerOuvreur("TFrmCodePostaux", {});
}
