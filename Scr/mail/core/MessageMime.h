#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// Mail messages as MIME texts: reading a stored or received message (its header alone, or
// whole with its bodies and parts), building one from its fields, bodies, pictures and attached
// files, and the address lists. This file pair is the only one that knows the MIME library
// (GMime); everything else sees Qt types.
namespace Mime {

// A message or a file that cannot be read or built; the French text is ready to show.
class EMimeError : public std::runtime_error {
public:
    explicit EMimeError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The priorities of the mailbox and the compose window.
enum Priorite { PrioriteBasse = 0, PrioriteNormale = 1, PrioriteHaute = 2 };

struct Adresse {
    QString nom;
    QString adresse; // the bare address

    // The name, a blank and the address between angle brackets; the bare address when there is
    // no name or the name is the address itself. A name holding a separator or a bracket is
    // quoted, so that the text reads back as the same one address.
    QString complete() const;
    bool operator==(const Adresse&) const = default;
};
using Adresses = QList<Adresse>;

// The addresses of a text typed or stored: separated by ",", ";" or a line break outside double
// quotes; "Nom <a@b>" and bare addresses alike. Empty entries are left out.
Adresses ParserAdresses(const QString& texte);
// The full addresses joined with ", ".
QString JoindreAdresses(const Adresses& adresses);

// The header fields the mail client reads and writes.
struct Entete {
    Adresse expediteur;
    QString sujet;
    QDateTime date; // local time; invalid when the message has none
    Priorite priorite = PrioriteNormale;
    QString messageId; // without its angle brackets
    Adresses a, cc, cci;
};

// The header of a message source, read alone (only the lines before the first blank line are
// parsed, whatever follows).
Entete LireEntete(const QByteArray& source);

// One part of a message that is not one of its two bodies: an attached file, a picture of an
// HTML body, an enclosed message.
struct Partie {
    QString nomFichier;  // the declared file name, its folders left out (empty when none)
    QString contentId;   // without its angle brackets
    QByteArray typeMime; // "image/png"
    QByteArray donnees;  // decoded
    bool image() const { return typeMime.startsWith("image/"); }
};

struct Message {
    Entete entete;
    bool aTexte = false; // a text/plain body
    QString texte;
    bool aHtml = false; // a text/html body
    QString html;
    QList<Partie> parties; // in the message's order
};

// The whole message: the first text/plain and the first text/html leaves that are not
// attachments are its bodies, every other leaf a part. Raises EMimeError when the source is no
// message at all.
Message Lire(const QByteArray& source);

// A picture of the HTML body: the HTML refers to it by its name ("image1.png").
struct Image {
    QString nom;
    QByteArray typeMime;
    QByteArray donnees;
};

struct Construction {
    Entete entete; // an invalid date becomes now, an empty identifier a new one
    QString texte; // empty: no text/plain part
    QString html;  // empty: no text/html part
    QList<Image> images;
    QStringList fichiers;  // attached files, by path
    Adresses repondreA;    // Reply-To; empty: none
    Adresse accuseLecture; // where a read receipt is asked to go; empty: none asked
};

// The message source, lines ended by CR LF: the body is text/plain and text/html (an
// alternative of both when both are given), the pictures in a multipart/related part after it,
// whose names in the HTML become "cid:" references (compared without regard to case), the
// files in a multipart/mixed part after that. Text parts are declared in UTF-8. Raises
// EMimeError when an attached file cannot be read.
QByteArray Construire(const Construction& construction);

// The header lines alone (no body), for a message the compose window completes.
QByteArray ConstruireEntete(const Entete& entete);

// The source as it is sent: the same bytes without its Bcc header field (continuation lines
// included), so that no recipient learns who was copied in secret.
QByteArray SansCci(const QByteArray& source);

// The MIME type of a file by its name ("application/pdf"), "application/octet-stream" when unknown.
QByteArray TypeMimeFichier(const QString& nomFichier);

} // namespace Mime
