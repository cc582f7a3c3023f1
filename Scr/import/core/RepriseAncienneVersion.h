#pragma once
#include "import/core/ImportAncienneVersion.h"

#include <QString>
#include <functional>
#include <memory>

class IAttenteImport;

// One take-over as its callers run it: the main window's "Dossier > Import vos données de la
// version Vintra" (or "Altora") and the first step of the set-up wizard.
struct DemandeReprise {
    EditionAncienne edition = EditionAncienne::Vintra;
    // The wizard's buttons add the error's own message to the connection-failure box.
    bool assistant = false;
    // The older edition's database (.gdb, .fdb) or its backup (.fbk); empty: nothing happens.
    QString fichier;
    // The wait window, shown from the purge to the end of the copy.
    std::function<std::unique_ptr<IAttenteImport>()> attente;
    // Shows the log of the rows that could not be taken over (TFrmMemoImport).
    std::function<void(const QString& journal)> voirErreurs;
};

// Opens the chosen file and checks it, refusing with its reason whatever is not a database of
// the edition (nothing is written then); asks the user's confirmation; takes the data over, all
// or nothing (ImportAncienneVersion); tells the outcome. After a complete take-over the user is
// told that the program ends, and it is asked to: true. False when nothing was changed.
bool ReprendreAncienneVersion(const DemandeReprise& demande);
