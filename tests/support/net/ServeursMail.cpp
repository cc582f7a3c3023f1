/*
 * Runs real mail servers as child processes and lets tests follow the traffic through files: JSON
 * and .eml files for SMTP, a Maildir and a log for POP3. Each server has its own temporary folder
 * and accepts connections once its constructor returns. The SMTP script is given no port and
 * prints the one it uses, whereas dovecot gets free ports through a configuration rebuilt on each
 * attempt.
 */
#include "support/net/ServeursMail.h"

#include "support/net/TestPki.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString script(const char* nom) {
    // BRV_SCRIPTS_NET_DIR must be a string literal, since it is joined to the "/" at compile time.
    return QStringLiteral(BRV_SCRIPTS_NET_DIR "/") + QLatin1String(nom);
}

} // namespace

// The server that takes it may still lose it to another program: the callers try again then.
int PortLibre() {
    // addr{} leaves sin_port at 0, which asks the kernel for a free port; getsockname then tells
    // which one it chose.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("no free port on 127.0.0.1");
    // The port comes in network byte order: the bytes 9C 40 mean 40000.
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// Makes a real connection and drops it at once, so the server sees a client that leaves without a
// word. Failing to get a socket also counts as not listening.
bool PortEcoute(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(port));
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

namespace {

void ecrire(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
        throw std::runtime_error("cannot write " + chemin.toStdString());
}

// An absent or unreadable file reads as empty, so nombreRetr can poll a log that does not exist
// yet.
QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString PythonSysteme() {
    // The fixed path comes before the PATH, so an activated virtual environment does not take its
    // place.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    throw std::runtime_error("python3 not found");
}

// --- SMTP

ServeurSmtp::ServeurSmtp(const Reglages& r) {
    const TestPki& pki = TestPki::get();
    QStringList args{script("serveur_smtp.py"), QStringLiteral("--dossier"), dir_.path()};
    args << QStringLiteral("--tls")
         << (r.tls == Tls::Aucun      ? QStringLiteral("none")
             : r.tls == Tls::StartTls ? QStringLiteral("starttls")
                                      : QStringLiteral("implicit"));
    args << QStringLiteral("--cert") << (r.mauvaisCertificat ? pki.wrongCertFile : pki.certFile);
    args << QStringLiteral("--key") << (r.mauvaisCertificat ? pki.wrongKeyFile : pki.keyFile);
    // Without a user name the password is ignored too, and the script receives neither option.
    if (!r.utilisateur.isEmpty())
        args << QStringLiteral("--utilisateur") << r.utilisateur << QStringLiteral("--mot-de-passe")
             << r.motDePasse;
    if (!r.refuser.isEmpty())
        args << QStringLiteral("--refuser") << r.refuser;
    // Kept apart so that error text cannot mix with the port line; it is quoted if no port
    // arrives.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(PythonSysteme(), args);
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("the SMTP server did not start");
    QByteArray sortie;
    QElapsedTimer t;
    t.start();
    // Waits for a whole line because the pattern below would accept half of one: "PORT 40" read
    // before "321" would give port 40. A script that ends or stays silent for 30 seconds leaves
    // the loop as well.
    while (!sortie.contains('\n') && t.elapsed() < 30000) {
        if (process_.state() != QProcess::Running)
            break;
        process_.waitForReadyRead(200);
        sortie += process_.readAllStandardOutput();
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("PORT (\\d+)")).match(QString::fromLatin1(sortie));
    if (!m.hasMatch())
        throw std::runtime_error("the SMTP server did not listen: " +
                                 process_.readAllStandardError().toStdString());
    port_ = m.captured(1).toInt();
}

ServeurSmtp::~ServeurSmtp() {
    process_.closeWriteChannel(); // the server stops when its input closes
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

// Reads the folder afresh on each call. The order is that of the file names, so it follows arrival
// as long as the script's names sort that way.
QList<MessageRecu> ServeurSmtp::messages() const {
    QList<MessageRecu> out;
    const QDir d(dir_.path());
    for (const QString& nom : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QJsonObject o = QJsonDocument::fromJson(lire(d.filePath(nom))).object();
        MessageRecu m;
        m.expediteur = o.value(QStringLiteral("mail_from")).toString();
        for (const auto& v : o.value(QStringLiteral("rcpt_tos")).toArray())
            m.destinataires << v.toString();
        m.authentifie = o.value(QStringLiteral("authentifie")).toBool();
        // Only the last suffix is dropped: "a.b.json" leads to "a.b.eml". If that file is absent,
        // donnees is empty.
        m.donnees = lire(d.filePath(QFileInfo(nom).completeBaseName() + QStringLiteral(".eml")));
        out << m;
    }
    return out;
}

// --- POP3

ServeurPop3::ServeurPop3(Tls tls) : tls_(tls), dir_(QStringLiteral("/tmp/brv-pop3-XXXXXX")) {
    if (!dir_.isValid())
        throw std::runtime_error("cannot make the POP3 folder");
    // dovecot's mail processes run as its own user when started as root: they must reach the
    // folder and own the maildrop.
    if (::geteuid() == 0) {
        const passwd* pw = ::getpwnam("dovecot");
        if (!pw)
            throw std::runtime_error("no dovecot user");
        // The entry lives in storage that later lookups may overwrite, so the ids are copied out
        // at once.
        uid_ = pw->pw_uid;
        gid_ = pw->pw_gid;
    } else {
        uid_ = ::getuid();
        gid_ = ::getgid();
    }
    // QTemporaryDir makes its folder for the owner alone; this opens it to 0755, so that the mail
    // user can enter but not write at the top level.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
    for (const char* sous : {"run", "state", "Maildir/cur", "Maildir/new", "Maildir/tmp", "home"})
        QDir().mkpath(dossier(QString::fromLatin1(sous)));
    // Each level is named because chown does not descend. "run" and "state" are left to the
    // account that starts dovecot.
    for (const char* sous : {"Maildir", "Maildir/cur", "Maildir/new", "Maildir/tmp", "home"})
        if (::chown(QFile::encodeName(dossier(QString::fromLatin1(sous))).constData(), uid_, gid_) != 0)
            throw std::runtime_error("cannot give the maildrop to the mail user");
    const TestPki& pki = TestPki::get();
    const bool mauvais = tls_ == Tls::MauvaisCertificat;
    // The copies have the same names for either certificate, so the configuration does not depend
    // on which one is served.
    ecrire(dossier("cert.pem"), lire(mauvais ? pki.wrongCertFile : pki.certFile));
    ecrire(dossier("key.pem"), lire(mauvais ? pki.wrongKeyFile : pki.keyFile));
    // {PLAIN} tells dovecot that the password is stored unhashed.
    ecrire(dossier("passwd"), (utilisateur() + QStringLiteral(":{PLAIN}") + motDePasse() + '\n').toUtf8());
    demarrer();
}

QString ServeurPop3::dossier(const QString& sous) const {
    return dir_.path() + u'/' + sous;
}

void ServeurPop3::demarrer() {
    // With a list of folders given, findExecutable does not look at the PATH.
    const QString dovecot = QStandardPaths::findExecutable(
        QStringLiteral("dovecot"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    if (dovecot.isEmpty())
        throw std::runtime_error("dovecot not found");
    QString utilisateurInterne = QStringLiteral("dovecot"), utilisateurConnexion = QStringLiteral("dovenull");
    // Without root dovecot cannot switch accounts, so both of its internal users become the
    // current one.
    if (::geteuid() != 0) {
        const passwd* pw = ::getpwuid(::getuid());
        utilisateurInterne = utilisateurConnexion = QString::fromLocal8Bit(pw ? pw->pw_name : "");
    }
    // PortLibre reserves nothing, so each of the eight attempts takes new ports and writes the
    // whole configuration again.
    for (int essai = 0; essai < 8; ++essai) {
        port_ = PortLibre();
        // 0 means that there is no POP3S port, and the readiness test below relies on it.
        portSecurise_ = tls_ == Tls::Aucun ? 0 : PortLibre();
        const QString d = dir_.path();
        QString conf;
        conf += QStringLiteral("base_dir = %1/run\nstate_dir = %1/state\nlog_path = %1/dovecot.log\n").arg(d);
        conf += QStringLiteral("protocols = pop3\nlisten = 127.0.0.1\n");
        if (tls_ == Tls::Aucun)
            conf += QStringLiteral("ssl = no\n");
        else
            conf += QStringLiteral("ssl = yes\nssl_cert = <%1/cert.pem\nssl_key = <%1/key.pem\n").arg(d);
        conf += QStringLiteral("disable_plaintext_auth = no\nauth_mechanisms = plain login\n");
        conf += QStringLiteral("default_internal_user = %1\ndefault_login_user = %2\n")
                    .arg(utilisateurInterne, utilisateurConnexion);
        // dovecot refuses mail users below first_valid_uid, 500 by default, and a system account
        // usually lies below that.
        conf += QStringLiteral("first_valid_uid = %1\nfirst_valid_gid = %2\n").arg(uid_).arg(gid_);
        conf +=
            QStringLiteral(
                "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/passwd\n}\n")
                .arg(d);
        // Gives every user the ids that own the Maildir, whatever name logged in.
        conf += QStringLiteral("userdb {\n  driver = static\n  args = uid=%1 gid=%2 home=%3/home\n}\n")
                    .arg(uid_)
                    .arg(gid_)
                    .arg(d);
        // arg() fills only the lowest-numbered marker, here %1, so %08X reaches dovecot unchanged.
        // A second arg() on this string would consume it.
        conf += QStringLiteral("mail_location = maildir:%1/Maildir\npop3_uidl_format = %08Xu%08Xv\n").arg(d);
        conf +=
            QStringLiteral("service pop3-login {\n  inet_listener pop3 {\n    port = %1\n  }\n").arg(port_);
        if (tls_ != Tls::Aucun)
            conf += QStringLiteral("  inet_listener pop3s {\n    port = %1\n    ssl = yes\n  }\n")
                        .arg(portSecurise_);
        // Closes the pop3-login block, left open above so that the pop3s listener could go inside
        // it.
        conf += QStringLiteral("}\n");
        // The other services' listeners are not wanted here.
        conf += QStringLiteral("service imap-login {\n  inet_listener imap {\n    port = 0\n  }\n"
                               "  inet_listener imaps {\n    port = 0\n  }\n}\n");
        ecrire(dossier("dovecot.conf"), conf.toUtf8());

        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        // -F keeps dovecot in the foreground as our child, so that state(), terminate() and kill()
        // act on the server itself.
        process_->start(dovecot, {QStringLiteral("-F"), QStringLiteral("-c"), dossier("dovecot.conf")});
        if (!process_->waitForStarted(10000))
            throw std::runtime_error("dovecot did not start");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000 && process_->state() == QProcess::Running &&
               !(PortEcoute(port_) && (portSecurise_ == 0 || PortEcoute(portSecurise_))))
            QThread::msleep(50);
        if (process_->state() == QProcess::Running && PortEcoute(port_))
            return;
        process_->kill();
        process_->waitForFinished(5000);
    }
    throw std::runtime_error("dovecot did not listen: " + lire(dossier("dovecot.log")).toStdString());
}

ServeurPop3::~ServeurPop3() {
    if (process_) {
        process_->terminate();
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
}

// Delivers the Maildir way: the message is written and given its owner in tmp, then renamed into
// new, so that dovecot does not meet a half-written file. The counter separates messages of the
// same second, as in 1700000000.1.test and 1700000000.2.test.
void ServeurPop3::deposer(const QByteArray& source) {
    const QString nom = QStringLiteral("%1.%2.test").arg(QDateTime::currentSecsSinceEpoch()).arg(++depots_);
    const QString tmp = dossier(QStringLiteral("Maildir/tmp/") + nom);
    ecrire(tmp, source);
    if (::chown(QFile::encodeName(tmp).constData(), uid_, gid_) != 0)
        throw std::runtime_error("cannot give the message to the mail user");
    if (!QFile::rename(tmp, dossier(QStringLiteral("Maildir/new/") + nom)))
        throw std::runtime_error("cannot deliver the message");
}

// Both folders count, since dovecot moves a message from new to cur once a session has seen it.
int ServeurPop3::nombreMessages() const {
    const QDir cur(dossier(QStringLiteral("Maildir/cur"))), nouveaux(dossier(QStringLiteral("Maildir/new")));
    return int(cur.entryList(QDir::Files).size() + nouveaux.entryList(QDir::Files).size());
}

// Adds up the figures logged at the end of each session, after waiting until there are as many
// ends as logins. Two logins with "retr=1/" and "retr=2/" give 3; with only the first end logged,
// it polls on. After 10 seconds it returns the sum found so far, which is 0 if nobody logged in.
int ServeurPop3::nombreRetr() const {
    // A session's figures are logged when it ends, just after the client saw it end.
    static const QRegularExpression retr(QStringLiteral("retr=(\\d+)/"));
    QElapsedTimer t;
    t.start();
    for (;;) {
        const QString log = QString::fromUtf8(lire(dossier(QStringLiteral("dovecot.log"))));
        // Depends on dovecot's exact log wording; if this text stopped matching, each call would
        // last the full 10 seconds.
        const int connexions = int(log.count(QStringLiteral("pop3-login: Info: Login:")));
        // Only a logged-in session's end carries its figures; the login process's own
        // "Disconnected" lines (the start-up probe of the port) do not count as one.
        int fins = 0, n = 0;
        auto it = retr.globalMatch(log);
        while (it.hasNext()) {
            n += it.next().captured(1).toInt();
            ++fins;
        }
        // Under load the log may not hold the session's login yet: wait for one at least.
        if ((connexions > 0 && fins >= connexions) || t.elapsed() > 10000)
            return n;
        QThread::msleep(50);
    }
}

// Passes the message through a temporary file and parses what the script prints. Output that is
// not a JSON object gives an empty one, whereas a timeout or a non-zero exit throws.
QJsonObject LireAvecPython(const QByteArray& source) {
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("message.eml"));
    ecrire(fichier, source);
    QProcess p;
    p.start(PythonSysteme(), {script("lire_message.py"), fichier});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw std::runtime_error("lire_message.py: " + p.readAllStandardError().toStdString());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
