// The settings save with the contribution rules registered: the company's profile rows are written
// in its one transaction, and a save that fails writes none of them.
#include "BaseCentrale.h"
#include "contributions/core/CotisationsRegles.h"
#include "settings/core/MParametrage.h"
#include "settings/core/ReglagesTest.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The fixture's company (a trader selling goods and services, code 21, started on 15/01/2020) in
// the settings data module, the rules installed as the program installs them.
struct Parametrage : BaseCentrale {
    FenetreParametrageTest fenetre;
    std::unique_ptr<TMdParametrage> md;

    Parametrage() {
        EcrireParametresValides();
        InstallerCotisationsRegles();
        md = std::make_unique<TMdParametrage>();
        fenetre.etat = EtatFenetreValide();
        md->SetFenetre(&fenetre);
        md->Ouvrir();
        MessageSeam::clear();
    }
};

double taux(const char* sql) {
    return ValeurSql(sql).toDouble();
}

} // namespace

TEST(EnregistrementParametres, TheSaveWritesTheProfilesRowsInItsTransaction) {
    Parametrage p;
    ASSERT_NE(dynamic_cast<TCotisationsRegles*>(&ServicesCotisations()), nullptr);
    champ(*p.md->TblEntreprise, "ENT_MAIL", "bonjour@lune.fr");
    MessageSeam::queueAnswer(true); // turnover made in 2020, the start year
    ASSERT_TRUE(p.md->Enregistrer()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Avez-vous réalisé un chiffre d'affaires supérieur à 0,00 € en 2020 ?"});

    EXPECT_DOUBLE_EQ(taux("SELECT BIENS_COTIS FROM PERIODES WHERE ANNEE = 2024"), 12.3);
    EXPECT_DOUBLE_EQ(taux("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2026"), 21.2);
    EXPECT_DOUBLE_EQ(taux("SELECT TFC_SERV_COTIS FROM PERIODES WHERE ANNEE = 2021"), 0.044);
    EXPECT_DOUBLE_EQ(taux("SELECT TFC_SERV_COTIS FROM PERIODES WHERE ANNEE = 2020"), 0);
    EXPECT_EQ(ValeurSql("SELECT VALEUR_CA FROM PERIODES WHERE ANNEE = 2020").toInt(), 1);
    EXPECT_DOUBLE_EQ(taux("SELECT TX_CONT_FORM FROM CONT_FORM_PRO WHERE ANNEE = 2025"), 0.1);
    // Started from 01/01/2020: the one ACRE period of the 2020 scheme, half the rates.
    EXPECT_DOUBLE_EQ(taux("SELECT SERV_TX_COT_1 FROM ACCRE_2020 WHERE ANNEE = 2020"), 11);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE_2020").toInt(), 7);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM SEUILS_TVA").toInt(), 14);
    EXPECT_FALSE(MdBaseFactDev->Requete("QrPeriodes").UpdatesPending());
    EXPECT_FALSE(MdBaseFactDev->Requete("QrContFormPro").UpdatesPending());
}

TEST(EnregistrementParametres, AFailedSaveWritesNoneOfTheProfilesRowsAndTheNextSaveWritesThem) {
    Parametrage p;
    const QString avant = ContenuTables(kTablesTaux);
    // The last step of the save, after the profile's rows, fails.
    ExecuterSql("CREATE TRIGGER TST_SEUILS_REFUSES FOR SEUILS_TVA BEFORE UPDATE AS "
                "BEGIN EXCEPTION SUPPRESSION_IMPOSSIBLE 'Seuils refusés'; END");
    champ(*p.md->TblEntreprise, "ENT_MAIL", "bonjour@lune.fr");
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(p.md->Enregistrer());
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "Seuils refusés"));
    EXPECT_EQ(ContenuTables(kTablesTaux).toStdString(), avant.toStdString());

    // Corrected, the next save writes the rows; the answer given is not asked again.
    ExecuterSql("DROP TRIGGER TST_SEUILS_REFUSES");
    MessageSeam::clear();
    ASSERT_TRUE(p.md->Enregistrer()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::InfoAsk).isEmpty());
    EXPECT_DOUBLE_EQ(taux("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2024"), 21.2);
    EXPECT_EQ(ValeurSql("SELECT VALEUR_CA FROM PERIODES WHERE ANNEE = 2020").toInt(), 0);
    EXPECT_DOUBLE_EQ(taux("SELECT TFC_SERV_COTIS FROM PERIODES WHERE ANNEE = 2021"), 0);
    EXPECT_DOUBLE_EQ(taux("SELECT TFC_SERV_COTIS FROM PERIODES WHERE ANNEE = 2022"), 0.044);
}

// Cancelling the settings drops the refresh's rows and its recorded steps.
TEST(EnregistrementParametres, CancellingTheSettingsDropsTheRefresh) {
    Parametrage p;
    const QString avant = ContenuTables(kTablesTaux);
    champ(*p.md->TblEntreprise, "ENT_MAIL", "bonjour@lune.fr");
    ServicesCotisations().MajProfilCotisations([] {
        ProfilCotisations pr;
        pr.activite = 21;
        pr.caisse = "T";
        pr.dateDebAccre = WallClock(QDate(2014, 1, 1));
        return pr;
    }());
    EXPECT_TRUE(MdBaseFactDev->Requete("QrPeriodes").UpdatesPending());
    p.md->AnnulerModifications();
    EXPECT_FALSE(MdBaseFactDev->Requete("QrPeriodes").UpdatesPending());
    EXPECT_FALSE(MdBaseFactDev->Requete("QrContFormPro").UpdatesPending());
    ServicesCotisations().AppliquerProfilCotisations(); // nothing is left to write
    EXPECT_EQ(ContenuTables(kTablesTaux).toStdString(), avant.toStdString());
}
