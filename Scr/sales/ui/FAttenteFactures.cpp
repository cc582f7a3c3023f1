/*
 * Sets the title, the counter's label and the object name of the shared export progress window.
 */
#include "sales/ui/FAttenteFactures.h"

TFrmAttenteFactures::TFrmAttenteFactures(QWidget* parent)
    : TFrmAttenteExportProduit(QStringLiteral("Traitement de l'export des documents"),
                               QStringLiteral("Nombre de documents traités"), parent) {
    setObjectName(QStringLiteral("FrmAttenteFactures"));
}
