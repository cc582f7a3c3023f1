#include "companion/ui/FHSaisieCode.h"

#include <QAction>

namespace sap {

TFrmHSaisieCode::TFrmHSaisieCode(QWidget* parent) : TFenetreSaisie(parent) {
    setObjectName(QStringLiteral("FrmHSaisieCode"));
    Titre(QStringLiteral("Titre"));
    Menu({{ActSauvegarder, ActAnnuler}});
    EchapFerme(Fermeture::Close);
    resize(520, 300);
}

} // namespace sap
