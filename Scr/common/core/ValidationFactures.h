#pragma once
#include <QString>

// The lists of the invoice validation and de-validation windows, in the central data module's
// CdsFactValid: the draft invoices of the current fiscal year, or its validated invoices with
// nothing paid on them, for one trading entity ("TOUTES": every entity; the entity counts only
// when documents are multi-entity). Neither cancelled nor paid invoices are listed; with no
// current fiscal year both lists are empty. Each row is SELECTION "F" until a window ticks it.

// True when at least one invoice is left to validate.
bool ChargerFacturesNonValidees(const QString& entite);
// True when at least one validated invoice has neither a receipt nor a paid deposit invoice.
bool ChargerFacturesValidees(const QString& entite);

class TDataSet;

// The invoices ticked in the list (SELECTION "T"), from the first, each in a transaction of its
// own: validated with their stock out (VALID_FACT_1_FACT, VALID_FACT_DESTOCK) or, with devalider,
// made drafts again with their stock back in (RESTOCKER). faites counts those done as it goes; a
// failure ends the run and raises, the invoices done before it staying done.
void TraiterFacturesCochees(TDataSet& liste, bool devalider, int& faites);
// "1 facture a été validée", "3 factures ont été validées", "Aucune facture validée" (dévalidée).
QString MessageFacturesTraitees(int nombre, bool devalider);
