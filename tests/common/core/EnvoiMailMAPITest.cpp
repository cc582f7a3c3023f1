#include "common/core/EnvoiMailMAPI.h"
#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A recording xdg-email first on the PATH: it writes each argument followed by a NUL byte, then
// applies xdg-email's own syntax rules (every option takes a non-empty text, any other argument
// is an address or a mailto link) and exits with 1 when they are broken, else with the code
// asked.
class EnvoiMailTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString script = dir_.filePath(QStringLiteral("xdg-email"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                ": > \"$FAKE_MAIL_LOG\"\n"
                "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$FAKE_MAIL_LOG\"; done\n"
                "while [ $# -gt 0 ]; do\n"
                "  case \"$1\" in\n"
                "    --utf8) ;;\n"
                "    --subject|--body|--cc|--bcc|--attach|--to) [ -n \"$2\" ] || exit 1; shift ;;\n"
                "    -*) exit 1 ;;\n"
                "    mailto:*|*@*) ;;\n"
                "    *) exit 1 ;;\n"
                "  esac\n"
                "  shift\n"
                "done\n"
                "exit ${FAKE_MAIL_EXIT:-0}\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", dir_.path().toUtf8() + ":" + oldPath_);
        qputenv("FAKE_MAIL_LOG", dir_.filePath(QStringLiteral("args")).toUtf8());
        qunsetenv("FAKE_MAIL_EXIT");
        for (const char* n : {"a.pdf", "b.pdf", "c d.pdf"}) {
            QFile a(dir_.filePath(QString::fromLatin1(n)));
            a.open(QIODevice::WriteOnly);
        }
    }
    void TearDown() override { qputenv("PATH", oldPath_); }

    QStringList recorded() {
        QFile f(dir_.filePath(QStringLiteral("args")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray& part : f.readAll().split('\0'))
            out << QString::fromUtf8(part);
        out.removeLast(); // after the last NUL
        return out;
    }
    QString file(const char* n) { return dir_.filePath(QString::fromLatin1(n)); }

    QTemporaryDir dir_;
    QByteArray oldPath_;
};

TEST_F(EnvoiMailTest, ThreeAttachmentsInOrderWithSubjectAndBody) {
    EXPECT_TRUE(EnvoiMailMAPI("Facture FA-0012", "Bonjour,\nveuillez trouver…", "moi@ex.fr", "moi@ex.fr",
                              "Client", "client@ex.fr", {file("a.pdf"), file("c d.pdf"), file("b.pdf")},
                              MAPI_TO, 0));
    EXPECT_EQ(recorded(), (QStringList{"--utf8", "--subject", "Facture FA-0012", "--body",
                                       "Bonjour,\nveuillez trouver…", "--attach", file("a.pdf"), "--attach",
                                       file("c d.pdf"), "--attach", file("b.pdf"), "client@ex.fr"}));
}

TEST_F(EnvoiMailTest, RecipientClassesAndNameOnlyRecipient) {
    EXPECT_TRUE(EnvoiMailMAPI("Mailing client", "", "", "", "a@ex.fr;b@ex.fr", "", {}, MAPI_BCC));
    EXPECT_EQ(recorded(),
              (QStringList{"--utf8", "--subject", "Mailing client", "--bcc", "a@ex.fr", "--bcc", "b@ex.fr"}));
    EXPECT_TRUE(EnvoiMailMAPI("Contact", "", "", "", "contact@brevalis.fr", "", {}, MAPI_TO));
    EXPECT_EQ(recorded(), (QStringList{"--utf8", "--subject", "Contact", "contact@brevalis.fr"}));
    EXPECT_TRUE(EnvoiMailMAPI("S", "", "", "", "Nom", "copie@ex.fr", {}, MAPI_CC));
    EXPECT_EQ(recorded(), (QStringList{"--utf8", "--subject", "S", "--cc", "copie@ex.fr"}));
}

TEST_F(EnvoiMailTest, NameOnlyRecipientAndEmptySubject_TheMessageStillOpens) {
    // A client known by name only: the message opens without a recipient for the user to add.
    EXPECT_TRUE(EnvoiMailMAPI("Devis DV-0001", "", "", "", "Jean Dupont", "", {file("a.pdf")}, MAPI_TO));
    EXPECT_EQ(recorded(), (QStringList{"--utf8", "--subject", "Devis DV-0001", "--attach", file("a.pdf")}));
    EXPECT_TRUE(EnvoiMailMAPI("", "", "", "", "", "x@ex.fr", {}, MAPI_TO));
    EXPECT_EQ(recorded(), (QStringList{"--utf8", "x@ex.fr"}));
    EXPECT_TRUE(EnvoiMailMAPI("S", "", "", "", "", "a@ex.fr; pas-une-adresse", {}, MAPI_BCC));
    EXPECT_EQ(recorded(), (QStringList{"--utf8", "--subject", "S", "--bcc", "a@ex.fr"}));
}

TEST_F(EnvoiMailTest, FailuresAreOnlyAFalseResult) {
    qputenv("FAKE_MAIL_EXIT", "2"); // the mail program refused, or the user closed it
    EXPECT_FALSE(EnvoiMailMAPI("S", "", "", "", "", "x@ex.fr", {}, MAPI_TO));
    qunsetenv("FAKE_MAIL_EXIT");
    QFile::remove(dir_.filePath("args"));
    // Addresses that would be read as an option or carry mailto parameters never reach it.
    EXPECT_FALSE(EnvoiMailMAPI("S", "", "", "", "", "--attach=/etc/passwd", {}, MAPI_TO));
    EXPECT_FALSE(EnvoiMailMAPI("S", "", "", "", "", "x@ex.fr?attach=/etc/passwd", {}, MAPI_TO));
    EXPECT_FALSE(EnvoiMailMAPI("S", "", "", "", "", "mailto:x@ex.fr", {}, MAPI_TO));
    EXPECT_FALSE(EnvoiMailMAPI("S", "", "", "", "", "x@ex.fr", {file("absent.pdf")}, MAPI_TO));
    EXPECT_FALSE(QFile::exists(dir_.filePath("args")));
    // A subject that looks like a shell command stays one argument.
    EXPECT_TRUE(EnvoiMailMAPI("$(touch pwned); `id`", "", "", "", "", "x@ex.fr", {}, MAPI_TO));
    EXPECT_EQ(recorded().value(2), "$(touch pwned); `id`");
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
    // No mail program at all.
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(EnvoiMailMAPI("S", "", "", "", "", "x@ex.fr", {}, MAPI_TO));
}

} // namespace

namespace {

// Records what ChargerMessages asks of the mail data module; its load fails when told.
class FakeMessagerie : public IMessagerieLocale {
public:
    void SetChargement(bool enCours) override { events << (enCours ? "chargement" : "fin"); }
    void ChargerListe(const QString& fichier) override {
        events << QStringLiteral("lire ") + fichier;
        if (echec)
            throw std::runtime_error("messages.dat illisible");
    }
    QStringList events;
    bool echec = false;
};

TEST(ChargerMessages, ReloadsTheWorkFoldersFileWithTheLoadingFlagAroundIt) {
    TempHome home;
    ChargerMessages(); // no mail data module: nothing to do
    FakeMessagerie module;
    ScopedMember messagerie(AppContext.localMail, &module);
    ChargerMessages();
    const QString lire = QStringLiteral("lire ") + WorkFolder::file(QStringLiteral("messages.dat"));
    EXPECT_EQ(module.events, (QStringList{"chargement", lire, "fin"}));
    // A failed read reaches the caller after the flag is cleared.
    module.events.clear();
    module.echec = true;
    EXPECT_THROW(ChargerMessages(), std::runtime_error);
    EXPECT_EQ(module.events, (QStringList{"chargement", lire, "fin"}));
}

} // namespace
