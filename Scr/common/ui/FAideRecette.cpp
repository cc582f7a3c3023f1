#include "common/ui/FAideRecette.h"

TFrmAideRecette::TFrmAideRecette(QWidget* parent)
    : TFrmAidePiece(QStringLiteral("Sélectionner la recette à rattacher"), QStringLiteral("RECETTE"),
                    QStringLiteral("RC"), QStringLiteral("N° recette"), parent) {
    setObjectName(QStringLiteral("FrmAideRecette"));
}

std::optional<TChoixPiece> SelectRecette() {
    TFrmAideRecette dlg;
    return ChoisirPiece(dlg, QStringLiteral("RC_REF"));
}
