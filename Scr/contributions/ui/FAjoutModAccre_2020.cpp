#include "contributions/ui/FAjoutModAccre_2020.h"

#include "contributions/core/MAccre_2020.h"

QPointer<TFrmAjoutModAccre_2020> FrmAjoutModAccre_2020;

TFrmAjoutModAccre_2020::TFrmAjoutModAccre_2020(TMdAccreBase* md, QWidget* parent)
    : TFrmAjoutModACCREBase(
          md, QStringLiteral("FrmAjoutModAccre_2020"),
          QStringLiteral("Ajout/Modification des taux de l'ACCRE selon votre activité déclarée"),
          QStringLiteral("ACRE (Activités de services)"), 1, false, parent) {}
