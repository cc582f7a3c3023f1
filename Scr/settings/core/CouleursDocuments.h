#pragma once
#include <QStringList>

// The table colours of the printed documents as the settings choose them, for the company
// (PARAM_GENE_APPLI) and for each trading entity (ENTITE): one radio group per document type,
// whose item is the COULEUR_FACT identifier of a named colour (0 to 4) or "Perso.", the custom
// colour of the type, kept in the COULEUR_FACT row of its own identifier (5 to 11) and shared by
// the company and every entity.
struct TypeCouleurDocument {
    const char* groupe;    // the radio group's component name
    const char* titre;     // its caption
    const char* selecteur; // the custom colour's selector
    const char* colonne;   // the identifier's column
    int perso;             // the custom colour's identifier
    const char* documents; // the documents, as the group's hint names them
};

inline constexpr TypeCouleurDocument kTypesCouleur[7] = {
    {"RGCouleurFA", "Couleur Facture *", "AdvSelColorFA", "ID_COULEUR_FACT", 5, "factures"},
    {"RgCouleurDV", "Couleur Devis *", "AdvSelColorDV", "ID_COULEUR_DEV", 6, "devis"},
    {"RgCouleurAC", "Couleur acompte *", "AdvSelColorAC", "ID_COULEUR_ACP", 7, "factures d'acompte"},
    {"RgCouleurAA", "Couleur avoirs sur d'acomptes *", "AdvSelColorAA", "ID_COULEUR_AAC", 8,
     "avoirs sur factures d'acompte"},
    {"RgCouleurAV", "Couleur avoirs sur factures *", "AdvSelColorAV", "ID_COULEUR_AAV", 9,
     "avoirs sur factures"},
    {"RGCouleurBC", "Couleur Bon de commande", "AdvSelColorBC", "ID_COULEUR_BDC", 10, "bons de commande"},
    {"RGCouleurBCFour", "Couleur Bon de commande fournisseur", "AdvSelColorCF", "ID_COULEUR_BDC_FOU", 11,
     "bons de commande fournisseur"},
};

// The items of a colour group: the five named colours, then the custom one (index 5).
inline QStringList ItemsCouleur() {
    return {QStringLiteral("Bleu"), QStringLiteral("Rose"), QStringLiteral("Orange"),
            QStringLiteral("Vert"), QStringLiteral("Gris"), QStringLiteral("Perso.")};
}
