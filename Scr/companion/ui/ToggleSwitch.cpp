#include "companion/ui/ToggleSwitch.h"

#include <QPainter>
#include <QPainterPath>

namespace sap {
namespace {
constexpr int tsLargeurRail = 40;
constexpr int tsHauteurRail = 20;
constexpr int tsEcart = 8;
const QColor tsAccent(0xCB, 0x75, 0x75);
const QColor tsGris(0xA6, 0xA6, 0xA6);
const QColor tsGrisClair(0xF5, 0xF5, 0xF5);
} // namespace

TToggleSwitch::TToggleSwitch(const QString& actif, const QString& inactif, QWidget* parent)
    : QAbstractButton(parent), actif_(actif), inactif_(inactif) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleDescription(inactif_);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        setAccessibleDescription(on ? actif_ : inactif_);
        update();
    });
}

QSize TToggleSwitch::sizeHint() const {
    const QFontMetrics fm(font());
    const int texte = std::max(fm.horizontalAdvance(actif_), fm.horizontalAdvance(inactif_));
    return {tsLargeurRail + tsEcart + texte + 2, std::max(tsHauteurRail + 4, fm.height() + 4)};
}

void TToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QRectF rail(1, (height() - tsHauteurRail) / 2.0, tsLargeurRail, tsHauteurRail);
    p.setPen(QPen(!isEnabled() ? tsGris : on ? tsAccent : tsGris, hasFocus() ? 2 : 1));
    p.setBrush(isEnabled() ? QColor(Qt::white) : tsGrisClair);
    p.drawRoundedRect(rail, tsHauteurRail / 2.0, tsHauteurRail / 2.0);
    const qreal d = tsHauteurRail - 6;
    const QRectF pouce(on ? rail.right() - 3 - d : rail.left() + 3, rail.top() + 3, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(!isEnabled() ? tsGris.lighter(120) : on ? tsAccent : tsGris);
    p.drawEllipse(pouce);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(QRectF(rail.right() + tsEcart, 0, width() - rail.right() - tsEcart, height()),
               Qt::AlignVCenter | Qt::AlignLeft, Legende());
}

} // namespace sap
