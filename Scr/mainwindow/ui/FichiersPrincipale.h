#pragma once
#include <QString>

// The folder of mail attachments and the names that never overwrite a file already there (the
// full paths are NomFichierUnique of common/ui/ExporterPDF.h).

// The folder of mail attachments, the user's temporary folder followed by "MailBrevalis/",
// created when missing; with a trailing separator.
QString DossierTempMail();

// A name, not a path, that does not exist yet in the attachments folder.
QString NomFichierUniqueMail(const QString& nom);
