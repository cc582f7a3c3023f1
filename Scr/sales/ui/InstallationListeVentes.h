#pragma once

// Registers the sales document list and the windows of its commands at start-up: the openers by
// class name of the list ("TFrmFactures", on the type the main window set in WTypeDoc), the batch
// validation and de-validation ("TFrmValider", "TFrmDeValider", on the central module's
// CdsFactValid filled by the main window), the duplication window ("TFrmSelDupliDoc"), the list of
// the credit notes on deposits ("TFrmFactures_AA") and the invoices between two dates
// ("TFrmDatesFactures"); and the dialogs the list's commands ask for (DialoguesListeFenetres).
void InstallerListeVentes();
