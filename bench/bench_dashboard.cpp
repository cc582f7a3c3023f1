// The dashboard's costs on ten years of a busy micro-business (2015 to 2024: 2 000 invoices a
// year with three lines each, their payments, quotes, refunded credit notes, 1 000 expenses a
// year, initial turnover of the first year): a full home refresh (gauges, figures, contribution
// estimate, top lists, the four charts) for the month, quarter, year and fiscal-year views and a
// typed period of 14 months; then one TABLEAU_BORD and the seven contribution procedures over a
// month and over a year.
//   bash scripts/build.sh --release --target bench_dashboard && build-release/bin/bench_dashboard
#include "Taille.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/KitFenetres.h"
#include "db/procedures/Cotisations.h"
#include "mainwindow/core/EstimationCharges.h"
#include "mainwindow/core/TableauBord.h"
#include "mainwindow/core/TableauBordGraphique.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/TestDatabase.h"

#include "Medianes.h"

#include <benchmark/benchmark.h>

#include "DonneesTableauBord.h"

#include "support/EcranHorsEcran.h"

#include <QApplication>
#include <memory>

namespace {

struct Banc {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, kAnnees};
    ScopedMember<QDate> debut{WDtDebEx, QDate(kPremiereAnnee + kAnnees - 1, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(kPremiereAnnee + kAnnees - 1, 12, 31)};
    ScopedMember<QDateTime> horloge{
        AppContext.fixedNow, QDateTime(QDate(kPremiereAnnee + kAnnees - 1, 6, 15), QTime(9, 0), Qt::UTC)};
    std::unique_ptr<TFrmPrincipale> fenetre;

    Banc() {
        genererDonnees(base);
        CreerObjetsParametres();
        fenetre = std::make_unique<TFrmPrincipale>();
    }
};

// Made on first use, freed before the application ends.
std::unique_ptr<Banc> g_banc;

Banc& banc() {
    if (!g_banc)
        g_banc = std::make_unique<Banc>();
    return *g_banc;
}

const int kAnnee = kPremiereAnnee + kAnnees - 1;

void accueil(benchmark::State& state, const char* vue, QDate d, QDate f) {
    TFrmPrincipale& fen = *banc().fenetre;
    for (auto _ : state) {
        // As the refresh button runs it: the gauges and the view in one refresh.
        const ReleveTableauBord releve;
        fen.CalculSeuilsCA();
        fen.RemplirTableauBord(QLatin1String(vue), d, f);
    }
}

void BM_AccueilMois(benchmark::State& s) {
    accueil(s, "M", QDate(kAnnee, 6, 1), QDate(kAnnee, 6, 30));
}
void BM_AccueilTrimestre(benchmark::State& s) {
    accueil(s, "T", QDate(kAnnee, 4, 1), QDate(kAnnee, 6, 30));
}
void BM_AccueilAnnee(benchmark::State& s) {
    accueil(s, "A", QDate(kAnnee, 1, 1), QDate(kAnnee, 12, 31));
}
void BM_AccueilExercice(benchmark::State& s) {
    accueil(s, "E", QDate(kAnnee, 1, 1), QDate(kAnnee, 12, 31));
}
void BM_AccueilPeriode14Mois(benchmark::State& s) {
    accueil(s, "P", QDate(kAnnee - 1, 11, 1), QDate(kAnnee, 12, 31));
}

// The home refresh of a view by its parts, each part's median in its counter: the gauges, the
// figures, the contribution estimate, the charts' points, the charts drawn, the top lists and
// the due documents.
void accueilParParties(benchmark::State& state, const char* vue, QDate d, QDate f) {
    TFrmPrincipale& fen = *banc().fenetre;
    const QString v = QLatin1String(vue);
    std::map<std::string, std::vector<double>> durees;
    const auto mesurer = [&durees](const char* nom, const auto& partie) {
        const auto t = Horloge::now();
        partie();
        durees[nom].push_back(Secondes(t));
    };
    const DecoupageGraphique points = v == QLatin1String("M")   ? PointsMois(d)
                                      : v == QLatin1String("T") ? PointsTrimestre(d.month(), d.year())
                                      : v == QLatin1String("A")
                                          ? PointsAnnee(d.year())
                                          : PointsPeriode(d, f, v == QLatin1String("E"));
    for (auto _ : state) {
        const auto t = Horloge::now();
        const ReleveTableauBord releve;
        mesurer("jauges", [&] { fen.CalculSeuilsCA(); });
        mesurer("chiffres", [&] {
            MdBaseFactDev->Purge_Tmp_TB();
            AfficherSyntheseTableauBord(d, f, QStringLiteral("TOUTES"));
        });
        mesurer("estimation", [&] { CalculPeriodesCharges(v, d, f); });
        mesurer("points_graphiques",
                [&] { benchmark::DoNotOptimize(CalculSuiviAnn(points, QStringLiteral("TOUTES"))); });
        mesurer("graphiques", [&] { fen.GraphResultat(v, d, f); });
        mesurer("tops", [&] {
            fen.AfficherTopClients(d, f);
            fen.AfficherTopVentes(d, f);
        });
        mesurer("echeances", [&] { fen.AfficherEcheances(); });
        durees["total"].push_back(Secondes(t));
    }
    for (auto& [nom, liste] : durees) {
        std::sort(liste.begin(), liste.end());
        state.counters[nom + "_ms"] = liste[liste.size() / 2] * 1000;
    }
}

void BM_AccueilExerciceParParties(benchmark::State& s) {
    accueilParParties(s, "E", QDate(kAnnee, 1, 1), QDate(kAnnee, 12, 31));
}
void BM_AccueilMoisParParties(benchmark::State& s) {
    accueilParParties(s, "M", QDate(kAnnee, 6, 1), QDate(kAnnee, 6, 30));
}
void BM_AccueilPeriode14MoisParParties(benchmark::State& s) {
    accueilParParties(s, "P", QDate(kAnnee - 1, 11, 1), QDate(kAnnee, 12, 31));
}

void tableauBord(benchmark::State& state, QDate d, QDate f) {
    banc();
    for (auto _ : state) {
        MdBaseFactDev->Purge_Tmp_TB();
        const auto figures = ExecTableauBord(d, f);
        benchmark::DoNotOptimize(figures.MNT_CA);
    }
}

// The seven calls of one contribution estimate over [d, f].
void contributions(benchmark::State& state, QDate d, QDate f) {
    banc();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculChargesEstimees(f, d));
}

// One read of a selectable procedure over the year, its rows counted: what each part above
// pays for reading the year's movements.
void lecture(benchmark::State& state, const char* sql) {
    banc();
    TSQuery q;
    q.SetSQL(QString::fromLatin1(sql));
    for (auto _ : state) {
        q.Close();
        q.ParamByName(QStringLiteral("D")).SetAsDateTime(WallClock(QDate(kAnnee, 1, 1)));
        q.ParamByName(QStringLiteral("F")).SetAsDateTime(WallClock(QDate(kAnnee, 12, 31)));
        q.Open();
        benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("N")).AsInteger());
    }
}
void BM_MouvementsCAAnnee(benchmark::State& s) {
    lecture(s, "SELECT COUNT(*) AS N FROM MOUVEMENTS_CA(:D, :F, 'TOUTES', NULL)");
}
void BM_SuiviCAJoursAnnee(benchmark::State& s) {
    lecture(s, "SELECT COUNT(*) AS N FROM SUIVI_CA_JOURS(:D, :F, 'TOUTES')");
}

void BM_TableauBordMois(benchmark::State& s) {
    tableauBord(s, QDate(kAnnee, 6, 1), QDate(kAnnee, 6, 30));
}
void BM_TableauBordAnnee(benchmark::State& s) {
    tableauBord(s, QDate(kAnnee, 1, 1), QDate(kAnnee, 12, 31));
}
void BM_ContributionsMois(benchmark::State& s) {
    contributions(s, QDate(kAnnee, 6, 1), QDate(kAnnee, 6, 30));
}
void BM_ContributionsAnnee(benchmark::State& s) {
    contributions(s, QDate(kAnnee, 1, 1), QDate(kAnnee, 12, 31));
}

BENCHMARK(BM_AccueilMois)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccueilTrimestre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccueilAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccueilExercice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccueilPeriode14Mois)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccueilExerciceParParties)->Unit(benchmark::kMillisecond)->Iterations(Tours(5));
BENCHMARK(BM_AccueilMoisParParties)->Unit(benchmark::kMillisecond)->Iterations(Tours(5));
BENCHMARK(BM_AccueilPeriode14MoisParParties)->Unit(benchmark::kMillisecond)->Iterations(Tours(5));
BENCHMARK(BM_MouvementsCAAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuiviCAJoursAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableauBordMois)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableauBordAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContributionsMois)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContributionsAnnee)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The dashboard laid out on the screen the program is written for, on the offscreen platform.
    const EcranHorsEcran ecran(QSize(1366, 768));
    QApplication app(argc, argv);
    InstallerKitFenetres();
    benchmark::Initialize(&argc, argv);
    const int code = LancerBancs();
    benchmark::Shutdown();
    g_banc.reset();
    return code;
}
