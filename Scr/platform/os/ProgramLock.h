#pragma once
#include <QString>
#include <memory>

// "This program is running" as a lock held on a file of the work folder for the life of the
// process. The lock goes with the process, so a crash never leaves a stale one behind.
class ProgramLock {
public:
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    // Takes the lock of the program named (an executable name: "Brevalis_SAP.exe" and
    // "brevalis_sap" name the same program); null when another process holds it.
    static std::unique_ptr<ProgramLock> acquire(const QString& programName);
    // True when a running process holds the lock of that program. Never takes the lock.
    static bool isHeld(const QString& programName);
    // The lock file of a program.
    static QString lockFile(const QString& programName);

private:
    explicit ProgramLock(int fd) : fd_(fd) {}
    int fd_;
};
