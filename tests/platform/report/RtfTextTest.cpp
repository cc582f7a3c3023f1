/*
 * Checks the conversion of RTF to HTML by loading the HTML into a QTextDocument and comparing what
 * that document holds. Plain text is compared as a whole, and formatting through runs of equal
 * character format. The last test sends the same RTF sample through a prepared report, to show
 * that a bound rich-text element delivers converted HTML.
 */
#include "ReportFixture.h"

#include "platform/report/RtfText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace rpt;

namespace {

// What a rich-text field of an older edition holds: font and colour tables, a Windows-1252
// accent, a Unicode euro sign with its stand-in, bold, colour, a centred paragraph.
const char* const kRtDesignation =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs16 Prestation \\b de "
    "m\\'e9nage\\b0\\par\r\n"
    "\\cf1 Tarif \\u8364? 20 \\{HT\\}\\cf0\\par\r\n"
    "\\pard\\qc Fin\\par\r\n"
    "}\r\n";

struct RtRun {
    QString text;
    bool bold;
    QColor color;
};

// Walks the paragraphs in order and takes each fragment, a stretch of text with one character
// format. An empty paragraph has no fragment and so adds no run. Text without a colour of its own
// reports black.
QList<RtRun> runsOf(const QTextDocument& doc) {
    QList<RtRun> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            out << RtRun{f.text(), f.charFormat().fontWeight() >= QFont::Bold,
                         f.charFormat().foreground().color()};
        }
    return out;
}

TEST(RtfText, OlderEditionsRichText_PrintsItsTextAndFormatting) {
    ASSERT_TRUE(isRtf(QString::fromLatin1(kRtDesignation)));
    // The RTF mark counts at the start of the text; HTML that merely contains it stays HTML.
    EXPECT_FALSE(isRtf(QStringLiteral("<p>{\\rtf1</p>")));
    QTextDocument doc;
    doc.setHtml(rtfToHtml(QString::fromLatin1(kRtDesignation)));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Prestation de ménage\nTarif € 20 {HT}\nFin"));
    const QList<RtRun> runs = runsOf(doc);
    ASSERT_GE(runs.size(), 3);
    EXPECT_EQ(runs[0].text, "Prestation ");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "de ménage");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[2].text, "Tarif € 20 {HT}");
    // Colour 1 of the table is red, since the empty entry before the first semicolon is number 0.
    EXPECT_EQ(runs[2].color, QColor(255, 0, 0));
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // RTF gives font sizes in half-points, so fs16 is 8 pt.
    EXPECT_DOUBLE_EQ(doc.begin().begin().fragment().charFormat().fontPointSize(), 8);
}

TEST(RtfText, MarkupCharactersStayText) {
    QTextDocument doc;
    // The blank after a control word ends it and is not text, so d and e follow the line break and
    // the tab directly.
    doc.setHtml(rtfToHtml(QStringLiteral("{\\rtf1 a <b> & \"c\"\\line d\\tab e}")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a <b> & \"c\"\nd\te"));
}

TEST(RtfText, RichTextElementBoundToAnRtfField) {
    FixtureReport f;
    // Values go in the order of the fixture's columns, which puts the RTF in LIB.
    f.rows.addRow({"Biens", "A1", QString::fromLatin1(kRtDesignation), 1.0});
    auto* des = new RichText(f.detail, QStringLiteral("EdDesignation"), QStringLiteral("LIB"));
    des->setGeometry(90, 2, 300, 17);
    const PreparedReport& p = f.report.prepare();
    // texts is expected to give HTML already: the document below reads it as HTML without another
    // conversion.
    const QStringList html = p.pages[0].texts(QStringLiteral("EdDesignation"));
    ASSERT_EQ(html.size(), 1);
    QTextDocument doc;
    doc.setHtml(html[0]);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Prestation de ménage\nTarif € 20 {HT}\nFin"));
}

} // namespace
