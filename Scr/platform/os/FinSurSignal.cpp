#include "platform/os/FinSurSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <utility>

#ifdef Q_OS_WIN
// Windows ends a program with window messages, not signals: nothing to take over there.
namespace FinSurSignal {
void installer(std::function<void(int)>) {}
void reprendre() {}
bool enCharge(int) {
    return false;
}
Differe::Differe() = default;
Differe::~Differe() = default;
} // namespace FinSurSignal
#else

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignaux[] = {SIGTERM, SIGINT, SIGHUP};

int g_tube[2] = {-1, -1};
std::function<void(int)> g_fin;
int g_differes = 0;
int g_demande = 0; // the signal whose end waits, 0 when none

// Only what a signal handler may do: one write, errno kept.
extern "C" void fsGestionnaire(int signal) {
    const int sauve = errno;
    const unsigned char octet = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_tube[1], &octet, 1);
    errno = sauve;
}

void fsPoser(int signal) {
    struct sigaction sa {};
    sa.sa_handler = fsGestionnaire;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(signal, &sa, nullptr);
}

void fsExecuter() {
    if (g_differes > 0 || g_demande == 0 || !g_fin)
        return;
    g_fin(std::exchange(g_demande, 0));
}

void fsLire() {
    unsigned char octet = 0;
    while (::read(g_tube[0], &octet, 1) == 1)
        g_demande = octet;
    fsExecuter();
}

} // namespace

namespace FinSurSignal {

void installer(std::function<void(int)> fin) {
    g_fin = std::move(fin);
    if (g_tube[0] < 0) {
        if (::pipe2(g_tube, O_NONBLOCK | O_CLOEXEC) != 0)
            return; // no pipe: the signals keep their usual effect
        auto* lecteur = new QSocketNotifier(g_tube[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(lecteur, &QSocketNotifier::activated, lecteur, [] { fsLire(); });
    }
    for (const int s : kSignaux)
        fsPoser(s);
}

void reprendre() {
    if (g_tube[0] < 0)
        return;
    for (const int s : kSignaux)
        if (!enCharge(s))
            fsPoser(s);
}

bool enCharge(int signal) {
    struct sigaction sa {};
    if (::sigaction(signal, nullptr, &sa) != 0)
        return false;
    return !(sa.sa_flags & SA_SIGINFO) && sa.sa_handler == fsGestionnaire;
}

Differe::Differe() {
    ++g_differes;
}

Differe::~Differe() {
    if (--g_differes == 0)
        fsExecuter();
}

} // namespace FinSurSignal
#endif
