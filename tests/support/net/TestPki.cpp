/*
 * Drives the openssl tool to make a test authority and two server certificates signed by it. The
 * first get() does the work in a temporary folder, and later calls return the same paths, valid
 * until the program's statics are destroyed.
 */
#include "support/net/TestPki.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

void opensslRun(const QString& dir, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // waitForFinished also returns false when openssl could not be started.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl " + args.join(' ').toStdString() + ": " +
                                 p.readAll().toStdString());
}

// Makes a key and a request, then has the authority sign it. The extensions go in through a file
// at signing, where the host names are set.
void leaf(const QString& dir, const QString& name, const QString& san) {
    const QString ext = dir + QLatin1Char('/') + name + QStringLiteral(".ext");
    QFile f(ext);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write certificate extensions");
    f.write(QStringLiteral("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=%1\n")
                .arg(san)
                .toUtf8());
    // Flushes the buffered text before openssl reads the file.
    f.close();
    opensslRun(dir, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                     name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name});
    opensslRun(dir, {"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                     "-CAcreateserial", "-days", "2", "-out", name + ".pem", "-extfile", ext});
}

} // namespace

const TestPki& TestPki::get() {
    // Declared before pki so that the folder exists when the lambda runs.
    static QTemporaryDir dir;
    static const TestPki pki = [] {
        const QString d = dir.path();
        // Comes first, since leaf signs with ca.pem and ca.key.
        opensslRun(d, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Brevalis test CA",
                       "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                       "keyUsage=critical,keyCertSign,cRLSign"});
        leaf(d, QStringLiteral("serveur"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
        // Has the same authority as the other, so that the host name is what a client rejects.
        leaf(d, QStringLiteral("autre"), QStringLiteral("DNS:autre-hote.invalid"));
        TestPki p;
        p.caFile = d + QStringLiteral("/ca.pem");
        p.certFile = d + QStringLiteral("/serveur.pem");
        p.keyFile = d + QStringLiteral("/serveur.key");
        p.wrongCertFile = d + QStringLiteral("/autre.pem");
        p.wrongKeyFile = d + QStringLiteral("/autre.key");
        return p;
    }();
    return pki;
}
