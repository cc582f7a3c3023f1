#pragma once
#include "companion/core/DemarrageCompagnon.h"

// What Brevalis_SAP hands its start-up: registers the windows of the shared subsystems it opens
// (the personal-services screens, the attached documents) and gives its real windows for each
// step. The program's main() and its tests start from it.
namespace sap {

void InstallerFenetresBrevalisSAP();
FenetresDemarrageCompagnon PreparerFenetresBrevalisSAP();

// The whole run as main() makes it, under the event loop's net: an error is told in the error
// box and ends the run with 1.
int ExecuterBrevalisSAP(const FenetresDemarrageCompagnon& fenetres);

// The end on SIGTERM, SIGINT or SIGHUP: the engine rolls back every open transaction and
// detaches, and the process ends with status 0 (no backup).
void InstallerFinSurSignalCompagnon();

} // namespace sap
