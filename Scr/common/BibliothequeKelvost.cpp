/*
 * Locates a shared library beside the executable, or in a folder forced for tests, loads it and
 * resolves one export by name. The result tells a library that could not be loaded from one that
 * loaded without the requested function.
 */
#include "common/BibliothequeKelvost.h"

#include "common/ParamEditeur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace BibliothequeKelvost {

namespace {
QString& dossierForce() {
    static QString dossier;
    return dossier;
}
} // namespace

QString chemin() {
    const QString dossier =
        dossierForce().isEmpty() ? QCoreApplication::applicationDirPath() : dossierForce();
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
    // Null when the library lacks this export; bibliothequeChargee is already true by then, which
    // keeps the two failures distinct.
    e.fonction = bibliotheque.resolve(nomExport);
    return e;
}

QString messageFichierManquant() {
    return QStringLiteral("Un fichier système est manquant, veuillez contacter Brevalis à ") +
           AdresseContactBrevalis() + QStringLiteral(", l'application va se fermer");
}

// An empty folder brings back the executable's own folder.
void definirDossierPourTests(const QString& dossier) {
    dossierForce() = dossier;
}

} // namespace BibliothequeKelvost
