#include "sales/core/FraisDocument.h"

#include "platform/core/NumberPicture.h"
#include "sales/core/CommentaireOptions.h"
#include "settings/core/TEntreprise.h"

#include <algorithm>
#include <iterator>

namespace {

const QString kSigne = QStringLiteral("### ##0.00;-### ##0.00;0.00");
const QString kSansSigne = QStringLiteral("### ##0.00;### ##0.00;0.00");
const QString kEuros = QStringLiteral("### ##0.00 €;### ##0.00 €;0.00 €");

// How the designation reads after its prefix.
enum class Forme {
    ParKmColle, // km " kilomètres" " à" rate " € du kilomètre " (the typed roads)
    ParKm,      // km " kilomètres" " à " rate " € du kilomètre "
    Total,      // km " kilomètres" " pour un montant de " total
    Forfait,    // amount " € " "pour " km " kilomètres"
};
// When the line is an offered one (MNT_A_ZERO).
enum class Offert { Inchange, SaufPositif, SaufNonNul };
// When SP_TYPE_FACTURATION is set.
enum class Facturation { Inchangee, Toujours, Methode2 };

struct Route {
    char nom;
    Forme forme;
    const QString* patron;
    bool parKilometre; // the quantity is the distance and the unit "Kms"; else one, no unit
    bool prixPositif;  // a price not above 0 is written 0
    Offert offert;
    Facturation facturation;
};

const Route kRoutes[] = {
    {'A', Forme::ParKmColle, &kSigne, true, false, Offert::Inchange, Facturation::Toujours},
    {'B', Forme::ParKmColle, &kSigne, true, false, Offert::Inchange, Facturation::Inchangee},
    {'C', Forme::ParKm, &kSigne, true, false, Offert::Inchange, Facturation::Toujours},
    {'D', Forme::ParKm, &kSansSigne, true, true, Offert::SaufPositif, Facturation::Toujours},
    {'E', Forme::Total, &kSansSigne, false, true, Offert::SaufPositif, Facturation::Methode2},
    {'F', Forme::Forfait, &kSigne, false, false, Offert::SaufPositif, Facturation::Inchangee},
    {'G', Forme::ParKm, &kSigne, true, false, Offert::SaufNonNul, Facturation::Inchangee},
    {'H', Forme::Forfait, &kSigne, false, false, Offert::SaufNonNul, Facturation::Toujours},
};

const Route& routeIK(char nom) {
    for (const Route& r : kRoutes)
        if (r.nom == nom)
            return r;
    return kRoutes[0];
}

// The line of a road for the distance and the rate, flat amount or total.
LigneIK ligneIK(char nom, double km, double valeur, bool allerRetour, int methode) {
    const Route& r = routeIK(nom);
    const QString kms = core::formatFloat(*r.patron, km);
    QString pieces;
    switch (r.forme) {
    case Forme::ParKmColle:
    case Forme::ParKm:
        pieces = kms + QStringLiteral(" kilomètres") +
                 (r.forme == Forme::ParKm ? QStringLiteral(" à ") : QStringLiteral(" à")) +
                 core::formatFloat(*r.patron, valeur) + QStringLiteral(" € du kilomètre ");
        break;
    case Forme::Total:
        pieces = kms + QStringLiteral(" kilomètres") + QStringLiteral(" pour un montant de ") +
                 core::formatFloat(kEuros, valeur);
        break;
    case Forme::Forfait:
        pieces = core::formatFloat(*r.patron, valeur) + QStringLiteral(" € ") + QStringLiteral("pour ") +
                 kms + QStringLiteral(" kilomètres");
        break;
    }
    LigneIK l;
    l.route = nom;
    l.designation = (allerRetour ? QStringLiteral("Forfait déplacement Aller/Retour sur la base de ")
                                 : QStringLiteral("Forfait déplacement sur la base de ")) +
                    pieces;
    l.quantite = r.parKilometre ? km : 1;
    l.unite = r.parKilometre ? QStringLiteral("Kms") : QString();
    l.prix = r.prixPositif && valeur <= 0 ? 0 : valeur;
    if (r.offert == Offert::SaufPositif)
        l.montantAZero = valeur > 0 ? QStringLiteral("F") : QStringLiteral("T");
    else if (r.offert == Offert::SaufNonNul)
        l.montantAZero = valeur != 0 ? QStringLiteral("F") : QStringLiteral("T");
    l.typeFacturation =
        r.facturation == Facturation::Toujours || (r.facturation == Facturation::Methode2 && methode == 2);
    return l;
}

// The typed distance and rate of a road without settings or without client distance, doubled
// on "Oui" to the return-trip question.
std::optional<LigneIK> saisieManuelleIK(char nom, const QuestionsIK& q, const QString& question,
                                        const QString& secondeLigne) {
    if (!q.question(question.section(QLatin1Char('\n'), 0, 0), question.section(QLatin1Char('\n'), 1)))
        return std::nullopt;
    double km = 0, tarif = 0;
    if (!q.saisie(km, tarif))
        return std::nullopt;
    const bool allerRetour = q.question(
        QStringLiteral("Voulez-vous appliquer doubler le kilométrage pour appliquer un mode Aller/Retour"),
        secondeLigne);
    return ligneIK(nom, allerRetour ? km * 2 : km, tarif, allerRetour, 0);
}

struct Bande {
    bool trouvee = false;
    double total = 0;   // method 1 with the bands added up: Σ width × amount; method 2: Σ amounts
    double montant = 0; // the band's own amount, without adding up
};

Bande chercherBandeIK(const QList<BandeIK>& bandes, double d, int methode, bool cumul) {
    Bande b;
    for (const BandeIK& r : bandes) {
        const bool contient = r.de <= d && d < r.a;
        if (!cumul) {
            if (contient) {
                b.trouvee = true;
                b.montant = r.montant;
                break;
            }
            continue;
        }
        double largeur = 0;
        if (r.a <= d)
            largeur = r.a - r.de;
        else if (contient)
            largeur = d - r.de;
        else
            continue;
        b.trouvee = true;
        b.total += methode == 1 ? largeur * r.montant : r.montant;
    }
    return b;
}

} // namespace

std::optional<LigneIK> CalculerLigneIK(const ReglagesIK& reglages, std::optional<double> kmsClient,
                                       const QList<BandeIK>& bandes, const QuestionsIK& q) {
    if (!reglages.actif)
        return saisieManuelleIK('A', q,
                                QStringLiteral("Vous n'avez pas paramétré les indemnités kilométriques\n"
                                               "Voulez-vous effectuer une saisie manuelle de vos indemnités "
                                               "kilométriqes ?"),
                                QStringLiteral("Cliquez sur Oui pour valider un trajet Aller/Retour"));
    if (!kmsClient)
        return saisieManuelleIK(
            'B', q,
            QStringLiteral("Vous n'avez pas calculé et/ou validé le nombre de kilomètres à "
                           "appliquer pour ce client\nVoulez-vous effectuer une saisie "
                           "manuelle du kilométrage à appliquer ?"),
            QStringLiteral("Cliquez sur Oui pour valider un trajet Aller/retour"));
    const double d = reglages.allerRetour ? *kmsClient * 2 : *kmsClient;
    const int m = reglages.methode;
    if (m == 0)
        return ligneIK('C', d, reglages.montantKm, reglages.allerRetour, m);
    if (m != 1 && m != 2)
        return std::nullopt;
    const Bande b = chercherBandeIK(bandes, d, m, reglages.cumul);
    if (b.trouvee) {
        if (reglages.cumul)
            return ligneIK('E', d, b.total, reglages.allerRetour, m);
        return ligneIK(m == 1 ? 'D' : 'F', d, b.montant, reglages.allerRetour, m);
    }
    if (!q.question(
            (m == 1 ? QStringLiteral("Le montant au kilomètre pour ") : QStringLiteral("Le forfait pour ")) +
                core::floatText(d) + QStringLiteral(" n'a pas été paramétré"),
            QStringLiteral("Voulez-vous effectuer la saisie manuellement ?")))
        return std::nullopt;
    double km = d, tarif = 0;
    if (!q.saisie(km, tarif))
        return std::nullopt;
    return ligneIK(m == 1 ? 'G' : 'H', km, tarif, reglages.allerRetour, m);
}

bool EntrepriseServicesPersonne() {
    return ParamEnt && (ParamEnt->SpAgrSimple() || ParamEnt->SpAgrQualite());
}

QString MessageActiviteFrais(int activite) {
    static const int sansVente[] = {3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67};
    if (!FraisOffertsActivite(activite))
        return QStringLiteral(
            "Vous n'avez pas d'activité de service paramétrée, vous ne pouvez donc pas saisir de "
            "frais de port ou de frais de dossier dans les factures Vous devez cocher l'une des "
            "cases à cocher \"Services...\" dans le paramétrage de l'entreprise afin de pouvoir "
            "saisir des frais de port ou de dossier sur les factures");
    if (std::find(std::begin(sansVente), std::end(sansVente), activite) != std::end(sansVente))
        return QStringLiteral(
            "Vous n'avez pas d'activité d'achat/revente paramétrée, vous ne pouvez donc pas "
            "saisir de frais de port dans les factures Vous devez cocher la case \"Ventes de "
            "marchandises...\" dans le paramétrage de l'entreprise afin de pouvoir saisir des "
            "frais de port sur les factures");
    return {};
}
