#pragma once
#include <QString>

struct ParamKelvost;

// The largest version file accepted: a body past it is read no further and the download fails.
// The file holds two short lines; anything that long is not one (a portal's page, a stray file).
inline constexpr qint64 kTailleMaxFichierVersion = 64 * 1024;

// Fetches the vendor's published version file into `fichier` (the work folder's "version2.txt"
// for both programs). The file is created, or emptied, before any traffic; the body is gathered
// in a temporary file beside it that replaces it only once the whole body arrived with a success
// status, so the file holds either the complete new content or nothing. False on every failure
// (file not creatable, connection, TLS, time-out, error status after the redirects, a body past
// kTailleMaxFichierVersion, write error);
// nothing is reported and no exception leaves.
bool TelechargerVersion(const QString& fichier, const ParamKelvost& param);

// The same with the vendor settings and the work folder's "version2.txt".
bool TelechargerVersion();
