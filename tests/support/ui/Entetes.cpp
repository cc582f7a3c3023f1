#include "support/ui/Entetes.h"

#include <QHeaderView>
#include <QLabel>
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

QStringList totauxHorsColonne(const QTableView* grille, const std::vector<std::pair<const QLabel*, int>>& totaux) {
    QStringList hors;
    const QHeaderView* h = grille->horizontalHeader();
    QWidget* fenetre = grille->window();
    for (const auto& [total, c] : totaux) {
        const int gauche = grille->viewport()->mapTo(fenetre, QPoint(h->sectionViewportPosition(c), 0)).x();
        const int droite = gauche + h->sectionSize(c);
        const int bord = total->mapTo(fenetre, QPoint(total->width(), 0)).x();
        if (!total->isVisible() || bord <= gauche || bord > droite)
            hors << total->objectName();
    }
    return hors;
}
