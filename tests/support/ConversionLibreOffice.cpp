/*
 * Runs soffice as a child process and works out the output path from the source name.
 */
#include "support/ConversionLibreOffice.h"

#include <QFileInfo>
#include <QProcess>

QString ConvertirParLibreOffice(const QString& source, const QString& format) {
    const QFileInfo info(source);
    const QString dossier = info.absolutePath();
    QProcess lo;
    lo.start(QStringLiteral("soffice"),
             {QStringLiteral("-env:UserInstallation=file://") + dossier + QStringLiteral("/lo"),
              QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
              QStringLiteral("--outdir"), dossier, source});
    if (!lo.waitForFinished(180000))
        return {};
    // Only the last suffix is replaced: a.b.xls converted to xlsx gives a.b.xlsx in the same
    // folder.
    return dossier + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + format;
}
