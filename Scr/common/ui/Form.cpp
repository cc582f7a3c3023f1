#include "common/ui/Form.h"

#include "common/core/MessageDlg.h"
#include "platform/data/DbTypes.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
bool estEntree(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

bool modificateursAdmis(const QKeyEvent* k, TForm::Modificateurs m) {
    constexpr Qt::KeyboardModifiers kTouches =
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
    return m == TForm::Modificateurs::Tous || (k->modifiers() & kTouches) == Qt::NoModifier;
}
} // namespace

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

void TForm::RegleTouche(std::function<bool(QKeyEvent*)> regle) {
    regles_.push_back(std::move(regle));
    setKeyPreview(true);
}

void TForm::EchapFerme(Fermeture facon, Modificateurs m) {
    EchapAppelle(
        [this, facon] {
            switch (facon) {
            case Fermeture::Close:
                close();
                break;
            case Fermeture::Reject:
                reject();
                break;
            case Fermeture::Accept:
                accept();
                break;
            }
        },
        m);
}

void TForm::EchapAppelle(std::function<void()> action, Modificateurs m) {
    RegleTouche([action = std::move(action), m](QKeyEvent* k) {
        if (k->key() != Qt::Key_Escape || !modificateursAdmis(k, m))
            return false;
        action();
        return true;
    });
}

void TForm::EntreeValide(std::function<void()> action, SiFocus si) {
    RegleTouche([this, action = std::move(action), si = std::move(si)](QKeyEvent* k) {
        if (!estEntree(k) || (si && !si(focusWidget())))
            return false;
        action();
        return true;
    });
}

void TForm::EntreeAvance(SiFocus si) {
    RegleTouche([this, si = std::move(si)](QKeyEvent* k) {
        if (!estEntree(k) || (si && !si(focusWidget())))
            return false;
        focusNextChild();
        return true;
    });
}

void TForm::Raccourci(int touche, Qt::KeyboardModifiers modificateurs, std::function<void()> action,
                      std::function<bool()> si) {
    RegleTouche([touche, modificateurs, action = std::move(action), si = std::move(si)](QKeyEvent* k) {
        constexpr Qt::KeyboardModifiers kTouches = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
        if (k->key() != touche || (k->modifiers() & kTouches) != modificateurs || (si && !si()))
            return false;
        action();
        return true;
    });
}

bool TForm::appliquerPolitique(QKeyEvent* e) {
    for (const auto& regle : regles_)
        if (regle(e))
            return true;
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
        return appliquerPolitique(k);
    } catch (const EAbort&) {
        return true;
    } catch (const std::exception& error) {
        MessageDlgErreur(QString::fromUtf8(error.what()));
        return true;
    }
}
