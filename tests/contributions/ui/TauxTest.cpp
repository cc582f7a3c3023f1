// The rate list window and its rate forms: the grid and the form of each activity, the defaults
// loaded when the rates are not forced, the save and the deletion.
#include "Fixture.h"
#include "Saisie.h"
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "contributions/core/MTaux.h"
#include "contributions/ui/FAjoutModTaux.h"
#include "contributions/ui/FTaux.h"
#include "contributions/ui/ServicesCotisationsFenetres.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>

namespace {

// Every test starts on activity 21, not overseas, with the two general parameters switched on, an
// empty message record and a spy standing in for the main window's services. A test that needs
// another company calls activite() again before it builds its window.
class Taux : public ::testing::Test {
protected:
    void SetUp() override {
        activite(21);
        ParamGene->SetOpeConfSupp(true);
        ParamGene->SetCalculAuto(true);
        InstallerServicesPrincipale(espion);
        // Messages are recorded outside the fixture, so what an earlier test left there has to go
        // before this one counts its own.
        MessageSeam::clear();
    }
    // Passing null takes the spy out of the global slot, so that no later test reports to the spy
    // of a finished one.
    void TearDown() override { InstallerServicesPrincipale(nullptr); }
    // Sets the activity and the overseas flag both in the ENTREPRISE row and in the ParamEnt
    // object already in memory; changing one alone would leave the two disagreeing. The UPDATE has
    // no WHERE, so it touches whatever rows the table holds.
    void activite(int code, bool dom = false) {
        ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE = :A, ENT_DOM = :D",
                    {{"A", code}, {"D", dom ? "T" : "F"}});
        ParamEnt->SetActivite(code);
        ParamEnt->SetEntDom(dom);
    }
    BaseCotisations base;
    std::shared_ptr<PrincipaleEspion> espion = std::make_shared<PrincipaleEspion>();
};

// The column name is pasted into the SQL because a parameter can only stand for a value; the year
// is bound. A year with no row gives a null QVariant, which is how the deletion and creation tests
// see that a year is absent.
QVariant periode(int annee, const char* colonne) {
    return ValeurSql(QStringLiteral("SELECT %1 FROM PERIODES WHERE ANNEE = :A").arg(colonne), {{"A", annee}});
}

} // namespace

// The form of each activity, overseas flag and year: a new overseas row always the layout up to
// 2020; modifying after 2020 the 2021 layout.
TEST(FormulaireTaux, ThePartOfEachCompanyAndYear) {
    // The rows for 2020 and 2021 sit on either side of the change of layout: modifying with code
    // 11 in 2020 gives TFrmAjoutModTauxDOM, with code 31 in 2021 TFrmAjoutModTauxDom_2021. The
    // comparison is case-sensitive, so "DOM" and "Dom" are not interchangeable. Code -1 belongs to
    // no group and must give an empty name.
    struct Cas {
        int activite;
        bool dom, creation;
        int annee;
        const char* classe;
    } cas[] = {
        {21, false, true, 0, "TFrmAjoutModTaux"},
        {0, false, false, 2024, "TFrmAjoutModTauxBiens"},
        {67, false, false, 2024, "TFrmAjoutModTauxServices"},
        {11, true, true, 2024, "TFrmAjoutModTauxDOM"},
        {11, true, false, 2020, "TFrmAjoutModTauxDOM"},
        {31, true, false, 2021, "TFrmAjoutModTauxDom_2021"},
        {10, true, false, 2019, "TFrmAjoutModTauxDOMBiens"},
        {30, true, false, 2022, "TFrmAjoutModTauxDOMBiens_2021"},
        {14, true, true, 2023, "TFrmAjoutModTauxDOMServices"},
        {33, true, false, 2023, "TFrmAjoutModTauxDOMServices_2021"},
        {16, true, true, 2023, "TFrmAjoutModTauxDOM_CIPAV"},
        {56, true, false, 2023, "TFrmAjoutModTauxDom_2021"},
        {15, true, false, 2020, "TFrmAjoutModTauxDOM_CIPAVBiens"},
        {55, true, false, 2021, "TFrmAjoutModTauxDOMBiens_2021"},
        {17, true, false, 2018, "TFrmAjoutModTauxDOM_CIPAVServices"},
        {57, true, false, 2025, "TFrmAjoutModTauxDOMServices_2021"},
        {11, false, false, 2024, "TFrmAjoutModTaux"}, // an overseas code without the flag
        {-1, false, true, 2024, ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TFrmTaux::FormulaireDe(c.activite, c.dom, c.creation, c.annee),
                  QString::fromLatin1(c.classe))
            << c.activite << " " << c.annee;
}

TEST_F(Taux, TheGridFollowsTheActivityAndNoGroupCannotEdit) {
    struct Cas {
        int activite;
        const char* grille; // null: the three as designed
    } cas[] = {{0, "DbgTauxBiens"}, {15, "DbgTauxBiens"}, {21, "DbgTaux"}, {56, "DbgTaux"},
               {3, "DbgTauxServ"},  {57, "DbgTauxServ"},  {-1, nullptr}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.activite);
        // The activity is set before the window is built, so each pass opens a new window on its
        // own case.
        activite(c.activite);
        TFrmTaux f;
        f.show();
        EXPECT_EQ(f.windowTitle(), "Paramétrage des taux de cotisations et d'imposition");
        // With a null grille all three grids must be visible; otherwise only the one of that name.
        // For activity 21, DbgTaux is expected visible and the other two hidden. QByteArray makes
        // the comparison one of text, not of pointers.
        for (const char* g : {"DbgTauxBiens", "DbgTaux", "DbgTauxServ"})
            EXPECT_EQ(f.findChild<QTableView*>(g)->isVisible(), !c.grille || QByteArray(g) == c.grille) << g;
    }
    // No group: "Créer" and "Modifier" refuse and leave the list as it was.
    TFrmTaux f;
    // The loop ended on activity -1, which is still in force here.
    f.show();
    // Drops anything recorded so far, so that the list below holds exactly one message for each
    // click.
    MessageSeam::clear();
    cliquer(&f, "BtnCreer");
    cliquer(&f, "BtnModifier");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList({"Vous devez renseigner votre activité", "Vous devez renseigner votre activité"}));
    EXPECT_FALSE(EnEdition(f.MdTaux()->Qr));
}

// "Modifier" on an unforced year of a goods-and-services company: the defaults of the year at
// once; the goods-only form shows the stored rates until its box is ticked and unticked. The
// save reaches the database with its change of rate, and the main window is refreshed.
TEST_F(Taux, ModifyLoadsTheDefaultsOrKeepsTheStoredRatesPerForm) {
    // 9.9 differs from the defaults expected below, so a field showing 21,2 can only have been
    // reloaded, not read back from the row.
    ExecuterSql("UPDATE PERIODES SET SERV_COTIS = 9.9, BIENS_COTIS = 9.9 WHERE ANNEE = 2024");
    {
        TFrmTaux f;
        f.show();
        ASSERT_TRUE(f.MdTaux()->Qr->Locate("ANNEE", 2024));
        // The handler is registered before the click because the dialog opens during the click.
        // Each handler ends by pressing a button that closes the dialog.
        inNextModal([&](QWidget* d) {
            EXPECT_EQ(d->objectName(), "FrmAjoutModTaux");
            EXPECT_EQ(d->windowTitle(), "Ajout / Modification des taux de cotisations et d'imposition");
            EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdAnnee")->isEnabled());
            EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdTauxCotisServ")->isEnabled());
            EXPECT_EQ(d->findChild<TDBAdvEdit*>("EdTauxCotisServ")->text(), "21,2");
            EXPECT_EQ(d->findChild<TDBAdvEdit*>("EdSeuilBiens")->text(), "188 700,00 €");
            cliquer(d, "BtnEnregistrer");
        });
        cliquer(&f, "BtnModifier");
        EXPECT_DOUBLE_EQ(periode(2024, "SERV_COTIS").toDouble(), 21.2);
        EXPECT_TRUE(AppContext.principale.WMajTdB);
        f.close();
        // The whole list is compared, so a missing, additional or reordered call fails the test.
        EXPECT_EQ(espion->appels, QStringList({"CalculSeuilsCA", "ActualiserTableauBord"}));
    }

    activite(0);
    // The save above went through this same row, so the marker value is written again.
    ExecuterSql("UPDATE PERIODES SET BIENS_COTIS = 9.9 WHERE ANNEE = 2024");
    TFrmTaux f;
    f.show();
    ASSERT_TRUE(f.MdTaux()->Qr->Locate("ANNEE", 2024));
    inNextModal([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "FrmAjoutModTauxBiens");
        EXPECT_EQ(d->windowTitle(), "Ajout / Modification des taux de cotisations");
        // The services group must be absent from the goods-only form, not just hidden.
        EXPECT_EQ(d->findChild<QWidget*>("GbServices"), nullptr);
        auto* cotis = d->findChild<TDBAdvEdit*>("EdTauxCotisBiens");
        EXPECT_EQ(cotis->text(), "9,9");
        auto* forcer = d->findChild<QCheckBox*>("CbxForcerTaux");
        // The first click ticks the box and opens the field for typing; the second locks it again
        // and replaces the stored 9,9 with the default 12,3. Cancelling afterwards must leave 9.9
        // in the database.
        forcer->click();
        EXPECT_TRUE(cotis->isEnabled());
        forcer->click();
        EXPECT_FALSE(cotis->isEnabled());
        EXPECT_EQ(cotis->text(), "12,3");
        cliquer(d, "BtnAnnuler");
    });
    cliquer(&f, "BtnModifier");
    EXPECT_DOUBLE_EQ(periode(2024, "BIENS_COTIS").toDouble(), 9.9);
}

// An overseas company: the 2021 form on a year after 2020, with its three dated rates.
TEST_F(Taux, OverseasYearsAfter2020HaveTheirThreePeriodRates) {
    activite(11, true);
    ExecuterSql("UPDATE ENTREPRISE SET DATE_DEB_ACCRE = '2021-03-01', DT_DEBUT_ACT = '2021-03-01'");
    // Forcing the rates is what lets the test expect an enabled rate field. The label checked
    // below, 01/03/2023, is the day after the first date stored here, 28/02/2023.
    ExecuterSql(
        "UPDATE PERIODES SET FORCER_TAUX = 'T', DATE_1_DOM = '2023-02-28', DATE_2_DOM = '2024-02-29', "
        "DATE_3_DOM = '2024-03-01', TAUX_BIENS_1_DOM = 2.2 WHERE ANNEE = 2023");
    TFrmTaux f;
    f.show();
    ASSERT_TRUE(f.MdTaux()->Qr->Locate("ANNEE", 2023));
    inNextModal([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "FrmAjoutModTauxDom_2021");
        EXPECT_EQ(d->findChild<QLabel*>("LblAnnee")->text(), "Année *");
        EXPECT_EQ(d->findChild<QLabel*>("LblDATE_DOM_4Biens")->text(), "01/03/2023");
        EXPECT_TRUE(d->findChild<TDBAdvEdit*>("EdTauxBiensDom1")->isEnabled());
        cliquer(d, "BtnFermer");
    });
    cliquer(&f, "BtnModifier");
    // The same window then moves to 2020, the last year of the older layout, and must open the
    // other form.
    ASSERT_TRUE(f.MdTaux()->Qr->Locate("ANNEE", 2020));
    inNextModal([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "FrmAjoutModTauxDOM");
        EXPECT_NE(d->findChild<TDBAdvEdit*>("EdNbExo"), nullptr);
        cliquer(d, "BtnFermer");
    });
    cliquer(&f, "BtnModifier");
}

TEST_F(Taux, DeletionIsRefusedWhileTheYearHasDocuments) {
    // One quote dated in 2021 is enough to block that year; 2012, which has no document, is
    // deleted further down.
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE) VALUES ('DV-1', 'DV', '2021-05-03')");
    TFrmTaux f;
    f.show();
    auto* md = f.MdTaux();
    ASSERT_TRUE(md->Qr->Locate("ANNEE", 2021));
    cliquer(&f, "BtnSupprimer");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Il existe des factures ou devis pour l'année, <B>suppression impossible</B> !"});
    EXPECT_FALSE(periode(2021, "ANNEE").isNull());
    ASSERT_TRUE(md->Qr->Locate("ANNEE", 2012));
    // The answer is queued before the click, since the confirmation is asked while the click is
    // being handled.
    MessageSeam::queueAnswer(true);
    cliquer(&f, "BtnSupprimer");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              "Confirmez-vous la suppression des taux de cotisations et d'impostions pour "
                              "l'année 2012 ?"));
    EXPECT_TRUE(periode(2012, "ANNEE").isNull());
    EXPECT_TRUE(AppContext.principale.WMajTdB);
}

// "Créer": the copy of the latest year; the new year's defaults wait for its year.
TEST_F(Taux, CreateProposesTheNextYear) {
    TFrmTaux f;
    f.show();
    MessageSeam::queueAnswer(false); // no copy
    inNextModal([&](QWidget* d) {
        auto* annee = d->findChild<TDBAdvEdit*>("EdAnnee");
        EXPECT_TRUE(annee->isEnabled());
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
        taper(d, "EdAnnee", "2008");
        cliquer(d, "BtnEnregistrer");
        // value(0) gives an empty string when nothing was recorded, so a missing message fails the
        // comparison without indexing past the end.
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).value(0),
                  "Le champ \"<B>BIENS_SEUIL</B>\" est obligatoire");
        // A refused save keeps the dialog open, so the handler still has to close it.
        EXPECT_TRUE(d->isVisible());
        cliquer(d, "BtnFermer");
    });
    cliquer(&f, "BtnCreer");
    EXPECT_TRUE(periode(2008, "ANNEE").isNull());
    EXPECT_FALSE(EnEdition(f.MdTaux()->Qr));
}
