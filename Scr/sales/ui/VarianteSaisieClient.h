#pragma once

// What tells the client entry of a contract from the one of a document; everything else, the
// controls, look-ups, checks and messages, is the same window. The required-field messages name
// the record's fields by their display labels (a contract's have none: their column names).
struct VarianteSaisieClient {
    const char* nom;          // the window's component name
    const char* titre;        // its caption
    const char* nomContact;   // the contact window's
    const char* titreContact;
    bool rechercheFactOuverture; // a later entry looks the billing postcode and town up too
    bool listeVilleSuitCoche;    // leaving the main town list searches nothing when forced
    bool actionsGrille;          // a click (double click) on the contacts' grid acts
    bool razFacturation;         // "Tout effacter" empties the billing address too
    bool cpStockeSansRecherche;  // leaving the main postcode as the record holds it searches nothing
};
inline constexpr VarianteSaisieClient kSaisieClientDocument{
    "FrmAjoutClientFact", "Saisir les données du client", "FrmAjoutContactClientFact", "Ajouter contact client",
    true, false, true, true, false};
inline constexpr VarianteSaisieClient kSaisieClientContrat{
    "FrmAjoutClientContrat", "Créer un nouveau client", "FrmAjoutContactClientContrat", "Ajout contact client",
    false, true, false, false, true};
