#pragma once

// Registers the sales documents' windows by their names: the document editor
// TFrmAjoutModFactures_Light, opened on the list's document data module
// (OuvrirFenetre("TFrmAjoutModFactures_Light", md, parent)), and the editor's dialogs.
void InstallerFenetresVentes();
