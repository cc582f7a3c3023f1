#pragma once
#include "setup/core/EnteteEdition.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QWidget>

// What the header designer draws its preview with: the fonts and colours of the layout, the
// measure of a text, the framed blocks.

// A colour of the layout on the screen: the system colours by the palette, "clNone" transparent.
QColor CouleurEcran(TColor couleur);
TColor CouleurLayout(const QColor& couleur);
// The font of an element, its size in points at the preview's 96 dots per inch.
QFont PoliceApercu(const QString& nom, int taille, bool gras, bool italique, bool souligne);
QFont PoliceApercu(const ElementEntete& e);
QFont PoliceApercu(const StyleCadre& s);
// MesurerTexte: the width and height in pixels of the text drawn in the font, tabs expanded.
QSize MesurerTexte(const QString& texte, const QFont& police);
// The width of a text in an element's font, for the default layout.
int LargeurTexteApercu(const QString& texte, const ElementEntete& police);

// A framed block of the preview (a row of the reference table, the client address, the paid
// stamp, the mentions): drawn as its style says, with its controls inside.
class TCadreApercu : public QWidget {
    Q_OBJECT
public:
    TCadreApercu(QWidget* parent, const char* nom);
    const StyleCadre& Style() const { return style_; }
    void SetStyle(const StyleCadre& style);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    StyleCadre style_;
};
// Draws a framed block in the rectangle.
void DessinerCadre(class QPainter& p, const QRect& r, const StyleCadre& style);
