#include "common/ui/Form.h"

#include "common/core/MessageDlg.h"
#include "platform/data/DbTypes.h"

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
    // A step of that journey is the same key reaching a parent of the widget seen last; events made
    // by a program often share their address and time stamp, so those alone do not tell.
    auto* k = static_cast<QKeyEvent*>(e);
    if (e == lastKey_ && k->timestamp() == lastKeyTime_ && k->key() == lastKeyCode_ &&
        k->modifiers() == lastModifiers_ && lastTarget_ && w != lastTarget_ && w->isAncestorOf(lastTarget_)) {
        lastTarget_ = w;
        return false;
    }
    lastKey_ = e;
    lastTarget_ = w;
    lastKeyTime_ = k->timestamp();
    lastKeyCode_ = k->key();
    lastModifiers_ = k->modifiers();
    // No error may cross the event loop: a silent abort just ends the key's work, any other error
    // is reported as the program's general error handler does; the key is consumed either way.
    try {
        return FormKeyDown(k);
    } catch (const EAbort&) {
        return true;
    } catch (const std::exception& error) {
        MessageDlgErreur(QString::fromUtf8(error.what()));
        return true;
    }
}
