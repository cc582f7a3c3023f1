#pragma once
#include "platform/data/DataSetCore.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

// Named controls of the article windows: a label and a push button that never becomes the
// default button (Enter validates nothing by itself).
namespace composants_article {
inline QLabel* Libelle(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}

inline QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, const QString& bulle) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setToolTip(bulle);
    b->setAutoDefault(false);
    return b;
}

// First, previous, next and last of a grid by the dataset's position: all disabled when it is
// empty or closed, first and previous on the first row, next and last on the last.
inline void EtatNavigation(TDataSet* ds, QPushButton* first, QPushButton* prec, QPushButton* suiv,
                           QPushButton* last) {
    const bool vide = !ds || !ds->Active() || ds->IsEmpty();
    const int n = vide ? 0 : ds->RecordCount();
    const int ici = vide ? 0 : ds->RecNo();
    first->setEnabled(!vide && ici > 1);
    prec->setEnabled(!vide && ici > 1);
    suiv->setEnabled(!vide && ici < n);
    last->setEnabled(!vide && ici < n);
}
} // namespace composants_article
