#include "platform/net/HttpsClient.h"

#include "platform/net/CurlCommun.h"

#include <memory>

namespace HttpsClient {

namespace {

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Transfer {
    const Sink* sink = nullptr;
    qint64 received = 0;
    qint64 limit = 0;
    bool overLimit = false;
};

size_t writeCallback(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->received += qint64(n);
    if (t->limit > 0 && t->received > t->limit) {
        t->overLimit = true;
        return 0;
    }
    if (!(*t->sink)(data, n))
        return 0;
    return n;
}

void check(CURLcode rc, const char* what) {
    if (rc != CURLE_OK)
        throw Error(std::string(what) + ": " + curl_easy_strerror(rc));
}

// The options every exchange shares: https only, verification on, bounded in time and redirects.
// libcurl copies the string options, so the temporaries below may go.
std::unique_ptr<CURL, EasyDeleter> prepare(const QString& url, const Options& o, bool followRedirects,
                                           Transfer& transfer) {
    CurlCommun::initialiser();
    std::unique_ptr<CURL, EasyDeleter> c(curl_easy_init());
    if (!c)
        throw Error("curl_easy_init failed");
    CURL* h = c.get();
    check(curl_easy_setopt(h, CURLOPT_URL, url.toUtf8().constData()), "url");
    check(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https"), "protocols");
    check(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https"), "redirect protocols");
    check(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L), "follow");
    check(curl_easy_setopt(h, CURLOPT_MAXREDIRS, long(o.maxRedirects)), "redirects");
    if (!CurlCommun::appliquerTls(h, o.caFile))
        throw Error("tls options refused");
    check(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L), "nosignal");
    check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(o.connectTimeoutSec)), "connect timeout");
    check(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L), "low speed limit");
    check(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(o.readTimeoutSec)), "low speed time");
    check(curl_easy_setopt(h, CURLOPT_TIMEOUT, long(o.totalTimeoutSec)), "timeout");
    if (o.maxBodyBytes > 0)
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.maxBodyBytes));
    transfer.limit = o.maxBodyBytes;
    check(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeCallback), "write function");
    check(curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer), "write data");
    return c;
}

long perform(CURL* h, const Transfer& transfer) {
    const CURLcode rc = curl_easy_perform(h);
    if (transfer.overLimit)
        throw Error("response body too large");
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        throw NoAnswer(std::string("transfer: ") + curl_easy_strerror(rc));
    case CURLE_OPERATION_TIMEDOUT:
        if (transfer.received == 0)
            throw NoAnswer(std::string("transfer: ") + curl_easy_strerror(rc));
        break;
    default:
        break;
    }
    check(rc, "transfer");
    long status = 0;
    check(curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status), "status");
    return status;
}

} // namespace

long get(const QString& url, const Options& options, const Sink& sink) {
    Transfer transfer;
    transfer.sink = &sink;
    auto c = prepare(url, options, true, transfer);
    return perform(c.get(), transfer);
}

long post(const QString& url, const QList<QByteArray>& headers, const QByteArray& body,
          const Options& options, QByteArray* response) {
    response->clear();
    const Sink sink = [response](const char* data, size_t size) {
        response->append(data, qsizetype(size));
        return true;
    };
    Transfer transfer;
    transfer.sink = &sink;
    // A redirected POST would be resent as a GET: the endpoint must answer itself.
    auto c = prepare(url, options, false, transfer);
    CURL* h = c.get();
    std::unique_ptr<curl_slist, SlistDeleter> list;
    const auto append = [&list](const char* header) {
        curl_slist* head = curl_slist_append(list.get(), header);
        if (!head)
            throw Error("curl_slist_append failed");
        (void)list.release();
        list.reset(head);
    };
    for (const QByteArray& header : headers)
        append(header.constData());
    // No "Expect: 100-continue" round trip for a small body.
    append("Expect:");
    check(curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get()), "headers");
    check(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size())), "body size");
    check(curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData()), "body");
    return perform(h, transfer);
}

} // namespace HttpsClient
