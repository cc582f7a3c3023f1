/*
 * Sizes the contract reminder box from the lengths of its two texts, and closes a contract in the
 * main transaction.
 */
#include "contracts/core/RappelContrat.h"

#include "db/procedures/Documents.h"
#include "sales/core/TransactionPrincipale.h"

namespace {

struct Palier {
    int de, a, multiple, croissance, panneau;
};

// Both bounds are included. A length under 41 or over 220 finds no tier, and its text then changes
// no height.
const Palier* PalierDe(const Palier* paliers, int n, int longueur) {
    for (int i = 0; i < n; ++i)
        if (longueur >= paliers[i].de && longueur <= paliers[i].a)
            return &paliers[i];
    return nullptr;
}

} // namespace

// For lengths 80 and 50, the first text gets 24 × 3 = 72 and the second 24 × 2 = 48; the second's
// top moves to 42 + 60 = 102, and the panel ends at 121 + 60 + 30 = 211.
TailleRappel TailleRappelContrat(int l1, int l2) {
    static const Palier kPremier[] = {
        {41, 75, 2, 30, 30}, {76, 120, 3, 60, 60}, {121, 155, 4, 90, 90}, {156, 185, 4, 90, 90}, {186, 220, 5, 120, 120},
    };
    static const Palier kSecond[] = {
        {41, 75, 2, 30, 30}, {76, 120, 3, 60, 60}, {121, 155, 4, 90, 90}, {156, 185, 4, 90, 90}, {186, 220, 6, 150, 120},
    };
    TailleRappel t;
    if (const Palier* p = PalierDe(kPremier, 5, l1)) {
        t.hauteurMessage1 *= p->multiple;
        t.hautMessage2 += p->croissance;
        t.hauteurClient += p->croissance;
        t.hauteurPanneau += p->croissance;
    }
    if (const Palier* p = PalierDe(kSecond, 5, l2)) {
        t.hauteurMessage2 *= p->multiple;
        t.hauteurClient += p->croissance;
        t.hauteurPanneau += p->panneau;
    }
    return t;
}

void CloreContrat(const QString& numContrat) {
    EnTransactionPrincipale([&] { Bdd::CLORE_CONTRAT({.DF_NUM_CO = numContrat}); });
}
