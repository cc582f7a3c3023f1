// The companion's start on the ten-year personal-services business (6 000 invoices, 70 000
// interventions, 60 clients registered for the immediate advance with 7 000 payment requests):
// from its first step to its main window on the screen, beside the main program's start on the
// same database, and the central module's first open (the connection, then the queries the main
// window reads); its dashboard from its opening to its figures and chart on the screen, its two
// grouped queries beside the 27 calls they replace, and its backup at close beside the same
// backup by gbak -b. The program's targets: a start under one second and within 1.2 times the
// main program's, a first open under 200 ms, the dashboard under 300 ms with its queries within
// half the 27 calls, the backup within 1.2 times gbak's.
//   bash scripts/build.sh --release --target bench_compagnon && build-release/bin/bench_compagnon
#include "GardeModaux.h"
#include "Medianes.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "companion/core/MTableauDeBordSAP.h"
#include "companion/core/SauvegardeCompagnon.h"
#include "companion/ui/FPrincipale.h"
#include "companion/ui/FTableauDeBord.h"
#include "companion/ui/ProgrammeBrevalisSAP.h"
#include "mainwindow/ui/FPrincipale.h"
#include "mainwindow/ui/ProgrammeBrevalisME.h"
#include "platform/context/ApplicationContext.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/EcranHorsEcran.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"
#include "support/net/SiteEditeur.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

const QDateTime kMaintenant(QDate(2024, 10, 15), QTime(9, 30));

struct EntrepriseSAP {
    TempHome home;
    SiteEditeur site;
    BilanJeuDonnees bilan;

    EntrepriseSAP() {
        site.version = "2024-Update-3.08\n";
        OptionsJeuDonnees o;
        o.annees = 10;
        o.clients = 60;
        o.facturesSP = 6000;
        o.interventions = 70000;
        o.clientsSAP = 60;
        o.demandes = 7000;
        const auto debut = Horloge::now();
        bilan = CreerBaseJeuDonnees(o);
        std::fprintf(
            stderr,
            "jeu de données : %d factures SP, %d interventions, %d clients de l'avance immédiate, %d "
            "demandes en %.0f s\n",
            bilan.facturesSP, bilan.interventions, bilan.clientsSAP, bilan.demandes, Secondes(debut));
        AppContext.release();
        NouveautesDejaVues();
    }
};

std::unique_ptr<EntrepriseSAP> g_entreprise;

EntrepriseSAP& entreprise() {
    if (!g_entreprise)
        g_entreprise = std::make_unique<EntrepriseSAP>();
    return *g_entreprise;
}

// The clock stops once the window is on the screen, painted, and its show's own work (the
// clients' contacts) done.
template <class Fenetre>
int MontrerEtArreter(Fenetre& w, Horloge::time_point debut, std::vector<double>& durees) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 2;
    QCoreApplication::processEvents();
    durees.push_back(Secondes(debut));
    return 0;
}

// Each turn a start in a fresh context, its clock stopped by the main window (MontrerEtArreter);
// demarrer gives the run's exit code, 0 when it reached the window.
template <class Demarrer>
void MesurerDemarrage(benchmark::State& state, const char* nom, const Demarrer& demarrer) {
    entreprise();
    std::unique_ptr<QTimer> garde(GardeModaux("bench_compagnon"));
    std::vector<double> durees;
    for (auto _ : state) {
        ScopedContext contexte;
        ScopedMember<QDateTime> horloge(AppContext.fixedNow, kMaintenant);
        if (demarrer(durees) != 0 || durees.empty()) {
            state.SkipWithError("le démarrage n'est pas allé jusqu'à la fenêtre principale");
            break;
        }
        state.SetIterationTime(durees.back());
    }
    Mediane(state, nom, durees);
}

void BM_DemarrageCompagnon(benchmark::State& state) {
    MesurerDemarrage(state, "compagnon", [](std::vector<double>& durees) {
        sap::FenetresDemarrageCompagnon f = sap::PreparerFenetresBrevalisSAP();
        const auto debut = Horloge::now();
        f.fenetrePrincipale = [&] {
            sap::TFrmPrincipale w;
            w.setAttribute(Qt::WA_DeleteOnClose, false);
            return MontrerEtArreter(w, debut, durees);
        };
        return sap::DemarrerBrevalisSAP(f);
    });
}

void BM_DemarragePrincipal(benchmark::State& state) {
    MesurerDemarrage(state, "principal", [](std::vector<double>& durees) {
        FenetresDemarrage f = PreparerFenetresBrevalisME();
        const auto debut = Horloge::now();
        f.fenetrePrincipale = [&] {
            const auto principale = CreerFenetrePrincipale();
            return MontrerEtArreter(*principale, debut, durees);
        };
        return DemarrerBrevalisME(f);
    });
}

void BM_PremiereOuvertureModuleCentral(benchmark::State& state) {
    entreprise();
    std::vector<double> durees;
    for (auto _ : state) {
        ScopedContext contexte;
        const auto debut = Horloge::now();
        TMdBaseFactDev central;
        ScopedMember module(MdBaseFactDev, &central);
        for (const char* q :
             {"QrSAPParam", "QrServPers", "QrClientSAP", "QrRechClientsEligibles", "QrSAPDdePaiement"})
            central.Requete(QLatin1String(q)).Open();
        durees.push_back(Secondes(debut));
        state.SetIterationTime(durees.back());
    }
    Mediane(state, "module", durees);
}

// The business opened as the companion works on it: its central module and settings objects, on
// the bench's day.
struct Ouvert {
    ScopedContext contexte;
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, kMaintenant};
    std::unique_ptr<TMdBaseFactDev> central;
    Ouvert() {
        entreprise();
        central = std::make_unique<TMdBaseFactDev>();
        MdBaseFactDev = central.get();
        CreerObjetsParametres();
    }
    ~Ouvert() { MdBaseFactDev = nullptr; }
};

// "TABLEAU DE BORD" from its opening to its figures and chart on the screen.
void BM_TableauDeBordAffiche(benchmark::State& state) {
    Ouvert o;
    std::vector<double> durees;
    for (auto _ : state) {
        const auto debut = Horloge::now();
        sap::TFrmTableauDeBord w;
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) {
            state.SkipWithError("le tableau de bord ne s'est pas affiché");
            break;
        }
        QCoreApplication::processEvents();
        durees.push_back(Secondes(debut));
        state.SetIterationTime(durees.back());
        if (w.LblDdePaiement->text().isEmpty()) {
            state.SkipWithError("le tableau de bord n'a pas lu ses chiffres");
            break;
        }
        state.counters["demandes"] = w.LblDdePaiement->text().remove(QLatin1Char(' ')).toInt();
    }
    Mediane(state, "tableau", durees);
}

// The key figures and the thirteen months: SAP_TDB and the grouped query, or SAP_TDB and the 26
// calls of SAP_TDB_2.
void BM_TableauDeBordRequetes(benchmark::State& state) {
    Ouvert o;
    sap::TMdTableauDeBord md;
    const QDate jour = kMaintenant.date();
    std::vector<double> durees;
    for (auto _ : state) {
        const auto debut = Horloge::now();
        md.ChiffresCles(jour);
        const auto mois = state.range(0) == 0 ? md.SuiviAnnuel(jour) : md.SuiviAnnuelParMois(jour);
        benchmark::DoNotOptimize(mois);
        durees.push_back(Secondes(debut));
        state.SetIterationTime(durees.back());
    }
    Mediane(state, state.range(0) == 0 ? "requetes groupees" : "27 appels", durees);
}

// The backup at close (its file, its row and date), or the same database by gbak -b.
void BM_SauvegardeFermeture(benchmark::State& state) {
    Ouvert o;
    const QString dossier = WorkFolder::file(QStringLiteral("sauvegardes"));
    QDir().mkpath(dossier);
    UserSettings::open()->setValue(QStringLiteral("Chemins/Sauvegarde"), dossier);
    CreerObjetsParametres();
    std::vector<double> durees;
    int tour = 0;
    for (auto _ : state) {
        AppContext.fixedNow = kMaintenant.addSecs(++tour);
        const auto debut = Horloge::now();
        if (state.range(0) == 0) {
            if (sap::SauvegarderCompagnon() != IssueSauvegarde::Faite) {
                state.SkipWithError("la sauvegarde a échoué");
                break;
            }
        } else {
            QProcess gbak;
            gbak.start(QStringLiteral("gbak"),
                       {QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                        CheminBaseAlias(), dossier + QStringLiteral("/gbak.fbk")});
            if (!gbak.waitForFinished(600000) || gbak.exitCode() != 0) {
                state.SkipWithError("gbak a échoué");
                break;
            }
        }
        durees.push_back(Secondes(debut));
        state.SetIterationTime(durees.back());
        for (const QString& f : QDir(dossier).entryList(QDir::Files))
            QFile::remove(dossier + QLatin1Char('/') + f);
    }
    Mediane(state, state.range(0) == 0 ? "sauvegarde" : "gbak", durees);
}

} // namespace

BENCHMARK(BM_TableauDeBordAffiche)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TableauDeBordRequetes)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_SauvegardeFermeture)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DemarrageCompagnon)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DemarragePrincipal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PremiereOuvertureModuleCentral)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    // The screen of the least size the programs accept, on the offscreen platform.
    const EcranHorsEcran ecran(QSize(1024, 600));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_medianes.count("compagnon") && g_medianes.count("principal"))
        std::printf("compagnon / principal : %.2f\n", g_medianes["compagnon"] / g_medianes["principal"]);
    if (g_medianes.count("requetes groupees") && g_medianes.count("27 appels"))
        std::printf("requêtes groupées / 27 appels : %.2f\n",
                    g_medianes["requetes groupees"] / g_medianes["27 appels"]);
    if (g_medianes.count("sauvegarde") && g_medianes.count("gbak"))
        std::printf("sauvegarde / gbak -b : %.2f\n", g_medianes["sauvegarde"] / g_medianes["gbak"]);
    g_entreprise.reset();
    return 0;
}
