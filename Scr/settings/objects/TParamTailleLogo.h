#pragma once
#include "platform/context/ApplicationContext.h"

#include <QString>

// The size of the company logo, from the one row of PARAM_TAILLE_LOGO. Each Set only stores its
// argument.
class TParamTailleLogo {
public:
    // Reads the first PARAM_TAILLE_LOGO row; with no row, a free size of 150 by 300 pixels.
    TParamTailleLogo();

    // The logo is printed at the size of the user's choice.
    bool ForcerTaille() const { return FForcerTaille; }
    int LogoWidth() const { return FLogoWidth; }
    int LogoHeight() const { return FLogoHeight; }
    const QString& CheminLogoOrigine() const { return FCheminLogoOrigine; }

    void SetForcerTaille(bool v) { FForcerTaille = v; }
    void SetLogoWidth(int v) { FLogoWidth = v; }
    void SetLogoHeight(int v) { FLogoHeight = v; }
    void SetCheminLogoOrigine(const QString& v) { FCheminLogoOrigine = v; }

private:
    // The values of an empty table.
    bool FForcerTaille = false;
    int FLogoWidth = 150;
    int FLogoHeight = 300;
    QString FCheminLogoOrigine;
};

// The logo size of the run; created tenth by the start-up sequence.
inline TParamTailleLogo*& ParamTailleLogo = AppContext.parametres.ParamTailleLogo;
