#pragma once
#include <QString>
#include <functional>

// The backup of the database that both programs make (the main program from its menu and at its
// close, the companion at each close): the whole database into the settings' backup folder
// (created when missing), behind the waiting window "Sauvegarde en cours....", a signal held back
// until it ends, the file given the database's permissions; then its SAUVEGARDE row and
// SVG_DATE_DERN_SVG in one transaction, only after a good backup, the general settings refreshed.
// Every outcome is told to the user.

// What differs from one program to the other.
struct OptionsSauvegarde {
    // The start of the file's name, before the version ("FACTDEV-SAP"); empty: the database's name.
    QString prefixeFichier;
    // VERSION_APP and VERSION_MOT of the history row: the restore takes back only its own program's.
    QString libelleHistorique;
    // The error texts of a failed backup and of a history that could not be written, from the
    // reason (the engine's or the database's).
    std::function<QString(const QString& raison)> texteEchecSauvegarde;
    std::function<QString(const QString& raison)> texteEchecHistorique;
};

enum class IssueSauvegarde {
    Faite,             // file, row and date written
    DossierImpossible, // the folder is missing and cannot be made: nothing written
    EchecSauvegarde,   // the backup failed: no file, no row, the date unchanged
    EchecHistorique,   // the file is kept, its row and the date are not written
};

IssueSauvegarde SauvegarderBase(const OptionsSauvegarde& options);
