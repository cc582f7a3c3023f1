#pragma once
#include <optional>

// The geometry rules of the sales-document layouts' fill, in report pixels at 96 per inch
// (A4: 794 × 1123) from the band's top left corner, fonts in points.

// --- Table of lines
// One cell of a column (its caption or its value): absent, or its left edge with its width, or
// its left edge alone (the width stays the layout's).
struct PlaceColonne {
    bool presente = true;
    int gauche = 0;
    std::optional<int> largeur;
};
struct ColonneLignes {
    PlaceColonne legende, valeur;
};
// The eight columns by what the lines hold: some article code, some unit, some line discount.
struct DispositionLignes {
    ColonneLignes reference, designation, quantite, unite, prixUnitaire, totalBrut, remise, montantNet;
    bool legendeQuantite = false; // the quantity caption: "Quantité" (true) or "Qté / Hr."
};
DispositionLignes DispositionColonnes(bool codes, bool unites, bool remises);

// --- Company and client blocks
// The top of the company name beside a logo: centred on the logo's height, the name line 15 high
// and each header line 12 plus 3 of spacing, halves to the even neighbour.
int HautRaisonSocialeAvecLogo(int hautLogo, int hauteurLogo, int nbLignesEntete);
struct TaillePolice {
    int points = 0;
    int hauteur = 0;
};
// The company name by its length in characters; none for an empty name.
std::optional<TaillePolice> TailleRaisonSociale(int longueur);
// The client name by its length; none for an empty name (the layout's size stays).
std::optional<int> TaillePoliceClient(int longueur);
// The postal-code label's width by the code's length (57 up to 6 characters, then 5 more a
// character up to 10); none beyond 10 (the layout's width stays).
std::optional<int> LargeurCodePostal(int longueur);

// --- Title
// A quote's or an order's title taken from the numbering settings, by its length.
int TaillePoliceTitre(int longueur);

// --- Height of the page header
// The bottoms (top + height) of the controls still present; none for a removed one.
struct BasControlesEntete {
    std::optional<double> texteLibre, refContrat, dfRef, shapeImg, cpSiege, valeursReferences, dateObtention;
};
// By the references' arrangement (0 a strip, 1 a block): none for another arrangement (the
// height stays).
std::optional<double> HauteurEntete(int mepChoix, const BasControlesEntete& bas);

// --- References block at the top right (arrangement 1)
// The tops of the rows Règlement, Echéance and BdC Client, each present row taking the next
// slot among 80, 95 and 110 after Numéro (35), Date (50) and Code client (65); and the frame's
// height, the last row's top + 15 + 3.
struct CasesReferences {
    std::optional<int> reglement, echeance, bdcClient;
    int hauteurCadre = 0;
};
CasesReferences CasesReferencesBloc(bool reglement, bool echeance, bool bdcClient);

// --- Page footer
struct PositionPied {
    int gauche = 0, haut = 0;
};
// The places of the footer mentions with or without the insurance and the coupon, registered
// (an RCS or RM number known: the registration goes before the SIRET) or not. The insurer's
// line without the coupon follows the insurance title (its left is then 10 right of the title's
// right edge: apresTitre), the contract line stands under it at its left.
struct PositionsPied {
    std::optional<PositionPied> titreAssurance, assurance, numeroContrat;
    bool assuranceApresTitre = false;
    PositionPied tvaNonApplicable, membreCga, siret;
    std::optional<PositionPied> rcs; // none when registered: the line goes
    bool rcsPetit = false;           // the registration line at 6 points
    bool petitesPolices = false;     // every mention but the insurance title at 6 points
};
PositionsPied PositionsMentionsPied(bool assurance, bool papillon, bool enregistre);
