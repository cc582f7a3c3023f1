#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Real mail servers on 127.0.0.1 for the mail tests, each on free ports of its own and stopped
// with the object: an SMTP server (Python's aiosmtpd) that stores what it accepts, and a POP3
// server (dovecot, in the foreground, from a configuration written into its folder) over a
// Maildir the test fills. Both use the certificates of TestPki.

struct MessageRecu {
    QString expediteur;        // MAIL FROM
    QStringList destinataires; // RCPT TO
    bool authentifie = false;
    QByteArray donnees; // the DATA as received
};

class ServeurSmtp {
public:
    enum class Tls { Aucun, StartTls, Implicite };
    struct Reglages {
        Reglages() = default;
        Tls tls = Tls::StartTls;
        bool mauvaisCertificat = false; // a certificate for another host name
        QString utilisateur;            // empty: no login asked
        QString motDePasse;
        QString refuser; // a recipient answered 550

        Reglages& avecTls(Tls t) { return tls = t, *this; }
        Reglages& avecLogin(const QString& u, const QString& p) {
            return utilisateur = u, motDePasse = p, *this;
        }
        Reglages& pourUnAutreHote() { return mauvaisCertificat = true, *this; }
        Reglages& refusant(const QString& adresse) { return refuser = adresse, *this; }
    };
    explicit ServeurSmtp(const Reglages& reglages);
    ~ServeurSmtp();
    ServeurSmtp(const ServeurSmtp&) = delete;
    ServeurSmtp& operator=(const ServeurSmtp&) = delete;

    int port() const { return port_; }
    // The messages accepted so far, in order.
    QList<MessageRecu> messages() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

class ServeurPop3 {
public:
    enum class Tls { Normal, MauvaisCertificat, Aucun };
    explicit ServeurPop3(Tls tls = Tls::Normal);
    ~ServeurPop3();
    ServeurPop3(const ServeurPop3&) = delete;
    ServeurPop3& operator=(const ServeurPop3&) = delete;

    // The POP3 port (STLS offered unless Tls::Aucun) and the POP3S port (none with Tls::Aucun).
    int port() const { return port_; }
    int portSecurise() const { return portSecurise_; }
    static QString utilisateur() { return QStringLiteral("alice"); }
    static QString motDePasse() { return QStringLiteral("secret-pop"); }

    // A message put into the maildrop.
    void deposer(const QByteArray& source);
    // The messages still in the maildrop.
    int nombreMessages() const;
    // How many RETR the server answered so far (read from its log).
    int nombreRetr() const;

private:
    void demarrer();
    QString dossier(const QString& sous) const;

    Tls tls_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    int portSecurise_ = 0;
    int depots_ = 0;
    unsigned uid_ = 0, gid_ = 0;
};

// What Python's email package reads of a message (support/net/lire_message.py): the decoded
// header fields, the tree of content types, the leaf parts with their names, identifiers and
// SHA-256 digests, the HTML and text bodies.
QJsonObject LireAvecPython(const QByteArray& source);

// A port of 127.0.0.1 that nothing listens on right now.
int PortLibre();
// True when a server listens on that port of 127.0.0.1.
bool PortEcoute(int port);

// The Python that has aiosmtpd (the system's), for the scripts of the mail tests.
QString PythonSysteme();
