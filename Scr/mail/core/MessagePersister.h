#pragma once
#include "mail/core/MessageMime.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The built-in mail client's two files in the work folder: messages.dat, every message as its
// complete source with its folder, read flag and POP3 identifier, and accounts.dat, the one mail
// account. Both keep the binary property stream of the older editions byte for byte, so that a
// store copied from one reads in the other; message lines are kept as the bytes they are.

// A store or account file that cannot be read (truncated, not of this format); the file is left
// as it is. The French message names the file.
class EMessagerieFichier : public std::runtime_error {
public:
    explicit EMessagerieFichier(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The message's folder, also its status.
enum TclMailMessageStatus { msDraft = 0, msOutbox = 1, msSent = 2, msInbox = 3, msDeleted = 4 };

class TclMailMessageList;
namespace persistance {
class Ecrivain;
}

// One stored message. The header fields are read from its source once, the first time one of
// them is asked for, and kept until the message changes.
class TclMailMessageItem {
public:
    // The source as lines (no line break in them).
    QList<QByteArray> MailMessage() const;
    // The source as one text: every line followed by CR LF (empty without lines).
    QByteArray Source() const;
    int LineCount() const { return lignes_; }
    // Replaces the lines by those of a text split at CR LF, LF or CR; a line break at the very end
    // ends the last line and opens no new one.
    void SetMailMessage(const QByteArray& texte);
    void SetLines(const QList<QByteArray>& lignes);

    TclMailMessageStatus Status() const { return status_; }
    void SetStatus(TclMailMessageStatus status);
    bool MarkedAsRead() const { return lu_; }
    void SetMarkedAsRead(bool lu);
    const QString& UID() const { return uid_; }
    void SetUID(const QString& uid) { uid_ = uid; }

    // The header, read through the cache.
    QString From() const;
    QString Subject() const;
    QDateTime Date() const;
    int Priority() const;
    QString MessageID() const;
    QString To() const;
    QString Cc() const;
    QString Bcc() const;
    // The whole header as read.
    const Mime::Entete& Entete() const;

    // Copies the source, the status and the read flag; the UID stays.
    void Assign(const TclMailMessageItem& autre);

private:
    friend class TclMailMessageList;
    explicit TclMailMessageItem(TclMailMessageList* liste) : liste_(liste) {}
    void changer();

    TclMailMessageList* liste_;
    QByteArray bloc_; // the lines as stored in messages.dat: one text value after the other
    int lignes_ = 0;
    TclMailMessageStatus status_ = msDraft;
    bool lu_ = false;
    QString uid_;
    mutable std::optional<Mime::Entete> entete_;
};

// The message store, in insertion order, with one change notification for every change of an
// item and of the collection.
class TclMailMessageList {
public:
    TclMailMessageList() = default;
    TclMailMessageList(const TclMailMessageList&) = delete;
    TclMailMessageList& operator=(const TclMailMessageList&) = delete;

    int Count() const { return int(items_.size()); }
    TclMailMessageItem* Items(int i) const { return items_[size_t(i)].get(); }
    int IndexOf(const TclMailMessageItem* item) const;
    // A new draft, unread, without lines: one change notification.
    TclMailMessageItem* Add();
    // Removes the item from the store and frees it.
    void Delete(TclMailMessageItem* item);
    void Clear();
    // The first item with that UID (case-sensitive), or none.
    TclMailMessageItem* FindByUID(const QString& uid) const;

    // Empties the store and, when the file exists, reads it. A file that is not a whole store
    // raises EMessagerieFichier ("Le fichier des messages est illisible : " and the path); the
    // store is then left empty and the file untouched.
    void LoadFromFile(const QString& chemin);
    // Writes the whole store to a new file that then takes the place of the old one, so that a
    // failed write leaves the previous file whole; raises the file system's error.
    void SaveToFile(const QString& chemin) const;
    // The bytes of the file.
    QByteArray Serialiser() const;
    void Deserialiser(const QByteArray& octets, const QString& chemin);

    std::function<void(TclMailMessageList& sender)> OnChange;

private:
    friend class TclMailMessageItem;
    void notifier();
    void ecrire(persistance::Ecrivain& e) const;

    std::vector<std::unique_ptr<TclMailMessageItem>> items_;
    int suspendu_ = 0;
};

// The one mail account: identity, servers, user names, passwords, ports and security options.
// Passwords are held in clear in memory only; in the file they are sealed (SecretStore), and a
// clear password found there is read as it is and sealed at the next save.
class TclMailAccounts {
public:
    QString Name; // empty: no account is set
    QString EMail;
    QString POP3Server;
    QString POP3User;
    QString POP3Password;
    QString SMTPServer;
    QString SMTPUser;
    QString SMTPPassword;
    bool POP3Sasl = false;
    bool SMTPSasl = false;
    int POP3Port = 110;
    int SMTPPort = 25;
    bool POP3UseSSL = false;
    bool SMTPUseSSL = false;
    bool LeaveMessage = false;
    int TimeOut = 60;
    bool SendImmediately = true;

    // The sender as the messages carry it: the name, a blank, the address in angle brackets.
    QString AdresseComplete() const;

    // When the file exists, reads it over this object's values (a property absent from the file
    // keeps its value). A sealed password that cannot be opened here shows its message and reads
    // as empty. A file of another format raises EMessagerieFichier.
    void LoadFromFile(const QString& chemin);
    // Writes the file (a new file put in place of the old one).
    void SaveToFile(const QString& chemin) const;
    QByteArray Serialiser() const;
    void Deserialiser(const QByteArray& octets, const QString& chemin);
};

// Windows-1252, the code page of the account texts in accounts.dat.
QByteArray VersCp1252(const QString& texte);
QString DepuisCp1252(const QByteArray& octets);

// A password as read from accounts.dat or PARAM_MAIL: a sealed value opened (its message shown
// and the empty text given when it cannot be), a clear one as it is.
QString OuvrirMotDePasse(const QString& stocke);
