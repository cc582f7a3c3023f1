#include "common/ui/HTMLabel.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>

namespace {

// Colour names of the forms' mark-up ("clRed") and Delphi hex values ("$BBGGRR").
QString htmlColour(const QString& value) {
    static const QHash<QString, QString> named = {
        {QStringLiteral("clblack"), QStringLiteral("#000000")},
        {QStringLiteral("clmaroon"), QStringLiteral("#800000")},
        {QStringLiteral("clgreen"), QStringLiteral("#008000")},
        {QStringLiteral("clolive"), QStringLiteral("#808000")},
        {QStringLiteral("clnavy"), QStringLiteral("#000080")},
        {QStringLiteral("clpurple"), QStringLiteral("#800080")},
        {QStringLiteral("clteal"), QStringLiteral("#008080")},
        {QStringLiteral("clgray"), QStringLiteral("#808080")},
        {QStringLiteral("clgrey"), QStringLiteral("#808080")},
        {QStringLiteral("clsilver"), QStringLiteral("#c0c0c0")},
        {QStringLiteral("clred"), QStringLiteral("#ff0000")},
        {QStringLiteral("cllime"), QStringLiteral("#00ff00")},
        {QStringLiteral("clyellow"), QStringLiteral("#ffff00")},
        {QStringLiteral("clblue"), QStringLiteral("#0000ff")},
        {QStringLiteral("clfuchsia"), QStringLiteral("#ff00ff")},
        {QStringLiteral("claqua"), QStringLiteral("#00ffff")},
        {QStringLiteral("clwhite"), QStringLiteral("#ffffff")},
    };
    const QString v = value.trimmed();
    if (const auto it = named.constFind(v.toLower()); it != named.constEnd())
        return *it;
    if (v.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        const uint bgr = v.mid(1).toUInt(&ok, 16);
        if (!ok)
            return {};
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF).name();
    }
    if (QColor::isValidColorName(v))
        return QColor::fromString(v).name();
    return {};
}

QHash<QString, QString> tagAttributes(const QString& inside) {
    static const QRegularExpression re(
        QStringLiteral(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    QHash<QString, QString> attrs;
    for (auto it = re.globalMatch(inside); it.hasNext();) {
        const auto m = it.next();
        QString v = m.captured(2);
        if (v.isEmpty())
            v = m.captured(3);
        if (v.isEmpty())
            v = m.captured(4);
        attrs.insert(m.captured(1).toLower(), v);
    }
    return attrs;
}

bool isEntity(const QString& s, qsizetype at, qsizetype* length) {
    static const QRegularExpression re(QStringLiteral(R"(&(#\d{1,6}|#x[0-9A-Fa-f]{1,6}|[A-Za-z]{2,8});)"));
    const auto m =
        re.match(s, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return false;
    *length = m.capturedLength();
    return true;
}

} // namespace

QString MarkupToRichText(const QString& markup) {
    return MarkupToRichText(markup, QApplication::font());
}

QString MarkupToRichText(const QString& markup, const QFont& font) {
    static const QRegularExpression tagRe(QStringLiteral(R"(<(/?)(B|I|BR|FONT|P|IND)(\s[^<>]*)?/?>)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QFontMetricsF fm(font);
    QString out;
    QString line; // plain text of the current line, for <IND>
    QList<bool> fontOpen;
    bool paragraphOpen = false;

    auto appendText = [&](const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            qsizetype entityLength = 0;
            if (c == QLatin1Char('&') && isEntity(text, i, &entityLength)) {
                out += text.mid(i, entityLength);
                line += QLatin1Char('x');
                i += entityLength - 1;
            } else if (c == QLatin1Char('&')) {
                out += QStringLiteral("&amp;");
                line += c;
            } else if (c == QLatin1Char('<')) {
                out += QStringLiteral("&lt;");
                line += c;
            } else if (c == QLatin1Char('>')) {
                out += QStringLiteral("&gt;");
                line += c;
            } else if (c == QLatin1Char('\n')) {
                out += QStringLiteral("<br>");
                line.clear();
            } else if (c != QLatin1Char('\r')) {
                out += c;
                line += c;
            }
        }
    };

    qsizetype pos = 0;
    for (auto it = tagRe.globalMatch(markup); it.hasNext();) {
        const auto m = it.next();
        appendText(markup.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toUpper();
        const auto attrs = tagAttributes(m.captured(3));
        if (name == QLatin1String("B")) {
            out += closing ? QStringLiteral("</b>") : QStringLiteral("<b>");
        } else if (name == QLatin1String("I")) {
            out += closing ? QStringLiteral("</i>") : QStringLiteral("<i>");
        } else if (name == QLatin1String("BR")) {
            if (!closing) {
                out += QStringLiteral("<br>");
                line.clear();
            }
        } else if (name == QLatin1String("FONT")) {
            if (closing) {
                if (!fontOpen.isEmpty()) {
                    fontOpen.removeLast();
                    out += QStringLiteral("</span>");
                }
                continue;
            }
            QStringList style;
            if (const QString c = htmlColour(attrs.value(QStringLiteral("color"))); !c.isEmpty())
                style << QStringLiteral("color:%1").arg(c);
            bool ok = false;
            const int size = attrs.value(QStringLiteral("size")).toInt(&ok);
            if (ok && size > 0)
                style << QStringLiteral("font-size:%1pt").arg(size);
            if (const QString face = attrs.value(QStringLiteral("face")).trimmed(); !face.isEmpty())
                style << QStringLiteral("font-family:'%1'").arg(QString(face).remove(QLatin1Char('\'')));
            out += QStringLiteral("<span style=\"%1\">").arg(style.join(QLatin1Char(';')));
            fontOpen.append(true);
        } else if (name == QLatin1String("P")) {
            if (paragraphOpen) {
                out += QStringLiteral("</p>");
                paragraphOpen = false;
            }
            line.clear();
            if (closing)
                continue;
            QString align = attrs.value(QStringLiteral("align")).toLower();
            if (align != QLatin1String("left") && align != QLatin1String("right") &&
                align != QLatin1String("center") && align != QLatin1String("justify"))
                align = QStringLiteral("left");
            out += QStringLiteral("<p align=\"%1\" style=\"margin:0\">").arg(align);
            paragraphOpen = true;
        } else if (name == QLatin1String("IND")) {
            if (closing)
                continue;
            bool ok = false;
            const int x = attrs.value(QStringLiteral("x")).toInt(&ok);
            if (!ok)
                continue;
            const qreal space = std::max<qreal>(1.0, fm.horizontalAdvance(QChar(0xA0)));
            const qreal missing = x - fm.horizontalAdvance(line);
            for (int n = qRound(missing / space); n > 0; --n) {
                out += QStringLiteral("&nbsp;");
                line += QChar(0xA0);
            }
        }
    }
    appendText(markup.mid(pos));
    while (!fontOpen.isEmpty()) {
        fontOpen.removeLast();
        out += QStringLiteral("</span>");
    }
    if (paragraphOpen)
        out += QStringLiteral("</p>");
    return QStringLiteral("<div style=\"white-space:pre-wrap\">%1</div>").arg(out);
}

THTMLabel::THTMLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void THTMLabel::setHTMLText(const QString& markup) {
    markup_ = markup;
    setText(MarkupToRichText(markup_, font()));
}

void THTMLabel::changeEvent(QEvent* e) {
    // <IND> positions depend on the font
    if (e->type() == QEvent::FontChange && !markup_.isEmpty())
        setText(MarkupToRichText(markup_, font()));
    QLabel::changeEvent(e);
}
