#include "settings/objects/TParamScan.h"

#include "settings/objects/LigneParametres.h"

TParamScan::TParamScan() {
    LigneParametres l(QStringLiteral("SELECT DPI, INTENT FROM PARAM_SCAN"));
    if (l.Vide())
        return; // the values of an empty table
    FDpi = l.Entier("DPI");
    FIntent = l.Entier("INTENT");
}
