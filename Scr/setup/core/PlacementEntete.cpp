/*
 * Holds the arithmetic of the header preview, with no widget and no stored state: each function
 * works from its arguments alone. A mouse drag goes through three of them in turn. ZoneCadre tells
 * which edge or corner was gripped, DeplacerCadre applies the pointer's movement to the frame for
 * that zone, and RetournerCadre makes the sizes positive at the release. The rest converts units,
 * checks typed positions and spreads the reference columns.
 */
#include "setup/core/PlacementEntete.h"

#include "common/core/UPaiCom1.h"

#include <QLocale>
#include <QRect>
#include <cmath>
#include <cstdlib>

// Truncation makes the round trip lossy: 10 mm is 37.795 pixels and becomes 37, which
// MmDepuisPixels turns back into about 9.79 mm.
int PixelsDepuisMm(double mm) {
    return int(std::trunc(mm * kPixelsParMm));
}

double MmDepuisPixels(int pixels) {
    return pixels / kPixelsParMm;
}

QString TexteMm(int pixels) {
    return QLocale(QLocale::French).toString(arrondi(MmDepuisPixels(pixels), 2), 'f', 2) +
           QStringLiteral(" mm");
}

// The limits themselves are accepted: 100 and 210 pass. Y is tested first, so when both are too
// large the message names 100 mm.
std::optional<QString> ControlePositionElement(double yMm, double xMm) {
    const auto refus = [](int limite) {
        return QStringLiteral("Si vous saisissez une valeur supérieure à %1 mm, l'élément ne pourra pas être "
                              "imprimé dans l'entête du document")
            .arg(limite);
    };
    if (yMm > 100)
        return refus(100);
    if (xMm > 210)
        return refus(210);
    return std::nullopt;
}

// On a control only a few pixels wide or high the rectangles overlap and the first match wins.
// With w = 8, a point at x = 4, y = 0 lies in both top corners and gives 4.
int ZoneCadre(QPoint p, int w, int h) {
    if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
        return 9;
    // Each rectangle holds its top-left corner, not its bottom-right one; tested in this order.
    const struct {
        QRect r;
        int zone;
    } zones[] = {
        {QRect(QPoint(0, 0), QPoint(5, 5)), 4},         {QRect(QPoint(5, 0), QPoint(w - 10, 5)), 0},
        {QRect(QPoint(w - 5, 0), QPoint(w, 5)), 5},     {QRect(QPoint(w - 5, 5), QPoint(w, h - 10)), 3},
        {QRect(QPoint(w - 5, h - 5), QPoint(w, h)), 6}, {QRect(QPoint(5, h - 5), QPoint(w - 10, h)), 1},
        {QRect(QPoint(0, h - 5), QPoint(5, h)), 7},     {QRect(QPoint(0, 5), QPoint(5, h - 10)), 2},
    };
    for (const auto& z : zones) {
        const QRect& r = z.r; // QRect(topLeft, bottomRight) holds bottomRight: stop before it
        if (p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom())
            return z.zone;
    }
    return 8;
}

CadreApercu DeplacerCadre(const CadreApercu& c, int zone, QPoint d) {
    CadreApercu r = c;
    // Position and size change by opposite amounts, so y + h stays constant. With y = 10, h = 50
    // and a move of 5, the frame becomes y = 15, h = 45 and its bottom stays at 60.
    const auto haut = [&] {
        r.y += d.y();
        r.h -= d.y();
    };
    const auto gauche = [&] {
        r.x += d.x();
        r.w -= d.x();
    };
    switch (zone) {
    case 0:
        haut();
        break;
    case 1:
        r.h += d.y();
        break;
    case 2:
        gauche();
        break;
    case 3:
        r.w += d.x();
        break;
    case 4:
        haut();
        gauche();
        break;
    case 5:
        haut();
        r.w += d.x();
        break;
    case 6:
        r.w += d.x();
        r.h += d.y();
        break;
    case 7:
        gauche();
        r.h += d.y();
        break;
    case 8:
        r.x += d.x();
        r.y += d.y();
        break;
    default:
        break;
    }
    return r;
}

// A frame with x = 50 and w = -30 becomes x = 20 and w = 30, covering the same 20 to 50 span.
CadreApercu RetournerCadre(const CadreApercu& c) {
    CadreApercu r = c;
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

std::pair<int, int> TailleEtiquette(int largeur, int hauteur, int largeurVisee, int hauteurVisee) {
    return {largeurVisee > 20 ? largeurVisee : largeur, hauteurVisee > 20 ? hauteurVisee : hauteur};
}

// Each sample has exactly as many characters as the length asked for; any other length gives an
// empty string.
QString ExempleNumeroReference(int longueur) {
    switch (longueur) {
    case 8:
        return QStringLiteral("FA-99999");
    case 13:
        return QStringLiteral("FA-AAAA-99999");
    case 15:
        return QStringLiteral("FA-MMAAAA-99999");
    default:
        return QString();
    }
}

std::optional<std::array<int, 5>> GauchesColonnesReference(const std::array<int, 5>& largeurs,
                                                           const std::array<bool, 5>& visibles,
                                                           int largeurLigne) {
    int n = 0, somme = 0;
    for (size_t i = 0; i < 5; ++i)
        if (visibles[i]) {
            ++n;
            somme += largeurs[i];
        }
    if (n == 0 || largeurLigne + 3 * (n + 1) < somme)
        return std::nullopt;
    // With visible widths 100 and 80 in a row of 300, the gap is 120 / 3 = 40 and the lefts are 40
    // and 180. The tolerance tested above lets the gap fall to -3: a row of 174 gives -6 / 3 = -2,
    // so neighbours overlap by 2 pixels.
    const int ecart = (largeurLigne - somme) / (n + 1); // truncated toward zero
    std::array<int, 5> gauches{};
    int suivante = ecart;
    for (size_t i = 0; i < 5; ++i) {
        // A hidden column keeps 0 in the result, so callers must check visibles before using a
        // left.
        if (!visibles[i])
            continue;
        gauches[i] = suivante;
        suivante += largeurs[i] + ecart;
    }
    return gauches;
}
