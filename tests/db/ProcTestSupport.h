#pragma once
#include "platform/data/FirebirdDriver.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <vector>

// One test database (a new database of the program), with an attachment to it.
class ProcDb {
public:
    ProcDb();
    ~ProcDb();
    FbDriver::FbConnection& db() { return *db_; }

    // Runs a statement without parameters (autocommit).
    void exec(const QString& sql);
    // Runs a statement with named parameters (:NAME).
    void exec(const QString& sql, const QVariantMap& params);
    // The first column of the first row, null when there is none.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // Every row of a query.
    std::vector<std::vector<QVariant>> rows(const QString& sql, const QVariantMap& params = {});

    // Calls a stored procedure as the program does: inputs set by name (the others stay
    // NULL), outputs read by name. A name that is not an input of the procedure fails the test.
    QVariantMap call(const QString& procedure, const QVariantMap& inputs = {});
    // Another attachment to the same database, as a second post has.
    std::unique_ptr<FbDriver::FbConnection> autre() { return tdb_.attach(); }

private:
    TestDatabase tdb_;
    std::unique_ptr<FbDriver::FbConnection> db_;
};
