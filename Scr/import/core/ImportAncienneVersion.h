#pragma once
#include <QString>

class IAttenteImport;
namespace FbDriver {
class FbConnection;
}

// The two older editions whose data the program takes over, each from a database of its own.
enum class EditionAncienne { Vintra, Altora };
// "Vintra" or "Altora", as the messages name them.
QString NomEdition(EditionAncienne edition);

// What a complete take-over leaves: the rows skipped and the log of their errors.
struct ResultatImport {
    int refus = 0;
    QString journal; // "log_import_vintra-…" in the work folder; written only when a row was skipped
    // The application password was of a former kind, which nothing can check: left out, the
    // user sets it again.
    bool motDePasseNonRepris = false;
};

// Replaces the current data by the older edition's, all or nothing: the purge of the current
// data (PURGE_DATA_IMPORT) and the table copy of the edition (MImportBrvME.h) run in one
// transaction of the principal connection, committed after the last step. Then
// WDonneesImportees is set: the program must be started again. Any error rolls everything back,
// puts the company name of ParamEnt back and raises (EImportInterrompu for an error of the copy);
// the current data are then as before. The wait window shows the progress from the purge on.
ResultatImport ImportAncienneVersion(EditionAncienne edition, FbDriver::FbConnection& source,
                                     IAttenteImport& attente);
