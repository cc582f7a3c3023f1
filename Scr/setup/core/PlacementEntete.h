#pragma once
#include <QPoint>
#include <QString>
#include <array>
#include <optional>

// The header designer's page preview: millimetres and preview pixels, the checks of the element
// dialogs, and the rules of placing with the mouse and of spreading the reference columns.

// Pixels of the preview per millimetre (96 per inch).
inline constexpr double kPixelsParMm = 3.7795275591;
// Millimetres typed in a dialog become pixels, truncated toward zero.
int PixelsDepuisMm(double mm);
double MmDepuisPixels(int pixels);
// "12,35 mm" of the value panel, rounded to two decimals.
QString TexteMm(int pixels);
// The element dialogs refuse a place the header cannot print: Y above 100 mm, X above 210 mm.
std::optional<QString> ControlePositionElement(double yMm, double xMm);

// A frame or an image on the preview: its place in its parent, its size (negative while the
// pointer drags an edge past the opposite one).
struct CadreApercu {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const CadreApercu&) const = default;
};
// Where a point of a control of that size falls: 4 top-left, 0 top, 5 top-right, 3 right,
// 6 bottom-right, 1 bottom, 7 bottom-left, 2 left (the 5-pixel borders), 8 inside (a move), 9
// outside.
int ZoneCadre(QPoint point, int largeur, int hauteur);
// The frame once the pointer moved by delta with the edge or corner of the zone held (the top
// and left edges keep the opposite edge where it is); a move for zone 8, nothing for zone 9.
CadreApercu DeplacerCadre(const CadreApercu& cadre, int zone, QPoint delta);
// The frame at the release: a negative width or height turned over.
CadreApercu RetournerCadre(const CadreApercu& cadre);
// The size of a label that Shift and the pointer resize: each of the width and height asked for
// only when above 20 pixels.
std::pair<int, int> TailleEtiquette(int largeur, int hauteur, int largeurVisee, int hauteurVisee);

// The sample value measured for the number column, by the invoice numbers' length.
QString ExempleNumeroReference(int longueurNumero);
// The lefts of the five reference columns spread over a row: with n visible columns whose widths
// add up to S, when the row width R plus 3 (n + 1) reaches S, a gap of (R - S) / (n + 1)
// (truncated) before each; otherwise, or with no column visible, nothing moves (nullopt).
std::optional<std::array<int, 5>> GauchesColonnesReference(const std::array<int, 5>& largeurs,
                                                           const std::array<bool, 5>& visibles,
                                                           int largeurLigne);
