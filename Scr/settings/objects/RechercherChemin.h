#pragma once
#include <QString>

// The folder of one kind of document, from the "Chemins" section of the user settings key:
// DV "Devis", FA "Factures", AV "Avoirs", AC "Acomptes", AA "Avoirs Acomptes", RE "Résultats",
// CT "Contacts", SV and SVG "Sauvegarde", BC "Bons de commandes", CF "Commandes Fournisseurs",
// XLS "Exports Excel", CO "Contrats". The text is returned as stored, with or without a final
// separator. With no key, or a section holding no value, every kind gets the work folder; with
// a section that lacks this one value, the empty text; a code outside the table gets the work
// folder. Never fails.
QString RechercherChemin(const QString& code);
