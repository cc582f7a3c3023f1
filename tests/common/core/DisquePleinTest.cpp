// A full disk under a backup and a workbook export: the reason told in French with the file
// concerned, and no file left that looks whole (no backup a restore could pick, no workbook, no
// log cut short). The disk is a small tmpfs, mounted when the tests run as root.
#include "common/core/ConfigBDE.h"
#include "common/core/ExportClasseur.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/TIBBackupThread.h"
#include "support/DisqueLimite.h"
#include "support/MessageSeamHelpers.h"
#include "support/SauvegardeFixture.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

bool disqueImpossible() {
    QString raison;
    if (DisqueLimite::Possible(&raison))
        return false;
    std::printf("Tests du disque plein sautés : %s\n", qPrintable(raison));
    return true;
}

QStringList fichiers(const QString& dossier) {
    return QDir(dossier).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

} // namespace

class DisquePlein : public SauvegardeFixture {};

TEST_F(DisquePlein, ABackupThatMeetsAFullDiskSaysSoAndLeavesNoFileToRestore) {
    if (disqueImpossible())
        GTEST_SKIP();
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    DisqueLimite disque(4);
    disque.remplir(64 * 1024);
    TIBBackupThread t;
    const auto sauvegarder = [&] {
        t.Init();
        t.Repertoire = disque.dossier();
        t.Base = CheminBaseAlias();
        t.Version = kVersionSauvegarde;
        t.Resume();
        t.Attendre();
    };
    sauvegarder();
    EXPECT_FALSE(t.Resultat);
    const QString fbk = QDir(disque.dossier()).filePath(t.NomFichier);
    EXPECT_EQ(t.Erreur.toStdString(), ("L'espace disque est insuffisant pour écrire le fichier « " + fbk +
                                       " » : libérez de la place sur le disque, puis recommencez.")
                                          .toStdString())
        << t.ErreurMoteur.toStdString();
    EXPECT_EQ(fichiers(disque.dossier()), QStringList()) << "a backup cut short left behind";
    EXPECT_EQ(clients(), QStringList{"C1"});

    // Room again: the same backup is written whole, with its checksum.
    disque.liberer();
    sauvegarder();
    EXPECT_TRUE(t.Resultat) << t.Erreur.toStdString();
    EXPECT_EQ(EmpreinteSauvegardeConforme(QDir(disque.dossier()).filePath(t.NomFichier)), true);
}

TEST_F(DisquePlein, AWorkbookExportThatMeetsAFullDiskSaysSoAndLeavesNeitherWorkbookNorLog) {
    if (disqueImpossible())
        GTEST_SKIP();
    DisqueLimite disque(1);
    TExportClasseur e;
    e.baseLog = QStringLiteral("log_export_articles-");
    e.baseClasseur = QStringLiteral("export_articles-");
    e.texteDebut = QStringLiteral(" DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS");
    e.texteFin = QStringLiteral(" FIN DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS");
    e.entetes = {QStringLiteral("Code"), QStringLiteral("Désignation")};
    e.dossier = disque.dossier();
    disque.remplir(0);
    int n = 0;
    TResultatExport chemins;
    try {
        ExporterClasseur(
            e, 2000,
            [&](QStringList& l) {
                l << QStringLiteral("ART%1").arg(++n) << QString(200, QLatin1Char('x'));
                return true;
            },
            {}, [&](const TResultatExport& r) { chemins = r; });
        FAIL() << "the export went through";
    } catch (const std::exception& ex) {
        EXPECT_EQ(QString::fromUtf8(ex.what()),
                  "L'espace disque est insuffisant pour écrire le fichier « " + chemins.classeur +
                      " » : libérez de la place sur le disque, puis recommencez.");
    }
    disque.liberer();
    EXPECT_EQ(fichiers(disque.dossier()), QStringList());
}
