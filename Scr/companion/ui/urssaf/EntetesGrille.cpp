#include "companion/ui/urssaf/EntetesGrille.h"

#include <QHeaderView>
#include <QTableView>

namespace sap {

void EntetesEntieres(QTableView* grille) {
    QHeaderView* h = grille->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        grille->setColumnWidth(c, std::max(grille->columnWidth(c), h->sectionSizeHint(c)));
}

} // namespace sap
