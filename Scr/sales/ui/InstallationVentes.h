#pragma once

// Registers the sales documents' windows at start-up: the openers by class name of the dialogs
// opened on a document's data module ("TFrmAjoutLigFact", "TFrmComment", "TFrmFactOptions",
// typed on TMdFactures: OuvrirFenetre("TFrmComment", *md, this)), the dialogs the document rules
// ask for (the number of a manual numbering, the date of a deposit invoice: every new document
// context takes them), and the client-code dialog of a client created by hand (every new client module
// takes it), and the document list with its commands (InstallationListeVentes.h). The start of the day's
// checks take SaisieNumFact from the program (mainwindow).
void InstallerFenetresVentes();
