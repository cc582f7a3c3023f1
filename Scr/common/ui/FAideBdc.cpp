#include "common/ui/FAideBdc.h"

#include "common/ui/OptionsFenetres.h"

TFrmAideBdC::TFrmAideBdC(QWidget* parent)
    : TFrmAideDocument(QStringLiteral("Sélection du bon de commande"), QStringLiteral("FOU_BDC"),
                       QStringLiteral("CF"), QStringLiteral("FOU_RAISOC"),
                       {QStringLiteral("N° BdC"), QStringLiteral("Raison Sociale / Nom Prénom"),
                        QStringLiteral("Référence"), QStringLiteral("Date")},
                       OptionsFenetres().FLgNumCF > 0 ? OptionsFenetres().FLgNumCF : 15, parent) {
    setObjectName(QStringLiteral("FrmAideBdC"));
}

std::optional<TChoixDocument> SelectBdC() {
    TFrmAideBdC dlg;
    return ChoisirDocument(dlg);
}
