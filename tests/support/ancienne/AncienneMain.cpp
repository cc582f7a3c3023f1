// Writes an older edition's database, as the tests make it, to try the take-over by hand
// ("Dossier > Import vos données de la version Vintra" / "Altora"):
//   brv_ancienne FICHIER [--altora] [--clients N]
// A FICHIER ending in .fbk gets the database's backup instead.
#include "platform/data/FirebirdDriver.h"
#include "support/ancienne/BaseAncienne.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    OptionsBaseAncienne options;
    QString fichier;
    bool ok = true;
    for (int i = 0; i < args.size() && ok; ++i) {
        if (args[i] == QLatin1String("--altora"))
            options.altora = true;
        else if (args[i] == QLatin1String("--clients") && i + 1 < args.size())
            options.clients = args[++i].toInt(&ok);
        else if (fichier.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            fichier = args[i];
        else
            ok = false;
    }
    if (!ok || fichier.isEmpty() || options.clients < 1 || options.clients > 99999) {
        std::fprintf(stderr, "usage : brv_ancienne FICHIER [--altora] [--clients N]\n");
        return 2;
    }
    if (QFile::exists(fichier)) {
        std::fprintf(stderr, "brv_ancienne : %s existe déjà\n", qPrintable(fichier));
        return 1;
    }
    try {
        if (fichier.endsWith(QLatin1String(".fbk"), Qt::CaseInsensitive)) {
            QTemporaryDir dossier;
            const QString base = dossier.filePath(QStringLiteral("ancienne.gdb"));
            CreerBaseAncienne(base, options);
            SauvegarderBaseAncienne(base, fichier);
        } else {
            CreerBaseAncienne(fichier, options);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brv_ancienne : %s\n", e.what());
        return 1;
    }
    std::printf("base de la version %s : %s\n", options.altora ? "Altora" : "Vintra", qPrintable(fichier));
    return 0;
}
