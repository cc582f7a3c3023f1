/*
 * Holds both ends of a line protocol between a test and a second process attached to the same
 * database. DbPeer starts the process and exchanges lines over its standard input and output,
 * while dbPeerMain reads a command, runs it and prints one reply. The two stay in step only if
 * each command yields exactly one line.
 */
#include "support/DbPeer.h"

#include "platform/data/FirebirdDriver.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

DbPeer::DbPeer(const QString& database) : process_(std::make_unique<QProcess>()) {
    process_->setProgram(QCoreApplication::applicationFilePath());
    process_->setArguments({QStringLiteral("--db-peer"), database});
    // Error output goes to the parent's own stderr, which leaves standard output to the replies.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start();
    if (!process_->waitForStarted(20000))
        throw std::runtime_error("the peer process did not start");
    // An empty command writes nothing, so this only reads the greeting, or the ERR line printed
    // when attaching fails.
    const QString ready = run(QString());
    if (ready != QStringLiteral("READY"))
        throw std::runtime_error(("the peer process failed: " + ready).toStdString());
}

DbPeer::~DbPeer() {
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->write("QUIT\n");
    // Closing the channel also ends the peer's getline loop; kill() is kept for a peer still busy
    // after 20 seconds.
    process_->closeWriteChannel();
    if (!process_->waitForFinished(20000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

void DbPeer::tuer() {
    process_->kill();
    // Waiting here lets the destructor find the process not running and skip the QUIT exchange.
    process_->waitForFinished(5000);
}

QString DbPeer::run(const QString& command) {
    if (!command.isEmpty()) {
        process_->write(command.toUtf8() + '\n');
        process_->waitForBytesWritten(20000);
    }
    // At most 200 waits of 100 ms, about 20 s. Testing for a full line keeps a partly received
    // reply from being returned.
    for (int i = 0; i < 200 && !process_->canReadLine(); ++i) {
        if (process_->state() == QProcess::NotRunning)
            break;
        process_->waitForReadyRead(100);
    }
    // Tested again because a peer that has exited may have left a complete last line in the
    // buffer.
    if (!process_->canReadLine())
        return QStringLiteral("ERR 0 no reply from the peer");
    return QString::fromUtf8(process_->readLine()).trimmed();
}

int dbPeerMain(const QString& database) {
    std::unique_ptr<FbDriver::FbConnection> db;
    try {
        db = FbDriver::FbConnection::attach({database});
    } catch (const EDatabaseError& e) {
        std::printf("ERR 0 %s\n", e.what());
        return 1;
    }
    std::printf("READY\n");
    // Output to a pipe is buffered in blocks, so without the flush the parent would wait for a
    // line still held here.
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString cmd = QString::fromStdString(line).trimmed();
        if (cmd == QStringLiteral("QUIT"))
            break;
        QString reply;
        try {
            if (cmd == QStringLiteral("BEGIN")) {
                db->startTransaction();
                reply = QStringLiteral("OK 0");
            } else if (cmd == QStringLiteral("COMMIT")) {
                db->commit();
                reply = QStringLiteral("OK 0");
            } else if (cmd == QStringLiteral("ROLLBACK")) {
                db->rollback();
                reply = QStringLiteral("OK 0");
            } else {
                auto st = db->prepare(cmd, false);
                if (st->hasCursor()) {
                    // One slot per column, sized before the fetch fills the row through a bare
                    // pointer.
                    std::vector<QVariant> row(st->columns().size());
                    st->open();
                    if (st->fetch(row.data())) {
                        QStringList values;
                        for (const QVariant& v : row)
                            values.append(v.isNull() ? QStringLiteral("<null>") : v.toString());
                        reply = QStringLiteral("ROW ") + values.join(QLatin1Char('|'));
                    } else {
                        reply = QStringLiteral("NOROW");
                    }
                    st->close();
                } else {
                    reply = QStringLiteral("OK %1").arg(st->execute());
                }
            }
        } catch (const EDBEngineError& e) {
            // simplified() folds line breaks into spaces, keeping a multi-line engine message to
            // one reply line. The loop then goes on to the next command.
            reply = QStringLiteral("ERR %1 %2").arg(e.sqlCode()).arg(e.message().simplified());
        } catch (const EDatabaseError& e) {
            reply = QStringLiteral("ERR 0 %1").arg(e.message().simplified());
        }
        std::printf("%s\n", reply.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}
