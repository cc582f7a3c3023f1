#pragma once
#include <QDateTime>

// What the main window does with the database when it closes, and the backup it shares with the
// menu entry "Sauvegarde".

// The backup reminder of the closing, from the general settings.
enum class RappelSauvegarde {
    Aucun,        // no backup
    SansQuestion, // back up without asking
    Question,     // ask "RAPPEL : La dernière sauvegarde est ancienne" first
};
// Automatic backup with backup at each close: back up. Automatic backup, reminder on and the last
// backup older than the interval (strictly later than last + days): ask. No automatic backup,
// reminder on and never backed up: back up. Anything else: nothing. An invalid last date is
// "never backed up".
RappelSauvegarde RappelFermeture(bool svgAuto, bool svgAutoFerme, bool svgAutoRappel, int nbJours,
                                 const QDateTime& derniere, const QDateTime& maintenant);

// Backs the database up into the settings' backup folder (created when missing) behind the
// waiting window, then records it: the SAUVEGARDE row and SVG_DATE_DERN_SVG, in one transaction,
// the general settings refreshed (common/core/SauvegarderBase.h, with the main program's label
// and texts). Every outcome is told to the user.
void SauvegarderDonnees();

// Writes the dashboard's chart options (GRAPH_3D, GRAPH_CUMUL and, for the four chart codes,
// CHARTTYPE in the text the settings read back) in one transaction; a failure rolls back and is
// not reported.
void EcrireParamGraphiques();

// The satisfaction survey at closing, asked while the company has not answered it. True when the
// user agreed to open the survey page. "Oui", or "Non" with "Ne plus demander" ticked, records
// ENQ_SATIF = "T" in one transaction (a failure rolls back and reaches the caller).
bool QuestionEnqueteSatisfaction();
// Records that the survey was answered.
void EcrireEnqueteSatisfaite();
