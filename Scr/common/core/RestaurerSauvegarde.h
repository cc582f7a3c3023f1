#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace FbDriver {
class FbConnection;
}

// Restoring the database from a backup file, the backup history kept in SAUVEGARDE, and the
// removal of backup files.

// The program's label in the history rows it writes (VERSION_APP, VERSION_MOT) and the version
// label put into backup file names.
inline const QString kLibelleHistoriqueSauvegarde = QStringLiteral("Altora +-2024-Update-3.08");
inline const QString kVersionSauvegarde = QStringLiteral("2024-Update-3.08");

// One SAUVEGARDE row.
struct TLigneSauvegarde {
    int ID = 0;
    QDateTime DATE_SVG;
    QDateTime DATE_REST;
    QString CHEMIN;
    QString NOM_FIC;
    QString VERSION_APP;
    QString VERSION_MOT;
};

// An attachment of its own to the program's database (the administrator account on a server).
std::unique_ptr<FbDriver::FbConnection> AttacherBaseSauvegarde();

// Every history row, newest DATE_SVG first.
QList<TLigneSauvegarde> LireHistoriqueSauvegardes(FbDriver::FbConnection& db);

// Restores the database from the backup "dossier + fichier" and records the restore. idHisto is
// the SAUVEGARDE row the backup was chosen from, 0 for a file chosen on disk. The program's
// connections are closed meanwhile and opened again at the end (every open one, or what the
// application context's closeConnections and openConnections do). The backup is restored into a
// new file beside the database with the database's permissions, checked to be this program's
// database (VerifierBaseProgramme: anything else is refused) and whole (the engine's validation of
// every page, then VerifierStructureBase: a backup cut short is refused), given the history of the live
// database (so that it lists every backup, this one included), written to the disk, and only
// then put in the database's place; on any failure the database stays as it was. A backup whose
// bytes no longer give the SHA-256 recorded beside it is restored only when the user confirms it
// (EmpreinteSauvegardeConforme); one without a record (another program's, an older one) is
// restored as it is, after the same checks. After a
// restore the program ends, so that nothing read from the former database lives on. The outcome
// is told to the user, and so is a server's password that cannot be read.
void RestaurerSauvegarde(int idHisto, const QString& dossier, const QString& fichier);

// The same restore of a backup file the program has just made, with neither question nor message:
// false when it failed or another workstation is connected, the database then as it was.
bool RestaurerSansQuestion(const QString& chemin);
// The local database made again from a backup of itself, with neither question nor message nor
// record of a restore (what a run cut short left in its pages goes with the old file): false,
// with the reason, when it could not be done, the database then as it was. Nobody else may have
// the database open.
bool ReconstruireBase(const QString& base, QString* raison = nullptr);
// What a restore cut short (the program killed, a power cut) may have left beside a local
// database, set right before the database is opened at start-up: the partly restored file
// ("<database>.restauration") is removed; the former database kept during the swap
// ("<database>.avant-restauration") takes its name back when the database itself is missing, and
// is removed when it is only a second name of the database. Raises EDatabaseError when the
// database cannot be put back (nothing is then to be created in its place).
void NettoyerRestaurationInterrompue(const QString& base);

// True for a file name of the form the program gives backups:
// "<database>-<version>-YYYYMMDD-HHNNSS.fbk", with no folder in it.
bool NomFichierSauvegardeValide(const QString& nomFic);

// Removes the backup file of a history row. Only a file with a backup's name lying directly in
// the configured backup folder is deleted. True when the file is gone (deleted now, or missing
// from a folder that is there); false otherwise, with the reason in raison; the caller keeps the
// row then.
bool SupprimerFichierSauvegarde(const QString& chemin, const QString& nomFic, QString* raison = nullptr);

// Deletes one history row in a transaction of its own.
void SupprimerLigneSauvegarde(FbDriver::FbConnection& db, int id);
