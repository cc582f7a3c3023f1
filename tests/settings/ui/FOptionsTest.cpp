/*
 * Runs the options window and the NAF code chooser the way a user would, finding controls by their
 * object names. A shared fixture prepares the company row and a folder setting, builds the
 * settings objects on them and opens the window as the active one. The tests then type, click and
 * move the focus, and compare the edited record, the database, the user settings and the objects
 * in memory. Much of the behaviour hangs on leaving a control, so typing a value is often followed
 * by moving the focus elsewhere.
 */
#include "settings/ui/FOptions.h"
#include "common/core/LEA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/RadioGroup.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/MOptions.h"
#include "settings/core/TChemins.h"
#include "settings/core/TEntreprise.h"
#include "settings/ui/FSelNAF.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The older options window on the fixture's company, as that window knows it: the fund "R" and
// French numbers with their leading 0.
struct Fenetre {
    // Members are destroyed in reverse order, so the window, the settings objects and the central
    // module go before the database declared here.
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::unique_ptr<TEntreprise> ent;
    std::unique_ptr<TChemins> chemins;
    std::unique_ptr<TFrmOptions> frm;

    // The order of the steps matters: the row and the setting are written before the objects are
    // built, and the global pointers are set before the window is created. Messages are cleared
    // last, so a test counts those of its own actions.
    Fenetre() {
        EcrireParametresValides();
        ExecuterSql("UPDATE ENTREPRISE SET ENT_CAISSE = 'R', ACTIVITE = 1, ENT_TEL = '0145678901', "
                    "ENT_PORTABLE = '0612345678'");
        UserSettings::open()->setValue("Chemins/Devis", "/devis/");
        ent = std::make_unique<TEntreprise>();
        chemins = std::make_unique<TChemins>();
        ParamEnt = ent.get();
        ParamChem = chemins.get();
        frm = std::make_unique<TFrmOptions>();
        frm->show();
        // Leaving a control runs its checks only in the active window.
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        MessageSeam::clear();
    }
    ~Fenetre() {
        // The window goes while the global pointers still lead to live objects. The objects
        // themselves are freed after this body, once the pointers are null.
        frm.reset();
        ParamEnt = nullptr;
        ParamChem = nullptr;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. An unknown
    // name is therefore reported, and null is still returned to the caller.
    template <class T> T* w(const char* nom) const {
        T* t = frm->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(t, nullptr) << nom;
        return t;
    }
    void clic(const char* nom) const { w<QAbstractButton>(nom)->click(); }
    void page(const char* pager, const char* nomPage) const {
        auto* p = w<QTabWidget>(pager);
        p->setCurrentWidget(w<QWidget>(nomPage));
    }
    // Selects the old text first so that typing replaces it. The focus stays in the edit, so
    // checks made on leaving wait until the test moves the focus.
    void taper(const char* nom, const QString& texte) const {
        auto* e = w<QLineEdit>(nom);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texte);
    }
};

} // namespace

TEST(FrmOptions, DrivenByItsComponentNamesThroughOneSave) {
    Fenetre f;
    QString dossierChoisi = f.base.home().root() + "/factures";
    // Answers the folder request without a dialog. The path returned has no final "/", and the
    // window is expected to add it.
    ScopedMember choix(AppContext.folderChoice,
                       std::function<QString(QWidget*, const QString&, const QString&)>(
                           [&](QWidget*, const QString& titre, const QString&) {
                               EXPECT_EQ(titre, "Sélectionner un répertoire");
                               return dossierChoisi;
                           }));
    TFrmOptions& frm = *f.frm;
    EXPECT_EQ(frm.windowTitle(), "Options / Paramétrage");
    auto* pager = f.w<QTabWidget>("AdVOfficePager1");
    EXPECT_EQ(pager->tabText(0), "Paramétrage Factures / Devis");
    EXPECT_EQ(pager->tabText(2), "Chemins PDF");
    auto* factDev = f.w<QTabWidget>("AdvParamFactDev");
    EXPECT_EQ(factDev->tabText(1), "Logo && Couleurs "); // shown "Logo & Couleurs "
    // An artisan selling goods and services: the first group, two boxes; drawing it for the fund
    // "R" puts the record into edit.
    EXPECT_TRUE(f.w<QWidget>("GBRSI")->isVisible());
    EXPECT_FALSE(f.w<QWidget>("GBCIPAV")->isVisible());
    EXPECT_TRUE(f.w<QCheckBox>("CbxRSIBiens")->isChecked());
    EXPECT_TRUE(f.w<QCheckBox>("CbxRSIServ")->isChecked());
    EXPECT_TRUE(f.w<QPushButton>("BtnEnregistrer")->isEnabled());

    // Enter moves to the next control.
    f.w<QLineEdit>("EdRaisoc")->setFocus();
    QTest::keyClick(f.w<QLineEdit>("EdRaisoc"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.w<QLineEdit>("EdEntAdr1"));

    f.taper("EdRaisoc", "Atelier Soleil");
    // The activity goes from 1, goods and services, to 2, goods and liberal, which is the code
    // checked after the save.
    f.clic("CbxRSIAL"); // liberal: services go
    EXPECT_FALSE(f.w<QCheckBox>("CbxRSIServ")->isChecked());
    f.taper("EdEntCP", "29200");
    f.w<QLineEdit>("EdEntAdr1")->setFocus(); // leaving the postcode looks the town up
    // Read from the record being edited, since nothing has been saved at this point.
    EXPECT_EQ(frm.MdOptions()->TblEntreprise->FieldByName("ENT_VILLE").AsString(), "BREST");

    f.page("AdvParamFactDev", "AdvLogoCouleur");
    // For the two colour groups the number ending the button's name is the value stored: _3 gives
    // ID_COULEUR_AAV 3 and _2 gives ID_COULEUR_AAC 2.
    f.clic("RgCouleurAV_3");
    f.clic("RgCouleurAA_2");
    f.page("AdvParamFactDev", "AdvAcompte");
    f.clic("RgPrefixeAA_2");
    f.page("AdvParamFactDev", "AdvClient");
    // Here the number in the name is not the stored value: button _1 is saved as PREF_CLI_NB 6,
    // just as RGVueTab_0 is saved as the period "M".
    f.clic("RgPrefCli_1");
    f.page("AdVOfficePager1", "AdvPageChemins");
    f.clic("HTMLButton1");
    EXPECT_EQ(f.w<QLabel>("LblChemFacture")->text(), QDir::toNativeSeparators(dossierChoisi + "/"));
    f.page("AdVOfficePager1", "AdvOfficePage2");
    // Ticked before typing, because a disabled edit would not take the text.
    f.clic("CbxAppMdp");
    EXPECT_TRUE(f.w<QLineEdit>("EdNewMdp")->isEnabled());
    f.taper("EdNewMdp", "secret12");
    f.taper("EdConfMdp", "secret12");
    f.clic("RGVueTab_0");

    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString(), "Atelier Soleil");
    EXPECT_EQ(ValeurSql("SELECT ENT_CP || ' ' || ENT_VILLE FROM ENTREPRISE").toString(), "29200 BREST");
    EXPECT_EQ(ValeurSql("SELECT ACTIVITE FROM ENTREPRISE").toInt(), 2); // goods and liberal
    EXPECT_EQ(ValeurSql("SELECT ID_COULEUR_AAV FROM PARAM_GENE_APPLI").toInt(), 3);
    EXPECT_EQ(ValeurSql("SELECT ID_COULEUR_AAC FROM PARAM_GENE_APPLI").toInt(), 2);
    EXPECT_EQ(ValeurSql("SELECT PREF_FACT_AA FROM PREFIXE").toString(), "AA-AAAAMM-");
    EXPECT_EQ(ValeurSql("SELECT PREF_CLI_NB FROM PARAM_GENE_APPLI").toInt(), 6);
    EXPECT_EQ(ValeurSql("SELECT CHOIX_PERIODE FROM PARAM_GENE_APPLI").toString(), "M");
    EXPECT_EQ(ValeurSql("SELECT APP_MDP FROM PARAM_GENE_APPLI").toString(), "T");
    // The column holds a hash written in hexadecimal, so the password is checked against the
    // decoded hash and not compared as text.
    EXPECT_TRUE(HashEqual("secret12", HexToHash(ValeurSql("SELECT PWD FROM PARAM_GENE_APPLI").toString())));
    EXPECT_EQ(ParamEnt->EntRaisoc(), "Atelier Soleil");
    // Memory and user settings keep the folder with "/", while the label above shows it with the
    // separators of the platform.
    EXPECT_EQ(ParamChem->WChemFacture(), dossierChoisi + "/");
    EXPECT_EQ(UserSettings::open()->value("Chemins/Factures").toString(), dossierChoisi + "/");
    EXPECT_FALSE(f.w<QPushButton>("BtnEnregistrer")->isEnabled());

    // Back on the colours, the groups show what was stored.
    f.page("AdVOfficePager1", "AdvOfficePage1");
    f.page("AdvParamFactDev", "AdvLogoCouleur");
    EXPECT_TRUE(f.w<QRadioButton>("RgCouleurAV_3")->isChecked());
    EXPECT_TRUE(f.w<QRadioButton>("RgCouleurAA_2")->isChecked());
    // Escape closes the window.
    QTest::keyClick(f.w<QWidget>("RgCouleurAV_3"), Qt::Key_Escape);
    EXPECT_FALSE(frm.isVisible());
}

TEST(FrmOptions, OverseasAndPendingRegistrationBoxes) {
    Fenetre f;
    // A reference to the window's own dataset, so the values read below are those of the pending
    // edit, before any save.
    TDataSet& ent = *f.frm->MdOptions()->TblEntreprise;
    f.clic("CbxEntDom");
    EXPECT_EQ(ent.FieldByName("ENT_DOM").AsString(), "T");
    EXPECT_EQ(ent.FieldByName("ACCRE").AsString(), "F");
    EXPECT_FALSE(f.w<QCheckBox>("CbxACCRE")->isEnabled());
    // The tax option for an overseas company: two questions, the second one decides.
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(false);
    f.clic("CbxPrevLib");
    f.clic("CbxPrevLib");
    ASSERT_EQ(MessageSeam::shown().size(), 2);
    EXPECT_TRUE(MessageSeam::shown()[1].text.startsWith("Pour les auto-entreprises situées dans les DOM"));
    EXPECT_EQ(ent.FieldByName("PREV_LIB").AsString(), "F");

    f.clic("CbxEnCoursImmat");
    EXPECT_FALSE(f.w<QWidget>("EdSIRET")->isEnabled());
    EXPECT_FALSE(f.w<QWidget>("BtnAide")->isEnabled());
    // Ticking the box empties both identifiers in the record as well as disabling the controls;
    // the cancel below has to bring the number back.
    EXPECT_EQ(ent.FieldByName("ENT_SIRET").AsString(), "");
    EXPECT_EQ(ent.FieldByName("ENT_NAF").AsString(), "");

    // Cancel takes everything back and asks nothing; the window stays open.
    MessageSeam::clear();
    f.clic("BtnAnnuler");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(ent.FieldByName("ENT_SIRET").AsString(), "73282932000009");
    EXPECT_TRUE(f.frm->isVisible());
    // Closed after a change, the change is lost without a question.
    f.taper("EdRaisoc", "Perdu");
    f.clic("BtnFermer");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    // The database still has the name the fixture gave it, so closing has not written "Perdu".
    EXPECT_EQ(ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString(), "Atelier Lune");
}

TEST(FrmOptions, APostcodePrefixOfSeveralTownsOffersTheTownList) {
    Fenetre f;
    // "292" begins the postcodes of several towns, so leaving the edit cannot settle on one and
    // the list takes the place of the town edit.
    f.taper("EdEntCP", "292");
    f.w<QLineEdit>("EdEntAdr1")->setFocus();
    auto* villes = f.w<QComboBox>("EdListVille");
    EXPECT_TRUE(villes->isVisible());
    EXPECT_FALSE(f.w<QLineEdit>("EdEntVille")->isVisible());
    EXPECT_GT(villes->count(), 1);
    // Opening the list's pop-up is no leaving of the list.
    villes->setFocus();
    // Qt gives this reason when a pop-up takes the focus. Were it treated as a real leaving, the
    // list would be swapped for the edit as soon as the user opened it.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(villes, &popup);
    EXPECT_TRUE(villes->isVisible());
    // A choice in the list, once left, brings the edit back with the list's postcode.
    villes->setFocus();
    villes->setCurrentIndex(villes->findText("BREST"));
    // Changing the index from code does not emit activated, which Qt keeps for choices made by the
    // user, so the test emits it.
    emit villes->activated(villes->currentIndex());
    f.w<QLineEdit>("EdEntAdr1")->setFocus();
    EXPECT_TRUE(f.w<QLineEdit>("EdEntVille")->isVisible());
    TDataSet& ent = *f.frm->MdOptions()->TblEntreprise;
    EXPECT_EQ(ent.FieldByName("ENT_VILLE").AsString(), "BREST");
    EXPECT_EQ(ent.FieldByName("ENT_CP").AsString(), "29200");
}

TEST(FrmSelNAF, ValidatingGivesTheRowChosenAndCancellingLeavesTheCodeAsItWas) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember module(MdBaseFactDev, &central);
    QString code = "avant", libelleNaf = "avant";
    // Set up before the call, because the chooser is modal and holds the test until the window
    // closes.
    inNextModal([](QWidget* w) {
        auto* frm = qobject_cast<TFrmSelNAF*>(w);
        ASSERT_NE(frm, nullptr);
        EXPECT_EQ(frm->windowTitle(), "Sélectionner le code NAF");
        EXPECT_FALSE(frm->findChild<QPushButton*>("BtnFirst")->isEnabled()); // on the first row
        QTest::keyClick(frm, Qt::Key_Escape);
    });
    EXPECT_FALSE(RechercheCodeNAF(code, libelleNaf));
    EXPECT_EQ(code, "avant");
    inNextModal([](QWidget* w) {
        auto* frm = qobject_cast<TFrmSelNAF*>(w);
        // One step from the first row, so the row validated is the second one, whose code and
        // label are checked below.
        frm->findChild<QPushButton*>("BtnSuiv")->click();
        EXPECT_TRUE(frm->findChild<QPushButton*>("BtnPrec")->isEnabled());
        frm->findChild<QPushButton*>("BtnValider")->click();
    });
    ASSERT_TRUE(RechercheCodeNAF(code, libelleNaf));
    EXPECT_EQ(code, "0112Z");
    EXPECT_EQ(libelleNaf, "Culture du riz");
}
