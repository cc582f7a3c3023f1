// A field's value shows the same text wherever it appears: a grid cell (the table model over
// the field), a report field (the report engine's data text, with the field's display format
// or with the same picture of its own) and an exported list (the field's display text, which
// the exports write).
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/ui/DatasetTableModel.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
    QVariant value;
    const char* text;
};

struct PictureRow {
    const char* picture;
    TFieldType type;
    std::vector<Shown> shown;
};

const QDateTime kHeure(QDate(2024, 3, 7), QTime(9, 5, 2));

const std::vector<PictureRow> kPictureRows = {
    {"0.00",
     TFieldType::ftFloat,
     {{2.675, "2,68"}, {-2.675, "-2,68"}, {0.0, "0,00"}, {0.29, "0,29"}, {-0.001, "0,00"}}},
    {"### ##0.00 €",
     TFieldType::ftFloat,
     {{1250.0, "1 250,00 €"},
      {2.675, "2,68 €"},
      {-1250.5, "-1 250,50 €"},
      {0.0, "0,00 €"},
      {733.8849999999993, "733,89 €"}}},
    {"0.00 'EUR'", TFieldType::ftFloat, {{12.5, "12,50 EUR"}, {-2.675, "-2,68 EUR"}, {0.0, "0,00 EUR"}}},
    {"### ##0.00;-### ##0.00;0.00",
     TFieldType::ftFloat,
     {{1234.5, "1 234,50"}, {-1234.5, "-1 234,50"}, {0.0, "0,00"}, {-0.004, "0,00"}, {2.675, "2,68"}}},
    {"### ##0.00%;-### ##0.00%;-%", TFieldType::ftFloat, {{12.5, "12,50%"}, {-3.0, "-3,00%"}, {0.0, "-%"}}},
    {"0.00;(0.00);'néant'", TFieldType::ftFloat, {{-3.2, "(3,20)"}, {0.0, "néant"}, {2.675, "2,68"}}},
    {"0.00;;", TFieldType::ftFloat, {{-2.675, "-2,68"}, {0.0, "0,00"}}}, // empty sections: the first one
    {"### ##0;-### ##0;-", TFieldType::ftInteger, {{1250, "1 250"}, {-7, "-7"}, {0, "-"}}},
    {"", TFieldType::ftFloat, {{2.675, "2,675"}, {0.1 + 0.2, "0,3"}, {-12.5, "-12,5"}}},
    {"dd/mm/yyyy", TFieldType::ftDateTime, {{kHeure, "07/03/2024"}}},
    {"DD/MM/YYYY HH:MM:SS", TFieldType::ftDateTime, {{kHeure, "07/03/2024 09:05:02"}}},
    {"ddd d mmmm yyyy", TFieldType::ftDate, {{QDate(2024, 3, 7), "jeu. 7 mars 2024"}}},
    {"",
     TFieldType::ftDateTime,
     {{kHeure, "07/03/2024 09:05:02"}, {QDateTime(QDate(2024, 3, 7), QTime(0, 0)), "07/03/2024"}}},
};

class FieldTexts : public ::testing::TestWithParam<PictureRow> {};

TEST_P(FieldTexts, GridReportAndExportShowTheSameText) {
    const PictureRow& row = GetParam();
    const QString picture = QString::fromUtf8(row.picture);
    TClientDataSet cds;
    cds.CreateField("MNT", row.type).SetDisplayFormat(picture);
    cds.CreateDataSet();
    for (const Shown& s : row.shown) {
        cds.Append();
        cds.FieldByName("MNT").SetValue(s.value);
        cds.Post();
    }
    QStringList expected;
    for (const Shown& s : row.shown)
        expected << QString::fromUtf8(s.text);

    TDataSource source;
    source.SetDataSet(&cds);
    DatasetTableModel grid(&source);
    QStringList cells;
    for (int r = 0; r < grid.rowCount(); ++r)
        cells << grid.data(grid.index(r, 0)).toString();
    EXPECT_EQ(cells, expected) << "grid, " << row.picture;

    rpt::DataSetRowSource rows(cds);
    rpt::Report report;
    report.setRowSource(&rows);
    rpt::Band* detail = report.addBand(rpt::BandKind::Detail, "QrBandDetail");
    new rpt::DataText(detail, "QrMnt", "MNT");
    new rpt::DataText(detail, "QrMntPicture", "MNT", picture);
    const rpt::PreparedReport& printed = report.prepare();
    EXPECT_EQ(printed.pages[0].texts("QrMnt"), expected) << "report, " << row.picture;
    if (!picture.isEmpty()) {
        EXPECT_EQ(printed.pages[0].texts("QrMntPicture"), expected) << "report picture, " << row.picture;
    }

    QStringList exported;
    for (cds.First(); !cds.Eof(); cds.Next())
        exported << cds.FieldByName("MNT").DisplayText();
    EXPECT_EQ(exported, expected) << "export, " << row.picture;
}

INSTANTIATE_TEST_SUITE_P(Pictures, FieldTexts, ::testing::ValuesIn(kPictureRows));

} // namespace
