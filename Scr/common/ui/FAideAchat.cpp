#include "common/ui/FAideAchat.h"

TFrmAideAchat::TFrmAideAchat(QWidget* parent)
    : TFrmAidePiece(QStringLiteral("Selectionner la dépense à rattacher"), QStringLiteral("ACHAT"),
                    QStringLiteral("AC"), QStringLiteral("N° achat"), parent) {
    setObjectName(QStringLiteral("FrmAideAchat"));
}

std::optional<TChoixPiece> SelectAchat() {
    TFrmAideAchat dlg;
    return ChoisirPiece(dlg, QStringLiteral("AC_REF"));
}
