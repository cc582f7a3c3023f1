#pragma once

// Registers the client card that other windows open by name: "TFrmAjoutModClient_2", on the
// client module's current row, which the caller has put in insert ("Créer") or edit
// ("Modifier") state.
void InstallerFenetresClientsFiche();
