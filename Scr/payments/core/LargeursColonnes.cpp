#include "payments/core/LargeursColonnes.h"

#include "settings/objects/TPrefixe.h"

#include <algorithm>

namespace {
struct Regle {
    int numero[3];
    int partage[3]; // the name's width, with the reference's when it is shown
    int reference;  // the reference's fixed width (0: the name is the fixed one)
    int nom;        // the name's fixed width when the reference takes the rest
    bool avecReference;
};

const Regle& lcRegle(ListeCreances liste) {
    static const Regle attente{{100, 115, 130}, {570, 555, 540}, 330, 0, true};
    static const Regle factures{{90, 140, 150}, {188, 138, 128}, 0, 0, false};
    static const Regle devis{{90, 140, 150}, {564, 514, 504}, 0, 193, true};
    static const Regle reglees{{100, 115, 130}, {354, 339, 324}, 181, 0, true};
    static const Regle paiement{{100, 115, 130}, {410, 395, 380}, 220, 0, true};
    switch (liste) {
    case ListeCreances::AttenteValidation:
        return attente;
    case ListeCreances::FacturesEchues:
        return factures;
    case ListeCreances::DevisEchus:
        return devis;
    case ListeCreances::AttentePaiement:
        return paiement;
    case ListeCreances::FacturesReglees:
        break;
    }
    return reglees;
}
} // namespace

LargeursNumero LargeursColonnes(ListeCreances liste, int longueur, bool reference) {
    const Regle& r = lcRegle(liste);
    LargeursNumero l;
    l.avecReference = r.avecReference && reference;
    int rang = -1;
    if (longueur == 8)
        rang = 0;
    else if (longueur == 13)
        rang = 1;
    else if (longueur == 15)
        rang = 2;
    if (rang < 0)
        return l;
    l.numero = r.numero[rang];
    l.nom = r.partage[rang];
    if (l.avecReference) {
        if (r.reference > 0) {
            l.reference = r.reference;
            l.nom = r.partage[rang] - r.reference;
        } else {
            l.nom = r.nom;
            l.reference = r.partage[rang] - r.nom;
        }
    }
    return l;
}

int LongueurNumeroFactures() {
    if (!ParamPref)
        return 0;
    return std::max({ParamPref->LgNumFA(), ParamPref->LgNumAC(), ParamPref->LgNumAV()});
}
