#include "companion/ui/urssaf/EntetesGrille.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace sap {

void EntetesEntieres(QTableView* grille) {
    QHeaderView* h = grille->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        grille->setColumnWidth(c, std::max(grille->columnWidth(c), h->sectionSizeHint(c)));
}

void ColonneAuMoins(QTableView* grille, int colonne, const QString& gabarit) {
    grille->setColumnWidth(colonne, std::max(grille->columnWidth(colonne),
                                             grille->fontMetrics().horizontalAdvance(gabarit) + 12));
}

} // namespace sap
