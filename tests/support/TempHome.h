#pragma once
#include "support/ContextGuard.h"

#include <QString>
#include <QTemporaryDir>

// A temporary work folder and user settings folder for one test: BRV_HOME and
// BRV_SETTINGS_DIR point into it while the object lives. The test runs in a fresh application
// context of its own, where the message boxes are answered through their test seam.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString root() const { return dir_.path(); }
    QString home() const { return dir_.path() + QStringLiteral("/home/"); }
    QString settings() const { return dir_.path() + QStringLiteral("/settings"); }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldSettings_;
    ScopedContext context_; // gone before the folder, with whatever it owns
};

// The folder where tests leave files for a reviewer (screenshots, rendered pages); not committed.
QString testOutputFolder();
