/*
 * Drives the windows that keep the catalogue's reference lists (units, families, sub-families,
 * eco-participation), the personal-services activity picker and the picture name box, with a fresh
 * database in each test. Results are checked on three sides: the widgets, the messages shown and
 * the rows left in the tables. Modal windows block their caller, so the code that will drive one
 * is queued before the click or call that opens it, and answers to questions are queued in the
 * same way. MessageSeam gathers messages across steps, so it is cleared before an action whose
 * messages are compared as a full list.
 */
#include "CatalogueFixture.h"
#include "catalogue/core/MEcoPart.h"
#include "catalogue/core/MFamille.h"
#include "catalogue/core/MSousFamille.h"
#include "catalogue/core/MUnite.h"
#include "catalogue/ui/FAjoutModEcoPart.h"
#include "catalogue/ui/FAjoutModFamille.h"
#include "catalogue/ui/FAjoutModSousFamille.h"
#include "catalogue/ui/FAjoutModUnite.h"
#include "catalogue/ui/FEcoPart.h"
#include "catalogue/ui/FFamille.h"
#include "catalogue/ui/FNomFichierImage.h"
#include "catalogue/ui/FSAPSelCodeActivite.h"
#include "catalogue/ui/FSousFamille.h"
#include "catalogue/ui/FUnite.h"
#include "catalogue/ui/FenetresCatalogueReferences.h"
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

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The catalogue's reference windows on a real database: the delivered units and codes, two
// families (one with a sub-family), and an article using the unit L and the code DEEE.
struct Catalogue {
    // Declared first, so that it is built before central and the pointer to it, and destroyed
    // after them.
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};

    Catalogue() {
        EcrireParametresValides();
        ExecuterSql("INSERT INTO UNITE (CODE, LIBELLE) VALUES ('L', 'Litre')");
        ExecuterSql("INSERT INTO FAMILLE (CODE_FAMILLE, LIB_FAM) VALUES ('BOIS', 'Bois')");
        ExecuterSql("INSERT INTO FAMILLE (CODE_FAMILLE, LIB_FAM) VALUES ('VERRE', 'Verre')");
        ExecuterSql("INSERT INTO SOUS_FAMILLE (CODE_FAMILLE, CODE_SOUS_FAMILLE, LIB_SOUS_FAM) "
                    "VALUES ('BOIS', 'CHENE', 'Chêne')");
        // In lower case next to the delivered AUCUN, which gives two codes that differ only by
        // their case. The next two labels hold a percent sign, an underscore and an apostrophe for
        // the search test.
        ExecuterSql("INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('aucun', 'Minuscules', 1)");
        ExecuterSql("INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('DEEE', 'Reprise 50% a_b', 2)");
        ExecuterSql("INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('MEUBLE', 'L''atelier', 3)");
        // Puts the unit L in use, which is what makes its deletion refused.
        ExecuterSql("INSERT INTO ARTICLES (ART_CODE, UNITE, ECO_PART) VALUES ('A1', 'L', 'DEEE')");
        CreerObjetsParametres();
        // Both confirmations are off, so Escape and the delete button act without a question
        // unless a test turns one on or the row itself calls for one.
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        MessageSeam::clear();
    }
    // toInt gives 0 for a null or a text that is not a number, so a zero here does not always come
    // from a count.
    static int nb(const char* sql) { return ValeurSql(QString::fromUtf8(sql)).toInt(); }
    // Reads one column over all rows in the list's order, so comparisons with the result depend on
    // the order. It moves the data set's cursor and leaves it on the first row: a test that acts
    // on another row must call Locate afterwards.
    static QStringList codes(TDataSet& ds, const char* champ) {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QString::fromLatin1(champ)).AsString();
        ds.First();
        return out;
    }
};

// Queues drive for the next modal window, which must be a T. Another class makes the cast null,
// and the assertion stops the lambda before drive can use the pointer.
template <class T> void inNext(std::function<void(T*)> drive) {
    inNextModal([drive](QWidget* w) {
        auto* dlg = qobject_cast<T*>(w);
        ASSERT_NE(dlg, nullptr);
        drive(dlg);
        // A driver that only looks at the window leaves it open. It is rejected here so that the
        // modal call returns, while a window already closed keeps its own result.
        if (dlg->isVisible())
            static_cast<QDialog*>(dlg)->done(QDialog::Rejected);
    });
}
} // namespace

TEST(ReferencesCatalogue, UnitCreatedThroughTheListRefusesADuplicateAndTheUsedUnitStays) {
    Catalogue t;
    TFrmUnite frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), "Unités");
    // Runs only when BtnCreer is clicked further down. The whole refusal and the correction happen
    // inside that one click.
    inNext<TFrmAjoutModUnite>([](TFrmAjoutModUnite* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Ajout / Modification d'une unité");
        EXPECT_TRUE(dlg->EdCode->isEnabled());
        EXPECT_TRUE(dlg->BtnEnregistrer->isEnabled());
        // The fixture adds only the unit L, so this code clashes with a delivered unit.
        QTest::keyClicks(dlg->EdCode, "forfait");
        QTest::keyClicks(dlg->EdLibelle, "Au forfait");
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "Une unité avec un code identique"));
        EXPECT_EQ(dlg->focusWidget(), dlg->EdCode) << "the refused box is focused";
        // Typed keys are inserted at the cursor, so the refused code is selected first for "KG" to
        // replace it.
        dlg->EdCode->selectAll();
        QTest::keyClicks(dlg->EdCode, "KG");
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible());
    });
    frm.BtnCreer->click();
    EXPECT_EQ(Catalogue::nb("SELECT COUNT(*) FROM UNITE WHERE CODE = 'KG'"), 1);
    EXPECT_EQ(frm.Module()->Tbl->FieldByName("CODE").AsString(), "KG") << "the list is on the saved unit";

    // The delete button works on the current row, which is still KG after the creation.
    ASSERT_TRUE(frm.Module()->Tbl->Locate("CODE", "L"));
    // The duplicate's error is still recorded and would make the list below hold two messages.
    MessageSeam::clear();
    frm.BtnSupprimer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Cette unité est utilisé dans l'application, <B>suppression impossible</B>"});
    EXPECT_EQ(Catalogue::nb("SELECT COUNT(*) FROM UNITE WHERE CODE = 'L'"), 1);
}

TEST(ReferencesCatalogue, TheUnitEditorOfALineStartsItsOwnInsertAndEscapeDropsIt) {
    Catalogue t;
    // a line editor's quick add: a module of its own, the editor in creation mode
    inNext<TFrmAjoutModUnite>([](TFrmAjoutModUnite* dlg) {
        QTest::keyClicks(dlg->EdCode, "M3");
        QTest::keyClicks(dlg->EdLibelle, "Metre cube");
        dlg->BtnEnregistrer->click();
    });
    // Opens the editor with no list behind it. The result is true because the driver above saved.
    EXPECT_TRUE(AjouterUnite());
    EXPECT_EQ(Catalogue::nb("SELECT COUNT(*) FROM UNITE WHERE CODE = 'M3'"), 1);

    // Neither opened nor put in insert mode by the test: the editor built on it has to do that
    // itself.
    TMdUnite md;
    inNext<TFrmAjoutModUnite>([](TFrmAjoutModUnite* dlg) {
        QTest::keyClicks(dlg->EdCode, "T");
        QTest::keyClicks(dlg->EdLibelle, "Tonne");
        // Sent to the label box, so the key has to pass from the box up to the dialog to cancel
        // it.
        QTest::keyClick(dlg->EdLibelle, Qt::Key_Escape);
    });
    // Declared after md, whose address it keeps, so it is destroyed first.
    TFrmAjoutModUnite frm(&md, 1);
    EXPECT_EQ(frm.exec(), QDialog::Rejected);
    EXPECT_EQ(Catalogue::nb("SELECT COUNT(*) FROM UNITE WHERE CODE = 'T'"), 0);
    EXPECT_FALSE(frm.BtnEnregistrer->isEnabled()) << "nothing being edited any more";
}

TEST(ReferencesCatalogue, FamilyDeletionAsksForItsSubFamiliesAndModifyKeepsTheCode) {
    Catalogue t;
    TFrmFamille frm;
    frm.show();
    // The fixture inserts BOIS before VERRE, so this checks the order of the list as well as its
    // content.
    EXPECT_EQ(Catalogue::codes(*frm.Module()->Tbl, "CODE_FAMILLE"), QStringList({"VERRE", "BOIS"}));
    // Needed because codes has left the cursor on the first row, VERRE.
    ASSERT_TRUE(frm.Module()->Tbl->Locate("CODE_FAMILLE", "BOIS"));
    // BOIS has a sub-family, so the question comes even with the deletion confirmation turned off.
    // Answering no keeps both the family and its sub-family.
    MessageSeam::queueAnswer(false);
    frm.BtnSupprimer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Suppression abandonnée"});
    EXPECT_EQ(Catalogue::nb("SELECT COUNT(*) FROM SOUS_FAMILLE WHERE CODE_FAMILLE = 'BOIS'"), 1);

    ParamGene->SetOpeConfSupp(true);
    // VERRE has no sub-family, so the only question left is the one the setting adds.
    ASSERT_TRUE(frm.Module()->Tbl->Locate("CODE_FAMILLE", "VERRE"));
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    frm.BtnSupprimer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Confirmez-vous la suppression de la famille sélectionnée dans le tableau ?"});
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty()) << "a refused confirmation says nothing";
    // Counts after both refusals: BOIS and VERRE are still there.
    EXPECT_EQ(Catalogue::nb("SELECT COUNT(*) FROM FAMILLE"), 2);

    inNext<TFrmAjoutModFamille>([](TFrmAjoutModFamille* dlg) {
        // A saved family's code cannot be changed, so only the label and the stock box are edited
        // here.
        EXPECT_FALSE(dlg->EdCodeFamille->isEnabled());
        dlg->EdLibelle->selectAll();
        QTest::keyClicks(dlg->EdLibelle, "Verres et cristaux");
        dlg->CbxGestionStock->click();
        dlg->BtnEnregistrer->click();
    });
    frm.BtnModifier->click();
    // Joins the two saved columns so that one comparison covers both: the label followed by T for
    // the ticked box. A null in either would make the whole result null and fail.
    EXPECT_EQ(
        ValeurSql("SELECT LIB_FAM || ART_GESTION_STOCK FROM FAMILLE WHERE CODE_FAMILLE = 'VERRE'").toString(),
        "Verres et cristauxT");
}

TEST(ReferencesCatalogue, ASubFamilyStartsInTheFamilyGivenAndAFamilyCanBeAddedFromIt) {
    Catalogue t;
    TMdSousFamille md;
    md.Ouvrir();
    // Here the caller starts the insert before it builds the editor, unlike the unit editor above.
    md.Tbl->Insert();
    // Queued well ahead: it serves the family editor that BtnAjoutFamille opens, as the sub-family
    // editor itself is never run as a modal window.
    inNext<TFrmAjoutModFamille>([](TFrmAjoutModFamille* dlg) {
        QTest::keyClicks(dlg->EdCodeFamille, "METAL");
        QTest::keyClicks(dlg->EdLibelle, "Metal");
        dlg->BtnEnregistrer->click();
    });
    TFrmAjoutModSousFamille frm(&md, 1, "BOIS");
    // The third argument is a family code, and the box shows it as code and label joined by a
    // dash.
    EXPECT_EQ(frm.CbFamille->currentText(), "BOIS - Bois");
    frm.BtnAjoutFamille->click();
    EXPECT_GE(frm.CbFamille->findText("METAL - Metal"), 0) << "the drop-down lists the new family";
    const int metal = frm.CbFamille->findText("METAL - Metal");
    frm.CbFamille->setCurrentIndex(metal);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit frm.CbFamille->activated(metal); // as the user's choice
    frm.EdCodeSousFamille->setFocus();
    QTest::keyClicks(frm.EdCodeSousFamille, "INOX");
    QTest::keyClicks(frm.EdLibelle, "Inox");
    frm.BtnEnregistrerClick();
    // The row must be under METAL: the family chosen in the box wins over the BOIS given at the
    // start.
    EXPECT_EQ(Catalogue::nb("SELECT COUNT(*) FROM SOUS_FAMILLE WHERE CODE_FAMILLE = 'METAL' AND "
                            "CODE_SOUS_FAMILLE = 'INOX'"),
              1);
}

TEST(ReferencesCatalogue, EcoParticipationSearchLiteralAndTheReservedCode) {
    Catalogue t;
    TFrmEcoPart frm;
    frm.show();
    // Texts for the two search boxes and the codes expected, in order. Read as an SQL wildcard,
    // "_" would match every code, whereas as a plain character it matches none. "au" finds both
    // spellings, so case is ignored.
    struct Case {
        const char* code;
        const char* libelle;
        QStringList trouves;
    } cases[] = {{"", "50%", {"DEEE"}},
                 {"", "a_b", {"DEEE"}},
                 {"", "l'atelier", {"MEUBLE"}},
                 {"_", "", {}},
                 {"au", "", {"AUCUN", "aucun"}}};
    for (const Case& c : cases) {
        // Setting the text is enough to search again. Both boxes are set in each pass, so nothing
        // is left over from the case before.
        frm.EdRechCode->setText(QString::fromUtf8(c.code));
        frm.EdRechLibelle->setText(QString::fromUtf8(c.libelle));
        EXPECT_EQ(Catalogue::codes(*frm.Module()->Tbl, "CODE"), c.trouves) << c.code << c.libelle;
    }
    // The last search has left exactly AUCUN and aucun in the list, and Locate tells them apart by
    // case.
    ASSERT_TRUE(frm.Module()->Tbl->Locate("CODE", "AUCUN"));
    frm.BtnModifier->click(); // no editor may open: a modal would be left waiting
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Vous ne pouvez pas modifier ce code"});

    ASSERT_TRUE(frm.Module()->Tbl->Locate("CODE", "aucun"));
    // The lower-case code does open the editor, but with its boxes locked. The driver changes
    // nothing, and inNext closes the window.
    inNext<TFrmAjoutModEcoPart>([](TFrmAjoutModEcoPart* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Eco-Participation");
        EXPECT_FALSE(dlg->EdCode->isEnabled());
        EXPECT_FALSE(dlg->EdLibelle->isEnabled()) << "AUCUN in any case keeps its label";
        EXPECT_FALSE(dlg->EdMontant->isEnabled());
    });
    frm.BtnModifier->click();
    MessageSeam::clear();
    frm.BtnSupprimer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Il vous est impossible de supprimer ce code"});
    // Neither of the two spellings has been deleted.
    EXPECT_EQ(Catalogue::nb("SELECT COUNT(*) FROM ECO_PART WHERE UPPER(CODE) = 'AUCUN'"), 2);
}

TEST(ReferencesCatalogue, ActivityPickerRestrictedToANatureOrOpen) {
    Catalogue t;
    {
        // A given nature fills the first search box and locks all four, so the user cannot widen
        // the list.
        TFrmSAPSelCodeActivite dlg(true, "270");
        EXPECT_EQ(Catalogue::codes(*dlg.Query(), "CODE_REF_NATURE"), QStringList{"270"});
        EXPECT_EQ(dlg.Recherche(0)->text(), "270");
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(dlg.Recherche(i)->isEnabled());
    }
    {
        // Spaces alone count as no nature, so the list is full and the boxes are open.
        TFrmSAPSelCodeActivite dlg(true, "  ");
        EXPECT_GT(Catalogue::codes(*dlg.Query(), "CODE_REF_NATURE").size(), 20)
            << "a blank nature: every row";
        EXPECT_TRUE(dlg.Recherche(0)->isEnabled());
        // the search boxes' lengths: nature code 5, nature label 50, activity code 5, activity label 5
        const int longueurs[] = {5, 50, 5, 5};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg.Recherche(i)->maxLength(), longueurs[i]) << i;
        dlg.Recherche(1)->setText("jardin");
        // The search is run by a direct call after the text is set. One nature has "jardin" in its
        // label.
        dlg.Rechercher();
        EXPECT_EQ(Catalogue::codes(*dlg.Query(), "CODE_REF_NATURE"), QStringList{"070"});
        EXPECT_EQ(dlg.LblTypeActivite->text(), "Services aux Personnes à Domicile");
        EXPECT_FALSE(dlg.MemDetail->toPlainText().isEmpty());
        // URSSAF's activities: those of housework found by their code
        dlg.Recherche(1)->clear();
        // Typed in lower case, it still finds the three codes that begin with 60A.
        dlg.Recherche(2)->setText("60a");
        dlg.Rechercher();
        EXPECT_EQ(Catalogue::codes(*dlg.Query(), "ACTIVITE"), (QStringList{"60A001", "60A002", "60A003"}));
    }
    {
        // a nature and its activities: the nature alone first
        TFrmSAPSelCodeActivite dlg(true, "100");
        // The row with an empty activity stands for the nature taken as a whole.
        EXPECT_EQ(Catalogue::codes(*dlg.Query(), "ACTIVITE"), (QStringList{"", "100A001"}));
        EXPECT_EQ(dlg.LblTypeActivite->text(), "Services aux Personnes à Domicile");
    }
    EXPECT_EQ(TFrmSAPSelCodeActivite::TypeActivite("APAH"), "Assistance aux personnes âgées ou handicapées");
    EXPECT_EQ(TFrmSAPSelCodeActivite::TypeActivite("GE"), "Garde d'enfant");
    // An unknown type gives an empty text, not the code itself.
    EXPECT_EQ(TFrmSAPSelCodeActivite::TypeActivite("AUTRE"), "");

    ChoisirNatureSAP(QStringLiteral("210"));
    // Values that differ from the expected result, so the call must have written both: the nature
    // becomes 210 and the activity is emptied.
    QString nature = "999", activite = "X";
    EXPECT_TRUE(SelectCodeActiviteSAP(nature, activite, false));
    EXPECT_EQ(nature, "210");
    EXPECT_EQ(activite, "");
    inNextModal([](QWidget* w) { static_cast<TFrmAideBase*>(w)->BtnAnnuler->click(); });
    EXPECT_FALSE(SelectCodeActiviteSAP(nature, activite, false));
    EXPECT_EQ(nature, "210") << "a cancel leaves the caller's values";
}

TEST(ReferencesCatalogue, TheMenuOpensTheFourListsByName) {
    // No settings objects are created, since the test only looks at the registration and opens
    // none of the windows.
    TestDatabase base;
    InstallerFenetresCatalogueReferences();
    for (const char* nom : {"TFrmUnite", "TFrmFamille", "TFrmSousFamille", "TFrmEcoPart"}) {
        EXPECT_TRUE(OuvreurDisponible(nom)) << nom;
        // Openers are kept outside the test, so each one is replaced by an empty one before the
        // next test runs.
        EnregistrerOuvreur(nom, {});
    }
}

TEST(ReferencesCatalogue, ThePictureNameIsRequiredShortAndStaysInItsFolder) {
    Catalogue t;
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmNomFichierImage*>(w);
        ASSERT_NE(dlg, nullptr);
        // Spaces alone count as no name: Return shows the error and leaves the window open for
        // another try.
        QTest::keyClicks(dlg->EdNomFichier, "   ");
        QTest::keyClick(dlg->EdNomFichier, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Le nom du fichier est obligatoire"});
        dlg->EdNomFichier->clear();
        QTest::keyClicks(dlg->EdNomFichier, "../a/b\\c.jpgXYZ");
        // Dots, slashes and the backslash are dropped, which leaves "abcjpgXYZ", and the limit of
        // 7 keeps "abcjpgX".
        EXPECT_EQ(dlg->EdNomFichier->text(), "abcjpgX") << "no separator, 7 characters";
        QTest::keyClick(dlg->EdNomFichier, Qt::Key_Return);
    });
    QString nom;
    EXPECT_TRUE(SaisirFichierImageArticle(nom));
    EXPECT_EQ(nom, "abcjpgX");
    inNextModal([](QWidget* w) {
        QTest::keyClick(static_cast<TFrmNomFichierImage*>(w)->EdNomFichier, Qt::Key_Escape);
    });
    // Escape is reported as false, which is how the caller tells a cancel from a name entered.
    EXPECT_FALSE(SaisirFichierImageArticle(nom));
}
