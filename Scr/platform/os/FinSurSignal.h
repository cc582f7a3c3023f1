#pragma once
#include <functional>

// The end of the program on SIGTERM, SIGINT and SIGHUP (the desktop session closing, Ctrl+C in
// the terminal that started it). The handler does nothing but write the signal's number into a
// pipe; the window thread reads it between two events (a socket notifier on the pipe) and runs
// the program's end there. The embedded database engine installs handlers of its own for SIGINT
// and SIGTERM when it starts, which shut its connections down and leave the program running on
// dead connections: the driver calls reprendre() after each start of the engine, which puts the
// program's handler back in charge.
namespace FinSurSignal {

// Installs the handlers and the reader of the pipe; fin(signal) runs on the window thread. Once,
// after the application object exists.
void installer(std::function<void(int signal)> fin);
// Puts the program's handler back on each of the three signals (nothing before installer()).
void reprendre();
// True when the handler of the signal is the program's.
bool enCharge(int signal);

// While one lives (a backup, a restore), a signal's end waits: it runs when the last one ends,
// so that the job finishes, or fails and rolls back, as it would without the signal.
class Differe {
public:
    Differe();
    ~Differe();
    Differe(const Differe&) = delete;
    Differe& operator=(const Differe&) = delete;
};

} // namespace FinSurSignal
