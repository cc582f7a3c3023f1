#include "mainwindow/core/FichiersPrincipale.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString fpDossier(QString dossier) {
    if (!dossier.isEmpty() && !dossier.endsWith(QLatin1Char('/')) && !dossier.endsWith(QLatin1Char('\\')))
        dossier += QLatin1Char('/');
    return dossier;
}

// The extension with its dot, or empty when the name has none.
std::pair<QString, QString> fpDecouper(const QString& nom) {
    const int point = nom.lastIndexOf(QLatin1Char('.'));
    if (point <= 0)
        return {nom, QString()};
    return {nom.left(point), nom.mid(point)};
}
} // namespace

QString NomFichierUnique(const QString& dossier, const QString& nom, bool ecraser) {
    const QString d = fpDossier(dossier);
    if (ecraser || !QFileInfo::exists(d + nom))
        return d + nom;
    const auto [base, extension] = fpDecouper(nom);
    for (int n = 1;; ++n) {
        const QString chemin =
            d + base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + extension;
        if (!QFileInfo::exists(chemin))
            return chemin;
    }
}

QString DossierTempMail() {
    const QString dossier = fpDossier(QDir::tempPath()) + QStringLiteral("MailBrevalis/");
    QDir().mkpath(dossier);
    return dossier;
}

QString NomFichierUniqueMail(const QString& nom) {
    return QFileInfo(NomFichierUnique(DossierTempMail(), nom, false)).fileName();
}
