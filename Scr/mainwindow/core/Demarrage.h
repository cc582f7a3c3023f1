#pragma once
#include "common/core/DemarrageCommun.h"
#include "common/core/VersionBrevalis.h"

#include <QSize>
#include <QString>
#include <functional>

// The start-up and shut-down sequence of Brevalis_ME: everything that happens before the main
// window exists, in a fixed order, and the end of the run. The windows it shows belong to later
// folders; the program's main() hands them over as the functions below. An empty one is a window
// not there yet: its step is skipped (a first run without a wizard says so and ends).

inline const QString kTitreApplication =
    QStringLiteral("Brevalis ME [") + kEditionBrevalis + QStringLiteral("]");

struct FenetresDemarrage {
    // The screen's size in pixels.
    std::function<QSize()> tailleEcran;
    // The update download window; true when the installer was downloaded and checked, its path
    // in the argument.
    std::function<bool(QString& installeur)> telechargerMiseAJour;
    // "What's new ?" (TFrmNews), modal.
    std::function<void()> nouveautes;
    // The first-run set-up wizard, modal; true when it saved a company (or restored data).
    std::function<bool()> assistantParametrage;
    // "Information Service à la Personne" (TFrmMessageInfoSAP), modal.
    std::function<void()> messageInfoSAP;
    // The application password; true when accepted.
    std::function<bool()> connexion;
    // Creates the main window, runs the message loop until it closes and gives the exit code.
    std::function<int()> fenetrePrincipale;
};

// The whole sequence; the program's exit code. The settings objects and data modules it made are
// in the application context, which the caller frees.
int DemarrerBrevalisME(const FenetresDemarrage& fenetres);

// "A Propos > Mise à jour": the update check behind its waiting window, then whether a newer
// version exists; its download waits for the next start. A failed check has said why.
void MiseAJourSurDemande();

// The twelve document folders of the main program's "Chemins" section: the companion's eleven
// and "Contrats".
QStringList DossiersDocumentsBrevalisME();
