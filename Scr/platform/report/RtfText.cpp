/*
 * Converts RTF to HTML in one forward pass. The parser walks the characters, saves and restores
 * its state at braces, and passes each printable character with its current format to the writer,
 * which gathers them into styled runs and paragraphs. Colours reach the writer as the colour table
 * is read, so the table has to come before the text that refers to it. Skipped destinations are
 * still parsed, because their braces must balance for the state to come back correctly.
 */
#include "platform/report/RtfText.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <algorithm>

namespace rpt {
namespace {

// Windows-1252 characters 0x80 to 0x9F (0 where the code page has none).
const char16_t kRtCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F the code page and Unicode agree, so the code is used as it is. For example
// 0x80 reads entry 0 and gives the euro sign, 0xE9 stays é, and 0x81, which has no entry, passes
// through unchanged.
QChar rtCp1252(int code) {
    if (code >= 0x80 && code <= 0x9F && kRtCp1252[code - 0x80] != 0)
        return QChar(kRtCp1252[code - 0x80]);
    return QChar(code);
}

// The comparison covers every field, and the writer relies on it to decide whether a character
// continues the open run; a field added here takes part without further work.
struct RtFormat {
    bool bold = false, italic = false, underline = false;
    int halfPoints = 0; // 0: the element's own size
    int color = 0;      // index in the colour table; 0: the default colour
    bool operator==(const RtFormat&) const = default;
};

// What a group carries; a closing brace brings the enclosing group's state back.
struct RtState {
    RtFormat fmt;
    Qt::Alignment align = Qt::AlignLeft;
    bool skip = false;       // a destination that prints nothing
    bool colorTable = false; // inside the colour table
    int uc = 1;              // characters that stand in for a \u character
};

// Destinations whose content is not text of the document.
const char* const kRtSkipped[] = {
    "fonttbl",
    "stylesheet",
    "info",
    "pict",
    "object",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "filetbl",
    "listtable",
    "listoverridetable",
    "rsidtbl",
    "revtbl",
    "latentstyles",
    "themedata",
    "colorschememapping",
    "datastore",
    "xmlnstbl",
    "pgdsctbl",
    "nonshppict",
};

// Control words that stand for one character.
struct RtSymbol {
    const char* word;
    char16_t code;
};
const RtSymbol kRtSymbols[] = {
    {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
    {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
};

class RtWriter {
public:
    // Filled by the parser in table order, so a position in this list is the index that \cf gives.
    QList<QColor> colors;

    // Characters of equal format share one run; a new span starts only when the format changes or
    // the last run was closed.
    void text(QChar c, const RtFormat& f) {
        if (!runOpen_ || f != runFmt_) {
            closeRun();
            openRun(f);
        }
        // Escaping makes a "<" or "&" of the text print as itself instead of being read as markup.
        para_ += QString(c).toHtmlEscaped();
        hasText_ = true;
    }
    void lineBreak() {
        // The break is placed outside any span; the next character opens its run again, even in
        // the same format.
        closeRun();
        para_ += QStringLiteral("<br />");
        hasText_ = true;
    }
    // Also called for a paragraph without text, which gives an empty <p>, so blank lines of the
    // source are kept.
    void endParagraph(Qt::Alignment align) {
        closeRun();
        const char* a = align & Qt::AlignHCenter   ? "center"
                        : align & Qt::AlignRight   ? "right"
                        : align & Qt::AlignJustify ? "justify"
                                                   : "left";
        // Both values go into a single arg call, so a "%1" typed in the text is not taken for a
        // placeholder.
        html_ += QStringLiteral("<p align=\"%1\" style=\"margin-top:0px; margin-bottom:0px; "
                                "white-space:pre-wrap;\">%2</p>")
                     .arg(QLatin1String(a), para_);
        para_.clear();
        hasText_ = false;
    }
    QString finish(Qt::Alignment align) {
        // Text after the last \par still needs its paragraph; when the document ended with \par,
        // the flag prevents an extra empty one.
        if (hasText_)
            endParagraph(align);
        return QStringLiteral("<html><body>") + html_ + QStringLiteral("</body></html>");
    }

private:
    void openRun(const RtFormat& f) {
        runFmt_ = f;
        runOpen_ = true;
        QStringList css;
        if (f.bold)
            css << QStringLiteral("font-weight:bold");
        if (f.italic)
            css << QStringLiteral("font-style:italic");
        if (f.underline)
            css << QStringLiteral("text-decoration:underline");
        // RTF counts font sizes in half points: \fs21 gives 10.5pt.
        if (f.halfPoints > 0)
            css << QStringLiteral("font-size:%1pt").arg(f.halfPoints / 2.0);
        // Index 0, an index past the table and an entry without components all leave the default
        // colour.
        if (f.color > 0 && f.color < colors.size() && colors[f.color].isValid())
            css << QStringLiteral("color:%1").arg(colors[f.color].name());
        // The default format needs no span, which is why an open run and an open span are tracked
        // separately: closeRun must write an end tag only for a span that was started.
        if (!css.isEmpty()) {
            para_ += QStringLiteral("<span style=\"%1\">").arg(css.join(QStringLiteral("; ")));
            spanOpen_ = true;
        }
    }
    void closeRun() {
        if (spanOpen_)
            para_ += QStringLiteral("</span>");
        spanOpen_ = runOpen_ = false;
    }

    QString html_, para_;
    RtFormat runFmt_;
    bool runOpen_ = false, spanOpen_ = false, hasText_ = false;
};

class RtParser {
public:
    // Only a reference is kept, so the string must outlive the parser.
    explicit RtParser(const QString& rtf) : s_(rtf) {}

    QString run() {
        const int n = int(s_.size());
        for (int i = 0; i < n; ++i) {
            const QChar c = s_[i];
            if (c == u'{') {
                stack_.append(st_);
            } else if (c == u'}') {
                // A closing brace without a matching opening one is ignored and leaves the state
                // as it is.
                if (!stack_.isEmpty())
                    st_ = stack_.takeLast();
            } else if (c == u'\\') {
                // control returns the last index it used, and the loop's own increment moves past
                // it.
                i = control(i);
            } else if (c != u'\r' && c != u'\n') {
                character(c);
            }
        }
        return w_.finish(st_.align);
    }

private:
    // The control word or symbol at i; the index of its last character.
    int control(int i) {
        const int n = int(s_.size());
        if (i + 1 >= n)
            return i;
        const QChar d = s_[i + 1];
        // The ASCII test matters because isLetter also accepts accented letters, which never
        // belong to a control word.
        if (d.unicode() < 128 && d.isLetter()) {
            int k = i + 1;
            while (k < n && s_[k].unicode() < 128 && s_[k].isLetter())
                ++k;
            const QString word = s_.mid(i + 1, k - i - 1);
            bool hasParam = false;
            int param = 0;
            if (k < n && (s_[k] == u'-' || s_[k].isDigit())) {
                const bool negative = s_[k] == u'-';
                if (negative)
                    ++k;
                long v = 0;
                while (k < n && s_[k].isDigit()) {
                    // Capping at each digit keeps an overlong number from overflowing before it is
                    // converted to int.
                    v = std::min<long>(v * 10 + s_[k].digitValue(), 10000000);
                    ++k;
                }
                param = int(negative ? -v : v);
                hasParam = true;
            }
            // One space after a control word is its delimiter and is not printed: "\b Text" prints
            // "Text". A second space would be text.
            if (k < n && s_[k] == u' ')
                ++k;
            if (word == QLatin1String("bin") && param > 0) // binary data: skipped whole
                k = std::min(n, k + param);
            controlWord(word, hasParam, param);
            return k - 1;
        }
        switch (d.unicode()) {
        case '\'': {
            bool ok = false;
            // In "\'e9" the two digits after the quote give 0xE9, é. Four characters are consumed
            // even when the digits are not valid hexadecimal; the minimum keeps the index inside a
            // truncated text.
            const int code = s_.mid(i + 2, 2).toInt(&ok, 16);
            if (ok)
                character(rtCp1252(code));
            return std::min(n - 1, i + 3);
        }
        case '\\':
        case '{':
        case '}':
            character(d);
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(u'-');
            break;
        case '*': // an optional destination: none of them prints text here
            st_.skip = true;
            break;
        case '\r':
        case '\n':
            // A backslash before a line break acts as \par, unlike a bare line break, which run
            // drops.
            if (!st_.skip)
                w_.endParagraph(st_.align);
            break;
        default: // optional hyphen, index marks…
            break;
        }
        return i + 1;
    }

    void controlWord(const QString& w, bool hasParam, int param) {
        // This test comes before the skip test because \colortbl sets both flags; otherwise the
        // colour components would be discarded.
        if (st_.colorTable) {
            int* component = w == QLatin1String("red")     ? &red_
                             : w == QLatin1String("green") ? &green_
                             : w == QLatin1String("blue")  ? &blue_
                                                           : nullptr;
            if (component) {
                *component = std::clamp(param, 0, 255);
                // Tells an entry given as black from an empty one, since both have zero
                // components.
                colorSet_ = true;
            }
            return;
        }
        if (w == QLatin1String("colortbl")) {
            st_.colorTable = st_.skip = true;
            return;
        }
        for (const char* d : kRtSkipped)
            if (w == QLatin1String(d)) {
                st_.skip = true;
                return;
            }
        if (st_.skip)
            return;
        // A toggle without a number or with a nonzero one switches on: \b and \b1 start bold, \b0
        // ends it.
        const bool on = !hasParam || param != 0;
        if (w == QLatin1String("b"))
            st_.fmt.bold = on;
        else if (w == QLatin1String("i"))
            st_.fmt.italic = on;
        else if (w == QLatin1String("ul"))
            st_.fmt.underline = on;
        else if (w == QLatin1String("ulnone"))
            st_.fmt.underline = false;
        else if (w == QLatin1String("plain"))
            st_.fmt = RtFormat();
        else if (w == QLatin1String("fs"))
            st_.fmt.halfPoints = std::max(0, param);
        else if (w == QLatin1String("cf"))
            st_.fmt.color = std::max(0, param);
        else if (w == QLatin1String("par"))
            w_.endParagraph(st_.align);
        else if (w == QLatin1String("line"))
            w_.lineBreak();
        else if (w == QLatin1String("tab"))
            character(u'\t');
        else if (w == QLatin1String("pard"))
            st_.align = Qt::AlignLeft;
        else if (w == QLatin1String("ql"))
            st_.align = Qt::AlignLeft;
        else if (w == QLatin1String("qr"))
            st_.align = Qt::AlignRight;
        else if (w == QLatin1String("qc"))
            st_.align = Qt::AlignHCenter;
        else if (w == QLatin1String("qj"))
            st_.align = Qt::AlignJustify;
        else if (w == QLatin1String("uc"))
            st_.uc = std::max(0, param);
        else if (w == QLatin1String("u")) {
            character(QChar(char16_t(param < 0 ? param + 65536 : param)));
            pendingSkip_ = st_.uc;
        } else {
            for (const RtSymbol& sym : kRtSymbols)
                if (w == QLatin1String(sym.word)) {
                    character(QChar(sym.code));
                    break;
                }
        }
    }

    void character(QChar c) {
        if (st_.colorTable) {
            if (c == u';') {
                // A semicolon ends an entry. In "{\colortbl;\red255\green0\blue0;}" the first one
                // stores an invalid colour at index 0 and the second stores red at index 1, which
                // \cf1 then selects.
                w_.colors << (colorSet_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            return;
        }
        if (st_.skip)
            return;
        if (pendingSkip_ > 0) { // the stand-in of the \u character just printed
            --pendingSkip_;
            return;
        }
        w_.text(c, st_.fmt);
    }

    const QString& s_;
    RtState st_;
    QList<RtState> stack_;
    RtWriter w_;
    int pendingSkip_ = 0;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
};

} // namespace

bool isRtf(const QString& text) {
    // White space before the opening brace is tolerated.
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

QString rtfToHtml(const QString& rtf) {
    return RtParser(rtf).run();
}

} // namespace rpt
