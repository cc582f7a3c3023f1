/*
 * Builds two small reports for the report tests out of bands, elements and rows held in memory.
 * Each constructor lays out the bands and gives the report a pointer to the struct's own rows. The
 * before-print handlers keep this as well, so a fixture must stay at its address: a copy's report
 * and handlers would still read the rows of the original. Rows come afterwards, through fill or
 * add, and have to be there before the report is prepared. The handlers then read whichever row is
 * current when their band prints.
 */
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
    // ReportPdfTest looks for this colour in the rendered page, so a change here has to be made
    // there too.
    columnHeader->setBackground(QColor(0x33, 0x66, 0x99));
    new Label(columnHeader, QStringLiteral("LblDesignation"), QStringLiteral("Désignation"));

    group = report.addBand(BandKind::GroupHeader, QStringLiteral("QRGroup1"));
    group->setHeight(30);
    group->setGroupKeyField(QStringLiteral("TYP"));
    auto* gh = new Label(group, QStringLiteral("LblGroupHeader"));
    // The label starts without text and takes the TYP of the row that is current when the header
    // prints. The lambda copies the pointer gh, because the local variable is gone once the
    // constructor returns.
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
    // addBand names no group, so this call is what ties the footer to QRGroup1.
    group->setFooter(groupFooter);
    auto* sous = new Sum(groupFooter, QStringLiteral("LblMntTot"), QStringLiteral("MNT"),
                         QStringLiteral("### ##0.00 €"));
    sous->setGeometry(600, 4, 130, 17);
    // Records the row the source stood on when the footer's event ran, one entry per event, so
    // that a test can tell the group's last row from the first row of the next group.
    groupFooter->setBeforePrint(
        [this](Band&, bool&) { footerSawCode << rows.value(QStringLiteral("CODE")).toString(); });

    summary = report.addBand(BandKind::Summary, QStringLiteral("QrRecap"));
    summary->setHeight(200);
    summary->setAlignToBottom(true);
    // Same field and format as the footer's sum, but with false as last argument. With fill(50,
    // 25) the tests expect 31 550,00 in the first group's footer and 63 725,00, the amount of both
    // groups, here.
    auto* net = new Sum(summary, QStringLiteral("NetAPayer"), QStringLiteral("MNT"),
                        QStringLiteral("### ##0.00 €"), false);
    net->setGeometry(600, 150, 130, 17);

    pageFooter = report.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand"));
    pageFooter->setHeight(50);
    auto* page = new SysData(pageFooter, QStringLiteral("LblPageNumber"), SysDataKind::PageNumberOfCount);
    page->setGeometry(650, 20, 80, 15);
    // Prints the page count a second time under the page number, after a slash. On page 1 of 3 the
    // two elements read 1/3 and / 3.
    auto* sur =
        new SysData(pageFooter, QStringLiteral("LblPageSur"), SysDataKind::PageCount, QStringLiteral("/ "));
    sur->setGeometry(700, 35, 40, 15);
}

// The goods come first, so the rows of one TYP are adjacent and form one group. With goods at 0 or
// at n and above there is a single group; with n at 0 the source is left empty.
void FixtureReport::fill(int n, int goods) {
    // Unlike TreasuryReport::add, this replaces the earlier rows, so the codes start again at
    // ART001.
    rows.clear();
    for (int i = 0; i < n; ++i)
        rows.addRow({i < goods ? QStringLiteral("Biens") : QStringLiteral("Services"),
                     QStringLiteral("ART%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                     QStringLiteral("https://exemple.fr/%1").arg(i + 1), 1250.0 + i});
}

TreasuryReport::TreasuryReport() {
    report.setTitle(QStringLiteral("Livre de trésorerie"));
    report.setRowSource(&rows);
    pageHeader = report.addBand(BandKind::PageHeader, QStringLiteral("PH"));
    pageHeader->setHeight(50);
    auto* societe = new Label(pageHeader, QStringLiteral("QrEntreprise"), QStringLiteral("Atelier Lumen"));
    societe->setGeometry(10, 10, 300, 17);
    columnHeader = report.addBand(BandKind::ColumnHeader, QStringLiteral("CH"));
    columnHeader->setHeight(20);
    auto* nature = new Label(columnHeader, QStringLiteral("LblNature"), QStringLiteral("Nature"));
    nature->setGeometry(90, 2, 100, 17);

    // Header and footer captions follow the row the band prints on.
    auto caption = [this](Band* band, const QString& name, const QString& prefix, const QString& field) {
        auto* lbl = new Label(band, name);
        lbl->setGeometry(10, 2, 300, 17);
        // The label, prefix and field name are copied into the handler, which runs long after this
        // constructor has returned; references to them would dangle.
        band->setBeforePrint([this, lbl, prefix, field](Band&, bool&) {
            lbl->setText(prefix + rows.value(field).toString());
        });
    };
    account = report.addBand(BandKind::GroupHeader, QStringLiteral("GrpBanque"));
    account->setHeight(20);
    account->setGroupKeyField(QStringLiteral("BANQUE"));
    account->setForceNewPage(true);
    // An empty prefix leaves the bare account name; the footers below put TOTAL in front of the
    // same field.
    caption(account, QStringLiteral("LblBanque"), {}, QStringLiteral("BANQUE"));
    month = report.addBand(BandKind::GroupHeader, QStringLiteral("GrpMois"));
    month->setHeight(20);
    month->setGroupKeyField(QStringLiteral("MOIS"));
    // The account header has no such setting, so on a page that continues an account the month
    // header comes first under the column header.
    month->setReprintOnNewPage(true);
    caption(month, QStringLiteral("LblMois"), {}, QStringLiteral("MOIS"));

    detail = report.addBand(BandKind::Detail, QStringLiteral("DT"));
    detail->setHeight(40);
    auto* libelle = new DataText(detail, QStringLiteral("RcNature"), QStringLiteral("LIB"));
    libelle->setGeometry(90, 2, 300, 17);

    monthFooter = report.addBand(BandKind::GroupFooter, QStringLiteral("PiedMois"));
    monthFooter->setHeight(20);
    monthFooter->setKeepTogether(true);
    month->setFooter(monthFooter);
    caption(monthFooter, QStringLiteral("LblTotalMois"), QStringLiteral("TOTAL : "), QStringLiteral("MOIS"));
    accountFooter = report.addBand(BandKind::GroupFooter, QStringLiteral("PiedBanque"));
    accountFooter->setHeight(20);
    accountFooter->setKeepTogether(true);
    account->setFooter(accountFooter);
    caption(accountFooter, QStringLiteral("LblTotalBanque"), QStringLiteral("TOTAL : "),
            QStringLiteral("BANQUE"));

    pageFooter = report.addBand(BandKind::PageFooter, QStringLiteral("PF"));
    pageFooter->setHeight(30);
    auto* page = new SysData(pageFooter, QStringLiteral("LblPageNumber"), SysDataKind::PageNumberOfCount);
    page->setGeometry(650, 5, 80, 15);
}

void TreasuryReport::add(const QString& banque, const QString& mois, int n) {
    // The row count is read again on each turn, after the previous addRow. With 22 rows present,
    // two more become Mouvement 23 and Mouvement 24.
    for (int i = 0; i < n; ++i)
        rows.addRow({banque, mois, QStringLiteral("Mouvement %1").arg(rows.rowCount() + 1)});
}

// Margins are in millimetres and are converted, while band heights are already in report units.
// The three bands taken off add up to 50 + 20 + 30 = 100 units.
qreal TreasuryReport::bodyHeight() const {
    const qreal mm = kUnitsPerMm;
    return report.pageSizeUnits().height() - (report.margins().top() + report.margins().bottom()) * mm -
           pageHeader->height() - columnHeader->height() - pageFooter->height();
}

// Pages count from 0, and the index must be below the page count, as it is not checked here.
QStringList bandsOf(const PreparedReport& p, int page) {
    return p.pages[page].bandNames();
}
