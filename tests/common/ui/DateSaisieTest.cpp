/*
 * Covers typing and checking dates and times, then the edits that use them. The key filters decide
 * keystroke by keystroke what the text becomes, without judging whether the date exists; the
 * readers judge the finished text when the field is left, and the exit checks rewrite it in full
 * or show an error and abort. Later tests drive real widgets: the calendar pop-up, the highest
 * value and the digit limits. Tests that depend on the current date fix the clock first.
 */
#include "common/ui/DateSaisie.h"
#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/data/DbTypes.h"
#include "platform/os/Clock.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Types the keys one by one at the caret of a field holding `start`, as the filter lets them through.
QString typeInto(const QString& start, const QString& keys, bool heure, int caret = -1) {
    QString text = start;
    // A negative caret means the end of the starting text.
    int pos = caret < 0 ? int(text.size()) : caret;
    for (QChar k : keys) {
        // The -1 and 0 tell the filter that nothing is selected.
        const TEffetTouche e =
            heure ? FiltreToucheHeure(text, -1, 0, pos, k) : FiltreToucheDate(text, -1, 0, pos, k);
        // The filter answers in one of three ways: a whole new text, with the caret then at its
        // end; a key to insert at the caret; or a null key, which drops the keystroke. "123"
        // giving "12/3" needs the first, since three single insertions could not make four
        // characters.
        if (e.remplace) {
            text = e.texte;
            pos = int(text.size());
        } else if (!e.key.isNull()) {
            text.insert(pos, e.key);
            ++pos;
        }
    }
    return text;
}
} // namespace

// The filter checks shape, not calendar: "999" becomes "99/9". Eight digits fill the date, so the
// ninth in "150320245" is dropped, as is a separator with no digit before it.
TEST(DateKeyFilter, KeystrokesAndTheTextTheyLeave) {
    struct Case {
        const char* keys;
        const char* result;
    } cases[] = {
        {"3/", "3/"},    // a separator at position 2 is allowed
        {"123", "12/3"}, // the separator comes by itself after two digits
        {"1503", "15/03"},
        {"15032024", "15/03/2024"},
        {"150320245", "15/03/2024"},
        {"12/345", "12/34/5"},
        {"1/2/2024", "1/2/2024"},
        {"12/3/24", "12/3/24"},
        {"1a", "1"},
        {"a", ""},
        {"12//", "12/"},
        {"1//", "1/"},
        {"/", ""},
        {" ", ""},
        {"123/", "12/3/"},
        {"-1", "1"},
        {"12/03/2024/", "12/03/2024"},
        {"999", "99/9"},
        {"1.2", "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeInto({}, c.keys, false), c.result) << c.keys;
}

// Same rules with one colon and two digits on either side: "1234" becomes "12:34", and a fifth
// digit or a second colon is dropped.
TEST(DateKeyFilter, TimeKeystrokesAndTheTextTheyLeave) {
    struct Case {
        const char* keys;
        const char* result;
    } cases[] = {
        {"123", "12:3"},   {"7:5", "7:5"}, {"1234", "12:34"}, {"12:345", "12:34"}, {"a", ""},
        {"12:3:", "12:3"}, {":", ""},      {"1:", "1:"},      {"123:", "12:3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeInto({}, c.keys, true), c.result) << c.keys;
}

// The arguments after the text are the selection's start, its length and the caret. Start 3 and
// length 2 in "12/03/2024" cover the month.
TEST(DateKeyFilter, ASelectionReplacementIsJudgedOnTheWholeResult) {
    // "12/03/2024" with "03" selected
    TEffetTouche e = FiltreToucheDate("12/03/2024", 3, 2, 5, u'1');
    EXPECT_EQ(e.key, u'1');
    EXPECT_FALSE(e.remplace);
    e = FiltreToucheDate("12/03/2024", 0, 10, 10, u'x');
    EXPECT_TRUE(e.key.isNull());
    // The year is selected, so the digit is judged against "12/03/5" and not against a date that
    // is already full.
    e = FiltreToucheDate("12/03/2024", 6, 4, 10, u'5');
    EXPECT_EQ(e.key, u'5');
    // a separator typed over the whole selection of the day part is refused: "/03/2024"
    e = FiltreToucheDate("12/03/2024", 0, 2, 2, u'/');
    EXPECT_TRUE(e.key.isNull());
    // typed at the caret in the middle: "2/03" with the caret at 0
    EXPECT_EQ(typeInto("2/03", "1", false, 0), "12/03");
}

TEST(DateKeyFilter, DecoupageAndDebutSaisie) {
    const TDateDecoupee d = DecouperDate("12/3/2024");
    EXPECT_EQ(d.jour, "12");
    EXPECT_EQ(d.mois, "3");
    EXPECT_EQ(d.annee, "2024");
    // Positions count from 1: the slashes of "12/3/2024" are the third and fifth characters. 0
    // means that the separator is absent, as for the second slash of "12/".
    EXPECT_EQ(d.p1, 3);
    EXPECT_EQ(d.p2, 5);
    const TDateDecoupee last = DecouperDate("12/");
    EXPECT_EQ(last.p1, 3);
    EXPECT_EQ(last.p2, 0);
    EXPECT_EQ(last.mois, "");
    const THeureDecoupee h = DecouperHeure("7:05");
    EXPECT_EQ(h.heures, "7");
    EXPECT_EQ(h.minutes, "05");
    EXPECT_EQ(h.p, 2);
    EXPECT_TRUE(DebutDateSaisie(""));
    // A blank before the separator is tolerated, while three digits without a separator are not.
    EXPECT_TRUE(DebutDateSaisie("1 /3"));
    EXPECT_FALSE(DebutDateSaisie("123"));
    EXPECT_FALSE(DebutHeureSaisie("1:234"));
}

TEST(DateKeyFilter, TypingIntoARealDatePicker) {
    TempHome t;
    QWidget w;
    auto* picker = new TPlannerDatePicker(&w);
    // The key is passed by reference, so the handler can change or cancel it before the picker
    // inserts it.
    picker->OnKeyPress = [picker](QChar& k) { DateKey2(k, picker); };
    w.show();
    picker->setFocus();
    QTest::keyClicks(picker, "1503");
    EXPECT_EQ(picker->text(), "15/03");
    // The missing second slash is added before the year, and the letter is dropped.
    QTest::keyClicks(picker, "2024x");
    EXPECT_EQ(picker->text(), "15/03/2024");
    EXPECT_EQ(picker->Date(), QDate(2024, 3, 15));
    // With the whole text selected, a digit starts a new date even though the old one was
    // complete.
    picker->selectAll();
    QTest::keyClicks(picker, "7");
    EXPECT_EQ(picker->text(), "7");

    auto* heure = new TAdvEdit(&w);
    heure->OnKeyPress = [heure](QChar& k) { HeureKey(k, heure); };
    QTest::keyClicks(heure, "123");
    EXPECT_EQ(heure->text(), "12:3");
}

TEST(DateExitCheck, CompletesRewritesOrRefuses) {
    // The fixed year completes "1/1" to 01/01/2026.
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    struct Case {
        const char* typed;
        const char* result; // nullptr: refused
    } cases[] = {
        {"1/1", "01/01/2026"},
        {"5/3/24", "05/03/2024"},
        {"5/3/80", "05/03/1980"},
        {"15/03/2024", "15/03/2024"},
        {"29/02/2024", "29/02/2024"},
        {"31/12/0005", "31/12/0005"},
        {"31/02/2024", nullptr},
        {"29/02/2023", nullptr},
        {"123/1/2024", nullptr},
        {"1/123", nullptr},
        {"", nullptr},
        {"1/1/", nullptr},
        {"/1/2024", nullptr},
        {"0/1/2024", nullptr},
        {"12", nullptr},
    };
    // Two-digit years fall in either century, 24 giving 2024 and 80 giving 1980, while four digits
    // are kept as typed, even 0005. A missing part, a three-digit day or month, or a day the month
    // lacks gives no value.
    for (const Case& c : cases) {
        const auto d = LireDateSaisie(c.typed);
        // The word "refusée" stands for an empty result, so a failure prints it instead of reading
        // a value that is not there.
        if (c.result)
            EXPECT_EQ(d ? d->toString("dd/MM/yyyy") : QString("refusée"), c.result) << c.typed;
        else
            EXPECT_FALSE(d.has_value()) << c.typed;
    }
    struct TCase {
        const char* typed;
        const char* result;
    } times[] = {{"7:5", "07:05"},   {"9:30", "09:30"},  {"23:59", "23:59"}, {"24:00", nullptr},
                 {"12:60", nullptr}, {"123:1", nullptr}, {"12", nullptr},    {"1:", nullptr}};
    // Single digits are padded, "7:5" giving 07:05; 23:59 is the last time accepted, and the colon
    // is required.
    for (const TCase& c : times) {
        const auto t = LireHeureSaisie(c.typed);
        if (c.result)
            EXPECT_EQ(t ? t->toString("hh:mm") : QString("refusée"), c.result) << c.typed;
        else
            EXPECT_FALSE(t.has_value()) << c.typed;
    }
}

TEST(DateExitCheck, ARefusedDateShowsTheErrorAndAbortsSilently) {
    TempHome t;
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TPlannerDatePicker picker;
    picker.setText("1/1");
    // A valid date is rewritten in the control in full form and shows no message, which the count
    // of one further down relies on.
    ControleDate(picker.text(), &picker);
    EXPECT_EQ(picker.text(), "01/01/2026");
    picker.setText("31/02/2024");
    // The error is shown before EAbort is thrown, and the refused text stays in the control to be
    // corrected.
    EXPECT_THROW(ControleDate(picker.text(), &picker), EAbort);
    EXPECT_EQ(picker.text(), "31/02/2024");
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
    EXPECT_EQ(MessageSeam::shown()[0].text, "La date saisie est incorrecte, veuillez vérifier votre saisie");

    TAdvEdit heure;
    heure.setText("7:5");
    ControleHeure(heure.text(), &heure);
    EXPECT_EQ(heure.text(), "07:05");
    heure.setText("25:00");
    EXPECT_THROW(ControleHeure(heure.text(), &heure), EAbort);
    EXPECT_EQ(MessageSeam::shown().last().text,
              "L'heure saisie est incorrecte, veuillez vérifier votre saisie");
}

TEST(DatePicker, CalendarPopUpSetsTheDate) {
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    QWidget w;
    auto* picker = new TPlannerDatePicker(&w);
    picker->setObjectName("EdDateDebut");
    w.show();
    picker->DropDown();
    QCalendarWidget* cal = picker->Calendar();
    EXPECT_TRUE(cal->isVisible());
    // With no date in the picker, the calendar opens on the fixed current day.
    EXPECT_EQ(cal->selectedDate(), QDate(2026, 12, 16));
    // Sends the signal a mouse click on a day would cause; the calendar closes and the date goes
    // into the picker.
    emit cal->clicked(QDate(2025, 1, 31));
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(picker->text(), "31/01/2025");
    picker->DropDown();
    EXPECT_EQ(cal->selectedDate(), QDate(2025, 1, 31));
    // Right moves from 31 January to 1 February, and Return confirms that day.
    QTest::keyClick(cal->findChild<QTableView*>(), Qt::Key_Right); // the keyboard picks as well
    QTest::keyClick(cal->findChild<QTableView*>(), Qt::Key_Return);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(picker->text(), "01/02/2025");
}

TEST(TypedEdit, HighestValueIsCheckedOnLeaving) {
    TempHome t;
    TAdvEdit e;
    e.setEditType(TAdvEditType::etFloat);
    e.setTypeSaisie(TSaisie::fsNumerique);
    e.MaxValue = 600;
    int exits = 0;
    e.OnExit = [&] { ++exits; };
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"600,5", false}, {"600", true}, {"", true}, {"  ", true}, {"599.99", true}, {"1e3", false}};
    for (const Case& c : cases) {
        // Clearing the messages first makes the count belong to this case alone.
        MessageSeam::clear();
        e.setText(c.text);
        // An empty or blank text passes, as there is no value to compare. "600,5" and "599.99"
        // show that both decimal signs are read, and "1e3" is refused.
        EXPECT_EQ(e.Exit(), c.accepted) << c.text;
        EXPECT_EQ(MessageSeam::shown().size(), c.accepted ? 0 : 1) << c.text;
    }
    // The four accepted cases are "600", the empty text, the blanks and "599.99".
    EXPECT_EQ(exits, 4) << "the exit event does not fire when the value is refused";
    e.setText("600,5");
    e.Exit();
    EXPECT_EQ(MessageSeam::shown().last().kind, MessageSeam::Kind::Standard);
    EXPECT_EQ(MessageSeam::shown().last().text, "La valeur doit être inférieure ou égale à 600");

    // A maximum of 0 means no limit, so even 123456789 passes.
    e.MaxValue = 0;
    e.setText("123456789");
    EXPECT_TRUE(e.Exit());
    EXPECT_EQ(e.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(TypedEdit, LeavingWithARefusedValueKeepsTheFocus) {
    TempHome t;
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* e = new TAdvEdit;
    auto* other = new TAdvEdit;
    layout->addWidget(e);
    layout->addWidget(other);
    e->setEditType(TAdvEditType::etNumeric);
    e->MaxValue = 600;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    e->setFocus();
    QTest::keyClicks(e, "601");
    other->setFocus(Qt::TabFocusReason);
    // Gives the event loop time to bring the focus back to the refused edit. The single message
    // expected below shows that this return does not start the check again.
    QTest::qWait(10);
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(MessageSeam::shown().size(), 1);
}

TEST(TypedEdit, KeysFollowTheEditTypeAndDigitLimits) {
    struct Case {
        TAdvEditType type;
        TSaisie saisie;
        int entiers, decimales;
        const char* keys;
        const char* result;
    } cases[] = {
        {TAdvEditType::etFloat, TSaisie::fsNumerique, 3, 2, "12345,678", "123,67"},
        {TAdvEditType::etFloat, TSaisie::fsNumerique, 0, 2, "12345.678", "12345.67"},
        {TAdvEditType::etMoney, TSaisie::fsMonetaire, 9, 2, "-1a2,,5", "-12,5"},
        {TAdvEditType::etNumeric, TSaisie::fsNumerique, 4, 0, "12,3-4", "1234"},
        {TAdvEditType::etUppercase, TSaisie::fsNormal, 0, 0, "abc", "ABC"},
        {TAdvEditType::etString, TSaisie::fsNormal, 0, 0, "a-b", "a-b"},
    };
    // With three whole digits and two decimals, "12345,678" loses the 4 and 5, keeps the comma,
    // takes 6 and 7 and drops the 8. A whole-digit limit of 0 means none, so 12345 stays. The
    // money type takes a leading minus and one comma; the numeric one drops both signs.
    for (const Case& c : cases) {
        TAdvEdit e;
        e.setEditType(c.type);
        e.setTypeSaisie(c.saisie);
        e.NbEntiers = c.entiers;
        e.NbDecimales = c.decimales;
        QTest::keyClicks(&e, c.keys);
        EXPECT_EQ(e.text(), c.result) << c.keys;
    }
}
