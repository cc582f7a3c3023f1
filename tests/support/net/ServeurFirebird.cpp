/*
 * Builds a private Firebird root in a temporary folder, fills its security database with isql
 * before the server process exists, then starts the server and waits until its port accepts
 * connections. The environment points isql and the server at the same root, and firebird.conf
 * carries the port. A restart keeps that port unless an attempt fails to listen.
 */
#include "support/net/ServeurFirebird.h"

#include "support/net/ServeursMail.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <stdexcept>

#include <csignal>
#include <unistd.h>

namespace {

const char kServeur[] = "/usr/sbin/firebird";
const char kScriptSecurite[] = "/usr/share/firebird/3.0/security.sql";
const char kRacineSysteme[] = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

// Replaces the whole file, which matters when the configuration is written again with another
// port.
void sfEcrire(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenu) != contenu.size())
        throw std::runtime_error("cannot write " + chemin.toStdString());
}

// The engine's tools (isql) run on the server's own root: they find its security database there.
QProcessEnvironment sfEnvironnement(const QString& racine) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), racine);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), racine + QStringLiteral("/lock"));
    return env;
}

void sfIsql(const QString& racine, const QStringList& arguments, const QByteArray& entree) {
    QProcess p;
    p.setProcessEnvironment(sfEnvironnement(racine));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"), arguments);
    if (!p.waitForStarted(10000))
        throw std::runtime_error("isql-fb did not start");
    p.write(entree);
    // End of input is what makes isql leave when it reads statements from here; otherwise the wait
    // below would run to its 60 seconds.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("isql-fb: " + p.readAll().toStdString());
}

// The root: links to the system's modules (the character sets' module as a file of its own, which
// the engine requires), a configuration, a lock folder.
void sfRacine(const QString& racine, int port) {
    QDir().mkpath(racine + QStringLiteral("/lock"));
    QDir().mkpath(racine + QStringLiteral("/intl"));
    // Links already there are kept, since demarrer calls this again for the same root when it
    // changes port.
    for (const char* nom : {"plugins", "lib", "firebird.msg", "plugins.conf"}) {
        const QString lien = racine + QLatin1Char('/') + QLatin1String(nom);
        if (!QFileInfo::exists(lien))
            QFile::link(QFileInfo(QLatin1String(kRacineSysteme) + QLatin1Char('/') + QLatin1String(nom))
                            .canonicalFilePath(),
                        lien);
    }
    for (const QFileInfo& f :
         QDir(QLatin1String(kRacineSysteme) + QStringLiteral("/intl")).entryInfoList(QDir::Files)) {
        const QString copie = racine + QStringLiteral("/intl/") + f.fileName();
        // A hard link gives the module a real path inside the root without copying its bytes. It
        // fails across file systems, for instance when the temporary folder is a separate mount,
        // and the copy then takes over.
        if (!QFileInfo::exists(copie) && ::link(QFile::encodeName(f.canonicalFilePath()).constData(),
                                                QFile::encodeName(copie).constData()) != 0)
            QFile::copy(f.canonicalFilePath(), copie);
    }
    // Rewritten on each call, unlike the links, because the port may differ. The security database
    // path must stay the one the constructor creates.
    sfEcrire(racine + QStringLiteral("/firebird.conf"),
             QStringLiteral("ServerMode = Super\nRemoteBindAddress = 127.0.0.1\nRemoteServicePort = %1\n"
                            "SecurityDatabase = %2/security3.fdb\nAuthServer = Srp\nUserManager = Srp\n")
                 .arg(port)
                 .arg(racine)
                 .toUtf8());
}

} // namespace

// raison may be null; it receives the first missing file and is left untouched on success.
bool ServeurFirebird::Disponible(QString* raison) {
    for (const char* f : {kServeur, kScriptSecurite})
        if (!QFileInfo::exists(QLatin1String(f))) {
            if (raison)
                *raison = QStringLiteral("%1 absent : le paquet firebird3.0-server n'est pas installé "
                                         "(scripts/setup.sh l'installe)")
                              .arg(QLatin1String(f));
            return false;
        }
    return true;
}

// The order counts: the configuration must exist before isql runs, the script must fill the
// security database before a user is created in it, and the server starts last.
ServeurFirebird::ServeurFirebird() {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the server");
    // Base 36 gives only digits and lower-case letters, at most 13 for 64 bits, so the password
    // cannot close the quoted SQL literal below.
    motDePasse_ = QString::number(QRandomGenerator::global()->generate64(), 36);
    port_ = PortLibre();
    const QString racine = dir_.path();
    sfRacine(racine, port_);
    const QString securite = racine + QStringLiteral("/security3.fdb");
    // No database argument here, as the statement itself creates the file; the next two calls name
    // it.
    sfIsql(racine, {QStringLiteral("-q")},
           QStringLiteral("CREATE DATABASE '%1' DEFAULT CHARACTER SET UTF8;\n").arg(securite).toUtf8());
    sfIsql(racine,
           {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"),
            QLatin1String(kScriptSecurite), securite},
           {});
    sfIsql(racine, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), securite},
           QStringLiteral("CREATE USER SYSDBA PASSWORD '%1' USING PLUGIN Srp;\nCOMMIT;\n")
               .arg(motDePasse_)
               .toUtf8());
    demarrer();
}

// Runs before the members are destroyed, so the server has ended when dir_ removes its root.
ServeurFirebird::~ServeurFirebird() {
    arreter();
}

QString ServeurFirebird::emplacement(const QString& fichier) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(fichier);
}

void ServeurFirebird::demarrer() {
    if (enMarche())
        return;
    for (int essai = 0; essai < 5; ++essai) {
        process_ = std::make_unique<QProcess>();
        process_->setProcessEnvironment(sfEnvironnement(dir_.path()));
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->start(QLatin1String(kServeur), {});
        if (!process_->waitForStarted(10000))
            throw std::runtime_error("the Firebird server did not start");
        QElapsedTimer t;
        t.start();
        // Polls every 20 ms for up to 15 seconds, and stops early if the process dies.
        while (t.elapsed() < 15000 && process_->state() == QProcess::Running && !PortEcoute(port_))
            QThread::msleep(20);
        // Both tests are needed: a port that answers while our process is gone belongs to another
        // program.
        if (process_->state() == QProcess::Running && PortEcoute(port_))
            return;
        process_->kill();
        process_->waitForFinished(5000);
        // The port was taken meanwhile: another one.
        port_ = PortLibre();
        // The server takes its port from firebird.conf, so the file must change before the next
        // attempt.
        sfRacine(dir_.path(), port_);
    }
    throw std::runtime_error("the Firebird server did not listen");
}

bool ServeurFirebird::enMarche() const {
    return process_ && process_->state() == QProcess::Running;
}

// The ended QProcess stays in process_; enMarche then returns false and demarrer can replace it.
void ServeurFirebird::tuer() {
    if (!enMarche())
        return;
    process_->kill();
    process_->waitForFinished(10000);
}

void ServeurFirebird::arreter() {
    if (!enMarche())
        return;
    process_->terminate();
    if (!process_->waitForFinished(10000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}
