#include "common/core/TIBBackupThread.h"

#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdServices.h"
#include "platform/os/Clock.h"
#include "platform/os/FinSurSignal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Page buffers written into a restored database.
constexpr int kRestoreBuffers = 3000;
} // namespace

void TIBServiceThread::Init() {
    FacteurBlocage = 0;
    Messages.clear();
    Repertoire.clear();
    Base.clear();
    Utilisateur = QStringLiteral("SYSDBA");
    MotDePasse.clear();
    NbVolumes = 0;
    TailleVolume = 0;
    Resultat = false;
    Version.clear();
    Prefixe.clear();
    Verbeux = true;
    NomFichier.clear();
    Erreur.clear();
}

void TIBServiceThread::Resume() {
    start(QThread::LowPriority);
}

void TIBServiceThread::Attendre() {
    const FinSurSignal::Differe jusquAuBout; // a signal meanwhile ends the run once the job is over
    while (!wait(10))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TIBServiceThread::run() {
    Resultat = false;
    Erreur.clear();
    try {
        Executer();
        Resultat = true;
    } catch (const EDatabaseError& e) {
        Erreur = e.message();
    } catch (const std::exception& e) {
        Erreur = QString::fromUtf8(e.what());
    }
}

QStringList TIBBackupThread::NomsFichiers(const QDateTime& moment) const {
    FbServices::ServiceLogin login;
    QString chemin;
    FbServices::splitLocation(Base, login, chemin);
    // The path may come from another system's notation: both separators end a folder.
    const QString nomBase =
        !Prefixe.isEmpty()
            ? Prefixe
            : QFileInfo(QString(chemin).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    QStringList noms{nomBase + QLatin1Char('-') + Version + QLatin1Char('-') +
                     moment.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".fbk")};
    for (int i = 1; i <= NbVolumes; ++i) {
        // Each further volume needs a name of its own.
        const QString rang = i == 1 ? QString() : QStringLiteral("-%1").arg(i);
        noms << nomBase + QLatin1Char('-') + moment.toString(QStringLiteral("yyyyMMdd_HHmmss")) + rang +
                    QStringLiteral(".gbk");
    }
    return noms;
}

void TIBBackupThread::Executer() {
    Messages.clear();
    QString dossier = Repertoire;
    if (!dossier.endsWith(QLatin1Char('/')) && !dossier.endsWith(QLatin1Char('\\')))
        dossier += QLatin1Char('/');
    if (TailleVolume == 0)
        NbVolumes = 0;
    if (NbVolumes >= 1000)
        NbVolumes = 999;
    if (NbVolumes == 0)
        TailleVolume = 0;

    FbServices::ServiceLogin login;
    login.user = Utilisateur;
    login.password = MotDePasse;
    QString chemin;
    FbServices::splitLocation(Base, login, chemin);

    const QStringList noms = NomsFichiers(Clock::now());
    NomFichier = noms.first();
    QList<FbServices::BackupFile> fichiers;
    for (const QString& nom : noms)
        fichiers.append({dossier + nom, qint64(TailleVolume) * 1024});
    const bool local = login.server.isEmpty();
    try {
        // The engine then writes into a file that others could never read.
        if (local)
            DonnerDroitsBase(chemin, fichiers.first().path, true);
        FbServices::LineHandler lignes;
        if (Verbeux)
            lignes = [this](const QString& l) { Messages << l; };
        FbServices::backup(login, chemin, fichiers, FacteurBlocage, lignes);
        if (local)
            for (const auto& f : fichiers)
                if (QFileInfo::exists(f.path))
                    DonnerDroitsBase(chemin, f.path);
    } catch (...) {
        // A backup that failed is never recorded: its partial files are of no use.
        if (local)
            for (const auto& f : fichiers)
                QFile::remove(f.path);
        throw;
    }
}

void TIBRestoreThread::Executer() {
    Messages.clear();
    FbServices::ServiceLogin login;
    login.user = Utilisateur;
    login.password = MotDePasse;
    QString chemin;
    FbServices::splitLocation(Base, login, chemin);
    FbServices::RestoreOptions options;
    options.buffers = kRestoreBuffers;
    options.useAllSpace = true;
    options.replace = false;
    FbServices::restore(login, {NomFichier}, chemin, options);
}

bool DonnerDroitsBase(const QString& base, const QString& fichier, bool creer) {
#ifndef Q_OS_WIN
    struct stat st {};
    if (::stat(QFile::encodeName(base).constData(), &st) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(fichier).constData(),
                          O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (creer ? O_CREAT : 0), S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, st.st_mode & 0777) == 0;
    ::close(fd);
    return ok;
#else
    // The file inherits the access rules of its folder.
    Q_UNUSED(base);
    Q_UNUSED(creer);
    return QFileInfo::exists(fichier);
#endif
}
