/*
 * Drives the dialog that asks for a period, checking which pairs of dates it accepts and how it
 * refuses the others. The fixture pins the current year's bounds and the clock, and empties the
 * table of years, so the outcome depends only on what a test inserts and types. A test that needs
 * a lower bound inserts the first year before it opens the dialog, then fills the two fields,
 * confirms, and reads the result, the messages and the focus. A refusal leaves the dialog open
 * with one error shown.
 */
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/FSelection.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/data/FirebirdDriver.h"
#include "support/PrincipalTestDatabase.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class SelectionDialogTest : public ::testing::Test {
protected:
    // Without this, a year already present in the test database would set a lower bound in the
    // test that expects none.
    void SetUp() override { db.Connection().executeScript(QStringLiteral("DELETE FROM EXERCICES;")); }
    void firstYear(const char* start) {
        db.Connection().executeScript(QStringLiteral("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, "
                                                     "EX_CLOTURE) VALUES (1, '%1', '2024-12-31', 'F');")
                                          .arg(start));
    }
    PrincipalTestDatabase fixture;
    // A reference into fixture, which must therefore stay declared above it.
    TSDataBase& db = fixture.db();
    // These two dates are what the fields are expected to show on opening: 01/01/2024 and
    // 31/12/2024.
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 6, 1), QTime(9, 0))};
};
} // namespace

TEST_F(SelectionDialogTest, ChecksOfThePeriod) {
    // With a first year starting on 1 March 2023, the start 01/03/2023 is the earliest accepted,
    // and 28/02/2023, one day before, is refused.
    firstYear("2023-03-01");
    struct Case {
        const char *debut, *fin;
        const char* error; // nullptr: accepted
        const char* focus;
    } cases[] = {
        {"01/03/2023", "01/03/2023", nullptr, nullptr}, // the first year's start; end equal to start
        {"", "31/12/2024", "La date de début de période est obligatoire, veuillez vérifier votre saisie",
         "EdDateDebut"},
        {"01/01/2024", " ", "La date de fin de période est obligatoire, veuillez vérifier votre saisie",
         "EdDateFin"},
        {"28/02/2023", "31/12/2024",
         "La date de début ne peut être antérieure à la date de début du permier exercice, veuillez vérifier "
         "votre "
         "saisie",
         "EdDateDebut"},
        {"01/06/2024", "31/05/2024",
         "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie", "EdDateDebut"},
        {"1/6", "30/6", nullptr, nullptr}, // Enter before the fields were completed
    };
    for (const Case& c : cases) {
        // Messages add up from one case to the next; the checks for none or exactly one need an
        // empty list.
        MessageSeam::clear();
        TFrmSelection dlg;
        dlg.show();
        EXPECT_EQ(dlg.EdDateDebut->text(), "01/01/2024");
        EXPECT_EQ(dlg.EdDateFin->text(), "31/12/2024");
        dlg.EdDateDebut->setText(c.debut);
        dlg.EdDateFin->setText(c.fin);
        // The key always goes to the end field, so when the focus is later found on EdDateDebut,
        // the dialog has moved it there.
        QTest::keyClick(dlg.EdDateFin, Qt::Key_Return); // Enter in a date field runs the checks
        if (!c.error) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.debut << " " << c.fin;
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_TRUE(MessageSeam::shown().isEmpty());
            continue;
        }
        EXPECT_TRUE(dlg.isVisible()) << c.debut << " " << c.fin;
        // 0 is also the value of Rejected, so it is the visibility check above that tells a
        // refusal from a cancelled dialog.
        EXPECT_EQ(dlg.result(), 0);
        ASSERT_EQ(MessageSeam::shown().size(), 1) << c.debut << " " << c.fin;
        EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
        EXPECT_EQ(MessageSeam::shown()[0].text, c.error);
        // focusWidget() gives the window's focus child even when the window is not active, which
        // hasFocus() would not.
        EXPECT_EQ(dlg.focusWidget()->objectName(), c.focus) << c.error;
    }
}

TEST_F(SelectionDialogTest, WithoutAFirstYearAnyStartIsAcceptedAndEscapeCancels) {
    TFrmSelection dlg;
    dlg.show();
    // Well before the pinned year's start of 1 January 2024: that date fills the field but does
    // not bound it.
    dlg.EdDateDebut->setText("01/01/1990");
    dlg.BtnOui->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());

    TFrmSelection other;
    other.show();
    QTest::keyClick(other.EdDateDebut, Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_EQ(other.findChild<QPushButton*>("BtnOui")->text(), "Valider");
    EXPECT_EQ(other.findChild<QPushButton*>("BtnNon")->text(), "Annuler");
}
