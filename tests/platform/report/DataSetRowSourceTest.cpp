#include "platform/report/DataSetRowSource.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

namespace {

// A line set like CdsLigFact, printed through its index: the report follows the dataset's
// current order, and a data text without a picture takes the field's display format.
TEST(DataSetRowSource, PrintsTheRowsInTheCurrentIndexOrderWithFieldFormats) {
    TClientDataSet cds;
    cds.setObjectName("CdsLigFact");
    cds.CreateField("DF_NB_LIG", TFieldType::ftInteger);
    cds.CreateField("TYP_ART", TFieldType::ftString, 20);
    cds.CreateField("DF_MNT_LIG", TFieldType::ftFloat);
    cds.AddIndex("Ligne", "DF_NB_LIG");
    cds.AddIndex("Biens", "TYP_ART;DF_NB_LIG");
    cds.CreateDataSet();
    const std::tuple<int, const char*, double> lignes[] = {
        {1, "Services", 80.0}, {2, "Biens", 1250.0}, {3, "", 12.5}, {4, "Biens", 3.0}};
    for (const auto& [n, typ, mnt] : lignes) {
        cds.Append();
        cds.FieldByName("DF_NB_LIG").SetValue(n);
        cds.FieldByName("TYP_ART").SetValue(QString::fromUtf8(typ));
        cds.FieldByName("DF_MNT_LIG").SetValue(mnt);
        cds.Post();
    }
    cds.FieldByName("DF_MNT_LIG").SetDisplayFormat("### ##0.00 €");
    cds.SetIndexName("Biens");

    rpt::DataSetRowSource source(cds);
    rpt::Report report;
    report.setRowSource(&source);
    rpt::Band* group = report.addBand(rpt::BandKind::GroupHeader, "QRGroup1");
    group->setGroupKeyField("TYP_ART");
    QStringList seenByHeader;
    group->setBeforePrint([&](rpt::Band&, bool&) { seenByHeader << cds.FieldByName("TYP_ART").AsString(); });
    rpt::Band* detail = report.addBand(rpt::BandKind::Detail, "QrBandDetail");
    new rpt::DataText(detail, "DfMntLig", "DF_MNT_LIG");
    new rpt::DataText(detail, "Absent", "PAS_DE_CHAMP");
    const rpt::PreparedReport& p = report.prepare();
    EXPECT_EQ(p.pages[0].texts("DfMntLig"), (QStringList{"12,50 €", "1 250,00 €", "3,00 €", "80,00 €"}));
    EXPECT_EQ(p.pages[0].texts("Absent"), (QStringList{"", "", "", ""}));
    EXPECT_EQ(seenByHeader, (QStringList{"", "Biens", "Services"}));
}

} // namespace
