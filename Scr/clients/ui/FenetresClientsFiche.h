#pragma once

// Registers the client card that other windows open by name: "TFrmAjoutModClient_2", on the
// current row of the client module the caller passes (OuvrirFenetre(name, module, parent)), which
// it has put in insert ("Créer") or edit ("Modifier") state.
void InstallerFenetresClientsFiche();
