#include "platform/core/ValueText.h"

#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace core {

QString formatValue(const QVariant& value, const QString& picture) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatFloat(picture, value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return picture.isEmpty() ? value.toString() : formatFloat(picture, value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return picture.isEmpty() ? dateText(value.toDate()) : formatDate(picture, value.toDate());
    case QMetaType::QTime:
        return picture.isEmpty() ? timeText(value.toTime()) : formatTime(picture, value.toTime());
    case QMetaType::QDateTime:
        return picture.isEmpty() ? dateTimeText(value.toDateTime())
                                 : formatDateTime(picture, value.toDateTime());
    default:
        return value.toString();
    }
}

} // namespace core
