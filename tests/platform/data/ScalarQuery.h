#pragma once
#include "platform/data/Query.h"

// The first value of the first row a statement returns on "factdev.gdb".
inline QVariant ScalarQuery(const QString& sql) {
    TQuery q;
    q.SetDatabaseName(QStringLiteral("factdev.gdb"));
    q.SetSQL(sql);
    q.Open();
    return q.Field(0).Value();
}
