#include "MessagerieFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using MessageSeam::Kind;

// A message as a correspondent's program sends it; a line that starts with a dot crosses the
// protocol's dot-stuffing.
QByteArray courrier(int n, const QString& de = QStringLiteral("Paul Martin <paul@martin.fr>")) {
    Mime::Construction c;
    c.entete.expediteur = Mime::ParserAdresses(de).first();
    c.entete.a = Mime::ParserAdresses(QStringLiteral("contact@lune.fr"));
    c.entete.sujet = QStringLiteral("Demande n°%1").arg(n);
    c.texte = QStringLiteral("Bonjour,\n.ligne qui commence par un point\nMerci\n");
    return Mime::Construire(c);
}

TEST(RecevoirMessages, KeepingTheMessagesOnTheServerStoresEachOnceWithoutRetrievingItAgain) {
    Messagerie m;
    ServeurPop3 serveur;
    QList<QByteArray> deposes;
    for (int i = 1; i <= 3; ++i) {
        deposes << courrier(i);
        serveur.deposer(deposes.last());
    }
    m.versPop(serveur, true);
    m.compte().LeaveMessage = true;

    m.md->RecevoirMessages();
    ASSERT_TRUE(shownBoxes().isEmpty()) << shownTexts(Kind::Erreur).join('|').toStdString();
    ASSERT_EQ(m.md->Messages().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        TclMailMessageItem* recu = m.md->Messages().Items(i);
        EXPECT_EQ(recu->Status(), msInbox);
        EXPECT_FALSE(recu->UID().isEmpty());
        EXPECT_EQ(recu->Subject(), QStringLiteral("Demande n°%1").arg(i + 1));
        EXPECT_EQ(recu->Source(), deposes[i]); // the source as served, its dotted line unstuffed
        EXPECT_TRUE(recu->Source().contains("\r\n.ligne qui commence par un point\r\n"));
    }
    EXPECT_EQ(m.fenetres.attente->journal, (QStringList{"reception 0", "0%", "0%", "50%", "100%"}));
    EXPECT_EQ(serveur.nombreRetr(), 3);

    m.md->RecevoirMessages(); // every identifier is known: nothing retrieved, no box
    EXPECT_EQ(m.md->Messages().Count(), 3);
    EXPECT_TRUE(shownBoxes().isEmpty());
    EXPECT_EQ(serveur.nombreRetr(), 3);
    EXPECT_EQ(serveur.nombreMessages(), 3);
    EXPECT_EQ(Messagerie::surDisque()->Count(), 3);
}

TEST(RecevoirMessages, WithoutACopyOnTheServerTheMaildropIsEmptiedOnceTheStoreIsSaved) {
    Messagerie m;
    ServeurPop3 serveur;
    Messagerie::client(QStringLiteral("CL007"), {{QStringLiteral("Paul"), QStringLiteral("paul@martin.fr")}});
    serveur.deposer(courrier(1));
    m.versPop(serveur); // STLS on the plain port
    m.compte().LeaveMessage = true;
    m.md->RecevoirMessages(); // one already known
    serveur.deposer(courrier(2));
    serveur.deposer(courrier(3, QStringLiteral("inconnu@ailleurs.fr")));
    m.compte().LeaveMessage = false;
    m.md->RecevoirMessages();
    EXPECT_TRUE(shownBoxes().isEmpty()) << shownTexts(Kind::Erreur).join('|').toStdString();
    EXPECT_EQ(serveur.nombreMessages(), 0);
    EXPECT_EQ(m.md->Messages().Count(), 3);
    EXPECT_EQ(Messagerie::surDisque()->Count(), 3);
    // The two from the client's contact are in its history.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM MAIL_CLIENT WHERE CLI_CODE = 'CL007' AND RECEPT = 'T'").toInt(),
              2);
}

TEST(RecevoirMessages, AStoreThatCannotBeSavedLeavesEveryMessageOnTheServer) {
    Messagerie m;
    ServeurPop3 serveur;
    serveur.deposer(courrier(1));
    serveur.deposer(courrier(2));
    m.versPop(serveur, true);
    // A folder in the store's place: the save fails.
    ASSERT_TRUE(QDir().mkpath(TMdMessagerie::FichierMessages()));
    EXPECT_THROW(m.md->RecevoirMessages(), EMessagerieFichier);
    EXPECT_EQ(serveur.nombreMessages(), 2);
}

TEST(RecevoirMessages, AnAttachmentComesBackByteForByte) {
    Messagerie m;
    ServeurPop3 serveur;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Facture FA-0012.pdf"));
    QByteArray octets;
    for (int i = 0; i < 70000; ++i)
        octets.append(char(i * 7 % 256));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    Mime::Construction c;
    c.entete.expediteur = {QStringLiteral("Paul"), QStringLiteral("paul@martin.fr")};
    c.entete.a = Mime::ParserAdresses(QStringLiteral("contact@lune.fr"));
    c.entete.sujet = QStringLiteral("Pièce jointe");
    c.texte = QStringLiteral("Voici.");
    c.fichiers = {pdf};
    serveur.deposer(Mime::Construire(c));
    m.versPop(serveur, true);
    m.md->RecevoirMessages();
    ASSERT_EQ(m.md->Messages().Count(), 1);
    const Mime::Message lu = Mime::Lire(m.md->Messages().Items(0)->Source());
    ASSERT_EQ(lu.parties.size(), 1);
    EXPECT_EQ(lu.parties[0].nomFichier, QStringLiteral("Facture FA-0012.pdf"));
    EXPECT_EQ(lu.parties[0].donnees, octets);
}

TEST(RecevoirMessages, AnEmptyMaildropSaysSo) {
    Messagerie m;
    ServeurPop3 serveur;
    m.versPop(serveur, true);
    m.md->RecevoirMessages();
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("Aucun nouveau message")});
}

TEST(RecevoirMessages, FailuresTellTheirCause) {
    struct Cas {
        const char* nom;
        std::optional<ServeurPop3::Tls> serveur;
        QString hote;
        bool securise;
        QString motDePasse;
        QString attendu;
    };
    const Cas cas[] = {
        {"hôte inconnu", std::nullopt, QStringLiteral("hote-inconnu.invalid"), false, QStringLiteral("x"),
         QStringLiteral("Veuillez vérifier le nom de votre serveur POP ou votre connexion internet")},
        {"port fermé", std::nullopt, QStringLiteral("127.0.0.1"), false, QStringLiteral("x"),
         QStringLiteral("Connexion au serveur impossible") + kVerifiez},
        {"mauvais mot de passe", ServeurPop3::Tls::Normal, QStringLiteral("127.0.0.1"), true,
         QStringLiteral("faux"),
         QStringLiteral(
             "Nom d'utilisateur ou mot de passe incorrect, réception de vos messages non autorisée")},
        {"certificat d'un autre hôte", ServeurPop3::Tls::MauvaisCertificat, QStringLiteral("127.0.0.1"), true,
         ServeurPop3::motDePasse(),
         QStringLiteral("Le certificat du serveur n'a pas pu être vérifié") + kVerifiez},
        {"connexion sans TLS", ServeurPop3::Tls::Aucun, QStringLiteral("127.0.0.1"), false,
         ServeurPop3::motDePasse(),
         QStringLiteral(
             "Le serveur ne propose pas de connexion sécurisée, le mot de passe n'a pas été envoyé") +
             kVerifiez},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Messagerie m;
        std::unique_ptr<ServeurPop3> serveur;
        if (c.serveur) {
            serveur = std::make_unique<ServeurPop3>(*c.serveur);
            serveur->deposer(courrier(1));
            m.versPop(*serveur, c.securise, c.motDePasse);
        } else {
            m.compte().POP3Port = PortLibre();
            m.compte().POP3User = QStringLiteral("alice");
            m.compte().POP3Password = c.motDePasse;
        }
        m.compte().POP3Server = c.hote;
        m.md->RecevoirMessages();
        EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{c.attendu});
        EXPECT_EQ(m.md->Messages().Count(), 0);
        if (serveur) {
            EXPECT_EQ(serveur->nombreMessages(), 1);
        }
    }
}

} // namespace
