#pragma once
// The start-up benches' guard: a window the run would wait on is none their user expects; it is
// named on the error output and closed, and the figure is then not the start-up's.
#include <QApplication>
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
