/*
 * Turns the layout's stored colours, fonts and frame styles into what Qt draws on the preview.
 * Text is measured with the same fonts as PoliceApercu gives, so computed widths agree with the
 * preview. TCadreApercu only keeps a style and repaints when it changes; the drawing itself is in
 * DessinerCadre, which works on any painter.
 */
#include "setup/ui/ApercuEntete.h"

#include "platform/report/ReportColor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace {
constexpr TColor kSysteme = 0xFF000000;
} // namespace

QColor CouleurEcran(TColor c) {
    if (c == kClNone)
        return Qt::transparent;
    // A top byte of 0xFF marks a system colour, whose low byte is its index: 0xFF000005 gives the
    // palette's Base colour. Indexes not listed fall back to the window text colour.
    if ((c & kSysteme) == kSysteme) {
        const QPalette p = QApplication::palette();
        switch (c & 0xFF) {
        case 5: // clWindow
            return p.color(QPalette::Base);
        case 8: // clWindowText
            return p.color(QPalette::WindowText);
        case 15: // clBtnFace
            return p.color(QPalette::Button);
        case 18: // clBtnText
            return p.color(QPalette::ButtonText);
        default:
            return p.color(QPalette::WindowText);
        }
    }
    return rpt::fromTColor(c);
}

// Not a full inverse of CouleurEcran: a system colour shown on screen comes back as a fixed
// colour, without its system index.
TColor CouleurLayout(const QColor& c) {
    if (c.alpha() == 0)
        return kClNone;
    return rpt::toTColor(c);
}

QFont PoliceApercu(const QString& nom, int taille, bool gras, bool italique, bool souligne) {
    QFont f(nom.isEmpty() ? QStringLiteral("Arial") : nom);
    // Points at 96 dots per inch, whatever the screen.
    f.setPixelSize(qMax(1, qRound(taille * 96.0 / 72.0)));
    f.setBold(gras);
    f.setItalic(italique);
    f.setUnderline(souligne);
    return f;
}

QFont PoliceApercu(const ElementEntete& e) {
    return PoliceApercu(e.FontName, e.FontSize, e.Bold, e.Italic, e.Underline);
}

QFont PoliceApercu(const StyleCadre& s) {
    // A style without a positive size is drawn at 9 points.
    return PoliceApercu(s.FontName, s.FontSize > 0 ? s.FontSize : 9, s.Bold, s.Italic, s.Underline);
}

QSize MesurerTexte(const QString& texte, const QFont& police) {
    const QFontMetrics m(police);
    // The oversized rectangle keeps the text from being constrained; line breaks in the text still
    // count towards the height.
    return m.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, texte).size();
}

int LargeurTexteApercu(const QString& texte, const ElementEntete& police) {
    return MesurerTexte(texte, PoliceApercu(police)).width();
}

TCadreApercu::TCadreApercu(QWidget* parent, const char* nom) : QWidget(parent) {
    setObjectName(QLatin1String(nom));
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

void TCadreApercu::SetStyle(const StyleCadre& style) {
    style_ = style;
    update();
}

void TCadreApercu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A one-pixel outline is drawn one pixel past the rectangle's right and bottom, so the
    // rectangle is shrunk to keep those sides inside the widget.
    DessinerCadre(p, rect().adjusted(0, 0, -1, -1), style_);
}

void DessinerCadre(QPainter& p, const QRect& r, const StyleCadre& s) {
    p.setRenderHint(QPainter::Antialiasing, s.CoinsArrondis);
    static const Qt::BrushStyle trames[] = {Qt::NoBrush,          Qt::NoBrush,      Qt::CrossPattern,
                                            Qt::DiagCrossPattern, Qt::BDiagPattern, Qt::FDiagPattern,
                                            Qt::HorPattern,       Qt::SolidPattern, Qt::VerPattern};
    static const Qt::PenStyle bordures[] = {Qt::SolidLine,   Qt::NoPen,   Qt::DashLine,
                                            Qt::DashDotLine, Qt::DotLine, Qt::SolidLine};
    const int rayon = s.CoinsArrondis ? 8 : 0;
    // The background is painted first in its own pass, because a pattern brush fills only its
    // lines and lets this colour show between them.
    if (s.Fond != kClNone) {
        p.setPen(Qt::NoPen);
        p.setBrush(CouleurEcran(s.Fond));
        p.drawRoundedRect(r, rayon, rayon);
    }
    // A pattern number out of range means no pattern, and a border number out of range means a
    // solid line, so the tables are not read past their ends.
    const Qt::BrushStyle trame = s.Trame >= 0 && s.Trame <= 8 ? trames[s.Trame] : Qt::NoBrush;
    const Qt::PenStyle bordure = s.Bordure >= 0 && s.Bordure <= 5 ? bordures[s.Bordure] : Qt::SolidLine;
    p.setBrush(trame == Qt::NoBrush || s.CouleurTrame == kClNone
                   ? QBrush()
                   : QBrush(CouleurEcran(s.CouleurTrame), trame));
    p.setPen(bordure == Qt::NoPen ? QPen(Qt::NoPen) : QPen(CouleurEcran(s.CouleurBordure), 1, bordure));
    p.drawRoundedRect(r, rayon, rayon);
}
