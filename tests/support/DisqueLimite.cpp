/*
 * Runs the system's mount and umount commands to give a test a tmpfs of a few megabytes, and uses
 * it up through one hidden file. The constructor mounts over the temporary folder, remplir()
 * appends to the file until little room is left, and liberer() deletes that file. The destructor
 * unmounts before the folder itself is removed.
 */
#include "support/DisqueLimite.h"

#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <stdexcept>

#include <unistd.h>

namespace {

QString dlRemplissage(const QString& dossier) {
    return dossier + QStringLiteral("/.remplissage");
}

bool dlMonter(const QString& dossier, int megaoctets) {
    return QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                              QStringLiteral("size=%1m").arg(megaoctets), QStringLiteral("tmpfs"),
                              dossier}) == 0;
}

} // namespace

bool DisqueLimite::Possible(QString* raison) {
    if (::geteuid() != 0) {
        if (raison)
            *raison = QStringLiteral("monter un tmpfs demande d'être root");
        return false;
    }
    QTemporaryDir essai;
    // Being root is not enough, since a container may still forbid mounting, so a 1 MB mount is
    // tried and undone.
    if (!dlMonter(essai.path(), 1)) {
        if (raison)
            *raison = QStringLiteral("la commande mount ne monte pas de tmpfs ici");
        return false;
    }
    QProcess::execute(QStringLiteral("umount"), {essai.path()});
    return true;
}

DisqueLimite::DisqueLimite(int megaoctets) {
    if (!dir_.isValid() || !dlMonter(dir_.path(), megaoctets))
        throw std::runtime_error("cannot mount a tmpfs");
    monte_ = true;
}

DisqueLimite::~DisqueLimite() {
    // With -l the mount is detached even while a file on it is open. This body runs before dir_ is
    // destroyed, so QTemporaryDir finds a plain folder to remove.
    if (monte_)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
}

qint64 DisqueLimite::libre() const {
    QStorageInfo disque(dir_.path());
    disque.refresh();
    return disque.bytesAvailable();
}

void DisqueLimite::remplir(qint64 reste) {
    QFile f(dlRemplissage(dir_.path()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("cannot fill the disk");
    const QByteArray bloc(4096, 'x');
    while (libre() > reste) {
        // With 12288 bytes free, reste at 5000 and 4096-byte pages, this writes 4096 bytes, then
        // 3192, which take a whole page and leave 4096 free. The flush lets libre() see each
        // write; a short write or failed flush means a full disk and ends the loop quietly.
        const qint64 n = std::min<qint64>(bloc.size(), std::max<qint64>(libre() - reste, 1));
        if (f.write(bloc.constData(), n) != n || !f.flush())
            break;
    }
}

void DisqueLimite::liberer() {
    QFile::remove(dlRemplissage(dir_.path()));
}
