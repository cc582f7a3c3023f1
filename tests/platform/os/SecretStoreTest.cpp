#include "platform/os/SecretStore.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using SecretStore::ESecretError;

namespace {
// Every form in which a secret could leak into a stored value.
void expectNoTraceOf(const QString& secret, const QString& stored) {
    // A one- or two-byte secret may turn up by chance in random bytes (and a one-letter one in
    // their base64 text); longer ones may not.
    if (secret.toUtf8().size() < 4)
        return;
    EXPECT_FALSE(stored.contains(secret));
    EXPECT_FALSE(stored.toUtf8().contains(secret.toUtf8().toBase64()));
    const QByteArray raw = QByteArray::fromBase64(stored.mid(4).toLatin1());
    EXPECT_FALSE(raw.contains(secret.toUtf8()));
}
} // namespace

TEST(SecretStore, SealedSecretsOpenAgainAndHoldNoTraceOfThemselves) {
    TempHome t;
    const QStringList secrets = {"x", "motdepasse", "Été-2024 ça€!", QString(300, QChar('z')),
                                 "0a1b2c3d-4e5f-6789-abcd-ef0123456789"};
    for (const QString& s : secrets) {
        const QString stored = SecretStore::seal(s);
        EXPECT_TRUE(stored.startsWith("sb1:")) << stored.toStdString();
        EXPECT_TRUE(SecretStore::isSealed(stored));
        EXPECT_EQ(stored.size(), SecretStore::sealedLength(int(s.toUtf8().size())));
        expectNoTraceOf(s, stored);
        EXPECT_EQ(SecretStore::unseal(stored), s);
        // A fresh nonce each time: the same secret never gives the same stored text.
        EXPECT_NE(SecretStore::seal(s), stored);
    }
    EXPECT_EQ(SecretStore::seal(""), "");
    EXPECT_EQ(SecretStore::unseal(""), "");
}

TEST(SecretStore, KeyFileIsOwnerOnlyAndKeptAcrossCalls) {
    TempHome t;
    const QString stored = SecretStore::seal("secret");
    const QFileInfo key(SecretStore::keyFilePath());
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.absolutePath(), QFileInfo(t.settings()).absoluteFilePath());
    EXPECT_EQ(key.size(), 32);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(key.filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(t.settings()).entryList(QDir::Files), QStringList{"Brevalis-AE.key"});
    EXPECT_EQ(SecretStore::unseal(stored), "secret");
}

TEST(SecretStore, LooseKeyFilePermissionsAreTightened) {
    TempHome t;
    const QString stored = SecretStore::seal("secret");
    QFile::setPermissions(SecretStore::keyFilePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_EQ(SecretStore::unseal(stored), "secret");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(SecretStore::keyFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(SecretStore, RefusesAnotherUsersKeyAndAlteredValues) {
    QString stored;
    {
        TempHome first;
        stored = SecretStore::seal("motdepasse");
    }
    {
        TempHome other; // another user: another key
        EXPECT_THROW(SecretStore::unseal(stored), ESecretError);
    }
    TempHome t;
    stored = SecretStore::seal("motdepasse");
    QString flipped = stored;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const QStringList altered = {flipped,      stored.left(stored.size() - 4), "sb1:", "sb1:!!!!",
                                 "motdepasse", "sb2:" + stored.mid(4)};
    for (const QString& a : altered) {
        try {
            SecretStore::unseal(a);
            ADD_FAILURE() << "accepted " << a.toStdString();
        } catch (const ESecretError& e) {
            EXPECT_FALSE(e.message().contains("motdepasse"));
        }
    }
}

TEST(SecretStore, TwoWritersStartingAtOnceShareOneKey) {
    TempHome t;
    QString a, b;
    std::thread ta([&] { a = SecretStore::seal("alpha"); });
    std::thread tb([&] { b = SecretStore::seal("beta"); });
    ta.join();
    tb.join();
    EXPECT_EQ(SecretStore::unseal(a), "alpha");
    EXPECT_EQ(SecretStore::unseal(b), "beta");
}

TEST(SecretStore, LostOrBrokenKeyFile_RefusedWithHowToRecover) {
    TempHome t;
    const QString stored = SecretStore::seal("motdepasse");
    auto message = [&] {
        try {
            SecretStore::unseal(stored);
        } catch (const ESecretError& e) {
            return e.message();
        }
        return QString();
    };
    ASSERT_TRUE(QFile::remove(SecretStore::keyFilePath())); // lost: a new key cannot open it
    EXPECT_TRUE(message().contains("Saisissez-le à nouveau")) << message().toStdString();

    const QString again = SecretStore::seal("motdepasse");
    {
        QFile key(SecretStore::keyFilePath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("abc");
    }
    try {
        SecretStore::unseal(again);
        ADD_FAILURE() << "a broken key file was used";
    } catch (const ESecretError& e) {
        EXPECT_TRUE(e.message().contains("Supprimez ce fichier")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("saisissez à nouveau")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("motdepasse"));
    }
    // Doing what the message says works.
    ASSERT_TRUE(QFile::remove(SecretStore::keyFilePath()));
    EXPECT_EQ(SecretStore::unseal(SecretStore::seal("nouveau")), "nouveau");
}
