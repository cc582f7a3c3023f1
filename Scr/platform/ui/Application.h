#pragma once
#include <QApplication>
#include <functional>

class EDBEngineError;

// The programs' application object. Every event is delivered through Deliver: a silent abort
// (EAbort) raised by a handler (a refused right, a failed check that has shown its message) ends
// that handler's work and nothing else; any other error of the program is reported through
// DataAware (the programs' error box) instead of ending the program, since an exception must not
// cross Qt's event loop. An error that says the database connection is lost is told, and the
// program ends: nothing more can be read or saved.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one delivery; false when it raised. The start-up sequence and the closing of the
    // programs run through it too, outside the event loop.
    static bool Deliver(const std::function<bool()>& delivery);
    // Tells the user the connection is lost, lets the engine close what it still holds, and ends
    // the process with status 1.
    [[noreturn]] static void TerminerConnexionPerdue(const EDBEngineError& error);
};
