#include "companion/ui/FAjoutDataRef.h"

#include "common/ui/RelierGarde.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sap {

bool EntreeDansTexte(QWidget* focus) {
    if (auto* t = qobject_cast<QTextEdit*>(focus))
        return !t->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(focus))
        return !p->isReadOnly();
    return false;
}

TFrmAjoutDataRef::TFrmAjoutDataRef(QWidget* parent) : TFenetreSaisie(parent) {
    setObjectName(QStringLiteral("FrmAjoutDataRef"));
    Titre(QStringLiteral("FrmAjoutDataRef"));
    Menu({{ActSauvegarder, ActAnnuler}, {ActFermer}});
    RelierGarde(ActFermer, &QAction::triggered, this, [this] { ActFermerExecute(); });
    RelierGarde(ActSauvegarder, &QAction::triggered, this, [this] { ActSauvegarderExecute(); });
    EntreeValide([this] { ActSauvegarder->trigger(); },
                 [this](QWidget* focus) { return !sansTouches_ && !EntreeDansTexte(focus); });
    // Taken in every case, so that the dialog's own Escape never closes a window that keeps it.
    EchapAppelle([this] {
        if (!sansTouches_)
            close();
    });
    resize(820, 520);
}

void TFrmAjoutDataRef::ActFermerExecute() {
    close();
}

void TFrmAjoutDataRef::ActSauvegarderExecute() {
    setResult(0);
}

} // namespace sap
