#include "support/ui/Entetes.h"

#include <QHeaderView>
#include <QTableView>

namespace {
// The width a heading needs, as the header itself measures it.
struct MesureEntete : QHeaderView {
    static int largeur(const QHeaderView* h, int colonne) {
        return (h->*(&MesureEntete::sectionSizeFromContents))(colonne).width();
    }
};
} // namespace

QStringList entetesCoupees(QWidget* fenetre) {
    QStringList coupees;
    for (QTableView* g : fenetre->findChildren<QTableView*>()) {
        if (!g->isVisibleTo(fenetre) || !g->model())
            continue;
        QHeaderView* h = g->horizontalHeader();
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c) && MesureEntete::largeur(h, c) > g->columnWidth(c))
                coupees << g->objectName() + QStringLiteral(": ") +
                               g->model()->headerData(c, Qt::Horizontal).toString();
    }
    return coupees;
}
