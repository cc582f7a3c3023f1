#include "support/DbPeer.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

// Every test binary runs with a Qt application on the offscreen platform, so windows can be
// built and driven without a display. Started with "--db-peer <database>", the binary is the
// second process of a multi-process database test instead (see DbPeer).
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--db-peer") == 0) {
        QCoreApplication app(argc, argv);
        return dbPeerMain(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
