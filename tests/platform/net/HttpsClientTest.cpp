#include "platform/net/HttpsClient.h"
#include "support/net/HttpsStub.h"
#include "support/net/TestPki.h"

#include <gtest/gtest.h>

namespace {

HttpsClient::Options options() {
    HttpsClient::Options o;
    o.caFile = TestPki::get().caFile;
    o.connectTimeoutSec = 5;
    o.readTimeoutSec = 2;
    o.totalTimeoutSec = 3;
    return o;
}

} // namespace

TEST(HttpsClientExchange, GetSendsItsHeadersInOrderAndReadsTheReasonPhrase) {
    HttpsStub s(TestPki::get().certFile, TestPki::get().keyFile, [](const HttpsStub::Request&) {
        HttpsStub::Response r;
        r.raw = "HTTP/1.1 401 Unauthorized\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        return r;
    });
    HttpsClient::Request q;
    q.url = QStringLiteral("https://%1/chemin?idClient=a%2Fb").arg(s.host());
    q.headers = {"Authorization: Bearer jeton", "Content-Type: application/json"};
    const HttpsClient::Response r = HttpsClient::exchange(q, options());
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.reason, "Unauthorized");
    EXPECT_EQ(r.body, "{}");
    ASSERT_EQ(s.requests().size(), 1);
    const HttpsStub::Request sent = s.requests().at(0);
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/chemin?idClient=a%2Fb");
    EXPECT_EQ(sent.headers.value("authorization"), "Bearer jeton");
    EXPECT_EQ(sent.headers.value("content-type"), "application/json");
}

TEST(HttpsClientExchange, PostWithBasicAuthenticationOverHttp11) {
    HttpsStub s(TestPki::get().certFile, TestPki::get().keyFile,
                [](const HttpsStub::Request&) { return HttpsStub::reply(200, R"({"access_token":"t"})"); });
    HttpsClient::Request q;
    q.method = "POST";
    q.url = QStringLiteral("https://%1/api/oauth/v1/token").arg(s.host());
    q.headers = {"Content-Type: application/x-www-form-urlencoded"};
    q.body = "grant_type=client_credentials";
    q.user = QStringLiteral("identifiant");
    q.password = QStringLiteral("s\u00e9cret:1");
    const HttpsClient::Response r = HttpsClient::exchange(q, options());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.reason, "Stub");
    const HttpsStub::Request sent = s.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.version, "HTTP/1.1");
    EXPECT_EQ(sent.body, "grant_type=client_credentials");
    EXPECT_EQ(sent.headers.value("authorization"), "Basic " + QByteArray("identifiant:s\xc3\xa9"
                                                                         "cret:1")
                                                                  .toBase64());
    EXPECT_FALSE(sent.headers.contains("expect"));
}

TEST(HttpsClientExchange, AStalledAnswerEndsAsATimeOutOfARequestSent) {
    HttpsStub s(TestPki::get().certFile, TestPki::get().keyFile, [](const HttpsStub::Request&) {
        HttpsStub::Response r;
        r.stall = true;
        return r;
    });
    HttpsClient::Request q;
    q.method = "POST";
    q.url = QStringLiteral("https://%1/x").arg(s.host());
    q.body = "[]";
    try {
        HttpsClient::exchange(q, options());
        FAIL() << "no time-out";
    } catch (const HttpsClient::Error& e) {
        EXPECT_TRUE(e.timedOut());
        EXPECT_TRUE(e.sent());
    }
}

TEST(HttpsClientExchange, ARefusedCertificateFailsBeforeAnythingIsSent) {
    HttpsStub s(TestPki::get().wrongCertFile, TestPki::get().wrongKeyFile,
                [](const HttpsStub::Request&) { return HttpsStub::reply(200, "{}"); });
    HttpsClient::Request q;
    q.url = QStringLiteral("https://%1/x").arg(s.host());
    try {
        HttpsClient::exchange(q, options());
        FAIL() << "certificate accepted";
    } catch (const HttpsClient::Error& e) {
        EXPECT_FALSE(e.sent());
        EXPECT_FALSE(e.timedOut());
    }
    EXPECT_TRUE(s.requests().isEmpty());
}
