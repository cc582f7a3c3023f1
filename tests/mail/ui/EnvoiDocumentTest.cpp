#include "FenetresMailFixture.h"

#include "mail/core/RouteMessagerie.h"
#include "mail/ui/InstallationMessagerie.h"
#include "support/net/ServeursMail.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using MessageSeam::Kind;

// A document mailed from a screen with an account set: the compose window with the PDF attached,
// two pictures put into the text (a PNG, a bitmap) and a blind copy, sent to a real SMTP server.
TEST(EnvoiDocument, TheMessageReachesTheServerWithItsPartsAndTheHistoryIsWritten) {
    FenetresMail f;
    ServeurSmtp serveur(
        ServeurSmtp::Reglages().avecLogin(QStringLiteral("lune"), QStringLiteral("mdp-smtp")));
    FenetresMail::compte(serveur.port());
    FenetresMail::client(QStringLiteral("CL001"),
                         {{QStringLiteral("Jean Dupont"), QStringLiteral("jean@dupont.fr")},
                          {QStringLiteral("Marie Dupont"), QStringLiteral("marie@dupont.fr")}});
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 5000; ++i)
        pdf.append(char(i % 251));
    const QString document = f.fichier(QStringLiteral("Facture FA-0012.pdf"), pdf);
    const QByteArray png = FenetresMail::image("PNG", Qt::red);
    const QString fichierPng = f.fichier(QStringLiteral("plan.png"), png);
    const QString fichierBmp = f.fichier(QStringLiteral("schema.bmp"), FenetresMail::image("BMP", Qt::blue));

    TServicesMessagerie route(std::make_shared<TFenetresMessagerie>());
    inNextModal([&](QWidget* w) {
        TFrmEnvoiMail* c = composition(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Nouveau Message"));
        ASSERT_EQ(c->lvFiles->count(), 1);
        EXPECT_EQ(c->lvFiles->item(0)->text(), QStringLiteral("Facture FA-0012.pdf"));
        c->rve->setPlainText(QStringLiteral("Bonjour, voici votre facture et le plan : "));
        c->rve->moveCursor(QTextCursor::End);
        for (const QString& image : {fichierPng, fichierBmp}) {
            c->choixFichiers = [image](QWidget*) { return QStringList{image}; };
            c->BtnImage->click();
        }
        c->CciEdit->setText(QStringLiteral("Comptable <compta@lune.fr>"));
        c->BtnEnregistrer->click();
    });
    MailSortant mail;
    mail.destinataires = QStringLiteral("jean@dupont.fr; marie@dupont.fr, inconnu@ailleurs.fr");
    mail.sujet = QStringLiteral("Facture FA-0012 – août, à régler");
    mail.document = document;
    EXPECT_TRUE(route.EnvoyerMail(mail));

    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList());
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("Message envoyé")});
    const QList<MessageRecu> recus = serveur.messages();
    ASSERT_EQ(recus.size(), 1);
    EXPECT_EQ(recus[0].expediteur, QStringLiteral("contact@lune.fr"));
    EXPECT_EQ(recus[0].destinataires,
              (QStringList{"jean@dupont.fr", "marie@dupont.fr", "inconnu@ailleurs.fr", "compta@lune.fr"}));
    const QJsonObject lu = LireAvecPython(recus[0].donnees);
    EXPECT_FALSE(lu.value("bcc").toBool());
    EXPECT_EQ(lu.value("sujet").toString(), mail.sujet);
    EXPECT_FALSE(lu.value("date").toString().isEmpty());
    EXPECT_FALSE(lu.value("message_id").toString().isEmpty());
    // mixed > related > alternative
    const QJsonObject mixte = lu.value("arbre").toObject();
    EXPECT_EQ(mixte.value("type").toString(), QStringLiteral("multipart/mixed"));
    const QJsonObject liee = mixte.value("parties").toArray()[0].toObject();
    EXPECT_EQ(liee.value("type").toString(), QStringLiteral("multipart/related"));
    EXPECT_EQ(liee.value("parties").toArray()[0].toObject().value("type").toString(),
              QStringLiteral("multipart/alternative"));
    const QJsonArray feuilles = lu.value("feuilles").toArray();
    ASSERT_EQ(feuilles.size(), 5);
    const QString html = lu.value("html").toString();
    EXPECT_EQ(feuilles[2].toObject().value("type").toString(), QStringLiteral("image/png"));
    EXPECT_EQ(feuilles[2].toObject().value("sha256").toString(), sha(png));
    EXPECT_EQ(feuilles[3].toObject().value("type").toString(), QStringLiteral("image/jpeg"));
    for (int i : {2, 3})
        EXPECT_TRUE(html.contains(QStringLiteral("cid:") + feuilles[i].toObject().value("cid").toString()));
    EXPECT_EQ(feuilles[4].toObject().value("nom").toString(), QStringLiteral("Facture FA-0012.pdf"));
    EXPECT_EQ(feuilles[4].toObject().value("type").toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(feuilles[4].toObject().value("sha256").toString(), sha(pdf));

    // Stored as sent, its blind copy kept in the store; the two contacts of the client recorded.
    const auto disque = FenetresMail::surDisque();
    ASSERT_EQ(disque->Count(), 1);
    EXPECT_EQ(disque->Items(0)->Status(), msSent);
    EXPECT_EQ(disque->Items(0)->Bcc(), QStringLiteral("Comptable <compta@lune.fr>"));
    EXPECT_EQ(
        ValeurSql(
            "SELECT COUNT(*) FROM MAIL_CLIENT WHERE CLI_CODE = 'CL001' AND RECEPT = 'F' AND SUBJECT = :S",
            {{"S", mail.sujet}})
            .toInt(),
        2);
    // The attachments folder is left empty behind the window.
    EXPECT_TRUE(QDir(f.tmp.path() + QStringLiteral("/MailBrevalis")).isEmpty());
}

TEST(EnvoiDocument, WithoutSendingAtOnceTheMessageWaitsInTheOutboxAndNoConnectionIsMade) {
    FenetresMail f;
    ServeurSmtp serveur{ServeurSmtp::Reglages()};
    FenetresMail::compte(serveur.port(), false);
    TServicesMessagerie route(std::make_shared<TFenetresMessagerie>());
    // the built-in client opens on the document alone: the files the mail program would add after
    // it (a contract's PDF) are not attached
    inNextModal([](QWidget* w) {
        TFrmEnvoiMail* c = composition(w);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->lvFiles->count(), 1);
        EXPECT_EQ(c->lvFiles->item(0)->text(), QStringLiteral("DV-0001.pdf"));
        c->BtnEnregistrer->click();
    });
    MailSortant mail;
    mail.destinataires = QStringLiteral("client@dupont.fr");
    mail.sujet = QStringLiteral("Devis");
    mail.document = f.fichier(QStringLiteral("DV-0001.pdf"), "%PDF");
    mail.autresDocuments = {f.fichier(QStringLiteral("CO-0001.pdf"), "%PDF")};
    EXPECT_TRUE(route.EnvoyerMail(mail));
    EXPECT_TRUE(serveur.messages().isEmpty());
    EXPECT_EQ(FenetresMail::surDisque()->Items(0)->Status(), msOutbox);
    EXPECT_TRUE(shownBoxes().isEmpty());
}

} // namespace
