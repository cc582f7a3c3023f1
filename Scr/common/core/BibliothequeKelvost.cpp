#include "common/core/BibliothequeKelvost.h"

#include "common/core/ParamEditeur.h"
#include "platform/context/ApplicationContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace BibliothequeKelvost {

QString chemin() {
    const QString dossier = AppContext.kelvostFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                               : AppContext.kelvostFolder;
#ifdef Q_OS_WIN
    const QString nom = QStringLiteral("kelvost.dll");
#else
    const QString nom = QStringLiteral("libKelvost.so");
#endif
    return QDir(QDir(dossier).absolutePath()).filePath(nom);
}

Export charger(const char* nomExport) {
    Export e;
    // Only the exact file: a missing one must not send the loader looking elsewhere.
    const QString fichier = chemin();
    if (!QFileInfo::exists(fichier))
        return e;
    QLibrary bibliotheque(fichier); // its destructor leaves the library loaded
    if (!bibliotheque.load())
        return e;
    e.bibliothequeChargee = true;
    e.fonction = bibliotheque.resolve(nomExport);
    return e;
}

QString messageFichierManquant() {
    return QStringLiteral("Un fichier système est manquant, veuillez contacter Brevalis à ") +
           AdresseContactBrevalis() + QStringLiteral(", l'application va se fermer");
}

} // namespace BibliothequeKelvost
