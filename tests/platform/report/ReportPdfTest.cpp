/*
 * Writes prepared reports to PDF files and examines the result from outside, with the poppler
 * command-line tools. Text, page data and fonts are read from the tools' standard output, and
 * colours from a page rendered to PNG. The ReportPdf tests share a fixture that prepares a
 * three-page report and writes it to a temporary folder before each test. The ReportPdfFile tests
 * build their own input: hand-made display items, a folder that does not exist, and a treasury
 * book that breaks across two pages.
 */
#include "ReportFixture.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportOutput.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rpt;

namespace {

// Output of a poppler tool; empty when it fails.
QString runTool(const QString& program, const QStringList& args) {
    // A tool that cannot start, runs longer than 60 seconds or exits with a code other than 0
    // gives an empty string, so callers see a failure as missing text. What the tool wrote to its
    // error output is not returned.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Form feeds count as whitespace here, so the page boundaries are lost: text has to be split into
// pages before it is normalised.
QString normalised(QString s) {
    return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

class ReportPdf : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may rely on three
    // pages and a written path_.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Two groups of 25 rows, with amounts from 1250 to 1299. The sums expected below depend on
        // these numbers.
        f_.fill(50, 25);
        // The fixture has no free text of its own, so this element is added here; it must be in
        // its band before prepare lays the pages out.
        auto* libre = new RichText(f_.pageHeader, QStringLiteral("EdTexteLibre"));
        libre->setGeometry(10, 40, 400, 20);
        libre->setHtml(QStringLiteral("<b>Conditions</b> particulières <i>de vente</i>"));
        const PreparedReport& p = f_.report.prepare();
        ASSERT_EQ(p.pageCount(), 3);
        path_ = dir_.filePath(QStringLiteral("FA-2024-0007.pdf"));
        writePdf(p, path_);
    }
    QTemporaryDir dir_;
    FixtureReport f_;
    QString path_;
};

TEST_F(ReportPdf, ThreePages_TextsAndAmountsInPlace) {
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path_, QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty());
    // pdftotext ends a page with a form feed, so the split can leave an empty piece after the last
    // page. That is why the check below asks for at least 3 pieces.
    const QStringList pages = text.split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString pg = normalised(pages[i]);
        EXPECT_TRUE(pg.contains(QStringLiteral("Facture de test"))) << i;
        // pdftotext guesses blanks from the gaps, which the narrow slash leaves too small
        const QString compact = QString(pg).remove(u' ');
        // The page number and the count printed under it run together once blanks are removed: 1/3
        // followed by /3 gives 1/3/3 on the first page.
        EXPECT_TRUE(compact.contains(QStringLiteral("%1/3/3").arg(i + 1))) << pg.toStdString();
    }
    const QString p1 = normalised(pages[0]);
    EXPECT_TRUE(p1.contains(QStringLiteral("ART001")));
    EXPECT_TRUE(p1.contains(QStringLiteral("1 250,00 €")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Biens")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Conditions particulières de vente"))); // rich text
    // The first group's subtotal and the grand total on the last page.
    const QString all = normalised(text);
    EXPECT_TRUE(all.contains(QStringLiteral("31 550,00 €"))); // 25 × 1250 + (0+…+24)
    // 50 × 1250 + (0+…+49) = 62 500 + 1 225. The summary band comes last, so the figure is looked
    // for on page 3 alone.
    EXPECT_TRUE(normalised(pages[2]).contains(QStringLiteral("63 725,00 €")));
    // The amount column is right-aligned at its element's right edge: 600 + 130 report units
    // from the band, 1 unit = 0.75 pt.
    const QString bbox = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                  QStringLiteral("-l"), QStringLiteral("1"), path_, QStringLiteral("-")});
    // The first capture is the left edge of the word, the second its right edge, both in points.
    QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                                           "yMax=\"[0-9.]+\">ART001</word>"));
    const auto m = word.match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.left(2000).toStdString();
    // The left edge of ART001 is the 8 mm margin plus the element's 2 units. A millimetre is about
    // 3.78 units, so (30.24 + 2) × 0.75 is about 24.2 pt.
    EXPECT_NEAR(m.captured(1).toDouble(), (8 * kUnitsPerMm + 2) * 0.75, 1.0);
}

TEST_F(ReportPdf, A4WithTitleAndEmbeddedFonts) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {path_});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+FA-2024-0007"))));
    // A4 is 595.28 by 841.89 pt. The pattern accepts 841 or 842, with or without decimals, so that
    // rounding does not matter.
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))));
    const QString fonts = runTool(QStringLiteral("pdffonts"), {path_});
    // The first two lines of pdffonts are the column titles and a row of dashes.
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    for (const QString& l : lines) {
        // The name is searched for rather than compared, because an embedded subset carries a
        // prefix before the font name.
        EXPECT_TRUE(l.contains(QStringLiteral("LiberationSans"))) << l.toStdString();
        // columns: name type encoding emb sub uni object ID
        const QStringList cols = l.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 7);
        // Counted from the end because the type can hold a blank, as in CID TrueType. The last
        // five words are emb, sub, uni and the two numbers of the object ID, so emb is at size -
        // 5.
        EXPECT_EQ(cols[cols.size() - 5], "yes") << l.toStdString(); // embedded
    }
}

TEST_F(ReportPdf, FirstPageRenderedForReview) {
    // The image goes to the test output folder, not to dir_, so it is still there to look at after
    // the temporary folder is removed.
    const QString base = testOutputFolder() + QStringLiteral("/report-fixture-page1");
    // Without this, an image left by an earlier run could pass the checks when nothing new was
    // written.
    QFile::remove(base + QStringLiteral(".png"));
    QProcess p;
    // At 96 dpi one report unit (0.75 pt) is one pixel, so A4 gives about 794 by 1123 pixels. With
    // -singlefile the tool adds .png to the base name and no page number.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), path_, base});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    QImage img(base + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    EXPECT_NEAR(img.width(), 794, 1);
    EXPECT_NEAR(img.height(), 1123, 1);
    // The column header's background colour at its middle.
    const QColor c = img.pixelColor(int(8 * kUnitsPerMm + 300), int(5 * kUnitsPerMm + 100 + 20));
    EXPECT_NEAR(c.red(), 0x33, 8);
    EXPECT_NEAR(c.green(), 0x66, 8);
    EXPECT_NEAR(c.blue(), 0x99, 8);
}

// Items of one page drawn one after another, each with its own clip, font and colour: a clip
// does not stay for the next item, nor a font for the next text, nor the rich text's state.
TEST(ReportPdfFile, EachItemDrawsWithItsOwnClipFontAndColour) {
    const auto rect = [](QRectF r, QRectF clip, QColor c) {
        DisplayItem it;
        it.kind = DisplayItem::Kind::Rect;
        it.rect = r;
        it.clip = clip;
        it.brush = QBrush(c);
        return it;
    };
    const auto texte = [](const QString& t, QPointF at, const QFont& f, QColor c, QRectF clip) {
        DisplayItem it;
        it.kind = DisplayItem::Kind::Text;
        it.rect = QRectF(at, QSizeF(300, 30));
        it.clip = clip;
        it.text = t;
        it.font = f;
        it.color = c;
        it.alignment = int(Qt::AlignLeft | Qt::AlignTop);
        return it;
    };
    PreparedReport r;
    r.title = QStringLiteral("Essai");
    PreparedPage page;
    // The two clips do not overlap: if the red square's clip were still active, nothing of the
    // blue one would show.
    page.items << rect({10, 10, 80, 80}, {0, 0, 100, 100}, Qt::red)
               << rect({210, 10, 80, 80}, {200, 0, 100, 100}, Qt::blue)
               << texte(QStringLiteral("Gras"), {10, 110}, reportFont(QStringLiteral("Arial"), 20, true),
                        Qt::darkGreen, {0, 100, 400, 40});
    page.items << texte(QStringLiteral("Penche"), {10, 200},
                        reportFont(QStringLiteral("Courier New"), 20, false, true), Qt::black,
                        {0, 200, 400, 40});
    DisplayItem riche;
    riche.kind = DisplayItem::Kind::RichText;
    riche.rect = QRectF(10, 150, 300, 30);
    riche.clip = QRectF(0, 150, 400, 40);
    // Plain Arial right after bold and Courier New italic texts. The pdffonts check for a regular
    // LiberationSans fails if one of those fonts carries over.
    riche.font = reportFont(QStringLiteral("Arial"), 10);
    riche.html = QStringLiteral("<span style=\"color:#ff00ff\">Riche</span>");
    // These last two items have an empty clip, which must mean no clipping: the yellow square is
    // expected to show in full. The second Gras follows the rich text and must come out in its own
    // font.
    page.items << riche << rect({10, 300, 80, 80}, {}, Qt::yellow)
               << texte(QStringLiteral("Gras"), {210, 300}, reportFont(QStringLiteral("Arial"), 20, true),
                        Qt::darkGreen, {});
    r.pages << page;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("etats.pdf"));
    writePdf(r, path);

    const QString polices = runTool(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(polices.contains(QStringLiteral("LiberationSans-Bold"))) << polices.toStdString();
    EXPECT_TRUE(polices.contains(QStringLiteral("LiberationMono-Italic"))) << polices.toStdString();
    // The blank after the name leaves out LiberationSans-Bold, so this matches the regular face
    // alone.
    EXPECT_TRUE(polices.contains(QRegularExpression(QStringLiteral("\\bLiberationSans\\s"))))
        << polices.toStdString();
    const QString text = normalised(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    for (const char* mot : {"Gras", "Riche", "Penche"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(mot))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Gras")), 2) << text.toStdString();

    const QString base = dir.filePath(QStringLiteral("page"));
    // The return value says nothing here, since pdftoppm writes to a file; a failed run shows as a
    // null image below.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), path, base});
    const QImage img(base + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    // At 48 dpi a pixel covers two units, hence the halving. The points tested are the centres of
    // the squares: (50, 340) for the yellow one, which starts at (10, 300) and is 80 wide. Inside
    // a plain fill the colour can be compared exactly.
    const auto couleur = [&img](qreal x, qreal y) { return img.pixelColor(int(x / 2), int(y / 2)); };
    EXPECT_EQ(couleur(50, 50), QColor(Qt::red));
    EXPECT_EQ(couleur(250, 50), QColor(Qt::blue));
    EXPECT_EQ(couleur(50, 340), QColor(Qt::yellow));
}

TEST(ReportPdfFile, UnwritableFolderRaisesAndWritesNothing) {
    FixtureReport f;
    f.fill(1, 1);
    const PreparedReport& p = f.report.prepare();
    QTemporaryDir dir;
    // The temporary folder exists but its subfolder absent does not, so the file cannot be
    // created.
    const QString path = dir.filePath(QStringLiteral("absent/x.pdf"));
    EXPECT_THROW(writePdf(p, path), EReportError);
    EXPECT_FALSE(QFile::exists(path));
}

// The account footer does not fit under the last month footer: the page that takes the last row
// with both footers begins, under the page and column headers, with the month header again.
TEST(ReportPdfFile, NestedGroups_PageOfTheMovedRowsStartsWithTheMonthHeader) {
    TreasuryReport t;
    // Two headers of 20, 23 rows of 40 and the month footer make 980 units; the account footer
    // brings them to 1000. The case needs a body height from 980 to just under 1000, so a change
    // of margins or band heights calls for another row count.
    t.add(QStringLiteral("Compte courant"), QStringLiteral("Janvier 2024"), 23);
    const PreparedReport& p = t.report.prepare();
    ASSERT_EQ(p.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tresorerie.pdf"));
    writePdf(p, path);
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    const QStringList pages = text.split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    const QString p2 = normalised(pages[1]).trimmed();
    // The account name appears just once, in the last footer: its header is not reprinted, whereas
    // the month header is.
    EXPECT_TRUE(
        p2.startsWith(QStringLiteral("Atelier Lumen Nature Janvier 2024 Mouvement 23 TOTAL : Janvier 2024 "
                                     "TOTAL : Compte courant")))
        << p2.toStdString();
    EXPECT_TRUE(QString(p2).remove(u' ').endsWith(QStringLiteral("2/2"))) << p2.toStdString();
    const QString p1 = normalised(pages[0]);
    EXPECT_TRUE(p1.contains(QStringLiteral("Mouvement 22")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Mouvement 23")));
    // Neither footer may stay behind on page 1, although the month footer alone would have fitted
    // there.
    EXPECT_FALSE(p1.contains(QStringLiteral("TOTAL")));
}

} // namespace
