#pragma once
#include <QString>

class QUrl;

// Services that talk to the operating system rather than to the database: the database
// server, the other program's running check, the internet connection, system error texts,
// a responsive wait.

// Starts the database server service and waits until it runs; true only when this call
// brought it to running. With the embedded engine there is no service: false at once. With a
// database on a server, true when the server answers on its port.
bool ServiceStart(const QString& machine, const QString& service);
// Asks the database server service to start and returns at once (nothing to do for the
// embedded engine).
void DemarrerServiceFirebird();
// True when the program of that executable name is running (its lock is held).
bool processExists(const QString& executable);
// The system's connection state (in tests, the application context's internetState when it is
// set); flags receives the connection-kind bits when the system
// reports any (0 otherwise).
bool IsConnectedToInternet(quint32& flags);
// True when connected; otherwise shows the message in the error box and returns false.
bool IsNetConnect(const QString& message);
// "[Error:<code>] <text>" for the last system error of the calling thread.
QString MessageErreurSysteme();
// The same for a given Windows error code (system error numbers are mapped to these codes).
QString MessageErreurSysteme(int codeWindows);
// Only web pages and mail addresses are opened: http, https (with a host) and mailto. Anything
// else (a file, a program, another scheme) is refused.
bool AdresseAutorisee(const QUrl& url);
// Returns after the delay, processing window events meanwhile.
void Temporisation(int millisecondes);
