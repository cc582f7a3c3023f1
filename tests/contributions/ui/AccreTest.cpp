/*
 * Drives the ACRE rate forms, and the data modules under them, on the tables ACCRE and ACCRE_2020.
 * The fixture sets the activity, the start date and the clock; a test then opens a form or a
 * module, clicks or posts, and mostly reads the outcome back by SQL, so that what was really
 * stored is checked. Questions and errors go through MessageSeam, where an answer has to be queued
 * before the action that asks. In the same way inNextModal must be given its steps before the
 * click that opens the dialog.
 */
#include "Fixture.h"
#include "Saisie.h"
#include "common/core/QrSigma.h"
#include "contributions/core/MAccre.h"
#include "contributions/core/MAccre_2020.h"
#include "contributions/ui/FACCRE_2020.h"
#include "contributions/ui/FAccre.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

namespace {

// A company that started on 15/05/2023 with ACRE: its periods end on 31/03/2024, 31/03/2025
// and 31/03/2026.
class Accre : public ::testing::Test {
protected:
    // The start date is set both in the ENTREPRISE table and in the settings object, so the two
    // agree. Activity 21 requires the goods and the services rates alike, as the cases of the save
    // checks show.
    void SetUp() override {
        ParamEnt->SetActivite(21);
        ParamGene->SetOpeConfSupp(true);
        ExecuterSql("UPDATE ENTREPRISE SET DATE_DEB_ACCRE = '2023-05-15'");
        ParamEnt->SetDtDebutAct(QDateTime(QDate(2023, 5, 15), QTime(0, 0)));
    }
    BaseCotisations base;
    // 18 March 2024 lies in the first period, so opening a form tells of no expiry unless a test
    // moves the clock.
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 3, 18), QTime(10, 0))};
};

// Table and column names cannot be bound as SQL parameters, so they are put into the text, and
// only the year is bound. The tests take a null result for ANNEE to mean that the year has no row.
QVariant accre(const char* table, int annee, const char* colonne) {
    return ValeurSql(QStringLiteral("SELECT %1 FROM %2 WHERE ANNEE = :A").arg(colonne, table),
                     {{"A", annee}});
}

const QString kExpire = "Votre droit au bénéfice de l'ACCRE a expiré au ";

TEST_F(Accre, FirstOpeningWritesTheDefaultsAndShowsThePeriods) {
    ASSERT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE").toInt(), 0);
    {
        // The inner block destroys this form before the second opening further down, which must
        // find the table already filled.
        TFrmAccre f;
        f.show();
        EXPECT_EQ(f.windowTitle(), "Taux de cotisations (ACRE) liés à votre activité déclarée");
        EXPECT_TRUE(MessageSeam::shown().isEmpty()); // no question before the defaults
        EXPECT_GT(ValeurSql("SELECT COUNT(*) FROM ACCRE").toInt(), 10);
        EXPECT_EQ(accre("ACCRE", 2024, "SUPP_POSSIBLE").toString(), "F");
        EXPECT_EQ(f.findChild<QLabel*>("LblPeriode1")->text(), "Du 15/05/2023 au 31/03/2024");
        EXPECT_EQ(f.findChild<QLabel*>("LblPeriode2")->text(), "Du 01/04/2024 au 31/03/2025");
        EXPECT_EQ(f.findChild<QLabel*>("LblPeriode3")->text(), "Du 01/04/2025 au 31/03/2026");
        // The newest year first, and the navigation of the first row.
        EXPECT_EQ(f.Md()->AnneeCourante(), 2026);
        // The newest year is the first row, so there is nothing before it to go to.
        EXPECT_FALSE(f.BtnFirst->isEnabled());
        EXPECT_TRUE(f.BtnLast->isEnabled());
    }
    // Once the table has rows, an opening never writes them again.
    ExecuterSql("UPDATE ACCRE SET BIENS_TX_COT_1 = 7 WHERE ANNEE = 2024");
    TFrmAccre f;
    f.show();
    // The 7 serves as a mark: writing the defaults a second time would have replaced it.
    EXPECT_EQ(accre("ACCRE", 2024, "BIENS_TX_COT_1").toDouble(), 7);
}

// The right ends the day after the third period's last day.
TEST_F(Accre, ExpiryIsToldFromTheDayAfterTheLastPeriod) {
    struct Cas {
        QDate jour;
        bool message;
    };
    // The two days on either side of the limit: on 31 March 2026 the right still holds, on 1 April
    // it is over. The messages are cleared in each round so that one case cannot answer for the
    // other.
    for (const Cas& c : {Cas{{2026, 3, 31}, false}, Cas{{2026, 4, 1}, true}}) {
        SCOPED_TRACE(c.jour.toString().toStdString());
        MessageSeam::clear();
        ScopedMember<QDateTime> jour(AppContext.fixedNow, QDateTime(c.jour, QTime(8, 0)));
        TFrmAccre f;
        f.show();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
                  c.message ? QStringList{kExpire + "31/03/2026 , vous êtes désormais soumis au taux plein"}
                            : QStringList{});
    }
}

TEST_F(Accre, DeletionRefusals) {
    TFrmAccre f;
    f.show();
    // This is the form's own dataset, so a Locate here moves the row that the form's buttons act
    // on.
    TDataSet& qr = *f.Md()->Qr;
    // A row of the program's own settings: "Supprimer" and its shortcut are off.
    ASSERT_TRUE(qr.Locate("ANNEE", 2024));
    f.EtatBoutons();
    EXPECT_FALSE(f.BtnSupprimer->isEnabled());
    EXPECT_FALSE(f.ActSupprimer->isEnabled());
    // A disabled QAction ignores trigger, so the row must still be there.
    f.ActSupprimer->trigger();
    EXPECT_FALSE(accre("ACCRE", 2024, "ANNEE").isNull());

    // A user's year with documents stays; without documents, "yes" deletes it at once.
    ExecuterSql("UPDATE ACCRE SET SUPP_POSSIBLE = 'T' WHERE ANNEE IN (2021, 2022)");
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE) VALUES ('FA-1', 'FA', '2021-05-03')");
    // The flags and the document were written by direct SQL, so the dataset is reopened to read
    // the new SUPP_POSSIBLE values.
    f.Md()->Rouvrir();
    ASSERT_TRUE(qr.Locate("ANNEE", 2021));
    f.EtatBoutons();
    ASSERT_TRUE(f.BtnSupprimer->isEnabled());
    // No answer is queued, since the document dated in 2021 must bring the refusal rather than the
    // question.
    cliquer(&f, "BtnSupprimer");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Il existe des factures ou devis pour l'année, <B>suppression impossible</B> !"});
    EXPECT_FALSE(accre("ACCRE", 2021, "ANNEE").isNull());
    ASSERT_TRUE(qr.Locate("ANNEE", 2022));
    MessageSeam::queueAnswer(true);
    cliquer(&f, "BtnSupprimer");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              "Confirmez-vous la suppression des taux de cotisations et d'impostions pour "
                              "l'année 2022 ?"));
    EXPECT_TRUE(accre("ACCRE", 2022, "ANNEE").isNull());
    // Deleting a year leaves this flag down, whereas creating one raises it, as the creation test
    // checks.
    EXPECT_FALSE(AppContext.principale.WMajTdB);
}

TEST_F(Accre, DefaultsOnRequestKeepTheForcedRows) {
    TFrmAccre f;
    f.show();
    // Read before the updates below, as it is the value that the reset must bring back.
    const double defaut = accre("ACCRE", 2023, "SERV_TX_COT_2").toDouble();
    ExecuterSql("UPDATE ACCRE SET SERV_TX_COT_2 = 42, FORCER_TAUX = 'T' WHERE ANNEE = 2024");
    ExecuterSql("UPDATE ACCRE SET SERV_TX_COT_2 = 41 WHERE ANNEE = 2023");
    cliquer(&f, "BtnValeursDefaut"); // "no"
    EXPECT_EQ(accre("ACCRE", 2023, "SERV_TX_COT_2").toDouble(), 41);
    MessageSeam::queueAnswer(true);
    cliquer(&f, "BtnValeursDefaut");
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::InfoAsk,
                      "Confirmez-vous le positionnement des valeurs par défaut pour les taux de l'ACRE ?"));
    EXPECT_EQ(accre("ACCRE", 2023, "SERV_TX_COT_2").toDouble(), defaut);
    // Both years were changed by hand, but only 2024 is marked as forced, so its 42 outlives the
    // reset that takes 2023 back from 41.
    EXPECT_EQ(accre("ACCRE", 2024, "SERV_TX_COT_2").toDouble(), 42);
}

// The required rates follow the activity: goods, services, both or none, contributions of every
// period before the tax rates.
TEST_F(Accre, ChecksBeforeSaving) {
    const auto requis = [](const QString& libelle) {
        return "Le champ \"<B>" + libelle + "</B>\" est obligatoire";
    };
    struct Cas {
        int activite;
        int annee;
        QStringList remplis;
        QString message; // empty: saved
    };
    const QStringList biens{"BIENS_TX_COT_1", "BIENS_TX_COT_2", "BIENS_TX_COT_3",
                            "BIENS_TX_IMP_1", "BIENS_TX_IMP_2", "BIENS_TX_IMP_3"};
    // The order of the checks shows in the cases: the year, then a year that exists, then the
    // rates. With only the first goods contribution filled, the second period's contribution is
    // asked for, not the first period's tax. Once all the goods rates are filled, activity 21 goes
    // on to the services, while activity 0 is saved. Activity 30 requires no rate; it uses 2031
    // because the case before has saved 2030.
    const Cas cas[] = {
        {21, 0, {}, requis("ANNEE")},
        {21,
         2024,
         {},
         "L'année saisie existe déjà, pour modifier le paramétrage d'une année existant, cliquer sur le "
         "bouton \"Modifier\" de la page précédente"},
        {21, 2030, {}, requis("Taux de cotisations sociales première période (Biens/Marchandises)")},
        {0,
         2030,
         {"BIENS_TX_COT_1"},
         requis("Taux de cotisations sociales seconde période (Biens/Marchandises)")},
        {21, 2030, biens, requis("Taux de cotisations sociales première période (Services)")},
        {2, 2030, {}, requis("Taux de cotisations sociales première période (Services)")},
        {0, 2030, biens, {}},
        {30, 2031, {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message.toStdString());
        ParamEnt->SetActivite(c.activite);
        MessageSeam::clear();
        TMdAccre md;
        md.Rouvrir();
        // Only the first round finds the table empty. The defaults are needed for the case of the
        // existing year 2024.
        if (md.Vide())
            md.ValeursDefaut();
        md.FCreation = true;
        md.Qr->Insert(); // no answer: no copy
        md.Qr->FieldByName("ANNEE").SetValue(c.annee);
        for (const QString& r : c.remplis)
            md.Qr->FieldByName(r).SetValue(5.5);
        if (c.message.isEmpty()) {
            md.Qr->Post();
            EXPECT_FALSE(accre("ACCRE", c.annee, "ANNEE").isNull());
        } else {
            EXPECT_THROW(md.Qr->Post(), EAbort);
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.message});
            // The refused row is still being inserted after the exception, so it is dropped before
            // the module goes away.
            md.Qr->Cancel();
        }
    }
}

// "Créer" copies the last year as a user's row; the dialog's tab order; Escape closes without
// the cancel question.
TEST_F(Accre, CreateCopiesTheLastYearAsAUsersRow) {
    // With this setting on, the absence of a question after Escape at the end cannot be put down
    // to the setting being off.
    ParamGene->SetConfAnnulation(true);
    TFrmAccre f;
    f.show();
    // The "yes" is for the question about copying the latest year, 2026; the year then proposed is
    // 2027.
    MessageSeam::queueAnswer(true);
    inNextModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Ajout/Modification des taux de l'ACRE selon votre activité déclarée");
        auto* annee = d->findChild<TDBAdvEdit*>("EdAnnee");
        EXPECT_TRUE(annee->isEnabled());
        EXPECT_EQ(annee->text(), "2027");
        EXPECT_TRUE(d->findChild<TDBAdvEdit*>("EdServTxCot3")->isEnabled());
        EXPECT_EQ(ordreTabulation(annee, {"EdBiensTxCot1", "EdBiensTxImp1", "EdBiensTxCot2", "EdServTxCot1",
                                          "CbxForcerTaux", "BtnFermer", "BtnAnnuler", "BtnEnregistrer"}),
                  QStringList({"EdBiensTxCot1", "EdBiensTxImp1", "EdBiensTxCot2", "EdServTxCot1",
                               "CbxForcerTaux", "BtnFermer", "BtnAnnuler", "BtnEnregistrer"}));
        cliquer(d, "BtnEnregistrer");
    });
    cliquer(&f, "BtnCreer");
    EXPECT_EQ(accre("ACCRE", 2027, "SERV_TX_COT_3").toDouble(),
              accre("ACCRE", 2026, "SERV_TX_COT_3").toDouble());
    // This sets it apart from the program's own rows, which have "F" here and cannot be deleted.
    EXPECT_EQ(accre("ACCRE", 2027, "SUPP_POSSIBLE").toString(), "T");
    EXPECT_EQ(accre("ACCRE", 2027, "FORCER_TAUX").toString(), "F");
    EXPECT_TRUE(AppContext.principale.WMajTdB);

    // A row not forced opens with its rates shut; Escape drops the change with no question.
    ASSERT_TRUE(f.Md()->Qr->Locate("ANNEE", 2027));
    MessageSeam::clear();
    inNextModal([&](QWidget* d) {
        EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdAnnee")->isEnabled());
        EXPECT_FALSE(d->findChild<TDBAdvEdit*>("EdBiensTxCot1")->isEnabled());
        // Ticking the box opens the rates for typing. After Escape neither the box nor the 9 may
        // be kept, which the stored "F" confirms for the box.
        d->findChild<QCheckBox*>("CbxForcerTaux")->click();
        taper(d, "EdBiensTxCot1", "9");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    cliquer(&f, "BtnModifier");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(accre("ACCRE", 2027, "FORCER_TAUX").toString(), "F");
}

// This form knows only the first of the three periods, so the right already ends on 31 March 2024
// and the second label does not exist.
TEST_F(Accre, From2020OnePeriodAndItsChecks) {
    TFrmACCRE_2020 f;
    f.show();
    EXPECT_GT(ValeurSql("SELECT COUNT(*) FROM ACCRE_2020").toInt(), 0);
    EXPECT_EQ(f.findChild<QLabel*>("LblPeriode1")->text(), "Du 15/05/2023 au 31/03/2024");
    EXPECT_EQ(f.findChild<QLabel*>("LblPeriode2"), nullptr);
    {
        MessageSeam::clear();
        // The clock is moved for this block only; at its end the fixture's date, 18 March 2024,
        // applies again to the creation below.
        ScopedMember<QDateTime> jour(AppContext.fixedNow, QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
        f.AfficherPeriodes();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
                  QStringList{kExpire + "31/03/2024 , vous êtes désormais soumis au taux plein"});
    }
    // Codes 2 and 22 require the services rates only; no force box, the rates always open.
    ParamEnt->SetActivite(22);
    MessageSeam::clear();
    inNextModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Ajout/Modification des taux de l'ACCRE selon votre activité déclarée");
        EXPECT_EQ(d->findChild<QCheckBox*>("CbxForcerTaux"), nullptr);
        taper(d, "EdAnnee", "2031");
        taper(d, "EdServTxCot1", "6");
        cliquer(d, "BtnEnregistrer");
        // The refused save leaves the dialog open, so the same steps can fill in the missing tax
        // rate and save again.
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Le champ \"<B>Taux d'imposition de la première période (Services)</B>\" est "
                              "obligatoire"});
        taper(d, "EdServTxImp1", "1");
        cliquer(d, "BtnEnregistrer");
    });
    cliquer(&f, "BtnCreer");
    EXPECT_EQ(accre("ACCRE_2020", 2031, "SERV_TX_IMP_1").toDouble(), 1);
    // The goods rates were never typed and no copy was accepted, so they stay at 0, and that does
    // not stop the save for this activity.
    EXPECT_EQ(accre("ACCRE_2020", 2031, "BIENS_TX_COT_1").toDouble(), 0);
}

// An update finds its row by every value it had when read: a row changed meanwhile is not
// overwritten.
TEST_F(Accre, From2020AnUpdateOfARowChangedMeanwhileFails) {
    TMdAccre_2020 md;
    md.Rouvrir();
    md.ValeursDefaut();
    ASSERT_TRUE(md.Qr->Locate("ANNEE", 2024));
    // Has to come after the dataset has read the row: the module still holds the earlier rate, its
    // update then matches no row, and Post fails. The 3 written here must survive, not the 9 typed
    // later.
    ExecuterSql("UPDATE ACCRE_2020 SET SERV_TX_COT_1 = 3 WHERE ANNEE = 2024");
    md.Qr->Edit();
    md.Qr->FieldByName("SERV_TX_COT_1").SetValue(9.0);
    EXPECT_ANY_THROW(md.Qr->Post());
    EXPECT_EQ(accre("ACCRE_2020", 2024, "SERV_TX_COT_1").toDouble(), 3);
}

} // namespace
