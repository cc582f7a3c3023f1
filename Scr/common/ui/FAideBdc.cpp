#include "common/ui/FAideBdc.h"

#include "settings/objects/TPrefixe.h"

TFrmAideBdC::TFrmAideBdC(QWidget* parent)
    : TFrmAideDocument(QStringLiteral("Sélection du bon de commande"), QStringLiteral("FOU_BDC"),
                       QStringLiteral("CF"), QStringLiteral("FOU_RAISOC"),
                       {QStringLiteral("N° BdC"), QStringLiteral("Raison Sociale / Nom Prénom"),
                        QStringLiteral("Référence"), QStringLiteral("Date")},
                       ParamPref->LgNumCF() > 0 ? ParamPref->LgNumCF() : 15, parent) {
    setObjectName(QStringLiteral("FrmAideBdC"));
}

std::optional<TChoixDocument> SelectBdC() {
    TFrmAideBdC dlg;
    return ChoisirDocument(dlg);
}
