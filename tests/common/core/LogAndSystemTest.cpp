/*
 * Exercises the log writers, the lock that shows whether a program is running, and the system
 * helpers, on real files, a real child process and the Qt event loop. Logs go under a temporary
 * home, and a fixed clock makes their stamps predictable. The lock test forks, and two pipes keep
 * parent and child in step.
 */
#include "common/core/LogTaches.h"
#include "common/core/ServicesSysteme.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramLock.h"
#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// A file that cannot be opened reads as empty, like a file without content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(TaskLogs, CreateThenAppendAndStampNames) {
    TempHome t;
    const QString f = WorkFolder::file("job.log");
    EXPECT_TRUE(LogLineArticle(f, "première"));
    EXPECT_TRUE(LogLineArticle(f, "seconde"));
    EXPECT_EQ(readAll(f), QString("première\r\nseconde\r\n").toLocal8Bit());

    // Both the line stamp and the one-argument NomLogTache read this clock, so 3 March 2024 at
    // 09:05:07 appears as 20240303-090507.
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7)));
    const QString d = WorkFolder::file("dated.log");
    EXPECT_TRUE(LogLineDate("message", d));
    EXPECT_EQ(readAll(d), QByteArray("[20240303-090507] - message\r\n"));

    // A date passed by the caller wins over the fixed clock.
    EXPECT_EQ(NomLogTache(NomsLogTaches::ImportEcheance, QDateTime(QDate(2024, 12, 1), QTime(14, 2, 9))),
              WorkFolder::file("log_import_echeance-20241201-140209.log"));
    EXPECT_EQ(NomLogTache("log_import_client"), WorkFolder::file("log_import_client-20240303-090507.log"));

    SupprimerFichier(f);
    EXPECT_FALSE(QFile::exists(f));
    SupprimerFichier(f); // already gone: nothing happens
}

TEST(TaskLogs, WriteFailureIsReportedNotThrownAndTraceStaysOff) {
    TempHome t;
    EXPECT_FALSE(LogLineArticle(t.root() + "/missing-folder/x.log", "ligne"));
    ScopedMember trace(WModeTrace, false);
    ScopedMember fichier(WFichierTrace, WorkFolder::file("debug.log"));
    Trace("rien");
    EXPECT_FALSE(QFile::exists(WFichierTrace));
}

TEST(ProgramLock, AnotherProcessSeesTheLockWhileItIsHeld) {
    TempHome t;
    EXPECT_FALSE(processExists("Brevalis_SAP.exe"));
    // One pipe per direction: the child reports y or n once it has tried the lock, then blocks
    // until the parent writes its byte.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto lock = ProgramLock::acquire("brevalis_sap");
        char c = lock ? 'y' : 'n';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1); // hold until told to go
        // _exit ends the child without running the destructors and test code it inherited from the
        // parent.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_TRUE(processExists("BREVALIS_SAP.EXE"));
    EXPECT_TRUE(processExists("/opt/x/Brevalis_SAP.exe"));
    EXPECT_FALSE(processExists("Brevalis_SAP2.exe"));
    EXPECT_FALSE(processExists("Brevalis"));
    EXPECT_EQ(ProgramLock::acquire("Brevalis_SAP.exe"), nullptr); // single instance refused
    (void)!write(toChild[1], "g", 1);
    // Waiting for the child's end comes first, otherwise it could still hold the lock when the
    // next check runs.
    waitpid(pid, nullptr, 0);
    EXPECT_FALSE(processExists("Brevalis_SAP.exe")); // the lock went with the process
    EXPECT_NE(ProgramLock::acquire("Brevalis_SAP.exe"), nullptr);
}

TEST(SystemServices, ErrorTextsServiceStartAndResponsiveWait) {
    EXPECT_EQ(MessageErreurSysteme(32), "[Error:32] File In Use");
    EXPECT_EQ(MessageErreurSysteme(112), "[Error:112] Disk Full");
    EXPECT_EQ(MessageErreurSysteme(1358), "[Error:1358] Corrupt Registry");
    EXPECT_EQ(MessageErreurSysteme(4242), "[Error:4242] General Failure");
    // Without an argument the current errno is translated: EBUSY gives the same text as code 32.
    errno = EBUSY;
    EXPECT_EQ(MessageErreurSysteme(), "[Error:32] File In Use");

    TempHome t;
    EXPECT_FALSE(ServiceStart("", "FirebirdServerDefaultInstance")); // embedded: no service

    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    Temporisation(0);
    EXPECT_TRUE(fired); // pending events processed once
    QElapsedTimer e;
    e.start();
    Temporisation(30);
    EXPECT_GE(e.elapsed(), 30);
}
