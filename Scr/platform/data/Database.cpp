/*
 * Owns one driver connection with its transaction and keeps the application context's list of open
 * databases in step with it. Datasets that write cached rows during a transaction are noted in
 * appliedIn_. A commit forgets them, while a rollback or a close makes those still alive treat
 * their rows as unwritten.
 */
#include "platform/data/Database.h"

#include "platform/context/ApplicationContext.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"

#include <QScopeGuard>

#include <algorithm>

namespace {
std::vector<TDatabase*>& dbSessionList() {
    return AppContext.openDatabases;
}
void dbForget(TDatabase* db) {
    auto& list = dbSessionList();
    list.erase(std::remove(list.begin(), list.end(), db), list.end());
}
} // namespace

TDatabase::TDatabase(QObject* parent) : QObject(parent) {}

TDatabase::~TDatabase() {
    dbForget(this);
    // Detaching rolls back what was not committed; a failure here has no one left to tell.
    try {
        connection_.reset();
    } catch (const EDatabaseError&) {
    }
}

void TDatabase::Open() {
    if (Connected())
        return;
    FbDriver::ConnectParams params;
    params.database = location_;
    params.user = userName_;
    params.password = password_;
    params.noneAsWindows1252 = noneAsWindows1252_;
    connection_ = FbDriver::FbConnection::attach(params);
    // Listed after the attach, so a failed attach that throws leaves the list as it was.
    dbSessionList().push_back(this);
}

void TDatabase::Close() {
    if (!connection_)
        return;
    dbForget(this);
    // Moved out first, so Connected() is already false while the connection closes, and a close
    // that throws still leaves this object closed.
    std::unique_ptr<FbDriver::FbConnection> c = std::move(connection_);
    // Closing rolls back an open transaction, even when the detach then fails.
    const auto ended = qScopeGuard([this] { EndTransaction(false); });
    c->close();
}

bool TDatabase::Connected() const {
    return connection_ && connection_->connected();
}

FbDriver::FbConnection& TDatabase::Connection() const {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("La base de données %1 n'est pas ouverte").arg(databaseName_));
    return *connection_;
}

void TDatabase::StartTransaction() {
    Connection().startTransaction();
    appliedIn_.clear();
}
void TDatabase::Commit() {
    Connection().commit(); // a failed commit leaves the transaction open, for a rollback
    EndTransaction(true);
}
void TDatabase::Rollback() {
    FbDriver::FbConnection& c = Connection();
    // The driver lets the transaction go even when the rollback call fails.
    const auto ended = qScopeGuard([this] { EndTransaction(false); });
    c.rollback();
}

void TDatabase::NoteAppliedUpdates(TDataSet* dataSet) {
    if (!InTransaction() || !dataSet)
        return;
    // A dataset that applies several times in one transaction is noted once, so it is reset once.
    for (const QPointer<TDataSet>& d : appliedIn_)
        if (d == dataSet)
            return;
    appliedIn_.emplace_back(dataSet);
}

void TDatabase::EndTransaction(bool committed) {
    // The list is taken away before the datasets are called, so nothing noted here can leak into
    // the next transaction. The QPointer test skips datasets destroyed in the meantime.
    std::vector<QPointer<TDataSet>> datasets = std::move(appliedIn_);
    appliedIn_.clear();
    if (committed)
        return;
    for (const QPointer<TDataSet>& d : datasets)
        if (d)
            d->ResetAppliedUpdates();
}
bool TDatabase::InTransaction() const {
    return Connected() && connection_->inTransaction();
}

namespace Session {
const std::vector<TDatabase*>& Databases() {
    return dbSessionList();
}

TDatabase* FindDatabase(const QString& databaseName) {
    // With duplicate names the database opened first wins.
    for (TDatabase* db : dbSessionList())
        if (db->DatabaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}
} // namespace Session
