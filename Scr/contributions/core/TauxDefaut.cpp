#include "contributions/core/TauxDefaut.h"

#include "contributions/core/ChiffresAnnuels.h"

#include <initializer_list>

namespace {

bool parmi(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

bool entre(int code, int de, int a) {
    return code >= de && code <= a;
}

void ecrireChiffre(EcrituresLigne& e, const char* colonne, const ChiffreProfil& chiffre, int annee) {
    if (const auto v = ValeurChiffre(chiffre, annee))
        e.push_back({QString::fromLatin1(colonne), *v});
}

QVariant dateOuVide(const QDateTime& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

const char* const kColonnesPeriodes[] = {"TX_COT_BIENS_PER1", "TX_IMP_BIENS_PER1", "TX_COT_BIENS_PER2",
                                         "TX_IMP_BIENS_PER2", "TX_COT_SERV_PER1",  "TX_IMP_SERV_PER1",
                                         "TX_COT_SERV_PER2",  "TX_IMP_SERV_PER2"};
const char* const kColonnesDom[] = {"TAUX_BIENS_1_DOM", "TAUX_BIENS_2_DOM", "TAUX_BIENS_3_DOM",
                                    "TAUX_SERV_1_DOM",  "TAUX_SERV_2_DOM",  "TAUX_SERV_3_DOM"};

} // namespace

int GroupeTaux(int activite) {
    const ProfilTaux* p = ProfilTauxDe(activite);
    return p ? p->groupe : 0;
}

EcrituresLigne TauxDefautPeriode(int activite, int annee, bool cipavPrinc, const DatesDom& dates) {
    EcrituresLigne e;
    const ProfilTaux* p = ProfilTauxDe(activite);
    if (!p)
        return e;
    ecrireChiffre(e, "BIENS_COTIS", cipavPrinc && p->biensCotisCipav ? *p->biensCotisCipav : p->biensCotis,
                  annee);
    ecrireChiffre(e, "BIENS_IMPOTS", p->biensImpots, annee);
    ecrireChiffre(e, "SERV_COTIS", p->servCotis, annee);
    ecrireChiffre(e, "SERV_IMPOTS", p->servImpots, annee);
    e.push_back({QStringLiteral("NB_EXO"), p->nbExo});
    e.push_back({QStringLiteral("NB_TRIM_PREM_PER"), p->nbTrimPremPer});
    for (const char* colonne : kColonnesPeriodes) {
        ChiffreProfil chiffre;
        for (const auto& [nom, c] : p->periodes)
            if (nom == QLatin1String(colonne))
                chiffre = c;
        ecrireChiffre(e, colonne, chiffre, annee);
    }
    if (p->outreMer) {
        e.push_back({QStringLiteral("DATE_1_DOM"), dateOuVide(dates.date1)});
        e.push_back({QStringLiteral("DATE_2_DOM"), dateOuVide(dates.date2)});
        e.push_back({QStringLiteral("DATE_3_DOM"), dateOuVide(dates.date3)});
        if (const auto taux = p->tauxDom.valeur(annee))
            for (size_t i = 0; i < 6; ++i)
                e.push_back({QString::fromLatin1(kColonnesDom[i]), (*taux)[i]});
    } else {
        for (const char* colonne : {"DATE_1_DOM", "DATE_2_DOM", "DATE_3_DOM"})
            e.push_back({QString::fromLatin1(colonne), QVariant()});
        for (const char* colonne : kColonnesDom)
            e.push_back({QString::fromLatin1(colonne), 0.0});
    }
    return e;
}

std::optional<double> TauxFormationAnnee(int annee, const ProfilCotisations& profil) {
    const int a = profil.activite;
    const bool artisan = entre(a, 0, 4) || entre(a, 10, 14);
    const bool commercant = entre(a, 20, 24) || entre(a, 30, 34);
    const bool reglemente = entre(a, 45, 47) || entre(a, 55, 57);
    const bool liberal = entre(a, 5, 7) || entre(a, 15, 17) || entre(a, 65, 67);
    if (!artisan && !commercant && !reglemente && !liberal)
        return std::nullopt;
    const TauxFormation& f = ChiffresFormation();
    if (annee < f.premiereAnnee)
        return 0.0;
    if (artisan) {
        if (profil.alsace == QLatin1String("T"))
            if (const auto alsace = f.artisanAlsace.valeur(annee))
                return *alsace;
        return f.artisan;
    }
    if (commercant)
        return f.commercant;
    if (reglemente) {
        // Their own fund collects it from the year after.
        if (annee == f.premiereAnnee)
            return f.liberal;
        return std::nullopt;
    }
    // Liberal professions: the full rate until 2017, then by the start of activity and the year
    // of attachment to the self-employed scheme (SSI).
    if (annee <= 2017)
        return f.liberal;
    const bool rattache = profil.ssi == QLatin1String("T");
    const QDate debut = profil.dateDebAccre.date(); // none counts as the earliest
    const auto depuis = [&](int an) { return debut.isValid() && debut >= QDate(an, 1, 1); };
    bool plein;
    if (annee == 2018)
        plein = depuis(2018) || (rattache && profil.anneeSsi == 2018);
    else if (annee == 2019)
        plein = rattache && (depuis(2019) || profil.anneeSsi <= 2019);
    else
        plein = rattache && profil.anneeSsi >= 2019;
    return plein ? f.liberal : f.liberalReduit;
}

TauxFraisChambre FraisChambreDefaut(const ProfilCotisations& profil) {
    using R = TauxFraisChambre::Regle;
    const int a = profil.activite;
    const bool alsace = profil.alsace == QLatin1String("T");
    const bool moselle = profil.moselle == QLatin1String("T");
    const bool registres = !profil.numRcs.isEmpty() && !profil.numRm.isEmpty();
    // A company on both registers pays the registered rate; in Alsace or Moselle the artisans'
    // chamber rates of those departments.
    struct Ligne {
        std::initializer_list<int> codes;
        R regle;
        double biens, services;
        bool departements;   // Alsace and Moselle have their own rates
        bool doubleRegistre; // the rate of a company on both registers
    };
    static const Ligne lignes[] = {
        {{0, 2}, R::Annuelle, 0.22, 0, true, false},
        {{1}, R::Annuelle, 0.22, 0.48, true, true},
        {{3}, R::Annuelle, 0, 0.48, true, false},
        {{4, 24}, R::SansAnnee, 0, 0.48, true, false},
        {{10}, R::Annuelle, 0.22, 0, false, false},
        {{11}, R::Annuelle, 0.22, 0.48, false, true},
        {{12}, R::Annuelle, 0.22, 0.48, false, false},
        {{13, 14}, R::Annuelle, 0, 0.48, false, false},
        {{20, 22, 30}, R::Annuelle, 0.015, 0, false, false},
        {{21, 31}, R::Annuelle, 0.015, 0.044, false, true},
        {{32}, R::Annuelle, 0.015, 0.044, false, false},
        {{23, 33, 34}, R::Annuelle, 0, 0.044, false, false},
    };
    for (const Ligne& l : lignes) {
        if (!parmi(a, l.codes))
            continue;
        TauxFraisChambre t{l.regle, l.biens, l.services};
        if (l.doubleRegistre && registres)
            t.biens = t.services = 0.007;
        else if (l.departements && alsace) {
            t.biens = t.biens > 0 ? 0.29 : 0;
            t.services = t.services > 0 ? 0.65 : 0;
        } else if (l.departements && moselle) {
            t.biens = t.biens > 0 ? 0.37 : 0;
            t.services = t.services > 0 ? 0.83 : 0;
        }
        return t;
    }
    // Liberal professions (and any code without a rate group, which the refresh does not write).
    return {};
}
