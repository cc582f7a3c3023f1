#include "common/ui/LigneTotaux.h"

#include "platform/ui/DatasetTableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

LigneTotaux::LigneTotaux(QTableView* grille, const QString& libelle, QWidget* parent)
    : QWidget(parent), grille_(grille), libelle_(new QLabel(libelle, this)) {
    setObjectName(QStringLiteral("LigneTotaux"));
    libelle_->setObjectName(QStringLiteral("LblTotaux"));
    libelle_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMinimumHeight(fontMetrics().height() + 6);
    QHeaderView* h = grille_->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this] { placer(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { placer(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { placer(); });
    connect(grille_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placer(); });
    grille_->installEventFilter(this);
}

void LigneTotaux::Ajouter(QLabel* total, const QString& champ) {
    total->setParent(this);
    total->setMinimumWidth(0);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totaux_.emplace_back(total, champ);
    placer();
}

bool LigneTotaux::eventFilter(QObject* objet, QEvent* e) {
    if (objet == grille_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move))
        placer();
    return QWidget::eventFilter(objet, e);
}

void LigneTotaux::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placer();
}

void LigneTotaux::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    placer();
}

int LigneTotaux::colonne(const QString& champ) const {
    if (const auto* m = dynamic_cast<const DatasetTableModel*>(grille_->model())) {
        const auto& colonnes = m->Columns();
        for (size_t c = 0; c < colonnes.size(); ++c)
            if (colonnes[c].FieldName == champ)
                return int(c);
    }
    return -1;
}

void LigneTotaux::placer() {
    QHeaderView* h = grille_->horizontalHeader();
    // Where the grid's cells begin, in this row's coordinates (both lie in the same window).
    const int origine = grille_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const int largeurVue = grille_->viewport()->width();
    const int hauteur = height();
    int premier = width();
    for (const auto& [total, champ] : totaux_) {
        const int c = colonne(champ);
        const int x = c < 0 ? -1 : h->sectionViewportPosition(c);
        const bool visible = c >= 0 && !h->isSectionHidden(c) && x + h->sectionSize(c) > 0 && x < largeurVue;
        total->setVisible(visible);
        if (!visible)
            continue;
        // A few pixels in from the column's edges, as the cells draw their text.
        total->setGeometry(origine + x, 0, h->sectionSize(c) - 4, hauteur);
        premier = std::min(premier, origine + x);
    }
    const int l = libelle_->sizeHint().width();
    libelle_->setGeometry(std::max(0, premier - l - 8), 0, l, hauteur);
}
