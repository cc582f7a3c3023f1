#include "MessagerieFixture.h"

#include "mail/core/ParamMessagerie.h"
#include "mail/core/RouteMessagerie.h"
#include "platform/data/DbTypes.h"
#include "platform/os/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using MessageSeam::Kind;

// The default mail program: a recording xdg-email first on the PATH.
class ProgrammeMail {
public:
    ProgrammeMail() {
        const QString script = dir_.filePath(QStringLiteral("xdg-email"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$FAKE_MAIL_LOG\"; done\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ancien_ = qgetenv("PATH");
        qputenv("PATH", dir_.path().toUtf8() + ":" + ancien_);
        qputenv("FAKE_MAIL_LOG", dir_.filePath(QStringLiteral("args")).toUtf8());
    }
    ~ProgrammeMail() { qputenv("PATH", ancien_); }
    QStringList appels() const {
        QFile f(dir_.filePath(QStringLiteral("args")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

private:
    QTemporaryDir dir_;
    QByteArray ancien_;
};

void ligneParamMail(int id, const QString& nom) {
    ExecuterSql(
        "INSERT INTO PARAM_MAIL (ID, NAME, ADR_MAIL, SMTP_SERVEUR, USER_NAME_SMTP, PASSWORD_SMTP, PORT_SMTP, "
        "LOGIN_SECURE_SMTP, SSL_SMTP, ENVOI_IMMEDIAT, POP3_SERVEUR, PORT_POP3, COPY_SUR_SERVEUR_POP) "
        "VALUES (:ID, :N, 'contact@lune.fr', 'smtp.lune.fr', 'lune', :P, 587, 'T', 'T', 'F', 'pop.lune.fr', "
        "995, 'T')",
        {{"ID", id}, {"N", nom}, {"P", SecretStore::seal(QStringLiteral("mdp-smtp"))}});
}

struct Route {
    PrincipalTestDatabase base;
    ProgrammeMail programme;
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("FA-0012.pdf"));
    Route() { QFile(pdf).open(QIODevice::WriteOnly); }
    std::shared_ptr<FenetresTest> fenetres = std::make_shared<FenetresTest>();
    TServicesMessagerie services{fenetres};
    MailSortant facture() const {
        MailSortant m;
        m.destinataires = QStringLiteral("client@dupont.fr");
        m.sujet = QStringLiteral("Facture FA-0012");
        m.document = pdf;
        return m;
    }
};

TEST(RouteMessagerie, WithoutAnAccountTheDefaultMailProgramTakesTheMailing) {
    struct Cas {
        const char* nom;
        std::optional<int> id;
        QString nomCompte;
    };
    for (const Cas& c : {Cas{"aucune ligne", std::nullopt, {}}, Cas{"ID 0", 0, QStringLiteral("Lune")},
                         Cas{"ID 1 sans nom", 1, QString()}}) {
        SCOPED_TRACE(c.nom);
        Route r;
        if (c.id)
            ligneParamMail(*c.id, c.nomCompte);
        EXPECT_TRUE(r.services.EnvoyerMail(r.facture()));
        EXPECT_TRUE(r.fenetres->composeur.appels.isEmpty());
        const QStringList appels = r.programme.appels();
        EXPECT_TRUE(appels.contains(QStringLiteral("Facture FA-0012")));
        EXPECT_TRUE(appels.contains(QStringLiteral("client@dupont.fr")));
        EXPECT_FALSE(QFile::exists(TMdMessagerie::FichierMessages()));
    }
}

TEST(RouteMessagerie, WithAnAccountTheComposeWindowWritesTheMailAndTheStoreIsSaved) {
    Route r;
    ligneParamMail(3, QStringLiteral("Atelier Lune"));
    r.fenetres->composeur.resultat = rcBrouillon;
    r.fenetres->composeur.ecrire = [](QByteArray& source) { source += "\r\ncorps\r\n"; };
    EXPECT_TRUE(r.services.EnvoyerMail(r.facture()));
    EXPECT_TRUE(r.programme.appels().isEmpty());
    EXPECT_EQ(r.fenetres->composeur.appels, QStringList{QStringLiteral("document ") + r.pdf});
    // The source handed to the window: the account's sender, the recipients, the subject.
    const Mime::Entete e = Mime::LireEntete(r.fenetres->composeur.sources[0]);
    EXPECT_EQ(e.expediteur.complete(), QStringLiteral("Atelier Lune <contact@lune.fr>"));
    EXPECT_EQ(Mime::JoindreAdresses(e.a), QStringLiteral("client@dupont.fr"));
    EXPECT_EQ(e.sujet, QStringLiteral("Facture FA-0012"));
    const auto disque = Messagerie::surDisque();
    ASSERT_EQ(disque->Count(), 1);
    EXPECT_EQ(disque->Items(0)->Status(), msDraft);
    EXPECT_TRUE(disque->Items(0)->Source().endsWith("corps\r\n"));
    EXPECT_EQ(AppContext.localMail, nullptr); // the module is gone

    // A mailing of clients: every address in blind copy, an HTML body.
    MailSortant mailing;
    mailing.copiesCachees = QStringLiteral("a@client.fr;b@client.fr");
    mailing.sujet = QStringLiteral("Mailing client");
    mailing.lignesHtml = {QStringLiteral("<p>Bonjour</p>")};
    r.fenetres->composeur.resultat = rcAnnule;
    EXPECT_TRUE(r.services.EnvoyerMail(mailing));
    const Mime::Message ecrit = Mime::Lire(r.fenetres->composeur.sources[1]);
    EXPECT_TRUE(ecrit.entete.a.isEmpty());
    EXPECT_EQ(Mime::JoindreAdresses(ecrit.entete.cci), QStringLiteral("a@client.fr, b@client.fr"));
    EXPECT_TRUE(ecrit.aHtml && !ecrit.aTexte);
    EXPECT_EQ(ecrit.html.trimmed(), QStringLiteral("<p>Bonjour</p>"));
}

TEST(RouteMessagerie, AnUnreadableStoreIsToldAndLeftAsItIs) {
    Route r;
    ligneParamMail(1, QStringLiteral("Atelier Lune"));
    QFile f(TMdMessagerie::FichierMessages());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x0E\x01\x06", 3));
    f.close();
    EXPECT_THROW(r.services.EnvoyerMail(r.facture()), EAbort);
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{QStringLiteral("Le fichier des messages est illisible : ") +
                          TMdMessagerie::FichierMessages()});
    QFile relu(TMdMessagerie::FichierMessages());
    relu.open(QIODevice::ReadOnly);
    EXPECT_EQ(relu.readAll(), QByteArray("\x0E\x01\x06", 3));
    EXPECT_TRUE(r.fenetres->composeur.appels.isEmpty());
}

TEST(ComposerMailDocument, WithoutAnAccountIsRefused) {
    Messagerie m;
    m.compte().Name.clear();
    EXPECT_THROW(m.md->ComposerMailDocument(QStringLiteral("a@b.fr"), QStringLiteral("Devis"),
                                            QStringLiteral("/d.pdf")),
                 EAbort);
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{QStringLiteral(
                  "Aucun compte de messagerie n'a été paramétré, Envoi du document par mail impossible.")});
    EXPECT_EQ(m.md->Messages().Count(), 0);
    // With one, cancelling leaves a draft of header lines only.
    m.compte().Name = QStringLiteral("Atelier Lune");
    EXPECT_EQ(m.md->ComposerMailDocument(QStringLiteral("a@b.fr"), QStringLiteral("Devis"),
                                         QStringLiteral("/d.pdf")),
              rcAnnule);
    ASSERT_EQ(m.md->Messages().Count(), 1);
    EXPECT_EQ(m.md->Messages().Items(0)->Status(), msDraft);
    EXPECT_FALSE(m.md->Messages().Items(0)->Source().contains("\r\n\r\n"));
}

TEST(ChargerComptes, TheAccountFileComesFirstThenTheSettingsRow) {
    Messagerie m;
    ligneParamMail(2, QStringLiteral("Lune (base)"));
    TclMailAccounts vide;
    m.md->Compte() = vide;
    m.md->ChargerComptes();
    EXPECT_EQ(m.compte().Name, QStringLiteral("Lune (base)"));
    EXPECT_EQ(m.compte().SMTPPassword, QStringLiteral("mdp-smtp"));
    EXPECT_EQ(m.compte().SMTPPort, 587);
    EXPECT_TRUE(m.compte().SMTPSasl && m.compte().SMTPUseSSL && m.compte().LeaveMessage);
    EXPECT_FALSE(m.compte().SendImmediately);
    EXPECT_EQ(m.compte().POP3Port, 995);

    TclMailAccounts fichier;
    fichier.Name = QStringLiteral("Lune (fichier)");
    fichier.SaveToFile(TMdMessagerie::FichierComptes());
    m.md->ChargerComptes();
    EXPECT_EQ(m.compte().Name, QStringLiteral("Lune (fichier)"));
}

TEST(DossierTempMail, PrivateToTheUserAndRefusedWhenAnotherOwnsIt) {
    TempHome home;
    QTemporaryDir tmp;
    const QByteArray ancien = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    const auto remise = qScopeGuard([&] { qputenv("TMPDIR", ancien); });
    const QString d = DossierTempMail();
    EXPECT_EQ(d, tmp.path() + QStringLiteral("/MailBrevalis/"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(d).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A name already there gets the first free number; a received name loses its folders.
    QFile(d + QStringLiteral("devis.pdf")).open(QIODevice::WriteOnly);
    EXPECT_EQ(NomFichierUnique(QStringLiteral("devis.pdf")), QStringLiteral("devis(1).pdf"));
    EXPECT_EQ(NomPieceSur(QStringLiteral("../../.bashrc")), QStringLiteral("_bashrc"));
    EXPECT_EQ(NomPieceSur(QStringLiteral("C:\\Documents\\photo.png")), QStringLiteral("photo.png"));
    EXPECT_TRUE(NomPieceSur(QStringLiteral("dossier/")).isEmpty());
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(d).constData(), 65534, 65534), 0);
        EXPECT_THROW(DossierTempMail(), EMessagerieFichier);
    }
    QDir(d).removeRecursively();
    ASSERT_TRUE(QFile::link(tmp.path(), d.chopped(1)));
    EXPECT_THROW(DossierTempMail(), EMessagerieFichier);
}

} // namespace
