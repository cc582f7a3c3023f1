#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// The update's installer: the backup and restore of the database before it, its download with
// the check of its signature, and the hand-over to it.

// Backs the database up into the work folder (waiting window "Etape 1 avant téléchargement....");
// true with the backup's file name when it succeeded.
bool SauvegardeAvantMiseAJour(QString& nomFichier);
// Rebuilds the database from that backup of the work folder (waiting window "Etape 2 avant
// téléchargement...."), the database being replaced only once the rebuilt one is checked; true
// when it succeeded, the database then as it was on failure.
bool RestaurationAvantMiseAJour(const QString& nomFichier);
// Both, in that order; on failure the user is told that the update is not downloaded, and false
// comes back.
bool SauvegardeEtRestaurationAvantMiseAJour();

// The installer's base name of the version file: letters, digits, ".", "_" and "-", 1 to 64 of
// them, and never ".." (so that it names one file of the download folder and nothing else).
bool NomInstalleurValide(const QString& nom);
// https://<vendor web site>/telecharger/<name>.exe
QString UrlInstalleur(const QString& nom);
// The Ed25519 public key the installers are signed with: the setting "Editeur/CleMiseAJour"
// (base64) of the user settings, the maker's key when absent or unreadable.
QByteArray ClePubliqueMiseAJour();
// True when signature is a detached Ed25519 signature of contenu by that key.
bool SignatureValide(const QByteArray& contenu, const QByteArray& signature, const QByteArray& clePublique);

// Echec: the server answered with an error or with no valid installer; Injoignable: no answer
// (no connection, server unreachable, time-out); AvecErreurs: received but not written whole.
enum class IssueTelechargement { Reussi, Arrete, Echec, SignatureInvalide, Injoignable, AvecErreurs };
struct Telechargement {
    IssueTelechargement issue = IssueTelechargement::Echec;
    QString fichier; // the installer in the work folder, when Reussi
};
// Progress of the download: bytes received, total announced (0: unknown), elapsed seconds;
// false stops the download.
using ProgressionTelechargement = std::function<bool(qint64 recus, qint64 total, double secondes)>;
// Downloads the installer and its signature (the installer's file name + ".sig") into private
// temporary files of the work folder; only an installer whose signature verifies becomes
// "<name>.exe" there. Whatever fails, nothing of the download is left behind.
Telechargement TelechargerInstalleur(const QString& nom, const ProgressionTelechargement& progression = {});

// Starts the installer by its path, without a shell, on Windows; elsewhere the user is told where
// it is, to install by hand.
void LancerInstalleur(const QString& chemin);

// The text the user is told at the end of a download.
QString MessageFinTelechargement(IssueTelechargement issue);
// The download of the installer named in the version file (WNomInstalleur), then its end text in
// the information box; true with the installer's path when it succeeded.
bool TelechargerMiseAJour(QString& installeur, const ProgressionTelechargement& progression = {});
