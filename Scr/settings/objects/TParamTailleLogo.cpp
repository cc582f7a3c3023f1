/*
 * Copies the logo size options and the logo path from the first PARAM_TAILLE_LOGO row; without a
 * row the members keep their initial values.
 */
#include "settings/objects/TParamTailleLogo.h"

#include "settings/objects/LigneParametres.h"

TParamTailleLogo::TParamTailleLogo() {
    LigneParametres l(QStringLiteral(
        "SELECT FORCER_TAILLE, LOGO_WIDTH, LOGO_HEIGHT, CHEMIN_LOGO_ORIGINE FROM PARAM_TAILLE_LOGO"));
    if (l.Vide())
        return; // the values of an empty table
    FForcerTaille = l.Flag("FORCER_TAILLE");
    FLogoWidth = l.Entier("LOGO_WIDTH");
    FLogoHeight = l.Entier("LOGO_HEIGHT");
    FCheminLogoOrigine = l.Texte("CHEMIN_LOGO_ORIGINE");
}
