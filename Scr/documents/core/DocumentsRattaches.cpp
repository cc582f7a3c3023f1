#include "documents/core/DocumentsRattaches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

bool NomSimple(const QString& fichier) {
    return !fichier.isEmpty() && fichier != QLatin1String(".") && fichier != QLatin1String("..") &&
           !fichier.contains(u'/') && !fichier.contains(u'\\');
}

bool Programme(const QFileInfo& f) {
    static const QStringList programmes = {
        QStringLiteral("desktop"),  QStringLiteral("exe"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("com"),      QStringLiteral("msi"), QStringLiteral("sh"),  QStringLiteral("run"),
        QStringLiteral("appimage"), QStringLiteral("jar"), QStringLiteral("lnk"), QStringLiteral("scr"),
        QStringLiteral("ps1"),      QStringLiteral("vbs"), QStringLiteral("pif"), QStringLiteral("url")};
    return f.isExecutable() || programmes.contains(f.suffix().toLower());
}

} // namespace

namespace {
QString FormeDossier(QString canonique, const QString& absolu) {
    if (canonique.isEmpty())
        canonique = absolu;
    canonique = QDir::toNativeSeparators(canonique);
    if (!canonique.endsWith(QDir::separator()))
        canonique += QDir::separator();
    return canonique;
}
} // namespace

QString DossierDocument(const QString& fichierChoisi) {
    const QFileInfo f(fichierChoisi);
    return FormeDossier(f.absoluteDir().canonicalPath(), f.absolutePath());
}

QString DossierSauvegarde(const QString& dossierChoisi) {
    const QFileInfo f(dossierChoisi);
    return FormeDossier(f.canonicalFilePath(), f.absoluteFilePath());
}

QString CheminDocument(const QString& chemin, const QString& fichier) {
    const QString dossier = QDir::fromNativeSeparators(chemin);
    if (dossier.isEmpty() || dossier.endsWith(u'/'))
        return dossier + fichier;
    return dossier + u'/' + fichier;
}

std::optional<QString> RaisonDocumentNonOuvrable(const QString& chemin, const QString& fichier) {
    if (!NomSimple(fichier))
        return QStringLiteral("Le nom du fichier enregistré n'est pas un simple nom de fichier : il n'est "
                              "pas ouvert");
    const QFileInfo f(CheminDocument(chemin, fichier));
    if (f.isSymLink())
        return QStringLiteral("Ce fichier est un lien symbolique : il n'est pas ouvert");
    if (!f.exists())
        return QStringLiteral("Le fichier n'existe pas ou son dossier n'est pas accessible");
    if (f.isDir())
        return QStringLiteral("Ce chemin désigne un dossier et non un fichier");
    if (!f.isFile())
        return QStringLiteral("Ce chemin ne désigne pas un fichier ordinaire : il n'est pas ouvert");
    if (Programme(f))
        return QStringLiteral("Ce fichier est un programme : il n'est pas ouvert");
    return std::nullopt;
}

bool SupprimerFichierDocument(const QString& chemin, const QString& fichier) {
    if (!NomSimple(fichier))
        return false;
    const QString p = CheminDocument(chemin, fichier);
    const QFileInfo f(p);
    // QFile::remove unlinks a symbolic link itself; a folder is never removed.
    if (f.isSymLink())
        return QFile::remove(p);
    if (!f.exists() || f.isDir())
        return false;
    return QFile::remove(p);
}
