// The declaration of the tourist tax of a period: the period refused when it meets a recorded one,
// the numbers forced or computed, the refusals of the declaration, the record.
#include "Fixture.h"
#include "Saisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "contributions/ui/FDeclaTS.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TEntreprise.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the tourist-tax declaration from the period dialog to the database, with one taxed invoice
// of January 2024 and one declaration already recorded for the last quarter of 2023. The helper
// periode fills the dialog and either passes the declaration window to the test's callback or,
// without one, expects the dialog to stay open. Messages go through MessageSeam, whose record is
// cleared before each check and whose answers must be queued before the click that asks the
// question. Results are then read back by SQL once the windows are closed.
struct DeclaTS : ::testing::Test {
    Exercice2024 ex{QDateTime(QDate(2024, 4, 20), QTime(9, 0))};
    void SetUp() override {
        EcrireParametresValides();
        CreerObjetsParametres();
        MessageSeam::clear();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE) VALUES (1, '2024-01-01', "
                    "'2024-12-31', 'F')");
        // Emptying both tables first leaves one payment type and one bank, so index 1 of each
        // combo box is the row inserted here.
        ExecuterSql("DELETE FROM TYPE_PAIEMENT");
        ExecuterSql("DELETE FROM BANQUE");
        ExecuterSql("INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement')");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('COURANT', 'Compte courant')");
        // January: 10 nights, 2 minors, 1 emergency; 20 € and 2 € of taxes.
        ExecuterSql(
            "INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, REGLEE, DATE_RGLT, NB_ADULTES, "
            "NB_MOINS_18, NB_SAISONNIER, NB_URGENCE, NB_AUTRES_EXO, MNT_TOT_TS, MNT_TAXE_ADITIONNELLE) "
            "VALUES ('F1', 'FA', 1, 'T', '2024-01-10', 10, 2, 0, 1, 0, 20, 2)");
        // This period ends on 31/12/2023, the boundary that the overlap test probes from both
        // sides.
        ExecuterSql(
            "INSERT INTO RGLT_TAXE_SEJOUR (ID, PERIODE_DU, PERIODE_AU, DATE_RGLT) VALUES (1, '2023-10-01', "
            "'2023-12-31', '2024-01-05')");
    }
    // The period dialog on du–au, "Valider", and the declaration driven by `drive` (none: the
    // period must be refused).
    void periode(const char* du, const char* au, const std::function<void(QWidget*)>& drive) {
        inNextModal([&](QWidget* dlg) {
            dlg->findChild<TPlannerDatePicker*>("EdDateDebut")->setText(du);
            dlg->findChild<TPlannerDatePicker*>("EdDateFin")->setText(au);
            // The declaration opens inside the click below, so its driver has to be waiting
            // beforehand.
            if (drive)
                inNextModal(drive);
            dlg->findChild<QPushButton*>("BtnOui")->click();
            // A refused period leaves the dialog open, and it must be closed here or
            // OuvrirSelDeclaration would not return.
            if (!drive) {
                EXPECT_TRUE(dlg->isVisible());
                QTest::keyClick(dlg, Qt::Key_Escape);
            }
        });
        OuvrirSelDeclaration();
    }
    // Fills the three mandatory fields with valid choices; index 0 in either combo box counts as
    // no choice.
    static void remplir(QWidget* d, const char* date) {
        d->findChild<TPlannerDatePicker*>("EdDateRglt")->setText(date);
        d->findChild<QComboBox*>("CbxPaiement")->setCurrentIndex(1);
        d->findChild<QComboBox*>("CbxBanque")->setCurrentIndex(1);
    }
};

} // namespace

TEST_F(DeclaTS, APeriodMeetingARecordedDeclarationIsRefused) {
    // Both ends of a period are included: starting on 31/12/2023 shares one day with the recorded
    // declaration and is refused, while starting the day after is accepted.
    const std::pair<const char*, bool> cas[] = {{"31/12/2023", true}, {"01/01/2024", false}};
    for (const auto& [du, refuse] : cas) {
        MessageSeam::clear();
        bool ouverte = false;
        periode(
            du, "31/01/2024", refuse ? std::function<void(QWidget*)>() : [&ouverte](QWidget* d) {
                ouverte = true;
                QTest::keyClick(d, Qt::Key_Escape);
            });
        EXPECT_EQ(ouverte, !refuse) << du;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), refuse ? 1 : 0) << du;
        // Cancelling the declaration closes the period dialog too.
        EXPECT_FALSE(FrmSelDeclaration) << du;
    }
}

TEST_F(DeclaTS, TheDeclarationsRefusalsThenItsRecordWithTheNumbersForced) {
    periode("01/01/2024", "31/01/2024", [](QWidget* d) {
        // The 20 € of tax and 2 € of additional tax from January's invoice.
        EXPECT_EQ(d->findChild<QLabel*>("LblTotal")->text(), "22,00€");
        const struct {
            const char* date;
            int paiement, banque;
            const char* erreur;
        } refus[] = {{"", 1, 1, "La date de règlement de la taxe de séjour est obligatoire"},
                     {"15/04/2024", 0, 1, "Le champ \"<B>RC_PAIEMENT</B>\" est obligatoire"},
                     {"15/04/2024", 1, 0, "Le champ \"<B>RBA_NOM</B>\" est obligatoire"}};
        // Each row leaves out one field and sets the other two again, so exactly one error is
        // expected and it must name that field. The window stays open for the next attempt.
        for (const auto& r : refus) {
            MessageSeam::clear();
            d->findChild<TPlannerDatePicker*>("EdDateRglt")->setText(r.date);
            d->findChild<QComboBox*>("CbxPaiement")->setCurrentIndex(r.paiement);
            d->findChild<QComboBox*>("CbxBanque")->setCurrentIndex(r.banque);
            d->findChild<QPushButton*>("BtnEnregistrer")->click();
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{r.erreur});
            EXPECT_TRUE(d->isVisible());
        }
        // Emergency nights forced: the amounts become forced too.
        auto* urgence = d->findChild<QCheckBox*>("CbForcer4");
        auto* taxe = d->findChild<TAdvEdit*>("EdTaxeSejour");
        EXPECT_FALSE(taxe->isEnabled());
        // Ticking this box is what unlocks the tax field, so it has to come before the amounts are
        // typed.
        urgence->setChecked(true);
        EXPECT_TRUE(taxe->isEnabled());
        d->findChild<TAdvEdit*>("EdForce4")->setText("3");
        taxe->setText("25,00");
        // The forced 25 € replaces the computed 20 €, and the additional 2 € is kept: 25 + 2 = 27.
        EXPECT_EQ(d->findChild<QLabel*>("LblTotal")->text(), "27,00€");
        remplir(d, "15/04/2024");
        MessageSeam::clear();
        // The confirmation is asked during the click, so the answer must already be in the queue.
        MessageSeam::queueAnswer(true);
        d->findChild<QPushButton*>("BtnEnregistrer")->click();
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::InfoAsk),
            QStringList{"Confirmez-vous le règlement de 27,00€ à votre commune pour la période du 01/01/2024 "
                        "au 31/01/2024 ?"});
        EXPECT_FALSE(d->isVisible());
    });
    // Forced values are stored as typed, 25 € and 3 emergency nights instead of 1, while the adult
    // nights keep the 10 computed from the invoice.
    EXPECT_EQ(ValeurSql("SELECT MONTANT_TS FROM RGLT_TAXE_SEJOUR_DETAIL WHERE PERIODE_DU = '2024-01-01'")
                  .toDouble(),
              25);
    EXPECT_EQ(
        ValeurSql("SELECT NUITEES_URGENCES FROM RGLT_TAXE_SEJOUR_DETAIL WHERE PERIODE_DU = '2024-01-01'")
            .toInt(),
        3);
    EXPECT_EQ(ValeurSql("SELECT NUITEES_ADULTES FROM RGLT_TAXE_SEJOUR_DETAIL WHERE PERIODE_DU = '2024-01-01'")
                  .toInt(),
              10);
    EXPECT_EQ(
        ValeurSql("SELECT MNT_TAXE_ADD FROM RGLT_TAXE_SEJOUR WHERE PERIODE_DU = '2024-01-01'").toDouble(), 2);
    // Recording raises this flag in the global context; it is lowered again so that it does not
    // carry over into other tests.
    EXPECT_TRUE(AppContext.principale.WMajTdB);
    AppContext.principale.WMajTdB = false;
}

// A refusal of the database shows the window's own text; nothing is recorded.
TEST_F(DeclaTS, ARefusalOfTheDatabaseShowsItsError) {
    periode("01/01/2024", "31/01/2024", [](QWidget* d) {
        remplir(d, "15/01/2025"); // outside the fiscal year
        // The confirmation is accepted so that the attempt gets as far as the database.
        MessageSeam::queueAnswer(true);
        d->findChild<QPushButton*>("BtnEnregistrer")->click();
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::Erreur),
            QStringList{"Une erreur s'est produite lors de la mise à jour, veuillez contacter Brevalis"});
        // A failed update leaves the declaration open, hence the Escape to end the modal loop.
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // The one row left is the 2023 declaration inserted by the fixture.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM RGLT_TAXE_SEJOUR").toInt(), 1);
}
