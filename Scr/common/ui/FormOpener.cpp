#include "common/ui/FormOpener.h"

#include "common/core/MessageDlg.h"
#include "common/core/UCommun.h"
#include "common/ui/Form.h"
#include "platform/data/Dataset.h"

#include <QApplication>
#include <QLocale>
#include <QStackedWidget>
#include <QTabWidget>
#include <memory>

namespace FormOpenerDetail {
namespace {
QDialog* openInstance(const QMetaObject& cls, QDialog* current) {
    QDialog* first = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!cls.cast(w))
            continue;
        auto* d = qobject_cast<QDialog*>(w);
        if (!d)
            continue;
        if (d == current)
            return d;
        if (!first)
            first = d;
    }
    return first;
}

} // namespace

int creerFicheSelect(const QMetaObject& cls, QDialog* current, const std::function<QDialog*()>& create,
                     const std::function<void(QDialog*)>& store) {
    QDialog* form = openInstance(cls, current);
    store(form);
    if (!form) {
        HourglassGuard hourglass;
        std::unique_ptr<QDialog> made;
        try {
            made.reset(create());
            made->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowCloseButtonHint);
            made->setWindowModality(Qt::ApplicationModal);
            made->hide();
            made->setAttribute(Qt::WA_DeleteOnClose);
        } catch (const std::exception& e) {
            store(nullptr);
            made.reset();
            MessageDlgStandard(QString::fromUtf8(e.what()));
            throw;
        }
        form = made.release();
        store(form);
    }
    if (auto* tform = qobject_cast<TForm*>(form))
        tform->setKeyPreview(true);
    // a window shown without modality must be shown again to become modal
    if (form->isVisible() && !form->isModal())
        form->hide();
    if (form->isMinimized())
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    // exec() frees the window when it closes (delete on close); the caller's QPointer clears itself.
    return form->exec();
}
QDialog* creerFicheSelectMaxSize(const QMetaObject& cls, QDialog* current,
                                 const std::function<QDialog*()>& create,
                                 const std::function<void(QDialog*)>& store) {
    QDialog* form = openInstance(cls, current);
    store(form);
    if (form) {
        form->raise();
        form->activateWindow();
        return form;
    }
    std::unique_ptr<QDialog> made;
    {
        HourglassGuard hourglass;
        try {
            made.reset(create());
        } catch (...) {
            store(nullptr);
            throw;
        }
    }
    made->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    made->setWindowModality(Qt::NonModal);
    made->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* tform = qobject_cast<TForm*>(made.get()))
        tform->setKeyPreview(true);
    form = made.release();
    store(form);
    form->showMaximized();
    return form;
}
} // namespace FormOpenerDetail

void DonnerFocus(QWidget* control) {
    if (!control)
        return;
    QList<QWidget*> chain;
    for (QWidget* p = control->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        chain.prepend(p);
    for (QWidget* p : chain) {
        // a page of a tab widget sits in the tab widget's stack
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->currentWidget() != p)
            return;
        if (!tabs)
            p->setVisible(true);
    }
    if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
}

bool ChaineDansListe(const QString& texte, const QStringList& liste) {
    const QLocale locale;
    const QString t = locale.toUpper(texte);
    for (const QString& s : liste)
        if (locale.toUpper(s) == t)
            return true;
    return false;
}

// The same rule as every other SIREN check of the program.
bool ControleSIREN(const QString& texte) {
    return SIRENValide(texte);
}
