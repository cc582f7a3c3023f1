/*
 * Works the client card through its widgets as a user would, then checks the window, the datasets
 * behind it and the rows in the database. A case builds a Fiche, opens the card with creer() for
 * the new client CL002 or with modifier() for the existing CL001, and acts on it by page title and
 * widget name. Messages are recorded by MessageSeam, which also holds the answers to questions, so
 * an answer has to be queued before the action that asks. Clearing it between steps keeps the
 * messages of one step out of the checks of the next.
 */
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FenetresClientsFiche.h"
#include "clients/ui/FicheClientFixture.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/Query.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ui/FocusChain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

namespace {
// Gives the object name of the visible page, not the title that page() takes: after
// page("Compléments") it is "AdvComplements".
QString pageCourante(const Fiche& f) {
    return f.w<QStackedWidget>("PcPages")->currentWidget()->objectName();
}
} // namespace

TEST(FrmAjoutModClient_2, CreerStartsFromTheNewClientAndSavesItWithItsRowsInOneGo) {
    Fiche f;
    f.creer();
    EXPECT_EQ(f.frm->windowTitle(), "Fiche client - Ajout d'un nouveau client");
    EXPECT_EQ(f.frm->size(), QSize(994, 572));
    // The new code is already known when the card opens, before anything is saved; the queries
    // below look for it.
    EXPECT_EQ(f.w<QLabel>("DBTCodeClient")->text(), "CL002");
    EXPECT_EQ(f.focus(), "EdCatJur");
    EXPECT_EQ(pageCourante(f), "AdvGeneral");
    EXPECT_TRUE(f.w<QCheckBox>("CbxActif")->isChecked());
    // Enter moves on as Tab does.
    QTest::keyClick(f.w<QWidget>("EdRaisoc"), Qt::Key_Return);

    f.saisirClientMinimal();
    EXPECT_EQ(f.w<QLineEdit>("EdVille")->text(), "BREST");
    // The suffix is the position of the button in its group, and CIVILITE stores that position:
    // the query below reads back 2.
    f.clic("RgCivilite_2");
    f.page("Compléments");
    f.taper("EdCliPRefTel", "+33");
    f.taper("EdCliTel", "298000000");
    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(f.frm->result(), QDialog::Accepted);
    // In SQL, joining with || gives NULL as soon as one part is NULL, so a single column left
    // unset is enough to fail the comparison.
    EXPECT_EQ(ValeurSql("SELECT CLI_RAISOC || '/' || COD_CIV || '/' || CIVILITE FROM CLIENT WHERE CLI_CODE = "
                        "'CL002'")
                  .toString(),
              "MARTIN Claire/PP/2");
    // The delivery and invoicing rows follow the head office.
    for (const char* sql :
         {"SELECT CLI_ADR1 || ' ' || CLI_CP || ' ' || CLI_VILLE FROM CLI_ADR_SIEGE WHERE CLI_CODE = 'CL002'",
          "SELECT CLI_ADR1 || ' ' || CLI_CP || ' ' || CLI_VILLE FROM CLI_ADR WHERE CLI_CODE = 'CL002'",
          "SELECT CLI_ADR1_FACT || ' ' || CLI_CP_FACT || ' ' || CLI_VILLE_FACT FROM CLI_ADR_FACT WHERE "
          "CLI_CODE = "
          "'CL002'"})
        EXPECT_EQ(ValeurSql(sql).toString(), "8 quai de la Douane 29200 BREST") << sql;
    // Prefix and number are two columns; joined without a separator, "+33" and "298000000" give
    // the expected text.
    EXPECT_EQ(
        ValeurSql("SELECT CLI_PREF_TEL || CLI_TEL_FIXE FROM CLI_TEL WHERE CLI_CODE = 'CL002'").toString(),
        "+33298000000");
    // The personal-services row of a client without the option is not kept.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_SAP WHERE CLI_CODE = 'CL002'").toInt(), 0);
}

TEST(FrmAjoutModClient_2, ModifierShowsTheClientAndFermerAlwaysAsks) {
    Fiche f;
    f.modifier();
    EXPECT_EQ(f.frm->windowTitle(), "Fiche Client - Modification d'un client");
    EXPECT_EQ(f.w<QLineEdit>("EdRaisoc")->text(), "DURAND Paul");
    EXPECT_TRUE(f.w<QRadioButton>("RgCivilite_3")->isChecked());
    // Nothing changed, still the question; "Non" leaves the client as it was.
    MessageSeam::queueAnswer(false);
    f.clic("BtnFermer");
    // ASSERT stops the case here when no message was shown, since the next lines read entry 0.
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Attention des modifications sont en cours sur la fiche client");
    EXPECT_EQ(MessageSeam::shown()[0].question, "Voulez-vous les enregistrer avant de fermer la fenêtre ?");
    EXPECT_FALSE(f.frm->isVisible());
    // Browse state shows that no edit is left pending on the dataset after the window has closed.
    EXPECT_EQ(f.md->TblClient->State(), TDataSetState::dsBrowse);
}

TEST(FrmAjoutModClient_2, TabGoesThroughTheAddressPageInTheOrderOfItsFields) {
    Fiche f;
    f.modifier();
    // The walk covers 20 widgets, the starting one included, and so ends on EdCodePostal. A tab
    // stop added before it pushes the last name out, and the list has to be changed with it.
    EXPECT_EQ(
        tabOrder(f.w<QWidget>("EdCatJur"), 20),
        QStringList({"EdCatJur",      "BtnAjoutCatJur",  "RgCivilite_0",    "RgCivilite_1", "RgCivilite_2",
                     "RgCivilite_3",  "EdProspect",      "EdSiret",         "BtnAideSiret", "EdTVAIntra",
                     "EdOrigine",     "BtnAjoutOrigine", "EdAnneeCreation", "CbxActif",     "EdRaisoc",
                     "EdAdresseLig1", "EdAdresseLig2",   "EdLieuDit",       "EdBP",         "EdCodePostal"}));
}

// Leaving the postcode or the town of an address block looks it up in the postcode reference.
TEST(FrmAjoutModClient_2, PostcodeAndTownLookUps) {
    // One way of leaving a field: champ receives texte, and cp and ville are what the dataset must
    // hold afterwards. In reponse, 1 answers "Oui" and 0 "Non".
    struct Cas {
        const char* nom;
        const char* champ;
        const char* texte;
        bool force;
        int reponse; // -1: no question expected
        const char* cp;
        const char* ville;
        // Name of the one choice list that must open, or nullptr when both must stay hidden.
        const char* listeVisible;
    };
    // 29217 belongs to several towns, so the town stays empty and the town list opens. LANDERN
    // leads to one postcode, 29800, and stays as typed. The same 29200 that brings BREST brings
    // nothing once the address is forced.
    const Cas cas[] = {
        {"one postcode", "EdCPLiv", "29200", false, -1, "29200", "BREST", nullptr},
        {"several postcodes", "EdCPLiv", "29217", false, -1, "29217", "", "EdListVilleLiv"},
        {"no postcode, kept", "EdCPLiv", "99999", false, 1, "99999", "", nullptr},
        {"no postcode, typed again", "EdCPLiv", "99999", false, 0, "99999", "", nullptr},
        {"six characters", "EdCPLiv", "292000", false, -1, "292000", "", nullptr},
        {"forced", "EdCPLiv", "29200", true, -1, "29200", "", nullptr},
        {"one town", "EdVilleLiv", "LANDERN", false, -1, "29800", "LANDERN", nullptr},
        {"no town", "EdVilleLiv", "XYZVILLE", false, 1, "", "XYZVILLE", nullptr},
    };
    Fiche f;
    f.creer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // All the cases share one card, so each pass goes back to the page, selects the separate
        // delivery address and empties what the pass before left in the dataset.
        f.page("Adr. livraison");
        f.clic("RgAdrLiv_1");
        f.md->TblCliAdr->FieldByName("CLI_CP").SetAsString(QString());
        f.md->TblCliAdr->FieldByName("CLI_VILLE").SetAsString(QString());
        f.md->TblCliAdr->FieldByName("ADR_FORCEE").SetAsString(c.force ? "T" : "F");
        MessageSeam::clear();
        if (c.reponse >= 0)
            MessageSeam::queueAnswer(c.reponse == 1);
        f.taper(c.champ, QString::fromLatin1(c.texte));
        f.quitter(c.champ);
        // Messages of every kind are counted, so a case without a question must show nothing at
        // all.
        EXPECT_EQ(MessageSeam::shown().size(), c.reponse >= 0 ? 1 : 0)
            << shownTexts(MessageSeam::Kind::InfoAsk).join("|").toStdString();
        EXPECT_EQ(f.md->TblCliAdr->FieldByName("CLI_CP").AsString(), c.cp);
        EXPECT_EQ(f.md->TblCliAdr->FieldByName("CLI_VILLE").AsString(), c.ville);
        // The null test has to come first, and the QByteArray makes this a comparison of contents;
        // two const char* would compare addresses.
        for (const char* liste : {"EdListCPLiv", "EdListVilleLiv"})
            EXPECT_EQ(f.w<QWidget>(liste)->isVisible(), c.listeVisible && QByteArray(liste) == c.listeVisible)
                << liste;
        // After "Non" the user is sent back to the postcode. Pending events are run first so that
        // a focus change put off to the event loop is seen.
        if (c.reponse == 0) {
            QApplication::processEvents();
            EXPECT_EQ(f.focus(), "EdCPLiv");
        }
        if (c.listeVisible) {
            // A choice in the list brings the other half of its row.
            QApplication::processEvents();
            EXPECT_EQ(f.focus(), c.listeVisible);
            // The postcode was typed and the town is chosen from the list; the dataset must end
            // with both halves of the same row, 29217 and PLOUGONVELIN.
            f.choisir(c.listeVisible, "PLOUGONVELIN");
            f.quitter(c.listeVisible);
            EXPECT_EQ(f.md->TblCliAdr->FieldByName("CLI_VILLE").AsString(), "PLOUGONVELIN");
            EXPECT_EQ(f.md->TblCliAdr->FieldByName("CLI_CP").AsString(), "29217");
            EXPECT_TRUE(f.w<QWidget>("EdVilleLiv")->isVisible());
        }
    }
}

TEST(FrmAjoutModClient_2, MainAddressCopiesTheHeadOfficeButItsBoxAndUnknownAddressEmptiesIt) {
    Fiche f;
    f.modifier();
    f.page("Adr. livraison");
    f.clic("RgAdrLiv_1");
    EXPECT_TRUE(f.w<QWidget>("EdCliAdrLiv1")->isEnabled());
    // Both fields first get values unlike those of the head office. Going back to the main address
    // then replaces the street with "3 rue de Siam" but leaves "BP 99", which shows that the box
    // number is not copied.
    f.taper("EdCliAdrLiv1", "Quai du port");
    f.taper("EdBPLiv", "BP 99");
    f.clic("RgAdrLiv_0");
    EXPECT_FALSE(f.w<QWidget>("EdCliAdrLiv1")->isEnabled());
    EXPECT_EQ(f.md->TblClient->FieldByName("CLI_ADR_F").AsInteger(), 0);
    EXPECT_EQ(f.md->TblCliAdr->FieldByName("CLI_ADR1").AsString(), "3 rue de Siam");
    EXPECT_EQ(f.md->TblCliAdr->FieldByName("CLI_BP").AsString(), "BP 99");

    f.page("Adresse");
    f.clic("CbxAdrInconnue");
    EXPECT_EQ(f.md->TblCliAdrSiege->FieldByName("ADR_INCONNUE").AsString(), "T");
    EXPECT_EQ(f.md->TblCliAdrSiege->FieldByName("CLI_ADR1").AsString(), "");
    EXPECT_EQ(f.md->TblCliAdrSiege->FieldByName("CLI_CP").AsString(), "");
    for (const char* nom : {"EdAdresseLig1", "EdCodePostal", "EdVille", "EdPays", "CbxForcerCP"})
        EXPECT_FALSE(f.w<QWidget>(nom)->isEnabled()) << nom;
    // Clearing the box opens the fields again but does not bring back their former content, which
    // was dropped when it was ticked.
    f.clic("CbxAdrInconnue");
    EXPECT_TRUE(f.w<QWidget>("EdAdresseLig1")->isEnabled());
    EXPECT_EQ(f.md->TblCliAdrSiege->FieldByName("CLI_ADR1").AsString(), "");
}

TEST(FrmAjoutModClient_2, SaveWhoseLastWriteFailsWritesNothingKeepsTheEntryAndCorrectedWritesAll) {
    // The trigger raises its exception only for the name "REFUS", so it can stay in place: the
    // second save, under another name, goes through.
    Fiche f([] {
        // The client row, written last, is refused while its name is "REFUS".
        ExecuterSql("CREATE TRIGGER TST_CLIENT_REFUS FOR CLIENT BEFORE INSERT AS BEGIN IF (NEW.CLI_RAISOC = "
                    "'REFUS') THEN EXCEPTION TST_REFUS; END");
    });
    f.creer();
    f.saisirClientMinimal("REFUS");
    f.page("Compléments");
    f.taper("EdCliPRefTel", "+33");
    f.taper("EdCliTel", "298000001");
    f.clic("BtnEnregistrer");
    // The refusal is told in French, through the update-error box.
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_TRUE(MessageSeam::shown()[0].text.contains("Refus de la procédure"))
        << MessageSeam::shown()[0].text.toStdString();
    EXPECT_TRUE(f.frm->isVisible());
    // The client row comes last, so the address and phone rows have already been sent when the
    // trigger refuses it. Zero in each table shows that the save is undone as a whole.
    for (const char* table : {"CLIENT", "CLI_ADR_SIEGE", "CLI_ADR", "CLI_ADR_FACT", "CLI_TEL"})
        EXPECT_EQ(
            ValeurSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CLI_CODE = 'CL002'").arg(table)).toInt(),
            0)
            << table;
    EXPECT_EQ(f.w<QLineEdit>("EdCliTel")->text(), "298000001");

    MessageSeam::clear();
    f.page("Adresse");
    f.taper("EdRaisoc", "ACCEPTE");
    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_FALSE(f.frm->isVisible());
    // Exactly one row per table also rules out anything left over from the refused save, which a
    // mere existence check would let through.
    for (const char* table : {"CLIENT", "CLI_ADR_SIEGE", "CLI_ADR", "CLI_ADR_FACT", "CLI_TEL"})
        EXPECT_EQ(
            ValeurSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CLI_CODE = 'CL002'").arg(table)).toInt(),
            1)
            << table;
    // The number was typed before the refused save and not again, so the second save has written
    // the entry the card had kept.
    EXPECT_EQ(ValeurSql("SELECT CLI_TEL_FIXE FROM CLI_TEL WHERE CLI_CODE = 'CL002'").toString(), "298000001");
}

TEST(FrmAjoutModClient_2, ACheckThatFailsShowsItsPageAndFieldAndKeepsTheCardOpen) {
    Fiche f;
    f.modifier();
    f.page("Compléments");
    f.taper("EdCliTel", "29812");
    // The card leaves the faulty field's page before saving; otherwise the page and focus checks
    // below would hold even if the save moved nothing.
    f.page("Adresse");
    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur,
                              "Vous devez saisir 9 chiffres pour le n° de téléphone fixe"));
    EXPECT_EQ(pageCourante(f), "AdvComplements");
    EXPECT_EQ(f.focus(), "EdCliTel");
    EXPECT_TRUE(f.frm->isVisible());
    // The stored number is still the former one: the five digits typed have not reached the
    // database.
    EXPECT_EQ(ValeurSql("SELECT CLI_TEL_FIXE FROM CLI_TEL WHERE CLI_CODE = 'CL001'").toString(), "298123456");
}

TEST(FrmAjoutModClient_2, MapEntryOnlySaysItIsOffAndLoyaltyWithoutRuleSaysSoAndShowsDashes) {
    Fiche f;
    f.modifier();
    f.page("Carte géographique");
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Info, "cette fonctionnalité a été temporairement désactivée"));
    EXPECT_EQ(pageCourante(f), "AdvGeneral");
    // The loyalty check compares the whole list of messages, so the one about the map has to be
    // removed first.
    MessageSeam::clear();
    f.page("Programme fidelité");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"Vous n'avez pas paramétré de programme fidelité pour vos clients"});
    EXPECT_EQ(pageCourante(f), "AdvFidelite");
    for (const char* nom : {"LblFactTotal", "LblPointsTotal", "LblMontantTotal", "LblFactDroits",
                            "LblPointsDroits", "LblMontantDroits"})
        EXPECT_EQ(f.w<QLabel>(nom)->text(), "-") << nom;
}

TEST(FrmAjoutModClient_2, OpenerIsRegisteredUnderTheCardName) {
    InstallerFenetresClientsFiche();
    EXPECT_TRUE(OuvreurDisponible("TFrmAjoutModClient_2"));
    // Openers are kept outside the test, by name. An empty function replaces the real one so that
    // a later case does not open this card.
    EnregistrerOuvreur("TFrmAjoutModClient_2", {});
}

TEST(FrmAjoutModClient_2, AnnulerAsksOnlyWithTheSettingAndEscapeAsksToSave) {
    Fiche f;
    // With the setting on, Annuler asks first and "Non" leads back to the entry as typed. With it
    // off, further down, the card closes without a question and drops the entry.
    ParamGene->SetConfAnnulation(true);
    f.modifier();
    f.taper("EdRaisoc", "AUTRE NOM");
    MessageSeam::queueAnswer(false);
    f.clic("BtnAnnuler");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList{"Voulez-vous annuler votre saisie ?"});
    EXPECT_TRUE(f.frm->isVisible());
    EXPECT_EQ(f.w<QLineEdit>("EdRaisoc")->text(), "AUTRE NOM");

    // Escape is "Fermer": "Oui" saves.
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    QTest::keyClick(f.w<QWidget>("EdRaisoc"), Qt::Key_Escape);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Attention des modifications sont en cours sur la fiche client"});
    EXPECT_FALSE(f.frm->isVisible());
    EXPECT_EQ(ValeurSql("SELECT CLI_RAISOC FROM CLIENT WHERE CLI_CODE = 'CL001'").toString(), "AUTRE NOM");

    ParamGene->SetConfAnnulation(false);
    MessageSeam::clear();
    f.modifier();
    f.taper("EdRaisoc", "ENCORE");
    f.clic("BtnAnnuler");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_FALSE(f.frm->isVisible());
    // "AUTRE NOM" is what Escape saved above; "ENCORE" was typed afterwards and is not written.
    EXPECT_EQ(ValeurSql("SELECT CLI_RAISOC FROM CLIENT WHERE CLI_CODE = 'CL001'").toString(), "AUTRE NOM");
}

// The category quick add belongs to the purchases: with its window registered, the card's "+"
// opens it and offers the new category at once.
TEST(FrmAjoutModClient_2, TheCategoryQuickAddIsOfferedOnceItsWindowExistsAndListsWhatItAdded) {
    {
        // The block destroys the first card before the second is built. For the second, the opener
        // is registered before creer(), so that the card finds it when it opens.
        Fiche f;
        f.creer();
        EXPECT_FALSE(f.w<QWidget>("BtnAjoutCatJur")->isEnabled()) << "no window registered";
    }
    Fiche f;
    // In place of a window, the opener inserts the category straight into the table. The card
    // therefore has to read its list again once the opener returns.
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModCatJur"), [](QWidget*) {
        ExecuterSql("INSERT INTO CIVILITES (CODE_CIV, LIB_CIV, CIV_PRO, PRG_FIDELITE, SUPP_POSS) VALUES "
                    "('COOP', 'Coopérative', 0, 'F', 'T')");
    });
    f.creer();
    auto* liste = f.w<QComboBox>("EdCatJur");
    // findText gives -1 for a missing text, so below zero means absent and zero or more means
    // listed.
    EXPECT_LT(liste->findText(QStringLiteral("Coopérative")), 0);
    f.clic("BtnAjoutCatJur");
    EXPECT_GE(liste->findText(QStringLiteral("Coopérative")), 0);
    EXPECT_EQ(f.focus(), "EdCatJur");
}
