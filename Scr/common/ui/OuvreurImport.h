#pragma once

// The take-over of an older edition's data, opened by its callers (the main window's "Dossier"
// menu, the first step of the set-up wizard) through the opener "ImportAncienneVersion" with
// this request: OuvrirFenetre("ImportAncienneVersion", appel, this). After a complete take-over
// the user has been told and the program asked to end; the caller closes what it shows.
struct AppelImportAncienneVersion {
    bool altora = false;    // the upper edition; the entry edition (Vintra) otherwise
    bool assistant = false; // from the set-up wizard: the connection box tells the error's message
    bool importe = false;   // set when the data were taken over
};
