#include "common/core/MarqueOuverture.h"

#include "common/core/MessageDlg.h"
#include "common/core/ParamEditeur.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/Sablier.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/FirebirdServices.h"
#include "platform/os/DatabaseLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kSuffixeMarque = QStringLiteral(".ouverte-");

struct flock moVerrou(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return fl;
}

// The marks beside the database, each with whether a running process holds it.
struct MarquesBase {
    QStringList abandonnees;
    int tenues = 0;
};

MarquesBase moMarques(const QString& base) {
    const QFileInfo info(base);
    MarquesBase r;
    const QStringList noms = info.dir().entryList({info.fileName() + kSuffixeMarque + QLatin1Char('*')},
                                                  QDir::Files | QDir::Hidden);
    for (const QString& nom : noms) {
        const QString chemin = info.dir().filePath(nom);
        const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct flock fl = moVerrou(F_WRLCK);
        const bool tenue = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
        ::close(fd);
        if (tenue)
            ++r.tenues;
        else
            r.abandonnees << chemin;
    }
    return r;
}

const QString kMsgDommages = QStringLiteral(
    "La base de données n'a pas été fermée lors de la dernière utilisation (programme arrêté ou "
    "coupure de courant) et sa vérification relève des erreurs :<BR>%1<BR><BR>Restaurez votre dernière "
    "sauvegarde (menu \"Restauration\") ou contactez Brevalis à %2.");

} // namespace

std::unique_ptr<TMarqueOuverture> TMarqueOuverture::Poser(const QString& base) {
    if (FbDriver::isRemote(base))
        return nullptr;
    const QString fichier = base + kSuffixeMarque + QString::number(QCoreApplication::applicationPid());
    const int fd =
        ::open(QFile::encodeName(fichier).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    struct flock fl = moVerrou(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &fl) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TMarqueOuverture>(new TMarqueOuverture(fd, fichier));
}

TMarqueOuverture::~TMarqueOuverture() {
    QFile::remove(fichier_);
    ::close(fd_);
}

int NombreMarquesAbandonnees(const QString& base) {
    return FbDriver::isRemote(base) ? 0 : int(moMarques(base).abandonnees.size());
}

void VerifierFermetureBase(const QString& base) {
    if (FbDriver::isRemote(base) || !QFileInfo::exists(base))
        return;
    const MarquesBase marques = moMarques(base);
    if (marques.abandonnees.isEmpty() || marques.tenues > 0)
        return;
    FbServices::ServiceLogin login;
    login.user = DatabaseLocation::adminUser();
    FbServices::ValidationReport rapport;
    {
        AttenteGuard attente(TFenetreAttente::Maj,
                             QStringLiteral("Vérification de la base de données, veuillez patienter..."));
        try {
            rapport = FbServices::validate(login, base);
        } catch (const EDatabaseError& e) {
            // Another program opened the database meanwhile: the next start finds it alone.
            qWarning("Vérification de la base après un arrêt : %s", qPrintable(e.message()));
            return;
        }
        // Only what a stop in the middle of a write leaves (pages taken and never used, a page
        // split half linked): the database is made again from a backup of itself, whole.
        QString raison;
        if (rapport.errors == 0 && rapport.warnings > 0 && !ReconstruireBase(base, &raison))
            qWarning("Reconstruction de la base après un arrêt : %s", qPrintable(raison));
    }
    for (const QString& m : marques.abandonnees)
        QFile::remove(m);
    if (rapport.errors > 0)
        MessageDlgErreur(kMsgDommages.arg(
            QStringLiteral("%1 erreur(s), %2 avertissement(s)").arg(rapport.errors).arg(rapport.warnings),
            AdresseContactBrevalis()));
}
