#include "companion/core/urssaf/ClientPair.h"
#include "companion/core/urssaf/Exemples.h"
#include "companion/core/urssaf/ModuleMemoire.h"
#include "companion/core/urssaf/UClasses.h"

#include "common/core/LogTaches.h"
#include "common/core/MessageDlg.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/os/ProgramLock.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "support/ProcessusAide.h"
#include "support/TempHome.h"
#include "support/net/PairUrssaf.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using Reponse = PairUrssaf::Reponse;
using Point = PairUrssaf::Point;

Reponse R(int statut, const QByteArray& corps = {}) {
    Reponse r;
    r.statut = statut;
    r.corps = corps;
    return r;
}

const QByteArray kDeuxErreurs =
    R"([{"code":"ERR_DGFIP_R2P_INCONNU","message":"Particulier inconnu","description":"R2P"},)"
    R"({"code":"ERR_CONTACT","message":"Contact","description":"Mail déjà utilisé"}])";

class AppelsUrssaf : public ClientPair {
protected:
    std::unique_ptr<JetonOperation> Jeton() {
        auto j = client->JetonUrssaf();
        EXPECT_TRUE(j.erreur.isEmpty()) << j.erreur.toStdString();
        return std::move(j.jeton);
    }

    // The first box shown starts with the text, or no box was shown when the text is empty.
    void PremiereBoite(const QString& debut) const {
        const QStringList b = Boites();
        if (!debut.isEmpty())
            EXPECT_TRUE(!b.isEmpty() && b.first().startsWith(debut)) << b.join('|').toStdString();
        else
            EXPECT_TRUE(b.isEmpty()) << b.join('|').toStdString();
    }

    // The boxes shown, each as its kind's letter and its text.
    QStringList Boites() const {
        QStringList l;
        for (const auto& b : MessageSeam::shown())
            l << QStringLiteral("%1:%2").arg(b.kind == MessageSeam::Kind::Erreur ? "E"
                                             : b.kind == MessageSeam::Kind::Info ? "I"
                                                                                 : "Q",
                                             b.text);
        return l;
    }

    static QString Journal(const char* prefixe) {
        QStringList lignes;
        QDirIterator it(WorkFolder::path(), {QLatin1String(prefixe) + QStringLiteral("*.log")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            // The logs end their lines with CR LF.
            lignes << QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        }
        return lignes.join(QLatin1Char('\n'));
    }

    template <class F> bool Interrompu(F&& f) {
        try {
            f();
            return false;
        } catch (const EAbort&) {
            return true;
        }
    }
};

// An invoice of two hours, billed on its last day of service.
FactureDemande Facture(int ordre, const QString& num, QDate debut, QDate fin, double ttc) {
    FactureDemande f = exemples::Facture(ordre, num, fin, debut, fin, ttc);
    f.lignes << exemples::Ligne("10", "010", 2, "hr", ttc / 2, ttc, "");
    return f;
}

const QString kIdClient = QStringLiteral("ID-CLIENT-1");

} // namespace

// --- tokens

TEST_F(AppelsUrssaf, TokenRequestIsAClientCredentialsPostWithBasicAuthentication) {
    const QString jeton = client->accestoken(PairUrssaf::kClientId, PairUrssaf::kSecret);
    EXPECT_EQ(jeton, pair.DernierJeton());
    const HttpsStub::Request q = pair.Requetes().last();
    EXPECT_EQ(q.method, "POST");
    EXPECT_EQ(q.target, "/api/oauth/v1/token");
    EXPECT_EQ(q.version, "HTTP/1.1");
    EXPECT_EQ(q.body, "grant_type=client_credentials&scope=homeplus.tiersprestations");
    EXPECT_EQ(q.headers.value("authorization"),
              "Basic " + (PairUrssaf::kClientId + ':' + PairUrssaf::kSecret).toUtf8().toBase64());
    EXPECT_EQ(q.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(q.headers.value("accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(q.headers.value("accept-charset"), "utf-8, *;q=0.8");

    EXPECT_EQ(client->accestoken(PairUrssaf::kClientId, QStringLiteral("mauvais")),
              "Erreur code : 401 Unauthorized");
    pair.Programmer(Point::Jeton, R(200, R"({"token_type":"Bearer"})"));
    EXPECT_EQ(client->accestoken(PairUrssaf::kClientId, PairUrssaf::kSecret),
              "Erreur : Connexion impossible à l'API Tiers de prestation, veuillez vérifier votre connexion "
              "internet");
    EXPECT_TRUE(client->accestokenTDAE(PairUrssaf::kClientId, PairUrssaf::kSecret).startsWith("jeton-"));
}

TEST_F(AppelsUrssaf, InseeTokenHasNoScopeAndUsesTheSealedInstallationKeys) {
    EXPECT_TRUE(client->accestokeninsee().startsWith("jeton-"));
    const HttpsStub::Request q = pair.Requetes().last();
    EXPECT_EQ(q.target, "/token");
    EXPECT_EQ(q.body, "grant_type=client_credentials");
    EXPECT_EQ(q.headers.value("authorization"),
              "Basic " + (PairUrssaf::kCleInsee + ':' + PairUrssaf::kSecretInsee).toUtf8().toBase64());
}

TEST_F(AppelsUrssaf, AnOperationTokenNeedsTheClientIdAndOpensTheSealedSecret) {
    module.identifiants.clientId.clear();
    EXPECT_TRUE(client->JetonUrssaf().clientIdVide);
    module.identifiants = {PairUrssaf::kClientId, QStringLiteral("sb1:abimé")};
    const auto j = client->JetonUrssaf();
    EXPECT_TRUE(j.erreur.startsWith("Erreur : ")) << j.erreur.toStdString();
    EXPECT_EQ(pair.Appels(Point::Jeton), 0);
}

// --- registration

TEST_F(AppelsUrssaf, RegistrationStatusesAndTheirEffects) {
    const struct Cas {
        const char* nom;
        QList<Reponse> script;
        bool interrompu;
        bool identifiant;
        int lignes;
        const char* boite; // start of the first box, "" none
    } cas[] = {
        {"200", {}, false, true, 1, "I:L'inscription de votre client a été réalisée avec succès"},
        {"400 two errors",
         {R(400, kDeuxErreurs)},
         false,
         false,
         2,
         "Q:Le service API URSSAF indique des erreurs"},
        {"400 without body", {R(400)}, false, false, 0, ""},
        {"401",
         {R(401), R(401)},
         true,
         false,
         0,
         "E:Le service API Urssaf indique une erreur : 401 - erreur de sécurité, vous n'êtes pas autorisé à "
         "faire une inscription client"},
        {"401 then 200", {R(401)}, false, true, 1, "I:L'inscription"},
        {"403",
         {R(403)},
         true,
         false,
         0,
         "E:Le service API Urssaf indique une erreur : 403 - erreur de sécurité"},
        {"429",
         {R(429)},
         true,
         false,
         0,
         "E:Le service API Urssaf indique une erreur : 429 - trop de connexions, veuillez réessayer "
         "ultérieurement"},
        {"500 with body", {R(500, kDeuxErreurs)}, false, false, 2, "Q:Le service API URSSAF"},
        {"500 without body", {R(500)}, false, false, 0, ""},
        {"512",
         {R(512)},
         true,
         false,
         0,
         "E:Le service API Urssaf indique une erreur : 512 - erreur de sécurité"},
        {"418", {R(418, "{}")}, false, false, 0, ""},
        {"200 unreadable",
         {R(200, "<html>")},
         true,
         false,
         0,
         "E:La réponse de l'API Tiers de prestation est illisible"},
        {"time-out",
         {PairUrssaf::Bloquer(false)},
         true,
         false,
         0,
         "E:L'API Tiers de prestation n'a pas répondu dans le délai imparti"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        module.journal.clear();
        module.inscriptions.clear();
        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        for (const Reponse& r : c.script)
            pair.Programmer(Point::Inscription, r);
        auto jeton = Jeton();
        QString id;
        EXPECT_EQ(Interrompu([&] { id = client->incrireclient(*jeton, exemples::NeeALEtranger()); }),
                  c.interrompu);
        EXPECT_EQ(!id.isEmpty(), c.identifiant);
        EXPECT_EQ(module.inscriptions.size(), c.lignes);
        PremiereBoite(QString::fromUtf8(c.boite));
    }
}

TEST_F(AppelsUrssaf, RegistrationStoresTheIdentifierBeforeItsHistoryAndMasksTheBankDetails) {
    auto jeton = Jeton();
    const QString id = client->incrireclient(*jeton, exemples::NeeALEtranger());
    ASSERT_FALSE(id.isEmpty());
    ASSERT_EQ(module.journal.size(), 2);
    EXPECT_EQ(module.journal.at(0), QStringLiteral("identifiant C000001 ") + id);
    EXPECT_EQ(module.journal.at(1), "historique inscription 1");
    const LigneInscriptionRetour& l = module.inscriptions.first();
    EXPECT_EQ(l.statutRetour, 200);
    EXPECT_EQ(l.statutRetourLib, "OK");
    EXPECT_TRUE(l.dataSend.contains(QStringLiteral("FR76********************189")));
    EXPECT_TRUE(l.codeMessageErreur.isEmpty());
    // The peer received the whole bank details, as the API needs them.
    const HttpsStub::Request q = pair.Requetes().last();
    EXPECT_TRUE(q.body.contains("FR7630006000011234567890189"));
    EXPECT_EQ(q.headers.value("authorization"), "Bearer " + jeton->Valeur().toUtf8());
    EXPECT_EQ(q.headers.value("content-type"), "application/json");
    EXPECT_EQ(q.headers.value("accept"), "application/json");
}

TEST_F(AppelsUrssaf, RegistrationErrorsAreStoredQuotedAndExplainedInTheLog) {
    MessageSeam::queueAnswer(true);
    pair.Programmer(Point::Inscription, R(400, kDeuxErreurs));
    auto jeton = Jeton();
    EXPECT_TRUE(client->incrireclient(*jeton, exemples::NeeALEtranger()).isEmpty());
    ASSERT_EQ(module.inscriptions.size(), 2);
    EXPECT_EQ(module.inscriptions[0].id, module.inscriptions[1].id);
    EXPECT_EQ(module.inscriptions[0].orderId, 1);
    EXPECT_EQ(module.inscriptions[1].orderId, 2);
    EXPECT_EQ(module.inscriptions[0].codeMessageErreur, "\"ERR_DGFIP_R2P_INCONNU\"");
    EXPECT_EQ(module.inscriptions[1].description, "\"Mail déjà utilisé\"");
    EXPECT_EQ(module.inscriptions[0].statutRetourLib, "Bad Request");
    EXPECT_EQ(memos, QStringList{"Erreur(s) rencontrée(s) lors de l'inscription de votre client"});
    const QString log = Journal("log_inscription_client-");
    EXPECT_TRUE(log.contains(" DEBUT DU TRAITEMENT D'INSCRIPTION DU CLIENTS"));
    EXPECT_TRUE(
        log.contains("\"ERR_DGFIP_R2P_INCONNU\"\n\"Particulier inconnu\"\n\"R2P\"\n\"Les données saisies"));
    EXPECT_TRUE(log.contains("administration fiscale.\""));
    EXPECT_TRUE(log.contains("\"Vérifiez avec votre client si le numéro de téléphone"));
    EXPECT_FALSE(log.contains("30006000011234567890"));
}

TEST_F(AppelsUrssaf, AStreetNumberThatIsNotDigitsIsRefusedBeforeAnyCall) {
    DonneesInscription d = exemples::NeeALEtranger();
    d.numeroVoie = QStringLiteral("12 bis");
    auto jeton = Jeton();
    const int avant = pair.Requetes().size();
    EXPECT_TRUE(Interrompu([&] { client->incrireclient(*jeton, d); }));
    EXPECT_EQ(pair.Requetes().size(), avant);
    EXPECT_EQ(Boites().value(0),
              "E:Le numéro de la voie ne doit comporter que des chiffres, veuillez vérifier votre saisie");
}

// --- client status

TEST_F(AppelsUrssaf, StatusStatusesAndTheirEffects) {
    const QByteArray ok =
        R"({"idClient":"ID-CLIENT-1","statut":{"etat":"OK","code":"APPAREILLAGE_VALIDE","description":"Compte activé le 05/01/2024 10:12:30"}})";
    const struct Cas {
        const char* nom;
        QList<Reponse> script;
        bool principale;
        bool interrompu;
        const char* journal; // the module's last entry, "" none
        const char* boite;
    } cas[] = {
        {"200", {R(200, ok)}, false, false, "statut ID-CLIENT-1 OK APPAREILLAGE_VALIDE", ""},
        {"400", {R(400)}, false, false, "statut ID-CLIENT-1 KO PARTICULIER_INCONNU", ""},
        {"400 main window",
         {R(400)},
         true,
         false,
         "desinscrit C000001",
         "I:Votre client N°C000001 s'est désinscrit du service de l'avance immédiate de crédit d'impôt"},
        {"401",
         {R(401), R(401)},
         false,
         true,
         "",
         "E:Le service API Urssaf indique une erreur : 401 - erreur de sécurité, vous n'êtes pas autorisé à "
         "faire une demande de suivi de vos demandes de paiement, si le problème persiste contactez "
         "l'Urssaf"},
        {"401 then 200", {R(401), R(200, ok)}, false, false, "statut ID-CLIENT-1 OK APPAREILLAGE_VALIDE", ""},
        {"403", {R(403)}, false, true, "", "E:Le service API Urssaf indique une erreur : 403"},
        {"429", {R(429)}, false, true, "", "E:Le service API Urssaf indique une erreur : 429"},
        {"500", {R(500, "[]")}, false, true, "", "E:Le service API Urssaf indique une erreur technique."},
        {"500 without body",
         {R(500)},
         false,
         true,
         "",
         "E:Le service API Urssaf indique une erreur technique."},
        {"512", {R(512)}, false, true, "", "E:Le service API Urssaf indique une erreur : 512"},
        {"418", {R(418)}, false, false, "", ""},
        {"200 without statut",
         {R(200, R"({"idClient":"x"})")},
         false,
         true,
         "",
         "E:La réponse de l'API Tiers de prestation est illisible"},
        {"time-out",
         {PairUrssaf::Bloquer(false)},
         false,
         true,
         "",
         "E:L'API Tiers de prestation n'a pas répondu"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        module.journal.clear();
        MessageSeam::clear();
        for (const Reponse& r : c.script)
            pair.Programmer(Point::Statut, r);
        auto jeton = Jeton();
        RafraichissementStatuts run{NomLogTache(QStringLiteral("log_maj_statut_client"))};
        EXPECT_EQ(Interrompu([&] {
                      if (c.principale)
                          client->ObtenirStatutClientPrincipale(*jeton, kIdClient, QString(), run,
                                                                QStringLiteral("C000001"));
                      else
                          client->ObtenirStatutClient(*jeton, kIdClient, QString(), run,
                                                      QStringLiteral("C000001"));
                  }),
                  c.interrompu);
        EXPECT_EQ(module.journal.value(module.journal.size() - 1), QString::fromUtf8(c.journal));
        PremiereBoite(QString::fromUtf8(c.boite));
    }
}

TEST_F(AppelsUrssaf, AnActivatedAccountStoresItsMomentCountsTheChangeAndLogsIt) {
    pair.AjouterClient(QStringLiteral("ID/é 1"), QStringLiteral("OK"), QStringLiteral("APPAREILLAGE_VALIDE"),
                       QStringLiteral("Compte activé le 05/01/2024 10:12:30"));
    module.clients.insert(QStringLiteral("ID/é 1"),
                          {QStringLiteral("C000001"), QStringLiteral("Marie"), QStringLiteral("DUPONT")});
    auto jeton = Jeton();
    RafraichissementStatuts run{NomLogTache(QStringLiteral("log_maj_statut_client"))};
    client->ObtenirStatutClient(*jeton, QStringLiteral("ID/é 1"), QString(), run, QStringLiteral("C000001"));
    // The identifier travels percent-encoded.
    EXPECT_EQ(pair.Requetes().last().target, "/atp/v1/tiersPrestations/particulier?idClient=ID%2F%C3%A9%201");
    const ModuleMemoire::Etat e = module.etats.value(QStringLiteral("ID/é 1"));
    EXPECT_EQ(e.etat, "OK");
    ASSERT_TRUE(e.date.has_value());
    EXPECT_EQ(*e.date, QDateTime(QDate(2024, 1, 5), QTime(10, 12, 30), Qt::UTC));
    EXPECT_EQ(run.xCompteurMajCompte, 1);
    EXPECT_EQ(Journal("log_maj_statut_client-").trimmed(),
              "Client : C000001 Marie DUPONT - Statut avant mise à jour :  - Statut après mise à jour : OK");
    // The same state again: no change counted.
    client->ObtenirStatutClient(*jeton, QStringLiteral("ID/é 1"), QStringLiteral("OK"), run,
                                QStringLiteral("C000001"));
    EXPECT_EQ(run.xCompteurMajCompte, 1);
}

// --- payment requests

class DemandesUrssaf : public AppelsUrssaf {
protected:
    void SetUp() override {
        AppelsUrssaf::SetUp();
        pair.AjouterClient(kIdClient, QStringLiteral("OK"), QStringLiteral("APPAREILLAGE_VALIDE"), QString());
        module.activations.insert(kIdClient, QStringLiteral("01/12/2023 09:00:00"));
    }
    void Demande(const QList<FactureDemande>& f) { module.demandes[7] = f; }
    FactureDemande Ligne(int i) const { return module.demandes.value(7).at(i); }
};

TEST_F(DemandesUrssaf, SendingStatusesAndTheirEffects) {
    const QByteArray listeErreurs = R"([{"code":"ERR_FORMAT","message":"m","description":"d"}])";
    const struct Cas {
        const char* nom;
        QList<Reponse> script;
        bool interrompu;
        bool identifiant;
        bool marque; // still marked as sent without confirmation
        const char* boite;
    } cas[] = {
        {"200", {}, false, true, false, "I:Votre demande de paiement a été envoyée avec succès"},
        {"400 with body",
         {R(400, listeErreurs)},
         false,
         false,
         false,
         "Q:Le service API Urssaf indique des erreurs"},
        {"400 without body", {R(400)}, false, false, false, ""},
        {"401",
         {R(401), R(401)},
         true,
         false,
         false,
         "E:Le service API Urssaf indique une erreur : 401 - erreur de sécurité, vous n'êtes pas autorisé à "
         "faire une demande de paiement"},
        {"401 then 200", {R(401)}, false, true, false, "I:Votre demande de paiement"},
        {"403", {R(403)}, true, false, false, "E:Le service API Urssaf indique une erreur : 403"},
        {"429", {R(429)}, true, false, false, "E:Le service API Urssaf indique une erreur : 429"},
        {"500 with errors",
         {R(500, listeErreurs)},
         false,
         false,
         false,
         "Q:Le service API Urssaf indique des erreurs"},
        {"500 without body",
         {R(500)},
         true,
         false,
         true,
         "E:L'Urssaf n'a pas confirmé la réception de la demande de paiement de la facture N° FA-1, elle "
         "sera vérifiée auprès de l'Urssaf avant tout nouvel envoi"},
        {"512", {R(512)}, true, false, false, "E:Le service API Urssaf indique une erreur : 512"},
        {"418", {R(418)}, false, false, false, ""},
        {"200 unreadable", {R(200, "[{")}, true, false, true, "E:L'Urssaf n'a pas confirmé la réception"},
        {"time-out",
         {PairUrssaf::Bloquer(false)},
         true,
         false,
         true,
         "E:L'Urssaf n'a pas confirmé la réception"},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        MessageSeam::clear();
        MessageSeam::queueAnswer(false);
        const QString num = QStringLiteral("FA-%1").arg(++n == 1 ? 1 : n);
        Demande({Facture(1, num, QDate(2024, 1, 2), QDate(2024, 1, 20), 50)});
        for (const Reponse& r : c.script)
            pair.Programmer(Point::Paiement, r);
        auto jeton = Jeton();
        EXPECT_EQ(Interrompu([&] { client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7); }),
                  c.interrompu);
        EXPECT_EQ(!Ligne(0).idDemandePaiement.isEmpty(), c.identifiant);
        EXPECT_EQ(Ligne(0).EnAttenteConfirmation(), c.marque);
        PremiereBoite(QString::fromUtf8(c.boite).replace(QStringLiteral("FA-1"), num));
    }
}

TEST_F(DemandesUrssaf, AcceptedRefusedAndDuplicateInOneAnswer) {
    // The third invoice reached the URSSAF earlier, without its identifier coming back.
    PairUrssaf::Demande deja;
    deja.idDemandePaiement = QStringLiteral("ID-DEJA-LA");
    deja.idClient = kIdClient;
    deja.numFactureTiers = QStringLiteral("FA-3");
    deja.statut = QStringLiteral("20");
    deja.libelle = QStringLiteral("En attente de validation");
    pair.AjouterDemande(deja);
    Demande({Facture(1, QStringLiteral("FA-1"), QDate(2024, 1, 2), QDate(2024, 1, 20), 50),
             Facture(2, QStringLiteral("FA-2"), QDate(2024, 1, 25), QDate(2024, 2, 3), 40),
             Facture(3, QStringLiteral("FA-3"), QDate(2024, 1, 4), QDate(2024, 1, 5), 30)});
    MessageSeam::queueAnswer(true);
    auto jeton = Jeton();
    client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7);
    EXPECT_FALSE(Ligne(0).idDemandePaiement.isEmpty());
    EXPECT_EQ(Ligne(0).statut, 10);
    EXPECT_TRUE(Ligne(1).idDemandePaiement.isEmpty());
    EXPECT_EQ(Ligne(1).statut, 2);
    EXPECT_EQ(Ligne(2).idDemandePaiement, "ID-DEJA-LA");
    EXPECT_EQ(Ligne(2).statut, 20);
    // One history row for the accepted invoice, one for the refused one, none for the duplicate.
    ASSERT_EQ(module.retours.size(), 2);
    EXPECT_EQ(module.retours[0].numFactureTiers, "FA-1");
    EXPECT_EQ(module.retours[0].statut, "10");
    EXPECT_EQ(module.retours[0].statutRetourLib, "OK");
    EXPECT_EQ(module.retours[1].numFactureTiers, "FA-2");
    EXPECT_EQ(module.retours[1].statut, "2");
    EXPECT_EQ(module.retours[1].errCode, "\"ERR_PERIODE_EMPLOI_MOIS_NON_UNIQUE\"");
    EXPECT_EQ(module.retours[1].id, module.retours[0].id + 1);
    EXPECT_TRUE(module.journal.contains(QStringLiteral("validation ") + Ligne(0).idDemandePaiement));
    EXPECT_TRUE(module.journal.contains("maj facture FA-3 ID-DEJA-LA 20"));
    // Not every invoice went through: no success box.
    EXPECT_EQ(Boites(),
              QStringList{"Q:Le service API Urssaf indique des erreurs, voulez-vous les visualiser"});
    EXPECT_EQ(memos,
              QStringList{"Erreur(s) rencontrée(s) lors de la transmission de votre demande de paiement"});
    const QString log = Journal("log_Envoi_demandes-");
    EXPECT_TRUE(log.contains(" DEBUT DU TRAITEMENT D'ENVOI DE LA DEMANDE DE PAIEMENT"));
    EXPECT_TRUE(log.contains("Numéro facture : FA-2\n\"ERR_PERIODE_EMPLOI_MOIS_NON_UNIQUE\""));
    EXPECT_TRUE(
        log.contains("\"La date de début et/ou de fin de la période d'emploi sont sur 2 mois calendaires"));
    EXPECT_TRUE(log.contains("Numéro facture : FA-3\n\"ERR_FACTURE_DOUBLON\""));
    EXPECT_TRUE(log.contains("\nCette erreur se produit lorsque lors de la première transmission"));
    // The log's copy of the message: one line, accents escaped.
    EXPECT_TRUE(log.contains(R"([{"idTiersFacturation":"Brevalis","idClient":"ID-CLIENT-1")"));
}

TEST_F(DemandesUrssaf, AStalledSendingIsLookedForAndNeverPostedTwice) {
    Demande({Facture(1, QStringLiteral("FA-1"), QDate(2024, 1, 2), QDate(2024, 1, 20), 50)});
    // The URSSAF takes the request, and its answer never comes.
    pair.Programmer(Point::Paiement, PairUrssaf::Bloquer(true));
    auto jeton = Jeton();
    EXPECT_TRUE(Interrompu([&] { client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7); }));
    EXPECT_TRUE(Ligne(0).EnAttenteConfirmation());
    EXPECT_EQ(pair.PostsFacture(QStringLiteral("FA-1")), 1);
    MessageSeam::clear();
    client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7);
    EXPECT_EQ(pair.Appels(Point::Recherche), 1);
    EXPECT_EQ(pair.PostsFacture(QStringLiteral("FA-1")), 1);
    EXPECT_EQ(Ligne(0).idDemandePaiement, pair.DemandeDeFacture(QStringLiteral("FA-1"))->idDemandePaiement);
    EXPECT_EQ(Ligne(0).statut, 10);
    EXPECT_TRUE(Boites().isEmpty()) << Boites().join('|').toStdString();
}

TEST_F(DemandesUrssaf, AStalledSendingTheUrssafNeverReceivedIsSentAgainAfterItsSearch) {
    Demande({Facture(1, QStringLiteral("FA-1"), QDate(2024, 1, 2), QDate(2024, 1, 20), 50)});
    pair.Programmer(Point::Paiement, PairUrssaf::Bloquer(false));
    auto jeton = Jeton();
    EXPECT_TRUE(Interrompu([&] { client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7); }));
    client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7);
    EXPECT_EQ(pair.Appels(Point::Recherche), 1);
    EXPECT_EQ(pair.PostsFacture(QStringLiteral("FA-1")), 2);
    EXPECT_FALSE(Ligne(0).idDemandePaiement.isEmpty());
}

TEST_F(DemandesUrssaf, AChangedInvoiceStopsTheSendingBeforeAnyCall) {
    Demande({Facture(1, QStringLiteral("FA-1"), QDate(2024, 1, 2), QDate(2024, 1, 20), 0)});
    bool modifier = false;
    client = std::make_unique<TClientUrssaf>(module, FenetresUrssaf{{}, [&] { modifier = true; }});
    auto jeton = Jeton();
    EXPECT_TRUE(Interrompu([&] { client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7); }));
    EXPECT_TRUE(modifier);
    EXPECT_EQ(pair.Appels(Point::Paiement), 0);
    EXPECT_TRUE(Boites().value(0).startsWith("E:La facture N°FA-1 a été modifiée, dans la page suivante"));
}

TEST_F(DemandesUrssaf, ARunLogsWhereASingleSendingAsks) {
    Demande({Facture(1, QStringLiteral("FA-1"), QDate(2024, 1, 2), QDate(2024, 1, 20), 50)});
    const QString log = NomLogTache(QStringLiteral("log_Envoi_demandes"));
    auto jeton = Jeton();
    EXPECT_TRUE(client->EnvoiDdePaiementMasse(*jeton, kIdClient, log, QDate(1970, 3, 15), 7));
    // Already sent: nothing is posted again.
    EXPECT_TRUE(client->EnvoiDdePaiementMasse(*jeton, kIdClient, log, QDate(1970, 3, 15), 7));
    EXPECT_EQ(pair.PostsFacture(QStringLiteral("FA-1")), 1);
    Demande({Facture(1, QStringLiteral("FA-9"), QDate(2024, 1, 2), QDate(2024, 1, 20), 50)});
    pair.Programmer(Point::Paiement, R(400));
    EXPECT_FALSE(client->EnvoiDdePaiementMasse(*jeton, kIdClient, log, QDate(1970, 3, 15), 7));
    pair.Programmer(Point::Paiement, R(403));
    EXPECT_TRUE(
        Interrompu([&] { client->EnvoiDdePaiementMasse(*jeton, kIdClient, log, QDate(1970, 3, 15), 7); }));
    EXPECT_TRUE(Boites().value(0).startsWith(
        "E:Le service API Urssaf indique une erreur de sécurité : 403 - erreur de sécurité"));
    QFile f(log);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(
        QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
        "Demande de paiement pour la facture N° FA-1 a été envoyée avec succès\n"
        "Erreur technique de la demande de paiement pour la facture N° FA-9 est en erreur, Statut retour "
        "Urssaf : 400\n");
}

// --- search

TEST_F(DemandesUrssaf, TwentyThreeIdentifiersAreSearchedByTen) {
    TClientDataSet cds;
    CreerListeIdDP(cds);
    for (int i = 1; i <= 23; ++i) {
        PairUrssaf::Demande d;
        d.idDemandePaiement = QStringLiteral("ID-%1").arg(i);
        d.idClient = kIdClient;
        d.numFactureTiers = QStringLiteral("FA-%1").arg(i);
        d.dateDebutEmploi = QDate(2024, 3, 2);
        pair.AjouterDemande(d);
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsString(d.idDemandePaiement);
        cds.FieldByName(QStringLiteral("TRAITE")).SetAsString(QStringLiteral("F"));
        cds.Post();
    }
    auto jeton = Jeton();
    QList<int> tailles;
    for (int appel = 0; appel < 5; ++appel) {
        bool reste = false;
        for (cds.First(); !cds.Eof(); cds.Next())
            reste = reste || cds.FieldByName(QStringLiteral("TRAITE")).AsString() == QLatin1String("F");
        if (!reste)
            break;
        client->ObtenirDdePaiement(*jeton, QDate(2024, 3, 1), QDate(2024, 3, 31), false, cds);
        const Json corps = Json::parse(pair.Requetes().last().body.toStdString());
        tailles << int(corps["idDemandePaiements"].size());
        EXPECT_EQ(corps["dateDebut"], "2024-03-01T00:00:00Z");
        EXPECT_EQ(corps["dateFin"], "2024-03-31T23:59:59Z");
    }
    EXPECT_EQ(tailles, (QList<int>{10, 10, 3}));
    EXPECT_EQ(module.journal.count(QStringLiteral("validation ID-1")), 1);
}

TEST_F(DemandesUrssaf, SearchStatusesAndTheirEffects) {
    PairUrssaf::Demande d;
    d.idDemandePaiement = QStringLiteral("ID-S1");
    d.idClient = kIdClient;
    d.numFactureTiers = QStringLiteral("FA-S1");
    d.dateDebutEmploi = QDate(2024, 3, 2);
    pair.AjouterDemande(d);
    const QByteArray erreurs = R"([{"code":"ERR_FORMAT","message":"m","description":"d"}])";
    const struct Cas {
        const char* nom;
        QList<Reponse> script;
        bool interrompu;
        bool stocke;
        const char* boite;
    } cas[] = {
        {"200", {}, false, true, ""},
        {"400",
         {R(400, erreurs)},
         true,
         false,
         "E:Le service API Urssaf indique une erreur : Aucunes données pour la période concenée, veuillez "
         "modifier les dates de sélection."},
        {"400 without body", {R(400)}, true, false, "E:Le service API Urssaf indique une erreur : Aucunes"},
        {"401",
         {R(401), R(401)},
         true,
         false,
         "E:Le service API Urssaf indique une erreur : 401 - erreur de sécurité, vous n'êtes pas autorisé à "
         "faire une demande de suivi de vos demandes de paiement"},
        {"401 then 200", {R(401)}, false, true, ""},
        {"403", {R(403)}, true, false, "E:Le service API Urssaf indique une erreur : 403"},
        {"429", {R(429)}, true, false, "E:Le service API Urssaf indique une erreur : 429"},
        {"500 with body", {R(500, erreurs)}, false, false, "Q:Le service API Urssaf indique des erreurs"},
        {"500 without body", {R(500)}, false, false, ""},
        {"512", {R(512)}, true, false, "E:Le service API Urssaf indique une erreur : 512"},
        {"418", {R(418, "{}")}, false, false, ""},
        {"200 unreadable", {R(200, "{\"infoDemandePaiements\":")}, true, false, "E:La réponse de l'API"},
        {"time-out",
         {PairUrssaf::Bloquer(false)},
         true,
         false,
         "E:L'API Tiers de prestation n'a pas répondu"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        module.journal.clear();
        memos.clear();
        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        for (const Reponse& r : c.script)
            pair.Programmer(Point::Recherche, r);
        TClientDataSet cds;
        CreerListeIdDP(cds);
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("ID-S1"));
        cds.FieldByName(QStringLiteral("TRAITE")).SetAsString(QStringLiteral("F"));
        cds.Post();
        auto jeton = Jeton();
        EXPECT_EQ(Interrompu([&] {
                      client->ObtenirDdePaiement(*jeton, QDate(2024, 3, 1), QDate(2024, 3, 31), false, cds);
                  }),
                  c.interrompu);
        EXPECT_EQ(module.journal.contains("maj FA-S1 ID-S1 10"), c.stocke)
            << module.journal.join('|').toStdString();
        PremiereBoite(QString::fromUtf8(c.boite));
        if (QByteArray(c.boite).startsWith("Q:")) {
            EXPECT_EQ(memos,
                      QStringList{
                          "Erreur(s) rencontrée(s) lors de l'obtention du statut des demandes de paiement"});
        }
    }
    // By invoice number: "no data" says the URSSAF has none; any other failure leaves it unknown,
    // which stops what was to follow.
    auto jeton = Jeton();
    pair.Programmer(Point::Recherche, R(400, erreurs));
    EXPECT_FALSE(client->ObtenirDdePaiementNumFact(*jeton, QStringLiteral("FA-INCONNUE")));
    MessageSeam::clear();
    pair.Programmer(Point::Recherche, R(500));
    EXPECT_TRUE(Interrompu([&] { client->ObtenirDdePaiementNumFact(*jeton, QStringLiteral("FA-S1")); }));
    PremiereBoite(
        QStringLiteral("E:La demande de paiement de la facture N° FA-S1 n'a pas pu être vérifiée auprès "
                       "de l'Urssaf, veuillez réessayer ultérieurement"));
    EXPECT_TRUE(client->ObtenirDdePaiementNumFact(*jeton, QStringLiteral("FA-S1")));
}

TEST_F(DemandesUrssaf, EachStatusDoesItsEffectOnTheInvoice) {
    const auto ajouter = [this](const char* num, const char* statut, std::optional<double> mnt,
                                const char* date) {
        PairUrssaf::Demande d;
        d.idDemandePaiement = QStringLiteral("ID-") + QLatin1String(num);
        d.idClient = kIdClient;
        d.numFactureTiers = QLatin1String(num);
        d.dateDebutEmploi = QDate(2024, 3, 2);
        d.statut = QLatin1String(statut);
        d.mntVirement = mnt;
        d.dateVirement = QLatin1String(date);
        pair.AjouterDemande(d);
    };
    ajouter("P1", "70", 50.5, "2024-03-20");
    ajouter("P2", "70", 40.0, ""); // paid, its date not given
    ajouter("A1", "40", std::nullopt, "");
    ajouter("A2", "110", std::nullopt, "");
    ajouter("R1", "111", std::nullopt, "");
    ajouter("S1", "60", std::nullopt, "");
    auto jeton = Jeton();
    TClientDataSet cds;
    CreerListeIdDP(cds);
    client->ObtenirDdePaiement(*jeton, QDate(2024, 3, 1), QDate(2024, 3, 31), true, cds);
    const QStringList effets = module.journal.filter(QRegularExpression("^(payee|annulation|validation)"));
    EXPECT_EQ(effets, (QStringList{"payee ID-P1 2024-03-20 50.5", "annulation ID-A1", "annulation ID-A2"}));
    EXPECT_EQ(module.journal.filter(QStringLiteral("maj ")).size(), 6);
    EXPECT_TRUE(
        Journal("log_search_demandes-").contains("est payée sans date de virement : la facture N° P2"));
    // Without the automatic calculation a paid request pays nothing.
    module.journal.clear();
    module.calculAuto = false;
    client->ObtenirDdePaiement(*jeton, QDate(2024, 3, 1), QDate(2024, 3, 31), true, cds);
    EXPECT_TRUE(module.journal.filter(QStringLiteral("payee")).isEmpty());
}

TEST_F(DemandesUrssaf, NoFileHoldsTheTokenTheSecretOrAWholeIban) {
    auto jeton = Jeton();
    client->incrireclient(*jeton, exemples::NeeALEtranger());
    Demande({Facture(1, QStringLiteral("FA-1"), QDate(2024, 1, 2), QDate(2024, 1, 20), 50)});
    client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7);
    RafraichissementStatuts run{NomLogTache(QStringLiteral("log_maj_statut_client"))};
    client->ObtenirStatutClient(*jeton, kIdClient, QString(), run, QStringLiteral("C000001"));
    int fichiers = 0;
    for (const QString& racine : {home.home(), home.settings()}) {
        QDirIterator it(racine, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            const QByteArray contenu = f.readAll();
            ++fichiers;
            EXPECT_FALSE(contenu.contains(jeton->Valeur().toUtf8())) << f.fileName().toStdString();
            EXPECT_FALSE(contenu.contains(PairUrssaf::kSecret.toUtf8())) << f.fileName().toStdString();
            EXPECT_FALSE(contenu.contains("FR7630006000011234567890189")) << f.fileName().toStdString();
        }
    }
    EXPECT_GE(fichiers, 3);
    for (const LigneInscriptionRetour& l : module.inscriptions)
        EXPECT_FALSE(l.dataSend.contains(QStringLiteral("FR7630006000011234567890189")));
}

// --- while the main program runs

// The main program's half: it holds its lock until it is killed.
TEST(ProgrammePrincipal, DISABLED_TientSonVerrou) {
    const auto verrou = ProgramLock::acquire(QStringLiteral("Brevalis_ME.exe"));
    std::printf(verrou ? "verrou pris\n" : "verrou refuse\n");
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST_F(DemandesUrssaf, WhileTheMainProgramRunsNothingIsSentNorSearched) {
    Demande({Facture(1, QStringLiteral("FA-1"), QDate(2024, 1, 2), QDate(2024, 1, 20), 50)});
    TClientDataSet cds;
    CreerListeIdDP(cds);
    auto jeton = Jeton();
    {
        ProcessusAide principal(QStringLiteral("ProgrammePrincipal.DISABLED_TientSonVerrou"));
        ASSERT_TRUE(principal.attendre("verrou pris"));
        EXPECT_TRUE(Interrompu([&] { client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7); }));
        EXPECT_TRUE(Interrompu(
            [&] { client->ObtenirDdePaiement(*jeton, QDate(2024, 1, 1), QDate(2024, 1, 31), true, cds); }));
        EXPECT_EQ(Boites(),
                  (QStringList{"E:Vous devez fermer l'application de gestion avant de transmettre une "
                               "demande de paiement",
                               "E:Vous devez fermer l'application de gestion avant de lancer la mise à "
                               "jour du statut des demandes de paiement"}));
        EXPECT_EQ(pair.Appels(Point::Paiement) + pair.Appels(Point::Recherche), 0);
        EXPECT_FALSE(Ligne(0).dateEnvoi.isValid());
        principal.signaler(SIGKILL);
        ASSERT_TRUE(principal.fin(10000));
    }
    // Closed (even killed), it no longer holds the companion back.
    MessageSeam::queueAnswer(true);
    client->EnvoiDdePaiement(*jeton, kIdClient, QDate(1970, 3, 15), 7);
    EXPECT_EQ(pair.PostsFacture(QStringLiteral("FA-1")), 1);
}
