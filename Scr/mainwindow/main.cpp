#include "platform/os/WorkFolder.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevalis_ME"));
    const QString home = WorkFolder::path();
    std::printf("Brevalis_ME : dossier de travail %s\n", qPrintable(home));
    return 0;
}
