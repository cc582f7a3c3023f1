#pragma once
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

// The steps the main window's commands share.

// The screen is at least 1024 × 600; otherwise the message is shown and false comes back.
bool EcranSuffisant(const QSize& taille);

// Lines 1 and 2 of the version file "version2.txt" of the work folder; empty when missing.
struct FichierVersion {
    QString derniereVersion;
    QString nomInstalleur;
};
FichierVersion LireFichierVersion();
// A newer version is announced: line 1 neither empty nor "<h1>Website Disabled</h1>" once
// trimmed, and not this build's label as it stands.
bool NouvelleVersionDisponible(const QString& derniereVersion);

// "A Propos > Mise à jour": the update check behind its waiting window, then whether a newer
// version exists; its download waits for the next start. A failed check has said why.
void MiseAJourSurDemande();

// The "Chemins" section of the user settings: made with the work folder for each of the twelve
// document folders when empty, completed when it does not hold exactly twelve values.
void CompleterDossiersDocuments();
