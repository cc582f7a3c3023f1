#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

void inNextModal(std::function<void(QWidget*)> drive) {
    QTimer::singleShot(0, [drive = std::move(drive)] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << "no modal window runs";
        drive(w);
    });
}

ModalNomme::ModalNomme(const QString& nom, std::function<void(QWidget*)> drive)
    : nom_(nom), drive_(std::move(drive)) {
    guet_.setInterval(10);
    QObject::connect(&guet_, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != nom_ || !w->isVisible())
            return;
        // Stopped first: the drive may run event loops of its own, where this must not fire again.
        guet_.stop();
        vu_ = true;
        drive_(w);
    });
    guet_.start();
}
