// The pension view and its two dialogs, driven offscreen.
#include "common/core/MBaseFactDev.h"
#include "common/ui/Ouvreurs.h"
#include "contributions/core/ActivitePrincipale.h"
#include "contributions/ui/RappelsRetraite.h"
#include "platform/data/ClientDataSet.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <class T> T* mrEnfant(QWidget* w, const char* nom) {
    T* c = w->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
}

struct Retraite : ::testing::Test {
    TempHome home;
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 6, 3), QTime(8, 0))};
};

TEST_F(Retraite, YearDialogOffersTheLastFifteenYearsAndTakesATypedOne) {
    inNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Selectionnez l'année de visualisation de vos droits à la retraite");
        auto* annee = mrEnfant<QComboBox>(w, "CbxAnnee");
        EXPECT_EQ(annee->count(), 15);
        EXPECT_EQ(annee->itemText(0), "2024");
        EXPECT_EQ(annee->itemText(14), "2010");
        EXPECT_EQ(annee->currentText(), "2024");
        mrEnfant<QPushButton>(w, "BtnValider")->click();
    });
    EXPECT_EQ(SelectAnneeRetraite(), 2024);

    inNextModal([](QWidget* w) {
        auto* annee = mrEnfant<QComboBox>(w, "CbxAnnee");
        // An empty year is refused and the dialog stays; letters cannot be typed.
        annee->lineEdit()->clear();
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"L'année est obligatoire, veuillez vérifier votre saisie"});
        QTest::keyClicks(annee->lineEdit(), "2x005");
        EXPECT_EQ(annee->currentText(), "2005");
        mrEnfant<QPushButton>(w, "BtnValider")->click();
    });
    EXPECT_EQ(SelectAnneeRetraite(), 2005);

    inNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(SelectAnneeRetraite(), std::nullopt);
}

TEST_F(Retraite, ActivityDialogRequiresALine) {
    inNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Sélection de votre activité principale");
        auto* liste = mrEnfant<QComboBox>(w, "CbxActivite");
        ASSERT_EQ(liste->count(), 4);
        EXPECT_EQ(liste->itemText(0), "Activité commerciale, y compris hébergement et restauration");
        EXPECT_EQ(liste->itemText(3), "Profession libérale réglementée");
        EXPECT_EQ(liste->currentIndex(), -1);
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::Erreur),
            QStringList{
                "La sélection de l'activité principale est obligatoire, veuillez vérifier votre saisie"});
        liste->setCurrentIndex(2);
        QTest::keyClick(w, Qt::Key_Return);
    });
    const std::optional<int> choix = SelectActivitePrinc();
    EXPECT_EQ(choix, 2);
    EXPECT_EQ(LettreActivitePrincipale(*choix), "L");
    EXPECT_EQ(LettreActivitePrincipale(0), "C");
    EXPECT_EQ(LettreActivitePrincipale(1), "A");
    EXPECT_EQ(LettreActivitePrincipale(3), "R");

    inNextModal([](QWidget* w) { mrEnfant<QPushButton>(w, "BtnAnnuler")->click(); });
    EXPECT_EQ(SelectActivitePrinc(), std::nullopt);
}

TEST(MaRetraite, ShowsTheRowTheMainWindowComputed) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    TClientDataSet& cds = MdBaseFactDev->Cds("CdsMaRetraite");
    cds.Append();
    cds.FieldByName("ANNEE").SetAsInteger(2023);
    const std::pair<const char*, double> valeurs[] = {
        {"VAL_1_TRIM", 2561}, {"VAL_2_TRIM", 5123}, {"VAL_3_TRIM", 7684}, {"VAL_4_TRIM", 10245},
        {"MNT_CA", 7684},     {"MNT_RETENU", 7684}, {"MNT_ECART", 2561}};
    for (const auto& [champ, v] : valeurs)
        cds.FieldByName(champ).SetAsFloat(v);
    cds.FieldByName("TRIM_ACQUIS").SetAsInteger(3);
    cds.Post();

    inNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Ma validation de trimestres pour l'année...");
        const std::pair<const char*, const char*> attendus[] = {
            {"DbTxtAnnee", "2023"},       {"DbTxtVal1Trim", "2 561,00"},  {"DbTxtVal4Trim", "10 245,00"},
            {"DbTxtMntCA", "7 684,00"},   {"DbTxtMntRetenu", "7 684,00"}, {"DbTxtTrimAcquis", "3"},
            {"DbTxtMntEcart", "2 561,00"}};
        for (const auto& [nom, texte] : attendus)
            EXPECT_EQ(mrEnfant<QLabel>(w, nom)->text(), texte) << nom;
        mrEnfant<QPushButton>(w, "BtnFermer")->click();
        EXPECT_FALSE(w->isVisible());
    });
    OuvrirMaRetraite();
}

TEST_F(Retraite, ThresholdsWindowOpensThroughItsOpener) {
    int ouvertures = 0;
    OuvrirRetraite(); // no opener yet: nothing
    EnregistrerOuvreur("TFrmRetraite", [&](QWidget*) { ++ouvertures; });
    OuvrirRetraite();
    EnregistrerOuvreur("TFrmRetraite", {});
    EXPECT_EQ(ouvertures, 1);
}

} // namespace
