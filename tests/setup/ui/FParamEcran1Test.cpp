#include "setup/ui/FParamEcran1.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "contributions/core/CotisationsRegles.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TEntreprise.h"
#include "settings/ui/RadioGroup.h"
#include "setup/ui/FParamEcran7.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Assistant {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<std::function<void()>> fin{AppContext.terminateHandler, [] {}};
    std::unique_ptr<TFrmParamEcran1> frm;

    Assistant() {
        CreerObjetsParametres();
        InstallerCotisationsRegles();
        frm = std::make_unique<TFrmParamEcran1>();
        frm->show();
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        MessageSeam::clear();
    }
    template <class T> T* w(QWidget* page, const char* nom) const {
        T* t = page->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(t, nullptr) << nom;
        return t;
    }
    void taper(QWidget* page, const char* nom, const QString& texte) const {
        auto* e = w<QLineEdit>(page, nom);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texte);
    }
    void clic(QWidget* page, const char* nom) const { w<QAbstractButton>(page, nom)->click(); }
    void etape1() const {
        QWidget* p = frm->PageEtape1;
        taper(p, "EdRaisoc", "Atelier Lune EI");
        taper(p, "EdEntAdr1", "3 rue des Lilas");
        taper(p, "EdEntCP", "75001");
        taper(p, "EdEntMail", "contact@lune.fr"); // leaving the postcode fills the town
        clic(p, "BtnSuivant");
    }
};

} // namespace

TEST(AssistantInstallation, EveryStepDrivenByNameThenOneTerminerWritesTheSetUp) {
    Assistant a;
    EXPECT_EQ(a.frm->windowTitle(),
              "Paramétrage de l'application [ETAPE N°1 - Coordonnées de votre auto-entreprise]");
    EXPECT_FALSE(a.w<QPushButton>(a.frm->PageEtape1, "BtnImporterVintra")->isEnabled());
    a.etape1();
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParam_Ecran_1bis")
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(a.frm->MdParamEcran()->TblEntreprise->FieldByName("ENT_VILLE").AsString(), "PARIS");

    QWidget* p2 = a.frm->PageEtape2;
    a.clic(p2, "CbxEnCoursImmat");
    MessageSeam::queueAnswer(false); // not eligible for the exemption
    a.taper(p2, "EdDateDebAct", "01/03/2023");
    a.clic(p2, "RgPeriode_0");
    a.clic(p2, "RGEntCaisse_1");
    a.clic(p2, "BtnSuivant");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Vous devez sélectionner votre type d'activité"});
    EXPECT_EQ(a.frm->EtapeCourante(), "TFrmParam_Ecran_1bis");
    a.clic(p2, "CbxRSIServ");
    MessageSeam::queueAnswer(false); // no personal services
    a.clic(p2, "BtnSuivant");
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran4")
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();

    QWidget* p4 = a.frm->PageEtape4;
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ENTREPRISE").toInt(), 0);
    a.clic(p4, "RgPrefCli_1");
    a.clic(p4, "BtnSuivant");
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran6")
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(ValeurSql("SELECT ACTIVITE FROM ENTREPRISE").toInt(), 23);
    EXPECT_EQ(ValeurSql("SELECT PREF_CLI_NB FROM PARAM_GENE_APPLI").toInt(), 6);
    EXPECT_EQ(ValeurSql("SELECT PER_CALC FROM EXERCICES").toString(), "T");

    QWidget* p6 = a.frm->PageEtape6;
    EXPECT_EQ(a.w<QLineEdit>(p6, "EdCodePostal")->text(), "75001");
    a.clic(p6, "CbxCGU");
    a.clic(p6, "BtnSuivant");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "Vous devez prendre connaissance des conditions"));
    EXPECT_TRUE(a.frm->isVisible());
    a.clic(p6, "CbxCGU");
    a.clic(p6, "BtnSuivant");
    EXPECT_FALSE(a.frm->isVisible());
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ENTREPRISE").toInt(), 1);
    EXPECT_EQ(ParamEnt->EntRaisoc(), "Atelier Lune EI");
}

TEST(AssistantInstallation, ClosingStepOneAsksAndNoKeepsTheWizard) {
    Assistant a;
    MessageSeam::queueAnswer(false);
    a.frm->close();
    EXPECT_TRUE(a.frm->isVisible());
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::InfoAsk, "Etes-vous sur de vouloir quitter l'application ?"));
    MessageSeam::queueAnswer(true);
    a.frm->close();
    EXPECT_FALSE(a.frm->isVisible());
    EXPECT_TRUE(Application::Terminated());
}

TEST(AssistantInstallation, ClosingStepTwoEndsWithoutAQuestionAndWritesNothing) {
    Assistant a;
    a.etape1();
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParam_Ecran_1bis");
    MessageSeam::clear();
    a.frm->close();
    EXPECT_FALSE(a.frm->isVisible());
    EXPECT_TRUE(shownBoxes().isEmpty());
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ENTREPRISE").toInt(), 0);
}

TEST(PrecisionActiviteFenetre, ValiderWithoutAChoiceKeepsTheWindow) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    EcrireParametresValides();
    TFrmParamEcran7 f;
    f.show();
    f.BtnEnregistrer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Vous devez sélectionner votre activité"});
    EXPECT_TRUE(f.isVisible());
}
