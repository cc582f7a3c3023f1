#pragma once
// The benches' clock and their medians: each run's durations, the median and the longest as the
// run's counters, the median kept by name for the ratios a bench prints at its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

using Horloge = std::chrono::steady_clock;

inline double Secondes(Horloge::time_point debut) {
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}

inline std::map<std::string, double> g_medianes;

inline void Mediane(benchmark::State& state, const char* nom, std::vector<double> durees) {
    if (durees.empty())
        return;
    std::sort(durees.begin(), durees.end());
    const double m = durees[durees.size() / 2];
    g_medianes[nom] = m;
    state.counters["mediane_ms"] = m * 1000;
    state.counters["max_ms"] = durees.back() * 1000;
}

// Runs f once a turn, each turn timed, the median kept under nom.
template <class F> void MesurerTours(benchmark::State& state, const char* nom, F f) {
    std::vector<double> durees;
    for (auto _ : state) {
        const auto debut = Horloge::now();
        f();
        durees.push_back(Secondes(debut));
    }
    Mediane(state, nom, durees);
}
