#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

class QSettings;

// One HTTPS exchange over libcurl with OpenSSL. Only https:// addresses are accepted, also as
// redirect targets; the server's certificate chain and host name are always checked (there is no
// option to turn that off), and every exchange is bounded by time-outs so that a stalled server
// ends as a failure instead of an endless wait.
namespace HttpsClient {

struct Options {
    // PEM bundle of the only authorities to trust; empty: the system's trusted roots.
    QString caFile;
    int connectTimeoutSec = 15; // TCP connect and TLS handshake
    int readTimeoutSec = 30;    // less than one byte per second for this long ends the exchange
    // The read time-out is judged on libcurl's average speed over the last seconds, so just after
    // an upload it may take a few seconds more; this one is the hard bound of the whole exchange,
    // redirects included.
    int totalTimeoutSec = 120;
    int maxRedirects = 10;
    // Largest body accepted; a longer one ends the exchange as a failure.
    qint64 maxBodyBytes = 1024 * 1024;
};

// The time-outs of a settings group: "DelaiConnexion", "DelaiLecture" and "DelaiTotal", in seconds
// from 1 to 3600; a missing or other value keeps the one of options.
void readTimeouts(const QSettings& settings, Options& options);

// Transport, TLS, time-out, size or sink failure. The text is for diagnostics, never for the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    Error(const std::string& what, bool sent, bool timedOut)
        : std::runtime_error(what), sent_(sent), timedOut_(timedOut) {}
    // The request had left, whole or in part, before the failure: the server may have acted on
    // it although no answer came back.
    bool sent() const { return sent_; }
    bool timedOut() const { return timedOut_; }

private:
    bool sent_ = false;
    bool timedOut_ = false;
};
// The server could not be reached: name not resolved, connection refused or timed out.
class NoAnswer : public Error {
public:
    using Error::Error;
};

// Receives the response body as it arrives; false stops the transfer (write error).
using Sink = std::function<bool(const char* data, size_t size)>;

// GET, following redirects; the body of the final response goes to the sink. Returns that
// response's HTTP status. Throws Error on every failure that is not an HTTP status.
long get(const QString& url, const Options& options, const Sink& sink);

// POST of a body with extra request headers ("Name: value"), redirects not followed; the body goes into
// *response. Returns its HTTP status; throws Error as get() does.
long post(const QString& url, const QList<QByteArray>& headers, const QByteArray& body,
          const Options& options, QByteArray* response);

// "https://" + host + path, where host is a host name or IPv4 address with an optional port (the
// form of the host settings): nothing that could add a path, a query, credentials or another
// scheme to the address. Throws Error for any other host.
QString httpsUrl(const QString& host, const QString& path);

// One exchange of either method with the whole answer: its status, the reason phrase of its
// status line and its body. HTTP/1.1 always, whose status line carries the reason phrase (an
// HTTP/2 answer has none). Redirects are not followed.
struct Request {
    QByteArray method = "GET"; // "GET" or "POST"
    QString url;
    // "Name: value", sent in this order and as they stand (nothing encoded).
    QList<QByteArray> headers;
    QByteArray body; // POST only
    // HTTP basic authentication when user is not empty; never written anywhere else.
    QString user, password;
};
struct Response {
    long status = 0;
    QByteArray reason; // "Unauthorized", empty when the server sent none
    QByteArray body;
};
// Throws Error as get() does.
Response exchange(const Request& request, const Options& options);

} // namespace HttpsClient
