// Every window opens within the available area of its screen (1366 × 768 here): at its own size
// when that fits, else at the area's, centred; one that cannot shrink that far scrolls.
#include "common/ui/PlacementFenetres.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(PlacementFenetres, WindowsOpenWithinTheScreenAtTheirSizeOrTheScreensAndScrollWhenTheyCannotShrink) {
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(zone.size(), QSize(1366, 768));
    const struct {
        QSize voulue;   // the size the window asks for
        QSize minimale; // its layout's least size
        bool defile;
    } cas[] = {
        {{500, 300}, {100, 100}, false},
        {{1600, 900}, {600, 400}, false},
        {{1500, 700}, {1400, 500}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.voulue.width());
        QDialog d;
        auto* l = new QVBoxLayout(&d);
        auto* bouton = new QPushButton(QStringLiteral("Enregistrer"), &d);
        bouton->setObjectName(QStringLiteral("BtnEnregistrer"));
        bouton->setMinimumSize(c.minimale);
        l->addWidget(bouton);
        d.resize(c.voulue);
        d.show();
        const QRect cadre = d.frameGeometry();
        const QSize bords = cadre.size() - d.size();
        // its own size, frame included, bounded by the area
        EXPECT_EQ(cadre.size(), c.voulue.boundedTo(zone.size() - bords) + bords);
        EXPECT_TRUE(zone.contains(cadre));
        if (!c.defile) {
            EXPECT_LE((cadre.center() - zone.center()).manhattanLength(), 2);
        }
        EXPECT_EQ(d.findChild<QScrollArea*>(QStringLiteral("ScrFenetre")) != nullptr, c.defile);
        EXPECT_EQ(MinimumAvantDefilement(&d).isEmpty(), !c.defile);
        // the controls are still the window's, found by their names
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("BtnEnregistrer")), bouton);
        EXPECT_EQ(bouton->window(), &d);
    }
}
