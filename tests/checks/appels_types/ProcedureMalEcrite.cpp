// Must not build: no procedure CALCUL_MONTANT_FAKT in signatures.txt.
#include "db/procedures/Montants.h"

double MontantProcedureMalEcrite(const QString& numero) {
    return Bdd::CALCUL_MONTANT_FAKT({.DF_NUM = numero, .DF_TYPE = QStringLiteral("FA")}).MONTANT;
}
