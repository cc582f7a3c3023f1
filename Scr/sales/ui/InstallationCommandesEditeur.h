#pragma once

// Registers the windows of the editor's commands and of the workers: the workers' list and
// entry, the interventions of a line, the credit note's pickers, the mileage and tourist-tax
// dialogs, the quote picker, the client's credit notes, the merge windows and the editor's
// dialogs of these commands. Called by InstallerFenetresVentes().
void InstallerCommandesEditeur();
