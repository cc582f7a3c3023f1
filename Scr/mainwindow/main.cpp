#include "common/MessageDlg.h"
#include "db/CreationBase.h"
#include "platform/data/DbTypes.h"
#include "platform/os/WorkFolder.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevalis_ME"));
    const QString home = WorkFolder::path();
    std::printf("Brevalis_ME : dossier de travail %s\n", qPrintable(home));

    // First run on this machine: the database is made from the scripts built into the program.
    try {
        if (CreerBaseDonneesSiAbsente(WorkFolder::file(QStringLiteral("FACTDEV.GDB"))))
            std::printf("Brevalis_ME : base de données créée\n");
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message());
        return 1;
    }
    return 0;
}
