#pragma once
#include "common/core/VersionBrevalis.h"

#include <QSize>
#include <QString>
#include <functional>

// The start-up of Brevalis_SAP: everything that happens before its main window exists, in a
// fixed order, and the end of the run. The windows it shows come from the companion's windows;
// the program's main() hands them over as the functions below (an empty one is skipped).
namespace sap {

inline const QString kTitreCompagnon =
    QStringLiteral("Brevalis ME [Altora+ ") + kVersionBrevalis + QStringLiteral("]");

struct FenetresDemarrageCompagnon {
    // The screen's size in pixels.
    std::function<QSize()> tailleEcran;
    // The application password; true when accepted.
    std::function<bool()> connexion;
    // Creates the main window, runs the message loop until it closes and gives the exit code.
    std::function<int()> fenetrePrincipale;
};

// The whole sequence; the program's exit code (0 when it ended for an update to make through the
// main program). One companion at a time: its lock, held for the run, also tells the main program
// that it runs. The objects it made are in the application context, which the caller frees.
int DemarrerBrevalisSAP(const FenetresDemarrageCompagnon& fenetres);

// Closes and reopens the company record; a failure is told with its own message and the start
// goes on.
void OuvertureApplication();

// The database the start-up opens: the main program's, where its settings "Version/Data" put it
// (a folder or the file itself), as written, never turned into capitals (DatabaseLocation).
QString cheminBDD();

// The main program runs (its lock is held): the error box tells `refus` and true comes back.
// Requests are created, opened, sent and followed, and appointments invoiced, only while it does
// not.
bool GestionEnCours(const QString& refus);

} // namespace sap
