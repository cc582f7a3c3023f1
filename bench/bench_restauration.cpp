// The restore of a ten-year database (the size bench_import takes over: 1 500 clients, 20 000
// documents over ten years) from a backup the program made, and what the restore's wholeness
// checks add to it: the engine's validation of every page and record, the indexes, the
// program's tables and version, the keys, columns, indexes, procedures and triggers that the
// scripts make; and the SHA-256 of the backup's bytes, checked before. Bound: the wholeness checks
// add at most 10 % to the restore. Medians of three runs.
//   bash scripts/build.sh --release --target bench_restauration && taskset -c 0,1
//   build-release/bin/bench_restauration
#include "Taille.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/TIBBackupThread.h"
#include "db/CreationBase.h"
#include "db/MiseAJourBase.h"
#include "db/StructureBase.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/FirebirdServices.h"
#include "platform/os/DatabaseLocation.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int mesurer() {
    TempHome home;
    OptionsJeuDonnees o;
    o.annees = Taille(10, 2);
    o.clients = Taille(1500, 20);
    o.documents = Taille(2000, 20);
    QElapsedTimer chrono;
    chrono.start();
    const BilanJeuDonnees bilan = CreerBaseJeuDonnees(o);
    std::printf("database written (not measured): %d documents in %.0f s\n", bilan.documents,
                chrono.elapsed() / 1000.0);
    const QString base = DatabaseLocation::location();
    const QString dossier = home.root() + QStringLiteral("/svg/");
    QDir().mkpath(dossier);
    TIBBackupThread t;
    t.Init();
    t.Repertoire = dossier;
    t.Base = base;
    t.Version = kVersionSauvegarde;
    chrono.restart();
    t.Resume();
    t.Attendre();
    if (!t.Resultat)
        throw std::runtime_error(t.Erreur.toStdString());
    const QString fbk = dossier + t.NomFichier;
    std::printf("backup of %.1f MB (database %.1f MB) in %.1f s\n", QFileInfo(fbk).size() / 1e6,
                QFileInfo(base).size() / 1e6, chrono.elapsed() / 1000.0);

    FbServices::ServiceLogin login;
    FbServices::RestoreOptions options;
    options.buffers = 3000;
    options.useAllSpace = true;
    std::vector<double> restaurations, controles, empreintes;
    const QString nouvelle = home.root() + QStringLiteral("/restauree.fdb");
    for (int essai = 0; essai < Tours(3); ++essai) {
        QFile::remove(nouvelle);
        chrono.restart();
        FbServices::restore(login, {fbk}, nouvelle, options);
        restaurations.push_back(chrono.elapsed() / 1000.0);

        chrono.restart();
        const bool empreinte = EmpreinteSauvegardeConforme(fbk).value_or(false);
        empreintes.push_back(chrono.elapsed() / 1000.0);
        chrono.restart();
        const FbServices::ValidationReport rapport = FbServices::validate(login, nouvelle);
        auto db = FbDriver::FbConnection::attach({nouvelle});
        VerifierIndexActifs(*db);
        VerifierVersionProgramme(*db);
        const bool memeVersion = BaseAJour(*db);
        VerifierBaseProgramme(*db);
        VerifierStructureBase(*db, memeVersion);
        db->close();
        controles.push_back(chrono.elapsed() / 1000.0);
        if (!rapport.clean() || !empreinte)
            throw std::runtime_error("the restored database is not whole");
    }
    const double r = mediane(restaurations), c = mediane(controles), e = mediane(empreintes);
    std::printf("%-58s %8.2f s\n", "restore (the engine's, as the program runs it)", r);
    std::printf("%-58s %8.2f s\n", "its checksum (SHA-256 of the backup's bytes)", e);
    std::printf("%-58s %8.2f s\n", "its wholeness checks (validation, structure)", c);
    std::printf("%-58s %7.1f %% (bound 10 %%)\n", "what the wholeness checks add to the restore",
                100 * c / r);
    std::printf("%-58s %7.1f %%\n", "what the checksum adds besides", 100 * e / r);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return mesurer();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_restauration : %s\n", e.what());
        return 1;
    }
}
