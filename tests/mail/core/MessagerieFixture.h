#pragma once
#include "mail/core/FenetresMessagerie.h"
#include "mail/core/MMessagerie.h"
#include "mail/core/MessageMime.h"
#include "platform/os/WorkFolder.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/PrincipalTestDatabase.h"
#include "support/net/ServeursMail.h"
#include "support/net/TestPki.h"

#include <QSettings>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

inline const QString kVerifiez =
    QStringLiteral("\r\n Veuillez vérifier votre paramétrage ou votre connexion internet");

// The wait window as the mail data module drives it: what it was told, and a hook on the bar.
struct AttenteTest : IAttenteMessage {
    QStringList journal;
    std::function<void(int)> surProgression;
    void AfficherReception(int n) override { journal << QStringLiteral("reception %1").arg(n); }
    void AfficherEnvoi(int n) override { journal << QStringLiteral("envoi %1").arg(n); }
    void Progression(int p) override {
        journal << QStringLiteral("%1%").arg(p);
        if (surProgression)
            surProgression(p);
    }
    void Reinitialiser() override { journal << QStringLiteral("0%"); }
    void Masquer() override {}
};

// The compose window replaced by a script: the result it gives and what it writes.
struct ComposeurTest : IComposeurMail {
    int resultat = rcAnnule;
    std::function<void(QByteArray&)> ecrire; // rewrites the source (send or keep)
    QStringList appels;
    QList<QByteArray> sources;
    int NouveauMessageDocument(QByteArray& source, const QString& document, bool, int, int) override {
        appels << QStringLiteral("document ") + document;
        return faire(source);
    }
    int ComposerMessage(QByteArray& source, int mode, const QString& adresse, int, int) override {
        appels << QStringLiteral("composer %1 %2").arg(mode).arg(adresse);
        return faire(source);
    }
    void VisualiserMessage(const QByteArray& source) override {
        appels << QStringLiteral("visualiser");
        sources << source;
    }
    int faire(QByteArray& source) {
        sources << source;
        if (resultat != rcAnnule && ecrire)
            ecrire(source);
        return resultat;
    }
};

struct FenetresTest : IFenetresMessagerie {
    AttenteTest* attente = nullptr; // owned by the module
    ComposeurTest composeur;
    std::unique_ptr<IAttenteMessage> CreerAttente() override {
        auto a = std::make_unique<AttenteTest>();
        attente = a.get();
        return a;
    }
    IComposeurMail& Composeur() override { return composeur; }
    bool ChoixAdrMail(QString&, TDataSet&) override { return false; }
    bool ChoixAdrMailFou(QString&, TDataSet&) override { return false; }
};

// A mail data module on a real database, its account pointed at servers on 127.0.0.1 whose
// certificates the test authority signs (the only authority the mail client trusts here).
struct Messagerie {
    PrincipalTestDatabase base;
    FenetresTest fenetres;
    std::unique_ptr<TMdMessagerie> md;

    Messagerie() {
        UserSettings::open()->setValue(QStringLiteral("Messagerie/FichierCA"), TestPki::get().caFile);
        md = std::make_unique<TMdMessagerie>(&fenetres);
        TclMailAccounts& c = md->Compte();
        c.Name = QStringLiteral("Atelier Lune");
        c.EMail = QStringLiteral("contact@lune.fr");
        c.SMTPServer = QStringLiteral("127.0.0.1");
        c.POP3Server = QStringLiteral("127.0.0.1");
        c.TimeOut = 10;
    }
    TclMailAccounts& compte() { return md->Compte(); }
    void versSmtp(const ServeurSmtp& s, bool sasl = false, const QString& mdp = {}) {
        compte().SMTPPort = s.port();
        compte().SMTPSasl = sasl;
        compte().SMTPUser = QStringLiteral("lune");
        compte().SMTPPassword = mdp;
    }
    void versPop(const ServeurPop3& s, bool securise = false,
                 const QString& mdp = ServeurPop3::motDePasse()) {
        compte().POP3Port = securise ? s.portSecurise() : s.port();
        compte().POP3UseSSL = securise;
        compte().POP3User = ServeurPop3::utilisateur();
        compte().POP3Password = mdp;
    }

    // A message of the store, as the compose window would have written it.
    TclMailMessageItem* message(const QString& a, const QString& sujet,
                                TclMailMessageStatus statut = msOutbox, const QString& cc = {},
                                const QString& cci = {}) {
        Mime::Construction c;
        c.entete.expediteur = {compte().Name, compte().EMail};
        c.entete.a = Mime::ParserAdresses(a);
        c.entete.cc = Mime::ParserAdresses(cc);
        c.entete.cci = Mime::ParserAdresses(cci);
        c.entete.sujet = sujet;
        c.texte = QStringLiteral("Bonjour,\n\nVeuillez trouver ci-joint votre facture.\n");
        c.html = QStringLiteral("<p>Bonjour,</p><p>Veuillez trouver ci-joint votre facture.</p>");
        TclMailMessageItem* m = md->Messages().Add();
        m->SetMailMessage(Mime::Construire(c));
        m->SetStatus(statut);
        return m;
    }

    // The store as saved in the work folder.
    static std::unique_ptr<TclMailMessageList> surDisque() {
        auto l = std::make_unique<TclMailMessageList>();
        l->LoadFromFile(TMdMessagerie::FichierMessages());
        return l;
    }

    // A client with contacts (name, address).
    static void client(const QString& code, const QList<std::pair<QString, QString>>& contacts) {
        EcrireClientContacts(code, contacts);
    }
};
