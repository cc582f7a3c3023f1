#include "setup/ui/FParamEcran1.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/GlobalesFinParametrage.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/TIBBackupThread.h"
#include "common/ui/OuvreurImport.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "contributions/core/CotisationsRegles.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TEntreprise.h"
#include "setup/ui/FParamEcran7.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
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

    // avant: what the start-up registers before the wizard opens.
    explicit Assistant(const std::function<void()>& avant = {}) {
        CreerObjetsParametres();
        InstallerCotisationsRegles();
        if (avant)
            avant();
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
    // Step 2 filled for a services activity; the personal-services question answered.
    void etape2(bool servicesPersonne) const {
        QWidget* p = frm->PageEtape2;
        clic(p, "CbxEnCoursImmat");
        MessageSeam::queueAnswer(false); // not eligible for the exemption
        taper(p, "EdDateDebAct", "01/03/2023");
        clic(p, "RgPeriode_0");
        clic(p, "RGEntCaisse_1");
        clic(p, "CbxRSIServ");
        MessageSeam::queueAnswer(servicesPersonne);
        clic(p, "BtnSuivant");
    }
    TDataSet& entreprise() const { return *frm->MdParamEcran()->TblEntreprise; }
    QString focus() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
};

QString fichierDe(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString();
}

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

TEST(AssistantInstallation, TelephoneNumbersTypedOrPastedInTheirUsualFormKeepEveryDigit) {
    Assistant a;
    QWidget* p = a.frm->PageEtape1;
    a.taper(p, "EdCliPRefTel", "+33");
    a.taper(p, "EdEntTel", "04 78 12 34 56");
    EXPECT_EQ(a.w<QLineEdit>(p, "EdEntTel")->text(), "0478123456");
    a.etape1();
    // Every digit kept, the length check says what is wrong instead of a number cut short.
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{"Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
                    "(France), veuillez vérifier votre saisie"});
    EXPECT_EQ(a.focus(), "EdEntTel");
    MessageSeam::clear();
    a.taper(p, "EdEntTel", "4 78 12 34 56");
    // pasted: the text arrives at once, longer than the column with its separators
    a.taper(p, "EdCliPRefFax", "+33");
    auto* fax = a.w<QLineEdit>(p, "EdCliFax");
    fax->setFocus();
    fax->insert(QStringLiteral("4.78.12.34.57"));
    a.taper(p, "EdEntPrefPort", "+44");
    a.taper(p, "EdEntPort", "7700-900-123");
    a.etape1();
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParam_Ecran_1bis")
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(a.entreprise().FieldByName("ENT_TEL").AsString(), "478123456");
    EXPECT_EQ(a.entreprise().FieldByName("ENT_FAX").AsString(), "478123457");
    EXPECT_EQ(a.entreprise().FieldByName("ENT_PORTABLE").AsString(), "7700900123");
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

TEST(AssistantInstallation, PersonalServicesStepOnlyAfterOuiChecksTheCredentialsAndSealsTheSecret) {
    Assistant a;
    a.etape1();
    a.etape2(false);
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran4");
    a.clic(a.frm->PageEtape4, "BtnPrec"); // no step 3: back to step 2
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParam_Ecran_1bis");
    MessageSeam::queueAnswer(true);
    a.clic(a.frm->PageEtape2, "BtnSuivant");
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran2")
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(a.frm->windowTitle(), "Paramétrage de l'application [ETAPE N°3 - Services à la Personne]");

    QWidget* p3 = a.frm->PageEtape3;
    auto* secret = a.w<QLineEdit>(p3, "EdClientSecret");
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(secret->isEnabled());

    // A declaration ticked makes its number and date required; unticked, they are emptied.
    a.clic(p3, "CbxSPAgrSimple");
    EXPECT_EQ(a.w<QLabel>(p3, "Label42")->text(), "N° de déclaration *");
    EXPECT_EQ(a.w<QLabel>(p3, "Label43")->text(), "Date d'obtention *");
    a.taper(p3, "EdNumAgrSimple", "SAP123456789");
    a.clic(p3, "CbxSPAgrSimple");
    EXPECT_EQ(a.w<QLabel>(p3, "Label42")->text(), "N° de déclaration");
    EXPECT_TRUE(a.frm->MdParamEcran()->QrServPers->FieldByName("SP_NUM_AGR_SIMPLE").AsString().isEmpty());

    a.clic(p3, "CbxConnexionUrssaf");
    EXPECT_EQ(a.w<QLabel>(p3, "LblClientID")->text(), "client-id *");
    EXPECT_TRUE(secret->isEnabled());
    const QString id36 = QStringLiteral("0123456789abcdef0123456789abcdef0123");
    const QString secret36 = QStringLiteral("Zz9-secret-de-l-urssaf-0123456789ab");
    ASSERT_EQ(secret36.size(), 35); // one short: the length message
    const QString obligatoire = QStringLiteral(
        "La saisie de votre %1 (fourni par l'URSSAF) est obligatoire si vous cochez la case \"Identifiants "
        "de connexion au service URSSAF de l'avance immédiate de crédit d'impôt");
    const QString longueur = QStringLiteral(
        "Le nombre de caractère du %1 saisi est incorrect (36 caractères attendus), veuillez vérifier "
        "votre saisie");
    struct Cas {
        QString id, secret, message, focus;
    };
    const Cas cas[] = {
        {"   ", "", obligatoire.arg("client-id"), "EdClientID"},
        {id36.left(35), "", longueur.arg("client-id"), "EdClientID"},
        {id36, "  ", obligatoire.arg("client-secret"), "EdClientSecret"},
        {id36, secret36, longueur.arg("client-secret"), "EdClientSecret"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message.toStdString());
        MessageSeam::clear();
        a.taper(p3, "EdClientID", c.id);
        secret->setText(c.secret);
        a.clic(p3, "BtnSuivant");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.message});
        EXPECT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran2");
        EXPECT_EQ(a.focus(), c.focus);
    }

    MessageSeam::clear();
    secret->setText(secret36 + "c");
    a.clic(p3, "BtnSuivant");
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran4")
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    a.clic(a.frm->PageEtape4, "RgPrefCli_1");
    a.clic(a.frm->PageEtape4, "BtnSuivant");
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran6")
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(ValeurSql("SELECT CLIENT_ID FROM SERV_PERS").toString(), id36);
    const QString stocke = ValeurSql("SELECT CLIENT_SECRET FROM SERV_PERS").toString();
    EXPECT_TRUE(SecretStore::isSealed(stocke));
    EXPECT_FALSE(stocke.contains(secret36));
    EXPECT_EQ(SecretStore::unseal(stocke), secret36 + "c");
}

TEST(AssistantInstallation, LogoInsertedResizedAppliedAndAnUnreadableFileKeepsThePreviousOne) {
    Assistant a;
    a.etape1();
    a.etape2(false);
    ASSERT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran4");
    QWidget* p4 = a.frm->PageEtape4;
    const QString logo = WorkFolder::file("logo.jpg");
    const QString source = a.base.home().root() + "/mon-logo.jpg";
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(source, "JPG"));
    QString choisi = source;
    a.frm->ChoisirLogo = [&] { return choisi; };

    a.clic(p4, "BtnInsererLogo");
    ASSERT_TRUE(QFile::exists(logo));
    EXPECT_EQ(QImage(logo).width(), 150); // the default maximum width
    EXPECT_EQ(a.frm->MdParamEcran()->QrParamTailleLogo->FieldByName("CHEMIN_LOGO_ORIGINE").AsString(),
              source);
    EXPECT_FALSE(a.w<QLabel>(p4, "AdvPicture")->pixmap().isNull());

    a.clic(p4, "CbxForcerTailleLogo");
    a.taper(p4, "EdLogoWidth", "80");
    a.clic(p4, "BtnAppliquer");
    EXPECT_EQ(QImage(logo).width(), 80);

    // A file that is no picture: the previous logo stays, and no working copy is left behind.
    const QString avant = fichierDe(logo);
    choisi = a.base.home().root() + "/faux.jpg";
    {
        QFile f(choisi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ceci n'est pas une image");
    }
    a.clic(p4, "BtnInsererLogo");
    EXPECT_EQ(fichierDe(logo), avant);
    EXPECT_FALSE(QFile::exists(WorkFolder::file("logo.tmp")));

    // The recorded source gone: "Appliquer format" says so and changes nothing.
    ASSERT_TRUE(QFile::remove(choisi));
    MessageSeam::clear();
    a.clic(p4, "BtnAppliquer");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Fichier " + choisi + " non trouvé"});
    EXPECT_EQ(fichierDe(logo), avant);
}

TEST(AssistantInstallation, ARestoreNotMadeLeavesTheWizardOnStepOneWithWhatWasTyped) {
    Assistant a;
    const QString faux = a.base.home().root() + "/faux.FBK";
    {
        QFile f(faux);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une sauvegarde");
    }
    struct Cas {
        const char* nom;
        QString fichier;
        bool confirme;
    };
    const Cas cas[] = {{"file choice cancelled", QString(), false},
                       {"confirmation declined", faux, false},
                       {"restore failed", faux, true}};
    a.taper(a.frm->PageEtape1, "EdRaisoc", "Atelier Lune EI");
    a.w<QLineEdit>(a.frm->PageEtape1, "EdEntAdr1")->setFocus();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        MessageSeam::clear();
        a.frm->ChoisirSauvegarde = [&c] { return c.fichier; };
        if (!c.fichier.isEmpty())
            MessageSeam::queueAnswer(c.confirme);
        a.clic(a.frm->PageEtape1, "BtnRestaurer");
        EXPECT_TRUE(a.frm->isVisible());
        EXPECT_EQ(a.frm->EtapeCourante(), "TFrmParamEcran1");
        EXPECT_FALSE(WDonneesImportees);
        EXPECT_FALSE(a.frm->Restaure());
        EXPECT_FALSE(Application::Terminated());
        EXPECT_EQ(a.entreprise().FieldByName("ENT_RAISOC").AsString(), "Atelier Lune EI");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), c.confirme ? 1 : 0);
    }
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ENTREPRISE").toInt(), 0);
}

TEST(AssistantInstallation, ARealRestoreSetsTheImportFlagAndEndsTheWizard) {
    Assistant a;
    const QString dossier = a.base.home().root() + "/sauvegardes/";
    ASSERT_TRUE(QDir().mkpath(dossier));
    TIBBackupThread t;
    t.Init();
    t.Repertoire = dossier;
    t.Base = a.base.path();
    t.Version = kVersionSauvegarde;
    t.Resume();
    t.Attendre();
    ASSERT_TRUE(t.Resultat) << t.Erreur.toStdString();
    a.frm->ChoisirSauvegarde = [&] { return dossier + t.NomFichier; };
    MessageSeam::queueAnswer(true);
    a.clic(a.frm->PageEtape1, "BtnRestaurer");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "La restauration s'est terminée avec succès"))
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_TRUE(WDonneesImportees);
    EXPECT_TRUE(a.frm->Restaure());
    EXPECT_FALSE(a.frm->isVisible());
}

TEST(AssistantInstallation, BillingPostcodeAndTownLookUps) {
    Assistant a;
    QWidget* p = a.frm->PageEtape1;
    a.clic(p, "CbxAdrFacturation");
    auto* cp = a.w<QLineEdit>(p, "EdEntCPFact");
    auto* ville = a.w<QLineEdit>(p, "EdEntVilleFact");
    auto* lstVille = a.w<QComboBox>(p, "LstEntVilleFact");
    auto* lstCP = a.w<QComboBox>(p, "LstEntCPFact");
    const auto colonne = [&](const char* c) { return a.entreprise().FieldByName(c).AsString(); };

    // One town for the code: filled, and not looked up again until the code is typed anew.
    a.taper(p, "EdEntCPFact", "75001");
    a.w<QLineEdit>(p, "EdEntAdr1Fact")->setFocus();
    EXPECT_EQ(colonne("ENT_ADR_VILLE_FACT"), "PARIS");
    EXPECT_TRUE(colonne("ENT_VILLE").isEmpty()); // the head office is another block
    cp->setFocus();
    a.w<QLineEdit>(p, "EdEntAdr1Fact")->setFocus();
    EXPECT_TRUE(shownBoxes().isEmpty());

    // A prefix: the town list opens; the chosen town brings its own postcode.
    a.taper(p, "EdEntCPFact", "13");
    a.w<QLineEdit>(p, "EdEntAdr1Fact")->setFocus();
    ASSERT_TRUE(lstVille->isVisible());
    EXPECT_FALSE(ville->isVisible());
    const int aubagne = lstVille->findText("AUBAGNE");
    ASSERT_GT(aubagne, 0);
    lstVille->setCurrentIndex(aubagne);
    emit lstVille->activated(aubagne);
    EXPECT_EQ(colonne("ENT_ADR_VILLE_FACT"), "AUBAGNE");
    EXPECT_EQ(colonne("ENT_ADR_CP_FACT"), "13400");
    EXPECT_TRUE(ville->isVisible());
    EXPECT_FALSE(lstVille->isVisible());

    // A town with several postcodes: the postcode list opens.
    a.taper(p, "EdEntVilleFact", "ARLES");
    a.w<QLineEdit>(p, "EdEntAdr1Fact")->setFocus();
    ASSERT_TRUE(lstCP->isVisible());
    EXPECT_FALSE(cp->isVisible());
    const int i13200 = lstCP->findText("13200");
    ASSERT_GE(i13200, 0);
    lstCP->setCurrentIndex(i13200);
    emit lstCP->activated(i13200);
    EXPECT_EQ(colonne("ENT_ADR_CP_FACT"), "13200");
    EXPECT_EQ(colonne("ENT_ADR_VILLE_FACT"), "ARLES");
    EXPECT_TRUE(cp->isVisible());

    // A code of six characters is never looked up; an unknown one asks, and No goes back to it.
    MessageSeam::clear();
    a.taper(p, "EdEntCPFact", "123456");
    a.w<QLineEdit>(p, "EdEntAdr1Fact")->setFocus();
    EXPECT_TRUE(shownBoxes().isEmpty());
    MessageSeam::queueAnswer(false);
    a.taper(p, "EdEntCPFact", "99999");
    a.w<QLineEdit>(p, "EdEntAdr1Fact")->setFocus();
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk, "Aucune commune trouvée pour ce code postal"));
    EXPECT_EQ(a.focus(), "EdEntCPFact");
    EXPECT_TRUE(colonne("ENT_ADR_VILLE_FACT").isEmpty());
}

// The take-over buttons open the take-over of their edition, from the wizard; a complete one ends
// the wizard, one that changed nothing leaves the user on this step with what was typed.
TEST(AssistantInstallation, TheTakeOverButtonsOpenTheTakeOverOfTheirEdition) {
    {
        Assistant sans;
        EXPECT_FALSE(sans.w<QPushButton>(sans.frm->PageEtape1, "BtnImporterVintra")->isEnabled());
        EXPECT_FALSE(sans.w<QPushButton>(sans.frm->PageEtape1, "BtnImporterAltora")->isEnabled());
    }
    QList<std::pair<bool, bool>> appels; // altora, from the wizard
    bool reussi = false;
    Assistant a([&] {
        EnregistrerOuvreur<AppelImportAncienneVersion>(QStringLiteral("ImportAncienneVersion"),
                                                       [&](QWidget*, AppelImportAncienneVersion* appel) {
                                                           appels.append({appel->altora, appel->assistant});
                                                           appel->importe = reussi;
                                                       });
    });
    QWidget* p = a.frm->PageEtape1;
    EXPECT_TRUE(a.w<QPushButton>(p, "BtnImporterVintra")->isEnabled());
    a.taper(p, "EdRaisoc", "Atelier Lune EI");
    a.clic(p, "BtnImporterAltora");
    EXPECT_TRUE(a.frm->isVisible());
    EXPECT_FALSE(a.frm->Importe());
    EXPECT_EQ(a.w<QLineEdit>(p, "EdRaisoc")->text(), "Atelier Lune EI");
    reussi = true;
    a.clic(p, "BtnImporterVintra");
    EXPECT_EQ(appels, (QList<std::pair<bool, bool>>{{true, true}, {false, true}}));
    EXPECT_TRUE(a.frm->Importe());
    EXPECT_FALSE(a.frm->isVisible());
}
