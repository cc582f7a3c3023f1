#include "common/core/DemarrageCommun.h"

#include "common/core/MessageDlg.h"
#include "common/core/VersionBrevalis.h"
#include "platform/os/WorkFolder.h"
#include "vendorlib/download/TelechargementVersion.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>

bool EcranSuffisant(const QSize& taille) {
    if (taille.width() >= 1024 && taille.height() >= 600)
        return true;
    MessageDlgErreur(QStringLiteral("Les propriétés de l'écran doivent être au minimum de 1024 * 600"));
    return false;
}

bool LibelleVersionValide(const QString& ligne) {
    static const QRegularExpression libelle(QStringLiteral("^[0-9]{4}-Update-[0-9]+(\\.[0-9]+)+$"));
    return libelle.match(ligne).hasMatch();
}

FichierVersion LireFichierVersion() {
    FichierVersion v;
    QFile fichier(WorkFolder::file(QStringLiteral("version2.txt")));
    if (!fichier.open(QIODevice::ReadOnly))
        return v; // no file: no version
    // One byte more than the cap tells a file past it without reading the rest.
    const QByteArray octets = fichier.read(kTailleMaxFichierVersion + 1);
    if (octets.size() > kTailleMaxFichierVersion)
        return v;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texte = utf8(octets);
    if (utf8.hasError())
        return v; // not a text file
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    const QString premiere = lignes.value(0).trimmed();
    if (!LibelleVersionValide(premiere))
        return v;
    v.valide = true;
    v.derniereVersion = premiere;
    v.nomInstalleur = lignes.value(1).trimmed();
    return v;
}

bool NouvelleVersionDisponible(const FichierVersion& version) {
    return version.valide && version.derniereVersion != kVersionBrevalis;
}

QStringList DossiersDocuments() {
    return {QStringLiteral("Devis"),
            QStringLiteral("Factures"),
            QStringLiteral("Avoirs"),
            QStringLiteral("Acomptes"),
            QStringLiteral("Avoirs Acomptes"),
            QStringLiteral("Résultats"),
            QStringLiteral("Contacts"),
            QStringLiteral("Sauvegarde"),
            QStringLiteral("Bons de commandes"),
            QStringLiteral("Commandes Fournisseurs"),
            QStringLiteral("Exports Excel")};
}

void CompleterDossiersDocuments(const QStringList& noms) {
    auto s = UserSettings::open();
    if (!s || s->status() != QSettings::NoError)
        return;
    s->beginGroup(QStringLiteral("Chemins"));
    const qsizetype n = s->childKeys().size();
    if (n == noms.size())
        return;
    for (const QString& cle : noms) {
        if (n == 0 || s->value(cle).toString().isEmpty())
            s->setValue(cle, WorkFolder::path());
    }
    s->endGroup();
    s->sync();
}
