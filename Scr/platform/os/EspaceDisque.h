#pragma once
#include <QString>

// A write that met a full disk, told the same way wherever it happens: the database engine's
// write, a backup, a workbook, a document file.

// True when an error's text (the engine's, a library's, the system's) tells that the disk or
// the file system had no room left.
bool DisquePlein(const QString& texte);
// True for the system's own error number of a full disk (ENOSPC, or the quota's EDQUOT).
bool DisquePlein(int erreurSysteme);
// "L'espace disque est insuffisant pour écrire le fichier « … » : libérez de la place sur le
// disque, puis recommencez." for the file concerned (its folder when the file is not known).
QString MessageDisquePlein(const QString& fichier);
