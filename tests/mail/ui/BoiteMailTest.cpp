#include "FenetresMailFixture.h"

#include "common/core/QrSigma.h"
#include "common/ui/Ouvreurs.h"
#include "mail/ui/FAttEnvoiMessage.h"
#include "mail/ui/FChoixAdrMail.h"
#include "mail/ui/FChoixContact.h"
#include "mail/ui/FListMessage.h"
#include "mail/ui/InstallationMessagerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "support/net/ServeursMail.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using MessageSeam::Kind;

QByteArray courrier(const QString& de, const QString& sujet) {
    Mime::Construction c;
    c.entete.expediteur = Mime::ParserAdresses(de).first();
    c.entete.a = Mime::ParserAdresses(QStringLiteral("contact@lune.fr"));
    c.entete.sujet = sujet;
    c.texte = QStringLiteral("Bonjour");
    return Mime::Construire(c);
}

// The mailbox on a store of a received, a sent and a draft message, with or without an account.
struct Boite {
    FenetresMail f;
    TFenetresMessagerie fenetres;
    std::unique_ptr<TFrmListMessage> w;
    explicit Boite(bool avecCompte = true, int portPop = 110) {
        TclMailMessageList l;
        for (const auto& [statut, sujet] :
             {std::pair{msInbox, "reçu"}, std::pair{msSent, "envoyé"}, std::pair{msDraft, "brouillon"}}) {
            TclMailMessageItem* m = l.Add();
            m->SetMailMessage(courrier(QStringLiteral("Paul <paul@martin.fr>"), QString::fromUtf8(sujet)));
            m->SetStatus(statut);
        }
        l.SaveToFile(TMdMessagerie::FichierMessages());
        if (avecCompte) {
            TclMailAccounts c;
            c.Name = QStringLiteral("Atelier Lune");
            c.EMail = QStringLiteral("contact@lune.fr");
            c.POP3Server = QStringLiteral("127.0.0.1");
            c.POP3Port = portPop;
            c.POP3User = ServeurPop3::utilisateur();
            c.POP3Password = ServeurPop3::motDePasse();
            c.TimeOut = 10;
            c.SaveToFile(TMdMessagerie::FichierComptes());
        }
        w = std::make_unique<TFrmListMessage>(OuvrirMessagerie(&fenetres));
        w->show();
    }
    QStringList dossiers() const {
        QStringList out;
        for (int i = 0; i < w->tvFolders->topLevelItemCount(); ++i)
            out << w->tvFolders->topLevelItem(i)->text(0);
        return out;
    }
    void choisirDossier(int i) { w->tvFolders->setCurrentItem(w->tvFolders->topLevelItem(i)); }
    void choisirLigne(int i) { w->lvMessages->setCurrentItem(w->lvMessages->topLevelItem(i)); }
};

TEST(TFrmListMessage, FoldersCountTheirMessagesAndTheButtonsFollowTheChoice) {
    Boite b;
    EXPECT_EQ(b.dossiers(), (QStringList{"Boite de réception (1)", "Boite d'envoi", "Elements envoyés (1)",
                                         "Eléments supprimés", "Brouillons (1)"}));
    ASSERT_EQ(b.w->lvMessages->topLevelItemCount(), 1);
    EXPECT_EQ(b.w->lvMessages->topLevelItem(0)->text(1), QStringLiteral("Paul <paul@martin.fr>"));
    EXPECT_EQ(b.w->lvMessages->topLevelItem(0)->text(2), QStringLiteral("reçu"));
    EXPECT_TRUE(b.w->lvMessages->topLevelItem(0)->font(1).bold()); // unread
    EXPECT_TRUE(b.w->BtnRecevoir->isEnabled() && b.w->BtnNouveau->isEnabled() &&
                b.w->BtnEnvoyer->isEnabled());
    EXPECT_FALSE(b.w->BtnRepondre->isEnabled());
    b.choisirLigne(0);
    EXPECT_TRUE(b.w->BtnRepondre->isEnabled() && b.w->BtnTransferer->isEnabled() &&
                b.w->ActMarquerLu->isEnabled());
    EXPECT_FALSE(b.w->ActMarquerNonLu->isEnabled());
    b.w->ActMarquerLu->trigger();
    EXPECT_FALSE(b.w->lvMessages->topLevelItem(0)->font(1).bold());
    b.choisirDossier(2);
    b.choisirLigne(0);
    EXPECT_FALSE(b.w->BtnRepondre->isEnabled());
    EXPECT_TRUE(b.w->BtnTransferer->isEnabled());
}

TEST(TFrmListMessage, ASentMessageOpensReadOnlyAndDeletingTwiceRemovesIt) {
    Boite b;
    b.choisirDossier(2);
    b.choisirLigne(0);
    QString titre;
    inNextModal([&](QWidget* w) {
        titre = w->windowTitle();
        w->close();
    });
    b.w->ActOuvrir->trigger();
    EXPECT_EQ(titre, QStringLiteral("Visualiser E-Mail"));
    b.w->BtnSupprimer->click();
    EXPECT_EQ(b.dossiers()[3], QStringLiteral("Eléments supprimés (1)"));
    b.choisirDossier(3);
    b.choisirLigne(0);
    b.w->activateWindow();
    b.w->lvMessages->setFocus();
    QTest::keyClick(b.w->lvMessages, Qt::Key_Delete);
    EXPECT_EQ(b.dossiers()[3], QStringLiteral("Eléments supprimés"));
    EXPECT_EQ(b.w->Md().Messages().Count(), 2);
    // The store goes back to disk with the window.
    b.w.reset();
    EXPECT_EQ(FenetresMail::surDisque()->Count(), 2);
}

TEST(TFrmListMessage, WithoutAnAccountNewAsksToCreateOne) {
    Boite b(false);
    EXPECT_FALSE(b.w->BtnNouveau->isEnabled());
    EXPECT_FALSE(b.w->BtnRecevoir->isEnabled());
    MessageSeam::queueAnswer(false);
    QTest::keyClick(b.w.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shownTexts(Kind::InfoAsk),
              QStringList{QStringLiteral("Aucun compte de messagerie n'a été paramétré")});
}

TEST(TFrmListMessage, ReceivingListsTheNewMessageAndClosingMeanwhileIsRefused) {
    ServeurPop3 serveur;
    serveur.deposer(courrier(QStringLiteral("Sophie <sophie@durand.fr>"), QStringLiteral("Commande")));
    Boite b(true, serveur.port());
    // Asked to close as soon as the receive lets the window's events run.
    QTimer::singleShot(0, b.w.get(), [&] { b.w->close(); });
    b.w->BtnRecevoir->click();
    EXPECT_TRUE(shownTexts(Kind::Erreur)
                    .contains(QStringLiteral("Réception des messages en cours...veuillez patienter...")))
        << shownTexts(Kind::Erreur).join('|').toStdString();
    EXPECT_TRUE(b.w->isVisible());
    EXPECT_TRUE(b.w->isEnabled());
    EXPECT_EQ(b.dossiers()[0], QStringLiteral("Boite de réception (2)"));
    EXPECT_EQ(FenetresMail::surDisque()->Count(), 4);
}

TEST(TFrmListMessage, AnUnreadableStoreIsToldAndNothingOpens) {
    FenetresMail f;
    QFile abime(TMdMessagerie::FichierMessages());
    ASSERT_TRUE(abime.open(QIODevice::WriteOnly));
    abime.write(QByteArray("\x0E\x01", 2));
    abime.close();
    InstallerFenetresMessagerie();
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("TFrmListMessage")));
    EXPECT_TRUE(OuvrirFenetre(QStringLiteral("TFrmListMessage")));
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{QStringLiteral("Le fichier des messages est illisible : ") +
                          TMdMessagerie::FichierMessages()});
    QFile relu(TMdMessagerie::FichierMessages());
    relu.open(QIODevice::ReadOnly);
    EXPECT_EQ(relu.readAll(), QByteArray("\x0E\x01", 2));
}

TEST(TFrmChoixContact, AnAddressAlreadyChosenIsRefusedLetterCaseAside) {
    FenetresMail f;
    FenetresMail::client(QStringLiteral("CL001"),
                         {{QStringLiteral("Jean Dupont"), QStringLiteral("jean@dupont.fr")},
                          {QStringLiteral("Marie Martin"), QStringLiteral("marie@martin.fr")}});
    TFrmChoixContact w(QStringLiteral("JEAN@dupont.fr"), QStringLiteral("x@y.fr; marie@martin.fr"), QString(),
                       0);
    EXPECT_EQ(w.QrContacts->FieldByName(QStringLiteral("CLI_MAIL")).AsString(),
              QStringLiteral("jean@dupont.fr"));
    EXPECT_FALSE(w.Ajouter(1));
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{QStringLiteral("Cette adresse mail a déjà été sélectionnée")});
    EXPECT_EQ(w.ToCc->text(), QStringLiteral("x@y.fr; marie@martin.fr"));
    // After a blank behind the ";" an address is not recognised: it is added again.
    w.EdRechInter->setText(QStringLiteral("MAR"));
    EXPECT_EQ(w.QrContacts->FieldByName(QStringLiteral("CLI_MAIL")).AsString(),
              QStringLiteral("marie@martin.fr"));
    EXPECT_TRUE(w.Ajouter(1));
    EXPECT_EQ(w.ToCc->text(), QStringLiteral("x@y.fr; marie@martin.fr;marie@martin.fr"));
    // The typed search is text, its wildcards too.
    w.EdRechInter->setText(QStringLiteral("%"));
    EXPECT_TRUE(w.QrContacts->IsEmpty());
    EXPECT_FALSE(w.Navigation.suiv->isEnabled());
}

TEST(ChoixAdrMail, TickedAddressesAreAppendedAndTheAllButtonFollows) {
    FenetresMail f;
    TClientDataSet cds;
    cds.CreateField(QStringLiteral("CLI_MAIL"), TFieldType::ftString, 100);
    cds.CreateField(QStringLiteral("CLI_INTERLOCUTEUR"), TFieldType::ftString, 50);
    cds.CreateField(QStringLiteral("CLI_SELECTION"), TFieldType::ftString, 1);
    cds.CreateDataSet();
    for (const char* a : {"un@client.fr", "deux@client.fr", "trois@client.fr"}) {
        cds.Append();
        cds.FieldByName(QStringLiteral("CLI_MAIL")).SetValue(QString::fromLatin1(a));
        cds.FieldByName(QStringLiteral("CLI_SELECTION")).SetValue(QStringLiteral("F"));
        cds.Post();
    }
    QString adresses = QStringLiteral("deja@client.fr");
    QStringList libelles;
    inNextModal([&](QWidget* w) {
        auto* c = qobject_cast<TFrmChoixAdrMail*>(w);
        ASSERT_NE(c, nullptr);
        for (int i = 0; i < 3; ++i) {
            c->DbgContacts->selectRow(i);
            c->BtnSelUn->click();
            libelles << c->BtnTous->text();
        }
        c->DbgContacts->selectRow(0);
        c->BtnSelUn->click(); // untick the first again
        libelles << c->BtnTous->text();
        c->BtnValider->click();
    });
    EXPECT_TRUE(ChoixAdrMail(adresses, cds));
    EXPECT_EQ(libelles, (QStringList{"Tous", "Tous", "Aucun", "Tous"}));
    EXPECT_EQ(adresses, QStringLiteral("deja@client.fr;deux@client.fr;trois@client.fr"));
    // "Tous" ticks every row, then "Aucun" unticks them; cancelled, nothing is taken.
    inNextModal([](QWidget* w) {
        auto* c = qobject_cast<TFrmChoixAdrMail*>(w);
        c->BtnTous->click();
        EXPECT_EQ(c->BtnTous->text(), QStringLiteral("Aucun"));
        EXPECT_EQ(c->AdressesChoisies().size(), 3);
        c->BtnTous->click();
        EXPECT_TRUE(c->AdressesChoisies().isEmpty());
        QTest::keyClick(c, Qt::Key_Escape);
    });
    EXPECT_FALSE(ChoixAdrMail(adresses, cds));
}

TEST(TFrmAttEnvoiMessage, LabelsByCountAndStop) {
    TFrmAttEnvoiMessage w;
    int arrets = 0;
    w.OnStop = [&] { ++arrets; };
    w.AfficherEnvoi(1);
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Envoi du message"));
    w.AfficherEnvoi(3);
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Envoi des messages"));
    w.AfficherReception(0);
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Réception du message"));
    w.Progression(50);
    EXPECT_EQ(w.ProgressBar->value(), 50);
    w.BtnArreter->click();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(arrets, 2);
    EXPECT_EQ(w.BtnArreter->toolTip(), QStringLiteral("Stopper l'envoi des messages"));
    w.Masquer();
}

} // namespace
