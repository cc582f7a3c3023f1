/*
 * Checks the table of 22 menu looks, indexes 0 to 21, and what applying one does to a menu bar.
 * Applying a look sets two properties naming its styler and style, and a style sheet taken from
 * the same table entry; an index outside the table changes nothing. The last test goes from names
 * to pixels: it draws a menu under each look and compares the colours of an enabled and a disabled
 * entry, with and without the highlight.
 */
#include "common/ui/StyleMenu.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

TEST(AppliquerStyleMenu, IndexesAttachTheirStylerAndStyle) {
    struct Case {
        int index;
        const char* styler;
        const char* style;
    } cases[] = {
        {0, "AdvMenuStyler1", ""},
        {1, "AdvMenuFantasyStyler1", "fsAquaBlue"},
        {7, "AdvMenuFantasyStyler1", "fsTerminalGreen"},
        {8, "AdvMenuOfficeStyler1", "osWindows7"}, // the Office family, between fantasy styles
        {9, "AdvMenuFantasyStyler1", "fsWindows"},
        {13, "AdvMenuOfficeStyler1", "osOffice2007Luna"},
        {21, "AdvMenuOfficeStyler1", "osVista"},
    };
    for (const Case& c : cases) {
        // A new bar for each case, so that no property or sheet left by the previous index can
        // satisfy the checks.
        QMenuBar bar;
        AppliquerStyleMenu(&bar, c.index);
        EXPECT_EQ(bar.property("styler").toString(), c.styler) << c.index;
        EXPECT_EQ(bar.property("menuStyle").toString(), c.style) << c.index;
        EXPECT_EQ(bar.styleSheet(), StyleMenu(c.index)->feuilleDeStyle);
    }
    // A set keeps one copy of equal strings, so two indexes sharing a sheet would bring the size
    // below 22.
    QSet<QString> sheets;
    for (int i = 0; i < 22; ++i)
        sheets.insert(StyleMenu(i)->feuilleDeStyle);
    EXPECT_EQ(sheets.size(), 22) << "every index has a look of its own";
}

TEST(AppliquerStyleMenu, IndexOutsideTheTableLeavesTheMenuAndTwiceIsOnce) {
    QMenuBar bar;
    AppliquerStyleMenu(&bar, 13);
    const QString once = bar.styleSheet();
    AppliquerStyleMenu(&bar, 13);
    EXPECT_EQ(bar.styleSheet(), once);
    // 22 is the first index past the end, since 21 is the last valid one. The bar must keep all it
    // received from index 13.
    for (int index : {22, -1, 100}) {
        EXPECT_FALSE(StyleMenu(index).has_value());
        AppliquerStyleMenu(&bar, index);
        EXPECT_EQ(bar.styleSheet(), once) << index;
        EXPECT_EQ(bar.property("menuStyle").toString(), "osOffice2007Luna");
    }
}

namespace {
// The colour of an entry's text: the pixel of its row farthest from the row's own background.
struct Rangee {
    QColor fond, encre;
};
// Takes the pixel two columns in from the left edge, at mid-height, as the background, so that
// point must be free of text and border. Distance is the sum of the red, green and blue
// differences: on white, a grey of 128 is at 3 × 127 = 381 and black at 765, so black would be
// kept. The rectangle is used directly as image pixels, which needs a device pixel ratio of 1.
Rangee rangee(const QImage& image, const QRect& r) {
    Rangee l{image.pixelColor(r.left() + 2, r.center().y()), {}};
    // Starting below zero makes the first pixel count even at distance 0, so a row of one plain
    // colour still gives a valid encre.
    int loin = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - l.fond.red()) + std::abs(c.green() - l.fond.green()) +
                          std::abs(c.blue() - l.fond.blue());
            if (d > loin) {
                loin = d;
                l.encre = c;
            }
        }
    return l;
}
} // namespace

// Every look draws a disabled entry greyed, and keeps it plain under the mouse while an enabled
// entry is highlighted.
TEST(AppliquerStyleMenu, EveryLookDrawsADisabledEntryGreyedAndNeverHighlightsIt) {
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        QMenuBar bar;
        AppliquerStyleMenu(&bar, i);
        QMenu* menu = bar.addMenu(QStringLiteral("Dossier"));
        QAction* actif = menu->addAction(QStringLiteral("Exercices"));
        QAction* inactif = menu->addAction(QStringLiteral("Boite mail"));
        inactif->setEnabled(false);
        // The style sheet must be in effect before the menu is sized, and the size settled before
        // the entries' rectangles are read; the menu is grabbed without being shown.
        menu->ensurePolished();
        menu->adjustSize();
        const auto dessiner = [&](QAction* survol) {
            // Making an entry the active one stands for the mouse being over it.
            menu->setActiveAction(survol);
            return menu->grab().toImage();
        };
        const QImage sousActif = dessiner(actif);
        const QImage sousInactif = dessiner(inactif);
        // Both rows come from the image where the disabled entry is active: the enabled one is
        // then at rest and serves as the reference for ink and background.
        const Rangee normal = rangee(sousInactif, menu->actionGeometry(actif));
        const Rangee grise = rangee(sousInactif, menu->actionGeometry(inactif));
        EXPECT_NE(grise.encre.name(), normal.encre.name()) << "the disabled entry is drawn greyed";
        EXPECT_EQ(grise.fond.name(), normal.fond.name()) << "the disabled entry is not highlighted";
        EXPECT_NE(rangee(sousActif, menu->actionGeometry(actif)).fond.name(), normal.fond.name())
            << "an enabled entry is highlighted under the mouse";
    }
}
