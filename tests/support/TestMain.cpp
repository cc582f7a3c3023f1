#include "support/DbPeer.h"
#include "support/EcranHorsEcran.h"

#include <cstring>
#include <gtest/gtest.h>

#ifdef BRV_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#ifdef BRV_TEST_WINDOW_KIT
#include "common/ui/KitFenetres.h"
#endif

// The one main() of the test binaries, built three ways: without windows (the rules' tests), with
// a widget application on the offscreen platform (tests of windows and controls), and with the
// program's window kit installed besides (tests of the program's windows, which show the real
// message boxes when no seam is installed). Started with "--db-peer <database>", the binary is the
// second process of a multi-process database test instead (see DbPeer).
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--db-peer") == 0) {
        QCoreApplication app(argc, argv);
        return dbPeerMain(QString::fromLocal8Bit(argv[2]));
    }
#ifdef BRV_TEST_WIDGETS
    // The windows open on the screen the program is written for, not on the offscreen
    // platform's own 800 × 600.
    const EcranHorsEcran ecran(QSize(1366, 768));
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
#ifdef BRV_TEST_WINDOW_KIT
    InstallerKitFenetres();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
