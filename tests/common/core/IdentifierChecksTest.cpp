#include "common/core/UCommun.h"

#include <gtest/gtest.h>

TEST(IdentifierChecks, SirenSiretAndVatNumbers) {
    struct Case {
        const char* text;
        bool siren;
    } sirens[] = {{"", true},          {"   ", true},        {"732829320", true},     {"732829321", false},
                  {"73282932", false}, {"73282932X", false}, {"732829320XYZ", false}, {"7328293200", false}};
    for (const auto& c : sirens)
        EXPECT_EQ(SIRENValide(c.text), c.siren) << c.text;

    EXPECT_FALSE(SIRETValide("00000000000000"));
    EXPECT_TRUE(SIRETValide("73282932000074"));
    EXPECT_TRUE(SIRETValide("73282932000074X"));
    EXPECT_FALSE(SIRETValide("73282932000075"));
    EXPECT_FALSE(SIRETValide("7328293200007"));
    EXPECT_FALSE(SIRETValide("7328293200007A"));
    EXPECT_TRUE(SIRETValide(""));

    // 732829320 → key (12 + 3 × (732829320 mod 97)) mod 97 = 44
    EXPECT_TRUE(NumTVAIntraValide("FR44732829320"));
    EXPECT_FALSE(NumTVAIntraValide("FR45732829320"));
    EXPECT_FALSE(NumTVAIntraValide("FR4473282932"));
    EXPECT_FALSE(NumTVAIntraValide("FR44ABCDEFGHI"));
    EXPECT_TRUE(NumTVAIntraValide(""));
    // A key below 10 needs its leading zero: 000000005 → (12 + 15) mod 97 = 27; find one with key 5.
    for (int n = 0; n < 100; ++n) {
        if ((12 + 3 * (n % 97)) % 97 != 5)
            continue;
        const QString siren = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
        EXPECT_TRUE(NumTVAIntraValide("FR05" + siren));
        EXPECT_FALSE(NumTVAIntraValide("FR5 " + siren));
        break;
    }
}

TEST(SmallRoutines, DueDatesOverlapColoursAddress) {
    const QDate d(2024, 2, 15);
    EXPECT_EQ(CalculDateEcheance("F", 0, 0, d), d);
    EXPECT_EQ(CalculDateEcheance("T", 10, 1, d), QDate(2024, 3, 16));
    EXPECT_EQ(CalculDateEcheance("T", 10, 4, d), QDate(2024, 3, 10));
    EXPECT_EQ(CalculDateEcheance("F", 10, 4, d), QDate(2024, 2, 25));

    EXPECT_TRUE(
        PeriodesChevauchent(QDate(2024, 1, 1), QDate(2024, 1, 31), QDate(2024, 1, 31), QDate(2024, 2, 28)));
    EXPECT_TRUE(
        PeriodesChevauchent(QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_TRUE(
        PeriodesChevauchent(QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_FALSE(
        PeriodesChevauchent(QDate(2024, 1, 1), QDate(2024, 1, 30), QDate(2024, 1, 31), QDate(2024, 2, 28)));

    EXPECT_EQ(CouleurTexteSurFond(0xC0F6u << 0), 0x000000u); // red F6, green C0
    EXPECT_EQ(CouleurTexteSurFond(0x00FFFFFFu), 0x000000u);
    EXPECT_EQ(CouleurTexteSurFond(0x008E12E7u), 0xFFFFFFu);
    // the five document colours of the settings are light: dark text on each
    for (TColor c : {0x00FFE8D0u, 0x00E7D6FFu, 0x00BAE0FFu, 0x00D6F0D6u, 0x00E4E3E2u})
        EXPECT_EQ(CouleurTexteSurFond(c), 0x000000u) << std::hex << c;
    EXPECT_EQ(CouleurTexteSurFond(0x009C5A18u), 0xFFFFFFu); // a dark blue
    // A title keeps its colour where it stands out on its background (3:1), else takes the text
    // colour of that background: the light document colours give black titles on white paper.
    EXPECT_NEAR(RapportContraste(0x000000u, 0xFFFFFFu), 21, 1e-9);
    EXPECT_NEAR(RapportContraste(0x123456u, 0x123456u), 1, 1e-9);
    for (TColor c : {0x00FFE8D0u, 0x00E7D6FFu, 0x00BAE0FFu, 0x00D6F0D6u, 0x00E4E3E2u})
        EXPECT_EQ(CouleurTitreSurFond(c, 0xFFFFFFu), 0x000000u) << std::hex << c;
    EXPECT_EQ(CouleurTitreSurFond(0x009C5A18u, 0xFFFFFFu), 0x009C5A18u); // dark blue kept
    EXPECT_EQ(CouleurTitreSurFond(0x00511D8Du, 0xFFFFFFu), 0x00511D8Du); // the contract's purple
    EXPECT_EQ(CouleurTitreSurFond(0x009C5A18u, 0x00602010u), 0xFFFFFFu); // dark on dark: white

    EXPECT_EQ(FormatageAdresseChaine(" 1 rue Haute ", "", "", "", "75001", "Paris"),
              "1 rue Haute - 75001 Paris");
    EXPECT_EQ(FormatageAdresseChaine("1 rue Haute", "Bât B", "", "BP 12", "75001", "Paris"),
              "1 rue Haute Bât B BP 12 - 75001 Paris");
    // Nothing given: a blank, a hyphen and two blanks; a full stop inside a part becomes a blank.
    EXPECT_EQ(FormatageAdresseChaine("", "", "", "", "", ""), " -  ");
    EXPECT_EQ(FormatageAdresseChaine("2 rue St. Jean", "", "", "", "69005", "Lyon"),
              "2 rue St  Jean - 69005 Lyon");

    QString s = "abcabc";
    EXPECT_EQ(RemplacerPremiere(s, "bc", "X"), 2);
    EXPECT_EQ(s, "aXabc");
    EXPECT_EQ(RemplacerPremiere(s, "zz", "X"), 0);
    EXPECT_EQ(min2Entiers(3, -1), -1);
}

TEST(SmallRoutines, PaddingAndQuotes) {
    const struct {
        const char* valeur;
        int longueur;
        const char* car;
        const char* gauche;
        const char* droite;
    } cas[] = {
        {" 7 ", 3, "0", "007", "700"},    {"12345", 3, "0", "12345", "12345"}, // longer: trimmed, unchanged
        {"7", 4, "ab", "abab7", "7abab"},                         // a filler of two characters goes in whole
        {"", 2, " ", "  ", "  "},         {"7", 5, "", "7", "7"}, // nothing to fill with
    };
    for (const auto& c : cas) {
        EXPECT_EQ(StrFillCar(QString::fromUtf8(c.valeur), c.longueur, QString::fromUtf8(c.car)),
                  QString::fromUtf8(c.gauche))
            << c.valeur;
        EXPECT_EQ(StrFillCarDroite(QString::fromUtf8(c.valeur), c.longueur, QString::fromUtf8(c.car)),
                  QString::fromUtf8(c.droite))
            << c.valeur;
    }
    EXPECT_EQ(SupprimerCotesChaine(QStringLiteral("\"Dupont\" & \"fils\"")), QStringLiteral("Dupont & fils"));
}
