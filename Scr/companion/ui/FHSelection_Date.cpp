#include "companion/ui/FHSelection_Date.h"

#include "common/ui/RelierGarde.h"

#include <QAction>

namespace sap {

TFrmHSelection_Date::TFrmHSelection_Date(QWidget* parent) : TFenetreCompagnon(parent) {
    setObjectName(QStringLiteral("FrmHSelection_Date"));
    Titre(QStringLiteral("Sélection"));
    ActAnnuler = CreerAction("ActAnnuler", QStringLiteral("ANNULER"), QStringLiteral("icone-annuler-black"),
                             QKeySequence(Qt::CTRL | Qt::Key_A));
    ActValider = CreerAction("ActValider", QStringLiteral("VALIDER"), QStringLiteral("icone-valider-black"));
    Menu({{ActValider, ActAnnuler}});
    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { ActAnnulerExecute(); });
    EchapAppelle([this] { ActAnnuler->trigger(); });
    resize(520, 300);
}

void TFrmHSelection_Date::ActAnnulerExecute() {
    reject();
}

} // namespace sap
