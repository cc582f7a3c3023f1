/*
 * Builds a push button at least 100 by 28 pixels; its parent owns it, and its texts are UTF-8.
 */
#include "settings/ui/BoutonFenetre.h"

#include <QPushButton>

QPushButton* BoutonFenetre(QWidget* parent, const char* nom, const char* texte, const char* bulle) {
    auto* b = new QPushButton(QString::fromUtf8(texte), parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setToolTip(QString::fromUtf8(bulle));
    b->setAutoDefault(false);
    b->setMinimumSize(100, 28);
    return b;
}
