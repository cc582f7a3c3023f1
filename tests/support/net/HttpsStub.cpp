#include "support/net/HttpsStub.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kIoTimeoutMs = 10000; // longest the stub waits for a client's next bytes

// Waits until fd is readable, the stop flag is raised or the time runs out.
bool waitReadable(int fd, const std::atomic<bool>& stop, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs && !stop; waited += 100) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 100);
        if (n > 0)
            return true;
        if (n < 0)
            return false;
    }
    return false;
}

struct SslGuard {
    SSL* ssl;
    ~SslGuard() { SSL_free(ssl); }
};

} // namespace

HttpsStub::HttpsStub(const QString& certFile, const QString& keyFile, Handler handler)
    : handler_(std::move(handler)) {
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (!ctx_ || SSL_CTX_use_certificate_chain_file(ctx_, certFile.toLocal8Bit().constData()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx_, keyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("HttpsStub: cannot load the certificate");
    listen();
}

HttpsStub::HttpsStub(Handler handler) : handler_(std::move(handler)) {
    listen();
}

void HttpsStub::listen() {
    std::signal(SIGPIPE, SIG_IGN);
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("HttpsStub: cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
}

HttpsStub::~HttpsStub() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    SSL_CTX_free(ctx_);
}

QString HttpsStub::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QList<HttpsStub::Request> HttpsStub::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

HttpsStub::Response HttpsStub::reply(int status, const QByteArray& body, const QList<QByteArray>& headers) {
    Response r;
    r.raw = "HTTP/1.1 " + QByteArray::number(status) + " Stub\r\n";
    for (const QByteArray& h : headers)
        r.raw += h + "\r\n";
    r.raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return r;
}

void HttpsStub::run() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0)
            continue;
        serve(fd);
        ::close(fd);
    }
}

void HttpsStub::serve(int fd) {
    if (stallHandshake_) {
        // Hold the connection until the client hangs up.
        char c;
        while (waitReadable(fd, stop_, kIoTimeoutMs) && ::recv(fd, &c, 1, MSG_PEEK) > 0)
            ::usleep(50000);
        return;
    }
    timeval tv{kIoTimeoutMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    SslGuard g{ctx_ ? SSL_new(ctx_) : nullptr};
    if (g.ssl) {
        SSL_set_fd(g.ssl, fd);
        if (SSL_accept(g.ssl) != 1) {
            ERR_clear_error();
            return; // the client refused the certificate, or went away
        }
    }
    const auto readSome = [&g, fd](char* data, int size) {
        return g.ssl ? SSL_read(g.ssl, data, size) : int(::recv(fd, data, size_t(size), 0));
    };
    const auto writeSome = [&g, fd](const char* data, int size) {
        return g.ssl ? SSL_write(g.ssl, data, size) : int(::send(fd, data, size_t(size), MSG_NOSIGNAL));
    };
    QByteArray in;
    qsizetype headerEnd = -1;
    char buf[4096];
    while ((headerEnd = in.indexOf("\r\n\r\n")) < 0) {
        const int n = readSome(buf, sizeof buf);
        if (n <= 0 || in.size() > 1 << 20)
            return;
        in.append(buf, n);
    }
    Request req;
    const QList<QByteArray> lines = in.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.target = first.value(1);
    req.version = first.value(2);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        req.headers.insert(name, lines[i].mid(colon + 1).trimmed());
        if (name == "content-length")
            length = lines[i].mid(colon + 1).trimmed().toLongLong();
    }
    req.body = in.mid(headerEnd + 4);
    while (req.body.size() < length) {
        const int n = readSome(buf, sizeof buf);
        if (n <= 0)
            return;
        req.body.append(buf, n);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.append(req);
    }
    const Response r = handler_(req);
    if (r.stall) {
        while (waitReadable(fd, stop_, kIoTimeoutMs) && readSome(buf, sizeof buf) > 0) {
        }
        return;
    }
    const qsizetype bodyStart = r.raw.indexOf("\r\n\r\n") + 4;
    lastBodyBytesSent_ = 0;
    qsizetype sent = 0;
    while (sent < r.raw.size()) {
        const int n = writeSome(r.raw.constData() + sent, int(r.raw.size() - sent));
        if (n <= 0)
            return;
        sent += n;
        lastBodyBytesSent_ = std::max<qint64>(0, sent - bodyStart);
    }
    const QByteArray bloc(64 * 1024, 'x');
    for (qint64 reste = r.suite; reste > 0;) {
        const int n = writeSome(bloc.constData(), int(std::min<qint64>(reste, bloc.size())));
        if (n <= 0)
            return; // the client stopped reading
        reste -= n;
        lastBodyBytesSent_ += n;
    }
    if (g.ssl)
        SSL_shutdown(g.ssl);
}
