#pragma once
#include "mail/core/MMessagerie.h"
#include "mail/core/MessageMime.h"
#include "mail/ui/FEnvoiMail_2.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/PrincipalTestDatabase.h"
#include "support/net/TestPki.h"
#include "support/ui/ModalDriver.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

// A database opened as the program opens it, the test authority trusted by the mail client, and
// an attachments folder of the test's own (TMPDIR), so that nothing meets another test's files.
struct FenetresMail {
    PrincipalTestDatabase base;
    QTemporaryDir tmp;
    QByteArray ancienTmp = qgetenv("TMPDIR");

    FenetresMail() {
        TestPki::get(); // made once for the binary, in the temporary folder of the system
        qputenv("TMPDIR", tmp.path().toUtf8());
        UserSettings::open()->setValue(QStringLiteral("Messagerie/FichierCA"), TestPki::get().caFile);
    }
    ~FenetresMail() { qputenv("TMPDIR", ancienTmp); }

    // A file of the test folder with those bytes.
    QString fichier(const QString& nom, const QByteArray& octets) {
        const QString chemin = base.home().root() + u'/' + nom;
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        return chemin;
    }
    static QByteArray image(const char* format, Qt::GlobalColor couleur) {
        QImage im(48, 32, QImage::Format_RGB32);
        im.fill(couleur);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        im.save(&buf, format);
        return b;
    }
    // The PARAM_MAIL row of an account sending through 127.0.0.1 on that port.
    static void compte(int portSmtp, bool envoiImmediat = true) {
        ExecuterSql(
            "INSERT INTO PARAM_MAIL (ID, NAME, ADR_MAIL, SMTP_SERVEUR, USER_NAME_SMTP, PASSWORD_SMTP, "
            "PORT_SMTP, "
            "LOGIN_SECURE_SMTP, SSL_SMTP, ENVOI_IMMEDIAT, POP3_SERVEUR, PORT_POP3, COPY_SUR_SERVEUR_POP, "
            "TIMEOUT) "
            "VALUES (5, 'Atelier Lune', 'contact@lune.fr', '127.0.0.1', 'lune', :P, :PORT, 'T', 'F', :E, "
            "'127.0.0.1', 110, 'T', 60)",
            {{"P", SecretStore::seal(QStringLiteral("mdp-smtp"))},
             {"PORT", portSmtp},
             {"E", envoiImmediat ? QStringLiteral("T") : QStringLiteral("F")}});
    }
    static void client(const QString& code, const QList<std::pair<QString, QString>>& contacts) {
        EcrireClientContacts(code, contacts);
    }
    static std::unique_ptr<TclMailMessageList> surDisque() {
        auto l = std::make_unique<TclMailMessageList>();
        l->LoadFromFile(TMdMessagerie::FichierMessages());
        return l;
    }
};

inline QString sha(const QByteArray& b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

// The compose window being shown.
inline TFrmEnvoiMail* composition(QWidget* w) {
    auto* f = qobject_cast<TFrmEnvoiMail*>(w);
    EXPECT_NE(f, nullptr) << (w ? w->objectName().toStdString() : std::string("aucune fenêtre"));
    return f;
}
