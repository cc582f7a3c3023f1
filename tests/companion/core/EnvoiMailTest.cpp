// The companion's mails against a real SMTP server on 127.0.0.1 whose certificate the test
// authority signs: what the message holds, read back by Python's email package, and the refusals
// that send nothing. Then the merge of a template's words.
#include "companion/core/EnvoiMail.h"
#include "companion/core/ModelesMail.h"

#include "personalservices/ServicesPersonneFixture.h"
#include "platform/data/DbTypes.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "support/net/ServeursMail.h"
#include "support/net/TestPki.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>

namespace {

using MessageSeam::Kind;

// The main program's mail account relaying through 127.0.0.1, its password sealed.
struct Envoi : ServicesPersonne {
    Envoi() { UserSettings::open()->setValue(QStringLiteral("Messagerie/FichierCA"), TestPki::get().caFile); }
    static void compte(int port, bool login = true) {
        ExecuterSql(
            "INSERT INTO PARAM_MAIL (ID, NAME, ADR_MAIL, SMTP_SERVEUR, USER_NAME_SMTP, PASSWORD_SMTP, "
            "PORT_SMTP, LOGIN_SECURE_SMTP, SSL_SMTP, TIMEOUT) VALUES (5, 'Atelier Lune', "
            "'contact@lune.fr', '127.0.0.1', 'lune', :P, :PORT, :L, 'F', 10)",
            {{"P", SecretStore::seal(QStringLiteral("mdp-smtp"))},
             {"PORT", port},
             {"L", login ? QStringLiteral("T") : QStringLiteral("F")}});
    }
    static QString piece() {
        const QString chemin = WorkFolder::file(QStringLiteral("Attestation fiscale--Dupont-2023.pdf"));
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.7 attestation");
        return chemin;
    }
};

bool envoyer(const QString& a, const QString& objet, const QString& fichier = {}, bool copie = false) {
    try {
        return sap::EnvoiMail(a, objet, fichier, copie,
                              QStringLiteral("<html><body><p>Bonjour été</p></body></html>"));
    } catch (const EAbort&) {
        return false;
    }
}

} // namespace

TEST(EnvoiMail, SendsTheTextTheHtmlAndTheFileFromTheCompanyWithItsCopyAndReadReceipt) {
    Envoi e;
    ServeurSmtp serveur(
        ServeurSmtp::Reglages().avecLogin(QStringLiteral("lune"), QStringLiteral("mdp-smtp")));
    Envoi::compte(serveur.port());

    ASSERT_TRUE(envoyer(QStringLiteral("jean@dupont.fr"), QStringLiteral("Attestation fiscale 2023 – Dupont"),
                        Envoi::piece(), true));
    EXPECT_TRUE(MessageSeam::shown().isEmpty()) << shownTexts(Kind::Erreur).join('\n').toStdString();
    // Without the copy, two recipients typed with a semicolon.
    ASSERT_TRUE(
        envoyer(QStringLiteral("jean@dupont.fr; Marie Dupont <marie@dupont.fr>"), QStringLiteral("Relance")));

    const QList<MessageRecu> recus = serveur.messages();
    ASSERT_EQ(recus.size(), 2);
    EXPECT_TRUE(recus[0].authentifie);
    EXPECT_EQ(recus[0].expediteur, QStringLiteral("contact@lune.fr"));
    EXPECT_EQ(recus[0].destinataires, (QStringList{"jean@dupont.fr", "contact@lune.fr"}));
    const QJsonObject lu = LireAvecPython(recus[0].donnees);
    EXPECT_EQ(lu.value("sujet").toString(), QStringLiteral("Attestation fiscale 2023 – Dupont"));
    EXPECT_EQ(lu.value("de").toString(), QStringLiteral("Atelier Lune <contact@lune.fr>"));
    EXPECT_EQ(lu.value("cc").toString(), QStringLiteral("Atelier Lune <contact@lune.fr>"));
    EXPECT_EQ(lu.value("reply_to").toString(), QStringLiteral("Atelier Lune <contact@lune.fr>"));
    EXPECT_EQ(lu.value("accuse_lecture").toString(), QStringLiteral("Atelier Lune <contact@lune.fr>"));
    EXPECT_EQ(lu.value("texte").toString().trimmed(), QStringLiteral("Message"));
    EXPECT_TRUE(lu.value("html").toString().contains(QStringLiteral("Bonjour été")));
    EXPECT_EQ(lu.value("arbre").toObject().value("type").toString(), QStringLiteral("multipart/mixed"));
    QStringList feuilles;
    for (const QJsonValue f : lu.value("feuilles").toArray())
        feuilles << f.toObject().value("type").toString() + QLatin1Char(' ') +
                        f.toObject().value("nom").toString();
    EXPECT_EQ(feuilles, (QStringList{"text/plain ", "text/html ",
                                     "application/pdf Attestation fiscale--Dupont-2023.pdf"}));
    EXPECT_TRUE(recus[0].donnees.contains("Content-Transfer-Encoding: quoted-printable"));

    EXPECT_EQ(recus[1].destinataires, (QStringList{"jean@dupont.fr", "marie@dupont.fr"}));
    EXPECT_TRUE(LireAvecPython(recus[1].donnees).value("cc").toString().isEmpty());
}

// What cannot leave safely is refused before anything is sent, each time in French.
TEST(EnvoiMail, RefusesBeforeSendingWhatCouldNotLeaveSafely) {
    const QString connexion = QStringLiteral("Erreur de connexion au serveur SMTP :");
    const QString envoi = QStringLiteral("Erreur lors de l'envoi du courriel :");
    const struct {
        const char* nom;
        ServeurSmtp::Reglages serveur;
        bool compte;
        QString a, objet;
        QString prefixe;
        const char* raison;
    } cas[] = {
        {"retour à la ligne dans l'adresse",
         {},
         true,
         QStringLiteral("jean@dupont.fr\r\nBcc: tous@ailleurs.fr"),
         QStringLiteral("Objet"),
         envoi,
         "retour à la ligne"},
        {"retour à la ligne dans l'objet",
         {},
         true,
         QStringLiteral("jean@dupont.fr"),
         QStringLiteral("Objet\nBcc: tous@ailleurs.fr"),
         envoi,
         "retour à la ligne"},
        {"adresse illisible",
         {},
         true,
         QStringLiteral("jean@dupont.fr; pas-une-adresse"),
         QStringLiteral("Objet"),
         envoi,
         "pas-une-adresse"},
        {"aucune adresse", {}, true, QStringLiteral(" ; "), QStringLiteral("Objet"), envoi, "aucune adresse"},
        {"aucun compte",
         {},
         false,
         QStringLiteral("jean@dupont.fr"),
         QStringLiteral("Objet"),
         connexion,
         "aucun compte de messagerie n'est paramétré dans Brevalis ME"},
        {"serveur sans STARTTLS", ServeurSmtp::Reglages().avecTls(ServeurSmtp::Tls::Aucun), true,
         QStringLiteral("jean@dupont.fr"), QStringLiteral("Objet"), connexion, "connexion sécurisée"},
        {"certificat d'un autre hôte", ServeurSmtp::Reglages().pourUnAutreHote(), true,
         QStringLiteral("jean@dupont.fr"), QStringLiteral("Objet"), connexion, "certificat"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        Envoi e;
        ServeurSmtp serveur(k.serveur);
        if (k.compte)
            Envoi::compte(serveur.port(), false);
        EXPECT_FALSE(envoyer(k.a, k.objet));
        const QStringList erreurs = shownTexts(Kind::Erreur);
        ASSERT_EQ(erreurs.size(), 1);
        EXPECT_TRUE(erreurs[0].startsWith(k.prefixe)) << erreurs[0].toStdString();
        EXPECT_TRUE(erreurs[0].contains(QString::fromUtf8(k.raison))) << erreurs[0].toStdString();
        EXPECT_TRUE(serveur.messages().isEmpty());
    }
}

TEST(FusionnerModele, WholeWordsLongestFirstOutsideTagsValuesWrittenAsText) {
    const sap::ValeursFusion valeurs{{"MONTANT", "120,00"},
                                     {"MONTANT_CESU_P", "30,00"},
                                     {"CLIENT", "Dupont & <Fils>"},
                                     {"NOM_USAGE", "PRENOM"},
                                     {"PRENOM", "Jean"}};
    const struct {
        const char* modele;
        const char* attendu;
    } cas[] = {
        {"MONTANT dont MONTANT_CESU_P", "120,00 dont 30,00"},
        {"<p>Bonjour CLIENT,</p>", "<p>Bonjour Dupont &amp; &lt;Fils&gt;,</p>"},
        // not inside a longer word, nor inside a tag
        {"MONTANTS CLIENTE XCLIENT <span title=\"CLIENT\">CLIENT</span>",
         "MONTANTS CLIENTE XCLIENT <span title=\"CLIENT\">Dupont &amp; &lt;Fils&gt;</span>"},
        // a value put in is not merged again; a word the template lacks leaves no trace
        {"NOM_USAGE PRENOM.", "PRENOM Jean."},
        {"<b>MONTANT</b>&nbsp;€", "<b>120,00</b>&nbsp;€"},
        {"Aucune variable", "Aucune variable"},
    };
    for (const auto& k : cas)
        EXPECT_EQ(sap::FusionnerModele(QString::fromUtf8(k.modele), valeurs), QString::fromUtf8(k.attendu))
            << k.modele;
}

TEST(LireModeleMail, TheSeededBodiesCarryTheirKindsWordsAndNoCopy) {
    ServicesPersonne s;
    for (const char* colonne : {"MAIL_URSSAF_ERR_MAIL", "MAIL_ATTESTATION_FISCALE"}) {
        SCOPED_TRACE(colonne);
        const sap::ModeleMail m = sap::LireModeleMail(QLatin1String(colonne));
        EXPECT_FALSE(m.copie);
        const sap::TypeModeleMail* type = sap::TypeModeleMailDeColonne(QLatin1String(colonne));
        ASSERT_NE(type, nullptr);
        for (const sap::VariableModele& v : type->variables)
            EXPECT_TRUE(m.html.contains(v.mot)) << v.mot.toStdString();
    }
    ExecuterSql("UPDATE MODELES_MAIL SET AJOUTER_COPIE_URSSAF = 'T', MAIL_URSSAF_ERR_MAIL = NULL");
    const sap::ModeleMail urssaf = sap::LireModeleMail(QStringLiteral("MAIL_URSSAF_ERR_MAIL"));
    EXPECT_TRUE(urssaf.copie);
    EXPECT_TRUE(urssaf.html.isEmpty());
}
