/*
 * Lays out small reports and checks the pages that come out. A test takes a fixture report, fills
 * its rows, changes some settings, calls prepare() and compares the result: band names in order,
 * band rectangles, and the texts and drawing items of each page. Settings, events and rows have to
 * be in place before prepare(), since the layout is computed there. Many row counts are derived
 * from the fixture's band heights so that a given band just fails to fit, so changing those
 * heights can move the page breaks these tests expect.
 */
#include "ReportFixture.h"

#include "platform/report/ReportFonts.h"
#include "support/ContextGuard.h"

#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace rpt;

namespace {

// Expected layouts are written with these names and compared with the names on the prepared bands,
// so they have to match the fixture's spelling exactly, mixed case included.
const QString kPH = QStringLiteral("QRBand1"), kCH = QStringLiteral("QrColumnHeader"),
              kGH = QStringLiteral("QRGroup1"), kDT = QStringLiteral("QrBandDetail"),
              kCB = QStringLiteral("ChildBand1"), kGF = QStringLiteral("FooterBand"),
              kSM = QStringLiteral("QrRecap"), kPF = QStringLiteral("PageFooterBand");

// Returns the first band with that name, or null if the page has none. Details and group headers
// can occur several times on a page, so this suits bands that print once, such as the summary or
// the page footer. The pointer points into the page's own list and is good only while that page
// lives unchanged.
const BandPlacement* findBand(const PreparedPage& page, const QString& name) {
    for (const BandPlacement& b : page.bands)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Lowest y a body band may reach: the page height less the 5 mm bottom margin and the page footer
// that stands on it.
qreal bodyLimit(const FixtureReport& f) {
    return f.report.pageSizeUnits().height() - 5 * kUnitsPerMm - f.pageFooter->height();
}

TEST(ReportEngine, BandOrder_OnePageWithTwoGroups) {
    FixtureReport f;
    f.fill(3, 2);
    const PreparedReport& p = f.report.prepare();
    ASSERT_EQ(p.pageCount(), 1);
    EXPECT_EQ(bandsOf(p, 0),
              (QStringList{kPH, kCH, kGH, kDT, kCB, kDT, kCB, kGF, kGH, kDT, kCB, kGF, kSM, kPF}));
    // fill(3, 2) makes three rows and puts the first two in the first group, hence ART001 and
    // ART002 under "Biens" and ART003 under "Services".
    EXPECT_EQ(p.pages[0].texts("LblGroupHeader"), (QStringList{"Biens", "Services"}));
    EXPECT_EQ(p.pages[0].texts("ArtCode"), (QStringList{"ART001", "ART002", "ART003"}));
    // Each child band lies right under its detail; bands follow each other without gaps.
    const auto& bands = p.pages[0].bands;
    // The last two bands are left out because the summary is pushed down to the footer and leaves
    // a gap above it. With the 14 bands expected here, i stops at 11, the second group footer.
    for (int i = 1; i + 2 < bands.size(); ++i)
        EXPECT_NEAR(bands[i].rect.top(), bands[i - 1].rect.bottom(), 0.01) << bands[i].name.toStdString();
    // The page header starts at the margins, 5 mm from the top and 8 mm from the left.
    EXPECT_NEAR(bands[0].rect.top(), 5 * kUnitsPerMm, 0.01);
    EXPECT_NEAR(bands[0].rect.left(), 8 * kUnitsPerMm, 0.01);
}

TEST(ReportEngine, GroupFooter_SeesLastRowOfItsGroupAndSumsRestart) {
    FixtureReport f;
    f.fill(5, 2);
    const PreparedReport& p = f.report.prepare();
    // The end of a group shows only in the row after it, yet the footer must still read its own
    // group's last row: ART002 for the first two rows, ART005 for the other three.
    EXPECT_EQ(f.footerSawCode, (QStringList{"ART002", "ART005"}));
    // Amounts start at 1250 and rise by one per row. The first group gives 1250 + 1251 = 2501, the
    // second 1252 + 1253 + 1254 = 3759, which shows that the sum restarts, and the summary gives
    // 6260 for both.
    EXPECT_EQ(p.pages[0].texts("LblMntTot"), (QStringList{"2 501,00 €", "3 759,00 €"}));
    EXPECT_EQ(p.pages[0].texts("NetAPayer"), QStringList{"6 260,00 €"});
    EXPECT_EQ(p.pages[0].texts("DfMntLig").first(), "1 250,00 €");
}

// Three rows leave most of the page free, so the summary touches the footer only if it is moved
// down rather than placed right after the last group footer.
TEST(ReportEngine, SummaryPushedToBottomOfLastPage) {
    FixtureReport f;
    f.fill(3, 3);
    const PreparedReport& p = f.report.prepare();
    const BandPlacement* sm = findBand(p.pages[0], kSM);
    const BandPlacement* pf = findBand(p.pages[0], kPF);
    ASSERT_TRUE(sm && pf);
    EXPECT_NEAR(sm->rect.bottom(), pf->rect.top(), 0.01);
    EXPECT_NEAR(pf->rect.bottom(), f.report.pageSizeUnits().height() - 5 * kUnitsPerMm, 0.01);
}

TEST(ReportEngine, PageBreaks_RepeatHeadersAndKeepEveryBandInsideThePage) {
    FixtureReport f;
    // Without this the group header would print on the first page alone, and the check for it on
    // each page with details would fail.
    f.group->setReprintOnNewPage(true);
    f.fill(60, 60); // one group over several pages
    const PreparedReport& p = f.report.prepare();
    ASSERT_GE(p.pageCount(), 3);
    int details = 0;
    for (int i = 0; i < p.pageCount(); ++i) {
        const QStringList names = bandsOf(p, i);
        // The rows may end so low that the summary needs a page to itself. No group is open there,
        // so no group header is reprinted even though the option is on.
        if (!names.contains(kDT)) { // the summary's own page
            EXPECT_EQ(names, (QStringList{kPH, kCH, kSM, kPF}));
            continue;
        }
        EXPECT_EQ(names.mid(0, 3), (QStringList{kPH, kCH, kGH})) << "page " << i + 1;
        EXPECT_EQ(names.last(), kPF);
        for (int b = 0; b < names.size(); ++b) {
            if (names[b] == kDT) {
                ++details;
                ASSERT_LT(b + 1, names.size());
                EXPECT_EQ(names[b + 1], kCB); // the child stays with its detail
            }
            // The page footer stands below the body limit by design and is the one band exempt
            // from it.
            if (names[b] != kPF) {
                EXPECT_LE(p.pages[i].bands[b].rect.bottom(), bodyLimit(f) + 0.01);
            }
        }
    }
    // Counted over all pages, this shows that no row is lost or printed twice at a page break.
    EXPECT_EQ(details, 60);
    EXPECT_EQ(p.pages[0].texts("LblGroupHeader"), QStringList{"Biens"});
    EXPECT_EQ(p.pages[1].texts("LblGroupHeader"), QStringList{"Biens"}); // reprinted
}

TEST(ReportEngine, GroupWithoutReprint_PrintsItsHeaderOnce) {
    FixtureReport f;
    f.fill(60, 60);
    const PreparedReport& p = f.report.prepare();
    ASSERT_GE(p.pageCount(), 2);
    // The second page goes straight from the column header to a detail, as reprinting was not
    // asked for.
    EXPECT_EQ(bandsOf(p, 1).mid(0, 4), (QStringList{kPH, kCH, kDT, kCB}));
}

TEST(ReportEngine, GroupChangeWithNewPage_StartsEachGroupOnItsPage) {
    FixtureReport f;
    f.group->setForceNewPage(true);
    f.fill(4, 2);
    const PreparedReport& p = f.report.prepare();
    ASSERT_EQ(p.pageCount(), 2);
    // The first group opens on page one without an empty page before it; the break comes between
    // the groups. The summary appears on the second page only, after the last group.
    EXPECT_EQ(bandsOf(p, 0), (QStringList{kPH, kCH, kGH, kDT, kCB, kDT, kCB, kGF, kPF}));
    EXPECT_EQ(bandsOf(p, 1), (QStringList{kPH, kCH, kGH, kDT, kCB, kDT, kCB, kGF, kSM, kPF}));
    EXPECT_EQ(p.pages[1].texts("LblGroupHeader"), QStringList{"Services"});
}

TEST(ReportEngine, SummaryThatDoesNotFit_GoesToANewPageAtItsBottom) {
    FixtureReport f;
    // Rows until the last page is nearly full: the summary (200) cannot fit under them.
    f.fill(1, 1);
    // A row takes 42, a detail of 22 and its child of 20. body0 is where the first row starts: top
    // margin, page header 100, column header 25, group header 30.
    const qreal perRow = 42, body0 = 5 * kUnitsPerMm + 100 + 25 + 30;
    // Takes off the group footer's 25 and a further 100, then rounds down to whole rows. What
    // stays free under the group footer is thus at least 100 and less than 142, always short of
    // the summary's 200.
    const int rows = int((bodyLimit(f) - body0 - 25 - 100) / perRow);
    f.fill(rows, rows);
    const PreparedReport& p = f.report.prepare();
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_FALSE(bandsOf(p, 0).contains(kSM));
    EXPECT_EQ(bandsOf(p, 1), (QStringList{kPH, kCH, kSM, kPF}));
    EXPECT_NEAR(findBand(p.pages[1], kSM)->rect.bottom(), findBand(p.pages[1], kPF)->rect.top(), 0.01);
}

// Uses the same row count as the test before, so the summary again misses the first page. The
// difference is keepTogether: the summary may not stand alone under the headers, and the last row
// is taken off the first page to go with it.
TEST(ReportEngine, SummaryKeptTogether_TakesTheLastRowAlong) {
    FixtureReport f;
    f.summary->setKeepTogether(true);
    const qreal perRow = 42, body0 = 5 * kUnitsPerMm + 100 + 25 + 30;
    const int rows = int((bodyLimit(f) - body0 - 25 - 100) / perRow);
    f.fill(rows, rows);
    const PreparedReport& p = f.report.prepare();
    ASSERT_EQ(p.pageCount(), 2);
    // The last line, its child band and the group's footer come with the summary.
    EXPECT_EQ(bandsOf(p, 1), (QStringList{kPH, kCH, kDT, kCB, kGF, kSM, kPF}));
    EXPECT_EQ(p.pages[1].texts("ArtCode"),
              QStringList{QStringLiteral("ART%1").arg(rows, 3, 10, QLatin1Char('0'))});
    // The row that moved must be gone from the first page, not printed on both.
    EXPECT_EQ(p.pages[0].texts("ArtCode").size(), rows - 1);
    EXPECT_NEAR(findBand(p.pages[1], kSM)->rect.bottom(), findBand(p.pages[1], kPF)->rect.top(), 0.01);
}

TEST(ReportEngine, BandTallerThanAPage_ContinuesOnTheNextPagesNeverOverTheFooter) {
    FixtureReport f;
    auto* des = new RichText(f.detail, QStringLiteral("EdDesignation"), QStringLiteral("LIB"));
    des->setGeometry(90, 2, 300, 17);
    QString longue;
    for (int i = 1; i <= 150; ++i)
        longue += QStringLiteral("<p>Ligne %1 de la désignation</p>").arg(i);
    f.rows.clear();
    f.rows.addRow({"Biens", "A1", "court", 1.0});
    f.rows.addRow({"Biens", "A2", longue, 2.0});
    f.rows.addRow({"Biens", "A3", "court", 3.0});
    // The full height of the long text, compared at the end with the sum of the slices that the
    // pages show.
    const qreal hauteur = des->contentHeight(longue);
    const PreparedReport& p = f.report.prepare();
    ASSERT_GE(p.pageCount(), 3);
    qreal montre = 0; // how much of the band the pages before showed
    for (int page = 0; page < p.pageCount(); ++page) {
        const BandPlacement* pied = findBand(p.pages[page], kPF);
        ASSERT_NE(pied, nullptr);
        for (const BandPlacement& b : p.pages[page].bands) {
            if (b.name == kPF)
                continue;
            // Applies to the oversized band too: the rectangle placed on each page has to end at
            // the footer, however much of the band is still to come.
            EXPECT_LE(b.rect.bottom(), pied->rect.top() + 0.01) << b.name.toStdString() << " page " << page;
        }
        for (const DisplayItem& it : p.pages[page].items) {
            // Picks out the long text only. Its 150 paragraphs of more than 30 characters come to
            // over 4500, while "court" has five.
            if (it.name != "EdDesignation" || it.html.size() < 1000)
                continue;
            // Each page shows the part of the band that follows the previous one's (the text
            // stands 2 below the band's top).
            EXPECT_NEAR(it.clip.top() - (it.rect.top() - 2), montre, 0.01) << "page " << page;
            EXPECT_LE(it.clip.bottom(), pied->rect.top() + 0.01);
            // Adds up the visible heights. If the first page shows 500 of the band, the clip on
            // the next page has to begin 500 below the band's top, so that no line is skipped or
            // repeated.
            montre += it.clip.height();
        }
    }
    EXPECT_NEAR(montre, 2 + hauteur, 1.5); // the whole text, from the band's top to its bottom
    // the short line after it follows on the last page
    EXPECT_EQ(p.pages.last().texts("ArtCode").last(), "A3");
}

// The total is known only when the layout is finished, yet the first page must already show it,
// both in the "1 / n" label and in the one that prints the total alone.
TEST(ReportEngine, PageCount_KnownOnEveryPage) {
    FixtureReport f;
    f.fill(60, 30);
    const PreparedReport& p = f.report.prepare();
    const int n = p.pageCount();
    ASSERT_GE(n, 3);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(p.pages[i].texts("LblPageNumber"),
                  QStringList{QStringLiteral("%1 / %2").arg(i + 1).arg(n)});
        EXPECT_EQ(p.pages[i].texts("LblPageSur"), QStringList{QStringLiteral("/ %1").arg(n)});
    }
    EXPECT_EQ(f.report.pageCount(), n);
}

TEST(ReportEngine, RemovedElementsAndBands_NeverPrintAgain) {
    FixtureReport f;
    f.fill(3, 3);
    // A QPointer turns null when its object is deleted, so these three tell a real deletion from
    // mere hiding. The element "EdArtLibCourt" goes together with the child band that holds it.
    QPointer<Element> lien = f.report.element("EdArtLibCourt");
    QPointer<Band> child = f.child;
    QPointer<Element> titre = f.report.element("LblFactDev");
    // The first preparation's event removes the title: it stays removed for the next one.
    f.report.setBeforePrint([&](Report&) {
        // The event runs again in the second preparation, when the title is already gone; the test
        // on the pointer keeps remove() from being called through null.
        if (titre)
            titre->remove();
    });
    f.child->remove();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(lien.isNull());
    for (int pass = 0; pass < 2; ++pass) {
        const PreparedReport& p = f.report.prepare();
        EXPECT_TRUE(titre.isNull());
        EXPECT_FALSE(bandsOf(p, 0).contains(kCB));
        EXPECT_TRUE(p.pages[0].texts("EdArtLibCourt").isEmpty());
        EXPECT_TRUE(p.pages[0].texts("LblFactDev").isEmpty());
        // Removing the child band and the title must leave the three detail rows untouched.
        EXPECT_EQ(p.pages[0].texts("ArtCode").size(), 3);
    }
    EXPECT_EQ(f.report.element("LblFactDev"), nullptr);
}

TEST(ReportEngine, BandEvent_SuppressesOnePrintAndTextEventReplacesText) {
    FixtureReport f;
    f.fill(4, 4);
    // The event is asked for each print of the band while the row source stands on the current
    // row, so it can decide by that row's CODE. Refusing ART002 drops its child band alone; the
    // next rows print theirs again.
    f.child->setBeforePrint([&](Band&, bool& print) { print = f.rows.value("CODE") != "ART002"; });
    // The handler receives the text already formatted, as the brackets end up around "1 250,00 €"
    // and not around a bare number.
    f.report.element<DataText>("DfMntLig")->setOnPrint([](QString& t) { t = QStringLiteral("[") + t + "]"; });
    const PreparedReport& p = f.report.prepare();
    EXPECT_EQ(p.pages[0].texts("EdArtLibCourt"),
              (QStringList{"https://exemple.fr/1", "https://exemple.fr/3", "https://exemple.fr/4"}));
    EXPECT_EQ(p.pages[0].texts("DfMntLig").first(), "[1 250,00 €]");
}

// Two hooks with different lifetimes: one runs at each prepare(), the other only at the first, so
// a question put to the user there is not repeated when the report is prepared again.
TEST(ReportEngine, Events_BeforePrintEveryPreparationAskHookOnce) {
    FixtureReport f;
    f.fill(1, 1);
    int prints = 0, asks = 0;
    f.report.setBeforePrint([&](Report&) { ++prints; });
    f.report.setBeforeFirstPreparation([&](Report&) { ++asks; });
    f.report.prepare();
    f.report.prepare();
    EXPECT_EQ(prints, 2);
    EXPECT_EQ(asks, 1);
}

TEST(ReportEngine, RowSourceSwitchedAtFillTimeAndTextReboundToAnotherSource) {
    FixtureReport f;
    f.fill(5, 5);
    // Both sources are locals passed by address and are read during prepare(), so they have to
    // live at least until it returns.
    MemoryRowSource other({"TYP", "CODE", "LIB", "MNT"});
    other.addRow({"Biens", "AUTRE", "x", 10.0});
    MemoryRowSource entete({"DF_NUM"});
    entete.addRow({"FA-2024-0007"});
    auto* num = new DataText(f.pageHeader, QStringLiteral("QRDfNum"), QStringLiteral("DF_NUM"));
    num->setSource(&entete);
    // The switch happens inside the event, after prepare() has been called, and still has to take
    // effect: the five rows filled above give way to the single AUTRE row. The header text keeps
    // reading its own source, whichever one the report walks through.
    f.report.setBeforePrint([&](Report& r) { r.setRowSource(&other); });
    const PreparedReport& p = f.report.prepare();
    EXPECT_EQ(p.pages[0].texts("ArtCode"), QStringList{"AUTRE"});
    EXPECT_EQ(p.pages[0].texts("QRDfNum"), QStringList{"FA-2024-0007"});
}

// With no rows, a report still prints one page by default, with its headers, summary and footer
// but no group or detail band. With the setting off it has no pages at all, so callers cannot
// count on pages[0] being there.
TEST(ReportEngine, EmptyReport_PrintsOrNotByItsSetting) {
    FixtureReport f;
    EXPECT_EQ(f.report.prepare().pageCount(), 1);
    EXPECT_EQ(bandsOf(f.report.prepared(), 0), (QStringList{kPH, kCH, kSM, kPF}));
    f.report.setPrintIfEmpty(false);
    EXPECT_EQ(f.report.prepare().pageCount(), 0);
}

TEST(ReportEngine, KeptTogetherFooter_TakesTheGroupsLastDetailAlong) {
    FixtureReport f;
    f.groupFooter->setKeepTogether(true);
    // 60 is more than the 42 of one row, so the space left under a page full of rows, always less
    // than 42, can never take this footer.
    f.groupFooter->setHeight(60);
    // Without a summary the last page ends with the group footer, and the row that moves can only
    // have been moved by that footer.
    f.summary->remove();
    // Fill until the footer of the one group falls just past the first page.
    const qreal body0 = 5 * kUnitsPerMm + 100 + 25 + 30;
    const int rows = int((bodyLimit(f) - body0) / 42); // details fill page 1 exactly, no room for the footer
    f.fill(rows, rows);
    const PreparedReport& p = f.report.prepare();
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_EQ(bandsOf(p, 1), (QStringList{kPH, kCH, kDT, kCB, kGF, kPF}));
    EXPECT_EQ(p.pages[1].texts("ArtCode"),
              QStringList{QStringLiteral("ART%1").arg(rows, 3, 10, QLatin1Char('0'))});
    // One row fewer than fits: the last one left the first page so that the footer does not stand
    // there without a detail.
    EXPECT_EQ(p.pages[0].texts("ArtCode").size(), rows - 1);
}

TEST(ReportEngine, Labels_AutoSizeRemeasuresAndAlignToBandCentres) {
    FixtureReport f;
    auto* lbl = new Label(f.pageHeader, QStringLiteral("LblSiret"));
    lbl->setFont(reportFont(QStringLiteral("Tahoma"), 8));
    lbl->setAutoSize(true);
    lbl->setText(QStringLiteral("SIRET"));
    // Taken before the second setText(), because auto-size measures the label again each time its
    // text changes.
    const qreal shortW = lbl->width();
    lbl->setText(QStringLiteral("SIRET 123 456 789 00012"));
    EXPECT_GT(lbl->width(), shortW * 2);
    lbl->setAlignment(Qt::AlignHCenter);
    lbl->setAlignToBand(true);
    const PreparedReport& p = f.report.prepare();
    for (const DisplayItem& it : p.pages[0].items)
        if (it.name == "LblSiret") {
            // The centre is expected at the 8 mm left margin plus half the band width, whatever x
            // the label had; 0.6 leaves room for rounding in the text measure.
            EXPECT_NEAR(it.rect.center().x(), 8 * kUnitsPerMm + f.report.bandWidth() / 2, 0.6);
        }
    EXPECT_EQ(lbl->font().family(), "Liberation Sans"); // Tahoma is substituted
}

TEST(ReportEngine, RichText_StretchesItsBand) {
    FixtureReport f;
    f.fill(2, 2);
    auto* des = new RichText(f.detail, QStringLiteral("EdDesignation"), QStringLiteral("LIB"));
    des->setGeometry(90, 2, 120, 17);
    f.rows.clear();
    f.rows.addRow({"Biens", "A1", "court", 1.0});
    f.rows.addRow({"Biens", "A2",
                   "<p>une désignation longue</p><p>sur plusieurs</p><p>lignes</p><p>et encore</p>", 2.0});
    const PreparedReport& p = f.report.prepare();
    QList<qreal> heights;
    for (const BandPlacement& b : p.pages[0].bands)
        if (b.name == kDT)
            heights << b.rect.height();
    ASSERT_EQ(heights.size(), 2);
    // The short text fits in the band's designed 22, so the band keeps that height exactly; growth
    // is decided row by row, and the long text of the second row does not affect the first.
    EXPECT_DOUBLE_EQ(heights[0], 22);
    EXPECT_GT(heights[1], 50);
}

} // namespace

namespace {

// Copies the items with that name in page order. One element can give several items, as a shape
// drawn edge by edge does, or none when it prints nothing, and then the list is empty.
QList<DisplayItem> itemsNamed(const PreparedPage& page, const QString& name) {
    QList<DisplayItem> out;
    for (const DisplayItem& it : page.items)
        if (it.name == name)
            out << it;
    return out;
}

TEST(ReportEngineItems, ShapesPicturesDatesFramesAndClipping) {
    FixtureReport f;
    f.fill(1, 1);
    // The tear-off coupon: a frame dotted on its top edge only, solid elsewhere.
    auto* coupon = new Shape(f.pageFooter, QStringLiteral("QrShapePapillon"));
    coupon->setGeometry(0, 0, 700, 40);
    coupon->setDottedEdges(Qt::TopEdge);
    auto* filled = new Shape(f.pageFooter, QStringLiteral("ShapeImg"));
    filled->setGeometry(10, 5, 50, 20);
    filled->setBrush(QColor(0xF3, 0xF4, 0xF4));
    filled->setPen(Qt::NoPen);
    QImage stamp(20, 10, QImage::Format_RGB32);
    stamp.fill(QColor(0, 120, 255));
    auto* nb = new Image(f.pageFooter, QStringLiteral("ImgPayeNB"));
    nb->setImage(stamp);
    nb->setGreyscale(true);
    nb->setGeometry(12, 7, 46, 16);
    // a stamp with a transparent panel: the panel stays transparent in grey, never black
    QImage panneau(20, 10, QImage::Format_ARGB32);
    panneau.fill(Qt::transparent);
    // Paints five opaque pixels on the top row and leaves the rest transparent. The checks below
    // read one of each kind: (2, 0) is painted, (10, 5) is not.
    for (int x = 0; x < 5; ++x)
        panneau.setPixelColor(x, 0, QColor(200, 60, 20));
    auto* nbTransparent = new Image(f.pageFooter, QStringLiteral("ImgDuplicataNB"));
    nbTransparent->setImage(panneau);
    nbTransparent->setGreyscale(true);
    nbTransparent->setGeometry(12, 7, 46, 16);
    auto* edite =
        new SysData(f.pageFooter, QStringLiteral("LblEdite"), SysDataKind::Date, QStringLiteral("Edité le "));
    edite->setGeometry(0, 30, 200, 15);
    // A label running past the bottom of its band is clipped to the band.
    auto* bas = new Label(f.detail, QStringLiteral("LblBas"), QStringLiteral("x"));
    bas->setGeometry(0, 15, 100, 30);
    f.detail->setFrame(Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

    // Has to be set before prepare(), which is when the date text is made: 7 March 2024 prints as
    // 07/03/2024 after the label's own prefix.
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2024, 3, 7), QTime(10, 0)));
    const PreparedReport& p = f.report.prepare();
    const PreparedPage& pg = p.pages[0];
    const QList<DisplayItem> edges = itemsNamed(pg, "QrShapePapillon");
    // One dotted edge means the frame cannot be drawn as a single rectangle, so it comes out as
    // four items with the top first. The shape without a pen or dotted edges stays one item.
    ASSERT_EQ(edges.size(), 4);
    EXPECT_EQ(edges[0].pen.style(), Qt::DotLine); // top
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(edges[i].pen.style(), Qt::SolidLine);
    const QList<DisplayItem> rect = itemsNamed(pg, "ShapeImg");
    ASSERT_EQ(rect.size(), 1);
    EXPECT_EQ(rect[0].brush.color(), QColor(0xF3, 0xF4, 0xF4));
    const QList<DisplayItem> img = itemsNamed(pg, "ImgPayeNB");
    ASSERT_EQ(img.size(), 1);
    EXPECT_TRUE(img[0].image.isGrayscale());
    const QImage gris = itemsNamed(pg, "ImgDuplicataNB").value(0).image;
    ASSERT_FALSE(gris.isNull());
    EXPECT_TRUE(gris.isGrayscale());
    EXPECT_EQ(qAlpha(gris.pixel(10, 5)), 0);
    EXPECT_EQ(qAlpha(gris.pixel(2, 0)), 255);
    // qGray weighs red, green and blue 11 to 16 to 5 over 32, so (200, 60, 20) becomes 101.
    EXPECT_EQ(qRed(gris.pixel(2, 0)), qGray(qRgb(200, 60, 20)));
    EXPECT_EQ(pg.texts("LblEdite"), QStringList{"Edité le 07/03/2024"});
    const DisplayItem bottom = itemsNamed(pg, "LblBas").value(0);
    // The label starts at 15 and is 30 high, so it would end at 45 in a band of 22. Its clip is
    // the band's height while its own rectangle keeps its full size and runs past it.
    EXPECT_NEAR(bottom.clip.height(), 22, 0.01);
    EXPECT_GT(bottom.rect.bottom(), bottom.clip.bottom());
    int frameLines = 0;
    // Frame lines carry their band's name but no element name, which sets them apart from the
    // lines of a shape. One row is printed, so three framed edges give three lines.
    for (const DisplayItem& it : pg.items)
        if (it.band == "QrBandDetail" && it.name.isEmpty() && it.kind == DisplayItem::Kind::Line)
            ++frameLines;
    EXPECT_EQ(frameLines, 3); // no top edge
}

TEST(ReportEngineItems, JpegLogoLoadedAndMissingFilePrintsNothing) {
    QTemporaryDir dir;
    QImage logo(97, 94, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    const QString path = dir.filePath(QStringLiteral("logo.jpg"));
    ASSERT_TRUE(logo.save(path, "JPEG", 100));
    FixtureReport f;
    auto* pic = new Image(f.pageHeader, QStringLiteral("AdvPicture"));
    pic->setGeometry(48, 6, 97, 94);
    EXPECT_TRUE(pic->load(path));
    EXPECT_EQ(itemsNamed(f.report.prepare().pages[0], "AdvPicture").size(), 1);
    // A failed load also drops the picture loaded before: the same element, which printed a moment
    // ago, now gives no item.
    EXPECT_FALSE(pic->load(dir.filePath(QStringLiteral("absent.jpg"))));
    EXPECT_TRUE(itemsNamed(f.report.prepare().pages[0], "AdvPicture").isEmpty());
}

TEST(ReportEngineItems, AutoStretchTextGrowsItsBandAndLogoFitsCentred) {
    FixtureReport f;
    f.rows.addRow({"Biens", "A1", "", 1.0});
    f.rows.addRow({"Biens", "ARTICLE AVEC UN CODE TRES LONG", "", 2.0});
    auto* code = f.report.element<DataText>("ArtCode");
    code->setWidth(68);
    code->setWordWrap(true);
    code->setAutoStretch(true);
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    auto* pic = new Image(f.pageHeader, QStringLiteral("AdvPicture"));
    pic->setGeometry(48, 6, 97, 94);
    pic->setImage(logo);
    pic->setKeepAspect(true);
    pic->setCentered(true);
    const PreparedPage& pg = f.report.prepare().pages[0];
    QList<qreal> details;
    for (const BandPlacement& b : pg.bands)
        if (b.name == kDT)
            details << b.rect.height();
    ASSERT_EQ(details.size(), 2);
    EXPECT_DOUBLE_EQ(details[0], 22); // fits in its designed line
    EXPECT_GT(details[1], 40);        // the code wraps onto three lines
    const QList<DisplayItem> codes = itemsNamed(pg, "ArtCode");
    ASSERT_EQ(codes.size(), 2);
    EXPECT_LE(codes[1].rect.bottom(), codes[1].clip.bottom() + 0.01); // nothing cut off
    const DisplayItem img = itemsNamed(pg, "AdvPicture").value(0);
    // The 200 by 100 logo goes into a 97 by 94 frame. The width limits the scale to 97 / 200 =
    // 0.485, which gives a height of 48.5, centred on the frame's middle, 6 + 47 below the top
    // margin.
    EXPECT_NEAR(img.rect.width(), 97, 0.01);
    EXPECT_NEAR(img.rect.height(), 48.5, 0.01);
    EXPECT_NEAR(img.rect.center().y(), 5 * kUnitsPerMm + 6 + 47, 0.01);
}

TEST(ReportEngineItems, LandscapePageSize) {
    FixtureReport f;
    f.report.setOrientation(QPageLayout::Landscape);
    // The long side of A4, 297 mm, at 96 units to the inch. The band width is what remains after 8
    // mm on each side.
    EXPECT_NEAR(f.report.pageSizeUnits().width(), 1122.5, 0.1);
    EXPECT_NEAR(f.report.bandWidth(), 1122.5 - 16 * kUnitsPerMm, 0.1);
    f.fill(30, 30);
    const PreparedReport& p = f.report.prepare();
    EXPECT_EQ(p.orientation, QPageLayout::Landscape);
    EXPECT_GE(p.pageCount(), 2); // a landscape page holds fewer lines
}

} // namespace

namespace {

// Each page as its band names, a run of details written "DT*n".
QStringList layoutOf(const PreparedReport& p) {
    QStringList out;
    for (int i = 0; i < p.pageCount(); ++i) {
        QStringList names;
        int run = 0;
        // Writes out the run collected so far. It is called before each band that is not a detail,
        // and once more after the loop, since a page may end with details.
        auto flush = [&] {
            if (run)
                names << (run == 1 ? QStringLiteral("DT") : QStringLiteral("DT*%1").arg(run));
            run = 0;
        };
        for (const QString& n : bandsOf(p, i)) {
            if (n == "DT") {
                ++run;
                continue;
            }
            flush();
            names << n;
        }
        flush();
        out << names.join(u' ');
    }
    return out;
}

// The page holds 23 details under the two group headers, with room left for one footer but not
// for two (checked at the start of the test).
struct NestedCase {
    const char* name;
    std::function<void(TreasuryReport&)> setup;
    QStringList pages;         // layoutOf
    QList<QStringList> months; // the month captions of each page
};

TEST(ReportEngineGroups, NestedGroups_HeadersFootersAndKeptRowsAcrossPages) {
    const QList<NestedCase> cases = {
        {"a month running onto a new page gets its header again; the next account starts a page",
         [](TreasuryReport& t) {
             // 25 rows fill the 23 places of the first page and run over by two. The month header
             // is reprinted above those two, the account header is not.
             t.add("B1", "Janvier", 25);
             t.add("B1", "Février", 5);
             t.add("B2", "Février", 10);
         },
         {"PH CH GrpBanque GrpMois DT*23 PF",
          "PH CH GrpMois DT*2 PiedMois GrpMois DT*5 PiedMois PiedBanque PF",
          "PH CH GrpBanque GrpMois DT*10 PiedMois PiedBanque PF"},
         {{"Janvier"}, {"Janvier", "Février"}, {"Février"}}},
        {"the account footer does not fit: the last row and the month footer go with it, under "
         "the month header",
         [](TreasuryReport& t) { t.add("B1", "Janvier", 23); },
         {"PH CH GrpBanque GrpMois DT*22 PF", "PH CH GrpMois DT PiedMois PiedBanque PF"},
         {{"Janvier"}, {"Janvier"}}},
        {"the month footer does not fit",
         [](TreasuryReport& t) {
             // At 30 the month footer is higher than what 23 rows leave free, so this time the
             // inner footer causes the move, not the account footer.
             t.monthFooter->setHeight(30);
             t.add("B1", "Janvier", 23);
         },
         {"PH CH GrpBanque GrpMois DT*22 PF", "PH CH GrpMois DT PiedMois PiedBanque PF"},
         {{"Janvier"}, {"Janvier"}}},
        {"both groups reprinted, the outer one first",
         [](TreasuryReport& t) {
             t.account->setReprintOnNewPage(true);
             t.add("B1", "Janvier", 23);
         },
         {"PH CH GrpBanque GrpMois DT*22 PF", "PH CH GrpBanque GrpMois DT PiedMois PiedBanque PF"},
         {{"Janvier"}, {"Janvier"}}},
        {"a month header whose first row does not fit goes to the next page with it",
         [](TreasuryReport& t) {
             // 22 rows leave space for the month footer, but not for the next month's header and a
             // row as well. The header must not be left alone at the foot of the page.
             t.add("B1", "Janvier", 22);
             t.add("B1", "Février", 1);
         },
         {"PH CH GrpBanque GrpMois DT*22 PiedMois PF", "PH CH GrpMois DT PiedMois PiedBanque PF"},
         {{"Janvier"}, {"Février"}}},
        {"an inner group that starts a new page breaks it before the outer header",
         [](TreasuryReport& t) {
             // The account changes along with the month, so the break asked for by the inner group
             // has to come before the account header, or that header would end the first page.
             t.account->setForceNewPage(false);
             t.month->setForceNewPage(true);
             t.add("B1", "Janvier", 2);
             t.add("B2", "Février", 2);
         },
         {"PH CH GrpBanque GrpMois DT*2 PiedMois PiedBanque PF",
          "PH CH GrpBanque GrpMois DT*2 PiedMois PiedBanque PF"},
         {{"Janvier"}, {"Février"}}},
    };
    {
        // Checks the fixture's heights before the cases rely on them: exactly 23 rows fit, and the
        // remainder takes a month footer, but neither both footers nor a footer of 30. If a height
        // changes, the test stops here instead of failing on puzzling layouts.
        TreasuryReport t;
        const qreal free = t.bodyHeight() - t.account->height() - t.month->height();
        ASSERT_EQ(int(free / t.detail->height()), 23);
        const qreal left = free - 23 * t.detail->height();
        ASSERT_GE(left, t.monthFooter->height());
        ASSERT_LT(left, t.monthFooter->height() + t.accountFooter->height());
        ASSERT_LT(left, 30);
    }
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new report for each case, so that the heights and options changed by one setup do not
        // reach the next.
        TreasuryReport t;
        c.setup(t);
        const PreparedReport& p = t.report.prepare();
        EXPECT_EQ(layoutOf(p), c.pages);
        QStringList natures, expected;
        for (int i = 0; i < p.pageCount(); ++i) {
            EXPECT_EQ(p.pages[i].texts("LblMois"), c.months.value(i)) << "page " << i + 1;
            EXPECT_EQ(p.pages[i].texts("LblPageNumber"),
                      QStringList{QStringLiteral("%1 / %2").arg(i + 1).arg(p.pageCount())});
            const qreal limit = p.pageSizeUnits().height() - 5 * kUnitsPerMm - t.pageFooter->height();
            for (const BandPlacement& b : p.pages[i].bands)
                if (b.name != "PF") {
                    EXPECT_LE(b.rect.bottom(), limit + 0.01) << b.name.toStdString();
                }
            natures << p.pages[i].texts("RcNature");
        }
        // The row texts are numbered through the whole report, across months and accounts, so a
        // row lost, doubled or out of place when it moves to another page shows up here.
        for (int r = 1; r <= t.rows.rowCount(); ++r)
            expected << QStringLiteral("Mouvement %1").arg(r);
        EXPECT_EQ(natures, expected); // every row once, in order
    }
}

} // namespace

namespace {

TEST(ReportEngineOptions, TitleOnFirstPageOnly_HeaderAndFooterOptions) {
    FixtureReport f;
    Band* title = f.report.addBand(BandKind::Title, QStringLiteral("QrTitre"));
    title->setHeight(40);
    f.fill(50, 50);
    const PreparedReport& p = f.report.prepare();
    ASSERT_GE(p.pageCount(), 2);
    // The title comes between the page header and the column header, and on the first page only.
    EXPECT_EQ(bandsOf(p, 0).mid(0, 3), (QStringList{"QRBand1", "QrTitre", "QrColumnHeader"}));
    EXPECT_FALSE(bandsOf(p, 1).contains("QrTitre"));
    f.report.setFirstPageHeader(false);
    f.report.setLastPageFooter(false);
    const PreparedReport& q = f.report.prepare();
    // Each option touches a single page: the first loses its header and so opens with the title,
    // the second still has one; the last loses its footer, the first keeps it.
    EXPECT_EQ(bandsOf(q, 0).first(), "QrTitre");
    EXPECT_EQ(bandsOf(q, 1).first(), "QRBand1");
    EXPECT_EQ(bandsOf(q, 0).last(), "PageFooterBand");
    EXPECT_NE(bandsOf(q, q.pageCount() - 1).last(), "PageFooterBand");
}

} // namespace

TEST(ReportEngineGroups, AGroupThatRestartsThePageNumbersCountsItsOwnPages) {
    // Two groups on new pages, the second running over three pages: off, the pages count from
    // the report's first; on, each group from 1, a header reprinted on the group's next pages
    // starting nothing.
    for (const bool restart : {false, true}) {
        FixtureReport f;
        f.group->setForceNewPage(true);
        f.group->setReprintOnNewPage(true);
        f.group->setRestartPageNumbers(restart);
        // Two rows make up the first group and 98 the second, so the first group takes one page
        // and the second all the others.
        f.fill(100, 2);
        const PreparedReport& p = f.report.prepare();
        const int n = p.pageCount();
        ASSERT_GE(n, 3);
        QStringList numeros;
        for (int i = 0; i < n; ++i)
            numeros << p.pages[i].texts("LblPageNumber");
        QStringList attendu;
        // With n = 4, the numbers read 1 / 4 to 4 / 4 when off. When on, they read 1 / 1 for the
        // first group, then 1 / 3, 2 / 3 and 3 / 3, the total being that of the group too.
        for (int i = 0; i < n; ++i)
            attendu << (restart
                            ? (i == 0 ? QStringLiteral("1 / 1") : QStringLiteral("%1 / %2").arg(i).arg(n - 1))
                            : QStringLiteral("%1 / %2").arg(i + 1).arg(n));
        EXPECT_EQ(numeros, attendu) << restart;
    }
}

TEST(ReportEngine, ASumThatNeverRestartsCountsItsRowsOncePerPreparation) {
    FixtureReport f;
    f.fill(4, 2);
    auto* total = new Sum(f.summary, QStringLiteral("SumTotal"), QStringLiteral("MNT"), {}, false);
    total->setGeometry(0, 0, 100, 17);
    // prepared twice, as a preview counts its pages first
    f.report.prepare();
    const PreparedReport& p = f.report.prepare();
    // 1250 + 1251 + 1252 + 1253 = 5006, over both groups. A sum carried over from the first
    // preparation would show 10012.
    EXPECT_EQ(p.pages.last().texts(QStringLiteral("SumTotal")),
              QStringList{QString::number(1250 * 4 + 0 + 1 + 2 + 3)});
}
