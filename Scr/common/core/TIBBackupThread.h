#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QThread>
#include <optional>

// The worker threads of backup and restore. Each runs one job through the database engine's
// service manager with a service attachment of its own, and touches no dataset of the program;
// the window thread starts it, waits in Attendre() behind its waiting window, then reads the
// outcome. A thread object never frees itself.
class TIBServiceThread : public QThread {
    Q_OBJECT
public:
    int FacteurBlocage = 0; // blocking factor given to the backup service; 0: the service's default
    QStringList Messages;   // the job's verbose output, one line per entry
    bool Verbeux = true;    // ask the engine for that output (a backup without it is quicker)
    QString Repertoire;     // backup: folder of the backup file
    QString Base;           // the database: a path, or "host:path" for a database server
    QString Utilisateur;    // server account
    QString MotDePasse;     // its password (used with a database server only)
    int NbVolumes = 0;      // number of additional backup files
    int TailleVolume = 0;   // size of each backup file in kilobytes
    bool Resultat = false;  // true when the job ended without an error
    QString Version;        // the version label put into backup file names
    QString Prefixe;        // what backup file names start with; empty: the database's name
    QString NomFichier;     // backup: the file written, without folder; restore: the file read
    QString Erreur;         // the reason of a failure, in French, naming the file concerned
    QString ErreurMoteur;   // the engine's own text of it

    // Empties every field; the account becomes "SYSDBA".
    void Init();
    // Starts the job below normal priority (the thread was created suspended).
    void Resume();
    // Waits for the end of the job; windows are repainted meanwhile but take no input.
    void Attendre();

protected:
    void run() override;
    virtual void Executer() = 0;
    // The file a failure of the job concerns first (the backup written, the database restored).
    virtual QString FichierConcerne() const = 0;
};

class TIBBackupThread : public TIBServiceThread {
    Q_OBJECT
public:
    // The file names of the backup: the first (".fbk") then the further volumes (".gbk"), from
    // the folder, the prefix (the database name), the version and one moment.
    QStringList NomsFichiers(const QDateTime& moment) const;

protected:
    // Backs Base up into the files, each written to the disk and given the SHA-256 of its bytes
    // in a file of its own beside it ("<backup>.sha256", as sha256sum writes it); a backup that
    // fails leaves none of its files.
    void Executer() override;
    QString FichierConcerne() const override;

private:
    QStringList chemins_; // the files of the backup, folder included
};

class TIBRestoreThread : public TIBServiceThread {
    Q_OBJECT
protected:
    // Restores NomFichier into Base, which must not exist yet: a restore never writes over a
    // database file. A backup the engine cannot read to its end fails the job.
    void Executer() override;
    QString FichierConcerne() const override;
};

// The SHA-256 of a backup's bytes, as the backup recorded it beside the file: true when the
// file's bytes still give it, false when they differ (the file cut or altered), none when the
// backup has no record of it (a backup of another program or of an earlier version).
std::optional<bool> EmpreinteSauvegardeConforme(const QString& fichier);
// The file that holds it.
QString FichierEmpreinteSauvegarde(const QString& fichier);

// Gives a file made beside the database (a backup, a restored database) the database file's own
// permission bits: a file of the engine's making carries the process's default ones, which may
// let other users of the machine read the data. With creer, the file is made empty when it does
// not exist (never through a symbolic link). False when the database or the file cannot be
// reached. The database is a local file.
bool DonnerDroitsBase(const QString& base, const QString& fichier, bool creer = false);
