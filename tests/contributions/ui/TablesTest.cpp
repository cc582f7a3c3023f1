// The pension quarters, the training contribution and the mileage band windows.
#include "Fixture.h"
#include "Saisie.h"
#include "common/core/QrSigma.h"
#include "contributions/core/MContFormPro.h"
#include "contributions/core/MRetraite.h"
#include "contributions/ui/FContFormPro.h"
#include "contributions/ui/FParamIK.h"
#include "contributions/ui/FRetraite.h"
#include "settings/core/MParametrage.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>

namespace {

class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        // Matches the ACTIVITE = 'A' rows that the pension tests update and read back.
        ParamEnt->SetActivitePrinc("A");
        ParamGene->SetOpeConfSupp(true);
    }
    BaseCotisations base;
};

// Filters on the activity as well as the year, since a pension row is identified here by both. The
// result is null when there is no such row.
QVariant retraite(int annee, const char* colonne) {
    return ValeurSql(
        QStringLiteral("SELECT %1 FROM RETRAITE WHERE ANNEE = :A AND ACTIVITE = 'A'").arg(colonne),
        {{"A", annee}});
}

// A row not forced takes the defaults of its year at each opening; a forced one keeps its
// amounts; the year is required.
TEST_F(Tables, PensionDialogDefaultsAndSave) {
    // The value 1 is deliberately far from the defaults, so the 14001 and 50 expected later can
    // only come from a reload. The update runs before the window opens its query, which would
    // otherwise hold the old amounts.
    ExecuterSql("UPDATE RETRAITE SET VAL_4_TRIM = 1, ABATTEMENT = 1, FORCER_MONTANTS = 'F' "
                "WHERE ANNEE = 2024 AND ACTIVITE = 'A'");
    TFrmRetraite f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Paramétrage validation des trimestres de retraite");
    EXPECT_EQ(f.findChild<QPushButton*>("BtnSupprimer"), nullptr);
    ASSERT_TRUE(f.Md()->Qr->Locate("ANNEE", 2024));
    inNextModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Paramétrage - retraite");
        EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdAnnee")->isEnabled());
        EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdVal4Trim")->isEnabled());
        EXPECT_EQ(ordreTabulation(d->findChild<TDBAdvEdit*>("EdAnnee"),
                                  {"EdAbattement", "CbxForcerMontants", "EdVal1Trim", "EdVal4Trim",
                                   "BtnDetailCalcul", "BtnEnregistrer"}),
                  QStringList({"EdAbattement", "CbxForcerMontants", "EdVal1Trim", "EdVal4Trim",
                               "BtnDetailCalcul", "BtnEnregistrer"}));
        // Nothing is typed: opening the dialog and saving is enough to replace the amounts of an
        // unforced row.
        cliquer(d, "BtnEnregistrer");
    });
    cliquer(&f, "BtnModifier");
    EXPECT_EQ(retraite(2024, "VAL_4_TRIM").toDouble(), 14001);
    EXPECT_EQ(retraite(2024, "ABATTEMENT").toDouble(), 50);
    EXPECT_EQ(retraite(2024, "VAL_4_TRIM_BASE").toDouble(), 6990);

    // Forced: the typed amount is kept and the next opening leaves it.
    for (int passe = 0; passe < 2; ++passe) {
        // Each pass selects the row again, because BtnModifier works on the current row.
        ASSERT_TRUE(f.Md()->Qr->Locate("ANNEE", 2024));
        inNextModal([&](QWidget* d) {
            // The first pass ticks the box and types 15000; the second only opens and saves. If
            // the opening reloaded the defaults of a forced row, the second pass would find 14001
            // instead of 15000.
            if (passe == 0) {
                d->findChild<QCheckBox*>("CbxForcerMontants")->click();
                taper(d, "EdVal4Trim", "15000");
            }
            cliquer(d, "BtnEnregistrer");
        });
        cliquer(&f, "BtnModifier");
        EXPECT_EQ(retraite(2024, "VAL_4_TRIM").toDouble(), 15000);
        EXPECT_EQ(retraite(2024, "FORCER_MONTANTS").toString(), "T");
    }

    // A new row at year 0 is refused on its year.
    inNextModal([&](QWidget* d) {
        EXPECT_TRUE(d->findChild<TDBAdvEdit*>("EdAnnee")->isEnabled());
        cliquer(d, "BtnEnregistrer");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Le champ \"<B>ANNEE</B>\" est obligatoire"});
        EXPECT_TRUE(d->isVisible());
        // The refused save left the dialog open, so it must be closed here for the click on
        // BtnCreer to return.
        cliquer(d, "BtnFermer");
    });
    cliquer(&f, "BtnCreer");
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM RETRAITE WHERE ANNEE = 0").toInt(), 0);
}

// "Détail calcul": the notice first for 2017 to 2020 only, then the detail of the row.
TEST_F(Tables, PensionDetail) {
    // Gives every year the same known inputs; the 150 is read back from LblBase in the detail
    // window.
    ExecuterSql("UPDATE RETRAITE SET SMIC_BRUTH = 11.65, COEF_MULTI = 150 WHERE ACTIVITE = 'A'");
    TFrmRetraite f;
    f.show();
    // The years on each side of both limits: 2016 and 2021 must show no notice, 2017 and 2020 must
    // show one.
    for (int annee : {2016, 2017, 2020, 2021}) {
        SCOPED_TRACE(annee);
        MessageSeam::clear();
        ASSERT_TRUE(f.Md()->Qr->Locate("ANNEE", annee));
        inNextModal([&](QWidget* d) {
            // Two dialogs are nested here. The callback for the detail is queued from inside the
            // first dialog, just before the click that opens it, so that it is not taken by the
            // first dialog.
            inNextModal([&](QWidget* detail) {
                EXPECT_EQ(detail->windowTitle(), "Détail calcul trimestre de retraite");
                EXPECT_EQ(detail->findChild<QLabel*>("LblAnnee")->text(), QString::number(annee));
                EXPECT_EQ(detail->findChild<QLabel*>("LblBase")->text(), "150");
                // The worked formula is checked for one year: 3144 / (100 - 50) * 100 = 6288.
                if (annee == 2021) {
                    EXPECT_EQ(detail->findChild<QLabel*>("LblFormule2")->text(),
                              "(3 144,00 / (100 - 50 )) * 100 = ");
                    EXPECT_EQ(detail->findChild<QLabel*>("LblMontant2")->text(), "6 288,00");
                }
                cliquer(detail, "BtnFermer");
            });
            cliquer(d, "BtnDetailCalcul");
            cliquer(d, "BtnFermer");
        });
        cliquer(&f, "BtnModifier");
        // The messages were cleared at the start of this year's turn, so the list holds this
        // year's notices alone.
        const QStringList infos = shownTexts(MessageSeam::Kind::Info);
        if (annee >= 2017 && annee <= 2020) {
            // Stops the test if the count is wrong, since the next checks read the first element.
            ASSERT_EQ(infos.size(), 1);
            EXPECT_TRUE(infos[0].startsWith("Le mode de calcul de la SSI pour l'année " +
                                            QString::number(annee) + " est différent"));
            EXPECT_TRUE(infos[0].endsWith("pour confirmer le nombre de trimestres validés."));
        } else {
            EXPECT_TRUE(infos.isEmpty());
        }
    }
}

// Null means that the year has no row, which the tests use to prove that nothing was saved.
QVariant formation(int annee) {
    return ValeurSql("SELECT TX_CONT_FORM FROM CONT_FORM_PRO WHERE ANNEE = :A", {{"A", annee}});
}

// A missing year is an error, whereas a zero rate is a question: "no" aborts the save without an
// error message, "yes" stores the zero.
TEST_F(Tables, TrainingContributionChecks) {
    struct Cas {
        int annee;
        double taux;
        bool reponse; // to the zero-rate question
        QString erreur;
        bool enregistre;
    };
    const Cas cas[] = {
        {0, 0.1, false, "Le champ \"<B>Année</B>\" est obligatoire", false},
        {2030, 0, false, {}, false},
        {2031, 0, true, {}, true},
        {2032, 0.25, false, {}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.annee);
        MessageSeam::clear();
        TMdContFormPro md;
        md.Rouvrir();
        md.FCreation = true;
        md.Qr->Insert(); // no copy
        md.Qr->FieldByName("ANNEE").SetValue(c.annee);
        md.Qr->FieldByName("TX_CONT_FORM").SetValue(c.taux);
        // Queued after the insert on purpose. Queued earlier, the answer would go to the question
        // about copying the last year instead of the one about the zero rate.
        MessageSeam::queueAnswer(c.reponse);
        if (c.enregistre) {
            md.Qr->Post();
            EXPECT_EQ(formation(c.annee).toDouble(), c.taux);
        } else {
            EXPECT_THROW(md.Qr->Post(), EAbort);
            md.Qr->Cancel();
            // Checked after the cancel, and true for year 0 as well: a refused row leaves no trace
            // in the table.
            EXPECT_TRUE(formation(c.annee).isNull());
        }
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  c.erreur.isEmpty() ? QStringList{} : QStringList{c.erreur});
        // The question is expected for the two zero rates, whatever the answer, and for neither of
        // the other cases.
        EXPECT_EQ(shownContains(MessageSeam::Kind::InfoAsk, "Le taux saisi est égal à 0.0"), c.taux == 0);
        MessageSeam::clear();
    }
}

// A year that exists is refused by the table's key: nothing written, the row left as it was.
TEST_F(Tables, TrainingContributionDuplicateYearWritesNothing) {
    // Read before the window opens, as the reference for the row that the failed insert must not
    // touch.
    const double avant = formation(2020).toDouble();
    TFrmContFormPro f;
    f.show();
    MessageSeam::queueAnswer(true); // the copy: 2027
    inNextModal([&](QWidget* d) {
        EXPECT_EQ(d->findChild<TDBAdvEdit*>("EdAnnee")->text(), "2027");
        // Replaces the proposed 2027 with a year already in the table.
        taper(d, "EdAnnee", "2020");
        taper(d, "EdTaux", "0,5");
        cliquer(d, "BtnEnregistrer");
        // This message is of the Standard kind, unlike the field checks of the other tests, which
        // are read as Erreur.
        EXPECT_TRUE(
            shownContains(MessageSeam::Kind::Standard,
                          "La création de l'enregistrement suivant a échoué car le code saisi existe déjà"));
        EXPECT_TRUE(d->isVisible());
        cliquer(d, "BtnFermer");
    });
    cliquer(&f, "BtnCreer");
    EXPECT_EQ(formation(2020).toDouble(), avant);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CONT_FORM_PRO WHERE ANNEE = 2020").toInt(), 1);
    // The year first proposed must not be saved either when the dialog is closed after the
    // failure.
    EXPECT_TRUE(formation(2027).isNull());
}

// Modifying: the year and the rate start shut; the force box opens the rate.
TEST_F(Tables, TrainingContributionModifyAndDelete) {
    TFrmContFormPro f;
    f.show();
    ASSERT_TRUE(f.Md()->Qr->Locate("ANNEE", 2022));
    inNextModal([&](QWidget* d) {
        EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdAnnee")->isEnabled());
        EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdTaux")->isEnabled());
        EXPECT_EQ(ordreTabulation(d->findChild<TDBAdvEdit*>("EdAnnee"),
                                  {"EdTaux", "CbxForcerTaux", "BtnEnregistrer", "BtnAnnuler", "BtnFermer"}),
                  QStringList({"EdTaux", "CbxForcerTaux", "BtnEnregistrer", "BtnAnnuler", "BtnFermer"}));
        // The rate must be opened first: EdTaux is disabled until this box is ticked.
        d->findChild<QCheckBox*>("CbxForcerTaux")->click();
        taper(d, "EdTaux", "0,3");
        cliquer(d, "BtnEnregistrer");
    });
    cliquer(&f, "BtnModifier");
    EXPECT_EQ(formation(2022).toDouble(), 0.3);
    // The save keeps the window on the same row, and the deletion below relies on it, as it does
    // not locate 2022 again.
    EXPECT_EQ(f.Md()->AnneeCourante(), 2022);
    // A deletion asks, then is in the database at once, documents of the year or not.
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE) VALUES ('FA-1', 'FA', '2022-05-03')");
    // Reset here so that the final check proves the deletion itself raised the flag, not the
    // earlier save.
    AppContext.principale.WMajTdB = false;
    MessageSeam::queueAnswer(true);
    cliquer(&f, "BtnSupprimer");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              "Confirmez-vous la suppression de ce taux de contribution à la formation "
                              "professionnelle ?"));
    EXPECT_TRUE(formation(2022).isNull());
    EXPECT_TRUE(AppContext.principale.WMajTdB);
}

// A scale of one band, 0 to 100 km; the window on a new band.
class ParamIK : public Tables {
protected:
    void SetUp() override {
        // This override replaces the one in Tables, so the common settings have to be requested
        // explicitly.
        Tables::SetUp();
        ParamGene->SetMethodeParamIk(1);
        md.QrParamIK->Open();
        // The window edits the pending row of the query it is given. The query is therefore left
        // in insert state, which makes the window treat the band as new.
        md.QrParamIK->Insert();
    }
    // Built after the inherited base member and destroyed before it, so the database fixture is
    // there for its whole life.
    TMdParametrage md;
    BaremeIK bareme{{1, 0, 100, false, 0.5}};
};

TEST_F(ParamIK, NewBandChecks) {
    const QString chevauchement = "Le chevauchement est interdit, veuillez vérifier votre saisie.";
    struct Cas {
        const char *de, *a;
        QString erreur;
    };
    // The first case also has its start above its end, yet only the missing end is reported, so
    // that check comes first. 150 to 150 lies outside the existing band, which leaves the order of
    // the bounds as its only fault. The last three overlap 0 to 100 at its end, entirely and from
    // inside.
    const Cas cas[] = {
        {"10", "0", "Le champ \"<B>IND_A</B>\" est obligatoire"},
        {"150", "150",
         "Le nombre de kilomètres (DE) ne peut être supérieur ou égal au nombre de kilomètres (A)"},
        {"100", "200", chevauchement}, // starts where the band ends
        {"0", "300", chevauchement},   // covers the band
        {"50", "60", chevauchement},
    };
    TFrmParamIK f(*md.QrParamIK, bareme);
    f.show();
    EXPECT_EQ(f.LblUnite->text(), "€/Km");
    // One window serves all the cases: a refusal must leave it open, with the row pending and the
    // list unchanged, or the next case could not be typed.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.erreur.toStdString());
        MessageSeam::clear();
        taper(&f, "EdIndDe", c.de);
        taper(&f, "EdIndA", c.a);
        cliquer(&f, "BtnEnregistrer");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.erreur});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Bareme().size(), 1u);
    }
    EXPECT_EQ(md.QrParamIK->State(), TDataSetState::dsInsert); // the band typed, not posted

    // The next kilometre is free: the band is posted into the settings' query (saved with the
    // settings) and joins the scale list.
    MessageSeam::clear();
    // 100 was refused as a start above because the end of a band belongs to it; 100,01 is
    // accepted.
    taper(&f, "EdIndDe", "100,01");
    taper(&f, "EdIndA", "200");
    taper(&f, "EdMontantKm", "0,321");
    // Unlike BtnEnregistrer, this button posts the band and goes straight on to another insert.
    cliquer(&f, "BtnNouveauTarif");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    ASSERT_EQ(f.Bareme().size(), 2u);
    // The new band takes the number after that of the existing one.
    EXPECT_EQ(f.Bareme()[1].numero, 2);
    EXPECT_EQ(f.Bareme()[1].de, 100.01);
    // "Nouveau Tarif" started the next band.
    EXPECT_EQ(md.QrParamIK->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(f.EdIndDe->isEnabled());
    // Drops the empty band just started, so that the query returns to the one posted. It counts
    // one row while the list has two, because the first band was given to the window in the list
    // and never inserted in the query.
    md.QrParamIK->Cancel();
    EXPECT_EQ(md.QrParamIK->RecordCount(), 1);
    EXPECT_EQ(md.QrParamIK->FieldByName("IND_DE").AsFloat(), 100.01);
    EXPECT_EQ(md.QrParamIK->FieldByName("MONTANT_KM").AsFloat(), 0.321);
}

TEST_F(ParamIK, ExistingBandChangesItsTariffOnly) {
    // Turns the row left pending by SetUp into a posted band, then reopens it with Edit, so the
    // window finds an existing band instead of a new one.
    md.QrParamIK->FieldByName("IND_DE").SetValue(0.0);
    md.QrParamIK->FieldByName("IND_A").SetValue(100.0);
    md.QrParamIK->FieldByName("MONTANT_KM").SetValue(0.5);
    md.QrParamIK->Post();
    md.QrParamIK->Edit();
    TFrmParamIK f(*md.QrParamIK, bareme);
    f.show();
    EXPECT_FALSE(f.EdIndDe->isEnabled());
    EXPECT_FALSE(f.EdIndA->isEnabled());
    taper(&f, "EdMontantKm", "0,6");
    // The band has the same bounds as its own entry in the list, 0 to 100, and this must not be
    // refused as an overlap.
    cliquer(&f, "BtnEnregistrer");
    // Back to browsing: the change is posted and no further band is started.
    EXPECT_EQ(md.QrParamIK->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(md.QrParamIK->FieldByName("IND_A").AsFloat(), 100);
    EXPECT_EQ(md.QrParamIK->FieldByName("MONTANT_KM").AsFloat(), 0.6);
    // The entry is updated in place; a second one would mean that the change had been added as a
    // new band.
    ASSERT_EQ(f.Bareme().size(), 1u);
    EXPECT_EQ(f.Bareme()[0].montantKm, 0.6);
}

} // namespace
