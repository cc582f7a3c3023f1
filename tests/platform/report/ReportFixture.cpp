#include "ReportFixture.h"

#include "platform/report/ReportFonts.h"

using namespace rpt;

FixtureReport::FixtureReport() {
    report.setTitle(QStringLiteral("FA-2024-0007"));
    report.setRowSource(&rows);

    pageHeader = report.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"));
    pageHeader->setHeight(100);
    auto* titre = new Label(pageHeader, QStringLiteral("LblFactDev"), QStringLiteral("Facture de test"));
    titre->setFont(reportFont(QStringLiteral("Tahoma"), 17, true));
    titre->setGeometry(457, 1, 107, 30);

    columnHeader = report.addBand(BandKind::ColumnHeader, QStringLiteral("QrColumnHeader"));
    columnHeader->setHeight(25);
    columnHeader->setBackground(QColor(0x33, 0x66, 0x99));
    new Label(columnHeader, QStringLiteral("LblDesignation"), QStringLiteral("Désignation"));

    group = report.addBand(BandKind::GroupHeader, QStringLiteral("QRGroup1"));
    group->setHeight(30);
    group->setGroupKeyField(QStringLiteral("TYP"));
    auto* gh = new Label(group, QStringLiteral("LblGroupHeader"));
    group->setBeforePrint(
        [this, gh](Band&, bool&) { gh->setText(rows.value(QStringLiteral("TYP")).toString()); });

    detail = report.addBand(BandKind::Detail, QStringLiteral("QrBandDetail"));
    detail->setHeight(22);
    auto* code = new DataText(detail, QStringLiteral("ArtCode"), QStringLiteral("CODE"));
    code->setGeometry(2, 2, 80, 17);
    auto* mnt = new DataText(detail, QStringLiteral("DfMntLig"), QStringLiteral("MNT"),
                             QStringLiteral("### ##0.00 €"));
    mnt->setGeometry(600, 2, 130, 17);
    mnt->setAlignment(Qt::AlignRight);

    child = report.addChildBand(detail, QStringLiteral("ChildBand1"));
    child->setHeight(20);
    auto* lien = new DataText(child, QStringLiteral("EdArtLibCourt"), QStringLiteral("LIB"));
    lien->setGeometry(90, 2, 300, 15);

    groupFooter = report.addBand(BandKind::GroupFooter, QStringLiteral("FooterBand"));
    groupFooter->setHeight(25);
    group->setFooter(groupFooter);
    auto* sous = new Sum(groupFooter, QStringLiteral("LblMntTot"), QStringLiteral("MNT"),
                         QStringLiteral("### ##0.00 €"));
    sous->setGeometry(600, 4, 130, 17);
    groupFooter->setBeforePrint(
        [this](Band&, bool&) { footerSawCode << rows.value(QStringLiteral("CODE")).toString(); });

    summary = report.addBand(BandKind::Summary, QStringLiteral("QrRecap"));
    summary->setHeight(200);
    summary->setAlignToBottom(true);
    auto* net = new Sum(summary, QStringLiteral("NetAPayer"), QStringLiteral("MNT"),
                        QStringLiteral("### ##0.00 €"), false);
    net->setGeometry(600, 150, 130, 17);

    pageFooter = report.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand"));
    pageFooter->setHeight(50);
    auto* page = new SysData(pageFooter, QStringLiteral("LblPageNumber"), SysDataKind::PageNumberOfCount);
    page->setGeometry(650, 20, 80, 15);
    auto* sur =
        new SysData(pageFooter, QStringLiteral("LblPageSur"), SysDataKind::PageCount, QStringLiteral("/ "));
    sur->setGeometry(700, 35, 40, 15);
}

void FixtureReport::fill(int n, int goods) {
    rows.clear();
    for (int i = 0; i < n; ++i)
        rows.addRow({i < goods ? QStringLiteral("Biens") : QStringLiteral("Services"),
                     QStringLiteral("ART%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                     QStringLiteral("https://exemple.fr/%1").arg(i + 1), 1250.0 + i});
}

QStringList bandsOf(const PreparedReport& p, int page) {
    return p.pages[page].bandNames();
}
