// The key policy of TForm: a window states what Escape and Enter do and its shortcuts; the rules
// are seen before the focused control, and a key no rule takes reaches the control.
#include "common/ui/Form.h"
#include "support/TempHome.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A window with two single-line fields, a multi-line text and a button, so that a rule can be
// tried on controls that treat Enter differently.
class TFrmTouches : public TForm {
public:
    TFrmTouches() {
        auto* l = new QVBoxLayout(this);
        // A braced list is evaluated left to right, so the widgets are created in the order a, b,
        // note, bouton, which is also Qt's default Tab order. The Enter test expects the focus to
        // go from a to b and then to note, so keep this order.
        for (QWidget* w :
             {static_cast<QWidget*>(a = new QLineEdit(this)), static_cast<QWidget*>(b = new QLineEdit(this)),
              static_cast<QWidget*>(note = new QTextEdit(this)),
              static_cast<QWidget*>(bouton = new QPushButton("Ok", this))})
            l->addWidget(w);
    }
    QLineEdit* a;
    QLineEdit* b;
    QTextEdit* note;
    QPushButton* bouton;
};
} // namespace

TEST(PolitiqueTouches, EscapeClosesTheWayTheWindowSays) {
    TempHome t;
    for (auto [facon, resultat] : {std::pair{TForm::Fermeture::Reject, int(QDialog::Rejected)},
                                   std::pair{TForm::Fermeture::Accept, int(QDialog::Accepted)}}) {
        TFrmTouches w;
        w.EchapFerme(facon);
        // -1 is neither Rejected (0) nor Accepted (1), so the value read at the end must have been
        // written by the closing itself.
        w.setResult(-1);
        w.show();
        w.a->setFocus();
        QTest::keyClick(w.a, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), resultat);
    }
}

TEST(PolitiqueTouches, AnEscapeRuleWithoutModifiersLetsShiftEscapeThrough) {
    TempHome t;
    TFrmTouches w;
    int fermer = 0;
    w.EchapAppelle([&] { ++fermer; }, TForm::Modificateurs::Aucun);
    w.show();
    // Both presses go to the same field: the one with Shift leaves the counter at 0, the plain one
    // brings it to 1, so the rule compares the modifiers as well as the key.
    QTest::keyClick(w.a, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(fermer, 0);
    QTest::keyClick(w.a, Qt::Key_Escape);
    EXPECT_EQ(fermer, 1);
    EXPECT_TRUE(w.isVisible()) << "the action decides, not the dialog's own Escape";
}

TEST(PolitiqueTouches, EnterMovesOnWhereTheWindowSaysAndValidatesElsewhere) {
    TempHome t;
    TFrmTouches w;
    int valide = 0;
    // The two conditions must not overlap: a and b advance, bouton validates, and note is in
    // neither, so its Return goes through to the text.
    w.EntreeAvance([&w](QWidget* focus) { return focus != w.note && focus != w.bouton; });
    w.EntreeValide([&] { ++valide; }, [&w](QWidget* focus) { return focus == w.bouton; });
    w.show();
    w.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below mean nothing until
    // the activation has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.a->setFocus();
    QTest::keyClick(w.a, Qt::Key_Return);
    EXPECT_TRUE(w.b->hasFocus());
    QTest::keyClick(w.b, Qt::Key_Enter);
    EXPECT_TRUE(w.note->hasFocus());
    QTest::keyClick(w.note, Qt::Key_Return);
    EXPECT_TRUE(w.note->hasFocus()) << "a text keeps its new line";
    EXPECT_EQ(w.note->toPlainText(), "\n");
    w.bouton->setFocus();
    QTest::keyClick(w.bouton, Qt::Key_Return);
    EXPECT_EQ(valide, 1);
}

TEST(PolitiqueTouches, AShortcutRunsOnlyWithItsModifiersAndWhileItsConditionHolds) {
    TempHome t;
    TFrmTouches w;
    int creer = 0;
    bool permis = false;
    // Both lambdas capture by reference: setting permis later changes the answer without stating
    // the shortcut again, because the condition is asked at the key press.
    w.Raccourci(
        Qt::Key_Insert, Qt::ControlModifier, [&] { ++creer; }, [&] { return permis; });
    w.show();
    QTest::keyClick(w.a, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(creer, 0);
    permis = true;
    QTest::keyClick(w.a, Qt::Key_Insert);
    // One modifier too few, then one too many: with permis now true, only the mismatch can keep
    // creer at 0.
    QTest::keyClick(w.a, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(creer, 0);
    QTest::keyClick(w.a, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(creer, 1);
    EXPECT_TRUE(w.KeyPreview()) << "stating a rule turns key preview on";
}
