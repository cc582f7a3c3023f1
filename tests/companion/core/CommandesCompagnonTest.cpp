// The checks of the companion main window's commands, and its status refresh at show through the
// URSSAF services (a fake of their interface: the real client comes with its own subsystem).
#include "companion/core/CommandesCompagnon.h"

#include "common/core/Sablier.h"
#include "companion/core/ServicesUrssaf.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "platform/data/DbTypes.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kCreerClients = QStringLiteral(
    "Vous devez créer vos clients dans l'application Brevalis ME Altora + avant de les inscrire au service "
    "avance immédiate de crédit d'impôt");

// The clients CL001 (registered, account valid), CL002 (registered, account refused) and CL003
// (asked, not registered yet).
struct Inscriptions : ServicesPersonne {
    Inscriptions() {
        ExecuterSql(
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, ACTIF, CLI_ADR_F, CLI_ADR_FACT) "
            "VALUES ('CL003', 'Bernard', 'PP', 1, 'T', 0, 0)");
        const struct {
            const char *code, *id, *statut, *mail;
        } lignes[] = {{"CL001", "u-1", "OK", "anne.dupont@exemple.fr"},
                      {"CL002", "u-2", "KO", "luc.martin@exemple.fr"},
                      {"CL003", nullptr, nullptr, "eve.bernard@exemple.fr"}};
        for (const auto& l : lignes)
            ExecuterSql(
                "INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, STATUT_DP, ACTIF, ADRESSEMAIL, PRENOMS, "
                "NOMUSAGE, NOMNAISSANCE, CIVILITE) VALUES (:C, :I, :S, 'T', :M, 'Prénom', 'Nom', 'Nom', 2)",
                {{"C", QString::fromLatin1(l.code)},
                 {"I", l.id ? QVariant(QString::fromLatin1(l.id)) : QVariant()},
                 {"S", l.statut ? QVariant(QString::fromLatin1(l.statut)) : QVariant()},
                 {"M", QString::fromLatin1(l.mail)}});
        MessageSeam::clear();
    }
};

// URSSAF as the refresh sees it: a token (or its refusal), each client's status fetched (changed
// for those named), a refusal that stops the refresh at a client.
class UrssafFactice : public IServicesUrssaf {
public:
    QString jeton = QStringLiteral("jeton-1");
    QStringList changent, demandes;
    QString arret; // the client at which URSSAF refuses
    QList<std::pair<int, int>> avancement;
    QString journal;

    QString accestoken(const QString& id, const QString& secret) override {
        demandes << QStringLiteral("jeton ") + id + QLatin1Char('/') + secret;
        return jeton;
    }
    bool ObtenirStatutClientPrincipale(const QString& token, const QString& idUrssaf, const QString& avant,
                                       const QString& code, const QString& fichierLog) override {
        demandes << code + QLatin1Char(' ') + idUrssaf + QLatin1Char(' ') + avant + QLatin1Char(' ') + token;
        journal = fichierLog;
        if (code == arret)
            throw EAbort();
        return changent.contains(code);
    }
    std::unique_ptr<IAttenteStatuts> AttenteStatuts(int) override {
        struct Attente : IAttenteStatuts {
            UrssafFactice& u;
            explicit Attente(UrssafFactice& s) : u(s) {}
            void Avancer(int traites, int total) override { u.avancement.append({traites, total}); }
        };
        return std::make_unique<Attente>(*this);
    }
};

struct Enregistrement {
    std::shared_ptr<UrssafFactice> urssaf = std::make_shared<UrssafFactice>();
    Enregistrement() { sap::EnregistrerServicesUrssaf(urssaf); }
    ~Enregistrement() { sap::EnregistrerServicesUrssaf(nullptr); }
};

} // namespace

TEST(CommandesCompagnon, EachCheckRefusesWithItsTextAndPassesOnceItsDataIsThere) {
    Inscriptions t;
    const struct {
        const char* sql; // run before the check; null: as it is
        bool (*controle)();
        bool attendu;
        QString refus;
    } cas[] = {
        {nullptr, sap::ControleAttestationsFiscales, false,
         "Vous devez paramétrer les Services à la personne pour accéder à l'édition des attestations "
         "fiscales"},
        {"UPDATE SERV_PERS SET SP_AGR_QUALITE = 'T'", sap::ControleAttestationsFiscales, true, {}},
        {nullptr, sap::ControleClientsExistent, true, {}},
        {nullptr, sap::ControleClientsInscrits, true, {}},
        {nullptr, sap::ControleTransmettreDemandes, true, {}},
        {nullptr, sap::ControleSuiviDemandes, false,
         "Aucune demande de paiement n'a été transmise à l'Urssaf, suivi impossible"},
        {"INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, IDDEMANDEPAIEMENT) VALUES (1, 1, 'CL001', "
         "'dp-1')",
         sap::ControleSuiviDemandes,
         true,
         {}},
        {"UPDATE CLI_SAP SET STATUT_DP = 'KO'", sap::ControleTransmettreDemandes, false,
         "Vous n'avez aucun client ouvrant droit à l'accès au dispositif d'avance immédiate"},
        {"UPDATE CLI_SAP SET ID_CLIENT_URSSAF = '  '", sap::ControleClientsInscrits, false,
         "Vous n'avez aucun client inscrit au dispositif d'avance immédiate"},
        {"DELETE FROM CLIENT", sap::ControleClientsExistent, false, kCreerClients},
        {nullptr, sap::ControleTransmettreDemandes, false, kCreerClients},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sql ? c.sql : c.refus.toStdString());
        if (c.sql)
            ExecuterSql(QString::fromUtf8(c.sql));
        MessageSeam::clear();
        EXPECT_EQ(c.controle(), c.attendu);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  c.refus.isEmpty() ? QStringList() : QStringList{c.refus});
    }
}

TEST(CommandesCompagnon, RegisteringAClientAsksForConfirmationOnceAndNeverTwice) {
    Inscriptions t;
    EXPECT_FALSE(sap::ControleInscriptionClient({QStringLiteral("CL001"), QStringLiteral("Dupont")}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Votre client a déjà été inscrit au service"});
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList());

    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(sap::ControleInscriptionClient({QStringLiteral("CL003"), QStringLiteral("Bernard")}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Confirmez-vous que vous souhaitez inscrire le client Bernard ?"});
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Inscription abandonnée"});

    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    EXPECT_TRUE(sap::ControleInscriptionClient({QStringLiteral("CL003"), QStringLiteral("Bernard")}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList());
}

// Each show: a contact for each registered client, once; then nothing more while no URSSAF
// services are there or the API's client id is not set.
TEST(CommandesCompagnon, TheRefreshMakesTheContactsAndAsksNothingWithoutTheServices) {
    Inscriptions t;
    EXPECT_EQ(sap::ActualiserStatutsClients({}), -1);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    const int contacts = ValeurSql("SELECT COUNT(*) FROM CONTACT_CLIENT").toInt();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CONTACT_CLIENT WHERE CLI_CODE IN ('CL001', 'CL002')").toInt(),
              2);
    EXPECT_EQ(sap::ActualiserStatutsClients({}), -1);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CONTACT_CLIENT").toInt(), contacts) << "idempotent";

    Enregistrement e;
    EXPECT_EQ(sap::ActualiserStatutsClients({}), -1) << "no client id";
    EXPECT_TRUE(e.urssaf->demandes.isEmpty());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST(CommandesCompagnon, TheRefreshAsksEachRegisteredClientsStatusAndTellsWhatChanged) {
    Inscriptions t;
    ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = 'api-1', CLIENT_SECRET = 's3cr3t'");
    Enregistrement e;
    QList<bool> ombres;
    QString resultats;
    sap::FenetreStatutsClients f;
    f.ombrer = [&](bool oui) { ombres << oui; };
    f.resultats = [&](const QString& journal) { resultats = journal; };

    // Declined: no token asked.
    MessageSeam::queueAnswer(false);
    EXPECT_EQ(sap::ActualiserStatutsClients(f), -1);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Voulez-vous mettre à jour le statut des comptes de vos clients ? "});
    EXPECT_TRUE(e.urssaf->demandes.isEmpty());

    // Every registered client asked, in the list's order; one changed; the results shown.
    MessageSeam::clear();
    e.urssaf->changent = {QStringLiteral("CL002")};
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(true);
    EXPECT_EQ(sap::ActualiserStatutsClients(f), 1);
    EXPECT_EQ(e.urssaf->demandes,
              (QStringList{"jeton api-1/s3cr3t", "CL001 u-1 OK jeton-1", "CL002 u-2 KO jeton-1"}));
    EXPECT_EQ(e.urssaf->avancement, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(ombres, (QList<bool>{true, false}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk).last(),
              "Voulez-vous afficher les résultats du traitement ?");
    EXPECT_EQ(resultats, e.urssaf->journal);
    EXPECT_TRUE(QFileInfo(resultats).fileName().startsWith("log_maj_statut_client-20240315-093005"));

    // With "accounts not yet valid only", the valid one is skipped; nothing changed is told.
    ExecuterSql("UPDATE SAP_PARAM SET SAP_COMPTE_KO = 'T'");
    MessageSeam::clear();
    e.urssaf->demandes.clear();
    e.urssaf->changent.clear();
    MessageSeam::queueAnswer(true);
    EXPECT_EQ(sap::ActualiserStatutsClients(f), 0);
    EXPECT_EQ(e.urssaf->demandes, (QStringList{"jeton api-1/s3cr3t", "CL002 u-2 KO jeton-1"}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"Aucun changement de statut pour vos clients"});
}

TEST(CommandesCompagnon, ARefusedTokenOrARefusalOfURSSAFStopsTheRefresh) {
    Inscriptions t;
    ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = 'api-1', CLIENT_SECRET = 's3cr3t'");
    Enregistrement e;
    e.urssaf->jeton = QStringLiteral("Erreur 401 : identifiants refusés");
    MessageSeam::queueAnswer(true);
    EXPECT_EQ(sap::ActualiserStatutsClients({}), -1);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{
                  "Erreur 401 : identifiants refusés ERR-SAPMAJCPT-CLI Abandon de la mise à jour des comptes "
                  "client"});
    EXPECT_EQ(e.urssaf->demandes.size(), 1);

    e.urssaf->jeton = QStringLiteral("jeton-2");
    e.urssaf->arret = QStringLiteral("CL001");
    e.urssaf->demandes.clear();
    QList<bool> ombres;
    sap::FenetreStatutsClients f;
    f.ombrer = [&](bool oui) { ombres << oui; };
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    EXPECT_THROW(sap::ActualiserStatutsClients(f), EAbort);
    EXPECT_EQ(e.urssaf->demandes.size(), 2) << "nothing asked after the refusal";
    EXPECT_EQ(ombres, (QList<bool>{true, false})) << "the window is no longer shaded";
}
