#pragma once

class QWidget;
class TContratEdition;

// "Créer un nouveau client" on the contract held by its editor: true when closed by "Valider",
// the typed client and its contacts then in the contract (created by the contract's save when its
// code names no stored client); otherwise the contract is left as it was.
bool AjoutClientContrat(TContratEdition& contrat, bool premiereSaisie, QWidget* parent = nullptr);
