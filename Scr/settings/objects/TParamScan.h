#pragma once
#include "platform/context/ApplicationContext.h"

// The scanner settings, from the one row of PARAM_SCAN. Each Set only stores its argument.
class TParamScan {
public:
    // Reads the first PARAM_SCAN row; with no row, 300 dots per inch in colour.
    TParamScan();

    int Dpi() const { return FDpi; }
    // Image kind: 0 colour ("Couleur"), 1 grey levels ("Niveau de gris").
    int Intent() const { return FIntent; }

    void SetDpi(int v) { FDpi = v; }
    void SetIntent(int v) { FIntent = v; }

private:
    // The values of an empty table.
    int FDpi = 300;
    int FIntent = 0;
};

// The scanner settings of the run; created eighth by the start-up sequence.
inline TParamScan*& ParamScan = AppContext.parametres.ParamScan;
