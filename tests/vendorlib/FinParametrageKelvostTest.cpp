#include "KelvostFixture.h"
#include "support/net/BoutiqueSoap.h"

#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

const char16_t kNotice[] = u"contact@dupont.fr;Société <Dupont> & Fils \"Zoë\";Altora +;2024-Update-3.08;"
                           u"-- Informations client : ;75001;zoé@dupont.fr;2;Bâtiment & Travaux;BrvME_P+";

} // namespace

using KelvostNotice = KelvostFixture;

TEST_F(KelvostNotice, FinParametrage_SendsLoginCallAndEndSessionFieldByField) {
    const TestPki& pki = TestPki::get();
    HttpsStub shop(pki.certFile, pki.keyFile, boutique({}));
    reglages(shop.host(), shop.host());

    EXPECT_EQ(notice_(kNotice), 7);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // busy cursor put back

    const auto req = shop.requests();
    ASSERT_EQ(req.size(), 3);
    const QStringList operations = {"login", "call", "endSession"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(operations[i].toStdString());
        EXPECT_EQ(req[i].method, "POST");
        EXPECT_EQ(req[i].target, "/index.php/api/?WSDL");
        EXPECT_EQ(req[i].headers.value("soapaction"), "\"urn:Mage_Api_Model_Server_HandlerAction\"");
        EXPECT_EQ(req[i].headers.value("content-type"), "text/xml; charset=utf-8");
        const SoapRequete s = lireSoap(req[i].body);
        EXPECT_EQ(s.espaceNoms, "urn:Magento");
        EXPECT_EQ(s.operation, operations[i]);
        for (const QString& type : s.types)
            EXPECT_EQ(type, "xsd:string");
    }
    const SoapRequete login = lireSoap(req[0].body), call = lireSoap(req[1].body),
                      fin = lireSoap(req[2].body);
    EXPECT_EQ(login.parametres, (QMap<QString, QString>{{"username", "quillfern"}, {"apiKey", "marlowe83"}}));
    EXPECT_EQ(call.parametres.value("sessionId"), "s<42>&x");
    EXPECT_EQ(call.parametres.value("resourcePath"), "sales_order_invoice.finparametrage");
    EXPECT_EQ(call.parametres.value("args"), QString::fromUtf16(kNotice));
    EXPECT_EQ(call.parametres.size(), 3);
    EXPECT_EQ(fin.parametres, (QMap<QString, QString>{{"sessionId", "s<42>&x"}}));
    // The accents travel as UTF-8 bytes, not as character references.
    EXPECT_TRUE(req[1].body.contains("Soci\xC3\xA9t\xC3\xA9 &lt;Dupont&gt; &amp; Fils"));
    // The delivered account is used, not copied: not into the settings, nor the work folder.
    EXPECT_EQ(fichiersContenant("marlowe83"), QStringList());
    EXPECT_EQ(fichiersContenant("quillfern"), QStringList());
}

TEST_F(KelvostNotice, FinParametrage_AccountComesFromTheLibrarySettings) {
    const TestPki& pki = TestPki::get();
    HttpsStub shop(pki.certFile, pki.keyFile, boutique({}));
    reglages(shop.host(), shop.host(), {{"UtilisateurApi", "autrecompte"}, {"CleApi", "cle2autre"}});
    EXPECT_EQ(notice_(u"x"), 7);
    ASSERT_FALSE(shop.requests().isEmpty());
    EXPECT_EQ(lireSoap(shop.requests()[0].body).parametres,
              (QMap<QString, QString>{{"username", "autrecompte"}, {"apiKey", "cle2autre"}}));
}

TEST_F(KelvostNotice, FinParametrage_EveryFailureGives99) {
    const TestPki& pki = TestPki::get();
    struct Cas {
        const char* nom;
        ReponsesBoutique reponses;
        QStringList operationsRecues;
    };
    ReponsesBoutique loginRefuse;
    loginRefuse.login = fauteSoap;
    loginRefuse.call = fauteSoap; // the shop refuses the call without a session
    ReponsesBoutique nonNumerique;
    nonNumerique.call = [] { return reponseSoap("call", "OK"); };
    ReponsesBoutique finEnErreur;
    finEnErreur.endSession = fauteSoap;
    ReponsesBoutique callSansSoap;
    callSansSoap.call = [] { return HttpsStub::reply(200, "<html>maintenance</html>"); };
    ReponsesBoutique callBloque;
    callBloque.call = [] {
        HttpsStub::Response r;
        r.stall = true;
        return r;
    };
    const std::vector<Cas> cas = {
        {"refused login", loginRefuse, {"login", "call"}},
        {"non-numeric answer", nonNumerique, {"login", "call"}},
        {"failing endSession", finEnErreur, {"login", "call", "endSession"}},
        {"answer that is not SOAP", callSansSoap, {"login", "call"}},
        {"stalled call", callBloque, {"login", "call"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        HttpsStub shop(pki.certFile, pki.keyFile, boutique(c.reponses));
        reglages(shop.host(), shop.host(), {{"DelaiLecture", 1}, {"DelaiTotal", 3}});
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(notice_(kNotice), 99);
        EXPECT_LT(t.elapsed(), 6000);
        QStringList recues;
        for (const auto& r : shop.requests())
            recues << lireSoap(r.body).operation;
        EXPECT_EQ(recues, c.operationsRecues);
        if (c.operationsRecues.size() > 1 && c.reponses.login().raw.startsWith("HTTP/1.1 500")) {
            EXPECT_EQ(lireSoap(shop.requests()[1].body).parametres.value("sessionId"), ""); // empty session
        }
    }
}

TEST_F(KelvostNotice, FinParametrage_UnverifiedShopGets99AndNoRequest) {
    const TestPki& pki = TestPki::get();
    HttpsStub shop(pki.wrongCertFile, pki.wrongKeyFile, boutique({}));
    reglages(shop.host(), shop.host());
    EXPECT_EQ(notice_(kNotice), 99);
    EXPECT_TRUE(shop.requests().isEmpty()); // the API key never left for an unverified peer
}

TEST_F(KelvostNotice, FinParametrage_LineBreaksSurviveAndCharactersXmlCannotCarryAreReplaced) {
    const TestPki& pki = TestPki::get();
    HttpsStub shop(pki.certFile, pki.keyFile, boutique({}));
    reglages(shop.host(), shop.host());
    EXPECT_EQ(notice_(u"Ligne 1\r\nLigne 2\tfin\u0001 \U0001F600"), 7);
    ASSERT_EQ(shop.requests().size(), 3);
    EXPECT_EQ(lireSoap(shop.requests()[1].body).parametres.value("args"),
              QString::fromUtf16(u"Ligne 1\r\nLigne 2\tfin\uFFFD \U0001F600"));
}
