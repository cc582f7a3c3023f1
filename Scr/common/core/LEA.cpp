#include "common/core/LEA.h"

#include "platform/os/SecretStore.h"

#include <QRegularExpression>
#include <sodium.h>

namespace {
const QString kArgon2idPrefix = QStringLiteral("$argon2id$");

void leaEnsureSodium() {
    static const int ok = sodium_init();
    if (ok < 0)
        throw SecretStore::ESecretError(
            QStringLiteral("La bibliothèque de chiffrement n'a pas pu être initialisée"));
}
} // namespace

THash HashStr(const QString& text) {
    leaEnsureSodium();
    QByteArray plain = text.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, plain.constData(), quint64(plain.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(plain.data(), size_t(plain.size()));
    if (rc != 0)
        throw SecretStore::ESecretError(
            QStringLiteral("Le calcul de l'empreinte du mot de passe a échoué (mémoire insuffisante)"));
    return THash{QString::fromLatin1(out)};
}

QString HashToString(const THash& hash) {
    return hash.encoded;
}

THash HexToHash(const QString& text) {
    if (!text.startsWith(kArgon2idPrefix) || text.size() >= int(crypto_pwhash_STRBYTES))
        return THash{};
    return THash{text};
}

bool HashEqual(const QString& typed, const THash& stored) {
    if (stored.isEmpty())
        return false;
    leaEnsureSodium();
    const QByteArray encoded = stored.encoded.toLatin1();
    QByteArray plain = typed.toUtf8();
    const bool ok =
        crypto_pwhash_str_verify(encoded.constData(), plain.constData(), quint64(plain.size())) == 0;
    sodium_memzero(plain.data(), size_t(plain.size()));
    return ok;
}

bool EmpreinteAncienFormat(const QString& stored) {
    static const QRegularExpression hex32(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex32.match(stored).hasMatch();
}
