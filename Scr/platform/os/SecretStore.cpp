/*
 * Seals short secrets into text and opens them again with libsodium's secretbox, under a key read
 * from the user's key file. seal() and unseal() each build a UserKey, whose constructor
 * initialises the library, reads the file or creates it, and whose destructor wipes the bytes. The
 * nonce travels in front of the cipher text, so the key file is all that is needed to open a
 * value. Failures leave as ESecretError, with one text for a value that cannot be opened and
 * another for a key file that cannot be used.
 */
#include "platform/os/SecretStore.h"

#include "platform/os/WorkFolder.h"

#include <QByteArray>
#include <QFile>
#include <sodium.h>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SecretStore {

namespace {

const QString kSealPrefix = QStringLiteral("sb1:");
constexpr int kKeyBytes = crypto_secretbox_KEYBYTES;

QString unreadableText() {
    return QStringLiteral("Le secret enregistré ne peut pas être déchiffré : il a été enregistré sous une "
                          "autre clé (fichier de clé perdu ou remplacé) ou modifié depuis. Saisissez-le à "
                          "nouveau.");
}

void ensureSodium() {
    // The static runs sodium_init() once and keeps its result, so after a failure later calls
    // throw as well.
    static const int ok = sodium_init();
    if (ok < 0)
        throw ESecretError(QStringLiteral("La bibliothèque de chiffrement n'a pas pu être initialisée"));
}

// The user's key, wiped when it goes out of scope.
class UserKey {
public:
    UserKey() { load(); }
    ~UserKey() { sodium_memzero(bytes_, sizeof bytes_); }
    UserKey(const UserKey&) = delete;
    UserKey& operator=(const UserKey&) = delete;
    const unsigned char* data() const { return bytes_; }

private:
    unsigned char bytes_[kKeyBytes];
    void load();
    bool readExisting(const QString& path);
    void createNew(const QString& path);
};

// Says how to get out of it: a new key is made once the broken file is gone, and the secrets
// sealed under the former one are typed again.
[[noreturn]] void keyFileFailure(const QString& what) {
    throw ESecretError(QStringLiteral("La clé de chiffrement de l'utilisateur est inutilisable (%1) : %2. "
                                      "Supprimez ce fichier (une nouvelle clé sera créée), puis saisissez "
                                      "à nouveau les mots de passe enregistrés.")
                           .arg(keyFilePath(), what));
}

#ifndef Q_OS_WIN
QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool UserKey::readExisting(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // With O_NOFOLLOW a symbolic link in place of the key file makes open() fail, and the failure
    // is reported below.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file returns false and lets load() create a key. Any other error throws,
        // because a new key could not open the secrets already sealed.
        if (errno == ENOENT)
            return false;
        keyFileFailure(errnoText());
    }
    // fstat() looks at the open descriptor, so the file checked is the one read afterwards, even
    // if the path is replaced in between.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != kKeyBytes) {
        ::close(fd);
        keyFileFailure(QStringLiteral("fichier de clé invalide"));
    }
    // A key file someone else could read is tightened at once rather than used as it is.
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    ssize_t got = 0;
    // read() may return fewer bytes than asked, hence the loop; 0 means the file ended before the
    // whole key was read.
    while (got < kKeyBytes) {
        const ssize_t n = ::read(fd, bytes_ + got, size_t(kKeyBytes - got));
        if (n <= 0) {
            ::close(fd);
            keyFileFailure(QStringLiteral("lecture incomplète"));
        }
        got += n;
    }
    ::close(fd);
    return true;
}

// The key is written to a private temporary file and linked into place, so another process
// never sees a half-written key, and of two programs starting at once one key wins.
void UserKey::createNew(const QString& path) {
    // mkstemp() writes the final name into this buffer. The temporary file sits beside the key
    // because link() cannot cross file systems.
    QByteArray tmpl = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        keyFileFailure(errnoText());
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    randombytes_buf(bytes_, sizeof bytes_);
    // The bytes are flushed to disk before link() gives them their final name.
    const bool written = ::write(fd, bytes_, sizeof bytes_) == ssize_t(sizeof bytes_) && ::fsync(fd) == 0;
    ::close(fd);
    const int linked = written ? ::link(tmpl.constData(), QFile::encodeName(path).constData()) : -1;
    // Saved at once, since unlink() may overwrite errno.
    const int linkErrno = errno;
    ::unlink(tmpl.constData());
    if (!written)
        keyFileFailure(QStringLiteral("écriture impossible"));
    // EEXIST means another process put its key in place first. That is no failure: load() then
    // reads that key over the bytes generated here.
    if (linked != 0 && linkErrno != EEXIST) {
        errno = linkErrno;
        keyFileFailure(errnoText());
    }
}
#else
bool UserKey::readExisting(const QString& path) {
    QFile f(path);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly) || f.size() != kKeyBytes ||
        f.read(reinterpret_cast<char*>(bytes_), kKeyBytes) != kKeyBytes)
        keyFileFailure(QStringLiteral("fichier de clé invalide"));
    return true;
}

void UserKey::createNew(const QString& path) {
    QFile f(path);
    randombytes_buf(bytes_, sizeof bytes_);
    // NewOnly refuses to replace an existing file. If one has appeared meanwhile, load() reads its
    // key instead of the bytes generated above.
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        if (f.exists())
            return;
        keyFileFailure(f.errorString());
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(reinterpret_cast<const char*>(bytes_), kKeyBytes) != kKeyBytes)
        keyFileFailure(f.errorString());
}
#endif

void UserKey::load() {
    ensureSodium();
    const QString path = keyFilePath();
    if (readExisting(path))
        return;
    createNew(path);
    // Read back what is in place: the key of a process that created it first wins.
    if (!readExisting(path))
        keyFileFailure(QStringLiteral("fichier de clé absent"));
}

} // namespace

QString keyFilePath() {
    return UserSettings::folder() + QStringLiteral("/Brevalis-AE.key");
}

int sealedLength(int secretBytes) {
    // The nonce takes 24 bytes and the authentication tag 16. A 10-byte secret makes raw = 50,
    // base64 rounds that up to 17 groups of 4 = 68 characters, and the prefix brings it to 72. The
    // count is in UTF-8 bytes, so "é" counts for two.
    const int raw = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + secretBytes;
    return int(kSealPrefix.size()) + 4 * ((raw + 2) / 3);
}

bool isSealed(const QString& stored) {
    return stored.startsWith(kSealPrefix);
}

QString seal(const QString& secret) {
    if (secret.isEmpty())
        return QString();
    UserKey key;
    QByteArray plain = secret.toUtf8();
    // Layout: nonce, then tag, then cipher text as long as the plain text. unseal() relies on this
    // order.
    QByteArray box(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not serve twice under one key. Drawing it afresh also makes the same secret
    // seal to a different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), size_t(plain.size()),
                          nonce, key.data());
    sodium_memzero(plain.data(), size_t(plain.size()));
    return kSealPrefix + QString::fromLatin1(box.toBase64());
}

QString unseal(const QString& stored) {
    if (stored.isEmpty())
        return QString();
    if (!isSealed(stored))
        throw ESecretError(unreadableText());
    // The strict option rejects a stray character instead of skipping it, so damaged text stops
    // here.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kSealPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& box = decoded.decoded;
    const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // The size is tested before the subtraction below: a 39-byte box would give a plain text of -1
    // bytes.
    if (!decoded || box.size() < overhead)
        throw ESecretError(unreadableText());
    // Loaded only once the form is right, so a malformed value does not touch the key file. If the
    // file is missing, a new key is created here and the opening below then fails, as the value
    // was sealed under another one.
    UserKey key;
    QByteArray plain(box.size() - overhead, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // The tag is verified before anything is decrypted; a wrong key and an altered value both give
    // a non-zero result and cannot be told apart.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(box.size()) - crypto_secretbox_NONCEBYTES, nonce, key.data()) != 0)
        throw ESecretError(unreadableText());
    const QString secret = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return secret;
}

} // namespace SecretStore
