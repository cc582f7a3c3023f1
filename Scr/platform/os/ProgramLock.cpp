#include "platform/os/ProgramLock.h"

#include "platform/os/WorkFolder.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Record locks (fcntl) belong to the process and can be tested with F_GETLK without taking
// them, so a check never gets in the way of the program starting at that moment.
struct flock wholeFileLock(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return fl;
}

QString programKey(const QString& programName) {
    QString base = QFileInfo(programName).fileName();
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    return base.toLower();
}
} // namespace

QString ProgramLock::lockFile(const QString& programName) {
    return WorkFolder::file(programKey(programName) + QStringLiteral(".lock"));
}

std::unique_ptr<ProgramLock> ProgramLock::acquire(const QString& programName) {
    const QByteArray path = QFile::encodeName(lockFile(programName));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    struct flock fl = wholeFileLock(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &fl) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ProgramLock>(new ProgramLock(fd));
}

bool ProgramLock::isHeld(const QString& programName) {
    const QByteArray path = QFile::encodeName(lockFile(programName));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl = wholeFileLock(F_WRLCK);
    const bool held = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

ProgramLock::~ProgramLock() {
    if (fd_ >= 0)
        ::close(fd_);
}
