#pragma once
#include <QApplication>
#include <functional>

// The programs' application object. Every event is delivered through Deliver: a silent abort
// (EAbort) raised by a handler (a refused right, a failed check that has shown its message) ends
// that handler's work and nothing else; any other error of the program is reported through
// DataAware (the programs' error box) instead of ending the program, since an exception must not
// cross Qt's event loop.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one delivery; false when it raised.
    static bool Deliver(const std::function<bool()>& delivery);
};
