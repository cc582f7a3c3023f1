#pragma once

class TDataSet;

// The "Sélection" and "Tous"/"Aucun" buttons of the lists whose rows are ticked in a SELECTION
// column ("T"/"F"): the credit notes of a payment, the invoices of the multi-invoice payment. Each
// keeps the current row and posts what it changes.

// The current row ticked when it was not, unticked when it was ("F" becomes "T", anything else
// "F").
void BasculerSelection(TDataSet& liste);
// Every row ticked (tous) or unticked.
void SelectionnerTout(TDataSet& liste, bool tous);
// At least one row is left unticked: the other button then reads "Tous", else "Aucun".
bool ResteNonSelectionne(TDataSet& liste);
