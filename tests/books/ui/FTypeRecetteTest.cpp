/*
 * Exercises the list of receipt types and the dialog that adds or edits one. The first test walks
 * the list from an ordinary type to a system one, watches the buttons follow the current row, then
 * edits the label through a double click. The second calls AjouterTypeRecette without the list,
 * has a duplicate code refused and saves another in the same dialog. Dialogs are driven from
 * callbacks registered beforehand, and the outcome is read back from the TYPE_RECETTE table.
 */
#include "books/ui/FTypeRecette.h"
#include "books/core/MTypeRecette.h"
#include "books/ui/FAjoutModTypRec.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct FenetreTypes {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    FenetreTypes() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        // SUPP_POSS is 'T' here, which makes CONSEIL a type that may be edited and deleted, in
        // contrast with DEBOURS. It is also the row on which the list opens.
        ExecuterSql("INSERT INTO TYPE_RECETTE (CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS) VALUES ('CONSEIL', "
                    "'Conseil', 'T')");
        MessageSeam::clear();
    }
};

TEST(TFrmTypeRecette, SystemTypesAreOnlyRelabelledByADoubleClick) {
    FenetreTypes f;
    TFrmTypeRecette frm;
    Pilote p{&frm};
    p.montrer();
    EXPECT_EQ(frm.windowTitle(), "Recettes");
    // A reference to the form's own dataset, so the reads below follow the current row as the
    // buttons move it.
    TDataSet& tbl = *frm.Module()->Tbl;
    ASSERT_EQ(tbl.FieldByName("CODE_TYP_REC").AsString(), "CONSEIL");
    EXPECT_TRUE(frm.BtnModifier->isEnabled());
    EXPECT_TRUE(frm.BtnSupprimer->isEnabled());
    frm.BtnSuivant->click();
    ASSERT_EQ(tbl.FieldByName("CODE_TYP_REC").AsString(), "DEBOURS");
    EXPECT_FALSE(frm.BtnModifier->isEnabled());
    EXPECT_FALSE(frm.ActSupprimer->isEnabled());
    // The double click opens it all the same, its code locked.
    bool vu = false;
    inNextModal([&vu](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModTypRec*>(w);
        ASSERT_NE(dlg, nullptr);
        vu = true;
        EXPECT_FALSE(dlg->EdCodeTypRec->isEnabled());
        Pilote{dlg}.taper("EdLibelleTypRec", QStringLiteral("Frais refactures"));
        dlg->BtnEnregistrer->click();
    });
    // The event goes to the viewport because a table view receives its mouse events there, not on
    // its outer frame.
    QTest::mouseDClick(frm.DBGrid1->viewport(), Qt::LeftButton);
    EXPECT_TRUE(vu);
    // The label is read by a separate query, which shows that the save reached the table and not
    // just the dialog's dataset.
    EXPECT_EQ(ValeurSql("SELECT LIB_TYP_REC FROM TYPE_RECETTE WHERE CODE_TYP_REC = 'DEBOURS'").toString(),
              "Frais refactures");
    EXPECT_FALSE(frm.BtnModifier->isEnabled()) << "still a system type after the save";
}

TEST(TFrmTypeRecette, TheReceiptsShortcutAddsATypeOnItsOwnModule) {
    FenetreTypes f;
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModTypRec*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->EdCodeTypRec->isEnabled());
        Pilote p{dlg};
        // CONSEIL was inserted by the fixture, so the first save is refused: the dialog stays open
        // with the focus back on the code. Changing the code alone to LOYER is enough for the
        // second save, the label having been kept.
        p.taper("EdCodeTypRec", QStringLiteral("CONSEIL"));
        p.taper("EdLibelleTypRec", QStringLiteral("Autre"));
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(p.focus(), "EdCodeTypRec");
        p.taper("EdCodeTypRec", QStringLiteral("LOYER"));
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    EXPECT_TRUE(AjouterTypeRecette(nullptr));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Le type de recette saisi existe déjà, veuillez vérifier votre saisie"});
    // Label and flag are joined in one value: "Autre" followed by "T", so a type added by hand can
    // be deleted.
    EXPECT_EQ(ValeurSql("SELECT LIB_TYP_REC || SUPP_POSS FROM TYPE_RECETTE WHERE CODE_TYP_REC = 'LOYER'")
                  .toString(),
              "AutreT");
}

} // namespace
