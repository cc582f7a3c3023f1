#include "KelvostFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <memory>

namespace {

const QByteArray kVersion = "2024-Update-3.09\r\nSetup_Brevalis_309\r\n\xE9t\xE9";

HttpsStub::Handler servir(const QByteArray& corps) {
    return [corps](const HttpsStub::Request&) { return HttpsStub::reply(200, corps); };
}

} // namespace

using KelvostDownload = KelvostFixture;

TEST_F(KelvostDownload, DownLoadHTTPS_ServedFileReplacesTheOldOneByteForByte) {
    const TestPki& pki = TestPki::get();
    HttpsStub site(pki.certFile, pki.keyFile, servir(kVersion));
    reglages(site.host(), site.host());
    ecrireVersion("ancienne version");

    EXPECT_TRUE(download_());
    EXPECT_EQ(lireVersion(), kVersion);
    EXPECT_EQ(fichiersTravail(), QStringList{"version2.txt"}); // no temporary file left
    const auto req = site.requests();
    ASSERT_EQ(req.size(), 1);
    EXPECT_EQ(req[0].method, "GET");
    EXPECT_EQ(req[0].target, "/telecharger/version2.txt");
    EXPECT_FALSE(req[0].headers.contains("accept-encoding"));
    EXPECT_FALSE(req[0].headers.contains("authorization"));
}

TEST_F(KelvostDownload, DownLoadHTTPS_RedirectToAnotherHttpsAddressIsFollowed) {
    const TestPki& pki = TestPki::get();
    HttpsStub miroir(pki.certFile, pki.keyFile, servir(kVersion));
    const QByteArray location = "Location: https://" + miroir.host().toLatin1() + "/miroir/version2.txt";
    HttpsStub site(pki.certFile, pki.keyFile,
                   [location](const HttpsStub::Request&) { return HttpsStub::reply(302, "", {location}); });
    reglages(site.host(), site.host());

    EXPECT_TRUE(download_());
    EXPECT_EQ(lireVersion(), kVersion);
    ASSERT_EQ(miroir.requests().size(), 1);
    EXPECT_EQ(miroir.requests()[0].target, "/miroir/version2.txt");
}

// Every failure gives false and leaves the version file empty, never the earlier content nor a
// partial body, and no temporary file.
TEST_F(KelvostDownload, DownLoadHTTPS_EveryFailureGivesFalseAndAnEmptyFile) {
    const TestPki& pki = TestPki::get();
    struct Cas {
        const char* nom;
        std::function<std::unique_ptr<HttpsStub>()> serveur;
        QMap<QString, QVariant> reglages;
        bool requeteRecue; // whether the stub must have read a request
    };
    HttpsStub enClair(servir(kVersion)); // plain HTTP: never to be reached
    const QByteArray versEnClair =
        "Location: http://" + enClair.host().toLatin1() + "/telecharger/version2.txt";
    const auto stub = [&pki](HttpsStub::Handler h) {
        return std::make_unique<HttpsStub>(pki.certFile, pki.keyFile, std::move(h));
    };
    const std::vector<Cas> cas = {
        {"404",
         [&] { return stub([](auto&) { return HttpsStub::reply(404, "<h1>Not Found</h1>"); }); },
         {},
         true},
        {"500", [&] { return stub([](auto&) { return HttpsStub::reply(500, "erreur"); }); }, {}, true},
        {"truncated body",
         [&] {
             return stub([](auto&) {
                 HttpsStub::Response r;
                 r.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: "
                         "close\r\n\r\n2024-Update-3.09\r\n";
                 return r;
             });
         },
         {},
         true},
        {"redirect to plain http",
         [&] { return stub([versEnClair](auto&) { return HttpsStub::reply(302, "", {versEnClair}); }); },
         {},
         true},
        {"host name mismatch",
         [&] { return std::make_unique<HttpsStub>(pki.wrongCertFile, pki.wrongKeyFile, servir(kVersion)); },
         {},
         false},
        {"certificate not in the system store",
         [&] { return stub(servir(kVersion)); },
         {{"FichierCA", QVariant()}},
         false},
        {"host setting with a path", [&] { return stub(servir(kVersion)); }, {{"SiteWeb", "@"}}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto site = c.serveur();
        QMap<QString, QVariant> extra = c.reglages;
        if (extra.value("SiteWeb") == "@")
            extra["SiteWeb"] = site->host() + "/autre?x=";
        reglages(site->host(), site->host(), extra);
        ecrireVersion("ancienne version");
        EXPECT_FALSE(download_());
        EXPECT_EQ(lireVersion(), QByteArray());
        EXPECT_EQ(fichiersTravail(), QStringList{"version2.txt"});
        EXPECT_EQ(!site->requests().isEmpty(), c.requeteRecue);
    }
    EXPECT_TRUE(enClair.requests().isEmpty());
}

TEST_F(KelvostDownload, DownLoadHTTPS_UnreachableServerEmptiesTheEarlierFile) {
    quint16 port;
    {
        HttpsStub ferme(TestPki::get().certFile, TestPki::get().keyFile, servir(kVersion));
        port = ferme.port();
    }
    reglages(QStringLiteral("127.0.0.1:%1").arg(port), "127.0.0.1:1");
    ecrireVersion("2024-Update-3.07\r\nSetup_Brevalis_307\r\n");
    EXPECT_FALSE(download_());
    EXPECT_EQ(lireVersion(), QByteArray());
}

TEST_F(KelvostDownload, DownLoadHTTPS_StalledServerFailsWithinTheTimeOut) {
    const TestPki& pki = TestPki::get();
    for (const bool pendantPoigneeDeMain : {false, true}) {
        SCOPED_TRACE(pendantPoigneeDeMain ? "stalled before the TLS handshake" : "stalled after the request");
        HttpsStub site(pki.certFile, pki.keyFile, [](auto&) {
            HttpsStub::Response r;
            r.stall = true;
            return r;
        });
        site.setStallHandshake(pendantPoigneeDeMain);
        reglages(site.host(), site.host(), {{"DelaiConnexion", 1}, {"DelaiLecture", 1}});
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(download_());
        EXPECT_LT(t.elapsed(), 6000);
        EXPECT_EQ(lireVersion(), QByteArray());
    }
}

TEST_F(KelvostDownload, DownLoadHTTPS_FileThatCannotBeCreatedGivesFalseWithoutRequest) {
    const TestPki& pki = TestPki::get();
    HttpsStub site(pki.certFile, pki.keyFile, servir(kVersion));
    reglages(site.host(), site.host());
    ASSERT_TRUE(QDir().mkpath(fichierVersion())); // a folder stands where the file should be
    EXPECT_FALSE(download_());
    EXPECT_TRUE(site.requests().isEmpty());
}
