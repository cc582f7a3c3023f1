/*
 * Checks the activity page of the settings window and the look-ups between postcode and town. The
 * fixture takes a page number and, if needed, a step of SQL that puts the company in the wanted
 * situation. The tests change boxes or edits and then leave the page or the control, since that is
 * when codes are stored, inputs refused and lists offered. Results are read from the company
 * object in memory, the window's record, the database and the messages shown.
 */
#include "common/core/QrSigma.h"
#include "common/ui/RadioGroup.h"
#include "settings/core/MParametrage.h"
#include "settings/core/TEntreprise.h"
#include "settings/ui/FenetreParametrageFixture.h"

#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Reads the record held by the window, which can differ from the database until a save.
int activiteFiche(const FenetreParam& f) {
    return f.frm->MdParametrage()->TblEntreprise->FieldByName(QStringLiteral("ACTIVITE")).AsInteger();
}

} // namespace

TEST(FrmParametrageActivite, LeavingThePageStoresTheCodeOfTheTickedBoxes) {
    struct Cas {
        const char* nom;
        const char* situation;
        int attendu;
    };
    // Ticking the services box beside goods adds 1 to the stored code: 20 becomes 21, and overseas
    // 30 becomes 31.
    const Cas cas[] = {
        {"métropole", "UPDATE ENTREPRISE SET ENT_CAISSE = 'T', ACTIVITE = 20, ENT_DOM = 'F'", 21},
        {"outre-mer", "UPDATE ENTREPRISE SET ENT_CAISSE = 'T', ACTIVITE = 30, ENT_DOM = 'T'", 31},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FenetreParam f(2, [&] { ExecuterSql(c.situation); });
        ASSERT_TRUE(f.w<QCheckBox>("CbxRSIBiens")->isChecked());
        ASSERT_FALSE(f.w<QCheckBox>("CbxRSIServ")->isChecked());
        f.w<QCheckBox>("CbxRSIServ")->click();
        // Changing page is enough to store the code: no save is made, yet both the object in
        // memory and the record must have it.
        f.frm->ActiverPage(0);
        EXPECT_EQ(f.frm->PageActive(), 0);
        EXPECT_EQ(ParamEnt->Activite(), c.attendu);
        EXPECT_EQ(activiteFiche(f), c.attendu);
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    }
}

TEST(FrmParametrageActivite, ALiberalActivityThatIsNotTheMainOneIsRefusedOnLeaving) {
    FenetreParam f(2, [] {
        ExecuterSql("UPDATE ENTREPRISE SET ENT_CAISSE = 'C', ACTIVITE = 7, ENT_CIPAV_PRINC = 'T', SSI = 'T', "
                    "PROF_REGLEMENTEE = 'F', DT_DEBUT_ACT = '2017-06-01', ANNEE_SSI = 2017");
    });
    ASSERT_TRUE(f.w<QCheckBox>("CbxCIPAVAL")->isChecked());
    // Answers that the liberal activity is not the main one, while it is the box found ticked; the
    // page can then no longer be left.
    f.w<TRadioGroup>("RGCIPAVActivitePrinc")->Item(1)->click();
    f.frm->ActiverPage(0);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Vous n'avez pas précisé votre activité, veuillez vérifier votre saisie"});
    // The refusal undoes the move: page 2 stays active, the focus goes to the first box to check
    // and the tree selects the page's own entry again.
    EXPECT_EQ(f.frm->PageActive(), 2);
    EXPECT_EQ(f.focus(), "CbxCIPAVBiens");
    EXPECT_EQ(f.frm->TreeView->currentItem()->text(0), "Activité");
    // The save refuses as well, and writes nothing.
    MessageSeam::clear();
    f.enregistrer();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), 1);
    EXPECT_EQ(ValeurSql("SELECT ENT_CIPAV_PRINC FROM ENTREPRISE").toString(), "T");
}

TEST(FrmParametrageActivite, ALiberalStartedSince2018IsAttachedToTheSsiOfItsStartYear) {
    FenetreParam f(2, [] {
        ExecuterSql("UPDATE ENTREPRISE SET ENT_CAISSE = 'C', ACTIVITE = 7, ENT_CIPAV_PRINC = 'T', SSI = 'T', "
                    "PROF_REGLEMENTEE = 'F', DT_DEBUT_ACT = '2020-03-15', ANNEE_SSI = 2019");
    });
    // The stored year is 2019 but the activity starts on 2020-03-15, so the window shows 2020 and
    // locks both the box and the year.
    EXPECT_EQ(f.w<QLineEdit>("EdAnneeRattachementSSI")->text(), "2020");
    EXPECT_FALSE(f.w<QCheckBox>("CbxSSI")->isEnabled());
    EXPECT_FALSE(f.w<QLineEdit>("EdAnneeRattachementSSI")->isEnabled());
    EXPECT_TRUE(f.frm->PageActivite()->WSSI);
}

TEST(FrmParametrageRecherche, PostcodeAndTownLookUpsOfferTheirListsOrAsk) {
    FenetreParam f(0);
    // A postcode prefix shared by many towns: the town list replaces the town edit.
    f.taper("EdEntCP", "75");
    f.quitter("EdEntCP");
    auto* villes = f.w<QComboBox>("EdListVille");
    EXPECT_TRUE(villes->isVisible());
    EXPECT_FALSE(f.w<QLineEdit>("EdEntVille")->isVisible());
    EXPECT_GT(villes->count(), 10);

    // A town with several postcodes: the postcode list replaces the postcode edit.
    f.ouvrir(0);
    f.taper("EdEntVille", "AMIENS");
    f.quitter("EdEntVille");
    // Lets pending events run, so that the list is in place and the focus has settled before they
    // are checked.
    QTest::qWait(0);
    auto* codes = f.w<QComboBox>("EdListCP");
    EXPECT_TRUE(codes->isVisible());
    EXPECT_FALSE(f.w<QLineEdit>("EdEntCP")->isVisible());
    QStringList listes;
    for (int i = 0; i < codes->count(); ++i)
        listes << codes->itemText(i);
    EXPECT_TRUE(listes.contains("80000") && listes.contains("80090")) << listes.join(' ').toStdString();
    EXPECT_EQ(f.focus(), "EdListCP");
    EXPECT_TRUE(shownBoxes().isEmpty());

    // A billing postcode no town has: the question, "Non" back on the postcode.
    f.ouvrir(0);
    f.cocher("CbxAdrFacturation");
    f.taper("EdEntCPFact", "00999");
    // Queued before leaving the edit, since the question comes up during that call.
    MessageSeam::queueAnswer(false);
    f.quitter("EdEntCPFact");
    QTest::qWait(0);
    ASSERT_EQ(shownBoxes().size(), 1);
    EXPECT_EQ(shownBoxes()[0].first, MessageSeam::Kind::InfoAsk);
    EXPECT_TRUE(shownBoxes()[0].second.startsWith("Aucune commune trouvée pour ce code postal"));
    EXPECT_EQ(f.focus(), "EdEntCPFact");
}
