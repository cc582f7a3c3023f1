#pragma once
#include <QString>
#include <optional>

// The user's attached files, referenced in place: a row of DOCUMENTS names a folder (CHEMIN,
// ending with a separator) and a plain file name in it (FICHIER). The program never copies nor
// moves them; it opens a plain document with the desktop's program for it and, when asked,
// deletes that path alone.

// The folder a chosen file lies in, as CHEMIN stores it: its canonical form (links resolved)
// with the system's separators and one ending separator.
QString DossierDocument(const QString& fichierChoisi);
// A folder chosen for the scans' files, as CHEMIN stores it: the same form, from the folder
// itself (its own path when it does not exist, or no longer).
QString DossierSauvegarde(const QString& dossierChoisi);
// CHEMIN followed by FICHIER, the file of a row (a CHEMIN without its ending separator, as an
// older edition may have stored it, is read as the folder it names).
QString CheminDocument(const QString& chemin, const QString& fichier);
// Why the row's file cannot be opened, in French; none when it is an existing plain document.
// Refused: a FICHIER that is not a plain name (a separator, "." or ".."), a missing file, a
// folder, a symbolic link, a program or a desktop launcher.
std::optional<QString> RaisonDocumentNonOuvrable(const QString& chemin, const QString& fichier);
// Deletes the row's file: that path alone, a symbolic link itself and never what it leads to,
// never a folder. False when there is nothing of that name to delete or it cannot be deleted.
bool SupprimerFichierDocument(const QString& chemin, const QString& fichier);
