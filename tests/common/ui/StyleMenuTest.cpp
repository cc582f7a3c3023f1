#include "common/ui/StyleMenu.h"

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
        QMenuBar bar;
        AppliquerStyleMenu(&bar, c.index);
        EXPECT_EQ(bar.property("styler").toString(), c.styler) << c.index;
        EXPECT_EQ(bar.property("menuStyle").toString(), c.style) << c.index;
        EXPECT_EQ(bar.styleSheet(), StyleMenu(c.index)->feuilleDeStyle);
    }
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
    for (int index : {22, -1, 100}) {
        EXPECT_FALSE(StyleMenu(index).has_value());
        AppliquerStyleMenu(&bar, index);
        EXPECT_EQ(bar.styleSheet(), once) << index;
        EXPECT_EQ(bar.property("menuStyle").toString(), "osOffice2007Luna");
    }
}
