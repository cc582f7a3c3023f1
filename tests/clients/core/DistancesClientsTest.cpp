// The travel distances against a map service stub over HTTPS on 127.0.0.1.
#include "clients/core/DistancesClients.h"
#include "common/core/MBaseFactDev.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/PrincipalTestDatabase.h"
#include "support/TestDatabase.h"
#include "support/net/HttpsStub.h"
#include "support/net/TestPki.h"

#include <QFile>
#include <QTcpServer>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

QByteArray route(int metres, const char* duree, double lat = 45.2, double lng = 5.7) {
    return QStringLiteral(R"({"legs":[{"distance":{"value":%1},"duration":{"value":600,"text":"%2"},)"
                          R"("end_location":{"lat":%3,"lng":%4}}]})")
        .arg(metres)
        .arg(QString::fromUtf8(duree))
        .arg(lat, 0, 'f', 9)
        .arg(lng, 0, 'f', 9)
        .toUtf8();
}

// The answers of the stub by destination town; D3 is over the limit once, D4 always.
HttpsStub::Response repondre(const HttpsStub::Request& r, int& limiteD3) {
    const QUrlQuery q(QUrl(QString::fromUtf8(r.target)).query());
    const QString destination = q.queryItemValue(QStringLiteral("destination"), QUrl::FullyDecoded);
    QByteArray corps;
    if (destination.endsWith(QLatin1String("VILLE1")))
        corps = "{\"status\":\"OK\",\"routes\":[" + route(12400, "15 min") + "," +
                route(10900, "18 min", 45.123456789) + "," + route(10900, "20 min") + "]}";
    else if (destination.endsWith(QLatin1String("VILLE2")))
        corps = "{\"status\":\"NOT_FOUND\",\"routes\":[]}";
    else if (destination.endsWith(QLatin1String("VILLE3")) && limiteD3++ == 0)
        corps = "{\"status\":\"OVER_QUERY_LIMIT\",\"routes\":[]}";
    else if (destination.endsWith(QLatin1String("VILLE3")))
        corps = "{\"status\":\"OK\",\"routes\":[" + route(5000, "7 min") + "]}";
    else
        corps = "{\"status\":\"OVER_QUERY_LIMIT\",\"routes\":[]}";
    return HttpsStub::reply(200, corps, {"Content-Type: application/json"});
}

struct BaseDistances {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    BaseDistances() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql(
            "UPDATE ENTREPRISE SET ENT_ADR1 = '1 place Bellecour', ENT_CP = '69002', ENT_VILLE = 'LYON'");
        for (int i = 1; i <= 4; ++i)
            ExecuterSql(
                "INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_KMS, CLI_TEMPS_TRAJET, "
                "CLI_LAT, CLI_LONG) VALUES (:C, :A, '38000', :V, 0, 'Non calculé', '44.1', '4.1')",
                {{"C", QStringLiteral("D%1").arg(i)},
                 {"A", QStringLiteral("%1 rue Test").arg(i)},
                 {"V", QStringLiteral("VILLE%1").arg(i)}});
    }
    QString log() { return base.home().root() + QStringLiteral("/distances.log"); }
    QString ligne(const QString& code) {
        return ValeurSql("SELECT CAST(CLI_KMS AS NUMERIC(9, 1)) || '|' || CLI_TEMPS_TRAJET || '|' || CLI_LAT "
                         "|| '|' || CLI_LONG "
                         "FROM CLI_ADR WHERE CLI_CODE = :C",
                         {{"C", code}})
            .toString();
    }
};

QString lireLog(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(DistancesClients, ShortestRouteKeptRefusalsLoggedLimitTriedAgain) {
    BaseDistances b;
    int limiteD3 = 0;
    HttpsStub stub(TestPki::get().certFile, TestPki::get().keyFile,
                   [&](const HttpsStub::Request& r) { return repondre(r, limiteD3); });
    TServiceCartoHttps service(QStringLiteral("https://127.0.0.1:%1/directions/json").arg(stub.port()),
                               QStringLiteral("cle-secrete-de-test"), TestPki::get().caFile);
    QList<int> pauses;
    int chargements = 0;
    SuiviDistances suivi;
    suivi.pause = [&](int ms) { pauses << ms; };
    suivi.chargementCarte = [&] { ++chargements; };
    const BilanDistances bilan = CalculerDistancesClients(QStringLiteral("*"), service, b.log(), suivi);
    EXPECT_FALSE(bilan.abandonne);
    EXPECT_EQ(bilan.calcules, 2);
    // 12.4, 10.9, 10.9: the second route, its time and its end point.
    EXPECT_EQ(b.ligne("D1"), "10.9|18 min|45.123457|5.700000");
    EXPECT_EQ(b.ligne("D2"), "0.0|Non calculé|44.1|4.1");
    EXPECT_EQ(b.ligne("D3"), "5.0|7 min|45.200000|5.700000");
    EXPECT_EQ(b.ligne("D4"), "0.0|Non calculé|44.1|4.1");
    // D1, D2, D3 twice, D4 ten times; each over-limit answer paused 110 ms.
    EXPECT_EQ(stub.requests().size(), 1 + 1 + 2 + 10);
    EXPECT_EQ(pauses.size(), 11);
    EXPECT_EQ(pauses.front(), 110);
    // the map loaded before the first client and before each new try: once for D3, nine times for D4
    EXPECT_EQ(chargements, 1 + 1 + 9);
    const QString log = lireLog(b.log());
    EXPECT_TRUE(
        log.contains("Client : D1 Adresse : 1 rue Test 38000 VILLE1 Statut : OK Nombre d'itinéraires : 3 "
                     "Distance retenue : 10.9 Temps de trajet : 18 min"));
    EXPECT_TRUE(
        log.contains("Client : D2 Adresse : 2 rue Test 38000 VILLE2 Statut : Non trouvé Nombre d'itinéraires "
                     ": 0 Statut : Non trouvé"));
    EXPECT_EQ(log.count("Client : D4 "), 10);
    EXPECT_TRUE(log.contains(" FIN DU TRAITEMENT DE CALCUL DES TRAJETS CLIENT \r\n") ||
                log.contains(" FIN DU TRAITEMENT DE CALCUL DES TRAJETS CLIENT \n"));
    EXPECT_FALSE(log.contains("cle-secrete-de-test"));
    EXPECT_TRUE(stub.requests().front().target.contains("key=cle-secrete-de-test"));
}

TEST(DistancesClients, OneClientOnlyWhenACodeIsGiven) {
    BaseDistances b;
    int limiteD3 = 0;
    HttpsStub stub(TestPki::get().certFile, TestPki::get().keyFile,
                   [&](const HttpsStub::Request& r) { return repondre(r, limiteD3); });
    TServiceCartoHttps service(QStringLiteral("https://127.0.0.1:%1/directions/json").arg(stub.port()),
                               QStringLiteral("k"), TestPki::get().caFile);
    CalculerDistancesClients(QStringLiteral("D1"), service, b.log());
    EXPECT_EQ(stub.requests().size(), 1);
}

TEST(DistancesClients, OfflineSaysItOnceAndWritesNothing) {
    BaseDistances b;
    QTcpServer ferme;
    ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost));
    const quint16 port = ferme.serverPort();
    ferme.close(); // nobody listens there now
    TServiceCartoHttps service(QStringLiteral("https://127.0.0.1:%1/directions/json").arg(port),
                               QStringLiteral("k"), TestPki::get().caFile);
    const BilanDistances bilan = CalculerDistancesClients(QStringLiteral("*"), service, b.log());
    EXPECT_TRUE(bilan.horsLigne);
    EXPECT_EQ(shownBoxes().size(), 2);
    EXPECT_EQ(b.ligne("D1"), "0.0|Non calculé|44.1|4.1");
    EXPECT_TRUE(lireLog(b.log()).contains("TRAITEMENT ABANDONNE"));
}

TEST(DistancesClients, AbandonStopsBeforeTheNextClient) {
    BaseDistances b;
    int limiteD3 = 0;
    HttpsStub stub(TestPki::get().certFile, TestPki::get().keyFile,
                   [&](const HttpsStub::Request& r) { return repondre(r, limiteD3); });
    TServiceCartoHttps service(QStringLiteral("https://127.0.0.1:%1/d").arg(stub.port()), QStringLiteral("k"),
                               TestPki::get().caFile);
    int clients = 0;
    SuiviDistances suivi;
    suivi.client = [&](const QString&, const QString&, const QString&) { ++clients; };
    suivi.abandon = [&] { return clients >= 1; };
    const BilanDistances bilan = CalculerDistancesClients(QStringLiteral("*"), service, b.log(), suivi);
    EXPECT_TRUE(bilan.abandonne);
    EXPECT_EQ(clients, 1);
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "Traitement abandonné"));
}

TEST(DistancesClients, NoKeyNoService) {
    PrincipalTestDatabase base;
    EXPECT_EQ(TServiceCartoHttps::DepuisReglages(), nullptr);
    EXPECT_EQ(TexteStatutCarto("REQUEST_DENIED"), "Requête refusée");
    EXPECT_EQ(TexteStatutCarto("BIZARRE"), "Erreur inconnue");
}
