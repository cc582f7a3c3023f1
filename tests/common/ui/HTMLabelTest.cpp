#include "common/ui/HTMLabel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// The text as Qt lays it out, with the format of the character at `at`.
struct Rendered {
    QString plain;
    QTextDocument doc;
    explicit Rendered(const QString& markup) {
        doc.setHtml(MarkupToRichText(markup));
        plain = doc.toPlainText();
    }
    QTextCharFormat formatAt(const QString& piece) {
        const int at = plain.indexOf(piece);
        EXPECT_GE(at, 0) << piece.toStdString();
        QTextCursor c(&doc);
        c.setPosition(at + 1);
        return c.charFormat();
    }
};
} // namespace

TEST(MarkupToRichText, BoldItalicAndLineBreaksRenderAsQtRichText) {
    Rendered r("Ce mode de paiement est utilisé dans l'application, <B>suppression impossible</B>");
    EXPECT_EQ(r.plain, "Ce mode de paiement est utilisé dans l'application, suppression impossible");
    EXPECT_EQ(r.formatAt("suppression").fontWeight(), QFont::Bold);
    EXPECT_NE(r.formatAt("paiement").fontWeight(), QFont::Bold);

    Rendered r2("Ligne 1<BR>ligne <i>2</I><br>fin");
    EXPECT_EQ(r2.plain, "Ligne 1\nligne 2\nfin");
    EXPECT_TRUE(r2.formatAt("2").fontItalic());
}

TEST(MarkupToRichText, FontTagTakesColourSizeAndFace) {
    Rendered r(
        R"(avant <FONT color="clRed" size="14" face="Courier New">rouge</FONT> <FONT color="#0000FF">bleu</FONT>)"
        R"( <FONT color="$00FF00">vert</FONT>)");
    EXPECT_EQ(r.plain, "avant rouge bleu vert");
    const QTextCharFormat red = r.formatAt("rouge");
    EXPECT_EQ(red.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(red.fontPointSize(), 14);
    EXPECT_TRUE(red.fontFamilies().toStringList().contains("Courier New"));
    EXPECT_EQ(r.formatAt("bleu").foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(r.formatAt("vert").foreground().color(), QColor(Qt::green));
    EXPECT_NE(r.formatAt("avant").foreground().color(), QColor(Qt::red));
}

TEST(MarkupToRichText, ParagraphAlignment) {
    QTextDocument doc;
    doc.setHtml(MarkupToRichText(R"(Titre<P align="center">centré</P><P align="right">droite</P>)"));
    bool centred = false, right = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text() == "centré")
            centred = b.blockFormat().alignment() & Qt::AlignHCenter;
        if (b.text() == "droite")
            right = b.blockFormat().alignment() & Qt::AlignRight;
    }
    EXPECT_TRUE(centred);
    EXPECT_TRUE(right);
}

TEST(MarkupToRichText, OtherTextIsShownAsWritten) {
    struct Case {
        const char* markup;
        const char* plain;
    } cases[] = {
        {"Dupont & Fils", "Dupont & Fils"},
        {"montant < 0 et > 5", "montant < 0 et > 5"},
        {"<U>souligné</U>", "<U>souligné</U>"},
        {"<script>x</script>", "<script>x</script>"},
        {"a&amp;b", "a&b"},
        {"deux  espaces", "deux  espaces"},
        {"<B>gras non fermé", "gras non fermé"},
    };
    for (const Case& c : cases) {
        Rendered r(QString::fromUtf8(c.markup));
        EXPECT_EQ(r.plain, QString::fromUtf8(c.plain)) << c.markup;
    }
}

TEST(MarkupToRichText, IndentMovesTheRestOfTheLineToThePosition) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    const QFontMetricsF fm(f);
    QTextDocument doc;
    doc.setDefaultFont(f);
    doc.setHtml(MarkupToRichText(R"(Nom<IND x="120">Dupont<BR><IND x="120">Suite)", f));
    const QStringList lines = doc.toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        const QString before = line.left(line.indexOf(QRegularExpression("[DS]")));
        EXPECT_NEAR(fm.horizontalAdvance(before), 120, fm.horizontalAdvance(QChar(0xA0)));
    }
}
