// Two workstations on one database served by a real Firebird server (a business with two desks):
// numbers taken at once, one client changed on both, the server stopped under a save, a wrong
// password. The other workstation is this test binary again, in a child process that reads the
// same settings (the server's location and its sealed password).
#include "sales/core/DocumentsFixture.h"

#include "clients/core/MClient.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/WorkFolder.h"
#include "platform/ui/Application.h"
#include "sales/core/MFactures.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/ProcessusAide.h"
#include "support/TestDatabase.h"
#include "support/net/ServeurFirebird.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// A workstation of the program: its central module on the configured database, its settings, the
// invoices' module on the current year.
struct Poste : PosteVentes {
    // A new invoice of that many lines for the client, saved.
    void facture(const QString& client, int rang, int lignes = 50) {
        EnregistrerFactureLignes(*md, rang, lignes, 0, client);
    }
};

// The database of the test, its settings written with the embedded engine, then served by the
// test's own server: every connection after goes through it.
struct BaseServeur {
    std::optional<ServeurFirebird> serveur;
    TestDatabase base;

    BaseServeur() {
        {
            TMdBaseFactDev central;
            ScopedMember module(MdBaseFactDev, &central);
            EcrireParametresValides();
            ExecuterSql(
                "INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ACTIVITE, CLI_ADR_F, CLI_ADR_FACT, "
                "ACTIF) VALUES ('CL001', 'SARL', 'Dupont et Fils', 'Menuiserie', 0, 0, 'T')");
            ExecuterSql(
                "INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, ADR_INCONNUE, ADR_FORCEE) "
                "VALUES ('CL001', '1 place Bellecour', '69002', 'LYON', 'F', 'F')");
            for (const char* table : {"CLI_ADR", "CLI_ADR_FACT"})
                ExecuterSql(
                    QStringLiteral(
                        "INSERT INTO %1 (CLI_CODE, ADR_INCONNUE, ADR_FORCEE) VALUES ('CL001', 'F', 'F')")
                        .arg(QLatin1String(table)));
            ExecuterSql("INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL) VALUES ('CL001', '+33')");
        }
        serveur.emplace();
        DatabaseLocation::setLocation(serveur->emplacement(base.path()));
        DatabaseLocation::setAdminPassword(serveur->motDePasse());
    }
    QString fichier(const char* nom) const { return WorkFolder::file(QLatin1String(nom)); }
};

// The client module of a workstation, on the client CL001 with its rows.
struct PosteClients {
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    TMdClient md;
    PosteClients() {
        CreerObjetsParametres();
        ouvrir();
    }
    void ouvrir() {
        md.TblClient->Close();
        md.TblClient->Open();
        EXPECT_TRUE(md.TblClient->Locate("CLI_CODE", "CL001"));
        md.OuvrirSatellites();
    }
};

bool serveurAbsent() {
    QString raison;
    if (ServeurFirebird::Disponible(&raison))
        return false;
    std::printf("Tests à plusieurs postes sur un serveur Firebird sautés : %s\n", qPrintable(raison));
    return true;
}

// The child's boxes go to its standard error output: nobody would answer them.
void sansFenetres() {
    AppContext.messageBoxes = nullptr;
    AppContext.waiting = nullptr;
    AppContext.dataAwareErrors = nullptr;
}

void attendreFichier(const QString& chemin) {
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(chemin) && t.elapsed() < 60000)
        QThread::msleep(5);
}

void creerFichier(const QString& chemin) {
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
}

} // namespace

// Workstation B: 50 invoices once A says go.
TEST(PosteServeurAide, DISABLED_CinquanteFactures) {
    ScopedContext contexte;
    MessageSeam::install();
    Poste b;
    std::printf("pret\n");
    std::fflush(stdout);
    attendreFichier(WorkFolder::file(QStringLiteral("go")));
    for (int i = 0; i < 50; ++i)
        b.facture(QStringLiteral("CL002"), i, 3);
}

TEST(PostesServeur, TwoWorkstationsNumberOneHundredInvoicesAtOnceWithoutGapNorDuplicate) {
    if (serveurAbsent())
        GTEST_SKIP();
    BaseServeur s;
    Poste a;
    ProcessusAide b(QStringLiteral("PosteServeurAide.DISABLED_CinquanteFactures"));
    ASSERT_TRUE(b.attendre("pret")) << b.erreurs().toStdString();
    creerFichier(s.fichier("go"));
    for (int i = 0; i < 50; ++i)
        a.facture(QStringLiteral("CL001"), i, 3);
    ASSERT_TRUE(b.fin(180000));
    ASSERT_TRUE(b.normale() && b.code() == 0) << b.sortie().toStdString() << b.erreurs().toStdString();

    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT F.DF_NUM, F.CLI_CODE, F.DF_MONTANT, (SELECT SUM(L.ART_PU * L.ART_QTE) FROM "
                       "LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = F.DF_TYPE) AS LIGNES FROM "
                       "FACTDEV F WHERE F.DF_TYPE = 'FA' ORDER BY F.DF_NUM"));
    q.Open();
    int i = 0, postes[2] = {0, 0};
    for (q.First(); !q.Eof(); q.Next(), ++i) {
        EXPECT_EQ(q.FieldByName("DF_NUM").AsString(),
                  QStringLiteral("FA-2024-%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        EXPECT_DOUBLE_EQ(q.FieldByName("DF_MONTANT").AsFloat(), q.FieldByName("LIGNES").AsFloat());
        ++postes[q.FieldByName("CLI_CODE").AsString() == QLatin1String("CL001") ? 0 : 1];
    }
    EXPECT_EQ(i, 100);
    EXPECT_EQ(postes[0], 50);
    EXPECT_EQ(postes[1], 50);
}

// Workstation B: the client's activity changed and saved.
TEST(PosteServeurAide, DISABLED_ActiviteDuClient) {
    ScopedContext contexte;
    MessageSeam::install();
    PosteClients poste;
    TMdClient& md = poste.md;
    md.TblClient->Edit();
    Documents::champ(*md.TblClient, "CLI_ACTIVITE", QStringLiteral("Ébénisterie (poste B)"));
    try {
        md.EnregistrerClient();
    } catch (const EAbort&) {
        ADD_FAILURE() << shownTexts(MessageSeam::Kind::Erreur).join('|').toStdString()
                      << shownTexts(MessageSeam::Kind::Standard).join('|').toStdString();
    }
}

// A reads the client, B changes and saves it, then A saves its own change: A is told in French
// that the client was changed on another workstation, and nothing B saved is lost.
TEST(PostesServeur, AClientChangedOnAnotherWorkstationIsNotWrittenOverSilently) {
    if (serveurAbsent())
        GTEST_SKIP();
    BaseServeur s;
    PosteClients poste;
    TMdClient& md = poste.md;
    const auto posteB = [] {
        ProcessusAide b(QStringLiteral("PosteServeurAide.DISABLED_ActiviteDuClient"));
        ASSERT_TRUE(b.fin(60000));
        ASSERT_TRUE(b.normale() && b.code() == 0) << b.sortie().toStdString() << b.erreurs().toStdString();
    };
    posteB();
    const auto lire = [] {
        return ValeurSql("SELECT CLI_RAISOC || ' / ' || CLI_ACTIVITE FROM CLIENT WHERE CLI_CODE = 'CL001'")
            .toString();
    };
    EXPECT_EQ(lire(), "Dupont et Fils / Ébénisterie (poste B)");

    // A changes the same column: refused, told, B's value kept.
    md.TblClient->Edit();
    Documents::champ(*md.TblClient, "CLI_ACTIVITE", QStringLiteral("Charpente (poste A)"));
    MessageSeam::clear();
    EXPECT_THROW(md.EnregistrerClient(), EAbort);
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Standard, "a échoué du fait d'une utilisation sur un autre poste"))
        << shownBoxes().size();
    EXPECT_EQ(lire(), "Dupont et Fils / Ébénisterie (poste B)");
    md.AnnulerClient();

    // Another column of the same client: written, and B's change stays.
    poste.ouvrir();
    posteB();
    md.TblClient->Edit();
    Documents::champ(*md.TblClient, "CLI_RAISOC", QStringLiteral("Dupont & Fille"));
    md.EnregistrerClient();
    EXPECT_EQ(lire(), "Dupont & Fille / Ébénisterie (poste B)");
}

// The workstation saving when the server stops: every save goes through the program's event net,
// as the editor's button does.
TEST(PosteServeurAide, DISABLED_FacturesJusquALArret) {
    ScopedContext contexte;
    sansFenetres();
    Poste p;
    for (int i = 0;; ++i) {
        TApplication::Deliver([&] {
            p.facture(QStringLiteral("CL001"), i);
            return true;
        });
        if (i == 0) {
            std::printf("premiere facture\n");
            std::fflush(stdout);
        }
    }
}

// The server stops under the saves of a workstation: the program tells it in French and ends
// (status 1); once the server is back, every invoice is whole, its lines with its total, the
// numbers without a gap; the database opens and takes the next save.
TEST(PostesServeur, AServerStoppedUnderASaveEndsTheProgramCleanlyAndLeavesNothingHalfWritten) {
    if (serveurAbsent())
        GTEST_SKIP();
    BaseServeur s;
    {
        ProcessusAide p(QStringLiteral("PosteServeurAide.DISABLED_FacturesJusquALArret"));
        ASSERT_TRUE(p.attendre("premiere facture")) << p.erreurs().toStdString();
        QThread::msleep(150);
        s.serveur->arreter();
        ASSERT_TRUE(p.fin(60000)) << p.erreurs().toStdString();
        const QString erreurs = QString::fromUtf8(p.erreurs());
        EXPECT_TRUE(p.normale()) << erreurs.toStdString();
        EXPECT_EQ(p.code(), 1) << erreurs.toStdString();
        EXPECT_TRUE(
            erreurs.contains("La connexion à la base de données est perdue (serveur arrêté ou réseau coupé)"))
            << erreurs.toStdString();
        EXPECT_FALSE(erreurs.contains("terminate called")) << erreurs.toStdString();
    }
    s.serveur->demarrer();
    Poste a;
    const int factures = ValeurSql("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'").toInt();
    EXPECT_GT(factures, 0);
    EXPECT_EQ(
        ValeurSql("SELECT COUNT(*) FROM FACTDEV F WHERE (SELECT COUNT(*) FROM LIGNE_DF L WHERE L.DF_NUM = "
                  "F.DF_NUM AND L.DF_TYPE = F.DF_TYPE) <> 50 OR F.DF_MONTANT IS DISTINCT FROM (SELECT "
                  "SUM(L.ART_PU * L.ART_QTE) FROM LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = "
                  "F.DF_TYPE)")
            .toInt(),
        0);
    EXPECT_EQ(
        ValeurSql(
            "SELECT COUNT(*) FROM LIGNE_DF L WHERE NOT EXISTS (SELECT 1 FROM FACTDEV F WHERE F.DF_NUM = "
            "L.DF_NUM AND F.DF_TYPE = L.DF_TYPE)")
            .toInt(),
        0);
    a.facture(QStringLiteral("CL001"), 0);
    EXPECT_EQ(ValeurSql("SELECT MAX(DF_NUM) FROM FACTDEV WHERE DF_TYPE = 'FA'").toString(),
              QStringLiteral("FA-2024-%1").arg(factures + 1, 5, 10, QLatin1Char('0')));
}

// A wrong password (the server's changed, the settings' not): the opening tells it in French and
// nothing opens.
TEST(PostesServeur, AWrongPasswordIsToldInFrench) {
    if (serveurAbsent())
        GTEST_SKIP();
    BaseServeur s;
    DatabaseLocation::setAdminPassword(QStringLiteral("pas-le-bon"));
    MessageSeam::clear();
    ScopedMember arret(WArretAppli, false);
    EXPECT_THROW(TMdBaseFactDev(), EAbort);
    const QStringList erreurs = shownTexts(MessageSeam::Kind::Erreur);
    ASSERT_EQ(erreurs.size(), 1);
    EXPECT_TRUE(erreurs[0].contains("mot de passe")) << erreurs[0].toStdString();
    EXPECT_FALSE(erreurs[0].contains("Your user name")) << erreurs[0].toStdString();
}
