/*
 * Reads a field's value as a typed value or as text, and turns typed text back into a value of the
 * field's type. Reads go through Value(), which gives the value being validated when there is one
 * and otherwise the field's slot in the dataset's active row; the typed readers and DefaultText
 * build on it. Writes go from SetText to SetValue and on to the dataset, unless a handler takes
 * over. Null is an invalid QVariant, distinct from an empty string. Convert and the float, date
 * and time readers share the parsing helpers at the top, so both accept the same notations.
 */
#include "platform/data/Field.h"

#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DataSetCore.h"
#include "platform/data/DbValues.h"

#include <climits>
#include <cmath>

namespace {

// Parses a number typed with a comma or a point as decimal separator and blanks as thousands
// separators.
bool dsParseDouble(QString text, double& out) {
    // The ordinary, no-break and narrow no-break spaces all go, so "1 234,5" becomes "1234.5". A
    // text with both separators, such as "1,234.5", ends up with two points and is refused.
    text.remove(QChar(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    text.replace(QChar(','), QChar('.'));
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && std::isfinite(out);
}

// Returns an invalid date when no pattern fits; the caller decides whether that is an error.
QDate dsParseDate(const QString& text) {
    const QString t = text.trimmed();
    // The four-digit patterns refuse a two-digit year, so "05/03/24" falls through to the third
    // one.
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // Qt reads "yy" as a year of the 1900s. Years 00 to 49 are moved on a century:
            // "05/03/24" is read as 1924 and becomes 2024, while "05/03/62" stays 1962.
            if (QString::fromLatin1(f) == QLatin1String("dd/MM/yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

// Declared ahead because dsParseDateTime calls it before its definition.
QTime dsParseTime(const QString& text);

// A typed date and time, read apart: as one local QDateTime the hour the clocks skip would not read.
QDateTime dsParseDateTime(const QString& text) {
    // The first blank separates date and time, or failing that the "T" of an ISO text. A date
    // alone gets midnight, but a time part that can't be read makes the whole result invalid
    // instead of falling back to midnight.
    const QString t = text.trimmed();
    qsizetype sep = t.indexOf(QLatin1Char(' '));
    if (sep < 0)
        sep = t.indexOf(QLatin1Char('T'));
    const QDate d = dsParseDate(sep < 0 ? t : t.left(sep));
    const QTime h = sep < 0 ? QTime(0, 0) : dsParseTime(t.mid(sep + 1));
    return d.isValid() && h.isValid() ? WallClock(d, h) : QDateTime();
}

QTime dsParseTime(const QString& text) {
    const QString t = text.trimmed();
    // The text must fit one of these patterns entirely, so fractions of a second are refused.
    for (const char* f : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm"}) {
        QTime d = QTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// Three-way comparison giving a negative, zero or positive result. Both sides are converted
// according to the field type, not the type each variant happens to hold.
int CompareFieldValues(const QVariant& a, const QVariant& b, TFieldType type, bool caseInsensitive) {
    // Nulls sort before any value and equal each other, which keeps the order consistent for
    // sorting.
    const bool an = !a.isValid(), bn = !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return QString::compare(a.toString(), b.toString(),
                                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: {
        double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TFieldType::ftBoolean:
        return int(a.toBool()) - int(b.toBool());
    case TFieldType::ftDate: {
        QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TFieldType::ftTime: {
        QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TFieldType::ftDateTime: {
        // By the wall clock, whatever time zone or UTC setting each side carries.
        QDateTime x = ToWallClock(a), y = ToWallClock(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Binary and untyped values use QVariant's own ordering; a pair it can't order counts as
    // equal.
    default: {
        QPartialOrdering o = QVariant::compare(a, b);
        if (o == QPartialOrdering::Less)
            return -1;
        if (o == QPartialOrdering::Greater)
            return 1;
        return 0;
    }
    }
}

// Blank parts are dropped and names trimmed: "CODE; NOM;;" gives CODE and NOM.
QStringList SplitFieldNames(const QString& fieldNames) {
    QStringList out;
    for (const QString& part : fieldNames.split(QChar(';'))) {
        QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// TFieldDefs

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required) {
    // Duplicates are not checked here: a name added twice makes two entries, and IndexOf finds the
    // first.
    defs_.push_back(TFieldDef{name, type, size, required});
    return defs_.back();
}

// Names match without regard to case; -1 means no such definition, which Find turns into a null
// pointer.
int TFieldDefs::IndexOf(const QString& name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TFieldDef* TFieldDefs::Find(const QString& name) {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &defs_[size_t(i)];
}

// ---------------------------------------------------------------------------------------------
// TField

TField::TField(TDataSet& dataSet, const QString& name, TFieldType type, int size, TFieldKind kind)
    : dataSet_(&dataSet), name_(name), type_(type), size_(size), kind_(kind) {}

TField::~TField() = default;

// Position in the dataset's field list, found by identity; -1 when the field isn't in it. It is
// distinct from slot_, which indexes the row's values.
int TField::Index() const {
    const auto& list = dataSet_->fieldList_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this)
            return int(i);
    return -1;
}

// Calculated kinds are refused whatever the dataset's state; a data field also needs an open,
// modifiable dataset.
bool TField::CanModify() const {
    return kind_ == TFieldKind::fkData && !readOnly_ && dataSet_->Active() && dataSet_->CanModify();
}

QVariant TField::Value() const {
    // The value being validated hides the stored one, so a handler reading the field during
    // validation sees the new value. pending_ is a borrowed pointer and must be cleared or
    // restored before its target goes away.
    if (pending_)
        return *pending_;
    const std::vector<QVariant>* v = dataSet_->ActiveValues();
    // No active row, no slot, or a row shorter than the slot all read as null.
    if (!v || slot_ < 0 || size_t(slot_) >= v->size())
        return {};
    return (*v)[size_t(slot_)];
}

// An empty string is a valid variant, so it is not null.
bool TField::IsNull() const {
    return !Value().isValid();
}

// Uses the edit format, not the display one, and bypasses OnGetText, so a handler can call it
// without recursing.
QString TField::AsString() const {
    return DefaultText(false);
}

int TField::AsInteger() const {
    return int(AsLargeInt());
}

// Null reads as 0 and a float is rounded, 2.5 giving 3. Text must be a plain integer: "12,5" and
// an empty text both throw.
qint64 TField::AsLargeInt() const {
    QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        qint64 r = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw EDatabaseError(
                QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(v.toString()));
        return r;
    }
    return v.toLongLong();
}

// Null reads as 0.0, but an empty text is not a number and throws.
double TField::AsFloat() const {
    QVariant v = Value();
    if (!v.isValid())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!dsParseDouble(v.toString(), d))
            throw EDatabaseError(
                QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

bool TField::AsBoolean() const {
    QVariant v = Value();
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed().toUpper();
        // Any other text reads as false without an error, whereas Convert refuses words it doesn't
        // know.
        return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("VRAI") ||
               s == QLatin1String("1") || s == QLatin1String("O") || s == QLatin1String("OUI");
    }
    return v.toBool();
}

// Both null and unreadable text give an invalid date; nothing is thrown.
QDate TField::AsDate() const {
    QVariant v = Value();
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString)
        return dsParseDate(v.toString());
    return v.toDate();
}

QDateTime TField::AsDateTime() const {
    QVariant v = Value();
    if (!v.isValid())
        return {};
    // Text takes the typed-input parser, because ToWallClock reads ISO text alone and would refuse
    // "31/03/2024 14:30".
    if (v.typeId() == QMetaType::QString)
        return dsParseDateTime(v.toString());
    return ToWallClock(v);
}

QTime TField::AsTime() const {
    QVariant v = Value();
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    if (v.typeId() == QMetaType::QString)
        return dsParseTime(v.toString());
    return v.toTime();
}

// Null needs no test of its own: an invalid variant converts to an empty array.
QByteArray TField::AsBytes() const {
    QVariant v = Value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

// Fields other than data fields have no separate old value here, so their current one is returned.
QVariant TField::OldValue() const {
    if (kind_ != TFieldKind::fkData)
        return Value();
    const std::vector<QVariant>* old = dataSet_->ActiveOldValues();
    if (!old || slot_ < 0 || size_t(slot_) >= old->size())
        return {};
    return (*old)[size_t(slot_)];
}

QString TField::OldAsString() const {
    // The text conversions read Value(), which gives the value being validated when there is one:
    // the old value stands in for it while the text is made.
    const QVariant old = OldValue();
    auto* self = const_cast<TField*>(this);
    // Restores the previous pointer on the way out, even if the formatting throws; otherwise
    // pending_ would keep pointing at the local variable old.
    struct Restore {
        TField* field;
        const QVariant* saved;
        ~Restore() { field->pending_ = saved; }
    } restore{self, self->pending_};
    // A null old value works too: pending_ is then set but points to an invalid variant, so
    // Value() gives null instead of falling back to the current row.
    self->pending_ = &old;
    return DefaultText(false);
}

// The value is passed on as given; neither Convert nor CanModify is called at this point.
void TField::SetValue(const QVariant& value) {
    dataSet_->SetFieldValue(*this, value);
}

// Gives the value in the form the field type stores, an invalid variant for null, or throws
// EDatabaseError with a message for the user. It changes nothing in the field.
QVariant TField::Convert(const QVariant& value) const {
    // Strings pass even when null, since the meaning of an empty text depends on the type: it
    // stays an empty string in text fields but becomes null in numeric, boolean and date fields.
    if (!value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString))
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    auto bad = [&](const char* what) -> EDatabaseError {
        return EDatabaseError(QStringLiteral("'%1' %2").arg(value.toString(), QString::fromUtf8(what)));
    };
    switch (type_) {
    case TFieldType::ftString: {
        const QString s =
            value.typeId() == QMetaType::Double ? core::floatText(value.toDouble()) : value.toString();
        // Text that is too long is cut without an error, counted in characters: with size 5,
        // "Bonjour" is stored as "Bonjo". A size of 0 means no limit.
        return size_ > 0 ? CutToWidth(s, size_) : s;
    }
    case TFieldType::ftMemo:
        if (value.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return value.toString();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        qint64 n = 0;
        bool ok = true;
        if (isText) {
            QString t = text.trimmed();
            if (t.isEmpty())
                return {};
            n = t.toLongLong(&ok);
            // Second chance for whole numbers written as decimals or with blanks: "1 200" and
            // "12,0" pass, "12,5" is refused. The 9.2e18 bound stays below the qint64 limit, about
            // 9.223e18, so the cast is defined.
            if (!ok) {
                double d = 0;
                ok = dsParseDouble(t, d) && d == std::floor(d) && std::fabs(d) < 9.2e18;
                n = ok ? qint64(d) : 0;
            }
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            // Unlike typed text, a float with decimals is accepted and rounded: 12.6 becomes 13.
            double d = value.toDouble();
            ok = std::isfinite(d) && std::fabs(d) < 9.2e18;
            n = ok ? qRound64(d) : 0;
        } else if (value.typeId() == QMetaType::Bool) {
            n = value.toBool() ? 1 : 0;
        } else {
            n = value.toLongLong(&ok);
        }
        if (!ok)
            throw bad("n'est pas une valeur entière correcte");
        // Ranges are checked on the 64-bit number, before it is narrowed to int below; 40000 in a
        // SMALLINT field throws instead of wrapping.
        if (type_ == TFieldType::ftSmallint && (n < -32768 || n > 32767))
            throw EDatabaseError(
                QStringLiteral(
                    "%1 n'est pas une valeur correcte pour le champ '%2'. Les valeurs permises vont "
                    "de -32768 à 32767")
                    .arg(n)
                    .arg(DisplayLabel()));
        if (type_ == TFieldType::ftInteger && (n < INT_MIN || n > INT_MAX))
            throw EDatabaseError(QStringLiteral("%1 n'est pas une valeur correcte pour le champ '%2'")
                                     .arg(n)
                                     .arg(DisplayLabel()));
        if (type_ == TFieldType::ftLargeint)
            return QVariant(qlonglong(n));
        return QVariant(int(n));
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: {
        double d = 0;
        bool ok = true;
        if (isText) {
            if (text.trimmed().isEmpty())
                return {};
            ok = dsParseDouble(text, d);
        } else {
            // Both checks count: the conversion must succeed and the result must be finite.
            d = value.toDouble(&ok);
            ok = ok && std::isfinite(d);
        }
        if (!ok)
            throw bad("n'est pas une valeur en virgule flottante correcte");
        return d;
    }
    case TFieldType::ftBoolean: {
        if (isText) {
            QString s = text.trimmed().toUpper();
            if (s.isEmpty())
                return {};
            if (s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("VRAI") ||
                s == QLatin1String("1") || s == QLatin1String("O") || s == QLatin1String("OUI"))
                return true;
            if (s == QLatin1String("F") || s == QLatin1String("FALSE") || s == QLatin1String("FAUX") ||
                s == QLatin1String("0") || s == QLatin1String("N") || s == QLatin1String("NON"))
                return false;
            // Words outside the two lists are an error, so a typing mistake isn't stored as false.
            throw bad("n'est pas une valeur booléenne correcte");
        }
        return value.toBool();
    }
    case TFieldType::ftDate: {
        QDate d;
        if (isText) {
            if (text.trimmed().isEmpty())
                return {};
            d = dsParseDate(text);
        } else if (value.typeId() == QMetaType::QDateTime) {
            d = value.toDateTime().date();
        } else {
            d = value.toDate();
        }
        // Blank text has already returned null; whatever else yields no valid date is an error.
        if (!d.isValid())
            throw bad("n'est pas une date correcte");
        return d;
    }
    case TFieldType::ftTime: {
        QTime t;
        if (isText) {
            if (text.trimmed().isEmpty())
                return {};
            t = dsParseTime(text);
        } else if (value.typeId() == QMetaType::QDateTime) {
            t = value.toDateTime().time();
        } else {
            t = value.toTime();
        }
        if (!t.isValid())
            throw bad("n'est pas une heure correcte");
        return t;
    }
    case TFieldType::ftDateTime: {
        if (isText && text.trimmed().isEmpty())
            return {};
        // Text without a time gets midnight; other values keep the date and time they show, with
        // no zone conversion.
        const QDateTime t = isText ? dsParseDateTime(text) : ToWallClock(value);
        if (!t.isValid())
            throw bad("n'est pas une date et heure correcte");
        return t;
    }
    case TFieldType::ftBlob:
        // UTF-8 matches what DefaultText and AsBytes assume in the other direction.
        if (isText)
            return text.toUtf8();
        return value.toByteArray();
    case TFieldType::ftUnknown:
        break;
    }
    return value;
}

QString TField::DefaultText(bool display) const {
    QVariant v = Value();
    if (!v.isValid())
        return {};
    // An empty display format does not fall back to the edit format; the default text is used. The
    // conditional yields a temporary, which the reference keeps alive to the end of the method.
    const QString& fmt = display ? displayFormat_ : (editFormat_.isEmpty() ? QString() : editFormat_);
    switch (type_) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        return core::formatFloat(fmt, v.toDouble());
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        // Integers go through the number formatter when a format is set; otherwise plain digits
        // are returned.
        if (!fmt.isEmpty() && v.typeId() != QMetaType::QString)
            return core::formatFloat(fmt, v.toDouble());
        return v.toString();
    case TFieldType::ftBoolean:
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        // Convert accepts both words, so this text can be written back unchanged.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftDate:
        return fmt.isEmpty() ? core::dateText(AsDate()) : core::formatDate(fmt, AsDate());
    case TFieldType::ftTime:
        return fmt.isEmpty() ? core::timeText(AsTime()) : core::formatTime(fmt, AsTime());
    case TFieldType::ftDateTime:
        return fmt.isEmpty() ? core::dateTimeText(AsDateTime()) : core::formatDateTime(fmt, AsDateTime());
    case TFieldType::ftBlob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString TField::Text() const {
    // The handler replaces the default text entirely: it starts from an empty string, so leaving
    // it untouched shows nothing. The last argument tells it whether the text is for editing
    // (false) or, from DisplayText, for display (true).
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    return DefaultText(false);
}

QString TField::DisplayText() const {
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    return DefaultText(true);
}

void TField::SetText(const QString& text) {
    // The handler takes over the whole write; if it stores nothing, the field keeps its value.
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    // Erasing the input means null for types other than string and memo. Those two keep what was
    // typed, blanks included.
    if (type_ != TFieldType::ftString && type_ != TFieldType::ftMemo && text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    SetValue(text);
}
