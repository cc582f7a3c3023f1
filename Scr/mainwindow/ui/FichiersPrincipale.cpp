#include "mainwindow/ui/FichiersPrincipale.h"

#include "common/ui/ExporterPDF.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString fpDossier(QString dossier) {
    if (!dossier.isEmpty() && !dossier.endsWith(QLatin1Char('/')) && !dossier.endsWith(QLatin1Char('\\')))
        dossier += QLatin1Char('/');
    return dossier;
}

} // namespace

QString DossierTempMail() {
    const QString dossier = fpDossier(QDir::tempPath()) + QStringLiteral("MailBrevalis/");
    QDir().mkpath(dossier);
    return dossier;
}

QString NomFichierUniqueMail(const QString& nom) {
    return QFileInfo(NomFichierUnique(DossierTempMail(), nom, false)).fileName();
}
