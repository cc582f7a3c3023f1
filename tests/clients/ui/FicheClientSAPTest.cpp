/*
 * Checks the personal-services page of the client card, tied to the CLI_SAP row. A registered
 * client's page is locked and its row survives a save; an unregistered client's row follows the
 * option box, removed when the box is off and checked for missing data when it is on. The tests
 * seed the row or start without one, work the page, save, and compare with the table.
 */
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "clients/ui/FicheClientFixture.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/RadioGroup.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Durand's personal-services row, complete, registered with URSSAF or not.
void ecrireCliSAP(const char* idUrssaf, const char* actif) {
    // A complete row, so the checks made at save find nothing missing; the tests vary the id and
    // the option.
    ExecuterSql(
        "INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, ACTIF, CIVILITE, NOMNAISSANCE, PRENOMS, "
        "DATENAISSANCE, CODEPAYSNAISSANCE, LIBPAYSNAISSANCE, DEPARTEMENTNAISSANCE, CODECOMMUNENAISSANCE, "
        "LIBELLECOMMUNENAISSANCE, TELEPHONEPORTABLE, ADRESSEMAIL, NUMEROVOIE, LIBELLEVOIE, CODEPOSTAL, "
        "LIBELLECOMMUNE, FORCER_CP, STATUT_DP, STATUT_CODE_DP) VALUES ('CL001', :ID, :ACTIF, 1, 'DURAND', "
        "'PAUL', '1970-05-04', '99100', 'FRANCE', '29', '019', 'BREST', '0612345678', "
        "'paul.durand@exemple.fr', '3', 'DE SIAM', '29200', 'BREST', 'F', 'OK', 'INSCRIT')",
        {{"ID", QString::fromLatin1(idUrssaf)}, {"ACTIF", QString::fromLatin1(actif)}});
}
// Inputs that are locked for a registered client or while the option is off, the country button
// included.
const char* const kSaisiesSAP[] = {"CbxCivilite",    "EdSAPNomNiass",   "EdSAPPrenoms",      "EdSAPDateNaiss",
                                   "EdSAPPaysNaiss", "BtnSAPPaysNaiss", "EdSAPCommuneNaiss", "EdSAPTelPort",
                                   "EdSAPMail",      "EdSAPNumVoie",    "EdSAPLibelleVoie",  "EdSAPCP"};
} // namespace

TEST(FicheClientSAP, ARegisteredClientsPageIsReadOnlyAndItsRowIsKeptWhateverTheOption) {
    Fiche f([] { ecrireCliSAP("URSSAF-42", "T"); });
    f.modifier();
    f.page("Service à la Personne");
    EXPECT_FALSE(f.w<QCheckBox>("CbxSAPActif")->isEnabled());
    EXPECT_TRUE(f.w<QCheckBox>("CbxSAPActif")->isChecked());
    for (const char* nom : kSaisiesSAP)
        EXPECT_FALSE(f.w<QWidget>(nom)->isEnabled()) << nom;
    EXPECT_EQ(f.w<QLabel>("LblIdUrssaf")->text(), "URSSAF-42");
    // CLI_SAP's 1 is "M.", the group's second choice.
    EXPECT_TRUE(f.w<QRadioButton>("CbxCivilite_1")->isChecked());
    // The companion program writes its status meanwhile; the card's save leaves it alone.
    ExecuterSql("UPDATE CLI_SAP SET STATUT_DP = 'KO', STATUT_CODE_DP = 'REFUSE' WHERE CLI_CODE = 'CL001'");
    // The option box is disabled, so the field is switched off through the dataset, to show that
    // the row stays even then.
    f.md->TblcliSAP->Edit();
    f.md->TblcliSAP->FieldByName("ACTIF").SetAsString("F");
    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    // The row held OK and INSCRIT when the card opened; finding KO and REFUSE proves that the save
    // did not write the old status back.
    EXPECT_EQ(
        ValeurSql("SELECT ID_CLIENT_URSSAF || '/' || STATUT_DP || '/' || STATUT_CODE_DP FROM CLI_SAP WHERE "
                  "CLI_CODE = 'CL001'")
            .toString(),
        "URSSAF-42/KO/REFUSE");
}

TEST(FicheClientSAP, SavingWithTheOptionOffRemovesTheRowOfAClientNotRegistered) {
    Fiche f([] { ecrireCliSAP("", "T"); });
    f.modifier();
    f.page("Service à la Personne");
    for (const char* nom : kSaisiesSAP)
        EXPECT_TRUE(f.w<QWidget>(nom)->isEnabled()) << nom;
    EXPECT_EQ(f.w<QLabel>("LblIdUrssaf")->text(), "Non inscrit");
    // One click turns the seeded option off and locks the inputs at once; the row itself goes at
    // save.
    f.clic("CbxSAPActif");
    for (const char* nom : kSaisiesSAP)
        EXPECT_FALSE(f.w<QWidget>(nom)->isEnabled()) << nom;
    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_SAP WHERE CLI_CODE = 'CL001'").toInt(), 0);
}

TEST(FicheClientSAP, TheCountryPickerSwitchesTheBirthCommuneAndTheOptionOnChecksTheData) {
    Fiche f;
    f.modifier();
    f.page("Service à la Personne");
    // A new row: no title chosen, France by default, whose communes are asked.
    EXPECT_EQ(f.w<TRadioGroup>("CbxCivilite")->ItemIndex(), -1);
    EXPECT_FALSE(f.w<QWidget>("EdSAPNomNiass")->isEnabled());
    f.clic("CbxSAPActif");
    EXPECT_TRUE(f.w<QWidget>("EdSAPCommuneNaiss")->isEnabled());
    const auto choisirPays = [&f](const char* code) {
        // The handler is set before the click, which blocks until the picker closes. It searches
        // on the code, then accepts the row found.
        inNextModal([code](QWidget* w) {
            auto* dlg = static_cast<TFrmAideBase*>(w);
            dlg->findChild<TAdvEdit*>("EdRechCode")->setText(QString::fromLatin1(code));
            dlg->Rechercher();
            dlg->BtnValider->click();
        });
        f.clic("BtnSAPPaysNaiss");
    };
    // A birth country other than France has no commune to choose, so that input closes; it opens
    // again when France is picked back.
    choisirPays("99109");
    EXPECT_EQ(f.md->TblcliSAP->FieldByName("LIBPAYSNAISSANCE").AsString(), "ALLEMAGNE");
    EXPECT_EQ(f.md->TblcliSAP->FieldByName("CODEPAYSNAISSANCE").AsString(), "99109");
    EXPECT_FALSE(f.w<QWidget>("EdSAPCommuneNaiss")->isEnabled());
    choisirPays("99100");
    EXPECT_TRUE(f.w<QWidget>("EdSAPCommuneNaiss")->isEnabled());

    // The option on, the personal-services checks run at save: the title first.
    f.clic("BtnEnregistrer");
    // A single message is expected and no row is written: a refused check stops the save.
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Le champ civilité est obligatoire"});
    EXPECT_EQ(f.w<QWidget>("PcPages")->findChild<QWidget*>("AdvCliSAP")->isVisible(), true);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_SAP WHERE CLI_CODE = 'CL001'").toInt(), 0);
}
