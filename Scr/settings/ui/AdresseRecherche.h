#pragma once

class QComboBox;
class TDataSet;
class TDBAdvEdit;

// One address with its postcode and town look-up in the postcode reference: the record and its
// two columns, the text edits and the list boxes sharing their places, and the flag telling that
// the postcode and town were resolved from a list or a single match.
struct AdresseRecherche {
    TDataSet* ds = nullptr;
    const char* colonneCP = nullptr;
    const char* colonneVille = nullptr;
    TDBAdvEdit* edCP = nullptr;
    TDBAdvEdit* edVille = nullptr;
    QComboBox* lstCP = nullptr;
    QComboBox* lstVille = nullptr;
    bool* choixListe = nullptr;
    bool facturation = false; // the billing address: searches whatever the stored value, asks when none
};
