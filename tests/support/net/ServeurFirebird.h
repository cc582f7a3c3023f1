#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A Firebird 3 server of its own on 127.0.0.1, as a business with several workstations runs one:
// Debian's server program (firebird3.0-server) started from a folder holding its configuration,
// its security database with the administrator's password, its lock folder and its log, on a
// free port, in the foreground; stopped with the object. It shares nothing with the system's
// own server nor with the embedded engine of the tests.
class ServeurFirebird {
public:
    // False, with the reason, when the server program is not installed.
    static bool Disponible(QString* raison = nullptr);

    ServeurFirebird();
    ~ServeurFirebird();
    ServeurFirebird(const ServeurFirebird&) = delete;
    ServeurFirebird& operator=(const ServeurFirebird&) = delete;

    int port() const { return port_; }
    QString motDePasse() const { return motDePasse_; }
    // The location of a database file through this server: "127.0.0.1/port:path".
    QString emplacement(const QString& fichier) const;

    // Stops the server at once (SIGKILL: a server that goes away, a network cut) or ends it
    // (SIGTERM); start() brings it back on the same port.
    void tuer();
    void arreter();
    void demarrer();
    bool enMarche() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString motDePasse_;
};
