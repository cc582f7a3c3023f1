#include "common/core/ServicesSysteme.h"

#include "common/core/MessageDlg.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/ProgramLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkInformation>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <cerrno>

namespace {
int codeWindowsDepuisErrno(int e) {
    switch (e) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EACCES:
    case EPERM:
        return 5;
    case ENOMEM:
        return 8;
    case EROFS:
        return 19;
    case ENXIO:
    case ENODEV:
        return 21;
    case EBUSY:
    case ETXTBSY:
        return 32;
    case ENOSPC:
        return 112;
    case EIO:
        return 1392;
    default:
        return e;
    }
}
} // namespace

namespace {
// Host and port of the configured database server, when the database is reached through one
// ("host:path" or "host/port:path").
bool serveurBaseDonnees(QString& hote, quint16& port) {
    const QString lieu = DatabaseLocation::location();
    if (!FbDriver::isRemote(lieu))
        return false;
    QString h = lieu.left(lieu.indexOf(QLatin1Char(':')));
    port = 3050;
    const qsizetype barre = h.indexOf(QLatin1Char('/'));
    if (barre >= 0) {
        port = quint16(h.mid(barre + 1).toUInt());
        h = h.left(barre);
    }
    hote = h;
    return !hote.isEmpty();
}
} // namespace

bool ServiceStart(const QString& machine, const QString& service) {
    Q_UNUSED(machine);
    Q_UNUSED(service);
    QString hote;
    quint16 port = 0;
    if (!serveurBaseDonnees(hote, port))
        return false;
    QTcpSocket s;
    s.connectToHost(hote, port);
    return s.waitForConnected(3000);
}

void DemarrerServiceFirebird() {}

bool processExists(const QString& executable) {
    return ProgramLock::isHeld(executable);
}

bool IsConnectedToInternet(quint32& flags) {
    flags = 0;
    if (AppContext.internetState)
        return *AppContext.internetState;
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* info = QNetworkInformation::instance();
    // Without a backend the state cannot be known: let the online operation try and report.
    if (!info)
        return true;
    const auto r = info->reachability();
    return r == QNetworkInformation::Reachability::Online || r == QNetworkInformation::Reachability::Unknown;
}

bool IsNetConnect(const QString& message) {
    quint32 flags = 7;
    if (!IsConnectedToInternet(flags)) {
        MessageDlgErreur(message);
        return false;
    }
    return true;
}

QString MessageErreurSysteme() {
    return MessageErreurSysteme(codeWindowsDepuisErrno(errno));
}

QString MessageErreurSysteme(int code) {
    QString texte;
    switch (code) {
    case 2:
        texte = QStringLiteral("File Not Found");
        break;
    case 3:
        texte = QStringLiteral("Path Not Found");
        break;
    case 5:
        texte = QStringLiteral("Access Denied");
        break;
    case 8:
        texte = QStringLiteral("Insufficient Memory");
        break;
    case 19:
        texte = QStringLiteral("Media Is Write Protected");
        break;
    case 21:
        texte = QStringLiteral("Device Not Ready");
        break;
    case 32:
    case 33:
        texte = QStringLiteral("File In Use");
        break;
    case 39:
    case 112:
        texte = QStringLiteral("Disk Full");
        break;
    case 276:
    case 1005:
    case 1392:
    case 1393:
        texte = QStringLiteral("Corrupt File Or Disk");
        break;
    case 1009:
    case 1358:
        texte = QStringLiteral("Corrupt Registry");
        break;
    case 1150:
        texte = QStringLiteral("Windows Version Incorrect");
        break;
    case 1151:
        texte = QStringLiteral("Not A Windows Or MSDos Program");
        break;
    default:
        texte = QStringLiteral("General Failure");
    }
    return QStringLiteral("[Error:") + QString::number(code) + QStringLiteral("] ") + texte;
}

void Temporisation(int ms) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        const qint64 ecoule = t.elapsed();
        QCoreApplication::processEvents();
        QThread::msleep(1);
        if (ms <= 0 || ecoule >= ms)
            break;
    }
}

bool AdresseAutorisee(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("http") || schema == QLatin1String("https"))
        return !url.host().isEmpty();
    if (schema == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}
