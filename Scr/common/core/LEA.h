#pragma once
#include <QString>

// Digests of the application password, shared by both programs. A digest is an Argon2id
// string ("$argon2id$v=19$m=…,t=…,p=…$salt$hash") carrying its own random salt and its cost, so
// the same password gives a different digest each time it is set, and checking costs the same
// time whatever the typed text.

// A password digest as stored in PARAM_GENE_APPLI.PWD; empty when none (no password matches it).
struct THash {
    QString encoded;
    bool isEmpty() const { return encoded.isEmpty(); }
};

// The digest of a new password (a fresh salt on every call).
THash HashStr(const QString& text);
// The stored text of a digest.
QString HashToString(const THash& hash);
// The digest of a stored text: anything but an Argon2id string (the empty text, the former
// 32-hexadecimal digests) gives the empty digest, which no password matches.
THash HexToHash(const QString& text);
// True when the typed password is the one the digest was made from (constant-time check).
bool HashEqual(const QString& typed, const THash& stored);
// True when the stored text is a digest of the former kind (32 hexadecimal characters), which
// can no longer be checked: the password must be cleared in the database and set again.
bool EmpreinteAncienFormat(const QString& stored);
