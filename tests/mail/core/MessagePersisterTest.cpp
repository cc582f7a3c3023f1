#include "mail/core/MessagePersister.h"
#include "common/core/MessageDlg.h"
#include "platform/os/SecretStore.h"
#include "support/MessageSeamHelpers.h"
#include "support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The pieces of the property stream, written out by hand as the older editions wrote them.
QByteArray nom(const char* n) {
    return char(qstrlen(n)) + QByteArray(n);
}
QByteArray texte(const QByteArray& t) {
    return '\x06' + QByteArray(1, char(t.size())) + t;
}
QByteArray statut(const char* s) {
    return nom("Status") + '\x07' + nom(s);
}
QByteArray lu(bool b) {
    return nom("MarkedAsRead") + (b ? '\x09' : '\x08');
}

QByteArray lireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void ecrireFichier(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

TEST(MessagesDat, GoldenBytesOfTheEdgeCases) {
    TclMailMessageList liste;
    EXPECT_EQ(liste.Serialiser(), QByteArray("\x0E\x00", 2));

    // A draft without lines, then a received message with a long line and its UID.
    liste.Add();
    TclMailMessageItem* recu = liste.Add();
    const QByteArray longue(300, 'x');
    recu->SetMailMessage("Subject: essai\r\n\r\n" + longue + "\r\n");
    recu->SetStatus(msInbox);
    recu->SetMarkedAsRead(true);
    recu->SetUID(QStringLiteral("0000000165f0a1b2"));

    QByteArray attendu("\x0E", 1);
    attendu += '\x01' + statut("msDraft") + lu(false) + QByteArray(1, '\0');
    attendu += '\x01' + nom("MailMessage.Strings") + '\x01' + texte("Subject: essai") + texte("");
    attendu += QByteArray("\x0C\x2C\x01\x00\x00", 5) + longue; // 300 bytes: the 4-byte length form
    attendu += QByteArray(1, '\0') + statut("msInbox") + lu(true) + nom("UID") + texte("0000000165f0a1b2");
    attendu += QByteArray(1, '\0') + QByteArray(1, '\0');
    EXPECT_EQ(liste.Serialiser(), attendu);

    TclMailMessageList relu;
    relu.Deserialiser(attendu, QStringLiteral("messages.dat"));
    ASSERT_EQ(relu.Count(), 2);
    EXPECT_EQ(relu.Items(0)->LineCount(), 0);
    EXPECT_EQ(relu.Items(0)->Status(), msDraft);
    EXPECT_EQ(relu.Items(1)->MailMessage(), (QList<QByteArray>{"Subject: essai", "", longue}));
    EXPECT_EQ(relu.Items(1)->UID(), QStringLiteral("0000000165f0a1b2"));
    EXPECT_TRUE(relu.Items(1)->MarkedAsRead());
    EXPECT_EQ(relu.Items(1)->Subject(), QStringLiteral("essai"));
    EXPECT_EQ(relu.Serialiser(), attendu);

    // A reply made from it copies the message but not its server identifier.
    TclMailMessageItem* reponse = relu.Add();
    reponse->Assign(*relu.Items(1));
    EXPECT_EQ(reponse->Source(), relu.Items(1)->Source());
    EXPECT_EQ(reponse->Status(), msInbox);
    EXPECT_TRUE(reponse->UID().isEmpty());
}

TEST(MessagesDat, LinesAreKeptAsTheirBytesAndNewerTextFormsAreRead) {
    // Windows-1252 bytes of a stored line come back as they were, whatever they mean.
    TclMailMessageList liste;
    liste.Add()->SetLines(
        {QByteArray("Subject: =?iso-8859-1?Q?r=E9sum=E9?="), QByteArray("caf\xE9 \x80", 6)});
    TclMailMessageList relu;
    relu.Deserialiser(liste.Serialiser(), QStringLiteral("m"));
    EXPECT_EQ(relu.Items(0)->MailMessage()[1], QByteArray("caf\xE9 \x80", 6));

    // A wide text (0x12) and an UTF-8 text (0x14) of a newer writer.
    QByteArray large("\x0E\x01", 2);
    large += nom("MailMessage.Strings") + '\x01';
    large += QByteArray("\x12\x03\x00\x00\x00", 5) + QByteArray("a\0\xE9\0b\0", 6);
    large += QByteArray("\x14\x03\x00\x00\x00", 5) + QByteArray("\xC3\xA9z");
    large += QByteArray(1, '\0') + statut("msSent") + lu(false) + QByteArray(2, '\0');
    TclMailMessageList nouveau;
    nouveau.Deserialiser(large, QStringLiteral("m"));
    EXPECT_EQ(nouveau.Items(0)->MailMessage(), (QList<QByteArray>{"a\xE9"
                                                                  "b",
                                                                  "\xE9z"}));
}

TEST(MessagesDat, AStatusSetToItsValueRaisesNoNotification) {
    TclMailMessageList liste;
    int changements = 0;
    liste.OnChange = [&](TclMailMessageList&) { ++changements; };
    TclMailMessageItem* m = liste.Add();
    EXPECT_EQ(changements, 1);
    m->SetStatus(msDraft);
    m->SetMarkedAsRead(false);
    EXPECT_EQ(changements, 1);
    m->SetStatus(msOutbox);
    m->SetMarkedAsRead(true);
    m->SetMailMessage("Subject: x\r\n");
    EXPECT_EQ(changements, 4);
    liste.Delete(m);
    EXPECT_EQ(changements, 5);
    EXPECT_EQ(liste.Count(), 0);
}

TEST(MessagesDat, ATruncatedFileIsRefusedAndLeftAsItIs) {
    TempHome home;
    const QString chemin = home.root() + QStringLiteral("/messages.dat");
    TclMailMessageList liste;
    liste.Add()->SetMailMessage("Subject: un\r\n\r\ncorps\r\n");
    liste.SaveToFile(chemin);
    // The user's mail: readable by that user alone.
    EXPECT_EQ(QFile::permissions(chemin) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    const QByteArray complet = lireFichier(chemin);
    for (const qsizetype coupe : {qsizetype(1), complet.size() / 2, complet.size() - 1}) {
        ecrireFichier(chemin, complet.left(coupe));
        TclMailMessageList relu;
        try {
            relu.LoadFromFile(chemin);
            ADD_FAILURE() << "a file cut at " << coupe << " was read";
        } catch (const EMessagerieFichier& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Le fichier des messages est illisible : ") + chemin);
        }
        EXPECT_EQ(relu.Count(), 0);
        EXPECT_EQ(lireFichier(chemin), complet.left(coupe));
    }
    // Bytes after the end are no store either.
    ecrireFichier(chemin, complet + "x");
    TclMailMessageList relu;
    EXPECT_THROW(relu.LoadFromFile(chemin), EMessagerieFichier);
    // A missing file is an empty store.
    QFile::remove(chemin);
    relu.LoadFromFile(chemin);
    EXPECT_EQ(relu.Count(), 0);
}

TEST(AccountsDat, GoldenBytesDefaultsAndSendImmediately) {
    TclMailAccounts compte;
    compte.Name = QStringLiteral("Société Lune");
    compte.EMail = QStringLiteral("contact@lune.fr");
    compte.SMTPServer = QStringLiteral("smtp.lune.fr");
    compte.POP3Port = 995;
    compte.SMTPPort = 70000;
    compte.SMTPSasl = true;
    QByteArray attendu("TPF0");
    attendu += nom("TclMailAccounts") + QByteArray(1, '\0');
    attendu += nom("Name") + texte("Soci\xE9t\xE9 Lune") + nom("EMail") + texte("contact@lune.fr");
    attendu += nom("SMTPServer") + texte("smtp.lune.fr");
    attendu += nom("POP3Sasl") + '\x08' + nom("SMTPSasl") + '\x09';
    attendu += nom("POP3Port") + QByteArray("\x03\xE3\x03", 3) + nom("SMTPPort") +
               QByteArray("\x04\x70\x11\x01\x00", 5);
    attendu += nom("POP3UseSSL") + '\x08' + nom("SMTPUseSSL") + '\x08' + nom("LeaveMessage") + '\x08';
    attendu += nom("TimeOut") + QByteArray("\x02\x3C", 2) + QByteArray(2, '\0');
    EXPECT_EQ(compte.Serialiser(), attendu);

    TclMailAccounts relu;
    relu.Deserialiser(attendu, QStringLiteral("accounts.dat"));
    EXPECT_EQ(relu.Name, compte.Name);
    EXPECT_EQ(relu.POP3Port, 995);
    EXPECT_EQ(relu.SMTPPort, 70000);
    EXPECT_TRUE(relu.SMTPSasl);
    EXPECT_TRUE(relu.SendImmediately);

    compte.SendImmediately = false;
    const QByteArray sansEnvoi = compte.Serialiser();
    EXPECT_TRUE(sansEnvoi.endsWith(nom("SendImmediately") + '\x08' + QByteArray(2, '\0')));
    relu.Deserialiser(sansEnvoi, QStringLiteral("accounts.dat"));
    EXPECT_FALSE(relu.SendImmediately);

    // A property the file leaves out keeps the object's value.
    TclMailAccounts partiel;
    partiel.SMTPPort = 587;
    partiel.Deserialiser(QByteArray("TPF0") + nom("TclMailAccounts") + QByteArray(1, '\0') + nom("Name") +
                             texte("A") + QByteArray(2, '\0'),
                         QStringLiteral("accounts.dat"));
    EXPECT_EQ(partiel.Name, QStringLiteral("A"));
    EXPECT_EQ(partiel.SMTPPort, 587);
    EXPECT_EQ(partiel.TimeOut, 60);
}

TEST(AccountsDat, PasswordsAreSealedAtSaveAndAClearOneIsReadAsItIs) {
    TempHome home;
    const QString chemin = home.root() + QStringLiteral("/accounts.dat");
    // A file of an older edition: the passwords in clear.
    ecrireFichier(chemin, QByteArray("TPF0") + nom("TclMailAccounts") + QByteArray(1, '\0') + nom("Name") +
                              texte("Lune") + nom("POP3Password") + texte("pop-en-clair") +
                              nom("SMTPPassword") + texte("smtp-en-clair") + QByteArray(2, '\0'));
    TclMailAccounts compte;
    compte.LoadFromFile(chemin);
    EXPECT_EQ(compte.POP3Password, QStringLiteral("pop-en-clair"));
    EXPECT_EQ(compte.SMTPPassword, QStringLiteral("smtp-en-clair"));

    compte.SaveToFile(chemin);
    const QByteArray enregistre = lireFichier(chemin);
    EXPECT_FALSE(enregistre.contains("en-clair"));
    EXPECT_EQ(enregistre.count("sb1:"), 2);
    TclMailAccounts relu;
    relu.LoadFromFile(chemin);
    EXPECT_EQ(relu.POP3Password, QStringLiteral("pop-en-clair"));
    EXPECT_EQ(relu.SMTPPassword, QStringLiteral("smtp-en-clair"));

    // A sealed value this user cannot open: its message, and no password.
    ecrireFichier(
        chemin, QByteArray("TPF0") + nom("TclMailAccounts") + QByteArray(1, '\0') + nom("SMTPPassword") +
                    texte("sb1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA") + QByteArray(2, '\0'));
    TclMailAccounts illisible;
    illisible.SMTPPassword = QStringLiteral("avant");
    illisible.LoadFromFile(chemin);
    EXPECT_TRUE(illisible.SMTPPassword.isEmpty());
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QStringLiteral("ne peut pas être déchiffré")));
}

TEST(AccountsDat, AnotherFormatIsRefused) {
    TclMailAccounts compte;
    for (const QByteArray& faux :
         {QByteArray("TPF0"), QByteArray("TPF0") + nom("TAutreClasse") + QByteArray(3, '\0'),
          QByteArray("XXXX") + nom("TclMailAccounts") + QByteArray(3, '\0')})
        EXPECT_THROW(compte.Deserialiser(faux, QStringLiteral("accounts.dat")), EMessagerieFichier);
}

TEST(Cp1252, TheUpperHalfMapsBothWays) {
    EXPECT_EQ(VersCp1252(QStringLiteral("€é’œ")), QByteArray("\x80\xE9\x92\x9C"));
    EXPECT_EQ(DepuisCp1252(QByteArray("\x80\xE9\x92\x9C")), QStringLiteral("€é’œ"));
    EXPECT_EQ(VersCp1252(QStringLiteral("漢")), QByteArray("?"));
}

} // namespace
