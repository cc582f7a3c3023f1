#include "platform/core/NumberPicture.h"

#include "platform/core/Rounding.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace core {
namespace {

const QChar kDecimalSeparator = u',';

// The picture split into its sections at the ";" that lie outside quotes.
QStringList npSections(const QString& picture) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

struct NpToken {
    enum Kind { Digit0, DigitHash, Point, Literal } kind;
    QString text; // Literal only
};

struct NpSection {
    QList<NpToken> tokens;
    int decimals = 0;    // digit places after the decimal point
    int minDecimals = 0; // up to the last "0" after the point
    bool grouping = false;
};

NpSection npParse(const QString& s) {
    NpSection sec;
    bool afterPoint = false;
    int decPos = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const int end = int(s.indexOf(c, i + 1));
            const QString lit = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (!lit.isEmpty())
                sec.tokens.append(NpToken{NpToken::Literal, lit});
            i = end < 0 ? int(s.size()) : end;
        } else if (c == u'0' || c == u'#') {
            sec.tokens.append(NpToken{c == u'0' ? NpToken::Digit0 : NpToken::DigitHash, {}});
            if (afterPoint) {
                ++decPos;
                sec.decimals = decPos;
                if (c == u'0')
                    sec.minDecimals = decPos;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            sec.tokens.append(NpToken{NpToken::Point, {}});
        } else if (c == u',' && !afterPoint) {
            sec.grouping = true;
        } else {
            sec.tokens.append(NpToken{NpToken::Literal, QString(c)});
        }
    }
    if (sec.decimals > kMaxDecimals)
        throw ECoreError(QStringLiteral("Format numérique incorrect : %1").arg(s));
    return sec;
}

// |value| rounded to `decimals` places: its integer digits (no leading zero, empty for 0) and
// exactly `decimals` decimals.
struct NpDigits {
    QString integer;
    QString decimals;
    bool isZero() const {
        return integer.isEmpty() &&
               std::all_of(decimals.begin(), decimals.end(), [](QChar c) { return c == u'0'; });
    }
};

NpDigits npDigits(double value, int decimals) {
    const double a = std::fabs(value);
    QString text;
    int textDecimals;
    if (a < kRoundingLimit) {
        const Decimal d = roundDecimal(a, decimals);
        text = QString::number(d.digits);
        textDecimals = d.decimals;
    } else {
        // Too large for the rounding: every integer digit, the decimals as the double holds them.
        text = QString::number(a, 'f', decimals).remove(u'.');
        textDecimals = decimals;
    }
    if (text.size() <= textDecimals)
        text = text.rightJustified(textDecimals + 1, u'0');
    NpDigits out;
    out.integer = text.left(text.size() - textDecimals);
    out.decimals = text.right(textDecimals) + QString(decimals - textDecimals, u'0');
    while (out.integer.startsWith(u'0'))
        out.integer.remove(0, 1);
    return out;
}

QString npApply(const NpSection& sec, const NpDigits& digits) {
    // Integer placeholders and where the first "0" lies among them.
    int nInt = 0, firstZero = -1;
    for (const NpToken& t : sec.tokens) {
        if (t.kind == NpToken::Point)
            break;
        if (t.kind == NpToken::Digit0 || t.kind == NpToken::DigitHash) {
            if (t.kind == NpToken::Digit0 && firstZero < 0)
                firstZero = nInt;
            ++nInt;
        }
    }
    // Digits printed by the integer placeholders, right-aligned; the extra ones go to the first.
    const int minLen = firstZero < 0 ? 0 : nInt - firstZero;
    QString shown = digits.integer.rightJustified(std::max<int>(minLen, int(digits.integer.size())), u'0');
    if (sec.grouping) {
        for (int i = int(shown.size()) - 3; i > 0; i -= 3)
            shown.insert(i, u' ');
    }
    // Trailing "#" decimals drop their zeros.
    QString dec = digits.decimals;
    while (dec.size() > sec.minDecimals && dec.endsWith(u'0'))
        dec.chop(1);

    QString out;
    int intIndex = 0, decIndex = 0;
    bool started = false, afterPoint = false;
    int shownPos = 0;
    for (const NpToken& t : sec.tokens) {
        switch (t.kind) {
        case NpToken::Literal:
            if (afterPoint || started || intIndex == 0 || intIndex >= nInt)
                out += t.text;
            break;
        case NpToken::Point:
            afterPoint = true;
            if (!dec.isEmpty())
                out += kDecimalSeparator;
            break;
        case NpToken::Digit0:
        case NpToken::DigitHash:
            if (afterPoint) {
                if (decIndex < dec.size())
                    out += dec[decIndex];
                ++decIndex;
            } else if (sec.grouping) {
                if (intIndex == 0) {
                    out += shown;
                    started = !shown.isEmpty();
                }
                ++intIndex;
            } else {
                // Placeholder k prints the digit of weight nInt-1-k; the first takes the overflow.
                const int firstShown = nInt - int(shown.size());
                if (intIndex == 0 && firstShown < 0) {
                    out += shown.left(-firstShown + 1);
                    shownPos = -firstShown + 1;
                    started = true;
                } else if (intIndex >= firstShown) {
                    out += shown[shownPos++];
                    started = true;
                }
                ++intIndex;
            }
            break;
        }
    }
    return out;
}

} // namespace

QString floatText(double value) {
    if (!std::isfinite(value))
        throw ECoreError(QStringLiteral("Opération impossible sur un nombre infini ou indéfini"));
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15).replace(u'.', kDecimalSeparator);
}

QString formatFloat(const QString& picture, double value) {
    if (!std::isfinite(value))
        throw ECoreError(QStringLiteral("Opération impossible sur un nombre infini ou indéfini"));
    if (picture.isEmpty())
        return floatText(value);
    const QStringList sections = npSections(picture);
    const NpSection first = npParse(sections[0]);
    const NpDigits firstDigits = npDigits(value, first.decimals);
    if (firstDigits.isZero()) {
        if (sections.size() >= 3 && !sections[2].isEmpty()) {
            const NpSection zero = npParse(sections[2]);
            return npApply(zero, npDigits(0.0, zero.decimals));
        }
        return npApply(first, npDigits(0.0, first.decimals));
    }
    if (value < 0) {
        if (sections.size() >= 2 && !sections[1].isEmpty()) {
            const NpSection negative = npParse(sections[1]);
            return npApply(negative, npDigits(value, negative.decimals));
        }
        return QStringLiteral("-") + npApply(first, firstDigits);
    }
    return npApply(first, firstDigits);
}

QString picturePrixUnitaire(bool troisDecimales) {
    return troisDecimales ? QStringLiteral("### ##0.000;-### ##0.000;0.000")
                          : QStringLiteral("### ##0.00;-### ##0.00;0.00");
}

} // namespace core
