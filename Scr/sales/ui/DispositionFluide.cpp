#include "sales/ui/DispositionFluide.h"

#include <QWidget>
#include <algorithm>

DispositionFluide::DispositionFluide(QWidget* parent, int espaceH, int espaceV)
    : QLayout(parent), espaceH_(espaceH), espaceV_(espaceV) {
    setContentsMargins(0, 0, 0, 0);
}

DispositionFluide::~DispositionFluide() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void DispositionFluide::addItem(QLayoutItem* item) {
    items_.append(item);
}

void DispositionFluide::AjouterADroite(QWidget* w) {
    addWidget(w);
    aDroite_ = items_.last();
}

int DispositionFluide::count() const {
    return int(items_.size());
}

QLayoutItem* DispositionFluide::itemAt(int index) const {
    return items_.value(index);
}

QLayoutItem* DispositionFluide::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    if (item == aDroite_)
        aDroite_ = nullptr;
    return item;
}

Qt::Orientations DispositionFluide::expandingDirections() const {
    return {};
}

bool DispositionFluide::hasHeightForWidth() const {
    return true;
}

int DispositionFluide::heightForWidth(int largeur) const {
    return disposer(QRect(0, 0, largeur, 0), false);
}

QSize DispositionFluide::minimumSize() const {
    // The widest control: narrower, the rows would cut it.
    QSize taille;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            taille = taille.expandedTo(item->minimumSize().expandedTo(item->sizeHint()));
    const QMargins m = contentsMargins();
    return taille + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize DispositionFluide::sizeHint() const {
    // Everything on one row.
    int largeur = 0, hauteur = 0, visibles = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        largeur += item->sizeHint().width();
        hauteur = std::max(hauteur, item->sizeHint().height());
        ++visibles;
    }
    const QMargins m = contentsMargins();
    return {largeur + std::max(0, visibles - 1) * espaceH_ + m.left() + m.right(),
            hauteur + m.top() + m.bottom()};
}

void DispositionFluide::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    disposer(rect, true);
}

// Places the items row by row within rect (when appliquer), each centred on its row's height,
// and gives the height they take.
int DispositionFluide::disposer(const QRect& rect, bool appliquer) const {
    const QRect zone = rect.marginsRemoved(contentsMargins());
    struct Place {
        QLayoutItem* item;
        int gauche;
    };
    QList<Place> ligne;
    int x = zone.x(), y = zone.y(), hauteurLigne = 0;
    const auto fermer = [&] {
        if (appliquer)
            for (const Place& p : ligne) {
                const QSize t = p.item->sizeHint();
                p.item->setGeometry(QRect(QPoint(p.gauche, y + (hauteurLigne - t.height()) / 2), t));
            }
        ligne.clear();
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize t = item->sizeHint();
        if (x > zone.x() && x + t.width() > zone.right() + 1) {
            fermer();
            x = zone.x();
            y += hauteurLigne + espaceV_;
            hauteurLigne = 0;
        }
        const int gauche = item == aDroite_ ? std::max(x, zone.right() + 1 - t.width()) : x;
        ligne.append({item, gauche});
        x = gauche + t.width() + espaceH_;
        hauteurLigne = std::max(hauteurLigne, t.height());
    }
    fermer();
    const QMargins m = contentsMargins();
    return y + hauteurLigne - zone.y() + m.top() + m.bottom();
}
