#pragma once
#include <QString>

class QAbstractButton;

// Colours are Windows values 0x00BBGGRR, as the settings and the forms store them.
namespace CouleursBouton {
inline constexpr unsigned kAccent = 0x8E12E7;       // resting colour of the OK buttons
inline constexpr unsigned kAccentSurvol = 0x8E12D7; // the same under the mouse
inline constexpr unsigned kGrisClair = 0xE0E0E0;    // resting colour of Oui / Non / Valider / Annuler
inline constexpr unsigned kGrisMoyen = 0xA6A6A6;    // the same under the mouse
} // namespace CouleursBouton

// "#rrggbb" of a Windows colour value.
QString CouleurHtml(unsigned couleur);

// The style sheet of a glass button in a colour: a palette colour fills the button with white
// text; any other colour gives a white button outlined in that colour with blue text.
QString StyleBoutonVerre(unsigned couleur);

void ColorerBouton(QAbstractButton* bouton, unsigned couleur);

// Gives the button its resting colour now, and the hover colour while the mouse is over it.
void ColorerBoutonSurvol(QAbstractButton* bouton, unsigned repos, unsigned survol);
