// A refresh run of the registered clients' account states against the test peer: who is asked,
// what the progress window shows, how a refusal ends the run, and the final message.
#include "companion/core/urssaf/ClientPair.h"
#include "companion/core/urssaf/MajComptesClients.h"

#include "common/core/MessageDlg.h"
#include "platform/data/DbTypes.h"
#include "platform/os/SecretStore.h"
#include "support/TempHome.h"
#include "support/net/PairUrssaf.h"

#include <gtest/gtest.h>

namespace {

// The progress window, as the calls leave it.
struct AttenteTrace : IAttenteComptes {
    QStringList pas;
    void Progress(int total) override { pas << QStringLiteral("affichee %1").arg(total); }
    void StepProgress(int position) override { pas << QString::number(position); }
    void Avancement(const QString& traites, const QString& total) override { pas << traites + '/' + total; }
};

class MajComptes : public ClientPair {
protected:
    AttenteTrace attente;

    // A client registered with the state stored, the peer answering `etatUrssaf`.
    void Inscrit(const char* code, const char* id, const char* etatStocke, const char* etatUrssaf) {
        module.inscrits << EtatInscription{QLatin1String(code), QLatin1String(id), QLatin1String(etatStocke)};
        module.clients.insert(QLatin1String(id),
                              {QLatin1String(code), QStringLiteral("Marie"), QLatin1String(code)});
        if (*id)
            pair.AjouterClient(QLatin1String(id), QLatin1String(etatUrssaf),
                               QLatin1String(*etatUrssaf == 'O' ? "APPAREILLAGE_VALIDE" : "APPAREILLAGE_NF"),
                               QStringLiteral("Compte activé le 05/01/2024 10:12:30"));
    }

    QStringList Codes() const {
        QStringList l;
        for (const EtatInscription& e : module.inscrits)
            l << e.cliCode;
        return l;
    }

    static QStringList Boites() {
        QStringList l;
        for (const auto& b : MessageSeam::shown())
            l << b.text;
        return l;
    }
};

} // namespace

TEST(PositionAvancement, WholePercentagesHalvesToEven) {
    const struct {
        int traites, total, position;
    } cas[] = {{1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {1, 8, 12},
               {3, 8, 38}, {5, 8, 62}, {1, 200, 0}, {0, 0, 100}};
    for (const auto& c : cas)
        EXPECT_EQ(PositionAvancement(c.traites, c.total), c.position) << c.traites << "/" << c.total;
    EXPECT_EQ(TexteCompte(0), "-");
    EXPECT_EQ(TexteCompte(1234), "1 234");
}

TEST_F(MajComptes, EveryRegisteredClientIsAskedOnceWithOneToken) {
    Inscrit("C1", "ID-1", "", "OK");
    Inscrit("C2", "ID-2", "OK", "OK");
    Inscrit("C3", "", "", "");
    Inscrit("C4", "ID-4", "KO", "KO");
    auto jeton = JetonMajComptes(*client);
    const RafraichissementStatuts run = MajComptesClients(*client, module, *jeton, Codes(), false, &attente);
    EXPECT_EQ(pair.Appels(PairUrssaf::Point::Jeton), 1);
    EXPECT_EQ(pair.Appels(PairUrssaf::Point::Statut), 3);
    // C1 went from nothing to OK; C2 and C4 kept theirs.
    EXPECT_EQ(run.xCompteurMajCompte, 1);
    EXPECT_EQ(module.etats.value("ID-1").etat, "OK");
    EXPECT_EQ(attente.pas,
              (QStringList{"affichee 4", "-/4", "25", "1/4", "50", "2/4", "75", "3/4", "100", "4/4"}));
    EXPECT_TRUE(run.fichierLog.contains("log_maj_statut_client-"));
    MessageSeam::queueAnswer(true);
    ConclureMajComptes(run, Fenetres());
    EXPECT_EQ(Boites(), QStringList{"Voulez-vous afficher les résultats du traitement ?"});
    EXPECT_EQ(memos, QStringList{"résultat de la mise à jour de vos comptes clients"});
}

// The registrations are read once; a state the URSSAF gives again as it is stored is not written
// again, one that differs in its code, description or moment is.
TEST_F(MajComptes, AStateGivenAgainAsStoredIsNotWrittenAgain) {
    Inscrit("C1", "ID-1", "", "OK");
    Inscrit("C2", "ID-2", "", "KO");
    auto jeton = JetonMajComptes(*client);
    RafraichissementStatuts run = MajComptesClients(*client, module, *jeton, Codes(), false, nullptr);
    EXPECT_EQ(run.ecritures, 2);
    module.journal.clear();
    run = MajComptesClients(*client, module, *jeton, Codes(), false, nullptr);
    EXPECT_EQ(pair.Appels(PairUrssaf::Point::Statut), 4);
    EXPECT_EQ(run.ecritures, 0);
    EXPECT_TRUE(module.journal.filter(QStringLiteral("statut ")).isEmpty())
        << module.journal.join('|').toStdString();
    pair.AjouterClient(QStringLiteral("ID-1"), QStringLiteral("OK"), QStringLiteral("APPAREILLAGE_VALIDE"),
                       QStringLiteral("Compte activé le 06/01/2024 08:00:00"));
    run = MajComptesClients(*client, module, *jeton, Codes(), false, nullptr);
    EXPECT_EQ(run.ecritures, 1);
    EXPECT_EQ(run.xCompteurMajCompte, 0);
    EXPECT_EQ(module.etats.value("ID-1").date, QDateTime(QDate(2024, 1, 6), QTime(8, 0), Qt::UTC));
}

TEST_F(MajComptes, WithTheOptionOnlyTheAccountsNotActivatedAreAsked) {
    module.compteKO = true;
    Inscrit("C1", "ID-1", "OK", "OK");
    Inscrit("C2", "ID-2", "KO", "KO");
    Inscrit("C3", "ID-3", " ", "KO");
    auto jeton = JetonMajComptes(*client);
    const RafraichissementStatuts run = MajComptesClients(*client, module, *jeton, Codes(), true, &attente);
    EXPECT_EQ(pair.Appels(PairUrssaf::Point::Statut), 2);
    EXPECT_FALSE(module.etats.contains("ID-1"));
    // The bar still counts every client.
    EXPECT_EQ(attente.pas.last(), "3/3");
    EXPECT_EQ(attente.pas.at(attente.pas.size() - 2), "100");
    // The blank state became "KO": one change.
    EXPECT_EQ(run.xCompteurMajCompte, 1);
}

TEST_F(MajComptes, AnEmptyListAsksTheTokenAndChangesNothing) {
    auto jeton = JetonMajComptes(*client);
    const RafraichissementStatuts run = MajComptesClients(*client, module, *jeton, {}, false, &attente);
    EXPECT_EQ(pair.Appels(PairUrssaf::Point::Jeton), 1);
    EXPECT_EQ(attente.pas, (QStringList{"affichee 0", "-/-"}));
    ConclureMajComptes(run, {});
    EXPECT_EQ(Boites(), QStringList{"Aucun changement de statut pour vos clients"});
}

TEST_F(MajComptes, ARefusedCallEndsTheRunWithWhatWasStoredKept) {
    Inscrit("C1", "ID-1", "", "OK");
    Inscrit("C2", "ID-2", "", "OK");
    Inscrit("C3", "ID-3", "", "OK");
    PairUrssaf::Reponse ok;
    ok.corps = R"({"idClient":"ID-1","statut":{"etat":"OK","code":"APPAREILLAGE_VALIDE",)"
               R"("description":"Compte activé le 05/01/2024 10:12:30"}})";
    pair.Programmer(PairUrssaf::Point::Statut, ok);
    PairUrssaf::Reponse trop;
    trop.statut = 429;
    pair.Programmer(PairUrssaf::Point::Statut, trop);
    auto jeton = JetonMajComptes(*client);
    EXPECT_THROW(MajComptesClients(*client, module, *jeton, Codes(), false, &attente), EAbort);
    EXPECT_EQ(module.etats.value("ID-1").etat, "OK");
    EXPECT_FALSE(module.etats.contains("ID-3"));
    EXPECT_EQ(Boites(),
              QStringList{"Le service API Urssaf indique une erreur : 429 - trop de connexions, veuillez "
                          "réessayer ultérieurement"});
}

TEST_F(MajComptes, NoClientIdOrNoTokenStopsBeforeAnyCall) {
    module.identifiants = {};
    EXPECT_THROW(JetonMajComptes(*client), EAbort);
    EXPECT_EQ(Boites(),
              QStringList{"Vous devez renseigner dans le paramétrage des services à la personne votre "
                          "client-id et client-secret fournis par l'Urssaf"});
    MessageSeam::clear();
    module.identifiants = {PairUrssaf::kClientId, SecretStore::seal(QStringLiteral("mauvais"))};
    EXPECT_THROW(JetonMajComptes(*client), EAbort);
    const QStringList b = Boites();
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(b[0].startsWith("Erreur")) << b[0].toStdString();
    EXPECT_TRUE(b[0].endsWith(" ERR-SAPMAJCPT-CLI Abandon de la mise à jour des comptes client"));
    EXPECT_EQ(pair.Appels(PairUrssaf::Point::Statut), 0);
}
