/*
 * Checks how the next document number, client code and worker code follow from a pattern or prefix
 * and the values already in use. The result comes from the highest counter in the list, whatever
 * its place, and a counter that outgrows its zero padding gets longer.
 */
#include "common/core/Numerotation.h"

#include <gtest/gtest.h>

TEST(Numerotation, PatternsCountersAndYearlyRestart) {
    const QDate mars2024(2024, 3, 5);
    struct Case {
        const char* modele;
        QStringList existants;
        const char* attendu;
    } cases[] = {
        {"FA-AAAA-", {}, "FA-2024-00001"},
        {"FA-AAAA-", {"FA-2024-00041", "FA-2024-00007"}, "FA-2024-00042"},
        {"FA-AAAAMM-", {}, "FA-202403-00001"},
        {"FA-MMAAAA-", {"FA-032024-00009"}, "FA-032024-00010"},
        {"DV-", {"DV-99999"}, "DV-100000"},
        {"DV-AAAA-", {"DV-2024-99999"}, "DV-2024-100000"},
        {"DV", {}, "DV0000001"}, // no hyphen: the counter makes the number 5 longer
        {"AV-AAAA-", {"AV-2024-00003"}, "AV-2024-00004"},
    };
    for (const auto& c : cases) {
        const auto n = NumeroSuivant(c.modele, mars2024, c.existants);
        ASSERT_TRUE(n.has_value()) << c.modele;
        EXPECT_EQ(*n, c.attendu) << c.modele;
    }
    EXPECT_EQ(DeveloppeModeleNumero("FA-MMAAAA-", mars2024), "FA-032024-");
    EXPECT_EQ(DeveloppeModeleNumero("Saisie Manuelle", mars2024), "Saisie Manuelle");
}

TEST(Numerotation, UnreadableCounterGivesNoNumber) {
    // One unreadable counter withholds the number, although 00002 beside it could give 00003. An
    // empty counter is unreadable too.
    EXPECT_FALSE(NumeroSuivant("FA-AAAA-", QDate(2024, 1, 1), {"FA-2024-00002", "FA-2024-ABC"}).has_value());
    EXPECT_FALSE(NumeroSuivant("FA-AAAA-", QDate(2024, 1, 1), {"FA-2024-"}).has_value());
}

TEST(Numerotation, ClientAndWorkerCodes) {
    // 7 is the whole length, prefix included, and 500 the first number when no code exists.
    EXPECT_EQ(CodeClientSuivant("C", 7, 500, {}), "C000500");
    EXPECT_EQ(CodeClientSuivant("C", 7, 500, {"C000500"}), "C000501");
    // Unlike document counters, codes without a number are skipped: CDUPONT is ignored and 731
    // gives 732.
    EXPECT_EQ(CodeClientSuivant("C", 7, 500, {"C000500", "CDUPONT", "C000731"}), "C000732");
    EXPECT_EQ(CodeClientSuivant("", 7, 1, {}), "0000001");
    EXPECT_EQ(CodeClientSuivant("", 7, 1, {"0000041", "MARTIN"}), "0000042");
    EXPECT_EQ(CodeClientSuivant("CL", 5, 1, {"CL999"}), "CL1000");
    EXPECT_EQ(CodeIntervenantSuivant({}), "IN00001");
    EXPECT_EQ(CodeIntervenantSuivant({"IN00009", "INXX"}), "IN00010");
}
