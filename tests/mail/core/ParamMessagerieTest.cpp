#include "mail/core/ParamMessagerie.h"
#include "common/core/QrSigma.h"
#include "mail/core/MessagePersister.h"
#include "platform/data/Field.h"
#include "settings/objects/TEntreprise.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/PrincipalTestDatabase.h"

#include <gtest/gtest.h>

namespace {

QString champ(TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsString();
}

struct Compte {
    PrincipalTestDatabase base;
    TMdParamMessagerie md;
    void entreprise(const QString& mail) {
        ParamEnt->SetEntMail(mail);
        ParamEnt->SetEntRaisoc(QStringLiteral("Atelier Lune"));
    }
};

TEST(ParamMessagerie, ANewRowTakesTheProviderItsCompanyAddressNames) {
    Compte c;
    c.entreprise(QStringLiteral("LUNE@YAHOO.FR"));
    const EffetChoix effet = c.md.Ouvrir();
    EXPECT_TRUE(c.md.Nouvelle());
    TDataSet& l = *c.md.TblParamMail;
    EXPECT_EQ(champ(l, "ID"), QStringLiteral("2"));
    EXPECT_EQ(champ(l, "PORT_SMTP"), QStringLiteral("465"));
    EXPECT_EQ(champ(l, "NAME"), QStringLiteral("Atelier Lune"));
    EXPECT_EQ(champ(l, "USER_NAME_POP3"), QStringLiteral("LUNE@YAHOO.FR"));
    EXPECT_EQ(champ(l, "SMTP_SERVEUR"), QStringLiteral("smtp.mail.yahoo.com"));
    EXPECT_TRUE(effet.viderMotDePassePop && effet.viderMotDePasseSmtp);
}

TEST(ParamMessagerie, PresetsAndTheDesktopChoice) {
    struct Cas {
        int id;
        QString mailEntreprise;
        QString serveurSmtp, portSmtp, securiseSmtp, nom;
        bool viderPop, viderSmtp;
    };
    const Cas cas[] = {
        {tmGMail, QStringLiteral("a@gmail.com"), "smtp.gmail.com", "465", "T", "Atelier Lune", true, true},
        {tmGMail, QStringLiteral("a@orange.fr"), "smtp.gmail.com", "465", "T", "", true, false},
        {tmYahoo, QStringLiteral("a@orange.fr"), "smtp.mail.yahoo.com", "465", "T", "", false, true},
        {tmLive, QStringLiteral("a@live.fr"), "smtp-mail.outlook.com", "587", "T", "Atelier Lune", true,
         true},
        {tmLaPoste, QStringLiteral("a@laposte.net"), "smtp.laposte.net", "25", "F", "Atelier Lune", true,
         true},
        {tmAutre, QStringLiteral("a@orange.fr"), "", "25", "F", "Atelier Lune", true, true},
        {tmProgrammeMail, QStringLiteral("a@gmail.com"), "", "25", "F", "", true, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.id);
        Compte c;
        c.entreprise(k.mailEntreprise);
        c.md.Ouvrir();
        TDataSet& l = *c.md.TblParamMail;
        l.FieldByName(QStringLiteral("NAME")).SetValue(QString());
        const EffetChoix e = c.md.AppliquerChoix(k.id);
        EXPECT_EQ(champ(l, "ID"), QString::number(k.id));
        EXPECT_EQ(champ(l, "SMTP_SERVEUR"), k.serveurSmtp);
        EXPECT_EQ(champ(l, "PORT_SMTP"), k.portSmtp);
        EXPECT_EQ(champ(l, "SSL_SMTP"), k.securiseSmtp);
        EXPECT_EQ(champ(l, "NAME"), k.nom);
        EXPECT_EQ(champ(l, "ENVOI_IMMEDIAT"), QStringLiteral("T"));
        EXPECT_EQ(champ(l, "TIMEOUT"), QStringLiteral("60"));
        EXPECT_EQ(e.viderMotDePassePop, k.viderPop);
        EXPECT_EQ(e.viderMotDePasseSmtp, k.viderSmtp);
    }
}

TEST(ParamMessagerie, ReopeningShowsWhatWasSavedAndThePasswordsAreSealed) {
    Compte c;
    c.entreprise(QStringLiteral("lune@gmail.com"));
    c.md.Ouvrir();
    TDataSet& l = *c.md.TblParamMail;
    l.FieldByName(QStringLiteral("SMTP_SERVEUR")).SetValue(QStringLiteral("smtp.lune.fr"));
    l.FieldByName(QStringLiteral("PORT_SMTP")).SetValue(2525);
    c.md.Enregistrer(QStringLiteral("mdp-pop"), QStringLiteral("mdp-smtp"));
    EXPECT_TRUE(
        ValeurSql("SELECT PASSWORD_SMTP FROM PARAM_MAIL").toString().startsWith(QStringLiteral("sb1:")));

    TMdParamMessagerie autre;
    const EffetChoix e = autre.Ouvrir();
    EXPECT_FALSE(autre.Nouvelle());
    EXPECT_FALSE(e.viderMotDePassePop || e.viderMotDePasseSmtp);
    EXPECT_EQ(champ(*autre.TblParamMail, "SMTP_SERVEUR"), QStringLiteral("smtp.lune.fr"));
    EXPECT_EQ(champ(*autre.TblParamMail, "PORT_SMTP"), QStringLiteral("2525"));
    EXPECT_EQ(autre.MotDePasseSmtp(), QStringLiteral("mdp-smtp"));
    EXPECT_EQ(autre.MotDePassePop(), QStringLiteral("mdp-pop"));

    // The account of the mailings reads the same row.
    TclMailAccounts compte;
    CompteDepuisParamMail(compte);
    EXPECT_EQ(compte.SMTPServer, QStringLiteral("smtp.lune.fr"));
    EXPECT_EQ(compte.SMTPPassword, QStringLiteral("mdp-smtp"));
    EXPECT_EQ(TypeMessagerieParametre(), tmGMail);
}

TEST(ParamMessagerie, ThePortsOfTheAccountAreNumbersOrTheirDefaults) {
    SaisieCompte s;
    s.portPop = QStringLiteral("abc");
    s.portSmtp = QStringLiteral(" ");
    TclMailAccounts compte;
    compte.TimeOut = 5;
    EnregistrerCompte(s, compte);
    EXPECT_EQ(compte.POP3Port, 110);
    EXPECT_EQ(compte.SMTPPort, 25);
    EXPECT_EQ(compte.TimeOut, 60);
    s.portPop = QStringLiteral("995");
    EnregistrerCompte(s, compte);
    EXPECT_EQ(compte.POP3Port, 995);
}

// An SMTP server without password authentication (a relay of the local network) needs neither
// user name nor password; with it ticked, both are asked for; POP3 always asks for them.
TEST(ParamMessagerie, TheSmtpPasswordIsAskedForOnlyWithItsAuthentication) {
    struct Cas {
        const char* nom;
        const char* authentification;
        const char* userSmtp;
        const char* motDePasseSmtp;
        QString refus; // empty: accepted
    };
    const Cas cas[] = {
        {"relay without authentication", "F", "", "", {}},
        {"authentication, no password", "T", "lune", "",
         "Le champ mot de passe est obligatoire si vous renseignez le serveur SMTP et/ou le nom "
         "d'utilisateur"},
        {"authentication, no user", "T", "", "secret",
         "Le champ nom d'utilisateur est obligatoire si vous renseignez le serveur SMTP et/ou le mot de "
         "passe"},
        {"authentication with both", "T", "lune", "secret", {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Compte c;
        c.entreprise(QStringLiteral("lune@orange.fr"));
        c.md.Ouvrir();
        c.md.AppliquerChoix(tmAutre);
        TDataSet& l = *c.md.TblParamMail;
        for (const auto& [colonne, valeur] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"ADR_MAIL", "lune@orange.fr"},
                 {"POP3_SERVEUR", "pop.lune.lan"},
                 {"USER_NAME_POP3", "lune"},
                 {"SMTP_SERVEUR", "relais.lune.lan"},
                 {"USER_NAME_SMTP", k.userSmtp},
                 {"LOGIN_SECURE_SMTP", k.authentification}})
            l.FieldByName(QString::fromLatin1(colonne)).SetValue(QString::fromLatin1(valeur));
        const Controle r =
            c.md.ControlerCompte(QStringLiteral("mdp-pop"), QString::fromLatin1(k.motDePasseSmtp));
        EXPECT_EQ(r ? r->messages.join(' ') : QString(), k.refus);
    }
    // the incoming server keeps asking for its password
    Compte c;
    c.entreprise(QStringLiteral("lune@orange.fr"));
    c.md.Ouvrir();
    c.md.AppliquerChoix(tmAutre);
    TDataSet& l = *c.md.TblParamMail;
    l.FieldByName(QStringLiteral("ADR_MAIL")).SetValue(QStringLiteral("lune@orange.fr"));
    l.FieldByName(QStringLiteral("POP3_SERVEUR")).SetValue(QStringLiteral("pop.lune.lan"));
    l.FieldByName(QStringLiteral("USER_NAME_POP3")).SetValue(QStringLiteral("lune"));
    const Controle r = c.md.ControlerCompte(QString(), QString());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->messages.join(' '), "Le champ mot de passe est obligatoire si vous renseignez le serveur "
                                     "POP3 et/ou le nom d'utilisateur");
}

} // namespace
