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

} // namespace composants_article
