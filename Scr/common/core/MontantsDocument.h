#pragma once
#include <QString>
#include <optional>

// The amounts of a sales document, computed once here: by the document data module while a
// document is edited, by the central data module's discount and loyalty routines, and by the
// layouts. The database computes the stored totals with the same rules
// (db/procedures/20_montants.sql: LIGNE_DF_BRUT, LIGNE_DF_NET, REMISE_GLOBALE, FACTDEV_HT,
// FACTDEV_NET, FACTDEV_FIDELITE, FACTDEV_TOTAL), so that a document shows, prints and stores
// the same figures to the cent. Every value is rounded with arrondi, half away from zero.
//
//   line gross   DF_MNT_LIG = arrondi(PU × Q, 2)
//   line net     the discounted value rounded once: "P" PU × Q × (100 − r) / 100, "M" PU × Q − r,
//                "A" PU × Q; a negative price or quantity counts with its sign
//   HT           the sum of the line nets: the shown lines add up to "Total"
//   E            cash discount arrondi(HT × X / 100, 2)
//   R            global discount: "A" 0, "M" r, "P" arrondi(B × r / 100, 2), B = HT − E, plus the
//                carriage FP and the file fees FD when the document says they are discounted
//   loyalty base FP + FD + HT − E − R
//   TS           tourist tax: arrondi(adult nights × rate, 2) plus the additional tax, only when
//                the tourist tax is managed
// Documents carry no VAT ("TVA non applicable").

// A discount type as stored: "A" none, "M" an amount, "P" a percentage; anything else is Autre,
// which discounts nothing.
enum class TypeRemise { Aucune, Montant, Pourcentage, Autre };
TypeRemise LireTypeRemise(const QString& code);
QString CodeTypeRemise(TypeRemise type); // "" for Autre

// The gross amount of a line, DF_MNT_LIG.
double MontantLigneBrut(double pu, double quantite);
// The amount of a line after its own discount.
double MontantLigneNet(double pu, double quantite, TypeRemise type, double remise);
double MontantLigneNet(double pu, double quantite, const QString& type, double remise);
// A sum of line nets (or of any amounts of two decimals) brought back to two decimals.
double SommeMontants(double somme);

// Whether the global discount covers the carriage or the file fees: the document's flag, "T" or
// "F", or the general setting when the flag is empty; nothing for any other flag, which cancels a
// percentage discount.
std::optional<bool> FraisDansRemise(const QString& flag, bool reglage);

// The options of a document (FACTOPT) as the amounts read them.
struct OptionsMontants {
    double fraisPort = 0;                           // FP
    double fraisDossier = 0;                        // FD
    double escompte = 0;                            // X, percent
    std::optional<bool> remiseFraisPort = false;    // REM_FDP
    std::optional<bool> remiseFraisDossier = false; // REM_FDD
};

// E.
double MontantEscompte(double totalLignes, double taux);
// R.
double MontantRemiseGlobale(double totalLignes, TypeRemise type, double remise,
                            const OptionsMontants& options);
// The base of a loyalty reward.
double BaseFidelite(double totalLignes, double remiseGlobale, const OptionsMontants& options);
// A reward of a percentage or a fixed amount on that base.
double MontantRecompense(double base, TypeRemise type, double valeur);

// MNT_TOT_TS: the tax of the adult nights.
double TaxeSejourCollectee(int nuiteesAdultes, double tarif);
// TS as the totals count it.
double TaxeSejourDocument(double taxeCollectee, double taxeAdditionnelle, bool geree);

// Everything a document's totals are made of.
struct EntreesMontants {
    double totalLignes = 0; // HT
    OptionsMontants options;
    TypeRemise typeRemise = TypeRemise::Aucune;
    double remise = 0;     // r of the global discount
    double taxeSejour = 0; // TS
    double fidelite = 0;   // the loyalty discount L
};

struct MontantsDocument {
    double escompte = 0;      // E
    double remiseGlobale = 0; // R
    double options = 0;       // FP + FD − E + TS
    double brut = 0;          // FD + HT − E + FP, before the global discount
    double net = 0;           // brut − R: what CALCUL_MONTANT_FACT gives
    double total = 0;         // net + TS − L: the total to pay, stored in DF_MONTANT
};

MontantsDocument CalculerMontants(const EntreesMontants& entrees);

// The client's credit a document uses, given as the credit is (a negative amount) and by what
// the document still owes before it: at most that, so that nothing is left to pay below zero and
// the rest stays the client's for the next document.
double AvoirApplique(double avoirDisponible, double du);
