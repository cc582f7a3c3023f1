#include "contributions/ui/FACCRE_2020.h"

#include "common/ui/FormOpener.h"
#include "contributions/core/MAccre_2020.h"
#include "contributions/ui/FAjoutModAccre_2020.h"

QPointer<TFrmACCRE_2020> FrmACCRE_2020;

TFrmACCRE_2020::TFrmACCRE_2020(QWidget* parent)
    : TFrmAccreBase(new TMdAccre_2020, QStringLiteral("FrmACCRE_2020"), {QStringLiteral("Première année")},
                    parent) {}

void TFrmACCRE_2020::OuvrirDialogue() {
    CreerFicheSelect(FrmAjoutModAccre_2020, [this] { return new TFrmAjoutModAccre_2020(MdAccre()); });
}
