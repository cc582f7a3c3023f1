#include "common/ui/VclDerivControles.h"

#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

TEST(TSPanel, FigureFollowsThePenWidth) {
    TSPanel panel;
    EXPECT_EQ(panel.size(), QSize(65, 65));
    EXPECT_EQ(TSPanel::Figure({65, 65}, 3), QRect(1, 1, 63, 63));
    EXPECT_EQ(TSPanel::Figure({65, 65}, 0), QRect(0, 0, 65, 65));
    EXPECT_EQ(TSPanel::Figure({100, 40}, 4), QRect(2, 2, 97, 37));
}

TEST(TSLabel, ShadowsByStyleAndColourSwitch) {
    TSLabel l;
    l.setAStyle3D(T3DEffect::Shadowed3d);
    ASSERT_EQ(l.Ombres().size(), 1);
    EXPECT_EQ(l.Ombres()[0].offset, QPoint(5, -5)) << "5 to the right and 5 up";
    EXPECT_EQ(l.Ombres()[0].colour, QColor(0x80, 0x80, 0x80));

    l.setAStyle3D(T3DEffect::Resit3d);
    ASSERT_EQ(l.Ombres().size(), 2);
    EXPECT_EQ(l.Ombres()[0].colour, QColor(Qt::white)); // left-top colour first
    l.setAStyle3D(T3DEffect::Raised3d);
    EXPECT_EQ(l.Ombres()[0].colour, QColor(0x80, 0x80, 0x80));
    l.setAStyle3D(T3DEffect::Normal3d);
    EXPECT_TRUE(l.Ombres().isEmpty());

    // while AShadeLTSet is on the left-top colour stays white; off brings the kept one back
    l.setAShadeLTSet(false);
    l.setAShadeLeftTop(Qt::yellow);
    l.setAShadeLTSet(true);
    EXPECT_EQ(l.AShadeLeftTop(), QColor(Qt::white));
    l.setAShadeLeftTop(Qt::red);
    EXPECT_EQ(l.AShadeLeftTop(), QColor(Qt::white));
    l.setAShadeLTSet(false);
    EXPECT_EQ(l.AShadeLeftTop(), QColor(Qt::yellow));
}

TEST(TSLabel, CutCaptionBecomesTheTooltipAndHotTrackSwapsTheFont) {
    TSLabel l;
    l.setText("Chiffre d'affaires de l'exercice en cours");
    l.resize(40, 20);
    EXPECT_EQ(l.HintEffectif(), l.text());
    l.resize(2000, 20);
    EXPECT_TRUE(l.HintEffectif().isEmpty());
    l.setToolTip("Aide");
    EXPECT_EQ(l.HintEffectif(), "Aide");

    l.HotTrack = true;
    l.HotTrackFont = QFont("Arial", 14, QFont::Bold);
    const QFont normal = l.font();
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&l, &enter);
    EXPECT_TRUE(l.font().bold());
    QApplication::sendEvent(&l, &leave);
    EXPECT_EQ(l.font(), normal);
}
