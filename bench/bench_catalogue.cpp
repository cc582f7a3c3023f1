// The catalogue's costs on 10 000 articles with 2 tariffs each and 50 000 sold lines (10 000
// validated invoices of five lines in one year): the opening of the article list, whose creation
// recomputes every tariff on the server (MAJ_TARIF_ARTICLES) with nothing to change (bound
// 500 ms) and with every tariff stale as after a rates change; the first screen of the article
// picker (bound 300 ms); the monthly statistics of all articles.
//   bash scripts/build.sh --release --target bench_catalogue && build-release/bin/bench_catalogue
#include "Taille.h"
#include "catalogue/core/MArticles.h"
#include "catalogue/core/VentesAnnuelles.h"
#include "catalogue/ui/FArticles.h"
#include "catalogue/ui/FSelArticles.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/KitFenetres.h"
#include "db/procedures/Catalogue.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include "support/EcranHorsEcran.h"

#include <QApplication>
#include <QTableView>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

constexpr int kAnnee = 2024;
const int kArticles = Taille(10000, 20);

void genererDonnees(TestDatabase& base) {
    EcrireParametresValides();
    base.attach()->executeScript(QStringLiteral(R"sql(
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE I INTEGER;
  DECLARE J INTEGER;
  DECLARE NUM VARCHAR(15);
  DECLARE CODE VARCHAR(15);
  DECLARE D DATE;
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM EXERCICES WHERE ID = 1)) THEN
    INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC)
    VALUES (1, DATE '%1-01-01', DATE '%1-12-31', 'F', 'T', 'T');
  I = 1;
  WHILE (I <= %2) DO
  BEGIN
    CODE = 'ART' || LPAD(:I, 6, '0');
    INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF, UNITE, ART_PRIX_ACHAT,
                          ART_FACTURABLE, ART_GESTION_STOCK, ART_STOCK_LIMITE)
    VALUES (:CODE, 'Article ' || :I, 'Désignation de l''article ' || :I, IIF(MOD(:I, 3) = 0, 'Services', 'Biens'),
            'T', 'U', 2 + MOD(:I, 50), 'T', 'F', 0);
    INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_TAR_DEFAUT, PRIX_REVIENT, ART_MARGE_BRUT,
                           ART_PRIX_BRUT, MNT_A_ZERO, APPLIQUER_FORFAIT, ART_PRIX_FORFAIT)
    VALUES (:CODE, 1, 'Tarif normal', 'T', 2 + MOD(:I, 50), 30, (2 + MOD(:I, 50)) * 1.3, 'F', 'F', 0);
    INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_TAR_DEFAUT, PRIX_REVIENT, ART_MARGE_BRUT,
                           ART_PRIX_BRUT, MNT_A_ZERO, APPLIQUER_FORFAIT, ART_PRIX_FORFAIT)
    VALUES (:CODE, 2, 'Tarif revendeur', 'F', 2 + MOD(:I, 50), 15, (2 + MOD(:I, 50)) * 1.15, 'F', 'F', 0);
    I = I + 1;
  END
  I = 1;
  WHILE (I <= %2) DO
  BEGIN
    NUM = 'FA' || LPAD(:I, 8, '0');
    D = DATEADD(DAY, MOD(:I * 7, 365), DATE '%1-01-01');
    INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, CLI_RAISOC, DF_VALIDE,
                         DF_REGLEE, DF_ANNULEE, DF_DEV_FACT, DF_DEV_BDC, DF_TYPE_REMISE)
    VALUES (:NUM, 'FA', :D, 100, '', 'C000001', 'Client', 'T', 'F', 'F', 'F', 'F', 'A');
    J = 1;
    WHILE (J <= 5) DO
    BEGIN
      INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_CODE, ART_LIBCOURT, ART_PU, ART_QTE,
                            DF_MNT_LIG, DF_TYPE_REMISE)
      VALUES (:NUM, 'FA', :J, 'Biens', 'ART' || LPAD(MOD(:I * 5 + :J, %2) + 1, 6, '0'), 'Article', 20, 1,
              20, 'A');
      J = J + 1;
    END
    I = I + 1;
  END
END^
SET TERM ; ^
)sql")
                                     .arg(kAnnee)
                                     .arg(kArticles));
}

struct Banc {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debut{WDtDebEx, QDate(kAnnee, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(kAnnee, 12, 31)};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(kAnnee, 12, 15), QTime(9, 0), Qt::UTC)};

    Banc() {
        genererDonnees(base);
        CreerObjetsParametres();
        // the tariffs once brought up to date, as the first opening leaves them
        TMdArticles md;
        md.RecalculerTarifs();
    }
};

std::unique_ptr<Banc> g_banc;

Banc& banc() {
    if (!g_banc)
        g_banc = std::make_unique<Banc>();
    return *g_banc;
}

// The list built and shown on its first screen.
void ouvrirListe() {
    TFrmArticles f;
    f.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(f.DbgArticles->model()->rowCount());
}

void BM_ListeArticlesRienAChanger(benchmark::State& state) {
    banc();
    for (auto _ : state)
        ouvrirListe();
}

// Every tariff computed and written again, in one transaction: the wait for the disk stays under
// the work itself (bound: wall time at most twice the processor time).
void BM_ListeArticlesApresChangementDeTaux(benchmark::State& state) {
    Banc& b = banc();
    double mur = 0, processeur = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // every tariff stale: each one is computed and written again
        b.base.attach()->executeScript(QStringLiteral("UPDATE ART_TARIF SET MNT_CHARGES_SOC = -1;"));
        state.ResumeTiming();
        const auto debut = std::chrono::steady_clock::now();
        const std::clock_t cpu = std::clock();
        ouvrirListe();
        processeur += double(std::clock() - cpu) / CLOCKS_PER_SEC;
        mur += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    }
    if (processeur > 0)
        state.counters["mur_sur_processeur"] = mur / processeur; // bound: 2
}

// The two parts of an opening: the server's recomputation alone, and the list's own query.
void BM_MajTarifArticlesSeul(benchmark::State& state) {
    banc();
    TMdArticles md;
    for (auto _ : state)
        md.RecalculerTarifs();
}

void BM_RequeteListeSeule(benchmark::State& state) {
    banc();
    TMdArticles md;
    for (auto _ : state) {
        md.OuvrirArticles(QStringLiteral(" Where A.ACTIF = 'T'"));
        benchmark::DoNotOptimize(md.TblArticles->RecNo());
    }
}

void BM_SelecteurPremierEcran(benchmark::State& state) {
    banc();
    for (auto _ : state) {
        TFrmSelArticles dlg(false, QString());
        dlg.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dlg.DBGrid1->model()->rowCount());
    }
}

void BM_StatistiquesMensuelles(benchmark::State& state) {
    banc();
    TMdArticles md;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CalculerVentesAnnuelles(*md.CdsArtVentesAnn, WDtDebEx, QDate(kAnnee, 12, 15)));
    state.counters["articles"] = md.CdsArtVentesAnn->RecordCount();
}

BENCHMARK(BM_ListeArticlesRienAChanger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeArticlesApresChangementDeTaux)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MajTarifArticlesSeul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequeteListeSeule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelecteurPremierEcran)->Unit(benchmark::kMillisecond);
// Its steps: the two procedures, then the table filled from TMP_ARTICLES.
void BM_ProcArticlesDetail(benchmark::State& state) {
    banc();
    for (auto _ : state)
        Bdd::ARTICLES_DETAIL({.ART_CODE = QString()});
}

void BM_RemplirVentesAnnuelles(benchmark::State& state) {
    banc();
    TMdArticles md;
    CalculerVentesAnnuelles(*md.CdsArtVentesAnn, WDtDebEx, QDate(kAnnee, 12, 15));
    for (auto _ : state) {
        PreparerVentesAnnuelles(*md.CdsArtVentesAnn);
        RemplirVentesAnnuelles(*md.CdsArtVentesAnn, 12);
    }
}

BENCHMARK(BM_ProcArticlesDetail)->Unit(benchmark::kMillisecond)->Iterations(Tours(1));
BENCHMARK(BM_RemplirVentesAnnuelles)->Unit(benchmark::kMillisecond)->Iterations(Tours(1));
BENCHMARK(BM_StatistiquesMensuelles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The list shown as on the screen the program is written for, on the offscreen platform.
    const EcranHorsEcran ecran(QSize(1366, 768));
    QApplication app(argc, argv);
    InstallerKitFenetres();
    benchmark::Initialize(&argc, argv);
    const int code = LancerBancs();
    benchmark::Shutdown();
    g_banc.reset();
    return code;
}
