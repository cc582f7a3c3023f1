/*
 * Drives the percentage bar of a long filling and decides when its window appears.
 */
#include "sales/ui/FAttente.h"

#include <QProgressBar>

TFrmAttente::TFrmAttente(const QString& texte, QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants..."), texte, parent) {
    setObjectName(QStringLiteral("FrmAttente"));
    AjouterProgression({.total = 100});
    PbProgression()->setFormat(QStringLiteral("%p %"));
}

void TFrmAttente::Avancer(int position) {
    PbProgression()->setValue(position);
    if (position >= kVisibleDes && !isVisible())
        show();
    // Paints at once, since a filling that holds the thread leaves the event loop no turn to do
    // it.
    if (isVisible())
        repaint();
}
