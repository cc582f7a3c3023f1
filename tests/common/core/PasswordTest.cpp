/*
 * Takes passwords through hashing, storage as text and back, then compares them with typed text.
 * HashToString gives the text to store, and HexToHash must turn it back before HashEqual can use
 * it.
 */
#include "common/core/LEA.h"

#include <gtest/gtest.h>

TEST(PasswordHash, StoredValueIsASaltedArgon2idStringCheckedAgainstTheTypedText) {
    const QString stored = HashToString(HashStr("Secret42"));
    EXPECT_TRUE(stored.startsWith("$argon2id$v=19$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("Secret42"));
    EXPECT_LE(stored.size(), 255);                        // PARAM_GENE_APPLI.PWD
    EXPECT_NE(HashToString(HashStr("Secret42")), stored); // own salt each time
    EXPECT_TRUE(HashEqual("Secret42", HexToHash(stored)));
    for (const char* wrong : {"secret42", "Secret4", "Secret42 ", ""})
        EXPECT_FALSE(HashEqual(wrong, HexToHash(stored))) << wrong;
    // The empty password is a password like any other.
    EXPECT_TRUE(HashEqual("", HexToHash(HashToString(HashStr("")))));
    EXPECT_TRUE(HashEqual("éàç€", HexToHash(HashToString(HashStr("éàç€")))));
}

TEST(PasswordHash, FormerDigestsAndOtherTextsMatchNoPassword) {
    // 32 hexadecimal digits in mixed case; the 31-digit text at the end must not be recognised.
    const QString former = "0123456789abcdef0123456789ABCDEF";
    EXPECT_TRUE(EmpreinteAncienFormat(former));
    for (const QString& text :
         {former, QString(), QString("motdepasse"), QString("$argon2i$v=19$m=1,t=1,p=1$x$y")}) {
        EXPECT_TRUE(HexToHash(text).isEmpty()) << text.toStdString();
        // Typing the stored text itself must not work as a password, even for a digest in the
        // former format.
        EXPECT_FALSE(HashEqual(text, HexToHash(text)));
        EXPECT_FALSE(HashEqual("", HexToHash(text)));
    }
    EXPECT_FALSE(EmpreinteAncienFormat(HashToString(HashStr("x"))));
    EXPECT_FALSE(EmpreinteAncienFormat("0123456789abcdef0123456789abcde"));
}
