// The save of a new 50-line invoice through the sales documents' data module, its stored totals
// written in its own transaction included, on the sample business with 100 000 sales documents (two
// fiscal years of 50 000). The module stands as the editor leaves it: the list of the open year's
// invoices open, the lines typed. The program's target is 50 ms (median).
//   bash scripts/build.sh --release --target bench_documents && build-release/bin/bench_documents
#include "FichierDocuments.h"
#include "Taille.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "support/ParametresFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace ventes_banc;
using Horloge = std::chrono::steady_clock;
constexpr int kLignes = 50;

// Freed by main(), while the application still exists.
std::unique_ptr<FichierDocuments> g_fichier;

FichierDocuments& fichier() {
    if (!g_fichier)
        g_fichier = std::make_unique<FichierDocuments>();
    return *g_fichier;
}

// Each save timed alone: the median, the slowest tenth, the slowest of the 200 and the first, which
// the program's start leaves to be made (bound: 100 ms, twice a later save), the rest of the
// list being left unread.
void BM_EnregistrerFacture50Lignes(benchmark::State& state) {
    fichier();
    EditeurMuet editeur;
    TMdFactures md;
    md.Contexte().Editeur = &editeur;
    const auto ouverture = Horloge::now();
    md.OuvrirListe(WExercice, WTypeDoc, QDate(2024, 1, 1), QDate(2024, 12, 31));
    const double ouvertureListe = std::chrono::duration<double>(Horloge::now() - ouverture).count() * 1000;
    std::vector<double> durees;
    double premiere = 0;
    int rang = 0;
    for (auto _ : state) {
        NouvelleFacture(md, rang++, kLignes);
        const auto debut = Horloge::now();
        if (md.EcrireLignesDocument()) {
            state.SkipWithError("lignes refusées");
            break;
        }
        md.Enregistrer();
        const double duree = std::chrono::duration<double>(Horloge::now() - debut).count();
        state.SetIterationTime(duree);
        if (durees.empty())
            premiere = duree * 1000;
        durees.push_back(duree * 1000);
    }
    if (durees.empty())
        return;
    std::sort(durees.begin(), durees.end());
    state.counters["premiere_ms"] = premiere;
    state.counters["premiere_sur_mediane"] = premiere / durees[durees.size() / 2]; // bound: 2
    state.counters["mediane_ms"] = durees[durees.size() / 2];
    state.counters["p90_ms"] = durees[durees.size() * 9 / 10];
    state.counters["max_ms"] = durees.back();
    state.counters["liste_ms"] = ouvertureListe; // the open year's invoices, first rows
    state.counters["documents"] = ValeurSql(QStringLiteral("SELECT COUNT(*) FROM FACTDEV")).toDouble();
}
BENCHMARK(BM_EnregistrerFacture50Lignes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Tours(200));

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int code = LancerBancs();
    benchmark::Shutdown();
    g_fichier.reset();
    return code;
}
