#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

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

// Transport, TLS, time-out, size or sink failure. The text is for diagnostics, never for the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

} // namespace HttpsClient
