#include "contracts/core/EcheancierAcomptes.h"

#include "common/core/UPaiCom1.h"
#include "common/core/UStdDate.h"

namespace {

// The step of a billing code: days, or months.
struct Pas {
    int jours = 0;
    int mois = 0;
};

bool LirePas(const QString& code, Pas& pas) {
    static const std::pair<const char*, Pas> kPas[] = {
        {"01", {1, 0}}, {"02", {7, 0}}, {"03", {14, 0}}, {"04", {0, 1}},
        {"05", {0, 2}}, {"06", {0, 3}}, {"07", {0, 6}},
    };
    for (const auto& [c, p] : kPas)
        if (code == QLatin1String(c)) {
            pas = p;
            return true;
        }
    return false;
}

// The length of a contract code in days (weekly and fortnightly contracts) or months.
bool LireDuree(const QString& code, Pas& duree) {
    static const std::pair<const char*, Pas> kDurees[] = {
        {"02", {7, 0}}, {"03", {14, 0}}, {"04", {0, 1}}, {"05", {0, 2}},
        {"06", {0, 3}}, {"07", {0, 6}},  {"08", {0, 12}},
    };
    for (const auto& [c, d] : kDurees)
        if (code == QLatin1String(c)) {
            duree = d;
            return true;
        }
    return false;
}

} // namespace

QDate DateAcompte(const QString& facturation, const QDate& debut, int i) {
    Pas pas;
    if (!LirePas(facturation, pas))
        return {};
    return pas.mois ? AdditionMoisDate(pas.mois * i, debut) : debut.addDays(qint64(pas.jours) * i);
}

int NombreAcomptes(const QString& contrat, const QString& facturation, const QDate& debut) {
    Pas pas, duree;
    if (!debut.isValid() || !LirePas(facturation, pas) || !LireDuree(contrat, duree) || contrat <= facturation)
        return 0;
    if (pas.mois) // months in months: a two-month billing of a quarter is two deposits
        return (duree.mois + pas.mois - 1) / pas.mois;
    if (duree.mois == 0) // days or weeks in a week or a fortnight
        return duree.jours / pas.jours;
    if (facturation == QLatin1String("03")) // fortnights: two a month, whatever the month's length
        return 2 * duree.mois;
    const QDate fin = AdditionMoisDate(duree.mois, debut);
    const qint64 jours = debut.daysTo(fin);
    return int((jours + pas.jours - 1) / pas.jours);
}

QList<AcomptePrevu> PlanAcomptes(const QString& contrat, const QString& facturation, double montant,
                                 const QDate& debut) {
    const int n = NombreAcomptes(contrat, facturation, debut);
    QList<AcomptePrevu> plan;
    if (n == 0 || !(montant > 0))
        return plan;
    const double part = arrondi(montant / n, 2);
    double reste = montant;
    for (int i = 0; i < n; ++i) {
        const double m = i == n - 1 ? arrondi(std::max(0.0, reste), 2) : part;
        plan.append({DateAcompte(facturation, debut, i), m});
        reste = arrondi(reste - m, 2);
    }
    return plan;
}
