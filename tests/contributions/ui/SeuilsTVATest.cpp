/*
 * Runs the VAT threshold windows and the data module behind them, then checks the stored rows, the
 * messages shown and the calls received by a spy that takes the place of the main window services.
 * Tests go either through the window or straight through TMdSeuilsTVA when only its rules matter.
 * A click that opens a modal dialog returns once the dialog is closed, so the callback that drives
 * the dialog, and the answers to questions, must be queued before the click. Text messages go
 * through MessageSeam, which is cleared between steps so that each comparison sees just its own.
 */
#include "Fixture.h"
#include "Saisie.h"
#include "common/core/QrSigma.h"
#include "contributions/core/MSeuilsTVA.h"
#include "contributions/ui/FAjoutModSeuilsTVABS.h"
#include "contributions/ui/FMessageInfoTVA.h"
#include "contributions/ui/FSeuilsTVA.h"
#include "contributions/ui/ServicesCotisationsFenetres.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>

namespace {

class SeuilsTVA : public ::testing::Test {
protected:
    void SetUp() override {
        ParamEnt->SetActivite(21);
        ParamGene->SetOpeConfSupp(true);
        ParamGene->SetCalculAuto(true);
        InstallerServicesPrincipale(espion);
    }
    // Uninstalls the spy while the fixture still exists, so that calls made after this test are
    // not recorded in its list.
    void TearDown() override { InstallerServicesPrincipale(nullptr); }
    // Built before SetUp writes the settings and destroyed after TearDown, because it is a member
    // of the fixture.
    BaseCotisations base;
    std::shared_ptr<PrincipaleEspion> espion = std::make_shared<PrincipaleEspion>();
};

// The column name goes into the SQL text because a column cannot be bound as a parameter; the year
// is bound. A year without a row gives a null value, so asking for ANNEE serves as the test that
// the row exists.
QVariant seuil(int annee, const char* colonne) {
    return ValeurSql(QStringLiteral("SELECT %1 FROM SEUILS_TVA WHERE ANNEE = :A").arg(colonne),
                     {{"A", annee}});
}

TEST_F(SeuilsTVA, TheGridFollowsTheActivity) {
    struct Cas {
        int activite;
        const char* grille;
    };
    for (const Cas& c : {Cas{0, "GrdSeuilsBiens"}, Cas{65, "GrdSeuilsBiens"}, Cas{3, "GrdSeuilsServices"},
                         Cas{57, "GrdSeuilsServices"}, Cas{21, "GrdSeuilsTVA"}, Cas{-1, "GrdSeuilsTVA"}}) {
        SCOPED_TRACE(c.activite);
        // The activity is set before the window is built, and each case builds its own window. 0
        // and 65 lead to the goods grid, 3 and 57 to the services grid, 21 and -1 to the third.
        ParamEnt->SetActivite(c.activite);
        TFrmSeuilsTVA f;
        // Qt reports a child as visible only once its window is shown, so without this call the
        // expected grid would fail too.
        f.show();
        EXPECT_EQ(f.windowTitle(), "Seuils de la franchise en base de TVA");
        for (const char* g : {"GrdSeuilsBiens", "GrdSeuilsServices", "GrdSeuilsTVA"})
            EXPECT_EQ(f.findChild<QTableView*>(g)->isVisible(), QByteArray(g) == c.grille) << g;
    }
}

// A new year copied from the last one, the defaults refused for a year without any, the
// tolerance checked, then saved: the row is in the database and the main window refreshed.
TEST_F(SeuilsTVA, CreateCopiesTheLastYearAndChecksTheTolerances) {
    TFrmSeuilsTVA f;
    f.show();
    MessageSeam::queueAnswer(true); // the copy of the last year
    inNextModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Ajout / Modification des seuils de TVA");
        auto* annee = d->findChild<TDBAdvEdit*>("EdAnnee");
        EXPECT_TRUE(annee->isEnabled());
        EXPECT_EQ(annee->text(), "2027");
        EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdSeuilBiens")->isEnabled());
        // Creating starts with the box unticked and the amounts shut. The two clicks go through
        // both states: the first opens the amounts, the second asks for the defaults of 2027,
        // which do not exist.
        auto* forcer = d->findChild<QCheckBox*>("CbxForcerTaux");
        forcer->click(); // ticked: the amounts open
        forcer->click(); // unticked: no defaults for 2027
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
                  QStringList{"Les taux sont inconnus pour l'année saisie"});
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Une erreur s'est produite lors du re-calcul des taux"});
        // The failed recalculation must leave the copied amount in place, neither emptied nor set
        // to zero.
        EXPECT_EQ(d->findChild<TDBAdvEdit*>("EdSeuilBiens")->text(), "85 000,00");
        // Ticked again so that the tolerance can be typed; this is also why FORCER_TAUX is
        // expected as "T" after the save.
        forcer->click();
        MessageSeam::clear();
        // 37499,99 is refused and 37500 accepted below, which places the limit within one cent and
        // shows that it is inclusive.
        taper(d, "EdToleranceServices", "37499,99");
        cliquer(d, "BtnEnregistrer");
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::Erreur),
            QStringList{"Le seuil de tolérance de la franchise en base (services) ne peut être inférieur au "
                        "seuil de tolérance, veuillez vérifier votre saisie"});
        EXPECT_TRUE(d->isVisible());
        // A refused save keeps the dialog open and writes nothing, so the second attempt starts
        // from the same new row.
        EXPECT_TRUE(seuil(2027, "ANNEE").isNull());
        taper(d, "EdToleranceServices", "37500");
        cliquer(d, "BtnEnregistrer");
    });
    cliquer(&f, "BtnCreer");
    EXPECT_EQ(seuil(2027, "SEUILS_TVA_TOLERANCE_SERVICES").toDouble(), 37500);
    EXPECT_EQ(seuil(2027, "SEUILS_TVA_BIENS").toDouble(), 85000);
    EXPECT_EQ(seuil(2027, "FORCER_TAUX").toString(), "T");
    EXPECT_TRUE(AppContext.principale.WMajTdB);
    f.close();
    // Compares the whole list, so a missing call, an extra one or a different order fails.
    EXPECT_EQ(espion->appels, QStringList({"CalculSeuilsCA", "ActualiserTableauBord"}));
}

TEST_F(SeuilsTVA, ChecksBeforeSavingInOrder) {
    struct Cas {
        int annee;
        double biens, tolBiens;
        QString message; // empty: saved
    };
    const QString tolerance =
        "Le seuil de tolérance de la franchise en base (biens) ne peut être inférieur au "
        "seuil de tolérance, veuillez vérifier votre saisie";
    // Each refused case breaks a single rule, so its message can come from that rule alone. Zero
    // counts as a missing value for the year and for the goods threshold, and a tolerance equal to
    // the threshold (1000 and 1000) passes.
    const Cas cas[] = {
        {0, 1, 1, "Le champ \"<B>ANNEE</B>\" est obligatoire"},
        {2020, 1, 1,
         "L'année saisie existe déjà, pour modifier le paramétrage d'une année existante, cliquer sur le "
         "bouton "
         "\"Modifier\" de la page précédente"},
        {2030, 0, 1, "Le champ \"<B>SEUILS_TVA_BIENS</B>\" est obligatoire"},
        {2030, 1000, 999.99, tolerance},
        {2030, 1000, 1000, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message.toStdString());
        MessageSeam::clear();
        TMdSeuilsTVA md;
        md.Rouvrir();
        // No window takes part here, so the test sets the creation flag itself, before the insert.
        md.FCreation = true;
        md.Qr->Insert(); // an empty answer: no copy
        md.Qr->FieldByName("ANNEE").SetValue(c.annee);
        md.Qr->FieldByName("SEUILS_TVA_BIENS").SetValue(c.biens);
        md.Qr->FieldByName("SEUILS_TVA_TOLERANCE_BIENS").SetValue(c.tolBiens);
        // The services pair is valid in every case, which leaves the year and the goods amounts as
        // the only possible causes of a refusal.
        md.Qr->FieldByName("SEUILS_TVA_SERVICES").SetValue(10.0);
        md.Qr->FieldByName("SEUILS_TVA_TOLERANCE_SERVICES").SetValue(10.0);
        if (c.message.isEmpty()) {
            md.Qr->Post();
            EXPECT_EQ(seuil(2030, "SEUILS_TVA_TOLERANCE_BIENS").toDouble(), 1000);
        } else {
            EXPECT_THROW(md.Qr->Post(), EAbort);
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.message});
            // The refused row is still pending after the exception and has to be dropped.
            md.Qr->Cancel();
        }
    }
}

// Unforced defaults follow the company's overseas flag for the years the overseas limits held.
TEST_F(SeuilsTVA, DefaultsOfTheYearAndOverseasCompanies) {
    struct Cas {
        int annee;
        bool mgr;
        double biens, services;
    };
    // 2019 comes twice to isolate the flag: 82800 and 33200 without it, 100000 and 50000 with it.
    // 2016 and 2024 have the flag set but lie outside the overseas years.
    for (const Cas& c : {Cas{2016, true, 82200, 32900}, Cas{2019, false, 82800, 33200},
                         Cas{2019, true, 100000, 50000}, Cas{2024, true, 91900, 36800}}) {
        SCOPED_TRACE(testing::Message() << c.annee << c.mgr);
        ParamEnt->SetEntMgr(c.mgr);
        TMdSeuilsTVA md;
        md.Rouvrir();
        ASSERT_TRUE(md.Qr->Locate("ANNEE", c.annee));
        md.ChargerSeuilsDefaut();
        EXPECT_EQ(md.Qr->FieldByName("SEUILS_TVA_BIENS").AsFloat(), c.biens);
        EXPECT_EQ(md.Qr->FieldByName("SEUILS_TVA_SERVICES").AsFloat(), c.services);
        // The defaults are checked in the fields of the row; cancelling drops them without a save.
        md.Qr->Cancel();
    }
}

TEST_F(SeuilsTVA, DeletionIsRefusedWhileTheYearHasDocumentsAndRateRow) {
    // Both years get a document, but 2013 then loses its PERIODES row. The two years therefore
    // differ by that row, and only 2021 meets both conditions for a refusal.
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE) VALUES ('FA-1', 'FA', '2021-05-03')");
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE) VALUES ('FA-2', 'FA', '2013-05-03')");
    ExecuterSql("DELETE FROM PERIODES WHERE ANNEE = 2013");
    TFrmSeuilsTVA f;
    f.show();
    auto* md = f.MdSeuilsTVA();
    ASSERT_TRUE(md->Qr->Locate("ANNEE", 2021));
    cliquer(&f, "BtnSupprimer");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Il existe des factures ou devis pour l'année, <B>suppression impossible</B> !"});
    EXPECT_FALSE(seuil(2021, "ANNEE").isNull());
    EXPECT_FALSE(AppContext.principale.WMajTdB);
    // Without a rate row the documents do not count; "no" keeps the row, "yes" deletes it at once.
    ASSERT_TRUE(md->Qr->Locate("ANNEE", 2013));
    // No answer is queued, so the confirmation counts as "no".
    cliquer(&f, "BtnSupprimer");
    EXPECT_FALSE(seuil(2013, "ANNEE").isNull());
    MessageSeam::queueAnswer(true);
    cliquer(&f, "BtnSupprimer");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              "Confirmez-vous la suppression de ces seuils de TVA pour l'année 2013 ?"));
    EXPECT_TRUE(seuil(2013, "ANNEE").isNull());
    EXPECT_TRUE(AppContext.principale.WMajTdB);
}

// Escape with the box ticked must give false: the tick counts only when the window is accepted
// with OK.
TEST(InfoSeuilTVA, TrueOnlyWhenClosedWithOKAndTicked) {
    BaseCotisations base;
    struct Cas {
        bool coche, ok, resultat;
    };
    for (const Cas& c : {Cas{true, true, true}, Cas{false, true, false}, Cas{true, false, false}}) {
        inNextModal([&](QWidget* w) {
            auto* f = qobject_cast<TFrmMessageInfoTVA*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), "Information");
            EXPECT_EQ(f->CbxNePlusAfficher->text(), "Ne plus afficher ");
            EXPECT_TRUE(f->HTMLabel1->text().contains("INFORMATION IMPORTANTE"));
            f->CbxNePlusAfficher->setChecked(c.coche);
            if (c.ok)
                f->BtnOK->click();
            else
                QTest::keyClick(f, Qt::Key_Escape);
        });
        TServicesCotisationsFenetres services;
        EXPECT_EQ(services.InfoSeuilTVA(), c.resultat) << c.coche << c.ok;
    }
}

} // namespace
