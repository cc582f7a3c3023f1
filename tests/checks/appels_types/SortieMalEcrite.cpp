// Must not build: CALCUL_MONTANT_FACT has no output MONTANTT.
#include "db/procedures/Montants.h"

double MontantSortieMalEcrite(const QString& numero) {
    return Bdd::CALCUL_MONTANT_FACT({.DF_NUM = numero, .DF_TYPE = QStringLiteral("FA")}).MONTANTT;
}
