#pragma once

class QComboBox;
class QObject;
class QEvent;
class TDataSet;
class TDBAdvEdit;
class TSQuery;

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
    bool cpStocke = false;    // with facturation: still no search of the postcode the record holds
};

// The three queries of the postcode reference held by the window's data module: postcodes
// starting with :CODE_POSTAL, towns of those postcodes, postcodes of the towns starting with :VILLE.
struct RequetesCodesPostaux {
    TSQuery* rechCP = nullptr;
    TSQuery* listeVille = nullptr;
    TSQuery* codePostaux = nullptr;
};

// Leaving the postcode edit: one match fills the town, several show the town list.
void RechercheCP(AdresseRecherche& a, const RequetesCodesPostaux& q);
// Leaving the town edit: one match fills the postcode, several show the postcode list.
void RechercheVille(AdresseRecherche& a, const RequetesCodesPostaux& q);
// Leaving a list: the edit comes back, and the chosen row brings its other column.
void SortieListeCP(AdresseRecherche& a, const RequetesCodesPostaux& q);
void SortieListeVille(AdresseRecherche& a, const RequetesCodesPostaux& q);

// Typing in an edit forgets a resolved choice; picking in a list makes one.
void SuivreChoixListe(AdresseRecherche& a, QObject* contexte);

// The look-up of whichever of the address's four fields the focus leaves, from the window's
// key-preview filter (it sees every event once; a filter of the fields' own would run it twice).
void SortieChampAdresse(AdresseRecherche& a, const RequetesCodesPostaux& q, QObject* objet, QEvent* e);
