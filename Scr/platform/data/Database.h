#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace FbDriver {
class FbConnection;
}
class TDataSet;

// A connection to one Firebird database with its single transaction. Its DatabaseName is the
// logical name that queries and stored procedures name it by; Location is the file it opens
// (an embedded file path, or host:path / host/port:path on a server).
//
// Outside StartTransaction … Commit/Rollback, every statement commits on its own; a dataset that
// keeps rows unread reads them in a read-only transaction of its own. Datasets opened inside the
// transaction read their remaining rows before it commits or rolls back, and before the connection
// closes every dataset reads its rest. Commit and Rollback are not virtual: a subclass that adds
// steps to them (the program's own connection) is called through its own type, and the plain ones
// stay available for a raw rollback.
class TDatabase : public QObject {
    Q_OBJECT
public:
    explicit TDatabase(QObject* parent = nullptr);
    ~TDatabase() override;

    const QString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& name) { databaseName_ = name; }
    const QString& Location() const { return location_; }
    void SetLocation(const QString& location) { location_ = location; }
    // The account given to a server; the embedded engine takes the user name as the owner only.
    const QString& UserName() const { return userName_; }
    void SetUserName(const QString& user) { userName_ = user; }
    void SetPassword(const QString& password) { password_ = password; }
    // Texts without a character set read as Windows-1252 (an older edition's database); taken
    // at the next Open.
    void SetNoneAsWindows1252(bool windows1252) { noneAsWindows1252_ = windows1252; }

    // Attaches to Location (raises EDBEngineError on failure); the session lists it while open.
    void Open();
    // Rolls back an open transaction, frees the statements and detaches.
    void Close();
    bool Connected() const;
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // For the query classes of the data layer.
    FbDriver::FbConnection& Connection() const;
    // A dataset wrote cached rows inside the open transaction. Should the transaction end in a
    // rollback (or the connection close), those rows are pending again, so that the next save
    // writes them instead of taking them for written.
    void NoteAppliedUpdates(TDataSet* dataSet);

private:
    void EndTransaction(bool committed);

    QString databaseName_;
    QString location_;
    QString userName_ = QStringLiteral("SYSDBA");
    QString password_;
    bool noneAsWindows1252_ = false;
    std::unique_ptr<FbDriver::FbConnection> connection_;
    std::vector<QPointer<TDataSet>> appliedIn_; // datasets written in the open transaction
};

// The session: the connections open in the application context, in the order they were opened.
namespace Session {
const std::vector<TDatabase*>& Databases();
// The open connection with that logical name (case-insensitive), or nullptr.
TDatabase* FindDatabase(const QString& databaseName);
} // namespace Session
