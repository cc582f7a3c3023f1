#pragma once
#include <QString>
#include <memory>

class QProcess;

// Another process attached to a database: the test binary itself, started with
// "--db-peer <database>". Commands are one line each: BEGIN, COMMIT, ROLLBACK or one SQL
// statement (run in the peer's transaction when one was begun, else autocommitted). Replies:
// "OK <rows affected>", "ROW <v1>|<v2>…" (first row of a SELECT), "NOROW", "ERR <sqlcode> <text>".
class DbPeer {
public:
    explicit DbPeer(const QString& database);
    ~DbPeer();
    DbPeer(const DbPeer&) = delete;
    DbPeer& operator=(const DbPeer&) = delete;

    // Sends one command and waits (at most 20 s) for its reply.
    QString run(const QString& command);
    // Ends the process at once (SIGKILL), in the middle of whatever it was doing.
    void tuer();

private:
    std::unique_ptr<QProcess> process_;
};

// The peer side, run by the test binary's main() when started with --db-peer.
int dbPeerMain(const QString& database);
