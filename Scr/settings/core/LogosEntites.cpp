/*
 * Holds logo changes per trading name in memory, with new pictures in a temporary folder, until
 * the caller applies or drops them. NouveauFichier gives a path to fill, Fixer records it, and
 * Apercu looks at the staged state before the disk. Appliquer writes or deletes the real files and
 * ends by calling Abandonner, so both ways out empty the map.
 */
#include "settings/core/LogosEntites.h"

#include "common/core/UCommun.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

TLogosEntites::TLogosEntites() = default;
TLogosEntites::~TLogosEntites() = default;

QString TLogosEntites::NouveauFichier() {
    if (!dossier_) {
        // Owner-only, removed with everything in it when the module goes.
        dossier_ =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brevalis-logos-XXXXXX"));
        if (!dossier_->isValid()) {
            // Dropped so that the next call tries again to create the folder; this caller gets an
            // empty name.
            dossier_.reset();
            return {};
        }
    }
    // The counter goes up before use and is not reset, so the first name is logo1.jpg and a later
    // picture cannot overwrite one already staged.
    return dossier_->filePath(QStringLiteral("logo%1.jpg").arg(++suivant_));
}

TLogosEntites::Changement TLogosEntites::Etat(const QString& raisonSociale) const {
    const auto it = changements_.find(raisonSociale);
    return it == changements_.end() ? Changement{} : it->second;
}

void TLogosEntites::Fixer(const QString& raisonSociale, const Changement& changement) {
    if (changement.sorte == Changement::Sorte::Aucun)
        changements_.erase(raisonSociale);
    else
        changements_[raisonSociale] = changement;
}

QString TLogosEntites::Apercu(const QString& raisonSociale) const {
    const Changement c = Etat(raisonSociale);
    if (c.sorte == Changement::Sorte::Nouveau)
        return c.fichier;
    if (c.sorte == Changement::Sorte::Supprime || raisonSociale.isEmpty())
        return {};
    const QString logo = CheminLogoEntite(raisonSociale);
    return !logo.isEmpty() && QFile::exists(logo) ? logo : QString();
}

QStringList TLogosEntites::Appliquer(const QStringList& entitesEnregistrees) {
    QStringList echecs;
    for (const auto& [nom, c] : changements_) {
        // An empty name would be the company's own logo.
        const QString logo = nom.isEmpty() ? QString() : CheminLogoEntite(nom);
        if (logo.isEmpty() || !entitesEnregistrees.contains(nom))
            continue;
        if (c.sorte == Changement::Sorte::Supprime) {
            if (QFile::exists(logo) && !QFile::remove(logo))
                echecs << nom;
            continue;
        }
        // Written beside the logo, then renamed over it: no half-written logo, no copy left.
        QFile source(c.fichier);
        QSaveFile cible(logo);
        if (!source.open(QIODevice::ReadOnly) || !cible.open(QIODevice::WriteOnly) ||
            cible.write(source.readAll()) < 0 || !cible.commit())
            echecs << nom;
    }
    // Also runs after failures: the staged copies of the names in echecs are deleted too, so those
    // changes have to be staged again.
    Abandonner();
    return echecs;
}

void TLogosEntites::Abandonner() {
    for (const auto& [nom, c] : changements_)
        if (c.sorte == Changement::Sorte::Nouveau)
            QFile::remove(c.fichier);
    changements_.clear();
}
