// A workstation killed (SIGKILL, a power cut of the program) in the middle of its saves: every
// invoice the file holds afterwards is whole, lines and total together, the numbers run without a
// gap, and the engine finds the file clean.
#include "DocumentsFixture.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MarqueOuverture.h"
#include "common/core/VclDeriv.h"
#include "support/MessageSeamHelpers.h"
#include "support/ProcessusAide.h"

#include <QThread>
#include <csignal>
#include <cstdio>
#include <random>

namespace {
constexpr int kLignes = 50;
} // namespace

// Run alone in a child process on the parent's database (the inherited work folder): 50-line
// invoices saved one after another, each with prices of its own, until the parent kills it.
TEST(EnregistrementTueAide, DISABLED_FacturesSansFin) {
    ScopedContext contexte;
    MessageSeam::install();
    PosteVentes poste;
    for (int i = 0;; ++i) {
        EnregistrerFactureLignes(*poste.md, i, kLignes);
        if (i == 0) {
            std::printf("premiere facture\n");
            std::fflush(stdout);
        }
    }
}

TEST(EnregistrementTue, KilledAtTwentyMomentsEveryInvoiceKeepsItsLinesAndTheirTotalAndTheFileStaysClean) {
    TestDatabase base;
    {
        TMdBaseFactDev central;
        ScopedMember module(MdBaseFactDev, &central);
        EcrireParametresValides();
    }
    std::mt19937 alea(52);
    std::uniform_int_distribution<int> attente(0, 400);
    int factures = 0;
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        {
            ProcessusAide enfant(QStringLiteral("EnregistrementTueAide.DISABLED_FacturesSansFin"));
            ASSERT_TRUE(enfant.attendre("premiere facture")) << enfant.erreurs().toStdString();
            QThread::msleep(attente(alea));
            enfant.signaler(SIGKILL);
            ASSERT_TRUE(enfant.fin(10000));
            ASSERT_FALSE(enfant.normale());
        }
        // The program opened on the file, as the next start does.
        EXPECT_EQ(NombreMarquesAbandonnees(base.path()), 1);
        VerifierFermetureBase(base.path());
        MettreAJourBasePrincipale(base.path());
        EXPECT_EQ(NombreMarquesAbandonnees(base.path()), 0);
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
        TMdBaseFactDev central;
        ScopedMember module(MdBaseFactDev, &central);
        const int avant = factures;
        factures = ValeurSql("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'").toInt();
        ASSERT_GT(factures, avant);
        EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM FACTDEV F WHERE DF_TYPE = 'FA' AND (SELECT COUNT(*) FROM "
                            "LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = F.DF_TYPE) <> :N",
                            {{"N", kLignes}})
                      .toInt(),
                  0)
            << "an invoice without all its lines";
        EXPECT_EQ(
            ValeurSql("SELECT COUNT(*) FROM FACTDEV F WHERE DF_TYPE = 'FA' AND F.DF_MONTANT IS DISTINCT "
                      "FROM (SELECT SUM(L.ART_PU * L.ART_QTE) FROM LIGNE_DF L WHERE L.DF_NUM = "
                      "F.DF_NUM AND L.DF_TYPE = F.DF_TYPE)")
                .toInt(),
            0)
            << "an invoice whose stored total is not its lines'";
        EXPECT_EQ(ValeurSql("SELECT MAX(DF_NUM) FROM FACTDEV WHERE DF_TYPE = 'FA'").toString(),
                  QStringLiteral("FA-2024-%1").arg(factures, 5, 10, QLatin1Char('0')))
            << "a number skipped";
        central.DbFactDev().Close();
        EXPECT_EQ(VerifierBaseGfix(base.path()).toStdString(), "");
    }
}
