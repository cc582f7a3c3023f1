#pragma once
#include <QString>

// The SQL type of a column or parameter as RDB$FIELDS describes it, written as the schema
// manifest and the procedure catalogue write it.
inline QString RdbTypeName(int fieldType, int subType, int charLength) {
    switch (fieldType) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 16:
        return QStringLiteral("BIGINT");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 13:
        return QStringLiteral("TIME");
    case 12:
        return QStringLiteral("DATE");
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(charLength);
    case 14:
        return QStringLiteral("CHAR(%1)").arg(charLength);
    case 261:
        return subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB");
    default:
        return QStringLiteral("type %1").arg(fieldType);
    }
}
