/*
 * Keeps rows in memory and serves them to fields, controls and subclasses through one cursor.
 * rows_ holds each row under a number that stays fixed until ClearRows, order_ lists those numbers
 * in natural order, and view_ is what master range, filter and sort leave of them; cursor_ is a
 * position in view_. Fields hold no row data: they ask the dataset for the active row vector and
 * read their slot. Edits live in buffer_ until a post moves them into rows_, and Notify tells the
 * linked sources.
 */
#include "platform/data/Dataset.h"

#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"

#include <QDebug>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <numeric>

namespace {

const QString kDsNotEditing = QStringLiteral("L'ensemble de données n'est pas en mode édition ou insertion");
const QString kDsClosed = QStringLiteral("Opération impossible sur un ensemble de données fermé");
const QString kDsEmpty = QStringLiteral("Opération impossible sur un ensemble de données vide");
const QString kDsReadOnly = QStringLiteral("Impossible de modifier un ensemble de données en lecture seule");
const QString kDsNoUpdate = QStringLiteral("Cet ensemble de données ne peut pas être mis à jour");
const QString kDsOpen = QStringLiteral("Opération impossible sur un ensemble de données ouvert");

// The calculating state does not count as editing, which is what stops a calculation handler from
// assigning data fields in SetFieldValue.
bool dsIsEditing(TDataSetState s) {
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

// Parses a number typed with a comma or a point as decimal separator and blanks as thousands
// separators.
bool dsParseDouble(QString text, double& out) {
    // Plain, no-break and narrow no-break spaces are dropped and the comma becomes a point, so "1
    // 234,5" reads as 1234.5. A text with both marks, such as "1.234,5", turns into "1.234.5" and
    // is refused.
    text.remove(QChar(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    text.replace(QChar(','), QChar('.'));
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && std::isfinite(out);
}

// Tries the day-first forms before the ISO one and returns an invalid date when none fits. The
// caller decides what that means: Convert raises an error, AsDate hands the invalid date on.
QDate dsParseDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19xx, so years below 1950 are moved up a century:
            // 05/03/24 is read as 1924 and becomes 2024, while 05/03/50 stays 1950.
            if (QString::fromLatin1(f) == QLatin1String("dd/MM/yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QTime dsParseTime(const QString& text);

// A typed date and time, read apart: as one local QDateTime the hour the clocks skip would not read.
QDateTime dsParseDateTime(const QString& text) {
    const QString t = text.trimmed();
    // The text is cut at the first blank, or at a T when it has no blank: "2024-03-05T14:30" gives
    // the date 2024-03-05 and the time 14:30. A date alone means midnight, but an unreadable time
    // part makes the whole value invalid.
    qsizetype sep = t.indexOf(QLatin1Char(' '));
    if (sep < 0)
        sep = t.indexOf(QLatin1Char('T'));
    const QDate d = dsParseDate(sep < 0 ? t : t.left(sep));
    const QTime h = sep < 0 ? QTime(0, 0) : dsParseTime(t.mid(sep + 1));
    return d.isValid() && h.isValid() ? WallClock(d, h) : QDateTime();
}

// Seconds may be left out and the hour may have one digit, so "9:05" is accepted. A text that fits
// none of the forms gives an invalid time.
QTime dsParseTime(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm"}) {
        QTime d = QTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Returns a negative number, zero or a positive number. An invalid variant stands for null: two
// nulls are equal and a null sorts before a value. The field's type, not the variant's, selects
// the comparison, so both sides are converted to it first.
int dsCompareVariants(const QVariant& a, const QVariant& b, TFieldType type, bool caseInsensitive) {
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
        // By the wall clock, whatever the spec each side was made in.
        QDateTime x = ToWallClock(a), y = ToWallClock(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        // Values that have no order between them count as equal.
        QPartialOrdering o = QVariant::compare(a, b);
        if (o == QPartialOrdering::Less)
            return -1;
        if (o == QPartialOrdering::Greater)
            return 1;
        return 0;
    }
    }
}

} // namespace

int CompareFieldValues(const QVariant& a, const QVariant& b, TFieldType type, bool caseInsensitive) {
    return dsCompareVariants(a, b, type, caseInsensitive);
}

// Blank parts are dropped and names are trimmed, so "A; B;" gives A and B. An empty text gives an
// empty list, which callers must be ready for.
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
    defs_.push_back(TFieldDef{name, type, size, required});
    return defs_.back();
}

// Names compare without regard to case, and the first of several equal names is the one found.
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

int TField::Index() const {
    const auto& list = dataSet_->fieldList_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this)
            return int(i);
    return -1;
}

// This only reports. SetFieldValue makes its own checks on state and read-only flag and raises an
// error when they fail.
bool TField::CanModify() const {
    return kind_ == TFieldKind::fkData && !readOnly_ && dataSet_->Active() && dataSet_->CanModify();
}

// A value under validation comes first, so an OnValidate handler sees the candidate and not the
// stored value. Otherwise the dataset picks the row vector for its present state and the field
// reads its slot. An unbound field, a short row or no row gives an invalid variant, which means
// null.
QVariant TField::Value() const {
    if (pending_)
        return *pending_;
    const std::vector<QVariant>* v = dataSet_->ActiveValues();
    if (!v || slot_ < 0 || size_t(slot_) >= v->size())
        return {};
    return (*v)[size_t(slot_)];
}

bool TField::IsNull() const {
    return !Value().isValid();
}

QString TField::AsString() const {
    return DefaultText(false);
}

int TField::AsInteger() const {
    return int(AsLargeInt());
}

// Null reads as 0 and a floating value is rounded, so 2.5 gives 3. Text must be a whole number
// once trimmed; "2,5" raises an error here.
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

// Text outside the accepted words reads as false. Convert is stricter and refuses a word it does
// not know, so the two differ for text held in a field.
bool TField::AsBoolean() const {
    QVariant v = Value();
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("VRAI") ||
               s == QLatin1String("1") || s == QLatin1String("O") || s == QLatin1String("OUI");
    }
    return v.toBool();
}

// Null and unreadable text both give an invalid date, without an error.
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

QByteArray TField::AsBytes() const {
    QVariant v = Value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

// Calculated and look-up fields have no stored original, so their present value is returned. For a
// data field an invalid result means either that the original was null or that there is no
// original row, as in an insert.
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
    // Puts pending_ back even when the formatting throws; a pointer left behind would refer to the
    // local variable old after it is gone.
    struct Restore {
        TField* field;
        const QVariant* saved;
        ~Restore() { field->pending_ = saved; }
    } restore{self, self->pending_};
    self->pending_ = &old;
    return DefaultText(false);
}

void TField::SetValue(const QVariant& value) {
    dataSet_->SetFieldValue(*this, value);
}

// Turns a value into the type the field stores, or raises an error; an invalid variant means null.
// SetFieldValue, look-ups, searches and the master link go through here, so the values they
// compare or store share one type.
QVariant TField::Convert(const QVariant& value) const {
    // A null QString is treated as empty text and not as null: string and memo fields keep it as
    // an empty value, while the number, date and boolean branches below turn blank text into null.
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
        // A size of 0 or less means no limit. With a limit the text is cut to fit, without an
        // error.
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
            if (!ok) {
                double d = 0;
                // Text that is not a plain integer gets a second chance as a decimal without a
                // fraction: "12,0" is accepted as 12 and "12,5" is refused. The 9.2e18 bound keeps
                // the cast inside the range of qint64.
                ok = dsParseDouble(t, d) && d == std::floor(d) && std::fabs(d) < 9.2e18;
                n = ok ? qint64(d) : 0;
            }
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            double d = value.toDouble();
            // A floating value is rounded where text would be refused: 12.5 as a double becomes
            // 13. NaN, infinities and magnitudes from 9.2e18 up are rejected before the rounding,
            // which could not represent them.
            ok = std::isfinite(d) && std::fabs(d) < 9.2e18;
            n = ok ? qRound64(d) : 0;
        } else if (value.typeId() == QMetaType::Bool) {
            n = value.toBool() ? 1 : 0;
        } else {
            n = value.toLongLong(&ok);
        }
        if (!ok)
            throw bad("n'est pas une valeur entière correcte");
        // The range is tested on the 64-bit number, before it is narrowed to int: 40000 is refused
        // for a small integer instead of wrapping.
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
        // Large integers stay 64 bits wide. Small and ordinary ones are both stored as int, which
        // the checks above have made lossless.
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
            // The French and English words, the digit and the single letters are matched after
            // trimming and upper-casing, so " oui " is true. Blank text has already become null,
            // and an unknown word raises an error.
            if (s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("VRAI") ||
                s == QLatin1String("1") || s == QLatin1String("O") || s == QLatin1String("OUI"))
                return true;
            if (s == QLatin1String("F") || s == QLatin1String("FALSE") || s == QLatin1String("FAUX") ||
                s == QLatin1String("0") || s == QLatin1String("N") || s == QLatin1String("NON"))
                return false;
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
            // The time part is dropped when a date and time is assigned to a date field.
            d = value.toDateTime().date();
        } else {
            d = value.toDate();
        }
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
        // Text goes through the typed forms and other values through ToWallClock; both must give a
        // valid result, so a value that is not a date ends in the error below.
        const QDateTime t = isText ? dsParseDateTime(text) : ToWallClock(value);
        if (!t.isValid())
            throw bad("n'est pas une date et heure correcte");
        return t;
    }
    case TFieldType::ftBlob:
        if (isText)
            return text.toUtf8();
        return value.toByteArray();
    case TFieldType::ftUnknown:
        break;
    }
    // Reached for a field of unknown type, whose value is stored just as it came.
    return value;
}

// Builds text from Value(), so it follows whatever row or pending value is active. Null gives an
// empty text. With display set the display format applies, otherwise the edit format.
QString TField::DefaultText(bool display) const {
    QVariant v = Value();
    if (!v.isValid())
        return {};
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
        // Integers use a picture only when one is set; without it they keep their plain digits.
        if (!fmt.isEmpty() && v.typeId() != QMetaType::QString)
            return core::formatFloat(fmt, v.toDouble());
        return v.toString();
    case TFieldType::ftBoolean:
        if (v.typeId() == QMetaType::QString)
            return v.toString();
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
    // A handler replaces the default conversion completely: when it leaves text untouched the
    // result is empty, not the default text. The last argument tells it whether the text is for
    // editing (false) or for display (true).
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
    // With a handler set nothing is stored here; the handler has to assign the value itself.
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    // Blank input clears number, date, boolean and blob fields. String and memo fields take it as
    // a value, so blanks typed there are kept.
    if (type_ != TFieldType::ftString && type_ != TFieldType::ftMemo && text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    SetValue(text);
}

// ---------------------------------------------------------------------------------------------
// TDataSet helpers

// Changes the state for a computation without telling anyone; restores it at the end.
class TDataSet::StateKeeper {
public:
    // Writes state_ directly and so bypasses SetState, which would notify the sources. The saved
    // state makes nested use possible.
    StateKeeper(TDataSet& ds, TDataSetState s) : ds_(ds), saved_(ds.state_) { ds.state_ = s; }
    ~StateKeeper() { ds_.state_ = saved_; }
    StateKeeper(const StateKeeper&) = delete;
    StateKeeper& operator=(const StateKeeper&) = delete;

private:
    TDataSet& ds_;
    TDataSetState saved_;
};

// Makes the fields read another row (a grid's row, a filter's candidate, a row being applied).
class TDataSet::RowPeek {
public:
    // Stores pointers, not copies: the vectors must stay alive and in place for as long as the
    // peek lasts. hasOld with a null old means that the row has no original, as for an insert;
    // without hasOld the old values are looked up in the usual way. The former pointers are put
    // back at the end, so peeks can nest.
    RowPeek(TDataSet& ds, const std::vector<QVariant>* values, const std::vector<QVariant>* old, bool hasOld)
        : ds_(ds), values_(ds.peek_), old_(ds.peekOld_), hasOld_(ds.peekHasOld_) {
        ds.peek_ = values;
        ds.peekOld_ = old;
        ds.peekHasOld_ = hasOld;
    }
    ~RowPeek() {
        ds_.peek_ = values_;
        ds_.peekOld_ = old_;
        ds_.peekHasOld_ = hasOld_;
    }
    RowPeek(const RowPeek&) = delete;
    RowPeek& operator=(const RowPeek&) = delete;

private:
    TDataSet& ds_;
    const std::vector<QVariant>* values_;
    const std::vector<QVariant>* old_;
    bool hasOld_;
};

namespace {
// Sets a flag for one scope and restores the earlier value, also when the scope is left by an
// exception.
struct DsFlagKeeper {
    bool& flag;
    bool saved;
    DsFlagKeeper(bool& f, bool v) : flag(f), saved(f) { f = v; }
    ~DsFlagKeeper() { flag = saved; }
};
} // namespace

// ---------------------------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

TDataSet::~TDataSet() {
    if (masterSource_)
        disconnect(masterSource_, nullptr, this, nullptr);
    // The list is emptied and walked as a copy, and each source loses its link before it signals.
    // Slots that run now find no dataset and read the state as inactive instead of reaching into
    // an object being destroyed.
    auto sources = sources_;
    sources_.clear();
    for (auto& s : sources)
        if (s) {
            s->dataSet_ = nullptr;
            emit s->dataSetChanged();
            emit s->stateChanged();
        }
}

// Declares a field in code, which is possible only while the dataset is closed, because row width
// and slots are fixed at open. A second declaration of the same name raises an error, unless the
// existing field came from a definition; that one is destroyed and replaced, so pointers to it end
// here.
TField& TDataSet::CreateField(const QString& name, TFieldType type, int size, TFieldKind kind) {
    if (Active())
        throw EDatabaseError(kDsOpen);
    if (TField* existing = FindField(name)) {
        if (existing->madeByCode_)
            throw EDatabaseError(QStringLiteral("Nom de champ en double : '%1'").arg(name));
        // A field made from a definition at an earlier open becomes the code's own.
        for (size_t i = 0; i < ownedFields_.size(); ++i)
            if (ownedFields_[i].get() == existing) {
                ownedFields_.erase(ownedFields_.begin() + long(i));
                break;
            }
        fieldList_.erase(std::find(fieldList_.begin(), fieldList_.end(), existing));
    }
    ownedFields_.push_back(std::unique_ptr<TField>(new TField(*this, name, type, size, kind)));
    TField* f = ownedFields_.back().get();
    f->madeByCode_ = true;
    fieldList_.push_back(f);
    // The new field has no slot yet; clearing the flag forces BindFields to run before rows are
    // loaded.
    fieldsBound_ = false;
    return *f;
}

TField* TDataSet::FindField(const QString& name) const {
    for (TField* f : fieldList_)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const {
    if (TField* f = FindField(name))
        return *f;
    throw EDatabaseError(QStringLiteral("%1 : Champ '%2' non trouvé").arg(Name(), name));
}

// Gives each field its slot in the row vectors and settles the field order. Definitions take slots
// 0 to n-1 and the fields that are not data fields follow: three definitions and one calculated
// field give slots 0 to 3 and a row width of 4. Definitions must be complete before this runs, and
// rows loaded earlier would have the wrong width.
void TDataSet::BindFields() {
    const int defCount = fieldDefs_.Count();
    bool anyCodeData = false;
    for (auto& f : ownedFields_)
        if (f->madeByCode_ && f->kind_ == TFieldKind::fkData)
            anyCodeData = true;
    std::vector<bool> used(size_t(defCount), false);
    // Fields made by code: data fields take their definition's slot; a missing one is an error.
    for (auto& f : ownedFields_) {
        if (!f->madeByCode_ || f->kind_ != TFieldKind::fkData)
            continue;
        int i = fieldDefs_.IndexOf(f->name_);
        if (i < 0)
            throw EDatabaseError(QStringLiteral("%1 : Champ '%2' non trouvé").arg(Name(), f->name_));
        f->slot_ = i;
        used[size_t(i)] = true;
        // A code field declared without a type takes it from the definition; a declared type is
        // kept even when the definition's differs.
        if (f->type_ == TFieldType::ftUnknown)
            f->type_ = fieldDefs_[i].DataType;
    }
    // Fields made from the definitions: kept when the definition still matches, else replaced.
    std::vector<TField*> defFields(size_t(defCount), nullptr);
    for (size_t k = 0; k < ownedFields_.size();) {
        TField* f = ownedFields_[k].get();
        if (f->madeByCode_) {
            ++k;
            continue;
        }
        int i = fieldDefs_.IndexOf(f->name_);
        // A matching field object is reused, so pointers to it and handlers set on it survive a
        // reopen. When the definition is gone, has another type or is already served by a code
        // field, the object is destroyed instead.
        if (i >= 0 && !used[size_t(i)] && !defFields[size_t(i)] && fieldDefs_[i].DataType == f->type_) {
            f->slot_ = i;
            f->size_ = fieldDefs_[i].Size;
            f->required_ = fieldDefs_[i].Required;
            defFields[size_t(i)] = f;
            ++k;
        } else {
            ownedFields_.erase(ownedFields_.begin() + long(k));
        }
    }
    // Definitions that still have no field get a new one, in definition order.
    for (int i = 0; i < defCount; ++i) {
        if (used[size_t(i)] || defFields[size_t(i)])
            continue;
        const TFieldDef& d = fieldDefs_[i];
        ownedFields_.push_back(
            std::unique_ptr<TField>(new TField(*this, d.Name, d.DataType, d.Size, TFieldKind::fkData)));
        TField* f = ownedFields_.back().get();
        f->required_ = d.Required;
        f->slot_ = i;
        defFields[size_t(i)] = f;
    }
    // Calculated and look-up fields after the definitions.
    int slot = defCount;
    for (auto& f : ownedFields_)
        if (f->kind_ != TFieldKind::fkData)
            f->slot_ = slot++;
    // HasCalcFields compares this width with the number of definitions, so the slots past the
    // definitions are what marks a dataset as having calculated values.
    rowWidth_ = slot;
    // Field order: the code's own order when it made data fields, else the definitions' order
    // followed by the calculated fields.
    fieldList_.clear();
    if (anyCodeData) {
        for (auto& f : ownedFields_)
            if (f->madeByCode_)
                fieldList_.push_back(f.get());
        for (TField* f : defFields)
            if (f)
                fieldList_.push_back(f);
    } else {
        for (TField* f : defFields)
            if (f)
                fieldList_.push_back(f);
        for (auto& f : ownedFields_)
            if (f->madeByCode_)
                fieldList_.push_back(f.get());
    }
    fieldsBound_ = true;
}

// Lets a loader size its rows before the first one arrives. It binds on demand, so the definitions
// have to be filled in before the call.
int TDataSet::LoadRowWidth() {
    if (!fieldsBound_)
        BindFields();
    return rowWidth_;
}

void TDataSet::ReserveRows(int count) {
    rows_.reserve(size_t(count));
}

void TDataSet::AppendLoadedRow(std::vector<QVariant>&& values) {
    if (!fieldsBound_)
        BindFields();
    // A loader may supply just the defined columns; the missing cells are added as nulls. With
    // three columns and a row width of 4, the fourth cell waits for CalculateFields.
    if (values.size() < size_t(rowWidth_))
        values.resize(size_t(rowWidth_));
    rows_.emplace_back();
    rows_.back().values = std::move(values);
    if (Active()) {
        // A reload of an open dataset (ClearRows, rows, RebuildView): the row joins the natural order.
        order_.push_back(int(rows_.size()) - 1);
        // During Open the dataset is not active yet, so this is skipped and CalculateAllRows does
        // the work once the rows are in.
        CalculateFields(rows_.back().values);
    }
}

// Row numbers start again from 0 afterwards, so bookmarks taken before no longer refer to the same
// rows. The cached changes held in the rows go with them.
void TDataSet::ClearRows() {
    rows_.clear();
    order_.clear();
    view_.clear();
    cursor_ = -1;
    bof_ = eof_ = true;
}

const std::vector<QVariant>* TDataSet::ActiveValues() const {
    // The order of these tests matters. A calculation may run while a peek is active, and must
    // then read and write its own target row; a peek in turn wins over the edit buffer and the
    // cursor's row. With none of these, editing reads the buffer and browsing reads the stored
    // row.
    if (state_ == TDataSetState::dsCalcFields)
        return calcTarget_;
    if (peek_)
        return peek_;
    switch (state_) {
    case TDataSetState::dsEdit:
    case TDataSetState::dsInsert:
        return &buffer_;
    case TDataSetState::dsBrowse: {
        int r = CurrentRow();
        return r < 0 ? nullptr : &rows_[size_t(r)].values;
    }
    default:
        return nullptr;
    }
}

const std::vector<QVariant>* TDataSet::ActiveOldValues() const {
    // The flag, not the pointer, tells that a peek supplies the old values, because a null pointer
    // is a valid answer for an inserted row.
    if (peekHasOld_)
        return peekOld_;
    if (state_ == TDataSetState::dsInsert)
        return nullptr;
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsBrowse)
        return ActiveValues();
    int r = CurrentRow();
    if (r < 0)
        return nullptr;
    const brv_data::TRow& row = rows_[size_t(r)];
    // An inserted row that has not been applied has no counterpart in the store, so it has no old
    // values. Once applied, its values are what the store holds.
    if (row.status == TUpdateStatus::usInserted && !row.applied)
        return nullptr;
    // A row without a saved copy is unchanged since it was read or written, so its present values
    // are also its original ones. In edit this is the stored row, not the buffer.
    return row.old ? row.old.get() : &row.values;
}

// Translates the cursor from a position in view_ to a row number in rows_. It gives -1 with no
// rows, and also while appending, when the cursor stands one past the last row.
int TDataSet::CurrentRow() const {
    if (cursor_ < 0 || size_t(cursor_) >= view_.size())
        return -1;
    return view_[size_t(cursor_)];
}

const QVariant& TDataSet::RowValue(int row, const TField& field) const {
    // A static null lets the method return a reference even for a field without a slot. The row
    // number itself is not checked and must be valid.
    static const QVariant kNull;
    const auto& v = rows_[size_t(row)].values;
    if (field.slot_ < 0 || size_t(field.slot_) >= v.size())
        return kNull;
    return v[size_t(field.slot_)];
}

void TDataSet::CheckActive() const {
    if (!Active())
        throw EDatabaseError(Name().isEmpty() ? kDsClosed : Name() + QStringLiteral(" : ") + kDsClosed);
}

void TDataSet::SetState(TDataSetState state) {
    if (state_ == state)
        return;
    state_ = state;
    // The new state is in place before the sources hear of it, so a handler that asks for it gets
    // the new one. Setting the same state again is silent.
    Notify(NotifyKind::StateChange);
}

bool TDataSet::HasCalcFields() const {
    return rowWidth_ > fieldDefs_.Count();
}

// Fills the slots after the definitions for one row. While it runs the state is dsCalcFields, so
// field reads and assignments go to this vector instead of the current row. Saved target and state
// return even when a handler throws.
void TDataSet::CalculateFields(std::vector<QVariant>& values) {
    if (!HasCalcFields())
        return;
    if (values.size() < size_t(rowWidth_))
        values.resize(size_t(rowWidth_));
    std::vector<QVariant>* savedTarget = calcTarget_;
    calcTarget_ = &values;
    struct Restore {
        TDataSet& ds;
        std::vector<QVariant>* saved;
        ~Restore() { ds.calcTarget_ = saved; }
    } restore{*this, savedTarget};
    StateKeeper keep(*this, TDataSetState::dsCalcFields);
    // Old results are cleared first, so a field that nobody sets this time ends as null instead of
    // keeping a stale value.
    for (size_t i = size_t(fieldDefs_.Count()); i < values.size(); ++i)
        values[i] = QVariant();
    // Look-ups run before the OnCalcFields step, so its handler can use their results. A look-up
    // dataset that is missing or closed leaves the field null.
    for (TField* f : fieldList_) {
        if (f->kind_ != TFieldKind::fkLookup || !f->LookupDataSet || !f->LookupDataSet->Active())
            continue;
        QVariantList keys;
        bool anyNull = false;
        for (const QString& k : SplitFieldNames(f->KeyFields)) {
            QVariant v = FieldByName(k).Value();
            anyNull = anyNull || !v.isValid();
            keys << v;
        }
        // One null key is enough to leave the look-up null; without this test FindRow would match
        // it against rows whose key is null too.
        if (anyNull || keys.isEmpty())
            continue;
        // A single key is passed bare and several as a list, which is how Lookup tells them apart.
        // Look-up keys are paired with KeyFields by position.
        QVariant r = f->LookupDataSet->Lookup(f->LookupKeyFields, keys.size() == 1 ? keys[0] : QVariant(keys),
                                              f->LookupResultField);
        values[size_t(f->slot_)] = r.isValid() ? f->Convert(r) : QVariant();
    }
    DoOnCalcFields();
}

void TDataSet::CalculateAllRows() {
    if (!HasCalcFields())
        return;
    for (auto& row : rows_)
        if (!row.gone)
            CalculateFields(row.values);
}

// Runs in a fixed order: checks, conversion, validation, write to the buffer, recalculation,
// OnChange and then the sources. An error up to and including validation leaves the buffer as it
// was; one from OnChange comes after the value has been stored.
void TDataSet::SetFieldValue(TField& field, const QVariant& value) {
    // Data fields can be set only in edit or insert. Calculated and look-up fields may also be set
    // during a calculation, where an assignment to a data field ends in the error below.
    if (field.kind_ == TFieldKind::fkData) {
        if (!dsIsEditing(state_))
            throw EDatabaseError(Name() + QStringLiteral(" : ") + kDsNotEditing);
        if (field.readOnly_)
            throw EDatabaseError(
                QStringLiteral("Le champ '%1' ne peut pas être modifié").arg(field.DisplayName()));
    } else if (!dsIsEditing(state_) && state_ != TDataSetState::dsCalcFields) {
        throw EDatabaseError(Name() + QStringLiteral(" : ") + kDsNotEditing);
    }
    QVariant v = field.Convert(value);
    // A calculation writes straight into its row, without validation, change events or a new round
    // of calculation, which would otherwise call itself again.
    if (state_ == TDataSetState::dsCalcFields) {
        if (calcTarget_ && field.slot_ >= 0 && size_t(field.slot_) < calcTarget_->size())
            (*calcTarget_)[size_t(field.slot_)] = std::move(v);
        return;
    }
    if (field.OnValidate) {
        const QVariant* saved = field.pending_;
        // Value() returns the candidate while the handler runs. The guard restores the pointer
        // before v is moved into the buffer, so it does not outlive the value it points to.
        field.pending_ = &v;
        struct Reset {
            TField& f;
            const QVariant* saved;
            ~Reset() { f.pending_ = saved; }
        } reset{field, saved};
        field.OnValidate(field);
    }
    if (buffer_.size() < size_t(rowWidth_))
        buffer_.resize(size_t(rowWidth_));
    if (field.slot_ < 0)
        return;
    buffer_[size_t(field.slot_)] = std::move(v);
    // Only a data field marks the row as modified and recalculates the others. Setting a
    // calculated field alone leaves modified_ unchanged, so CheckBrowseMode would cancel the edit
    // instead of posting it.
    if (field.kind_ == TFieldKind::fkData) {
        modified_ = true;
        CalculateFields(buffer_);
    }
    if (field.OnChange)
        field.OnChange(field);
    Notify(NotifyKind::FieldChange, &field);
}

// --- open and close

void TDataSet::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

// The state stays inactive until rows, fields and view are complete, so sources are told only
// about a finished open. BeforeOpen runs outside the try block: an error there leaves the dataset
// closed with nothing to release.
void TDataSet::Open() {
    if (Active())
        return;
    DoBeforeOpen();
    try {
        ClearRows();
        buffer_.clear();
        modified_ = false;
        // Forces a fresh binding against the definitions that InternalOpen provides. It happens
        // when the first row is loaded or the width is asked for, or after InternalOpen when no
        // row came.
        fieldsBound_ = false;
        InternalOpen();
        if (!fieldsBound_)
            BindFields();
        order_.resize(rows_.size());
        // Natural order at open is the load order: row numbers 0, 1, 2 and so on.
        std::iota(order_.begin(), order_.end(), 0);
        // Calculated values have to exist before the view is built, since a filter handler may
        // read them.
        CalculateAllRows();
        RebuildView(false);
    } catch (...) {
        ClearRows();
        try {
            // Releases whatever a partial open acquired. An error from this release is only
            // logged, so the caller receives the one that made the open fail.
            InternalClose();
        } catch (...) {
            qWarning() << "Dataset" << Name() << ": release after a failed open failed too";
        }
        throw;
    }
    SetState(TDataSetState::dsBrowse);
    Notify(NotifyKind::DataSetChange);
    DoAfterOpen();
    if (!IsEmpty())
        DoAfterScroll();
}

// An edit in progress is dropped, not posted, and cached changes that were not applied are lost
// with the rows. BeforeClose runs while both are still there and is the place to save them.
void TDataSet::Close() {
    if (!Active())
        return;
    DoBeforeClose();
    buffer_.clear();
    modified_ = false;
    InternalClose();
    ClearRows();
    SetState(TDataSetState::dsInactive);
    Notify(NotifyKind::DataSetChange);
    DoAfterClose();
}

// --- view

bool TDataSet::RowMatchesMaster(int row) {
    // Without a master link each row passes. With a link but no current master row none does, so
    // the detail is empty. A null on either side counts as no match, even when both are null.
    if (!masterRangeOn_)
        return true;
    if (!masterHasRow_)
        return false;
    const auto& v = rows_[size_t(row)].values;
    for (size_t i = 0; i < masterDetail_.size(); ++i) {
        const QVariant& mv = masterValues_[int(i)];
        const TField* f = masterDetail_[i];
        const QVariant& dv = v[size_t(f->slot_)];
        if (!mv.isValid() || !dv.isValid() || dsCompareVariants(dv, mv, f->type_, false) != 0)
            return false;
    }
    return true;
}

// Rows deleted under cached updates stay in order_ for a possible revert and are hidden here. The
// filter is asked last, so its handler sees only rows that already belong to the master.
bool TDataSet::RowVisible(int row) {
    const brv_data::TRow& r = rows_[size_t(row)];
    if (r.gone || r.status == TUpdateStatus::usDeleted)
        return false;
    if (!RowMatchesMaster(row))
        return false;
    if (filtered_ && OnFilterRecord) {
        // The handler reads the candidate through the ordinary fields, without moving the cursor.
        // A row without a saved copy offers its own values as the old ones.
        RowPeek peek(*this, &r.values, r.old ? r.old.get() : &r.values, true);
        bool accept = true;
        OnFilterRecord(*this, accept);
        return accept;
    }
    return true;
}

// Recomputes view_ from order_ and places the cursor. With keepCurrent it follows the row it was
// on, or stays near its old position when that row has left; without it the first row becomes
// current. No notification is sent; that is left to the caller.
void TDataSet::RebuildView(bool keepCurrent) {
    const int keepRow = keepCurrent ? CurrentRow() : -1;
    const int oldCursor = cursor_;
    // The master's key values, once for all rows.
    masterRangeOn_ = false;
    masterHasRow_ = false;
    masterDetail_.clear();
    masterValues_.clear();
    if (masterSource_ && !MasterFields.trimmed().isEmpty()) {
        masterRangeOn_ = true;
        TDataSet* master = masterSource_->DataSet();
        QStringList mf = SplitFieldNames(MasterFields);
        QStringList df = DetailFields.trimmed().isEmpty() ? mf : SplitFieldNames(DetailFields);
        // When this fails the range stays on without a master row, so RowMatchesMaster refuses all
        // rows.
        if (master && master->Active() && master->ActiveValues()) {
            masterHasRow_ = true;
            for (int i = 0; i < mf.size() && i < df.size(); ++i) {
                TField& detail = FieldByName(df[i]);
                // The master's value is converted to the detail field's type here, so the
                // comparison for each row needs no further conversion of it. masterValues_ and
                // masterDetail_ are filled together and share their index.
                masterValues_ << detail.Convert(master->FieldByName(mf[i]).Value());
                masterDetail_.push_back(&detail);
            }
        }
    }
    view_.clear();
    view_.reserve(order_.size());
    for (int r : order_)
        if (RowVisible(r))
            view_.push_back(r);
    if (HasOrder())
        SortView(view_);
    int pos = -1;
    if (keepRow >= 0) {
        auto it = std::find(view_.begin(), view_.end(), keepRow);
        if (it != view_.end())
            pos = int(it - view_.begin());
    }
    // The row is gone, so the nearest position is taken: cursor 4 with three rows left becomes 2.
    if (pos < 0 && keepCurrent && !view_.empty())
        pos = std::clamp(oldCursor, 0, int(view_.size()) - 1);
    if (pos < 0 && !view_.empty())
        pos = 0;
    cursor_ = pos;
    // A kept position keeps its begin and end flags; a fresh view starts at the beginning, and an
    // empty one is at both ends.
    if (!keepCurrent || view_.empty()) {
        bof_ = true;
        eof_ = view_.empty();
    }
}

// Called when HasOrder() is true. This version sorts nothing and leaves the natural order.
void TDataSet::SortView(std::vector<int>&) {}

void TDataSet::MasterChanged() {
    // A pending detail edit is settled while the old master range is still in force; rebuilding
    // first would move the cursor away from the row being edited.
    CheckBrowseMode();
    RebuildView(false);
    Notify(NotifyKind::DataSetChange);
    DoAfterScroll();
}

void TDataSet::MasterEvent(bool force) {
    if (!Active() || !masterSource_)
        return;
    (void)force;
    MasterChanged();
}

void TDataSet::SetMasterSource(TDataSource* source) {
    if (masterSource_ == source)
        return;
    if (masterSource_)
        disconnect(masterSource_, nullptr, this, nullptr);
    masterSource_ = source;
    if (source) {
        connect(source, &TDataSource::recordChanged, this, [this] { MasterEvent(true); });
        connect(source, &TDataSource::dataSetChanged, this, [this] { MasterEvent(true); });
        // Among state changes, just a master that closes, is missing or starts an insert alters
        // which details belong to it. Entering edit or returning to browse would rebuild the view
        // for nothing.
        connect(source, &TDataSource::stateChanged, this, [this] {
            TDataSet* m = masterSource_ ? masterSource_->DataSet() : nullptr;
            if (!m || !m->Active() || m->State() == TDataSetState::dsInsert)
                MasterEvent(true);
        });
        connect(source, &TDataSource::dataChanged, this, [this](TField* f) {
            // A null field comes together with recordChanged or dataSetChanged, which are handled
            // above; reacting here as well would rebuild twice.
            if (!f)
                return;
            // A changed master value matters only when its field is part of the link, so other
            // edits in the master leave the detail alone.
            for (const QString& n : SplitFieldNames(MasterFields))
                if (n.compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                    MasterEvent(true);
                    return;
                }
        });
    }
    if (Active())
        MasterChanged();
}

void TDataSet::SetFiltered(bool filtered) {
    if (filtered_ == filtered)
        return;
    // The pending edit is finished under the old filter, because FinishPost consults filtered_ to
    // place the row.
    if (Active())
        CheckBrowseMode();
    filtered_ = filtered;
    Refilter();
}

void TDataSet::SetFilter(std::function<bool(TDataSet&)> predicate) {
    if (Active())
        CheckBrowseMode();
    // The predicate's result is handed to the same handler that code can set directly, so this
    // replaces a handler set earlier.
    OnFilterRecord = [p = std::move(predicate)](TDataSet& ds, bool& accept) { accept = p(ds); };
    filtered_ = true;
    Refilter();
}

void TDataSet::ClearFilter() {
    if (Active())
        CheckBrowseMode();
    // Read before the two are reset. When no filter was in force the view is already right, and
    // the cursor stays where it is.
    const bool was = filtered_ && OnFilterRecord;
    filtered_ = false;
    OnFilterRecord = nullptr;
    if (was)
        Refilter();
}

void TDataSet::Refilter() {
    if (!Active())
        return;
    // Posting comes before the rebuild so that an edited row is filtered by its final values. The
    // cursor ends on the first row.
    CheckBrowseMode();
    RebuildView(false);
    Notify(NotifyKind::DataSetChange);
    First();
}

// --- navigation

int TDataSet::RecordCount() const {
    if (!Active())
        return 0;
    return int(view_.size());
}

// Counts from 1 within the visible rows; 0 means no current row. While a row is appended it gives
// one more than RecordCount.
int TDataSet::RecNo() const {
    if (!Active() || cursor_ < 0)
        return 0;
    return cursor_ + 1;
}

void TDataSet::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    // Tested after CheckBrowseMode, because a post or cancel can change both the number of rows
    // and the cursor. A number out of range is ignored without an error.
    if (recNo < 1 || recNo > int(view_.size()) || recNo == cursor_ + 1)
        return;
    ScrollTo(recNo - 1);
}

// Expects a valid position in view_; callers check it. An error from BeforeScroll leaves the
// cursor where it was.
void TDataSet::ScrollTo(int viewPos) {
    DoBeforeScroll();
    cursor_ = viewPos;
    // Both flags are cleared even on the first or last row: they record that a move reached for an
    // end, not the position itself.
    bof_ = eof_ = false;
    Notify(NotifyKind::RecordChange);
    DoAfterScroll();
}

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    Notify(NotifyKind::RecordChange);
    DoAfterScroll();
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    // An empty view gives -1, the same value ClearRows uses for no row.
    cursor_ = int(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    Notify(NotifyKind::RecordChange);
    DoAfterScroll();
}

// Returns the signed number of rows really moved. With 10 rows and the cursor at 7, a distance of
// 5 aims at 12, stops at 9, sets the end flag and returns 2. The scroll events are raised even
// when nothing moves.
int TDataSet::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    int moved = 0;
    // A move towards an end whose flag is already set does nothing. Stepping on from the last row
    // first sets eof_ and returns 0, which is what ends a loop over the rows.
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        const int n = int(view_.size());
        bof_ = eof_ = false;
        if (n == 0) {
            bof_ = eof_ = true;
        } else {
            // The sum is made in a wider type, so a very large distance cannot overflow before it
            // is clamped.
            long long target = (long long)cursor_ + distance;
            if (target >= n) {
                target = n - 1;
                eof_ = true;
            }
            if (target < 0) {
                target = 0;
                bof_ = true;
            }
            moved = int(target) - cursor_;
            cursor_ = int(target);
            if (moved != 0)
                Notify(NotifyKind::RecordChange);
        }
    }
    DoAfterScroll();
    return moved;
}

// --- editing

void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (!dsIsEditing(state_))
        return;
    // Controls write their typed text first, and that can set modified_. Testing the flag before
    // this step could cancel an edit that still has text waiting.
    Notify(NotifyKind::UpdateData);
    // An insert or edit in which no data field was set is dropped, so opening a row and leaving it
    // stores nothing.
    if (modified_)
        Post();
    else
        Cancel();
}

void TDataSet::Insert() {
    BeginInsert(false);
}

void TDataSet::Append() {
    BeginInsert(true);
}

void TDataSet::BeginInsert(bool append) {
    // Any earlier edit is settled first, and BeforeInsert and BeforeScroll run while the old row
    // is still current; an error from either leaves the dataset in browse.
    CheckActive();
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(kDsReadOnly);
    DoBeforeInsert();
    DoBeforeScroll();
    if (!fieldsBound_)
        BindFields();
    cursorBeforeInsert_ = cursor_;
    buffer_.assign(size_t(rowWidth_), QVariant());
    appending_ = append;
    // The cursor marks where the new row will appear: with five rows and the cursor at 2, an
    // insert stays at 2 and an append goes to 5. The row itself does not enter view_ before it is
    // posted.
    cursor_ = append ? int(view_.size()) : std::max(cursor_, 0);
    modified_ = false;
    SetState(TDataSetState::dsInsert);
    try {
        CalculateFields(buffer_);
        DoOnNewRecord();
    } catch (...) {
        // A failed new-record step leaves no half-made row behind.
        buffer_.clear();
        cursor_ = cursorBeforeInsert_;
        modified_ = false;
        appending_ = false;
        SetState(TDataSetState::dsBrowse);
        throw;
    }
    // Defaults set by OnNewRecord do not count as changes, so a new row the user leaves untouched
    // is cancelled, not posted.
    modified_ = false;
    Notify(NotifyKind::DataSetChange);
    DoAfterInsert();
    DoAfterScroll();
}

void TDataSet::Edit() {
    CheckActive();
    if (dsIsEditing(state_))
        return;
    // With no row to edit, a new one is started instead, so the state after this call may be
    // dsInsert.
    if (view_.empty()) {
        Insert();
        return;
    }
    if (!CanModify())
        throw EDatabaseError(kDsReadOnly);
    DoBeforeEdit();
    // Editing works on a copy. The stored row stays intact, which gives OldValue its source and
    // lets Cancel simply drop the buffer.
    buffer_ = rows_[size_t(CurrentRow())].values;
    modified_ = false;
    SetState(TDataSetState::dsEdit);
    DoAfterEdit();
}

// Lets controls and BeforePost complete the row, checks it, writes it unless updates are cached,
// and only then stores it in memory. An error before FinishPost leaves the dataset in edit or
// insert with the buffer kept, so the user can correct it and post again.
void TDataSet::Post() {
    CheckActive();
    if (!dsIsEditing(state_))
        return;
    Notify(NotifyKind::UpdateData);
    DoBeforePost();
    // Checked after the controls and BeforePost have had their chance to fill the values.
    // Read-only fields are exempt.
    for (TField* f : fieldList_)
        if (f->kind_ == TFieldKind::fkData && f->required_ && !f->readOnly_ && f->IsNull())
            throw EDatabaseError(QStringLiteral("Le champ '%1' doit avoir une valeur").arg(f->DisplayName()));
    const bool inserting = state_ == TDataSetState::dsInsert;
    // Calculated values are settled before anything is written, so that a failing calculation
    // cannot leave a row written behind a dataset still in edit.
    CalculateFields(buffer_);
    if (!cachedUpdates_) {
        int r = inserting ? -1 : CurrentRow();
        const std::vector<QVariant>* old = nullptr;
        // The original values are the saved copy when there is one, else the stored row, which
        // still holds the values from before this edit.
        if (r >= 0)
            old = rows_[size_t(r)].old ? rows_[size_t(r)].old.get() : &rows_[size_t(r)].values;
        // The null values pointer keeps field reads on the edit buffer, while the old values are
        // fixed explicitly; an insert passes null with hasOld set, meaning no original.
        RowPeek peek(*this, nullptr, old, true);
        DsFlagKeeper flag(applying_, true);
        applyingStatus_ = inserting ? TUpdateStatus::usInserted : TUpdateStatus::usModified;
        ApplyRecord(inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
    }
    FinishPost();
    DoAfterPost();
}

// Moves the buffer into rows_ and returns to browse. The steps read cursor_, appending_ and
// state_, so those are reset only after they have been used.
void TDataSet::FinishPost() {
    const bool inserting = state_ == TDataSetState::dsInsert;
    // Without sort, filter or master range the row's place is already known and the view can be
    // adjusted directly instead of rebuilt.
    const bool simpleView = !HasOrder() && !filtered_ && !masterRangeOn_;
    int r;
    if (inserting) {
        r = int(rows_.size());
        rows_.emplace_back();
        rows_.back().values = std::move(buffer_);
        rows_.back().status = cachedUpdates_ ? TUpdateStatus::usInserted : TUpdateStatus::usUnmodified;
        // Natural order: before the row the cursor was on, or at the end.
        int before =
            (!appending_ && cursor_ >= 0 && size_t(cursor_) < view_.size()) ? view_[size_t(cursor_)] : -1;
        // A new row is always added at the end of rows_ and gets its natural place through order_.
        // When the cursor was at 2, its number goes in front of the row shown there, even if
        // hidden rows lie between.
        auto it = before >= 0 ? std::find(order_.begin(), order_.end(), before) : order_.end();
        order_.insert(it, r);
        if (simpleView) {
            int pos = std::clamp(cursor_, 0, int(view_.size()));
            view_.insert(view_.begin() + pos, r);
            cursor_ = pos;
        }
    } else {
        r = CurrentRow();
        brv_data::TRow& row = rows_[size_t(r)];
        if (cachedUpdates_) {
            if (row.applied) {
                // Written by an apply whose change log was not committed: the store holds the
                // values as they are now, so they are the original values of this new change.
                row.old = std::make_unique<std::vector<QVariant>>(row.values);
                row.status = TUpdateStatus::usModified;
                row.applied = false;
            } else if (row.status == TUpdateStatus::usUnmodified) {
                // The first change saves the original values. Later changes to the same row keep
                // that copy, so a revert goes back to the beginning, and an inserted row keeps its
                // inserted status.
                row.old = std::make_unique<std::vector<QVariant>>(row.values);
                row.status = TUpdateStatus::usModified;
            }
        }
        row.values = std::move(buffer_);
    }
    buffer_.clear();
    appending_ = false;
    modified_ = false;
    if (!simpleView) {
        // The row takes its place in the index, or leaves the view when the filter refuses it.
        const int before = cursor_;
        // This puts the cursor on the first row; the search below then moves it to the posted row,
        // or near its former place when the filter or master range hides that row.
        RebuildView(false);
        auto it = std::find(view_.begin(), view_.end(), r);
        if (it != view_.end())
            cursor_ = int(it - view_.begin());
        else if (!view_.empty())
            cursor_ = std::clamp(inserting ? cursorBeforeInsert_ : before, 0, int(view_.size()) - 1);
    }
    // Set after the rebuild, which marks the beginning of the view and would otherwise leave bof_
    // true on a row in the middle.
    bof_ = eof_ = false;
    if (view_.empty())
        bof_ = eof_ = true;
    SetState(TDataSetState::dsBrowse);
    Notify(NotifyKind::DataSetChange);
}

// Throws the buffer away; the stored row was not touched. BeforeCancel can still read the values,
// and an error there keeps the edit open.
void TDataSet::Cancel() {
    CheckActive();
    if (!dsIsEditing(state_))
        return;
    DoBeforeCancel();
    const bool inserting = state_ == TDataSetState::dsInsert;
    buffer_.clear();
    modified_ = false;
    appending_ = false;
    if (inserting) {
        // Back to the row that was current before the insert; after an edit the cursor has not
        // moved. The clamp keeps the position inside the view.
        cursor_ = view_.empty() ? -1 : std::clamp(cursorBeforeInsert_, 0, int(view_.size()) - 1);
        if (view_.empty())
            bof_ = eof_ = true;
    }
    SetState(TDataSetState::dsBrowse);
    Notify(NotifyKind::DataSetChange);
    DoAfterCancel();
}

void TDataSet::Delete() {
    CheckActive();
    // A row being inserted is not stored yet, so deleting it is the same as cancelling it.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (view_.empty())
        throw EDatabaseError(kDsEmpty);
    if (!CanModify())
        throw EDatabaseError(kDsReadOnly);
    Notify(NotifyKind::UpdateData);
    DoBeforeDelete();
    DoBeforeScroll();
    // Edits in the buffer are dropped before the delete, so the row is deleted with its stored
    // values. The buffer goes first and then the state, so notified sources read the stored row.
    if (state_ == TDataSetState::dsEdit) {
        buffer_.clear();
        modified_ = false;
        SetState(TDataSetState::dsBrowse);
    }
    const int r = CurrentRow();
    // The store is written before memory changes: when the write fails, the row is still in the
    // view and the cursor still on it.
    if (!cachedUpdates_) {
        const brv_data::TRow& row = rows_[size_t(r)];
        RowPeek peek(*this, &row.values, row.old ? row.old.get() : &row.values, true);
        DsFlagKeeper flag(applying_, true);
        applyingStatus_ = TUpdateStatus::usDeleted;
        ApplyRecord(TUpdateKind::ukDelete);
    }
    DoDeleteRow(r);
    // The cursor keeps its position and thereby lands on the following row. After deleting the
    // last row it steps back one and eof_ is set, so a loop that deletes row after row comes to an
    // end.
    view_.erase(view_.begin() + cursor_);
    if (view_.empty()) {
        cursor_ = -1;
        bof_ = eof_ = true;
    } else {
        if (cursor_ >= int(view_.size())) {
            cursor_ = int(view_.size()) - 1;
            eof_ = true;
        }
    }
    Notify(NotifyKind::DataSetChange);
    DoAfterDelete();
    DoAfterScroll();
}

// Updates row data and natural order; the caller takes the row out of view_.
void TDataSet::DoDeleteRow(int r) {
    brv_data::TRow& row = rows_[size_t(r)];
    auto removeFromOrder = [&] {
        auto it = std::find(order_.begin(), order_.end(), r);
        if (it != order_.end())
            order_.erase(it);
    };
    // The store needs no later delete for this row: it was either deleted there already or never
    // written. The slot stays in rows_ marked as gone, so the numbers of the other rows do not
    // shift.
    if (!cachedUpdates_ || (row.status == TUpdateStatus::usInserted && !row.applied)) {
        row.gone = true;
        row.values = {};
        row.old.reset();
        row.status = TUpdateStatus::usUnmodified;
        removeFromOrder();
        return;
    }
    if (row.applied) {
        row.old.reset(); // the store holds the values as they are now
        row.applied = false;
    }
    row.status = TUpdateStatus::usDeleted; // stays in the natural order so that a revert puts it back
}

// --- search

int TDataSet::FindRow(const QStringList& fields, const QVariantList& values, TLocateOptions options) {
    // Returns a position in view_, or -1, by comparing the visible rows one after the other.
    // Hidden rows are not found, and an edit buffer is not searched. An unknown field name or a
    // wrong number of values raises an error.
    std::vector<TField*> fs;
    for (const QString& n : fields)
        fs.push_back(&FieldByName(n));
    if (fs.empty() || values.size() != int(fs.size()))
        throw EDatabaseError(QStringLiteral("Nombre de valeurs de recherche incorrect"));
    // Search values converted once to each field's type; a value that cannot be converted
    // matches nothing.
    std::vector<QVariant> keys(fs.size());
    std::vector<bool> textKey(fs.size());
    for (size_t i = 0; i < fs.size(); ++i) {
        textKey[i] = fs[i]->type_ == TFieldType::ftString || fs[i]->type_ == TFieldType::ftMemo;
        if (textKey[i]) {
            // Text keys skip Convert, which would cut them to the field's size and could make an
            // overlong search text match a shorter stored one.
            keys[i] = values[int(i)].isValid() ? QVariant(values[int(i)].toString()) : QVariant();
        } else {
            try {
                keys[i] = fs[i]->Convert(values[int(i)]);
            } catch (const EDatabaseError&) {
                return -1;
            }
        }
    }
    const bool ci = options.testFlag(loCaseInsensitive);
    const bool partial = options.testFlag(loPartialKey);
    for (size_t pos = 0; pos < view_.size(); ++pos) {
        const auto& row = rows_[size_t(view_[pos])].values;
        bool match = true;
        for (size_t i = 0; i < fs.size() && match; ++i) {
            const QVariant& v = row[size_t(fs[i]->slot_)];
            const QVariant& k = keys[i];
            // Here a null key does match a null cell, unlike in the master link and in look-up
            // fields.
            if (!k.isValid() || !v.isValid()) {
                match = !k.isValid() && !v.isValid();
                continue;
            }
            if (textKey[i]) {
                const QString a = v.toString(), b = k.toString();
                const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                // A partial key is a prefix, so "Du" finds "Dupont". Both options act on text
                // fields only; other types need equal values.
                match = partial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            } else {
                match = dsCompareVariants(v, k, fs[i]->type_, false) == 0;
            }
        }
        if (match)
            return int(pos);
    }
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    // A pending edit is posted or cancelled before the search, so the search sees its outcome. The
    // cursor moves only when a row is found.
    CheckActive();
    CheckBrowseMode();
    QStringList fields = SplitFieldNames(keyFields);
    // Several fields need a list with as many values; a single field takes the value as it is.
    QVariantList values = fields.size() > 1 ? keyValues.toList() : QVariantList{keyValues};
    int pos = FindRow(fields, values, options);
    if (pos < 0)
        return false;
    // When the cursor is already there no scroll events are raised, but the end flags are cleared
    // as after a move.
    if (pos != cursor_)
        ScrollTo(pos);
    else
        bof_ = eof_ = false;
    return true;
}

// Reads from a matching row without moving the cursor or ending an edit, so it can be used inside
// calculations. No match or a closed dataset gives an invalid variant; several result fields give
// a list in the order named.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
    if (!Active())
        return {};
    QStringList fields = SplitFieldNames(keyFields);
    QVariantList values = fields.size() > 1 ? keyValues.toList() : QVariantList{keyValues};
    int pos = FindRow(fields, values, {});
    if (pos < 0)
        return {};
    const int r = view_[size_t(pos)];
    QStringList results = SplitFieldNames(resultFields);
    if (results.size() == 1)
        return RowValue(r, FieldByName(results[0]));
    QVariantList out;
    for (const QString& n : results)
        out << RowValue(r, FieldByName(n));
    return out;
}

// The bookmark is the row number plus one, leaving 0 for no row. It follows the row and not the
// position, so sorting or inserting does not change it. A row being inserted has no number yet.
TBookmark TDataSet::GetBookmark() const {
    if (!Active() || state_ == TDataSetState::dsInsert)
        return 0;
    int r = CurrentRow();
    return r < 0 ? 0 : TBookmark(r) + 1;
}

// A bookmark is valid only while its row is visible; a row hidden by the filter fails here but may
// become valid again.
bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    if (!Active() || bookmark == 0 || bookmark > rows_.size())
        return false;
    const int r = int(bookmark - 1);
    return std::find(view_.begin(), view_.end(), r) != view_.end();
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckActive();
    // A post made here may hide the bookmarked row, so the search comes afterwards; a row that is
    // not visible raises an error.
    CheckBrowseMode();
    const int r = int(bookmark) - 1;
    auto it = bookmark == 0 ? view_.end() : std::find(view_.begin(), view_.end(), r);
    if (it == view_.end())
        throw EDatabaseError(QStringLiteral("Enregistrement non trouvé"));
    ScrollTo(int(it - view_.begin()));
}

// --- controls

void TDataSet::DisableControls() {
    // Calls nest. The outermost one records the state, so that EnableControls can tell whether it
    // changed in between.
    if (disableCount_++ == 0) {
        stateWhenDisabled_ = state_;
        changedWhileDisabled_ = false;
    }
}

void TDataSet::EnableControls() {
    if (disableCount_ == 0)
        return;
    if (--disableCount_ > 0)
        return;
    // However many changes were held back, the sources get one full refresh at the last matching
    // call, and none when nothing happened. Surplus calls are ignored.
    if (!changedWhileDisabled_)
        return;
    changedWhileDisabled_ = false;
    // The state is announced only when it differs from the recorded one; an edit begun and
    // finished while disabled gives no state signal.
    if (state_ != stateWhenDisabled_)
        Notify(NotifyKind::StateChange);
    Notify(NotifyKind::DataSetChange);
}

void TDataSet::NotifyDataSetChanged() {
    Notify(NotifyKind::DataSetChange);
}

void TDataSet::Notify(NotifyKind what, TField* field) {
    // The request to write typed text goes through even with controls disabled; holding it back
    // would post a row without that text.
    if (disableCount_ > 0 && what != NotifyKind::UpdateData) {
        changedWhileDisabled_ = true;
        return;
    }
    // A handler may attach, detach or destroy sources, so the loop runs over a copy and skips
    // those that have gone. For one source the handler runs before the signals.
    auto sources = sources_;
    for (auto& s : sources) {
        if (!s || !s->enabled_)
            continue;
        TDataSource& src = *s;
        switch (what) {
        case NotifyKind::DataSetChange:
            if (src.OnDataChange)
                src.OnDataChange(src, nullptr);
            emit src.dataSetChanged();
            emit src.dataChanged(nullptr);
            break;
        case NotifyKind::RecordChange:
            if (src.OnDataChange)
                src.OnDataChange(src, nullptr);
            emit src.recordChanged();
            emit src.dataChanged(nullptr);
            break;
        case NotifyKind::FieldChange:
            if (src.OnDataChange)
                src.OnDataChange(src, field);
            emit src.dataChanged(field);
            break;
        case NotifyKind::StateChange:
            if (src.OnStateChange)
                src.OnStateChange(src);
            emit src.stateChanged();
            break;
        case NotifyKind::UpdateData:
            if (src.OnUpdateData)
                src.OnUpdateData(src);
            // A writer that throws stops here, and the exception travels up to Post before
            // anything is stored.
            src.RunUpdateDataListeners();
            emit src.updateData();
            break;
        }
    }
}

void TDataSet::AddSource(TDataSource* source) {
    for (auto& s : sources_)
        if (s == source)
            return;
    sources_.push_back(source);
}

void TDataSet::RemoveSource(TDataSource* source) {
    // Entries of sources already destroyed are cleared out along the way.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [source](const QPointer<TDataSource>& s) { return !s || s == source; }),
                   sources_.end());
}

// --- cached updates

void TDataSet::SetCachedUpdates(bool cached) {
    if (cachedUpdates_ == cached)
        return;
    // Turning caching off in an open dataset discards the unsaved changes. This happens before the
    // flag changes, so that the rows are still treated as cached while they are reverted.
    if (!cached && Active())
        CancelUpdates();
    cachedUpdates_ = cached;
}

bool TDataSet::UpdatesPending() const {
    return PendingCount() > 0;
}

// Applied rows keep their status until CommitUpdates, so they still count as pending after
// ApplyUpdates.
int TDataSet::PendingCount() const {
    int n = 0;
    for (const auto& r : rows_)
        if (!r.gone && r.status != TUpdateStatus::usUnmodified)
            ++n;
    return n;
}

TUpdateStatus TDataSet::UpdateStatus() const {
    // While a row is being applied the cursor may stand on another one, so the status comes from
    // the apply step.
    if (applying_)
        return applyingStatus_;
    if (state_ == TDataSetState::dsInsert)
        return TUpdateStatus::usInserted;
    int r = CurrentRow();
    return r < 0 ? TUpdateStatus::usUnmodified : rows_[size_t(r)].status;
}

void TDataSet::ApplyRecord(TUpdateKind) {
    // The base class has nowhere to write to. A subclass that can store rows replaces this;
    // without it, posting without cached updates always fails here.
    throw EDatabaseError(kDsNoUpdate);
}

// Writes one cached row with the fields pointed at it. The row is marked as applied but keeps its
// status and old values, so a rollback can make it pending again.
void TDataSet::ApplyRow(int r, TUpdateKind kind) {
    const TUpdateStatus status = rows_[size_t(r)].status;
    {
        const brv_data::TRow& row = rows_[size_t(r)];
        const std::vector<QVariant>* old =
            status == TUpdateStatus::usInserted ? nullptr : (row.old ? row.old.get() : &row.values);
        RowPeek peek(*this, &row.values, old, true);
        DsFlagKeeper flag(applying_, true);
        applyingStatus_ = status;
        try {
            ApplyRecord(kind);
        } catch (const EAbort&) {
            throw;
        } catch (const EDatabaseError& e) {
            // The handler reads the row's old and new values through the fields.
            TUpdateAction action = TUpdateAction::uaFail;
            if (OnUpdateError)
                OnUpdateError(*this, e, kind, action);
            switch (action) {
            case TUpdateAction::uaFail:
                throw;
            case TUpdateAction::uaAbort:
                throw EAbort();
            case TUpdateAction::uaSkip:
                return;
            case TUpdateAction::uaApplied:
                break;
            }
        }
    }
    rows_[size_t(r)].applied = true;
}

// Writes changes in row number order, whatever the sort, and includes rows the filter hides. The
// first error that is passed on stops the loop, and rows written before it stay marked as applied.
void TDataSet::ApplyUpdates() {
    CheckActive();
    CheckBrowseMode();
    if (!cachedUpdates_)
        return;
    for (size_t r = 0; r < rows_.size(); ++r) {
        const brv_data::TRow& row = rows_[r];
        // Rows already applied are passed over, so a second call before CommitUpdates does not
        // write them twice.
        if (row.gone || row.applied || row.status == TUpdateStatus::usUnmodified)
            continue;
        TUpdateKind kind = row.status == TUpdateStatus::usInserted  ? TUpdateKind::ukInsert
                           : row.status == TUpdateStatus::usDeleted ? TUpdateKind::ukDelete
                                                                    : TUpdateKind::ukModify;
        ApplyRow(int(r), kind);
    }
}

// Makes applied changes final: saved originals are dropped and the rows become unmodified. Rows
// that were not applied keep their changes. The view needs no rebuild, because deleted rows had
// already left it.
void TDataSet::CommitUpdates() {
    if (!Active())
        return;
    for (auto& row : rows_) {
        if (row.gone || !row.applied)
            continue;
        row.applied = false;
        row.old.reset();
        if (row.status == TUpdateStatus::usDeleted) {
            // The slot is emptied but kept, so the numbers in order_, view_ and bookmarks stay
            // correct.
            row.gone = true;
            row.values = {};
            const int r = int(&row - rows_.data());
            auto it = std::find(order_.begin(), order_.end(), r);
            if (it != order_.end())
                order_.erase(it);
        }
        row.status = TUpdateStatus::usUnmodified;
    }
}

// Called by TDatabase when a transaction ends without a commit. Status and old values were kept,
// so clearing the flag is enough for the next ApplyUpdates to write the rows again.
void TDataSet::ResetAppliedUpdates() {
    for (auto& row : rows_)
        row.applied = false;
}

// Changes row data and natural order only; callers rebuild the view afterwards.
void TDataSet::RevertRow(int r) {
    brv_data::TRow& row = rows_[size_t(r)];
    row.applied = false;
    switch (row.status) {
    case TUpdateStatus::usUnmodified:
        return;
    case TUpdateStatus::usInserted: {
        row.gone = true;
        row.values = {};
        row.old.reset();
        row.status = TUpdateStatus::usUnmodified;
        auto it = std::find(order_.begin(), order_.end(), r);
        if (it != order_.end())
            order_.erase(it);
        return;
    }
    case TUpdateStatus::usModified:
    case TUpdateStatus::usDeleted:
        // A row that was deleted without being modified has no saved copy, and its values are
        // still the original ones.
        if (row.old)
            row.values = std::move(*row.old);
        row.old.reset();
        row.status = TUpdateStatus::usUnmodified;
        // Calculated values depend on the data just restored, so they are made again.
        CalculateFields(row.values);
        return;
    }
}

void TDataSet::CancelUpdates() {
    if (!Active())
        return;
    // The edit in progress is dropped first, since its buffer would otherwise be posted later on
    // top of the reverted row.
    if (dsIsEditing(state_))
        Cancel();
    for (size_t r = 0; r < rows_.size(); ++r)
        if (!rows_[r].gone)
            RevertRow(int(r));
    // Inserted rows leave the view and deleted ones come back, so positions shift; keeping the
    // current row lets the cursor follow its row when that is still there.
    RebuildView(true);
    Notify(NotifyKind::DataSetChange);
}

void TDataSet::RevertRecord() {
    CheckActive();
    if (dsIsEditing(state_))
        Cancel();
    int r = CurrentRow();
    if (r < 0)
        return;
    RevertRow(r);
    RebuildView(true);
    Notify(NotifyKind::DataSetChange);
}

// --- grid access

int TDataSet::DisplayRowCount() const {
    // A grid shows one row more during an insert, because the new row is not yet in view_.
    if (!Active())
        return 0;
    return int(view_.size()) + (state_ == TDataSetState::dsInsert ? 1 : 0);
}

int TDataSet::DisplayCurrentRow() const {
    if (!Active())
        return -1;
    return cursor_;
}

QVariant TDataSet::DisplayValue(int row, const TField& field) {
    if (row < 0 || row >= DisplayRowCount())
        return {};
    // The cursor's row comes from the buffer while editing, so a grid shows the values as they are
    // being changed. The peek makes the field read it even inside a filter or apply step.
    if (dsIsEditing(state_) && row == cursor_) {
        RowPeek peek(*this, &buffer_, nullptr, false);
        return field.Value();
    }
    // Rows below the one being inserted are shifted by one. With five rows and an insert at 2,
    // display row 2 is the buffer and display row 4 is view position 3.
    int pos = (state_ == TDataSetState::dsInsert && row > cursor_) ? row - 1 : row;
    return RowValue(view_[size_t(pos)], field);
}

QString TDataSet::DisplayTextAt(int row, const TField& field) {
    if (row < 0 || row >= DisplayRowCount())
        return {};
    const std::vector<QVariant>* values;
    if (dsIsEditing(state_) && row == cursor_) {
        values = &buffer_;
    } else {
        int pos = (state_ == TDataSetState::dsInsert && row > cursor_) ? row - 1 : row;
        values = &rows_[size_t(view_[size_t(pos)])].values;
    }
    // The text goes through DisplayText and so possibly an OnGetText handler; the peek makes other
    // fields it reads come from the same row.
    RowPeek peek(*this, values, nullptr, false);
    return field.DisplayText();
}

void TDataSet::MoveToDisplayRow(int row) {
    CheckActive();
    if (row == cursor_ || row < 0 || row >= DisplayRowCount())
        return;
    // The row asked for, by its stored number: posting or cancelling a pending edit may move it.
    const bool inserting = state_ == TDataSetState::dsInsert;
    const int pos = inserting && row > cursor_ ? row - 1 : row;
    const int target = view_[size_t(pos)];
    CheckBrowseMode();
    auto it = std::find(view_.begin(), view_.end(), target);
    // The row may have left the view when the edit was posted, or the cursor may already have
    // reached it. Neither case needs a move.
    if (it == view_.end() || int(it - view_.begin()) == cursor_)
        return;
    ScrollTo(int(it - view_.begin()));
}

// --- steps

void TDataSet::DoBeforeOpen() {
    // The steps below call a handler when one is set. An exception from a Before handler stops the
    // operation ahead of its main change; one from an After handler reaches the caller when the
    // change is already done.
    if (BeforeOpen)
        BeforeOpen(*this);
}
void TDataSet::DoAfterOpen() {
    if (AfterOpen)
        AfterOpen(*this);
}
void TDataSet::DoBeforeClose() {
    if (BeforeClose)
        BeforeClose(*this);
}
void TDataSet::DoAfterClose() {
    if (AfterClose)
        AfterClose(*this);
}
void TDataSet::DoBeforeInsert() {
    if (BeforeInsert)
        BeforeInsert(*this);
}
void TDataSet::DoAfterInsert() {
    if (AfterInsert)
        AfterInsert(*this);
}
void TDataSet::DoBeforeEdit() {
    if (BeforeEdit)
        BeforeEdit(*this);
}
void TDataSet::DoAfterEdit() {
    if (AfterEdit)
        AfterEdit(*this);
}
void TDataSet::DoBeforePost() {
    if (BeforePost)
        BeforePost(*this);
}
void TDataSet::DoAfterPost() {
    if (AfterPost)
        AfterPost(*this);
}
void TDataSet::DoBeforeCancel() {
    if (BeforeCancel)
        BeforeCancel(*this);
}
void TDataSet::DoAfterCancel() {
    if (AfterCancel)
        AfterCancel(*this);
}
void TDataSet::DoBeforeDelete() {
    if (BeforeDelete)
        BeforeDelete(*this);
}
void TDataSet::DoAfterDelete() {
    if (AfterDelete)
        AfterDelete(*this);
}
void TDataSet::DoBeforeScroll() {
    if (BeforeScroll)
        BeforeScroll(*this);
}
void TDataSet::DoAfterScroll() {
    if (AfterScroll)
        AfterScroll(*this);
}
void TDataSet::DoOnNewRecord() {
    // Runs in insert state with an empty buffer, so a handler can assign default values. An
    // exception makes BeginInsert undo the insert.
    if (OnNewRecord)
        OnNewRecord(*this);
}
void TDataSet::DoOnCalcFields() {
    // Runs in the calculating state: the handler may set calculated fields but not data fields.
    if (OnCalcFields)
        OnCalcFields(*this);
}

// ---------------------------------------------------------------------------------------------
// TDataSource

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::~TDataSource() {
    // The link is removed from both ends; QPointer clears dataSet_ when the dataset goes first.
    if (dataSet_)
        dataSet_->RemoveSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet)
        return;
    // The old dataset stops notifying this source before the new link is made. The three signals
    // come last, so slots read the new dataset.
    if (dataSet_)
        dataSet_->RemoveSource(this);
    dataSet_ = dataSet;
    if (dataSet)
        dataSet->AddSource(this);
    emit stateChanged();
    emit dataSetChanged();
    emit dataChanged(nullptr);
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Notify skips disabled sources, so changes may have been missed; the signals make listeners
    // read everything again on enabling and show an inactive source on disabling.
    enabled_ = enabled;
    emit stateChanged();
    emit dataSetChanged();
    emit dataChanged(nullptr);
}

void TDataSource::AddUpdateDataListener(QObject* owner, std::function<void()> write) {
    updateDataListeners_.emplace_back(owner, std::move(write));
}

void TDataSource::RunUpdateDataListeners() {
    auto& l = updateDataListeners_;
    l.erase(std::remove_if(l.begin(), l.end(), [](const auto& e) { return !e.first; }), l.end());
    // A writer may add listeners, which could move the vector's storage; the copy keeps the loop
    // valid. The owner is tested again just before its call, since an earlier writer may have
    // destroyed it.
    auto listeners = l;
    for (auto& [owner, write] : listeners)
        if (owner)
            write();
}

TDataSetState TDataSource::State() const {
    return dataSet_ && enabled_ ? dataSet_->State() : TDataSetState::dsInactive;
}

bool TDataSource::Edit() {
    if (!dataSet_ || !dataSet_->Active())
        return false;
    // With auto-edit off a browsing dataset stays as it is and the result is false. A dataset
    // already in edit or insert gives true whatever the setting.
    if (autoEdit_ && dataSet_->State() == TDataSetState::dsBrowse)
        dataSet_->Edit();
    return dsIsEditing(dataSet_->State());
}

// ---------------------------------------------------------------------------------------------
// THandlerGuard

THandlerGuard::~THandlerGuard() {
    // Does nothing when RestoreNow has already emptied the list.
    RestoreNow();
}

void THandlerGuard::RestoreNow() {
    // Runs while an exception may be unwinding: a failing restore step is reported, and the
    // remaining handlers are still put back.
    while (!restore_.empty()) {
        // Steps run in reverse order, so something detached twice ends with its first handler.
        // Each is removed before it runs, so a failing step is not tried again.
        auto step = std::move(restore_.back());
        restore_.pop_back();
        try {
            step();
        } catch (const std::exception& e) {
            qWarning() << "Handler restore step failed:" << e.what();
        } catch (...) {
            qWarning() << "Handler restore step failed";
        }
    }
}

void THandlerGuard::DetachFieldEvents(TField& field, bool textHandlers) {
    Detach(field.OnChange);
    Detach(field.OnValidate);
    // The text handlers decide how a field reads and writes its text; leaving them in place lets
    // text conversion work as usual while change and validation events are silent.
    if (textHandlers) {
        Detach(field.OnGetText);
        Detach(field.OnSetText);
    }
}

// The filter handler is not in this list, so a filter in force keeps deciding which rows are
// visible while the events are silenced.
void THandlerGuard::DetachDataSetEvents(TDataSet& ds) {
    Detach(ds.BeforeOpen);
    Detach(ds.AfterOpen);
    Detach(ds.BeforeClose);
    Detach(ds.AfterClose);
    Detach(ds.BeforeInsert);
    Detach(ds.AfterInsert);
    Detach(ds.BeforeEdit);
    Detach(ds.AfterEdit);
    Detach(ds.BeforePost);
    Detach(ds.AfterPost);
    Detach(ds.BeforeCancel);
    Detach(ds.AfterCancel);
    Detach(ds.BeforeDelete);
    Detach(ds.AfterDelete);
    Detach(ds.BeforeScroll);
    Detach(ds.AfterScroll);
    Detach(ds.OnNewRecord);
    Detach(ds.OnCalcFields);
    Detach(ds.OnUpdateError);
}

void THandlerGuard::DisableControls(TDataSet& ds) {
    ds.DisableControls();
    // The guard may outlive the dataset, so the step holds a weak pointer and does nothing when
    // the dataset is gone. One disable is matched by one enable, which keeps nested use balanced.
    QPointer<TDataSet> p(&ds);
    restore_.push_back([p] {
        if (p)
            p->EnableControls();
    });
}
