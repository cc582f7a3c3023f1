#pragma once
// The start-up benches' guard: a window the run would wait on is none their user expects; it is
// named on the error output and closed, and the figure is then not the start-up's.
#include "platform/os/WorkFolder.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <cstdio>

inline QTimer* GardeModaux(const char* banc) {
    auto* t = new QTimer(qApp);
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, [banc] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "%s : fenêtre inattendue %s fermée\n", banc, qPrintable(w->objectName()));
            w->close();
        }
    });
    t->start();
    return t;
}

// The news of this version already seen by the user, so that no start shows them.
inline void NouveautesDejaVues() {
    auto s = UserSettings::open();
    s->setValue(QStringLiteral("product_installation/Nouveautes"), true);
    s->setValue(QStringLiteral("product_installation/Nouveautes SAP"), true);
    s->sync();
}
