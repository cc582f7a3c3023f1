/*
 * Sets up the shared document look-up for the type code given by the caller and hands back the
 * chosen number and reference; both arguments stay untouched when ExecuterAide returns false.
 */
#include "common/FAideDevBdcFact.h"

#include "common/OptionsFenetres.h"

namespace {
// Lengths other than 8, 13 and 15 become 15: a setting of 13 stays 13, while 10 or 0 gives 15.
int aideDevNumLength() {
    // the invoice number length serves every type, when it is one of the known ones
    const int lg = OptionsFenetres().FLgNumFA;
    return (lg == 8 || lg == 13 || lg == 15) ? lg : 15;
}
} // namespace

TFrmAideDevBdcFact::TFrmAideDevBdcFact(const QString& type, QWidget* parent)
    : TFrmAideDocument(QStringLiteral("Aide devis"), QStringLiteral("FACTDEV"), type,
                       QStringLiteral("CLI_RAISOC"),
                       {QStringLiteral("N° Devis"), QStringLiteral("Raison Sociale / Nom prénom"),
                        QStringLiteral("Référence"), QStringLiteral("Date")},
                       aideDevNumLength(), parent) {
    setObjectName(QStringLiteral("FrmAideDevBdcFact"));
}

bool SelectDevBdcFact(const QString& type, QString& numero, QString& reference) {
    TFrmAideDevBdcFact dlg(type);
    if (!ExecuterAide(dlg))
        return false;
    numero = ValeurChoisie(dlg, QStringLiteral("DF_NUM")).toString();
    reference = ValeurChoisie(dlg, QStringLiteral("DF_REF")).toString();
    return true;
}
