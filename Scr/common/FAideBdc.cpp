/*
 * Sets up the shared document look-up for supplier orders and hands back the chosen number and
 * reference, leaving both arguments untouched when ExecuterAide returns false.
 */
#include "common/FAideBdc.h"

#include "common/OptionsFenetres.h"

// A number length of zero or less becomes 15, while a setting of 13 is used as it is.
TFrmAideBdC::TFrmAideBdC(QWidget* parent)
    : TFrmAideDocument(QStringLiteral("Sélection du bon de commande"), QStringLiteral("FOU_BDC"),
                       QStringLiteral("CF"), QStringLiteral("FOU_RAISOC"),
                       {QStringLiteral("N° BdC"), QStringLiteral("Raison Sociale / Nom Prénom"),
                        QStringLiteral("Référence"), QStringLiteral("Date")},
                       OptionsFenetres().FLgNumCF > 0 ? OptionsFenetres().FLgNumCF : 15, parent) {
    setObjectName(QStringLiteral("FrmAideBdC"));
}

bool SelectBdC(QString& numero, QString& reference) {
    TFrmAideBdC dlg;
    if (!ExecuterAide(dlg))
        return false;
    numero = ValeurChoisie(dlg, QStringLiteral("DF_NUM")).toString();
    reference = ValeurChoisie(dlg, QStringLiteral("DF_REF")).toString();
    return true;
}
