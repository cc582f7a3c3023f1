#include "common/core/TIBBackupThread.h"

#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdServices.h"
#include "platform/os/Clock.h"
#include "platform/os/EspaceDisque.h"
#include "platform/os/FinSurSignal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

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

namespace {

// A failure of the engine's job in the user's words.
QString tbRaison(const QString& moteur, const QString& fichier, const QString& sauvegarde) {
    if (DisquePlein(moteur))
        return MessageDisquePlein(fichier);
    if (moteur.contains(QLatin1String("Backup incomplete"), Qt::CaseInsensitive) ||
        moteur.contains(QLatin1String("expected backup"), Qt::CaseInsensitive) ||
        moteur.contains(QLatin1String("unexpected end of file"), Qt::CaseInsensitive) ||
        moteur.contains(QLatin1String("not a valid backup"), Qt::CaseInsensitive) ||
        moteur.contains(QLatin1String("Unexpected I/O error while reading"), Qt::CaseInsensitive))
        return QStringLiteral(
                   "Le fichier de sauvegarde « %1 » est incomplet ou n'est pas une sauvegarde lisible.")
            .arg(QDir::toNativeSeparators(sauvegarde));
    if (moteur.contains(QLatin1String("cannot open"), Qt::CaseInsensitive) ||
        moteur.contains(QLatin1String("No such file"), Qt::CaseInsensitive))
        return QStringLiteral("Le fichier « %1 » n'a pas pu être ouvert.")
            .arg(QDir::toNativeSeparators(sauvegarde));
    if (moteur.contains(QLatin1String("Your user name and password are not defined"), Qt::CaseInsensitive))
        return QStringLiteral("Le serveur de base de données a refusé le compte ou le mot de passe.");
    if (moteur.contains(QLatin1String("Unable to complete network request"), Qt::CaseInsensitive))
        return QStringLiteral("Le serveur de base de données ne répond pas.");
    return QStringLiteral("Le moteur de base de données a refusé l'opération sur « %1 ».")
        .arg(QDir::toNativeSeparators(fichier));
}

// The file's bytes on the disk (a full disk tells it here at the latest).
bool tbSynchroniser(const QString& chemin) {
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    return QFileInfo::exists(chemin);
#endif
}

std::optional<QByteArray> tbEmpreinte(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly) || sodium_init() < 0)
        return std::nullopt;
    crypto_hash_sha256_state etat;
    crypto_hash_sha256_init(&etat);
    QByteArray bloc(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(bloc.data(), bloc.size());
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        crypto_hash_sha256_update(&etat, reinterpret_cast<const unsigned char*>(bloc.constData()),
                                  static_cast<unsigned long long>(n));
    }
    unsigned char empreinte[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&etat, empreinte);
    return QByteArray(reinterpret_cast<const char*>(empreinte), sizeof empreinte).toHex();
}

} // namespace

QString FichierEmpreinteSauvegarde(const QString& fichier) {
    return fichier + QStringLiteral(".sha256");
}

std::optional<bool> EmpreinteSauvegardeConforme(const QString& fichier) {
    QFile f(FichierEmpreinteSauvegarde(fichier));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray attendue = f.readLine(200).trimmed().split(' ').value(0).toLower();
    if (attendue.size() != 64)
        return false;
    const std::optional<QByteArray> lue = tbEmpreinte(fichier);
    return lue && *lue == attendue;
}

void TIBServiceThread::run() {
    Resultat = false;
    Erreur.clear();
    ErreurMoteur.clear();
    try {
        Executer();
        Resultat = true;
    } catch (const EDBEngineError& e) {
        ErreurMoteur = e.message();
        Erreur = tbRaison(e.message(), FichierConcerne(), NomFichier);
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
    chemins_.clear();
    for (const auto& f : fichiers)
        chemins_ << f.path;
    try {
        // The engine then writes into a file that others could never read.
        if (local)
            DonnerDroitsBase(chemin, fichiers.first().path, true);
        FbServices::LineHandler lignes;
        if (Verbeux)
            lignes = [this](const QString& l) { Messages << l; };
        FbServices::backup(login, chemin, fichiers, FacteurBlocage, lignes);
        // A server writes on its own disks, which this workstation may not see.
        for (const auto& f : fichiers) {
            if (!local || !QFileInfo::exists(f.path))
                continue;
            DonnerDroitsBase(chemin, f.path);
            if (!tbSynchroniser(f.path))
                throw EDatabaseError(MessageDisquePlein(f.path));
            const std::optional<QByteArray> empreinte = tbEmpreinte(f.path);
            QFile sortie(FichierEmpreinteSauvegarde(f.path));
            const QByteArray ligne = empreinte.value_or(QByteArray()) + "  " +
                                     QFile::encodeName(QFileInfo(f.path).fileName()) + '\n';
            if (!empreinte || !sortie.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                sortie.write(ligne) != ligne.size() || !sortie.flush() || !tbSynchroniser(sortie.fileName()))
                throw EDatabaseError(MessageDisquePlein(sortie.fileName()));
        }
    } catch (...) {
        // A backup that failed is never recorded: its partial files are of no use, and none may
        // be restored later.
        if (local)
            for (const auto& f : fichiers) {
                QFile::remove(f.path);
                QFile::remove(FichierEmpreinteSauvegarde(f.path));
            }
        throw;
    }
}

QString TIBBackupThread::FichierConcerne() const {
    return chemins_.value(0, NomFichier);
}

QString TIBRestoreThread::FichierConcerne() const {
    FbServices::ServiceLogin login;
    QString chemin;
    FbServices::splitLocation(Base, login, chemin);
    return chemin;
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
