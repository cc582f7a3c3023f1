// The checks of the companion main window's commands, and its status refresh at show through the
// URSSAF services (a fake of their interface: the real client comes with its own subsystem).
#include "companion/core/CommandesCompagnon.h"

#include "companion/core/ServicesUrssaf.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "platform/data/DbTypes.h"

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

// The URSSAF services as the main window sees them: each refresh's clients recorded, a number of
// changes, a log to show, or a refusal (told by the services, then the abort).
class UrssafFactice : public IServicesUrssaf {
public:
    QList<QStringList> rafraichissements;
    int changements = 0;
    bool refus = false;

    int MajComptesClientsPrincipale(const QStringList& cliCodes,
                                    const std::function<void(const QString&)>& resultats) override {
        rafraichissements << cliCodes;
        if (refus)
            throw EAbort();
        if (resultats)
            resultats(QStringLiteral("log_maj_statut_client-1.log"));
        return changements;
    }
    QString accestoken(const QString&, const QString&) override { return QStringLiteral("jeton"); }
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
        // the client's own activity decides, not the registration row's flag
        {"UPDATE CLI_SAP SET ACTIF = NULL", sap::ControleTransmettreDemandes, true, {}},
        {"UPDATE CLIENT SET ACTIF = 'F' WHERE CLI_CODE = 'CL001'", sap::ControleTransmettreDemandes, false,
         "Vous n'avez aucun client ouvrant droit à l'accès au dispositif d'avance immédiate"},
        {"UPDATE CLIENT SET ACTIF = 'T'", sap::ControleTransmettreDemandes, true, {}},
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
    EXPECT_TRUE(e.urssaf->rafraichissements.isEmpty());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST(CommandesCompagnon, TheRefreshAsksFirstThenHandsTheRegisteredClientsToTheServicesUnderTheShade) {
    Inscriptions t;
    ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = 'api-1', CLIENT_SECRET = 's3cr3t'");
    Enregistrement e;
    QList<bool> ombres;
    QString resultats;
    sap::FenetreStatutsClients f;
    f.ombrer = [&](bool oui) { ombres << oui; };
    f.resultats = [&](const QString& journal) { resultats = journal; };

    // Declined: nothing asked of URSSAF.
    MessageSeam::queueAnswer(false);
    EXPECT_EQ(sap::ActualiserStatutsClients(f), -1);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Voulez-vous mettre à jour le statut des comptes de vos clients ? "});
    EXPECT_TRUE(e.urssaf->rafraichissements.isEmpty());
    EXPECT_TRUE(ombres.isEmpty());

    // The registered clients in the list's order, the one never registered left out; the
    // services' results reach the window.
    MessageSeam::clear();
    e.urssaf->changements = 1;
    MessageSeam::queueAnswer(true);
    EXPECT_EQ(sap::ActualiserStatutsClients(f), 1);
    EXPECT_EQ(e.urssaf->rafraichissements, (QList<QStringList>{{"CL001", "CL002"}}));
    EXPECT_EQ(ombres, (QList<bool>{true, false}));
    EXPECT_EQ(resultats, "log_maj_statut_client-1.log");

    // A refusal of URSSAF ends the refresh: the window is no longer shaded.
    e.urssaf->refus = true;
    ombres.clear();
    MessageSeam::queueAnswer(true);
    EXPECT_THROW(sap::ActualiserStatutsClients(f), EAbort);
    EXPECT_EQ(ombres, (QList<bool>{true, false}));

    // No registered client: nothing asked.
    ExecuterSql("UPDATE CLI_SAP SET ID_CLIENT_URSSAF = NULL, STATUT_DP = NULL");
    MessageSeam::clear();
    EXPECT_EQ(sap::ActualiserStatutsClients(f), -1);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}
