#include "MessagerieFixture.h"

#include "support/ParametresFixture.h"

#include <QFile>

namespace {

using MessageSeam::Kind;

TEST(EnvoyerMessage, SendsTheStoredMessageWithoutItsBccHeaderToEveryRecipientAndRecordsTheContacts) {
    Messagerie m;
    ServeurSmtp serveur(
        ServeurSmtp::Reglages().avecLogin(QStringLiteral("lune"), QStringLiteral("mdp-smtp")));
    m.versSmtp(serveur, true, QStringLiteral("mdp-smtp"));
    Messagerie::client(QStringLiteral("CL001"),
                       {{QStringLiteral("Jean Dupont"), QStringLiteral("jean@dupont.fr")},
                        {QStringLiteral("Marie Dupont"), QStringLiteral("Marie@Dupont.fr")}});
    TclMailMessageItem* envoi =
        m.message(QStringLiteral("Jean Dupont <jean@dupont.fr>, inconnu@ailleurs.fr"),
                  QStringLiteral("Facture n° 12 – été"), msDraft, QStringLiteral("marie@dupont.fr"),
                  QStringLiteral("Comptable <compta@lune.fr>"));

    m.md->EnvoyerMessage(envoi);

    ASSERT_EQ(shownTexts(Kind::Erreur), QStringList());
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("Message envoyé")});
    const QList<MessageRecu> recus = serveur.messages();
    ASSERT_EQ(recus.size(), 1);
    EXPECT_TRUE(recus[0].authentifie);
    EXPECT_EQ(recus[0].expediteur, QStringLiteral("contact@lune.fr"));
    EXPECT_EQ(recus[0].destinataires,
              (QStringList{"jean@dupont.fr", "inconnu@ailleurs.fr", "marie@dupont.fr", "compta@lune.fr"}));
    // The server got the stored bytes less the Bcc field, which the store keeps.
    EXPECT_FALSE(recus[0].donnees.contains("compta@lune.fr"));
    EXPECT_EQ(recus[0].donnees, Mime::SansCci(envoi->Source()));
    EXPECT_TRUE(envoi->Source().contains("Bcc: Comptable <compta@lune.fr>"));
    const QJsonObject lu = LireAvecPython(recus[0].donnees);
    EXPECT_EQ(lu.value("sujet").toString(), QStringLiteral("Facture n° 12 – été"));
    EXPECT_FALSE(lu.value("bcc").toBool());
    EXPECT_FALSE(lu.value("date").toString().isEmpty());
    EXPECT_FALSE(lu.value("message_id").toString().isEmpty());

    EXPECT_EQ(envoi->Status(), msSent);
    EXPECT_EQ(m.fenetres.attente->journal, (QStringList{"envoi 1", "100%"}));
    // Saved with the run: the sent message is on disk.
    EXPECT_EQ(Messagerie::surDisque()->Items(0)->Status(), msSent);
    // Two contacts of one client (the letter case of an address does not matter), one unknown.
    EXPECT_EQ(ContenuTables({QStringLiteral("MAIL_CLIENT")}).count(QStringLiteral("CL001")), 2);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM MAIL_CLIENT WHERE CLI_CODE = 'CL001' AND RECEPT = 'F' AND "
                        "SUBJECT = :S AND FROM_MAIL = 'Atelier Lune <contact@lune.fr>'",
                        {{"S", QStringLiteral("Facture n° 12 – été")}})
                  .toInt(),
              2);
}

// Each failure says why in French; the message stays in the outbox, on disk too.
TEST(EnvoyerMessage, FailuresTellTheirCauseAndKeepTheMessageInTheOutbox) {
    struct Cas {
        const char* nom;
        ServeurSmtp::Reglages serveur;
        bool aucunServeur;
        QString hote;
        bool sasl;
        QString motDePasse;
        QString attendu;
    };
    const Cas cas[] = {
        {"hôte inconnu",
         ServeurSmtp::Reglages(),
         true,
         QStringLiteral("hote-inconnu.invalid"),
         false,
         {},
         QStringLiteral("Veuillez vérifier le nom de votre serveur SMTP ou votre connexion internet")},
        {"port fermé",
         ServeurSmtp::Reglages(),
         true,
         QStringLiteral("127.0.0.1"),
         false,
         {},
         QStringLiteral("Connexion au serveur impossible") + kVerifiez},
        {"mauvais mot de passe",
         ServeurSmtp::Reglages().avecLogin(QStringLiteral("lune"), QStringLiteral("bon")), false,
         QStringLiteral("127.0.0.1"), true, QStringLiteral("mauvais"),
         QStringLiteral("Nom d'utilisateur ou mot de passe incorrect, envoi de vos messages non autorisé")},
        {"certificat d'un autre hôte",
         ServeurSmtp::Reglages().pourUnAutreHote(),
         false,
         QStringLiteral("127.0.0.1"),
         false,
         {},
         QStringLiteral("Le certificat du serveur n'a pas pu être vérifié") + kVerifiez},
        {"connexion sans TLS",
         ServeurSmtp::Reglages()
             .avecTls(ServeurSmtp::Tls::Aucun)
             .avecLogin(QStringLiteral("lune"), QStringLiteral("bon")),
         false, QStringLiteral("127.0.0.1"), true, QStringLiteral("bon"),
         QStringLiteral(
             "Le serveur ne propose pas de connexion sécurisée, le mot de passe n'a pas été envoyé") +
             kVerifiez},
        {"destinataire refusé",
         ServeurSmtp::Reglages().refusant(QStringLiteral("client@dupont.fr")),
         false,
         QStringLiteral("127.0.0.1"),
         false,
         {},
         QStringLiteral("Le serveur a refusé le message : 550 5.1.1 Destinataire inconnu") + kVerifiez},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Messagerie m;
        std::unique_ptr<ServeurSmtp> serveur;
        if (!c.aucunServeur)
            serveur = std::make_unique<ServeurSmtp>(c.serveur);
        m.compte().SMTPServer = c.hote;
        m.compte().SMTPPort = serveur ? serveur->port() : PortLibre();
        m.compte().SMTPSasl = c.sasl;
        m.compte().SMTPUser = QStringLiteral("lune");
        m.compte().SMTPPassword = c.motDePasse;
        TclMailMessageItem* envoi = m.message(QStringLiteral("client@dupont.fr"), QStringLiteral("Devis"));
        m.md->EnvoyerMessage(envoi);
        EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{c.attendu});
        EXPECT_TRUE(shownTexts(Kind::Info).isEmpty());
        EXPECT_EQ(envoi->Status(), msOutbox);
        EXPECT_EQ(Messagerie::surDisque()->Items(0)->Status(), msOutbox);
        if (serveur) {
            EXPECT_TRUE(serveur->messages().isEmpty());
        }
    }
}

TEST(EnvoyerMessages, AnOutboxOfThreeWhoseSecondIsRefusedSendsTwoAndKeepsThatOne) {
    Messagerie m;
    ServeurSmtp serveur(ServeurSmtp::Reglages()
                            .avecTls(ServeurSmtp::Tls::Implicite)
                            .refusant(QStringLiteral("refuse@client.fr")));
    m.versSmtp(serveur);
    m.compte().SMTPPort = serveur.port();
    m.compte().SMTPUseSSL = true; // TLS from the first byte on this port
    // Ten stored messages, three of them in the outbox, the last stored one among them.
    for (int i = 0; i < 4; ++i)
        m.message(QStringLiteral("x@client.fr"), QStringLiteral("reçu %1").arg(i), msInbox);
    TclMailMessageItem* premier = m.message(QStringLiteral("a@client.fr"), QStringLiteral("premier"));
    m.message(QStringLiteral("x@client.fr"), QStringLiteral("brouillon"), msDraft);
    TclMailMessageItem* second = m.message(QStringLiteral("refuse@client.fr"), QStringLiteral("second"));
    for (int i = 0; i < 2; ++i)
        m.message(QStringLiteral("x@client.fr"), QStringLiteral("envoyé %1").arg(i), msSent);
    TclMailMessageItem* troisieme = m.message(QStringLiteral("c@client.fr"), QStringLiteral("troisième"));
    ASSERT_EQ(m.md->Messages().Count(), 10);

    m.md->EnvoyerMessages();

    EXPECT_EQ(shownTexts(Kind::Erreur).size(), 1);
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("2 messages envoyés")});
    EXPECT_EQ(premier->Status(), msSent);
    EXPECT_EQ(second->Status(), msOutbox);
    EXPECT_EQ(troisieme->Status(), msSent);
    const QList<MessageRecu> recus = serveur.messages();
    ASSERT_EQ(recus.size(), 2);
    EXPECT_EQ(recus[0].destinataires, QStringList{"a@client.fr"});
    EXPECT_EQ(recus[1].destinataires, QStringList{"c@client.fr"});
    // The bar: the place in the store of each outbox message, 100 at the last stored one.
    EXPECT_EQ(m.fenetres.attente->journal, (QStringList{"envoi 3", "44%", "67%", "100%"}));
    EXPECT_EQ(Messagerie::surDisque()->Items(6)->Status(), msOutbox);
}

TEST(EnvoyerMessages, StopDuringTheFirstOfTwoSendsOnlyIt) {
    Messagerie m;
    ServeurSmtp serveur{ServeurSmtp::Reglages()};
    m.versSmtp(serveur);
    m.message(QStringLiteral("a@client.fr"), QStringLiteral("un"));
    TclMailMessageItem* deux = m.message(QStringLiteral("b@client.fr"), QStringLiteral("deux"));
    m.fenetres.attente->surProgression = [&](int) { m.fenetres.attente->OnStop(); };
    m.md->EnvoyerMessages();
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("1 message envoyé")});
    EXPECT_EQ(deux->Status(), msOutbox);
    EXPECT_EQ(serveur.messages().size(), 1);
}

TEST(EnvoyerMessages, ASingleOutboxMessageBringsTheBarTo100AndAnEmptyOutboxSendsNothing) {
    Messagerie m;
    ServeurSmtp serveur{ServeurSmtp::Reglages()};
    m.versSmtp(serveur);
    m.md->EnvoyerMessages();
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("Aucun message envoyé")});
    MessageSeam::clear();
    m.message(QStringLiteral("a@client.fr"), QStringLiteral("seul"));
    m.md->EnvoyerMessages();
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("1 message envoyé")});
    EXPECT_TRUE(m.fenetres.attente->journal.endsWith(QStringLiteral("100%")));
}

TEST(EnvoyerMessage, WithoutSendImmediatelyTheMessageWaitsInTheOutbox) {
    Messagerie m;
    ServeurSmtp serveur{ServeurSmtp::Reglages()};
    m.versSmtp(serveur);
    m.compte().SendImmediately = false;
    TclMailMessageItem* envoi =
        m.message(QStringLiteral("a@client.fr"), QStringLiteral("plus tard"), msDraft);
    m.md->EnvoyerMessage(envoi);
    EXPECT_EQ(envoi->Status(), msOutbox);
    EXPECT_TRUE(m.fenetres.attente->journal.isEmpty());
    EXPECT_TRUE(serveur.messages().isEmpty());
    EXPECT_TRUE(shownBoxes().isEmpty());
}

TEST(EnvoyerMessage, AHistoryThatCannotBeWrittenIsToldAndTheMessageIsNotSentAgain) {
    Messagerie m;
    ServeurSmtp serveur{ServeurSmtp::Reglages()};
    m.versSmtp(serveur);
    Messagerie::client(QStringLiteral("CL001"), {{QStringLiteral("Jean"), QStringLiteral("jean@dupont.fr")}});
    // The table refuses any row now.
    ExecuterSql("ALTER TABLE MAIL_CLIENT ADD CONSTRAINT CK_TEST_REFUS CHECK (CLI_CODE = 'aucun')");
    TclMailMessageItem* envoi = m.message(QStringLiteral("jean@dupont.fr"), QStringLiteral("Facture"));
    m.md->EnvoyerMessage(envoi);
    EXPECT_EQ(envoi->Status(), msSent);
    ASSERT_EQ(shownTexts(Kind::Erreur).size(), 1);
    EXPECT_TRUE(shownTexts(Kind::Erreur)[0].startsWith(
        QStringLiteral("L'historique du message n'a pas pu être enregistré")));
    m.md->EnvoyerMessages();
    EXPECT_EQ(serveur.messages().size(), 1);
}

} // namespace
