#include "common/core/MontantsDocument.h"

#include <algorithm>

#include "common/core/UPaiCom1.h"

// The expressions keep the operands in the order of the database's functions: both sides then
// round the very same double.

TypeRemise LireTypeRemise(const QString& code) {
    if (code == QLatin1String("A"))
        return TypeRemise::Aucune;
    if (code == QLatin1String("M"))
        return TypeRemise::Montant;
    if (code == QLatin1String("P"))
        return TypeRemise::Pourcentage;
    return TypeRemise::Autre;
}

QString CodeTypeRemise(TypeRemise type) {
    switch (type) {
    case TypeRemise::Aucune:
        return QStringLiteral("A");
    case TypeRemise::Montant:
        return QStringLiteral("M");
    case TypeRemise::Pourcentage:
        return QStringLiteral("P");
    case TypeRemise::Autre:
        break;
    }
    return {};
}

double MontantLigneBrut(double pu, double quantite) {
    return arrondi(pu * quantite, 2);
}

double MontantLigneNet(double pu, double quantite, TypeRemise type, double remise) {
    switch (type) {
    case TypeRemise::Pourcentage:
        return arrondi(pu * quantite * (100 - remise) / 100, 2);
    case TypeRemise::Montant:
        return arrondi(pu * quantite - remise, 2);
    case TypeRemise::Aucune:
    case TypeRemise::Autre:
        break;
    }
    return arrondi(pu * quantite, 2);
}

double MontantLigneNet(double pu, double quantite, const QString& type, double remise) {
    return MontantLigneNet(pu, quantite, LireTypeRemise(type), remise);
}

double SommeMontants(double somme) {
    return arrondi(somme, 2);
}

double AvoirApplique(double avoirDisponible, double du) {
    const double credit = arrondi(-avoirDisponible, 2);
    const double plafond = std::max(0.0, arrondi(du, 2));
    return credit <= 0 ? 0.0 : -std::min(credit, plafond);
}

std::optional<bool> FraisDansRemise(const QString& flag, bool reglage) {
    if (flag.isEmpty())
        return reglage;
    if (flag == QLatin1String("T"))
        return true;
    if (flag == QLatin1String("F"))
        return false;
    return std::nullopt;
}

double MontantEscompte(double totalLignes, double taux) {
    return arrondi(totalLignes * taux / 100, 2);
}

double MontantRemiseGlobale(double totalLignes, TypeRemise type, double remise,
                            const OptionsMontants& options) {
    if (type == TypeRemise::Montant)
        return remise;
    if (type != TypeRemise::Pourcentage || !options.remiseFraisPort || !options.remiseFraisDossier)
        return 0;
    double base = totalLignes - MontantEscompte(totalLignes, options.escompte);
    if (*options.remiseFraisPort)
        base = base + options.fraisPort;
    if (*options.remiseFraisDossier)
        base = base + options.fraisDossier;
    return arrondi(base * remise / 100, 2);
}

double BaseFidelite(double totalLignes, double remiseGlobale, const OptionsMontants& options) {
    return arrondi(options.fraisPort + options.fraisDossier + totalLignes -
                       MontantEscompte(totalLignes, options.escompte) - remiseGlobale,
                   2);
}

double MontantRecompense(double base, TypeRemise type, double valeur) {
    if (type == TypeRemise::Montant)
        return valeur;
    if (type == TypeRemise::Pourcentage)
        return arrondi(base * valeur / 100, 2);
    return 0;
}

double TaxeSejourCollectee(int nuiteesAdultes, double tarif) {
    return arrondi(nuiteesAdultes * tarif, 2);
}

double TaxeSejourDocument(double taxeCollectee, double taxeAdditionnelle, bool geree) {
    return geree ? arrondi(taxeCollectee + taxeAdditionnelle, 2) : 0;
}

MontantsDocument CalculerMontants(const EntreesMontants& e) {
    const OptionsMontants& o = e.options;
    MontantsDocument m;
    m.escompte = MontantEscompte(e.totalLignes, o.escompte);
    m.remiseGlobale = MontantRemiseGlobale(e.totalLignes, e.typeRemise, e.remise, o);
    m.options = arrondi(o.fraisPort + o.fraisDossier - m.escompte + e.taxeSejour, 2);
    m.brut = arrondi(o.fraisDossier + e.totalLignes - m.escompte + o.fraisPort, 2);
    m.net = arrondi(o.fraisDossier + e.totalLignes - m.escompte + o.fraisPort - m.remiseGlobale, 2);
    m.total = arrondi(m.net + e.taxeSejour - e.fidelite, 2);
    return m;
}
