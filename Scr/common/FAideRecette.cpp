/*
 * Sets up the shared look-up dialog for receipts and copies the chosen row's year, number and
 * reference out only when ExecuterAide succeeds; otherwise the caller's variables keep their
 * values.
 */
#include "common/FAideRecette.h"

TFrmAideRecette::TFrmAideRecette(QWidget* parent)
    : TFrmAidePiece(QStringLiteral("Sélectionner la recette à rattacher"), QStringLiteral("RECETTE"),
                    QStringLiteral("RC"), QStringLiteral("N° recette"), parent) {
    setObjectName(QStringLiteral("FrmAideRecette"));
}

bool SelectRecette(int& exercice, int& numero, QString& reference) {
    TFrmAideRecette dlg;
    if (!ExecuterAide(dlg))
        return false;
    exercice = ValeurChoisie(dlg, QStringLiteral("ID_EXERCICE")).toInt();
    numero = ValeurChoisie(dlg, QStringLiteral("ID")).toInt();
    reference = ValeurChoisie(dlg, QStringLiteral("RC_REF")).toString();
    return true;
}
