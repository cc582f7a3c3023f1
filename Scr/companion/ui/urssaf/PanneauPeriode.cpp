/*
 * Builds the period band and returns its widgets in a plain struct of pointers.
 */
#include "companion/ui/urssaf/PanneauPeriode.h"

#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace sap {

// Qt's parent links own the widgets: the band belongs to the given parent and the rest to the
// band, so copies of the struct free nothing. No signal is connected here; the caller has to
// connect the button and read the dates.
PanneauPeriode CreerPanneauPeriode(QWidget* parent, const QString& libelle) {
    PanneauPeriode p;
    p.panneau = new QWidget(parent);
    p.panneau->setObjectName(QStringLiteral("PnlPeriode"));
    auto* h = new QHBoxLayout(p.panneau);
    h->setContentsMargins(0, 0, 0, 0);
    p.debut = new TPlannerDatePicker(p.panneau);
    p.debut->setObjectName(QStringLiteral("EdDateDebut"));
    p.fin = new TPlannerDatePicker(p.panneau);
    p.fin->setObjectName(QStringLiteral("EdDateFin"));
    for (TPlannerDatePicker* d : {p.debut, p.fin}) {
        d->setFixedWidth(120);
        SaisieDateControlee(d);
    }
    p.rechercher = Bouton(p.panneau, "BtnRechercher", QStringLiteral("Rechercher")).minimum(100, 28);
    p.rechercher->setProperty("role", QStringLiteral("verreListe"));
    h->addWidget(new QLabel(libelle, p.panneau));
    h->addWidget(p.debut);
    h->addWidget(new QLabel(QStringLiteral("au"), p.panneau));
    h->addWidget(p.fin);
    h->addWidget(p.rechercher);
    // Takes up the spare width, which keeps the widgets together on the left.
    h->addStretch();
    return p;
}

} // namespace sap
