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

// A window whose controls are placed by hand at a fixed size larger than the screen keeps their
// places on a content it scrolls; the controls it hid stay hidden, the others are shown, and its
// own code placing them when shown sees them as shown.
TEST(PlacementFenetres, AWindowPlacedByHandLargerThanTheScreenScrollsWithEveryControlInItsPlace) {
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    class Fenetre : public QDialog {
    public:
        Fenetre() {
            setFixedSize(1500, 900);
            fermer = new QPushButton(QStringLiteral("Fermer"), this);
            fermer->setObjectName(QStringLiteral("BtnFermer"));
            fermer->setGeometry(1380, 850, 100, 30);
            cache = new QPushButton(QStringLiteral("Import"), this);
            cache->hide();
            place = new QPushButton(QStringLiteral("Créer"), this);
        }
        QPushButton* fermer;
        QPushButton* cache;
        QPushButton* place;
        bool placeVisibleALaMontre = false;

    protected:
        void showEvent(QShowEvent* e) override {
            QDialog::showEvent(e);
            placeVisibleALaMontre = place->isVisibleTo(this);
            if (placeVisibleALaMontre)
                place->setGeometry(1380, 10, 100, 30);
        }
    } d;
    d.show();
    EXPECT_TRUE(zone.contains(d.frameGeometry()));
    auto* defilement = d.findChild<QScrollArea*>(QStringLiteral("ScrFenetre"));
    ASSERT_NE(defilement, nullptr);
    EXPECT_EQ(defilement->widget()->size(), QSize(1500, 900));
    EXPECT_EQ(d.fermer->geometry(), QRect(1380, 850, 100, 30));
    EXPECT_EQ(d.fermer->parentWidget(), defilement->widget());
    EXPECT_TRUE(d.fermer->isVisible());
    EXPECT_FALSE(d.cache->isVisible());
    EXPECT_TRUE(d.placeVisibleALaMontre);
    EXPECT_EQ(d.place->geometry(), QRect(1380, 10, 100, 30));
    // reachable: scrolling to the button brings it into view
    defilement->ensureWidgetVisible(d.fermer);
    const QRect vu(defilement->widget()->mapFrom(defilement->viewport(), QPoint(0, 0)),
                   defilement->viewport()->size());
    EXPECT_TRUE(vu.contains(d.fermer->geometry()));
}
