#include "platform/core/DatePicture.h"
#include "platform/core/ValueText.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

const QDateTime kEdite(QDate(2024, 3, 7), QTime(9, 5, 2, 40));

TEST(DatePicture, DelphiDatePictures) {
    struct Case {
        const char* picture;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "07/03/2024"},
        {"DD/MM/YYYY", "07/03/2024"},
        {"DD/MM/YYYY HH:MM:SS", "07/03/2024 09:05:02"}, // after an hour, "mm" is the minutes
        {"dd/mm/yy hh:nn:ss", "07/03/24 09:05:02"},
        {"hh'h'mm dd/mm", "09h05 07/03"},
        {"d' du mois 'm", "7 du mois 3"},
        {"ddmmyyyy", "07032024"},
        {"YYYYMMDD-HHNNSS", "20240307-090502"},
        {"MM/YYYY", "03/2024"},
        {"ddd d mmmm yyyy", "jeu. 7 mars 2024"},
        {"dddd d/mm/yyyy", "jeudi 7/03/2024"},
        {"dd mmm yyyy", "07 mars 2024"},
        {"ddddd", "07/03/2024"},
        {"hh:nn:ss.zzz", "09:05:02.040"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::formatDateTime(QString::fromUtf8(c.picture), kEdite).toStdString(),
                  std::string(c.expected))
            << c.picture;
    EXPECT_EQ(core::formatDate("mmmm yyyy", QDate(2024, 2, 1)), "février 2024");
    EXPECT_EQ(core::formatTime("hh:nn", QTime(14, 30)), "14:30");
    EXPECT_EQ(core::formatDateTime("dd/mm/yyyy", QDateTime()), "");
}

TEST(DatePicture, TextsWithoutPicture) {
    EXPECT_EQ(core::dateText(QDate(2024, 3, 7)), "07/03/2024");
    EXPECT_EQ(core::timeText(QTime(9, 5, 2)), "09:05:02");
    EXPECT_EQ(core::dateTimeText(QDateTime(QDate(2024, 3, 7), QTime(0, 0))), "07/03/2024");
    EXPECT_EQ(core::dateTimeText(kEdite), "07/03/2024 09:05:02");
    EXPECT_EQ(core::dateText(QDate()), "");
}

TEST(ValueText, NumbersDatesTextsBooleansAndNull) {
    EXPECT_EQ(core::formatValue(QVariant(12.5), QString()), "12,5");
    EXPECT_EQ(core::formatValue(QVariant(2.675), "0.00"), "2,68");
    EXPECT_EQ(core::formatValue(QVariant(1250), "### ##0"), "1 250");
    EXPECT_EQ(core::formatValue(QVariant(qint64(1250)), QString()), "1250");
    EXPECT_EQ(core::formatValue(QVariant(QDate(2024, 3, 7)), QString()), "07/03/2024");
    EXPECT_EQ(core::formatValue(QVariant(QDate(2024, 3, 7)), "DD/MM/YYYY"), "07/03/2024");
    EXPECT_EQ(core::formatValue(QVariant(kEdite), QString()), "07/03/2024 09:05:02");
    EXPECT_EQ(core::formatValue(QVariant(kEdite), "dd/mm/yy hh:nn"), "07/03/24 09:05");
    EXPECT_EQ(core::formatValue(QVariant(QTime(9, 5, 2)), QString()), "09:05:02");
    EXPECT_EQ(core::formatValue(QVariant(true), QString()), "True");
    EXPECT_EQ(core::formatValue(QVariant(QStringLiteral("FA-0012")), "0.00"), "FA-0012");
    EXPECT_EQ(core::formatValue(QVariant(), "0.00"), "");
}

} // namespace
