#pragma once

class TMdFactures;

// A new document of the type (DV, BC, FA, AV) of the sample business, in a module living as long as
// the gallery's run, as the list's lives as long as the program.
TMdFactures& NouveauDocumentGalerie(const char* type);
