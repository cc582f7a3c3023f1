#include "support/ui/FocusChain.h"

#include <QWidget>

QStringList tabOrder(QWidget* first, int count) {
    QStringList names;
    QWidget* w = first;
    for (int guard = 0; w && names.size() < count && guard < 1000; ++guard, w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && !w->objectName().isEmpty() &&
            w->focusProxy() == nullptr)
            names << w->objectName();
    return names;
}
