/*
 * Turns a style index into a menu bar's look and tightens the bar when its entries do not fit a
 * given width. A table row supplies the colours, menuSheet writes them into one style sheet, and
 * AppliquerStyleMenu sets that sheet on the bar. The two public adjustments meet in the bar's
 * "serre" property: AjusterMenuALargeur switches it, and a rule of the sheet reads it to narrow
 * the padding. Changing the style leaves that property alone, so a tightened bar stays tightened
 * under its new colours.
 */
#include "common/ui/StyleMenu.h"

#include <QAction>
#include <QColor>
#include <QMenuBar>
#include <QStyle>

namespace {
// Colours of one look: bar gradient (top, bottom), bar text, item under the mouse (background,
// border, text), drop-down menu background, its text, its separator and frame.
struct MenuLook {
    // The styler and style names do not enter the sheet; they are returned beside it and stored on
    // the bar as properties.
    const char* styler;
    const char* style;
    const char* barTop;
    // Also the background against which the text of a disabled bar entry is greyed, since a
    // gradient offers no single colour.
    const char* barBottom;
    const char* barText;
    // The three hot colours serve both the bar's entries and those of the drop-down menus.
    const char* hotBack;
    const char* hotBorder;
    const char* hotText;
    const char* menuBack;
    const char* menuText;
    // One colour for both the menu's border and its separator lines.
    const char* frame;
};

constexpr const char* kFantasy = "AdvMenuFantasyStyler1";
constexpr const char* kOffice = "AdvMenuOfficeStyler1";

// Index → styler and style, as the style window lists them (index 8 "Windows 7" is an Office look).
const MenuLook kMenuLooks[22] = {
    {"AdvMenuStyler1", "", "#ffffff", "#f0eef5", "#3c2a5a", "#e7128e", "#b80e71", "#ffffff", "#ffffff",
     "#2b2b2b", "#c9c2d8"},
    {kFantasy, "fsAquaBlue", "#e3f1fc", "#a9d3f5", "#0b3a66", "#5aa9e6", "#2a78b8", "#ffffff", "#f2f8fd",
     "#0b3a66", "#7fb4de"},
    {kFantasy, "fsArctic", "#ffffff", "#dde8ef", "#1f3340", "#c3dcea", "#8fb4c9", "#1f3340", "#fbfdfe",
     "#1f3340", "#a9c2d1"},
    {kFantasy, "fsChocolate", "#8a5a3b", "#5b3a25", "#fbeee2", "#c58a5c", "#8a5a3b", "#ffffff", "#f6ebe1",
     "#3e2617", "#8a5a3b"},
    {kFantasy, "fsMacOS", "#f7f7f7", "#d9d9d9", "#000000", "#3d7be0", "#2c61b8", "#ffffff", "#f4f4f4",
     "#000000", "#b5b5b5"},
    {kFantasy, "fsSilverFox", "#f4f4f6", "#c7c9cf", "#22242a", "#9da2ad", "#70757f", "#ffffff", "#f1f2f4",
     "#22242a", "#9da2ad"},
    {kFantasy, "fsSoftSand", "#fbf5e6", "#e8d9b3", "#4a3b1d", "#e2c98a", "#b89c52", "#3a2d12", "#fdf9ef",
     "#4a3b1d", "#cdb67c"},
    {kFantasy, "fsTerminalGreen", "#0f1a0f", "#000000", "#33ff33", "#1f7a1f", "#33ff33", "#000000", "#050d05",
     "#33ff33", "#1f7a1f"},
    {kOffice, "osWindows7", "#ffffff", "#e5ecf7", "#1e395b", "#dcebfc", "#7da2ce", "#1e395b", "#f5f8fc",
     "#1e395b", "#97a9c4"},
    {kFantasy, "fsWindows", "#f0f0f0", "#f0f0f0", "#000000", "#3399ff", "#3399ff", "#ffffff", "#f0f0f0",
     "#000000", "#a0a0a0"},
    {kOffice, "osOffice2003Blue", "#e3efff", "#9ebeef", "#0a246a", "#ffd48f", "#000080", "#000000", "#f6f6f6",
     "#000000", "#002d96"},
    {kOffice, "osOffice2003Olive", "#f4f7de", "#b7c691", "#3b4a12", "#ffd48f", "#3f5d38", "#000000",
     "#f4f4ee", "#000000", "#758d5e"},
    {kOffice, "osOffice2003Silver", "#f3f3f7", "#b3b2c8", "#2b2a3b", "#ffd48f", "#4b4b6f", "#000000",
     "#f7f7f9", "#000000", "#7c7c94"},
    {kOffice, "osOffice2007Luna", "#e3efff", "#c4dbf6", "#15428b", "#fff1b5", "#dbce99", "#15428b", "#fafafa",
     "#15428b", "#9ab5d9"},
    {kOffice, "osOffice2007Obsidian", "#535353", "#2c2c2c", "#ffffff", "#fff1b5", "#dbce99", "#000000",
     "#fafafa", "#000000", "#6e6e6e"},
    {kOffice, "osOffice2007Silver", "#f7f8fa", "#d9dde5", "#4c535c", "#fff1b5", "#dbce99", "#000000",
     "#fafafa", "#000000", "#a4a9b2"},
    {kOffice, "osOffice2010Black", "#6d6d6d", "#3b3b3b", "#ffffff", "#fde79a", "#e3c56e", "#000000",
     "#fcfcfc", "#000000", "#8b8b8b"},
    {kOffice, "osOffice2010Blue", "#ebf2fa", "#cfdff2", "#1e395b", "#fde79a", "#e3c56e", "#1e395b", "#fcfcfc",
     "#1e395b", "#a7bad6"},
    {kOffice, "osOffice2010Silver", "#f8f9fa", "#e0e3e7", "#3b3b3b", "#fde79a", "#e3c56e", "#000000",
     "#fcfcfc", "#000000", "#b6bac0"},
    {kOffice, "osOfficeXP", "#efedde", "#efedde", "#000000", "#c1d2ee", "#316ac5", "#000000", "#fcfcf9",
     "#000000", "#8a867a"},
    {kOffice, "osTerminal", "#ffffff", "#ffffff", "#000000", "#c0c0c0", "#808080", "#000000", "#ffffff",
     "#000000", "#808080"},
    {kOffice, "osVista", "#fbfcfe", "#dbe5f3", "#000000", "#c9e0f7", "#8db2e3", "#000000", "#f0f0f0",
     "#000000", "#979797"},
};

// The text of a disabled entry: halfway between the menu's text and its background, so that it
// reads as greyed on every look, dark or light.
QString greyed(const char* text, const char* back) {
    const QColor t = QColor::fromString(QLatin1String(text)), b = QColor::fromString(QLatin1String(back));
    // Halved channel by channel, rounding down: black text on #f4f4f4 gives (0 + 244) / 2 = 122,
    // so #7a7a7a.
    const auto mid = [](int x, int y) { return (x + y) / 2; };
    return QColor(mid(t.red(), b.red()), mid(t.green(), b.green()), mid(t.blue(), b.blue())).name();
}

// The placeholders are filled in two passes: the first call takes the nine colours of the row for
// %1 to %9, the second the two greyed texts for %10 and %11. The order of the arguments must
// therefore follow the numbers in the sheet. The rule for tightened entries comes after the
// general one and changes only their padding.
QString menuSheet(const MenuLook& l) {
    // A disabled entry keeps the menu's background under the mouse: it is never highlighted.
    return QStringLiteral(
               "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); "
               "color: %3; }\n"
               "QMenuBar::item { background: transparent; color: %3; padding: 4px 10px; }\n"
               "QMenuBar[serre=\"true\"]::item { padding: 4px 4px; }\n"
               "QMenuBar::item:selected, QMenuBar::item:pressed { background: %4; color: %6; "
               "border: 1px solid %5; }\n"
               "QMenuBar::item:disabled { background: transparent; color: %10; border: none; }\n"
               "QMenu { background: %7; color: %8; border: 1px solid %9; }\n"
               "QMenu::item { background: transparent; color: %8; border: 1px solid transparent; "
               "padding: 3px 24px 3px 20px; }\n"
               "QMenu::item:selected { background: %4; color: %6; border: 1px solid %5; }\n"
               "QMenu::item:disabled, QMenu::item:disabled:selected { background: transparent; color: %11; "
               "border: 1px solid transparent; }\n"
               "QMenu::separator { height: 1px; background: %9; margin: 3px 6px; }")
        .arg(QLatin1String(l.barTop), QLatin1String(l.barBottom), QLatin1String(l.barText),
             QLatin1String(l.hotBack), QLatin1String(l.hotBorder), QLatin1String(l.hotText),
             QLatin1String(l.menuBack), QLatin1String(l.menuText), QLatin1String(l.frame))
        .arg(greyed(l.barText, l.barBottom), greyed(l.menuText, l.menuBack));
}
} // namespace

std::optional<TStyleMenu> StyleMenu(int index) {
    // The bound is the size of kMenuLooks and has to change with it; an index outside 0 to 21
    // gives no style.
    if (index < 0 || index >= 22)
        return std::nullopt;
    const MenuLook& l = kMenuLooks[index];
    return TStyleMenu{QLatin1String(l.styler), QLatin1String(l.style), menuSheet(l)};
}

void AjusterMenuALargeur(QMenuBar* menu, int largeur) {
    if (!menu)
        return;
    // the entries' spacing of the two rules above: 10 pixels each side, 4 when tightened
    constexpr int kEcartParEntree = 2 * (10 - 4);
    // Hidden entries take no room in the bar, so only the visible ones count in the correction
    // below.
    int entrees = 0;
    for (const QAction* a : menu->actions())
        entrees += a->isVisible() ? 1 : 0;
    const bool serre = menu->property("serre").toBool();
    // The test uses the width at normal spacing, whatever the present state. With 8 visible
    // entries and a tightened hint of 404, the normal width is 404 + 8 * 12 = 500: at 480 the bar
    // stays tightened, at 500 it loosens. Comparing 404 itself would loosen the bar at 480, then
    // tighten it again at the next call. The 12 comes from the paddings in menuSheet, so they must
    // change together.
    const int largeurNormale = menu->sizeHint().width() + (serre ? kEcartParEntree * entrees : 0);
    const bool voulu = largeurNormale > largeur;
    // Nothing is restyled while the state holds, which keeps repeated calls cheap.
    if (voulu == serre)
        return;
    menu->setProperty("serre", voulu);
    // A style sheet does not re-evaluate its property selectors when a dynamic property changes;
    // polishing again makes the "serre" rule take effect. The new padding changes the size hint,
    // hence updateGeometry.
    menu->style()->unpolish(menu);
    menu->style()->polish(menu);
    menu->updateGeometry();
    menu->update();
}

void AppliquerStyleMenu(QMenuBar* menu, int index) {
    const auto style = StyleMenu(index);
    // A null menu or an unknown index leaves everything as it was, the previous sheet included.
    if (!menu || !style)
        return;
    // Painting is held back until the properties and the sheet are both in place, so the change
    // shows at once.
    menu->setUpdatesEnabled(false);
    menu->setProperty("styler", style->styler);
    menu->setProperty("menuStyle", style->style);
    menu->setStyleSheet(style->feuilleDeStyle);
    menu->setUpdatesEnabled(true);
}
