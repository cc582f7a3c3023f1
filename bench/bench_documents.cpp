// The save of a new 50-line invoice through the sales documents' data module, the totals'
// recomputation (MAJ_MONTANT) included, on the sample business with 100 000 sales documents (two
// fiscal years of 50 000). The module stands as the editor leaves it: the list of the open year's
// invoices open, the lines typed. The program's target is 50 ms (median).
//   bash scripts/build.sh --release --target bench_documents && build-release/bin/bench_documents
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;
constexpr int kDocumentsParAnnee = 50000;
constexpr int kLignes = 50;

// The editor as the module sees it: nothing to show.
struct EditeurMuet : IEditeurDocument {
    void MontrerControle(const QString&) override {}
    void AfficherTotaux() override {}
    void EtatDocumentChange() override {}
    void EtatLignesChange() override {}
    bool AutreEntite() const override { return false; }
    void MontrerEntite(bool) override {}
    void MontrerUniteFidelite(const QString&) override {}
    void MontrerTypeRemise(TypeRemise) override {}
    void RecalculerFidelite() override {}
};

// The business, written once, then opened as the program opens it, in its open year.
struct FichierDocuments {
    TempHome home;
    BilanJeuDonnees bilan;
    std::unique_ptr<TMdBaseFactDev> central;
    std::optional<ScopedMember<QDateTime>> horloge;

    FichierDocuments() {
        OptionsJeuDonnees o;
        o.documents = kDocumentsParAnnee;
        const auto debut = Horloge::now();
        bilan = CreerBaseJeuDonnees(o);
        std::fprintf(stderr, "jeu de données : %d documents en %.0f s\n", bilan.documents,
                     std::chrono::duration<double>(Horloge::now() - debut).count());
        AppContext.release();
        horloge.emplace(AppContext.fixedNow, QDateTime(QDate(o.derniereAnnee, 12, 20), QTime(10, 0)));
        central = std::make_unique<TMdBaseFactDev>();
        MdBaseFactDev = central.get();
        CreerObjetsParametres();
        WExercice = o.annees;
        WTypeDoc = QStringLiteral("FA");
    }
    ~FichierDocuments() { MdBaseFactDev = nullptr; }
};

// Freed by main(), while the application still exists.
std::unique_ptr<FichierDocuments> g_fichier;

FichierDocuments& fichier() {
    if (!g_fichier)
        g_fichier = std::make_unique<FichierDocuments>();
    return *g_fichier;
}

void Champ(TDataSet& ds, const char* nom, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
}

// A new invoice for a client of the file, its lines typed as the line dialog leaves them.
void NouvelleFacture(TMdFactures& md, int rang) {
    md.CreerDocument();
    TDataSet& doc = md.TblFactures();
    Champ(doc, "CLI_CODE", QStringLiteral("%1").arg(rang % 40 + 1, 5, 10, QLatin1Char('0')));
    Champ(doc, "CLI_RAISOC", QStringLiteral("Client du banc"));
    Champ(doc, "COD_CIV", QStringLiteral("M."));
    TClientDataSet& l = md.CdsLigFactAff();
    for (int i = 0; i < kLignes; ++i) {
        l.Append();
        Champ(l, "ART_DESIGNATION", QStringLiteral("Prestation %1").arg(i + 1));
        Champ(l, "TYPE_ART", i % 2 ? QStringLiteral("Services") : QStringLiteral("Biens"));
        Champ(l, "ART_PU", 12.345 + i);
        Champ(l, "ARt_QTE", 1.0 + i % 3);
        Champ(l, "DF_TYPE_REMISE", i % 5 ? QStringLiteral("A") : QStringLiteral("P"));
        Champ(l, "DF_REMISE", i % 5 ? 0.0 : 10.0);
        l.Post();
    }
}

// Each save timed alone: the median, the slowest tenth and the slowest of the 200 (the first
// save reads the rest of the list first, as the data layer does before applying its updates).
void BM_EnregistrerFacture50Lignes(benchmark::State& state) {
    fichier();
    EditeurMuet editeur;
    TMdFactures md;
    md.Contexte().Editeur = &editeur;
    const auto ouverture = Horloge::now();
    md.OuvrirListe(WExercice, WTypeDoc, QDate(2024, 1, 1), QDate(2024, 12, 31));
    const double ouvertureListe = std::chrono::duration<double>(Horloge::now() - ouverture).count() * 1000;
    std::vector<double> durees;
    int rang = 0;
    for (auto _ : state) {
        NouvelleFacture(md, rang++);
        const auto debut = Horloge::now();
        if (md.EcrireLignesDocument()) {
            state.SkipWithError("lignes refusées");
            break;
        }
        md.Enregistrer();
        const double duree = std::chrono::duration<double>(Horloge::now() - debut).count();
        state.SetIterationTime(duree);
        durees.push_back(duree * 1000);
    }
    if (durees.empty())
        return;
    std::sort(durees.begin(), durees.end());
    state.counters["mediane_ms"] = durees[durees.size() / 2];
    state.counters["p90_ms"] = durees[durees.size() * 9 / 10];
    state.counters["max_ms"] = durees.back();
    state.counters["liste_ms"] = ouvertureListe; // the open year's invoices, first rows
    state.counters["documents"] = ValeurSql(QStringLiteral("SELECT COUNT(*) FROM FACTDEV")).toDouble();
}
BENCHMARK(BM_EnregistrerFacture50Lignes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fichier.reset();
    return 0;
}
