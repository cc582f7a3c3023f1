#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

struct ssl_ctx_st;

// A TLS HTTP/1.1 server on 127.0.0.1 (a free port) for the tests: one connection at a time, one
// request per connection, answered by a handler with the exact bytes to send. It records every
// request it read. Every wait is bounded and the destructor stops it.
class HttpsStub {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                    // path and query as sent
        QByteArray version;                   // "HTTP/1.1"
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Response {
        QByteArray raw;     // status line, headers and body as sent
        bool stall = false; // send nothing and keep the connection open until the client gives up
        // After raw, this many more body bytes, made as they are sent, for as long as the client
        // reads them: a body too long to hold in memory (its Content-Length is the caller's).
        qint64 suite = 0;
    };
    using Handler = std::function<Response(const Request&)>;

    HttpsStub(const QString& certFile, const QString& keyFile, Handler handler);
    // Plain HTTP, no TLS: to check that nothing is ever fetched over it.
    explicit HttpsStub(Handler handler);
    ~HttpsStub();
    HttpsStub(const HttpsStub&) = delete;
    HttpsStub& operator=(const HttpsStub&) = delete;

    quint16 port() const { return port_; }
    // "127.0.0.1:<port>", the form of the host settings.
    QString host() const;
    QList<Request> requests() const;
    // The bytes of the last answer's body written to the client (raw's past its headers, and the
    // made ones), whether it read them all or hung up.
    qint64 lastBodyBytesSent() const { return lastBodyBytesSent_; }
    // Accept connections but never start the TLS handshake.
    void setStallHandshake(bool on) { stallHandshake_ = on; }

    // A complete answer with Content-Length and "Connection: close".
    static Response reply(int status, const QByteArray& body, const QList<QByteArray>& headers = {});

private:
    void listen();
    void run();
    void serve(int fd);

    ssl_ctx_st* ctx_ = nullptr;
    int listenFd_ = -1;
    quint16 port_ = 0;
    Handler handler_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> stallHandshake_{false};
    std::atomic<qint64> lastBodyBytesSent_{0};
    mutable std::mutex mutex_;
    QList<Request> requests_;
    std::thread thread_;
};
