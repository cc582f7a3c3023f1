#include "platform/net/HttpsClient.h"

#include "platform/net/CurlCommun.h"

#include <QRegularExpression>
#include <QSettings>
#include <memory>

namespace HttpsClient {

namespace {

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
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

// Keeps the reason phrase of the last status line (a 100 Continue comes before the real one).
size_t headerCallback(char* data, size_t size, size_t count, void* user) {
    auto* reason = static_cast<QByteArray*>(user);
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        reason->clear();
        if (parts.size() > 2)
            *reason = line.mid(parts[0].size() + parts[1].size() + 2).trimmed();
    }
    return n;
}

struct SlistOwner {
    curl_slist* list = nullptr;
    ~SlistOwner() { curl_slist_free_all(list); }
    void append(const char* header) {
        curl_slist* head = curl_slist_append(list, header);
        if (!head)
            throw Error("curl_slist_append failed");
        list = head;
    }
};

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
    check(curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1)), "http version");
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
    if (rc != CURLE_OK) {
        long requestSize = 0;
        curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &requestSize);
        const std::string what = std::string("transfer: ") + curl_easy_strerror(rc);
        const bool sent = requestSize > 0;
        const bool timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        switch (rc) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            throw NoAnswer(what, sent, timedOut);
        case CURLE_OPERATION_TIMEDOUT:
            if (transfer.received == 0)
                throw NoAnswer(what, sent, timedOut);
            break;
        default:
            break;
        }
        throw Error(what, sent, timedOut);
    }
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
    Request request;
    request.method = "POST";
    request.url = url;
    request.headers = headers;
    request.body = body;
    Response answer = exchange(request, options);
    *response = std::move(answer.body);
    return answer.status;
}

void readTimeouts(const QSettings& settings, Options& options) {
    const auto read = [&settings](const char* key, int& value) {
        bool ok = false;
        const int v = settings.value(QLatin1String(key)).toInt(&ok);
        if (ok && v >= 1 && v <= 3600)
            value = v;
    };
    read("DelaiConnexion", options.connectTimeoutSec);
    read("DelaiLecture", options.readTimeoutSec);
    read("DelaiTotal", options.totalTimeoutSec);
}

QString httpsUrl(const QString& host, const QString& path) {
    static const QRegularExpression validHost(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?(?::[0-9]{1,5})?$"));
    if (!validHost.match(host).hasMatch())
        throw Error("invalid host setting");
    return QStringLiteral("https://") + host + path;
}

Response exchange(const Request& request, const Options& options) {
    Response response;
    const Sink sink = [&response](const char* data, size_t size) {
        response.body.append(data, qsizetype(size));
        return true;
    };
    Transfer transfer;
    transfer.sink = &sink;
    auto c = prepare(request.url, options, false, transfer);
    CURL* h = c.get();
    check(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &headerCallback), "header function");
    check(curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.reason), "header data");
    SlistOwner list;
    for (const QByteArray& header : request.headers)
        list.append(header.constData());
    const bool post = request.method == "POST";
    // No "Expect: 100-continue" round trip for a small body. A redirected POST would be resent
    // as a GET: the endpoint must answer itself.
    if (post)
        list.append("Expect:");
    if (list.list)
        check(curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.list), "headers");
    if (!request.user.isEmpty()) {
        check(curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC)), "auth");
        check(curl_easy_setopt(h, CURLOPT_USERNAME, request.user.toUtf8().constData()), "user");
        check(curl_easy_setopt(h, CURLOPT_PASSWORD, request.password.toUtf8().constData()), "password");
    }
    if (post) {
        check(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size())), "body size");
        check(curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData()), "body");
    } else if (request.method != "GET") {
        throw Error("unsupported method");
    }
    response.status = perform(h, transfer);
    return response;
}

} // namespace HttpsClient
