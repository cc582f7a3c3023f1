/*
 * Sets up the shared look-up dialog for expenses and copies the chosen row's year, number and
 * reference out only when ExecuterAide succeeds; otherwise the caller's variables keep their
 * values.
 */
#include "common/FAideAchat.h"

TFrmAideAchat::TFrmAideAchat(QWidget* parent)
    : TFrmAidePiece(QStringLiteral("Selectionner la dépense à rattacher"), QStringLiteral("ACHAT"),
                    QStringLiteral("AC"), QStringLiteral("N° achat"), parent) {
    setObjectName(QStringLiteral("FrmAideAchat"));
}

bool SelectAchat(int& exercice, int& numero, QString& reference) {
    TFrmAideAchat dlg;
    if (!ExecuterAide(dlg))
        return false;
    exercice = ValeurChoisie(dlg, QStringLiteral("ID_EXERCICE")).toInt();
    numero = ValeurChoisie(dlg, QStringLiteral("ID")).toInt();
    reference = ValeurChoisie(dlg, QStringLiteral("AC_REF")).toString();
    return true;
}
