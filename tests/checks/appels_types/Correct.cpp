// Builds: the same calls as the misspelled sources beside it, spelled right, so that their
// failure comes from the misspelling alone.
#include "db/procedures/Montants.h"

double MontantCorrect(const QString& numero) {
    return Bdd::CALCUL_MONTANT_FACT({.DF_NUM = numero, .DF_TYPE = QStringLiteral("FA")}).MONTANT;
}
