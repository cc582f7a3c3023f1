#pragma once

// Registers the customer-relation windows that the main window opens by name: the follow-up
// types ("TFrmTypeSuivi"), the notes list ("TFrmNote", on the query template given, all notes
// when none), the contacts ("TFrmContactClient"), the tasks ("TFrmTodoList"), the origins
// ("TFrmOrigine"), the prospects ("TFrmProspect"), the loyalty programme by client and by
// invoice ("TFrmFidClient", "TFrmFidClientFact") and the travel distances ("TFrmCliDistance").
void InstallerFenetresRelations();
