#include "common/core/LogTaches.h"

#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"

#include <QFile>

namespace {
bool logAppendLine(const QString& fichier, const QString& ligne) {
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Lines end with CR LF, as the logs have always been written.
    const QByteArray data = ligne.toLocal8Bit() + "\r\n";
    const bool ok = f.write(data) == data.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}
} // namespace

bool LogLineArticle(const QString& fichier, const QString& ligne) {
    return logAppendLine(fichier, ligne);
}

bool LogLineDate(const QString& message, const QString& fichier) {
    const QDateTime now = Clock::now();
    const QString stamp =
        QStringLiteral("[") + now.toString(QStringLiteral("yyyyMMdd-hhmmss")) + QStringLiteral("] - ");
    return logAppendLine(fichier, stamp + message);
}

void SupprimerFichier(const QString& fichier) {
    if (QFile::exists(fichier))
        QFile::remove(fichier);
}

void Trace(const QString& message) {
    if (!WModeTrace)
        return;
    if (WFichierTrace.isEmpty())
        WFichierTrace = WorkFolder::file(QStringLiteral("debug.log"));
    LogLineDate(message, WFichierTrace);
}

QString NomLogTache(const QString& nomTache, const QDateTime& moment) {
    const QDateTime m = moment.isValid() ? moment : Clock::now();
    return WorkFolder::file(nomTache + QLatin1Char('-') + m.toString(QStringLiteral("yyyyMMdd")) +
                            QLatin1Char('-') + m.toString(QStringLiteral("hhmmss")) + QStringLiteral(".log"));
}
