#pragma once
#include <QString>
#include <stdexcept>

// Secrets kept at rest (mail account passwords, the URSSAF client secret, a database server's
// administrator password): a stored value is the secret sealed with an authenticated cipher
// under a random key of the current user, kept in a key file beside the user settings and
// readable by that user only. The database, its backups and the settings file therefore never
// hold a secret in clear. A secret is never logged nor shown in full; its sealed form carries
// nothing that hints at it beyond its length.
namespace SecretStore {

// A sealed value that cannot be opened: another user's key, a lost or broken key file, or a
// value that was changed after it was sealed. Its French message says how to recover (type the
// secret again; remove a broken key file first) and never quotes the value. Whoever reads a
// secret at start-up or before a database job catches it and shows that message.
class ESecretError : public std::runtime_error {
public:
    explicit ESecretError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The sealed text form of a secret: "sb1:" followed by base64 of a fresh random nonce and the
// cipher text. The empty secret is stored as the empty text, so an unset password stays empty.
QString seal(const QString& secret);
// The secret of a sealed value (the empty text gives the empty secret). Raises ESecretError
// when the value is not a sealed value, when it was altered, or when it was sealed under
// another key.
QString unseal(const QString& stored);
// True when the text has the sealed form (whether or not it can be opened here).
bool isSealed(const QString& stored);
// Length of the sealed form of a secret of that many UTF-8 bytes (to size a column).
int sealedLength(int secretBytes);
// The key file of the current user (created on first use, owner-only permissions).
QString keyFilePath();

} // namespace SecretStore
