// The URSSAF and INSEE test peer as a program, for using the companion by hand: on the work
// folder and settings of BRV_HOME and BRV_SETTINGS_DIR (those scripts/start-sap.sh is given), it
// points the installation's hosts at itself, takes the business's clients and requests as the
// URSSAF's, and answers until it is stopped (Ctrl+C).
#include "common/core/ConfigBDE.h"
#include "common/core/VclDeriv.h"
#include "platform/context/ApplicationContext.h"
#include "support/net/PairUrssaf.h"
#include "support/net/PairUrssafJeu.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_arret = 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto liberation = qScopeGuard([] { AppContext.release(); });
    PairUrssaf pair;
    pair.Installer(30);
    try {
        TSDataBase db;
        OuvrirBasePrincipale(db);
        // The clients not yet registered stay so, for a registration by hand.
        const JeuPairUrssaf jeu = ChargerPairUrssaf(pair, false);
        std::printf("pair URSSAF et INSEE sur https://%s : %lld clients, %lld demandes\n",
                    qPrintable(pair.host()), qint64(jeu.clients.size()), qint64(jeu.identifiants.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pair_urssaf : base inutilisable : %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { g_arret = 1; });
    std::signal(SIGTERM, [](int) { g_arret = 1; });
    while (!g_arret)
        QThread::msleep(200);
    return 0;
}
