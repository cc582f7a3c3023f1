#include "payments/core/MBanque.h"
#include "payments/core/MBordereau.h"

#include <gtest/gtest.h>

namespace {
// The key of a RIB computed apart, on the 23 digits in arbitrary precision: 97 − (the 21 digits
// × 100 mod 97).
int cleAttendue(const QString& vingtEtUnChiffres) {
    int reste = 0;
    for (const QChar c : vingtEtUnChiffres + QStringLiteral("00"))
        reste = (reste * 10 + (c.unicode() - '0')) % 97;
    return 97 - reste;
}
} // namespace

TEST(CalculCleRIB, AccountNumbersBecomeElevenDigits) {
    struct Cas {
        const char* compte;
        const char* chiffres;
    } cas[] = {
        {"0123456789A", "01234567891"}, // ten digits and a letter: A is 1
        {"12 34-AB", "00000123412"},    // blanks and hyphens skipped, the rest right-aligned
        {"abcdefghi12", "00000000012"}, // lower-case letters are skipped too
        {"JKSTUVWXYZ1", "12234567891"}, // the second and third rows of the letter table
        {"", "00000000000"},
        {"12345678901999", "12345678901"}, // only the first eleven characters count
        {"ÉA1", "00000000011"},            // a letter outside A to Z is skipped
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CompteRIBEnChiffres(QString::fromUtf8(c.compte)), QString::fromLatin1(c.chiffres))
            << c.compte;
}

TEST(CalculCleRIB, RemainderIsZeroExactlyForTheMatchingKey) {
    struct Cas {
        int banque;
        int guichet;
        const char* compte;
    } cas[] = {
        {30002, 550, "0000157841Z"},
        {20041, 1005, "0500013M026"},
        {10096, 18000, "12 34-AB"},
        {12, 34, "1"},
    };
    for (const Cas& c : cas) {
        const QString compte = QString::fromUtf8(c.compte);
        const int cle = cleAttendue(QStringLiteral("%1%2")
                                        .arg(c.banque, 5, 10, QLatin1Char('0'))
                                        .arg(c.guichet, 5, 10, QLatin1Char('0')) +
                                    CompteRIBEnChiffres(compte));
        EXPECT_EQ(CalculCleRIB(c.banque, c.guichet, compte, cle), 0) << c.compte;
        EXPECT_NE(CalculCleRIB(c.banque, c.guichet, compte, (cle % 97) + 1), 0) << c.compte;
    }
    // A published RIB: 30002 00550 0000157841Z, key 25.
    EXPECT_EQ(CalculCleRIB(30002, 550, QStringLiteral("0000157841Z"), 25), 0);
    // A negative code writes a "-": no result.
    EXPECT_EQ(CalculCleRIB(-1, 550, QStringLiteral("0000157841Z"), 25), std::nullopt);
}

TEST(CalculerTotauxBordereau, CountsSlotsHoldingACheque_AndAddsEveryAmount) {
    std::array<ChequeBordereau, kNbChequesBordereau> cheques;
    cheques[0] = {QStringLiteral("BNP"), QStringLiteral("Dupont"), 100, QStringLiteral("FA-2024-0001")};
    cheques[4] = {QStringLiteral("LCL"), QStringLiteral("Martin"), 50.5, QString()};
    cheques[19] = {QStringLiteral("CIC"), QString(), 0, QString()};
    const TotauxBordereau t = CalculerTotauxBordereau(cheques);
    EXPECT_EQ(t.NbrCheque, 3);
    EXPECT_DOUBLE_EQ(t.MntRemise, 150.5);
    // a cheque in slot 2 whose bank is not chosen yet is a cheque all the same
    cheques[1] = {QString(), QStringLiteral("Sans banque"), 20, QStringLiteral("FA-2024-0002")};
    const TotauxBordereau u = CalculerTotauxBordereau(cheques);
    EXPECT_EQ(u.NbrCheque, 4);
    EXPECT_DOUBLE_EQ(u.MntRemise, 170.5);

    EXPECT_EQ(u.BqeEmetteur[0], "BNP - Dupont");
    EXPECT_EQ(u.CliEmetteur[0], "BNP - Dupont - FA-2024-0001");
    EXPECT_EQ(u.BqeEmetteur[1], "Sans banque");
    EXPECT_EQ(u.CliEmetteur[1], "Sans banque - FA-2024-0002");
    EXPECT_EQ(u.BqeEmetteur[4], "LCL - Martin");
    EXPECT_EQ(u.CliEmetteur[4], "LCL - Martin");
    EXPECT_EQ(u.BqeEmetteur[2], QString());
    EXPECT_EQ(u.CliEmetteur[2], QString());
}
