#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// The yearly figures of the regime: turnover ceilings, contribution-rate series, income-tax
// rates, the default rates of each activity profile, VAT thresholds, pension amounts and
// training-contribution rates. They are read from the one figures file of the database scripts
// (db/chiffres/chiffres_annuels.json, a resource), from which the seed rows and the figure
// procedures of a new database are generated too, so that the program and the database hold the
// same figures. A year without a figure gives no value: the rules then leave the stored one.

// A figure of a profile's column: a constant, or the name of a series or income-tax rate whose
// figure of the year is taken.
struct ChiffreProfil {
    QString nom;
    double constante = 0;
};

// Values by year, from keys "2015", "2011-2013" and "-2012" (every year up to 2012).
template <class T> struct TableAnnuelle {
    struct Plage {
        int debut;
        int fin;
        T valeur;
    };
    std::vector<Plage> plages;
    std::optional<T> valeur(int annee) const {
        for (const Plage& p : plages)
            if (annee >= p.debut && annee <= p.fin)
                return p.valeur;
        return std::nullopt;
    }
};

// The default rates of the profile codes of one entry of the figures (a rate group, or a part of
// one whose codes take other series).
struct ProfilTaux {
    int groupe = 0;
    QList<int> codes;
    bool outreMer = false;
    ChiffreProfil biensCotis, biensImpots, servCotis, servImpots;
    std::optional<ChiffreProfil> biensCotisCipav; // when the liberal activity is the main one
    int nbExo = 0;
    int nbTrimPremPer = 0;
    // The eight columns of the two periods; empty: zeros.
    std::vector<std::pair<QString, ChiffreProfil>> periodes;
    // Overseas three-period rates: goods 1, 2, 3, services 1, 2, 3.
    TableAnnuelle<std::array<double, 6>> tauxDom;
};

struct PlafondsCA {
    double biens = 0;
    double services = 0;
};

struct SeuilsTvaAnnee {
    double biens = 0;
    double services = 0;
    double toleranceBiens = 0;
    double toleranceServices = 0;
};

// The income that validates 1 to 4 pension quarters in a year, and what it stems from.
struct BasesRetraite {
    std::array<double, 4> bases{};
    double smicHoraireBrut = 0;
    int coefficient = 0; // hours of that wage for one quarter
};

// The yearly turnover that validates 1 to 4 quarters for a main activity, and its allowance.
struct MontantsRetraite {
    double abattement = 0; // percent
    std::array<double, 4> montants{};
};

struct TauxFormation {
    int premiereAnnee = 0;
    double artisan = 0;
    TableAnnuelle<double> artisanAlsace;
    double commercant = 0;
    double liberal = 0;
    double liberalReduit = 0;
};

// The first and last years the figures cover.
int PremiereAnneeChiffres();
int DerniereAnneeChiffres();

std::optional<PlafondsCA> PlafondsCADefaut(int annee);
// entMgr: a company of Guadeloupe, Martinique or Réunion.
std::optional<SeuilsTvaAnnee> SeuilsTvaDefautAnnee(int annee, bool entMgr);
std::optional<BasesRetraite> BasesRetraiteDefaut(int annee);
// lettre: "C", "A", "L" or "R"; none for another letter.
std::optional<MontantsRetraite> MontantsRetraiteDefaut(int annee, const QString& lettre);

// The figure of a profile's column for a year: its constant, or the year's figure of its series
// or income-tax rate; none when the series has no figure of the year.
std::optional<double> ValeurChiffre(const ChiffreProfil& chiffre, int annee);
// The entry of a profile code; null for a code without profile.
const ProfilTaux* ProfilTauxDe(int activite);
const TauxFormation& ChiffresFormation();

// The first start of activity that falls under the ACRE scheme of 2020 (one period); an earlier
// start keeps the former scheme's three periods.
QDate DebutAcre2020();

// The figures a series takes from a date inside a year (changes of rate during the year), in
// date order; none when the series has no change that year.
std::vector<std::pair<QDate, double>> ChangementsSerie(const QString& serie, int annee);
