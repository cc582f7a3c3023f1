#include "platform/core/NumberPicture.h"
#include "platform/core/CoreError.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct PictureCase {
    const char* picture;
    double value;
    const char* expected;
};

// The pictures the layouts and the data modules use, French conventions.
const PictureCase kPictureCases[] = {
    {"### ##0.00 €", 1250, "1 250,00 €"},
    {"### ##0.00 €", 5, "5,00 €"},
    {"### ##0.00 €", 0, "0,00 €"},
    {"### ##0.00 €", 999.994, "999,99 €"},
    {"### ##0.00 €", 999.995, "1 000,00 €"},
    {"### ##0.00 €", 2.675, "2,68 €"}, // half away from zero on the decimal value
    {"### ##0.00 €", -1250.5, "-1 250,50 €"},
    {"### ##0.00 €", 1234567.891, "1234 567,89 €"}, // a blank of the picture is no grouping
    {"### ### ##0.00 €", 1234567.891, "1 234 567,89 €"},
    {"### ### ##0.00 €", 12, "12,00 €"},
    {"### ##0.00 €", 99999999e6, "99999999000 000,00 €"}, // too large to round: every digit
    {"0.00", 1.5e13 + 0.25, "15000000000000,25"},
    {"### ##0.00%;-### ##0.00;'", 5, "5,00%"},
    {"### ##0.00%;-### ##0.00;'", 0, ""},
    {"### ##0.00%;-### ##0.00;'", -5, "-5,00"},
    {"### ##0.00€;-### ##0.00;'", 1250, "1 250,00€"},
    {"### ##0.00€;-### ##0.00;'", 0.001, ""}, // rounds to zero: the zero section
    {"### ##0.00;-### ##0.00;0.00", -1234567.891, "-1234 567,89"},
    {"### ##0.00;-### ##0.00;0.00", -0.001, "0,00"},
    {"### ##0.00;- ### ##0.00;-", 0, "-"},
    {"### ##0.00;- ### ##0.00;-", -12.5, "- 12,50"},
    {"##0.00;-##0.00;0.00", 12.345, "12,35"},
    {"#0.00 %", 7.5, "7,50 %"},
    {"0.00;(0.00)", -3.2, "(3,20)"},
    {"0.00;;'zéro'", 0, "zéro"},
    {"0.00;;'zéro'", -1, "-1,00"}, // empty negative section: the first one with a minus sign
    {"0.00;-0.00;", 0, "0,00"},    // empty zero section: the first one
    {"0.00", -0.0, "0,00"},        // never "-0,00"
    {"0.00", -0.004, "0,00"},
    {"0.00 'EUR'", 12.5, "12,50 EUR"},
    {"0.00 \"EUR\"", -12.5, "-12,50 EUR"},
    {"#,##0.00", 1234567.5, "1 234 567,50"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", -3, "-3"},
    {"0.##", 1.5, "1,5"},
    {"0.##", 2, "2"},
    {"0.###", 2.5, "2,5"},
    {"#.00", 0.25, ",25"},
    {"#", 0, ""},
    {"000", 7, "007"},
    {"'N° '0", 12, "N° 12"},
    // the digits a user would see decide, as arrondi does
    {"0.00", 0.29, "0,29"},
    {"0.00", 1.005, "1,01"},
    {"0.00", -2.345, "-2,35"},
    {"0.00", 733.8849999999993, "733,89"},
    {"0.000", 0.1 + 0.2, "0,300"},
    {"", 12.5, "12,5"}, // no picture: the general text
    {"", 0.1 + 0.2, "0,3"},
};

class NumberPictureCases : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NumberPictureCases, FormatsWithDelphiPictureRules) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(core::formatFloat(QString::fromUtf8(c.picture), c.value).toStdString(), std::string(c.expected))
        << c.picture << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Pictures, NumberPictureCases, ::testing::ValuesIn(kPictureCases));

TEST(NumberPicture, ValuesAndPicturesItCannotShowRaise) {
    EXPECT_THROW(core::formatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), core::ECoreError);
    EXPECT_THROW(core::formatFloat("0.00", std::numeric_limits<double>::infinity()), core::ECoreError);
    EXPECT_THROW(core::formatFloat("0.0000000000", 1.5), core::ECoreError);
    EXPECT_THROW(core::floatText(std::numeric_limits<double>::infinity()), core::ECoreError);
}

} // namespace
