// The payment-request windows on the ten-year personal-services business (6 000 invoices, 70 000
// interventions, 300 clients of the immediate advance, 7 000 payment requests) with the local test
// peer: the request list opening with its refresh of the requests not sent (built, shown, drawn),
// the save of a ten-invoice request from its edit record, the invoice picker opened on the ten
// years of the registered client with the most invoices, all of them free (its totals brought up to
// date, its list read and drawn), and "VERIFIER" of a 30-line invoice. The program's targets: 500 ms, 200 ms,
// 300 ms and 100 ms.
//   bash scripts/build.sh --release --target bench_demandes && build-release/bin/bench_demandes
#include "Medianes.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "companion/core/urssaf/DemandesPaiement.h"
#include "companion/core/urssaf/MDdeLstFacturesSP.h"
#include "companion/ui/urssaf/FDdeLstFacturesSP.h"
#include "companion/ui/urssaf/FDdePaiement.h"
#include "platform/context/ApplicationContext.h"
#include "platform/os/SecretStore.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"
#include "support/net/PairUrssaf.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct FichierDemandes {
    TempHome home;
    BilanJeuDonnees bilan;
    std::unique_ptr<TMdBaseFactDev> central;
    std::optional<ScopedMember<QDateTime>> horloge;
    std::unique_ptr<PairUrssaf> pair;
    QString cliCodeDix;  // the client of the ten-invoice request
    QStringList dix;     // its ten invoices, in no request
    QString cliCodePlus; // the client whose invoices the picker lists
    QString facture30;   // an invoice of 30 service lines
    int nonEnvoyees = 0; // requests rows not sent, which the opening refreshes

    FichierDemandes() {
        OptionsJeuDonnees o;
        o.annees = 10;
        // enough clients for 300 persons of the immediate advance among them
        o.clients = 500;
        o.facturesSP = 6000;
        o.interventions = 70000;
        o.clientsSAP = 300;
        o.demandes = 7000;
        const auto debut = Horloge::now();
        bilan = CreerBaseJeuDonnees(o);
        std::fprintf(
            stderr,
            "jeu de données : %d factures SP, %d clients de l'avance immédiate, %d demandes en %.0f s\n",
            bilan.facturesSP, bilan.clientsSAP, bilan.demandes, Secondes(debut));
        AppContext.release();
        horloge.emplace(AppContext.fixedNow, QDateTime(QDate(2024, 12, 2), QTime(10, 0)));
        central = std::make_unique<TMdBaseFactDev>();
        MdBaseFactDev = central.get();
        CreerObjetsParametres();
        MessageSeam::install();
        pair = std::make_unique<PairUrssaf>();
        pair->Installer(30);
        ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = :I, CLIENT_SECRET = :S",
                    {{"I", PairUrssaf::kClientId}, {"S", SecretStore::seal(PairUrssaf::kSecret)}});
        nonEnvoyees = ValeurSql("SELECT COUNT(*) FROM SAP_DDE_PAIEMENT WHERE STATUTDEMANDE < 10").toInt();
        DixFactures();
        Facture30();
        std::fprintf(
            stderr,
            "%d lignes non envoyées, demande de dix : %s (%lld factures), facture de 30 lignes : %s\n",
            nonEnvoyees, qPrintable(cliCodeDix), qint64(dix.size()), qPrintable(facture30));
    }

    // The registered client with the most personal-services invoices, every one of them taken out of
    // its request and left unpaid: the picker's list, and the ten latest of them for the request.
    void DixFactures() {
        cliCodeDix =
            ValeurSql("SELECT FIRST 1 F.CLI_CODE FROM FACTDEV F JOIN CLI_SAP S ON S.CLI_CODE = F.CLI_CODE "
                      "WHERE F.DF_TYPE = 'FA' AND COALESCE(S.ID_CLIENT_URSSAF, '') <> '' AND EXISTS (SELECT "
                      "1 FROM LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = 'FA' AND L.SERV_PERS = "
                      "'T') GROUP BY F.CLI_CODE ORDER BY COUNT(*) DESC")
                .toString();
        cliCodePlus = cliCodeDix;
        ExecuterSql(
            "DELETE FROM SAP_DDE_PAIEMENT_DETAIL_2 D WHERE EXISTS (SELECT 1 FROM SAP_DDE_PAIEMENT P WHERE "
            "P.ID = D.ID AND P.ORDER_ID = D.ORDER_ID AND P.CLI_CODE = :C)",
            {{"C", cliCodeDix}});
        ExecuterSql("DELETE FROM SAP_DDE_PAIEMENT WHERE CLI_CODE = :C", {{"C", cliCodeDix}});
        ExecuterSql(
            "UPDATE FACTDEV SET DF_REGLEE = 'F', DF_ANNULEE = 'F' WHERE CLI_CODE = :C AND DF_TYPE = 'FA'",
            {{"C", cliCodeDix}});
        TSQuery f;
        f.SetSQL(QStringLiteral(
            "SELECT FIRST 10 F.DF_NUM FROM FACTDEV F WHERE F.CLI_CODE = :C AND F.DF_TYPE = 'FA' "
            "AND EXISTS (SELECT 1 FROM LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = 'FA' "
            "AND L.SERV_PERS = 'T') ORDER BY F.DF_DATE DESC, F.DF_NUM DESC"));
        f.ParamByName(QStringLiteral("C")).SetAsString(cliCodeDix);
        f.Open();
        for (f.First(); !f.Eof(); f.Next())
            dix << TexteChamp(f, "DF_NUM");
    }

    // An invoice of 30 service lines of an hour each, every one with its intervention.
    void Facture30() {
        facture30 = QStringLiteral("FA-BENCH-30");
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, "
            "DF_REMISE, REM_FID, DF_MONTANT) VALUES (:N, 'FA', :C, '2024-11-30', 'F', 'F', 'A', 0, 'F', 750)",
            {{"N", facture30}, {"C", cliCodeDix}});
        for (int l = 1; l <= 30; ++l) {
            ExecuterSql(
                "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_LIBCOURT, ART_QTE, ART_PU, "
                "DF_MNT_LIG, DF_REMISE, DF_TYPE_REMISE, UNITE, CODE_NATURE, CODE_ACTIVITE, DF_NB_LIG, "
                "SERV_PERS) VALUES (:N, 'FA', :L, 'AIDE', 'Aide à domicile', 1, 25, 25, 0, 'A', 'HR', '10', "
                "'100A001', :L, 'T')",
                {{"N", facture30}, {"L", l}});
            ExecuterSql(
                "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, ART_CODE, DF_LIG, INT_CODE, CLI_CODE, "
                "DATE_PRESTA, "
                "DATE_PRESTA_DEBUT, UNIT_J_H, INT_DUREE, SP_FACTURATION_MENS) VALUES (:N, 'FA', 'AIDE', :L, "
                "'IN001', :C, :D, :D, 0, 1, 'F')",
                {{"N", facture30},
                 {"L", l},
                 {"C", cliCodeDix},
                 {"D", QDateTime(QDate(2024, 11, 1).addDays(l - 1), QTime(0, 0))}});
        }
    }
};

FichierDemandes& Fichier() {
    static FichierDemandes f;
    return f;
}

// "Transmettre vos demandes de paiement" as the main window opens it: built, shown (the requests
// not sent refreshed from their invoices, the list read), drawn.
void BM_OuvertureListe(benchmark::State& state) {
    FichierDemandes& f = Fichier();
    MesurerTours(state, "ouverture", [&] {
        sap::TFrmDdePaiement w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        QApplication::processEvents();
        w.DbgListe->viewport()->repaint();
        w.close();
    });
    state.counters["lignes_non_envoyees"] = f.nonEnvoyees;
}
BENCHMARK(BM_OuvertureListe)->Unit(benchmark::kMillisecond)->Iterations(10);

// "Enregistrer" of a new request of ten invoices (their rows and lines, the approval numbers,
// one transaction); the request removed after each turn, untimed.
void BM_EnregistrementDix(benchmark::State& state) {
    FichierDemandes& f = Fichier();
    TMdDdePaiement md;
    TDemandesPaiement regles(md);
    regles.Recherche({});
    std::vector<double> durees;
    for (auto _ : state) {
        regles.NouvelleDemande(f.cliCodeDix);
        int nb = 1;
        for (int n = 1; n <= f.dix.size(); ++n) {
            if (n > 1)
                nb = regles.AjouterLigne(nb);
            regles.RemplirLigne(n, f.dix[n - 1], QDate(), f.cliCodeDix);
        }
        const auto debut = Horloge::now();
        const int id = regles.Enregistrer(ModeDemande::Creation, 0);
        durees.push_back(Secondes(debut));
        TMdDdePaiement::SupprimerDemande(id);
    }
    Mediane(state, "enregistrement", durees);
}
BENCHMARK(BM_EnregistrementDix)->Unit(benchmark::kMillisecond)->Iterations(10);

// The invoice picker of a request's row on the ten years of the client with the most invoices.
void BM_Selecteur(benchmark::State& state) {
    FichierDemandes& f = Fichier();
    int lignes = 0;
    MesurerTours(state, "selecteur", [&] {
        sap::TFrmDdeLstFacturesSP w(f.cliCodePlus);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.EdDateDebut->setDate(QDate(2015, 1, 1));
        w.show();
        QApplication::processEvents();
        w.DbgListe->viewport()->repaint();
        lignes = w.QrSelect->RecordCount();
        w.close();
    });
    state.counters["factures"] = lignes;
}
BENCHMARK(BM_Selecteur)->Unit(benchmark::kMillisecond)->Iterations(10);

// "VERIFIER" of a 30-line invoice: the interventions brought in step, the lines compared, the log.
void BM_Verifier(benchmark::State& state) {
    FichierDemandes& f = Fichier();
    TMdDdeLstFacturesSP md;
    int erreurs = -1;
    MesurerTours(state, "verifier", [&] {
        erreurs = md.Verifier(f.facture30, QStringLiteral("FA"), QDateTime::currentDateTime()).erreurs;
    });
    state.counters["erreurs"] = erreurs;
}
BENCHMARK(BM_Verifier)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fichier();
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(
        stderr,
        "ouverture de la liste %.0f ms (cible 500), enregistrement de dix factures %.0f ms (cible 200), "
        "sélecteur %.0f ms (cible 300), vérification de 30 lignes %.0f ms (cible 100)\n",
        g_medianes["ouverture"] * 1000, g_medianes["enregistrement"] * 1000, g_medianes["selecteur"] * 1000,
        g_medianes["verifier"] * 1000);
    benchmark::Shutdown();
    return 0;
}
