// Must not build: CALCUL_MONTANT_FACT has no input DF_NUMM.
#include "db/procedures/Montants.h"

double MontantEntreeMalEcrite(const QString& numero) {
    return Bdd::CALCUL_MONTANT_FACT({.DF_NUMM = numero, .DF_TYPE = QStringLiteral("FA")}).MONTANT;
}
