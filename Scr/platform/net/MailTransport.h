#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

// Sending mail over SMTP and fetching it over POP3, through libcurl with OpenSSL. The server's
// certificate chain and host name are always checked (the only choice is which authorities to
// trust); a password is never sent over a channel that is not encrypted: without the secured
// option, the session takes STARTTLS (STLS) when the server offers it, and one that must log in
// stops before the login when the server does not. Every exchange is bounded by the account's
// time-out. A session is used from one thread at a time; its calls block.
namespace MailTransport {

struct Options {
    // PEM bundle of the only authorities to trust; empty: the system's trusted roots.
    QString caFile;
    int timeoutSec = 60; // connection, server replies, and a transfer that no longer moves
};

struct Serveur {
    QString hote;
    int port = 0;
    // On the ports of plain text (SMTP 25, 587, 2525; POP3 110) STARTTLS required, on any
    // other (465, 995) TLS from the first byte; false: STARTTLS when offered.
    bool securise = false;
    // STARTTLS required on any port (a relay whose port is not one of plain text), as a login
    // requires it.
    bool exigerTls = false;
    // Log in with the user name and the password (POP3 always does).
    bool authentifier = false;
    QString utilisateur;
    QString motDePasse;
};

// Why an exchange failed, as the mail client tells it.
enum class Cause {
    HoteInconnu,         // the host name does not resolve
    ConnexionImpossible, // nothing answers on that port
    DelaiDepasse,        // the server stopped answering
    Certificat,          // its certificate is not trusted or names another host
    EchecTls,            // the TLS negotiation failed
    TlsAbsent,           // no encryption offered, so the password was not sent
    AuthRefusee,         // user name or password refused
    Refus,               // the server refused a command (a recipient, the message); see reponse
    Autre,
};

class Error : public std::runtime_error {
public:
    Error(Cause cause, const QString& reponse, const std::string& detail)
        : std::runtime_error(detail), cause_(cause), reponse_(reponse) {}
    Cause cause() const { return cause_; }
    // The server's last refusal ("550 5.1.1 <x@y>: Recipient unknown"); empty when none.
    const QString& reponse() const { return reponse_; }
    // A failure of the session as a whole (anything but a refused command): the next message
    // would fail alike.
    bool session() const { return cause_ != Cause::Refus; }

private:
    Cause cause_;
    QString reponse_;
};

// One SMTP session: the connection opens with the first message and is kept for the next ones
// (reopened when the server dropped it); freed, it says QUIT.
class SmtpSession {
public:
    SmtpSession(const Serveur& serveur, const Options& options);
    ~SmtpSession();
    SmtpSession(const SmtpSession&) = delete;
    SmtpSession& operator=(const SmtpSession&) = delete;

    // One message: the envelope's sender and recipients as bare addresses, the data as it is
    // sent (CR LF line ends; a final CR LF is added when missing). A refused recipient fails the
    // whole message (Cause::Refus) and nothing is sent.
    void envoyer(const QString& expediteur, const QStringList& destinataires, const QByteArray& donnees);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One POP3 session on one connection, kept from the list of identifiers to the end: messages are
// numbered by that connection, and the deletions asked take effect only when the session ends
// with QUIT (quit(), or when it is freed).
class Pop3Session {
public:
    Pop3Session(const Serveur& serveur, const Options& options);
    ~Pop3Session();
    Pop3Session(const Pop3Session&) = delete;
    Pop3Session& operator=(const Pop3Session&) = delete;

    // Connects, logs in and lists the unique identifiers: element k is message k + 1's.
    QStringList uidl();
    // The message's source as the server sends it.
    QByteArray retr(int numero);
    void dele(int numero);
    // QUIT: the deletions take effect.
    void quit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace MailTransport
