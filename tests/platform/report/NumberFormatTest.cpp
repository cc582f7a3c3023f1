#include "platform/report/NumberFormat.h"

#include <QDate>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

struct PictureCase {
    const char* picture;
    double value;
    const char* expected;
};

// The pictures the layouts use, with French conventions.
const PictureCase kPictureCases[] = {
    {"### ##0.00 €", 1250, "1 250,00 €"},
    {"### ##0.00 €", 5, "5,00 €"},
    {"### ##0.00 €", 0, "0,00 €"},
    {"### ##0.00 €", 999.994, "999,99 €"},
    {"### ##0.00 €", 999.995, "1 000,00 €"},
    {"### ##0.00 €", 2.675, "2,68 €"}, // half away from zero on the decimal value
    {"### ##0.00 €", -1250.5, "-1 250,50 €"},
    {"### ##0.00 €", 1234567.891, "1234 567,89 €"},
    {"### ### ##0.00 €", 1234567.891, "1 234 567,89 €"},
    {"### ### ##0.00 €", 12, "12,00 €"},
    {"### ##0.00%;-### ##0.00;'", 5, "5,00%"},
    {"### ##0.00%;-### ##0.00;'", 0, ""},
    {"### ##0.00%;-### ##0.00;'", -5, "-5,00"},
    {"### ##0.00€;-### ##0.00;'", 1250, "1 250,00€"},
    {"### ##0.00€;-### ##0.00;'", 0.001, ""}, // rounds to zero: the zero section
    {"#0.00 %", 7.5, "7,50 %"},
    {"0.00;(0.00)", -3.2, "(3,20)"},
    {"0.00;;'zéro'", 0, "zéro"},
    {"0.00;;'zéro'", -1, "-1,00"}, // empty negative section: the first one with a minus sign
    {"0.00;-0.00;", 0, "0,00"},    // empty zero section: the first one
    {"#,##0.00", 1234567.5, "1 234 567,50"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0.##", 1.5, "1,5"},
    {"0.##", 2, "2"},
    {"#.00", 0.25, ",25"},
    {"000", 7, "007"},
    {"'N° '0", 12, "N° 12"},
};

class FormatFloatCases : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatFloatCases, FormatsWithDelphiPictureRules) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(rpt::formatFloat(QString::fromUtf8(c.picture), c.value).toStdString(), std::string(c.expected))
        << c.picture << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Pictures, FormatFloatCases, ::testing::ValuesIn(kPictureCases));

TEST(FormatValue, NumbersDatesTextsAndNull) {
    EXPECT_EQ(rpt::formatValue(QVariant(12.5), QString()), "12,5");
    EXPECT_EQ(rpt::formatValue(QVariant(QDate(2024, 3, 7)), QString()), "07/03/2024");
    EXPECT_EQ(rpt::formatValue(QVariant(QDate(2024, 3, 7)), QStringLiteral("DD/MM/YYYY")), "07/03/2024");
    EXPECT_EQ(rpt::formatValue(QVariant(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2))),
                               QStringLiteral("dd/mm/yy hh:nn:ss")),
              "07/03/24 09:05:02");
    EXPECT_EQ(rpt::formatValue(QVariant(QDate(2024, 3, 7)), QStringLiteral("d' du mois 'm")), "7 du mois 3");
    // After an hour, "mm" is the minutes, as in the credit note's edition date.
    const QDateTime edite(QDate(2024, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(rpt::formatValue(QVariant(edite), QStringLiteral("DD/MM/YYYY HH:MM:SS")),
              "07/03/2024 09:05:02");
    EXPECT_EQ(rpt::formatValue(QVariant(edite), QStringLiteral("hh'h'mm dd/mm")), "09h05 07/03");
    EXPECT_EQ(rpt::formatValue(QVariant(QStringLiteral("FA-0012")), QStringLiteral("0.00")), "FA-0012");
    EXPECT_EQ(rpt::formatValue(QVariant(), QStringLiteral("0.00")), "");
}

TEST(FromTColor, BlueByteFirst) {
    EXPECT_EQ(rpt::fromTColor(0xF4F3F3), QColor(0xF3, 0xF3, 0xF4));
}

} // namespace
