// The companion's certificates, planning export, mail queue and invoice detail on a ten-year
// personal-services business of 60 clients, 6 000 personal-services invoices, 70 000
// interventions, 7 000 payment requests, 20 000 appointments and 300 series, and 500 certificate
// mails: a year's certificates (a PDF and the queued mails a client) against the main program's
// PDFs of the same year, a month's list export for three workers (and for all eight), the
// queue's opening to its first screen, and the detail of a 20-line invoice to its first screen.
// The program's targets: 10 s and at most 1.2 times the main program's, 500 ms, 300 ms and
// 200 ms.
//   bash scripts/build.sh --release --target bench_attestations && build-release/bin/bench_attestations
#include "Medianes.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "companion/core/planning/ExportPlanning.h"
#include "companion/ui/attestations/FLstMailAEnvoyer.h"
#include "companion/ui/attestations/FSelAttestationFiscaleSP.h"
#include "companion/ui/facturesp/FDetailFactureSP.h"
#include "companion/ui/planning/FEExportPlanning.h"
#include "personalservices/ui/FSelAttestationFiscaleSP.h"
#include "platform/context/ApplicationContext.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/EcranHorsEcran.h"
#include "support/ParametresFixture.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int kAnnee = 2024;

struct FichierAttestations {
    TempHome home;
    BilanJeuDonnees bilan;
    std::unique_ptr<TMdBaseFactDev> central;
    std::optional<ScopedMember<QDateTime>> horloge;

    FichierAttestations() {
        OptionsJeuDonnees o;
        o.annees = 10;
        o.clients = 60;
        o.facturesSP = 6000;
        o.interventions = 70000;
        o.clientsSAP = 60;
        o.demandes = 7000;
        o.rendezVous = 20000;
        o.series = 300;
        o.envoisAttestation = 500;
        const auto debut = Horloge::now();
        bilan = CreerBaseJeuDonnees(o);
        std::fprintf(stderr,
                     "jeu de données : %d factures SP, %d interventions, %d demandes, %d rendez-vous, %d "
                     "séries, %d courriels d'attestation en %.0f s\n",
                     bilan.facturesSP, bilan.interventions, bilan.demandes, bilan.rendezVous, bilan.series,
                     bilan.envoisAttestation, Secondes(debut));
        AppContext.release();
        // the certificates of the year are made in the January after it
        horloge.emplace(AppContext.fixedNow, QDateTime(QDate(kAnnee + 1, 1, 20), QTime(10, 0)));
        central = std::make_unique<TMdBaseFactDev>();
        MdBaseFactDev = central.get();
        CreerObjetsParametres();
        WExercice = o.annees;
        WDtDebEx = QDate(kAnnee, 1, 1);
        WDtFinEx = QDate(kAnnee, 12, 31);
        MessageSeam::install();
        // an invoice of 20 lines, each with its intervention
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, CLI_CODE, CLI_RAISOC, DF_VALIDE, DF_REGLEE, "
            "DF_ANNULEE, DF_TYPE_PAIEMENT, ENTITE_RAISOC, DF_TYPE_REMISE, DF_REMISE, DF_MONTANT, "
            "ID_EXERCICE, DF_DEBOURS) SELECT FIRST 1 'BANC-20', 'FA', '2024-11-30', CLI_CODE, CLI_RAISOC, "
            "'T', 'F', 'F', 'CHQ', 'Atelier Lune', 'A', 0, 1040, :E, 'F' FROM CLIENT ORDER BY CLI_CODE",
            {{"E", o.annees}});
        for (int l = 1; l <= 20; ++l) {
            ExecuterSql(
                "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_LIBCOURT, "
                "ART_DESIGNATION_TXT, ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, SERV_PERS, "
                "SP_TYPE_FACT, CODE_NATURE, TYPE_ART, UNITE) VALUES ('BANC-20', 'FA', :L, :L, "
                "'SAP-MENAGE', 'Entretien', 'Entretien', 2, 26, 52, 'P', 5, 'T', 'D', '010', 'Services', "
                "'HR')",
                {{"L", l}});
            ExecuterSql(
                "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, DATE_PRESTA, "
                "UNIT_J_H, INT_DUREE, SP_FACTURATION_MENS) VALUES ('BANC-20', 'FA', :L, 'SAP-MENAGE', "
                "'IN00001', :D, 0, 2, 'F')",
                {{"L", l}, {"D", QDateTime(QDate(kAnnee, 11, l), QTime(0, 0))}});
        }
    }
    ~FichierAttestations() {
        MessageSeam::uninstall();
        MdBaseFactDev = nullptr;
    }
};

std::unique_ptr<FichierAttestations> g_fichier;
FichierAttestations& fichier() {
    if (!g_fichier)
        g_fichier = std::make_unique<FichierAttestations>();
    return *g_fichier;
}

// "GENERER ATTESTATIONS (PDF)" for every client of the year: a PDF and the queued mails a client.
void BM_AttestationsCompagnon(benchmark::State& state) {
    fichier();
    std::vector<double> durees;
    int clients = 0;
    for (auto _ : state) {
        sap::TFrmSelAttestationFiscaleSP w;
        w.show();
        QApplication::processEvents();
        w.CbxAnnee->setCurrentIndex(w.CbxAnnee->findText(QString::number(kAnnee)));
        const int avant = ValeurSql(QStringLiteral("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF")).toInt();
        const auto debut = Horloge::now();
        clients = w.CalculAttestation(true);
        durees.push_back(Secondes(debut));
        state.counters["courriels"] =
            ValeurSql(QStringLiteral("SELECT COUNT(*) FROM SAP_ENVOI_MAIL_AF")).toInt() - avant;
    }
    Mediane(state, "compagnon", durees);
    state.counters["PDF"] = clients;
}
BENCHMARK(BM_AttestationsCompagnon)->Unit(benchmark::kMillisecond)->Iterations(3);

// The main program's "Générer attestations" of the same year (bench_sap's BM_AttestationsPDF).
void BM_AttestationsPrincipal(benchmark::State& state) {
    fichier();
    std::vector<double> durees;
    for (auto _ : state) {
        TFrmSelAttestationFiscaleSP w;
        w.show();
        QApplication::processEvents();
        w.CbxAnnee->setCurrentIndex(w.CbxAnnee->findText(QString::number(kAnnee)));
        const auto debut = Horloge::now();
        state.counters["PDF"] = w.CalculAttestation(true);
        durees.push_back(Secondes(debut));
    }
    Mediane(state, "principal", durees);
}
BENCHMARK(BM_AttestationsPrincipal)->Unit(benchmark::kMillisecond)->Iterations(3);

// November's list by period, its work rows, its report and its PDF, of each worker asked; the
// time of the work rows and of the list (report and PDF) added up.
void ExporterMois(const QStringList& intervenants, double& lignes, double& liste) {
    for (const QString& i : intervenants) {
        auto debut = Horloge::now();
        PreparerExportPlanning({*PeriodeMoisExport(kAnnee, 11), {}, i});
        lignes += Secondes(debut);
        debut = Horloge::now();
        sap::TFrmEExportPlanning etat(nullptr, false, true);
        rpt::writePdf(etat.frxReport->prepare(), WorkFolder::file(QStringLiteral("Planning_banc.pdf")));
        liste += Secondes(debut);
    }
}

void Exporter(benchmark::State& state, const char* nom, const QStringList& intervenants) {
    fichier();
    double lignes = 0, liste = 0;
    MesurerTours(state, nom, [&] { ExporterMois(intervenants, lignes, liste); });
    state.counters["lignes_ms"] = lignes * 1000 / double(state.iterations());
    state.counters["liste_ms"] = liste * 1000 / double(state.iterations());
    state.counters["jours"] = ValeurSql(QStringLiteral("SELECT COUNT(*) FROM SAP_PLANNING_DATES")).toInt();
}

void BM_ExportMoisTroisIntervenants(benchmark::State& state) {
    Exporter(state, "export3",
             {QStringLiteral("IN00001"), QStringLiteral("IN00002"), QStringLiteral("IN00003")});
}
BENCHMARK(BM_ExportMoisTroisIntervenants)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExportMoisTousIntervenants(benchmark::State& state) {
    Exporter(state, "export8", {QString()});
}
BENCHMARK(BM_ExportMoisTousIntervenants)->Unit(benchmark::kMillisecond)->Iterations(5);

// "MAILS A ENVOYER" to its first screen painted.
void BM_OuvertureFileMails(benchmark::State& state) {
    fichier();
    int lignes = 0;
    MesurerTours(state, "file", [&] {
        sap::TFrmLstMailAEnvoyer w;
        w.show();
        QApplication::processEvents();
        w.DbgListe->viewport()->repaint();
        lignes = w.Donnees().TblSAPEnvoiMail->RecordCount();
    });
    state.counters["courriels"] = lignes;
}
BENCHMARK(BM_OuvertureFileMails)->Unit(benchmark::kMillisecond)->Iterations(10);

// The detail of a 20-line invoice to its first screen painted.
void BM_DetailFacture20Lignes(benchmark::State& state) {
    fichier();
    MesurerTours(state, "detail", [] {
        sap::TFrmDetailFactureSP w(nullptr, QString(), QStringLiteral("BANC-20"), QStringLiteral("FA"),
                                   QDate(kAnnee, 11, 30), true);
        w.show();
        QApplication::processEvents();
        w.DbgDetailFacture->viewport()->repaint();
    });
}
BENCHMARK(BM_DetailFacture20Lignes)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    const EcranHorsEcran ecran(QSize(1366, 768));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_medianes.count("compagnon") && g_medianes.count("principal") && g_medianes["principal"] > 0)
        std::printf("attestations compagnon / programme principal : %.2f\n",
                    g_medianes["compagnon"] / g_medianes["principal"]);
    benchmark::Shutdown();
    g_fichier.reset();
    return 0;
}
