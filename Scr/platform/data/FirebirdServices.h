#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Backup and restore through the Firebird services manager: real .fbk files, written and read
// by the engine itself (the embedded engine's own service manager, or a server's). Each call
// has its own service attachment and touches no connection of the program, so it may run on a
// worker thread. Failures raise EDBEngineError with the engine's text.
namespace FbServices {

// Where the service runs: an empty server is the embedded engine of this process.
struct ServiceLogin {
    QString server; // "host" or "host/port"; empty: embedded
    QString user = QStringLiteral("SYSDBA");
    QString password; // sent to a server only
};

// Splits a database location ("path", "host:path", "host/port:path") into the login's server
// and the database path as the service sees it.
void splitLocation(const QString& location, ServiceLogin& login, QString& path);

// One file of a backup; every file but the last has its length (bytes, 0 for the last one).
struct BackupFile {
    QString path;
    qint64 length = 0;
};

using LineHandler = std::function<void(const QString&)>;

// Backs the database (its path as the service sees it) up into the files; with a line handler
// the service runs verbose and each output line goes to it as it comes.
void backup(const ServiceLogin& login, const QString& database, const QList<BackupFile>& files,
            int blockingFactor = 0, const LineHandler& onLine = {});

struct RestoreOptions {
    int pageSize = 0; // 0: the page size recorded in the backup
    int buffers = 0;  // page buffers written into the new database; 0: the engine's default
    bool useAllSpace = false;
    bool replace = false; // false: the database file must not exist yet
};

// Restores the backup files into the database. The engine reports some failures of its reading
// (a backup cut short: "Backup incomplete") in its output only: a line of the output that tells
// an error raises EDBEngineError with that line, as a failed status does.
void restore(const ServiceLogin& login, const QStringList& backupFiles, const QString& database,
             const RestoreOptions& options, const LineHandler& onLine = {});

// What the engine's validation of a database found: the counts of its summary ("Number of data
// page errors : 2"), split into errors and warnings, and the summary's text.
struct ValidationReport {
    int errors = 0;
    int warnings = 0;
    QString text;
    bool clean() const { return errors == 0 && warnings == 0; }
};

// Validates the database page by page and record by record, as "gfix -v -full" does; the engine
// needs the database to itself. Raises EDBEngineError when the validation cannot run.
ValidationReport validate(const ServiceLogin& login, const QString& database);

} // namespace FbServices
