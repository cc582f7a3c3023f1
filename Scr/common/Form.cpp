/*
 * Lets a dialog see key presses before its child widgets, through a filter on the whole
 * application that passes on only keys aimed at this visible window. FormKeyDown returning true
 * swallows the key.
 */
#include "common/Form.h"

#include <QApplication>
#include <QKeyEvent>

TForm::TForm(QWidget* parent) : QDialog(parent) {}

TForm::~TForm() {
    if (keyPreview_)
        qApp->removeEventFilter(this);
}

void TForm::setKeyPreview(bool on) {
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TForm::FormKeyDown(QKeyEvent*) {
    return false;
}

bool TForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, e);
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != this || !isVisible())
        return false;
    // An ignored key travels up the parent chain and passes this filter at each step: look at it once.
    auto* k = static_cast<QKeyEvent*>(e);
    // The time stamp matters because a later event can reuse the address of an earlier one.
    if (e == lastKey_ && k->timestamp() == lastKeyTime_ && lastTarget_ && w->isAncestorOf(lastTarget_))
        return false;
    lastKey_ = e;
    lastTarget_ = w;
    lastKeyTime_ = k->timestamp();
    return FormKeyDown(k);
}
