#pragma once
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

// Drives the next modal window as soon as its event loop runs: `drive` gets the window; none
// running is a failure of the test.
void inNextModal(std::function<void(QWidget*)> drive);

// While it lives, drives once the modal window of that object name when it runs, however many
// other windows come and go before it: for a sequence of windows the test does not open itself,
// such as the program's start-up. `vu()` tells whether it came.
class ModalNomme {
public:
    ModalNomme(const QString& nom, std::function<void(QWidget*)> drive);
    ModalNomme(const ModalNomme&) = delete;
    ModalNomme& operator=(const ModalNomme&) = delete;
    bool vu() const { return vu_; }

private:
    QString nom_;
    std::function<void(QWidget*)> drive_;
    QTimer guet_;
    bool vu_ = false;
};
