/*
 * Turns numbers, dates and variants into printed text by walking a picture string. For a number,
 * formatFloat splits the picture into sections, picks one by the sign of the rounded value, and
 * has nfParse turn it into tokens; nfApply then lays the digit strings made by nfRound over those
 * tokens. formatDateTime reads its picture directly, one run of letters at a time. formatValue
 * chooses between these paths by the variant's type. No state is kept between calls.
 */
#include "platform/report/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QVariant>
#include <cmath>

namespace rpt {
namespace {

// The picture split into its sections at the ";" that lie outside quotes.
QStringList nfSplitSections(const QString& picture) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            // Only the character that opened the quote closes it, so an apostrophe can stand
            // inside double quotes.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        // Quote characters stay in the section because nfParse needs them to recognise the
        // literals.
        cur += c;
    }
    // The last section is added even when empty, so the result has at least one entry.
    out << cur;
    return out;
}

struct NfToken {
    enum Kind { Digit0, DigitHash, Point, Literal } kind;
    QString text; // Literal only
};

// One section ready for nfApply. A grouping comma leaves no token, only the flag, while the point
// is both a token and the start of the decimal count.
struct NfSection {
    QList<NfToken> tokens;
    int decimals = 0;    // digit places after the decimal point
    int minDecimals = 0; // up to the last "0" after the point
    bool grouping = false;
    bool hasPoint = false;
};

NfSection nfParse(const QString& s) {
    NfSection sec;
    bool afterPoint = false;
    int decPos = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const int end = int(s.indexOf(c, i + 1));
            // A quote left open runs to the end of the section. Otherwise i lands on the closing
            // quote and the loop's ++i steps over it.
            const QString lit = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (!lit.isEmpty())
                sec.tokens.append(NfToken{NfToken::Literal, lit});
            i = end < 0 ? int(s.size()) : end;
        } else if (c == u'0' || c == u'#') {
            sec.tokens.append(NfToken{c == u'0' ? NfToken::Digit0 : NfToken::DigitHash, {}});
            if (afterPoint) {
                ++decPos;
                // For "0.0##" this ends with decimals 3 and minDecimals 1: round to three places,
                // print at least one.
                sec.decimals = decPos;
                if (c == u'0')
                    sec.minDecimals = decPos;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            sec.hasPoint = true;
            sec.tokens.append(NfToken{NfToken::Point, {}});
        } else if (c == u',' && !afterPoint) {
            sec.grouping = true;
        } else {
            // A second point, or a comma after the first point, also ends up here and prints as it
            // stands.
            sec.tokens.append(NfToken{NfToken::Literal, QString(c)});
        }
    }
    return sec;
}

// |value| rounded half away from zero to `decimals` places on its 15 significant digits:
// the integer digits (without leading zeros, empty for 0) and exactly `decimals` decimals.
void nfRound(double value, int decimals, QString& intDigits, QString& decDigits) {
    // Fifteen significant digits hide the binary tail of a double. 1.005 is stored slightly low
    // but reads here as 1.00500000000000, so two decimals give 1.01.
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±xx
    QString digits = e.left(1) + e.mid(2, 14);
    int exp = e.mid(e.indexOf(u'e') + 1).toInt();
    // digits[0] has weight 10^exp; keep those with weight >= 10^-decimals.
    int keep = exp + 1 + decimals;
    // The first digit lies at least two places below the last one kept, so it cannot round up:
    // 0.0004 to two decimals has exp -4 and keep -1. With keep 0, as for 0.005, the code below
    // still rounds, to 0.01.
    if (keep < 0) {
        intDigits.clear();
        decDigits = QString(decimals, u'0');
        return;
    }
    // Places beyond the fifteen known digits are filled with zeros.
    QString kept = digits.left(keep).leftJustified(keep, u'0');
    const bool roundUp = keep < digits.size() && digits[keep] >= u'5';
    if (roundUp) {
        // The carry runs left through the nines. 9.995 to two decimals keeps "999", which becomes
        // "000" and then "1000", read below as 10 and 00.
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[i] == u'9') {
            kept[i] = u'0';
            --i;
        }
        if (i >= 0)
            kept[i] = QChar(kept[i].unicode() + 1);
        else {
            kept.prepend(u'1');
            ++exp;
        }
    }
    // kept now holds the digits from the highest weight down to 10^-decimals.
    const int intLen = int(kept.size()) - decimals;
    QString ip = intLen > 0 ? kept.left(intLen) : QString();
    // A negative intLen means zeros are missing just after the point: 0.05 to three decimals keeps
    // "50" with intLen -1, giving "050".
    QString dp = intLen >= 0 ? kept.mid(intLen) : QString(-intLen, u'0') + kept;
    // Zero leaves an empty integer part, which formatFloat tests for and nfApply pads as the
    // picture asks.
    while (ip.startsWith(u'0'))
        ip.remove(0, 1);
    intDigits = ip;
    decDigits = dp.right(decimals).rightJustified(decimals, u'0');
}

QString nfApply(const NfSection& sec, double value) {
    QString intDigits, decDigits;
    nfRound(value, sec.decimals, intDigits, decDigits);
    // The separator comes from the French locale whatever the user's own locale is.
    const QString decSep = QLocale(QLocale::French).decimalPoint();

    // Integer placeholders and where the first "0" lies among them.
    int nInt = 0, firstZero = -1;
    for (const NfToken& t : sec.tokens) {
        if (t.kind == NfToken::Point)
            break;
        if (t.kind == NfToken::Digit0 || t.kind == NfToken::DigitHash) {
            if (t.kind == NfToken::Digit0 && firstZero < 0)
                firstZero = nInt;
            ++nInt;
        }
    }
    // Digits printed by the integer placeholders, right-aligned; the extra ones go to the first.
    const int minLen = firstZero < 0 ? 0 : nInt - firstZero;
    QString shown = intDigits.rightJustified(std::max<int>(minLen, int(intDigits.size())), u'0');
    if (sec.grouping) {
        // Working from the right keeps the remaining positions valid: 1234567 gets a blank at 4,
        // then at 1, giving "1 234 567".
        for (int i = int(shown.size()) - 3; i > 0; i -= 3)
            shown.insert(i, u' ');
    }
    // Trailing "#" decimals drop their zeros.
    QString dec = decDigits;
    // With "0.##", 2.50 keeps "5" and 2.00 keeps nothing, in which case the separator is left out
    // as well.
    while (dec.size() > sec.minDecimals && dec.endsWith(u'0'))
        dec.chop(1);

    QString out;
    int intIndex = 0, decIndex = 0;
    bool started = false, afterPoint = false;
    int shownPos = 0;
    for (const NfToken& t : sec.tokens) {
        switch (t.kind) {
        case NfToken::Literal:
            // Text before the first integer placeholder or after the last one prints regardless;
            // text between them waits for a digit.
            if (afterPoint || started || intIndex == 0 || intIndex >= nInt)
                out += t.text;
            break;
        case NfToken::Point:
            afterPoint = true;
            if (!dec.isEmpty())
                out += decSep;
            break;
        case NfToken::Digit0:
        case NfToken::DigitHash:
            if (afterPoint) {
                if (decIndex < dec.size())
                    out += dec[decIndex];
                ++decIndex;
            } else if (sec.grouping) {
                // The first placeholder prints the whole grouped number. The others only advance
                // intIndex, which decides whether literals print.
                if (intIndex == 0) {
                    out += shown;
                    started = !shown.isEmpty();
                }
                ++intIndex;
            } else {
                // Placeholder k prints the digit of weight nInt-1-k; the first takes the overflow.
                const int firstShown = nInt - int(shown.size());
                // More digits than placeholders: for 1234 in "#0" firstShown is -2, so the first
                // placeholder prints "123" and the second "4".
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

QString formatFloat(const QString& picture, double value) {
    if (std::isnan(value) || std::isinf(value))
        return {};
    const QStringList sections = nfSplitSections(picture);
    const NfSection pos = nfParse(sections.value(0));
    QString i0, d0;
    nfRound(value, pos.decimals, i0, d0);
    // Zero is judged after rounding with the first section's decimals, so -0.004 in "0.00" takes
    // the zero path and prints "0,00" without a minus sign.
    const bool zero = i0.isEmpty() && std::all_of(d0.begin(), d0.end(), [](QChar c) { return c == u'0'; });
    if (zero) {
        if (sections.size() >= 3 && !sections[2].isEmpty())
            return nfApply(nfParse(sections[2]), 0.0);
        return nfApply(pos, 0.0);
    }
    if (value < 0) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return nfApply(nfParse(sections[1]), value);
        return QStringLiteral("-") + nfApply(pos, value);
    }
    return nfApply(pos, value);
}

QString formatDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatDateTime(const QString& picture, const QDateTime& value) {
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    QChar lastLetter; // an "m" right after an hour (separators between) prints the minutes
    for (int i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == u'\'' || c == u'"') {
            const int end = int(picture.indexOf(c, i + 1));
            out += picture.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(picture.size()) : end + 1;
            continue;
        }
        const QChar l = c.toLower();
        // Letters repeat regardless of case, so "Mm" is one run of two. Runs longer than two still
        // print a two-digit day or month, not a name.
        int run = 1;
        while (i + run < picture.size() && picture[i + run].toLower() == l)
            ++run;
        auto num = [&](int v, int width) { out += QString::number(v).rightJustified(width, u'0'); };
        if (l == u'd')
            num(d.day(), run >= 2 ? 2 : 1);
        else if (l == u'm' && lastLetter == u'h')
            num(t.minute(), run >= 2 ? 2 : 1);
        else if (l == u'm')
            num(d.month(), run >= 2 ? 2 : 1);
        else if (l == u'y')
            run >= 4 ? num(d.year(), 4) : num(d.year() % 100, 2);
        else if (l == u'h')
            num(t.hour(), run >= 2 ? 2 : 1);
        else if (l == u'n')
            num(t.minute(), run >= 2 ? 2 : 1);
        else if (l == u's')
            num(t.second(), run >= 2 ? 2 : 1);
        else
            out += picture.mid(i, run);
        // Quoted text skips this line and punctuation fails the test, so "hh'h'mm" still prints
        // minutes. Once they are printed the last letter is "m", and a further "mm" prints the
        // month.
        if (l.isLetter())
            lastLetter = l;
        i += run;
    }
    return out;
}

QString formatValue(const QVariant& value, const QString& picture) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        if (!picture.isEmpty())
            return formatFloat(picture, value.toDouble());
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            // Fifteen digits again drop the binary tail: 0.1 + 0.2 prints as "0,3".
            QString s = QString::number(value.toDouble(), 'g', 15);
            return s.replace(u'.', QLocale(QLocale::French).decimalPoint());
        }
        return value.toString();
    case QMetaType::QDate:
        // A bare date counts as midnight, so hour and minute letters in its picture print zeros.
        return picture.isEmpty() ? formatDate(value.toDate())
                                 : formatDateTime(picture, QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        // Without a picture the time of day is dropped.
        return picture.isEmpty() ? formatDate(value.toDateTime().date())
                                 : formatDateTime(picture, value.toDateTime());
    default:
        return value.toString();
    }
}

QColor fromTColor(quint32 tcolor) {
    // The lowest byte is red; the top byte is ignored and the colour is opaque.
    return QColor(int(tcolor & 0xFF), int((tcolor >> 8) & 0xFF), int((tcolor >> 16) & 0xFF));
}

} // namespace rpt
