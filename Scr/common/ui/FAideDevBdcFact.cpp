#include "common/ui/FAideDevBdcFact.h"

#include "settings/objects/TPrefixe.h"

int LongueurNumeroDocument() {
    // the invoice number length serves every type, when it is one of the known ones
    const int lg = ParamPref->LgNumFA();
    return (lg == 8 || lg == 13 || lg == 15) ? lg : 15;
}

TFrmAideDevBdcFact::TFrmAideDevBdcFact(const QString& type, QWidget* parent)
    : TFrmAideDocument(QStringLiteral("Aide devis"), QStringLiteral("FACTDEV"), type,
                       QStringLiteral("CLI_RAISOC"),
                       {QStringLiteral("N° Devis"), QStringLiteral("Raison Sociale / Nom prénom"),
                        QStringLiteral("Référence"), QStringLiteral("Date")},
                       LongueurNumeroDocument(), parent) {
    setObjectName(QStringLiteral("FrmAideDevBdcFact"));
}

std::optional<TChoixDocument> SelectDevBdcFact(const QString& type) {
    TFrmAideDevBdcFact dlg(type);
    return ChoisirDocument(dlg);
}
