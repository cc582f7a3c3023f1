// The URSSAF web client on the ten-year personal-services business (6 000 invoices, 70 000
// interventions, 300 clients of the immediate advance, 7 000 payment requests) and the local
// test peer, which holds the business's requests and clients: the follow-up of 1 000 requests
// (100 searches of ten, each answer stored), the status refresh of 300 clients, each beside the
// same exchanges made raw by HttpsClient (the same bodies to the same peer), and the building and
// storing of a ten-invoice request (its rows read, its message made, the sending mark and the
// answer of ten accepted invoices stored). The program's targets: at most 1.5 times the raw
// exchanges, and 50 ms.
//   bash scripts/build.sh --release --target bench_urssaf && build-release/bin/bench_urssaf
#include "Medianes.h"

#include "common/core/AccesChamps.h"
#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "companion/core/urssaf/MajComptesClients.h"
#include "companion/core/urssaf/MessagesUrssaf.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"
#include "support/net/PairUrssaf.h"
#include "support/net/PairUrssafJeu.h"
#include "support/net/TestPki.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int kSuivies = 1000;
// The data set is asked for this many clients of the immediate advance, while the refresh runs
// over the list the peer hands back. The counters of the benchmark and the line printed on stderr
// give the real counts.
constexpr int kRafraichis = 300;

// Shared by the three benchmarks and built once, because making ten years of data costs far more
// than a measurement. The order of the members matters: they are destroyed from last to first, so
// the clock override goes before the central module, and the temporary home, declared first,
// outlives everything that may still use files in it.
struct FichierUrssaf {
    TempHome home;
    BilanJeuDonnees bilan;
    std::unique_ptr<TMdBaseFactDev> central;
    std::optional<ScopedMember<QDateTime>> horloge;
    std::unique_ptr<PairUrssaf> pair;
    QStringList identifiants; // the requests followed up
    QStringList clients;      // the clients refreshed
    int demandeDix = 0;       // the request of ten invoices
    QString cliCodeDix, idClientDix;
    QDate naissanceDix;

    // The steps depend on each other: the database first, then the central module and its global
    // pointer, then the parameter objects and the message seam, then the peer, which is filled
    // from the database, and last the request of ten, which changes the rows the peer was filled
    // from.
    FichierUrssaf() {
        OptionsJeuDonnees o;
        o.annees = 10;
        // enough clients for 300 persons of the immediate advance among them
        o.clients = 650;
        o.facturesSP = 6000;
        o.interventions = 70000;
        o.clientsSAP = kRafraichis;
        o.demandes = 7000;
        const auto debut = Horloge::now();
        bilan = CreerBaseJeuDonnees(o);
        std::fprintf(
            stderr,
            "jeu de données : %d factures SP, %d clients de l'avance immédiate, %d demandes en %.0f s\n",
            bilan.facturesSP, bilan.clientsSAP, bilan.demandes, Secondes(debut));
        // Done after the data set is made and before the clock is fixed and the central module is
        // created, so that both belong to the context the benchmarks run in.
        AppContext.release();
        // Held in an optional so that it can be set here, once the data exist, and not when the
        // members are initialised. The fixed day falls inside the period that the follow-up
        // searches, which ends on 31 December 2024.
        horloge.emplace(AppContext.fixedNow, QDateTime(QDate(2024, 12, 2), QTime(10, 0)));
        central = std::make_unique<TMdBaseFactDev>();
        // The global does not own the module; central does. The destructor has to clear it for
        // that reason.
        MdBaseFactDev = central.get();
        CreerObjetsParametres();
        MessageSeam::install();
        pair = std::make_unique<PairUrssaf>();
        pair->Installer(30);
        const JeuPairUrssaf jeu = ChargerPairUrssaf(*pair);
        clients = jeu.clients;
        // Takes at most kSuivies identifiers. A shorter list is accepted without an error, and the
        // follow-up then simply makes fewer searches.
        identifiants = jeu.identifiants.mid(0, kSuivies);
        // Comes after the peer has been loaded, so the identifiers and clients above describe the
        // data as generated, before ten invoices leave their requests.
        DemandeDeDix();
        std::fprintf(stderr, "%lld demandes suivies, %lld clients rafraîchis, demande de dix : %d\n",
                     qint64(identifiants.size()), qint64(clients.size()), demandeDix);
    }

    // The ten latest personal-services invoices of an activated client, taken out of their
    // requests and put in one of their own, not sent, with their lines.
    void DemandeDeDix() {
        TSQuery c;
        // The client must have at least ten invoices that each hold one or more personal-services
        // lines. Ordering by the client code makes the choice the same on every run over the same
        // data.
        c.SetSQL(QStringLiteral("SELECT FIRST 1 S.CLI_CODE, S.ID_CLIENT_URSSAF, S.DATENAISSANCE FROM CLI_SAP "
                                "S WHERE S.STATUT_DP = 'OK' "
                                "AND (SELECT COUNT(*) FROM FACTDEV F WHERE F.CLI_CODE = S.CLI_CODE AND "
                                "F.DF_TYPE = 'FA' AND EXISTS "
                                "(SELECT 1 FROM LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = 'FA' "
                                "AND L.SERV_PERS = 'T')) >= 10 "
                                "ORDER BY S.CLI_CODE"));
        c.Open();
        // With no such client demandeDix stays 0, which BM_MessageDixFactures reads as "nothing to
        // measure" and reports as a skipped benchmark.
        if (c.IsEmpty())
            return;
        cliCodeDix = TexteChamp(c, "CLI_CODE");
        idClientDix = TexteChamp(c, "ID_CLIENT_URSSAF");
        naissanceDix = c.FieldByName(QStringLiteral("DATENAISSANCE")).AsDateTime().date();
        // One above the highest identifier, so the new request cannot mix with an existing one: if
        // the highest is 7000 it becomes 7001, and in an empty table it is 1. It is read before
        // the deletions below.
        demandeDix = ValeurSql("SELECT COALESCE(MAX(ID), 0) + 1 FROM SAP_DDE_PAIEMENT").toInt();
        TSQuery f;
        // The invoice number settles the order between invoices of the same day, so the ten chosen
        // do not vary.
        f.SetSQL(QStringLiteral(
            "SELECT FIRST 10 F.DF_NUM FROM FACTDEV F WHERE F.CLI_CODE = :C AND F.DF_TYPE = 'FA' "
            "AND EXISTS (SELECT 1 FROM LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = 'FA' "
            "AND L.SERV_PERS = 'T') ORDER BY F.DF_DATE DESC, F.DF_NUM DESC"));
        f.ParamByName(QStringLiteral("C")).SetAsString(cliCodeDix);
        f.Open();
        // The numbers are all collected before the loop below starts to delete and insert, so no
        // cursor is being walked while the tables change.
        QStringList numeros;
        for (f.First(); !f.Eof(); f.Next())
            numeros << TexteChamp(f, "DF_NUM");
        int ordre = 0;
        for (const QString& num : numeros) {
            // The detail rows must go first: they are found through the request row that bears the
            // invoice number. Once that row is deleted nothing would link them to the invoice, and
            // they would stay behind.
            ExecuterSql(
                "DELETE FROM SAP_DDE_PAIEMENT_DETAIL_2 D WHERE EXISTS (SELECT 1 FROM SAP_DDE_PAIEMENT P "
                "WHERE P.ID = D.ID AND P.ORDER_ID = D.ORDER_ID AND P.NUMFACTURECLIENT = :N)",
                {{"N", num}});
            ExecuterSql("DELETE FROM SAP_DDE_PAIEMENT WHERE NUMFACTURECLIENT = :N", {{"N", num}});
            // Numbers the invoices from 1 within the request. The same value goes into the request
            // row and its detail rows, which ties them together, and comes back later as orderId.
            ++ordre;
            // The invoice gives its own date as the start and end of the work, and its amount both
            // with and without tax, with no deposit. Status 1 is also the value that
            // BM_MessageDixFactures puts back before each turn.
            ExecuterSql(
                "INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, IDTIERSFACTURATION, CLI_CODE, IDCLIENT, "
                "NUMFACTURECLIENT, DATEFACTURE, DATEDEBUTEMPLOI, DATEFINEMPLOI, MNTFACTURETTC, MNTFACTUREHT, "
                "MNTACOMPTE, STATUTDEMANDE, LIBSTATUTDEMANDE, DATENAISSANCECLIENT) SELECT :ID, :O, "
                "'Brevalis', F.CLI_CODE, :I, F.DF_NUM, F.DF_DATE, F.DF_DATE, F.DF_DATE, F.DF_MONTANT, "
                "F.DF_MONTANT, 0, 1, 'Création', :DN FROM FACTDEV F WHERE F.DF_NUM = :N AND F.DF_TYPE = 'FA'",
                {{"ID", demandeDix},
                 {"O", ordre},
                 {"I", idClientDix},
                 {"DN", QDateTime(naissanceDix, QTime(0, 0))},
                 {"N", num}});
            // Copies the lines of the invoice under the same ID and ORDER_ID, their line number
            // becoming ORDER_ID_DETAIL. The tax is 0, so the amounts with and without it are
            // equal, and the label is cut to 50 characters.
            ExecuterSql(
                "INSERT INTO SAP_DDE_PAIEMENT_DETAIL_2 (ID, ORDER_ID, ORDER_ID_DETAIL, CODE_ACTIVITE, "
                "CODE_NATURE, QUANTITE, UNITE, MNTUNITAIRETTC, MNTPRESTATIONTTC, MNTPRESTATIONHT, "
                "MNTPRESTATIONTVA, COMPLEMENT1, COMPLEMENT2) SELECT :ID, :O, L.DF_LIG, L.CODE_NATURE, "
                "L.CODE_NATURE, L.ART_QTE, 'HEURE', L.ART_PU, L.DF_MNT_LIG, L.DF_MNT_LIG, 0, "
                "LEFT(L.ART_LIBCOURT, 50), 'SAP123456789' FROM LIGNE_DF L WHERE L.DF_NUM = :N AND "
                "L.DF_TYPE = 'FA'",
                {{"ID", demandeDix}, {"O", ordre}, {"N", num}});
        }
    }

    // The peer stops first, then the message seam is removed. The global pointer is cleared here
    // because central is destroyed only after this body ends, and the pointer would otherwise
    // refer to a dead module.
    ~FichierUrssaf() {
        pair.reset();
        MessageSeam::uninstall();
        MdBaseFactDev = nullptr;
    }
};

// Filled by the first call of fichier() and emptied by main. Left to static destruction, it would
// be torn down after the QCoreApplication, which is local to main.
std::unique_ptr<FichierUrssaf> g_fichier;
FichierUrssaf& fichier() {
    if (!g_fichier)
        g_fichier = std::make_unique<FichierUrssaf>();
    return *g_fichier;
}

// The same exchanges as the client's last ones (the peer's record of them), made raw.
double EchangesBruts(qsizetype nombre) {
    // The list is a copy, so whatever the peer records during the replay does not change what is
    // replayed. The caller must come straight after the run it measures: only the last exchanges
    // are taken, and any other call made in between would push the first ones out.
    const QList<HttpsStub::Request> requetes = fichier().pair->Requetes();
    const QList<HttpsStub::Request> dernieres = requetes.mid(requetes.size() - nombre);
    // Read before the clock starts, so that only the exchanges are timed.
    const ReglagesUrssaf reglages = ReglagesUrssaf::Lire();
    const auto debut = Horloge::now();
    for (const HttpsStub::Request& r : dernieres) {
        HttpsClient::Request q;
        q.method = r.method;
        q.url = QStringLiteral("https://") + fichier().pair->host() + QString::fromUtf8(r.target);
        // These two headers belong to the connection and the length of the body, so they are left
        // to HttpsClient; the others are sent again as they were recorded. The names are compared
        // in lower case.
        for (auto it = r.headers.cbegin(); it != r.headers.cend(); ++it)
            if (it.key() != "host" && it.key() != "content-length")
                q.headers << it.key() + ": " + it.value();
        q.body = r.body;
        // The answer is dropped: neither parsing nor storing it counts in the raw time.
        HttpsClient::exchange(q, reglages.connexion);
    }
    return Secondes(debut);
}

// Each turn the work list of 1 000 identifiers searched ten at a time with one token, every
// answer stored; then the same 101 exchanges raw.
void BM_SuiviDemandes(benchmark::State& state) {
    // Called before the loop, so the building of the data never falls inside a measured time.
    FichierUrssaf& f = fichier();
    std::vector<double> durees, bruts;
    for (auto _ : state) {
        // The list is made afresh each turn, since the searches mark its rows as done through
        // TRAITE; a list already used would leave the next turn nothing to ask.
        TClientDataSet cds;
        CreerListeIdDP(cds);
        for (const QString& id : f.identifiants) {
            cds.Append();
            cds.FieldByName(QStringLiteral("ID")).SetAsString(id);
            cds.FieldByName(QStringLiteral("TRAITE")).SetAsString(QStringLiteral("F"));
            cds.Post();
        }
        TModuleUrssafBase module;
        TClientUrssaf client(module);
        // The peer's counter runs on from turn to turn, so the calls of this turn are obtained as
        // a difference.
        const int avant = f.pair->Appels(PairUrssaf::Point::Recherche);
        const auto debut = Horloge::now();
        // The token is fetched inside the measured time, as it is in the raw exchanges.
        const auto jeton = client.JetonUrssaf();
        // A bound of twice the hundred searches expected: if some rows were never marked as done,
        // the turn would still end.
        for (int appel = 0; appel < 200; ++appel) {
            bool reste = false;
            // Stops at the first row not yet done. This scan is part of the measured time.
            for (cds.First(); !cds.Eof() && !reste; cds.Next())
                reste = TexteChamp(cds, "TRAITE") == QLatin1String("F");
            if (!reste)
                break;
            client.ObtenirDdePaiement(*jeton.jeton, QDate(2015, 1, 1), QDate(2024, 12, 31), false, cds);
        }
        durees.push_back(Secondes(debut));
        const int appels = f.pair->Appels(PairUrssaf::Point::Recherche) - avant;
        state.counters["appels"] = appels;
        // One more than the searches, for the token: 100 searches make 101 exchanges to replay.
        bruts.push_back(EchangesBruts(appels + 1));
        // Only the client's run is reported. Building the list and replaying the exchanges stay
        // outside, which is why the benchmark uses manual time.
        state.SetIterationTime(durees.back());
    }
    Mediane(state, "suivi", durees);
    // Three turns give three raw times, and index 3 / 2 = 1 is the middle one once they are
    // sorted. main pairs this key with "suivi" to print the ratio.
    std::sort(bruts.begin(), bruts.end());
    g_medianes["suivi_brut"] = bruts[bruts.size() / 2];
}
BENCHMARK(BM_SuiviDemandes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Each turn the account state of the 300 clients asked with one token and stored; then the same
// 301 exchanges raw.
void BM_RafraichissementStatuts(benchmark::State& state) {
    FichierUrssaf& f = fichier();
    std::vector<double> durees, bruts;
    for (auto _ : state) {
        TModuleUrssafBase module;
        TClientUrssaf client(module);
        const int avant = f.pair->Appels(PairUrssaf::Point::Statut);
        const auto debut = Horloge::now();
        const auto jeton = client.JetonUrssaf();
        // The list of clients is passed unchanged every turn, so unlike the follow-up there is
        // nothing to rebuild.
        const RafraichissementStatuts run =
            MajComptesClients(client, module, *jeton.jeton, f.clients, false, nullptr);
        durees.push_back(Secondes(debut));
        const int appels = f.pair->Appels(PairUrssaf::Point::Statut) - avant;
        state.counters["appels"] = appels;
        // Assigned, not added up, so the counter shown is that of the last turn.
        state.counters["changements"] = run.xCompteurMajCompte;
        bruts.push_back(EchangesBruts(appels + 1));
        state.SetIterationTime(durees.back());
    }
    Mediane(state, "statuts", durees);
    std::sort(bruts.begin(), bruts.end());
    g_medianes["statuts_brut"] = bruts[bruts.size() / 2];
}
BENCHMARK(BM_RafraichissementStatuts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Each turn the request of ten invoices put back unsent (untimed), then its rows read, its
// message made and formatted, its sending mark stored and the answer of ten accepted invoices
// stored with their history rows and the invoices' validation.
void BM_MessageDixFactures(benchmark::State& state) {
    FichierUrssaf& f = fichier();
    // demandeDix is still 0 when no client had ten suitable invoices.
    if (!f.demandeDix) {
        state.SkipWithError("aucun client activé n'a dix factures");
        return;
    }
    TModuleUrssafBase module;
    TClientUrssaf client(module);
    // A literal is enough, because the answer is made up below and not asked of the peer.
    JetonOperation jeton(QStringLiteral("jeton-banc"));
    const QString journal = NomLogTache(QLatin1String(NomsLogTaches::EnvoiDemandes));
    std::vector<double> durees;
    int tour = 0;
    for (auto _ : state) {
        // Without this reset the second turn would start from a request already sent and answered.
        // It comes before the clock starts.
        ExecuterSql("UPDATE SAP_DDE_PAIEMENT SET IDDEMANDEPAIEMENT = NULL, STATUTDEMANDE = 1, "
                    "DATE_ENVOI_DEMANDE = NULL WHERE ID = :ID",
                    {{"ID", f.demandeDix}});
        // Goes into the payment identifiers, so that each turn stores new ones: invoice 7 of turn
        // 2 receives "banc-2-7".
        ++tour;
        const auto debut = Horloge::now();
        const QList<FactureDemande> factures = module.LireDemande(f.demandeDix);
        // The lookup of the client's activation date is counted in the time, as part of making the
        // message.
        const Json message =
            MessageDemande(f.idClientDix, f.naissanceDix, factures,
                           module.RechercherDateActivationCompteClient(f.idClientDix), Clock::today());
        const QString indente = json_urssaf::TexteIndente(message);
        QList<int> ordres;
        // One entry per invoice, matched by its number. Making this answer falls inside the
        // measured time too.
        Json reponse = Json::array();
        for (const FactureDemande& fa : factures) {
            ordres << fa.orderId;
            reponse.push_back(Json{
                {"idClient", f.idClientDix.toStdString()},
                {"idDemandePaiement", QStringLiteral("banc-%1-%2").arg(tour).arg(fa.orderId).toStdString()},
                {"numFactureTiers", fa.numFacture.toStdString()},
                {"statut", "10"}});
        }
        // The sending mark is stored before the answer is read, for exactly the invoices that were
        // in the message.
        module.MarquerEnvoi(f.demandeDix, ordres, Clock::now());
        const bool tous =
            client.ReadJSONDP(jeton, reponse, f.cliCodeDix, QStringLiteral("OK"), indente, journal, 200);
        durees.push_back(Secondes(debut));
        // A partial acceptance would store less and look faster, so it is reported as an error.
        // Google Benchmark allows leaving the loop early only after SkipWithError.
        if (!tous || factures.size() != 10) {
            state.SkipWithError("la demande de dix factures n'a pas été acceptée entière");
            break;
        }
        state.SetIterationTime(durees.back());
    }
    Mediane(state, "dix", durees);
}
BENCHMARK(BM_MessageDixFactures)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();

} // namespace

// The application object comes first because the Qt event and network classes rely on it. The exit
// code is 0 whatever the ratios are: the targets are printed, not enforced.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A filter on the command line may leave a benchmark out, so both medians must exist, and the
    // raw one must be above zero before it divides. The medians are in seconds: 0.300 against
    // 0.250 prints 300 ms, 250 ms and a ratio of 1.20.
    for (const auto& [nom, brut] : {std::pair{"suivi", "suivi_brut"}, std::pair{"statuts", "statuts_brut"}})
        if (g_medianes.count(nom) && g_medianes.count(brut) && g_medianes[brut] > 0)
            std::printf("%s : %.0f ms, échanges bruts %.0f ms, rapport %.2f (au plus 1,5)\n", nom,
                        g_medianes[nom] * 1000, g_medianes[brut] * 1000, g_medianes[nom] / g_medianes[brut]);
    if (g_medianes.count("dix"))
        std::printf("demande de dix factures : %.1f ms (au plus 50)\n", g_medianes["dix"] * 1000);
    benchmark::Shutdown();
    // Torn down here, while the QCoreApplication still exists.
    g_fichier.reset();
    return 0;
}
