#pragma once
#include "platform/data/Database.h"

#include <functional>

// The program's connection: the one flagged DatabasePrincipal serves every TSQuery, and
// BeforeCommit runs before each commit and each rollback made through this class.
class TSDataBase : public TDatabase {
    Q_OBJECT
public:
    explicit TSDataBase(QObject* parent = nullptr);

    bool DatabasePrincipal() const { return databasePrincipal_; }
    void SetDatabasePrincipal(bool principal) { databasePrincipal_ = principal; }

    // Called with the connection as sender before Commit and before Rollback.
    std::function<void(TSDataBase& sender)> BeforeCommit;

    // BeforeCommit, then the commit of the open transaction.
    void Commit();
    // BeforeCommit, then the rollback. The transaction is rolled back even when BeforeCommit
    // raises (the error then reaches the caller), so a failed save never leaves it open.
    void Rollback();

private:
    bool databasePrincipal_ = false;
};
