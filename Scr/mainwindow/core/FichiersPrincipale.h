#pragma once
#include <QString>

// File names that never overwrite a file already there, and the folder of mail attachments.

// The full path to write "nom" in "dossier": folder + name when overwriting or when free;
// otherwise base + "(n)" + extension with the first n from 1 that is free.
QString NomFichierUnique(const QString& dossier, const QString& nom, bool ecraser);

// The folder of mail attachments, the user's temporary folder followed by "MailBrevalis/",
// created when missing; with a trailing separator.
QString DossierTempMail();

// A name, not a path, that does not exist yet in the attachments folder.
QString NomFichierUniqueMail(const QString& nom);
