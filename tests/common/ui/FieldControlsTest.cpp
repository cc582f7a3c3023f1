#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

TEST(FieldControls, TypingReachesTheFieldsLengthInCharacters) {
    TClientDataSet c2;
    c2.CreateField("CODE", TFieldType::ftString, 3);
    c2.CreateDataSet();
    QLineEdit e;
    e.setText("AB");
    EXPECT_FALSE(SaisieLongueurMax(c2.FieldByName("CODE"), e));
    e.setText("ABC");
    EXPECT_TRUE(SaisieLongueurMax(c2.FieldByName("CODE"), e));
    e.setText("AB ");
    EXPECT_FALSE(SaisieLongueurMax(c2.FieldByName("CODE"), e));
    e.setText("A😀"); // three UTF-16 units, two characters
    EXPECT_FALSE(SaisieLongueurMax(c2.FieldByName("CODE"), e));
    e.setText("A😀😀");
    EXPECT_TRUE(SaisieLongueurMax(c2.FieldByName("CODE"), e));
}

namespace {
class EditCompteBulles : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int bulles = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip)
            ++bulles;
        return QLineEdit::event(e);
    }
};
} // namespace

TEST(FieldControls, AfficherHintSwitchesTooltipsOfTheWindowControls) {
    QWidget fenetre;
    auto* edit = new EditCompteBulles(&fenetre);
    edit->setToolTip("Aide");
    QHelpEvent ev(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    AfficherHint(fenetre, false);
    QApplication::sendEvent(edit, &ev);
    EXPECT_EQ(edit->bulles, 0);
    AfficherHint(fenetre, true);
    QApplication::sendEvent(edit, &ev);
    EXPECT_GE(edit->bulles, 1);
}
