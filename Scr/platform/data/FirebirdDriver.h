#pragma once
#include "platform/data/DbTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The Firebird client (libfbclient, OO API): attachments, database creation, the connection's
// transaction, statements with :NAME parameters, fetch, blobs and errors. This pair is the only
// code that includes firebird/Interface.h; everything above it speaks QVariant and TFieldType.
//
// Values: strings are QString (the connection character set is UTF8; a VARCHAR(n) holds n
// characters, see DbValues.h), every NUMERIC/DECIMAL and float column is a double,
// SMALLINT/INTEGER/BIGINT are integers, DATE is QDate, TIME is QTime, TIMESTAMP is a wall-clock
// QDateTime in Qt::UTC (its date and time as stored, no zone conversion; a QDateTime of any spec
// binds by its own date() and time()), BOOLEAN is bool, text blobs are QString, binary blobs are
// QByteArray; NULL is a null QVariant. Engine failures raise EDBEngineError.
// Backup and restore through the services API (IService) will live here too, on the same root,
// status and error helpers.

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace FbDriver {

// Points the client library at the program's own Firebird root (firebird.conf with
// ServerMode = SuperClassic, the system's plugins, intl, lib and messages linked in) by setting
// FIREBIRD, unless FIREBIRD is already set, so that several processes share one database file.
// Every connection call does it first; it only acts once per process.
void ensureRoot();
// The root folder made by ensureRoot() (empty while it has not run or when FIREBIRD was set).
QString rootFolder();

// Called after each entry into the engine that may start it (an attachment, a creation, a
// service attachment): the embedded engine installs its own handlers of SIGINT and SIGTERM when
// it starts, and the program takes them back there (platform/os/FinSurSignal.h).
void setEngineStartedHook(std::function<void()> hook);
void engineStarted();
// Rolls back every transaction still open in the process, closes every attachment and stops the
// engine, waiting at most the time given: the program's end on a signal. False when the engine
// reported a failure (its log says which).
bool shutdownEngine(int timeoutMs = 3000);

// The procedures and functions of the database that write (names in capitals), for the whole
// process: a cursor whose text names one of them is no plain read, even when it is asked as a read
// (a selectable procedure may fill a temporary table, which a read-only transaction allows but
// keeps from the other transactions until it ends): it gets a read-only transaction of its own,
// committed when the cursor closes, as a statement that does not name one gets the read
// transaction.
void setWritingRoutines(const QStringList& names);

// A database location is remote when it names a server: "host:path" or "host/port:path"
// (a Windows drive letter such as "C:\..." is local).
bool isRemote(const QString& database);

struct ConnectParams {
    QString database;                        // file path, host:path or host/port:path
    QString user = QStringLiteral("SYSDBA"); // the embedded engine takes it as the owner
    QString password = {};                   // sent to a server only, never to the embedded engine
    // Synchronous writes of the database file: -1 leaves the file's setting, 0 turns them off, 1
    // on; the file keeps the choice. The creation of a new database builds it with them off
    // and turns them on at the end.
    int forcedWrites = -1;
    // Texts of the character set NONE come as the bytes stored, which the older editions wrote
    // in the Windows code page: with this switch they are read as Windows-1252 (otherwise as
    // UTF-8). Texts of any other character set come converted to UTF-8 by the engine.
    bool noneAsWindows1252 = false;
};

// A column of a result (or an output parameter of a procedure).
struct FbColumn {
    QString name;     // the name the statement gives it (its alias)
    QString relation; // the table it comes from, empty for an expression
    QString origin;   // the column of that table
    TFieldType type = TFieldType::ftUnknown;
    int size = 0; // characters of a string column, 0 otherwise
    bool nullable = true;
};

class FbStatement;

class FbConnection {
public:
    static std::unique_ptr<FbConnection> attach(const ConnectParams& params);
    // Creates a new database file (the default character set is UTF8) and attaches to it.
    static std::unique_ptr<FbConnection> create(const ConnectParams& params, int pageSize = 16384);
    ~FbConnection();
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    const QString& database() const { return database_; }
    bool connected() const { return attachment_ != nullptr; }
    // Lets the readers of open cursors read the rest, rolls back an open transaction, frees the
    // statements still prepared on it and detaches. A reader's failure is raised once the
    // connection is closed.
    void close();
    // Deletes the database file; the connection is closed afterwards.
    void dropDatabase();

    // The connection's one explicit transaction: read committed, record version, no wait,
    // read-write. Outside it a statement that may write runs in a read-write transaction of its
    // own that commits when the statement ends (autocommit), and a read runs in the connection's
    // read transaction: read-only and read committed, started at the first read and kept until
    // the connection closes. The engine starts that kind as already committed, so it costs no
    // write of the database's header page and holds back no garbage collection; every read sees
    // what was committed before it. The cursors open in the explicit transaction end with it:
    // commit and rollback first let their readers read the rest (FbStatement::setReadRest).
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return transaction_ != nullptr; }

    // The transactions the connection started, by kind: read-write ones (the explicit
    // transaction and each statement that may write outside it) and read-only ones (the read
    // transaction, once per connection unless it had to be started again).
    quint64 readWriteTransactions() const { return readWriteStarted_; }
    quint64 readOnlyTransactions() const { return readOnlyStarted_; }

    // Prepares a statement. With paramCheck, every :NAME outside literals, quoted names and
    // comments is a parameter (the same name may appear several times); without it the text goes
    // to the engine as it stands (PSQL bodies use :variables of their own).
    std::unique_ptr<FbStatement> prepare(const QString& sql, bool paramCheck = true);
    // Runs one statement of any kind (DDL included) with no parameters; returns the rows affected.
    int executeSql(const QString& sql);
    // Runs a script: statements end with ';' or with the terminator of a SET TERM line; comments
    // are allowed; SET SQL DIALECT, SET NAMES, SET AUTODDL and COMMIT lines are accepted and
    // have nothing to do. Each statement commits on its own, unless an explicit transaction is
    // open, in which case they all run in it.
    void executeScript(const QString& script);
    // The statements of a script, as executeScript() runs them.
    static QStringList splitScript(const QString& script);

    // How many data definitions (CREATE, ALTER, DROP…) this connection has run: a statement kept
    // prepared across calls is prepared again when it changed, so that it runs the objects as they
    // now stand.
    quint64 definitionsExecutees() const { return definitions_; }

    // For the statements of this connection and for benchmarks.
    Firebird::IAttachment* handle() const { return attachment_; }
    Firebird::ITransaction* transaction() const { return transaction_; }

private:
    friend class FbStatement;
    FbConnection() = default;
    // A new transaction: read committed, record version, no wait; read-write unless asked.
    Firebird::ITransaction* beginTransaction(bool readOnly = false);
    // The read transaction, started when there is none.
    Firebird::ITransaction* readTransaction();
    void endReadTransaction();
    void forget(FbStatement* statement);
    void detach(bool readRest);
    // The readers of the cursors open in the connection's transaction (or of every open cursor)
    // read their rest. With firstError, a failure is kept there and the others still read.
    void readRestOfCursors(bool all, std::exception_ptr* firstError = nullptr);

    QString database_;
    bool noneAsWindows1252_ = false;
    Firebird::IAttachment* attachment_ = nullptr;
    Firebird::ITransaction* transaction_ = nullptr;
    Firebird::ITransaction* readTransaction_ = nullptr;
    quint64 readWriteStarted_ = 0;
    quint64 readOnlyStarted_ = 0;
    std::vector<FbStatement*> statements_;
    quint64 definitions_ = 0;
    bool definitionsEnTransaction_ = false; // counted again when the transaction ends
};

// A prepared statement. It belongs to its connection: closing the connection frees it, and any
// later use raises.
class FbStatement {
public:
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    const QString& sql() const { return sql_; }
    bool prepared() const { return statement_ != nullptr; }
    // Frees the engine's statement; a later execute() or open() raises.
    void unprepare();

    // Distinct parameter names in the order of their first appearance.
    const QStringList& paramNames() const { return names_; }
    bool hasParam(const QString& name) const;
    // The type the engine expects for a parameter (its first occurrence).
    TFieldType paramType(const QString& name) const;
    // Sets every occurrence of the name (case-insensitive); a null QVariant is NULL.
    void setParam(const QString& name, const QVariant& value);
    // The same by the name's place in paramNames(), for a statement run for many rows;
    // paramIndex is -1 for a name the statement does not have.
    int paramIndex(const QString& name) const;
    void setParam(int index, const QVariant& value);
    void clearParams();

    // The result columns: the rows of a SELECT, or the output row of EXECUTE PROCEDURE.
    const std::vector<FbColumn>& columns() const { return columns_; }
    // True when the statement returns rows through a cursor (SELECT).
    bool hasCursor() const { return hasCursor_; }

    // Runs a statement without a cursor; returns the rows affected. The output row of
    // EXECUTE PROCEDURE goes to outputRow when given. readOnly: the statement writes nothing (a
    // procedure that only reads), and runs outside the connection's transaction in its read
    // transaction; otherwise in a read-write transaction of its own, committed at its end.
    int execute(std::vector<QVariant>* outputRow = nullptr, bool readOnly = false);
    // Cursor of a SELECT: open, then fetch() until it returns false (the cursor closes itself at
    // the end, committing its own transaction when it had to start one). Outside the connection's
    // transaction a read (readOnly) runs in the connection's read transaction, which may stay
    // open as long as a list is shown; any other cursor gets a read-write transaction of its own,
    // kept until the cursor closes. A read that meets a write raises the engine's refusal
    // (refusedInReadOnly), having changed nothing. A read of the monitoring tables (MON$…), which
    // are one snapshot per transaction, and a read naming a routine that writes
    // (setWritingRoutines) get a read-only transaction of their own.
    void open(bool readOnly = false);
    // Writes columns().size() values into row; false at the end of the rows.
    bool fetch(QVariant* row);
    void close();
    bool isOpen() const { return cursor_ != nullptr; }
    // The reader of the cursor, when it leaves rows unread between fetches: called while the
    // cursor is still open when something else is about to close it (its transaction ends, the
    // connection closes, the statement runs again), so that it reads the rest first.
    void setReadRest(std::function<void()> readRest) { readRest_ = std::move(readRest); }
    // Rows inserted, updated or deleted by the last execute().
    int rowsAffected() const { return rowsAffected_; }

private:
    friend class FbConnection;
    struct Buffers;
    FbStatement(FbConnection* connection, const QString& sql, bool paramCheck);
    void release();
    void check() const;
    Firebird::ITransaction* useTransaction(bool readOnly); // the connection's, or an autocommit one
    void readRest();
    void endAutocommit(bool success);
    void fillInput(Firebird::ITransaction* tra);
    void readRow(Firebird::ITransaction* tra, const unsigned char* buffer, QVariant* row);

    FbConnection* connection_;
    QString sql_;
    QStringList names_;             // distinct names
    std::vector<int> positionName_; // per '?' position, its index in names_ (-1: unnamed)
    std::vector<QVariant> values_;  // per distinct name
    std::vector<FbColumn> columns_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* inMeta_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::ITransaction* autoTransaction_ = nullptr;   // the statement's own, committed at its end
    Firebird::ITransaction* cursorTransaction_ = nullptr; // the open cursor's, whichever it is
    std::unique_ptr<Buffers> buffers_;
    bool hasCursor_ = false;
    bool definition_ = false;  // a data definition (isc_info_sql_stmt_ddl)
    bool monitoring_ = false;  // reads the monitoring tables (MON$…)
    bool namesWriter_ = false; // names a routine that writes (setWritingRoutines)
    int rowsAffected_ = 0;
    std::function<void()> readRest_;
};

// What an engine error means for the program's messages.
enum class FbErrorKind {
    Other,
    DuplicateKey, // unique or primary key violation (SQLCODE -803)
    LockConflict, // row locked or changed by another transaction, deadlock (no wait: at once)
    Exception,    // an exception raised by a procedure or trigger (SQLCODE -836)
    Check,        // a CHECK constraint refused the row (SQLCODE -297)
};
FbErrorKind classify(const EDBEngineError& error);
// True when the connection is gone: the database or the engine was shut down, the network link
// lost. Nothing more can be read or written through it.
bool connectionLost(const EDBEngineError& error);
// True when the engine refused a write because the transaction is read-only.
bool refusedInReadOnly(const EDBEngineError& error);
// True when a server refused the account or its password.
bool loginRefused(const EDBEngineError& error);
// True when no server answered at the location's address.
bool serverUnreachable(const EDBEngineError& error);
// The text of an exception raised by a procedure or trigger ("exception N", "-NAME", "-text",
// "-At trigger …"): its own words, for the user; nullopt for any other error.
std::optional<QString> exceptionText(const EDBEngineError& error);

// Parses the :NAME parameters of a statement: returns the text with each parameter replaced by
// '?', the name of each position in order (repeats included).
QString parseParams(const QString& sql, QStringList* positionNames);

} // namespace FbDriver
