#include "mail/core/ParamMessagerie.h"

#include "common/core/ConfigBDE.h"
#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "mail/core/MessagePersister.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/os/SecretStore.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"

#include <memory>

namespace {

const QString kColonnes = QStringLiteral(
    "ID, NAME, ADR_MAIL, SMTP_SERVEUR, USER_NAME_SMTP, PASSWORD_SMTP, LOGIN_SECURE_SMTP, PORT_SMTP, "
    "SSL_SMTP, "
    "ENVOI_IMMEDIAT, POP3_SERVEUR, USER_NAME_POP3, PASSWORD_POP3, LOGIN_SECURE_POP3, PORT_POP3, SSL_POP3, "
    "COPY_SUR_SERVEUR_POP, TIMEOUT, SSL");

// One provider's published servers and the preset's options.
struct Fournisseur {
    int id;
    const char* mot; // searched in the company's address; none for "Autre"
    const char* smtp;
    int portSmtp;
    bool authSmtp;
    bool sslSmtp;
    const char* pop;
    int portPop;
    bool authPop;
    bool sslPop;
    // Passwords emptied: always, or only when the provider's word is found.
    bool viderPopToujours, viderSmtpToujours;
};

const Fournisseur kFournisseurs[] = {
    {tmGMail, "gmail", "smtp.gmail.com", 465, true, true, "pop.gmail.com", 995, true, true, true, false},
    {tmYahoo, "yahoo", "smtp.mail.yahoo.com", 465, true, true, "pop.mail.yahoo.com", 995, true, true, false,
     true},
    {tmLive, "live", "smtp-mail.outlook.com", 587, true, true, "outlook.office365.com", 995, true, true, true,
     true},
    {tmLaPoste, "laposte", "smtp.laposte.net", 25, false, false, "pop.laposte.net", 110, false, false, true,
     true},
    {tmAutre, nullptr, "", 25, false, false, "", 110, false, false, true, true},
};

const Fournisseur* fournisseur(int id) {
    for (const Fournisseur& f : kFournisseurs)
        if (f.id == id)
            return &f;
    return nullptr;
}

QString tf(bool b) {
    return b ? QStringLiteral("T") : QStringLiteral("F");
}

bool estT(TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsString() == QLatin1String("T");
}

QString texteDe(TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsString();
}

void poser(TDataSet& ds, const char* colonne, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(colonne)).SetValue(valeur);
}

void identite(TDataSet& ligne, const QString& entMail, const QString& entRaisoc) {
    poser(ligne, "NAME", entRaisoc.left(60));
    poser(ligne, "ADR_MAIL", entMail.left(60));
    poser(ligne, "USER_NAME_SMTP", entMail.left(60));
    poser(ligne, "USER_NAME_POP3", entMail.left(60));
}

QString entMail() {
    return ParamEnt ? ParamEnt->EntMail() : QString();
}
QString entRaisoc() {
    return ParamEnt ? ParamEnt->EntRaisoc() : QString();
}

// The servers' trio of one direction: all blank is a question, one or two blank an error.
// The user name and the password are asked for with the server when the server takes them: a
// POP3 server always, an SMTP server when its password authentication is ticked (a relay of the
// local network takes the messages without).
Controle controleServeur(TDataSet& ligne, const char* colServeur, const char* colUser,
                         const QString& motDePasse, bool pop, bool authentification = true) {
    const QString serveur = texteDe(ligne, colServeur);
    const QString user = texteDe(ligne, colUser);
    const QString sens = pop ? QStringLiteral("POP3") : QStringLiteral("SMTP");
    const QString ctrlServeur = pop ? kCtrlServeurPOP : kCtrlServeurSMTP;
    if (Vierge(serveur) && Vierge(user) && Vierge(motDePasse)) {
        const QString constat =
            pop ? QStringLiteral("Vous n'avez pas renseigné les paramètres de réception des "
                                 "messages (serveur POP3)")
                : QStringLiteral("Vous n'avez pas renseigné les paramètres d'envoi des messages "
                                 "(serveur SMTP)");
        if (MessageDlgInfoAsk(constat, kConfirmez))
            return std::nullopt;
        return Refus(QStringList(), kPageServeursMail, ctrlServeur);
    }
    if (Vierge(serveur))
        return Refus(
            QStringLiteral("Le champ Serveur %1 est obligatoire si vous renseignez le nom d'utilisateur "
                           "et/ou le mot de passe")
                .arg(sens),
            kPageServeursMail, ctrlServeur);
    if (!authentification)
        return std::nullopt;
    if (Vierge(user))
        return Refus(
            QStringLiteral("Le champ nom d'utilisateur est obligatoire si vous renseignez le serveur %1 "
                           "et/ou le mot de passe")
                .arg(sens),
            kPageServeursMail, pop ? kCtrlUserPOP : kCtrlUserSMTP);
    if (Vierge(motDePasse))
        return Refus(QStringLiteral("Le champ mot de passe est obligatoire si vous renseignez le serveur %1 "
                                    "et/ou le nom d'utilisateur")
                         .arg(sens),
                     kPageServeursMail, pop ? kCtrlPasswordPOP : kCtrlPasswordSMTP);
    return std::nullopt;
}

int portOu(const QString& texte, int defaut) {
    bool ok = false;
    const int p = texte.trimmed().toInt(&ok);
    return ok ? p : defaut;
}

std::unique_ptr<TSQuery> ligneParamMail() {
    std::unique_ptr<TSQuery> q(
        CreerRequete(nullptr, "QrParamMail",
                     QStringLiteral("SELECT ") + kColonnes + QStringLiteral(" FROM PARAM_MAIL ORDER BY ID")));
    q->Open();
    return q;
}

} // namespace

QString LibelleTypeMessagerie(int id) {
    switch (id) {
    case tmProgrammeMail:
        return QStringLiteral("MS-Outlook / Windows Mail / Thunderbird");
    case tmGMail:
        return QStringLiteral("GMail");
    case tmYahoo:
        return QStringLiteral("Yahoo");
    case tmLive:
        return QStringLiteral("Live");
    case tmLaPoste:
        return QStringLiteral("La Poste (laposte.net)");
    case tmAutre:
        return QStringLiteral("Autre (Orange, Free, SFR, Bouygues Telecom...)");
    default:
        return {};
    }
}

EffetChoix ParametresFournisseur(TDataSet& ligne, int id, const QString& adresseEntreprise,
                                 const QString& raisonSociale) {
    EffetChoix effet;
    poser(ligne, "ID", id);
    poser(ligne, "ENVOI_IMMEDIAT", QStringLiteral("T"));
    poser(ligne, "COPY_SUR_SERVEUR_POP", QStringLiteral("T"));
    poser(ligne, "TIMEOUT", 60);
    const Fournisseur* f = fournisseur(id);
    if (!f) { // the desktop mail program: nothing of an account is kept
        for (const char* c : {"NAME", "ADR_MAIL", "USER_NAME_SMTP", "USER_NAME_POP3", "PASSWORD_SMTP",
                              "PASSWORD_POP3", "SMTP_SERVEUR", "POP3_SERVEUR"})
            poser(ligne, c, QString());
        for (const char* c : {"LOGIN_SECURE_SMTP", "SSL_SMTP", "LOGIN_SECURE_POP3", "SSL_POP3"})
            poser(ligne, c, QStringLiteral("F"));
        poser(ligne, "ID", tmProgrammeMail);
        poser(ligne, "PORT_SMTP", 25);
        poser(ligne, "PORT_POP3", 110);
        effet.viderMotDePassePop = effet.viderMotDePasseSmtp = true;
        return effet;
    }
    const bool trouve = !f->mot || adresseEntreprise.contains(QLatin1String(f->mot), Qt::CaseInsensitive);
    if (trouve)
        identite(ligne, adresseEntreprise, raisonSociale);
    poser(ligne, "SMTP_SERVEUR", QString::fromLatin1(f->smtp));
    poser(ligne, "PORT_SMTP", f->portSmtp);
    poser(ligne, "LOGIN_SECURE_SMTP", tf(f->authSmtp));
    poser(ligne, "SSL_SMTP", tf(f->sslSmtp));
    poser(ligne, "POP3_SERVEUR", QString::fromLatin1(f->pop));
    poser(ligne, "PORT_POP3", f->portPop);
    poser(ligne, "LOGIN_SECURE_POP3", tf(f->authPop));
    poser(ligne, "SSL_POP3", tf(f->sslPop));
    effet.viderMotDePassePop = f->viderPopToujours || trouve;
    effet.viderMotDePasseSmtp = f->viderSmtpToujours || trouve;
    if (effet.viderMotDePassePop)
        poser(ligne, "PASSWORD_POP3", QString());
    if (effet.viderMotDePasseSmtp)
        poser(ligne, "PASSWORD_SMTP", QString());
    return effet;
}

// --- the dialog's module

TMdParamMessagerie::TMdParamMessagerie(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdParamMessagerie"));
    TblParamMail = CreerRequeteCache(
        this, "TblParamMail", QStringLiteral("SELECT ") + kColonnes + QStringLiteral(" FROM PARAM_MAIL"),
        "PARAM_MAIL", "ID");
}

EffetChoix TMdParamMessagerie::Ouvrir() {
    TblParamMail->Close();
    TblParamMail->Open();
    nouvelle_ = TblParamMail->IsEmpty();
    if (!nouvelle_) {
        TblParamMail->Edit();
        return {};
    }
    TblParamMail->Append();
    const QString mail = entMail();
    int id = tmAutre;
    for (const auto& [mot, choix] : {std::pair{"gmail", tmGMail}, std::pair{"yahoo", tmYahoo},
                                     std::pair{"laposte", tmLaPoste}, std::pair{"live", tmLive}}) {
        if (mail.contains(QLatin1String(mot), Qt::CaseInsensitive)) {
            id = choix;
            break;
        }
    }
    poser(*TblParamMail, "SSL", QStringLiteral("F"));
    identite(*TblParamMail, mail, entRaisoc());
    return ParametresFournisseur(*TblParamMail, id, mail, entRaisoc());
}

EffetChoix TMdParamMessagerie::AppliquerChoix(int id) {
    if (TblParamMail->State() == TDataSetState::dsBrowse)
        TblParamMail->Edit();
    return ParametresFournisseur(*TblParamMail, id, entMail(), entRaisoc());
}

Controle TMdParamMessagerie::ControlerCompte(const QString& motDePassePop, const QString& motDePasseSmtp) {
    TDataSet& ligne = *TblParamMail;
    if (ligne.FieldByName(QStringLiteral("ID")).AsInteger() == tmProgrammeMail)
        return std::nullopt;
    if (auto c = ChampTexteRequis(ligne.FieldByName(QStringLiteral("NAME")), kPageGeneralMail, kCtrlNomMail))
        return c;
    if (auto c =
            ChampTexteRequis(ligne.FieldByName(QStringLiteral("ADR_MAIL")), kPageGeneralMail, kCtrlAdrMail))
        return c;
    if (auto c = controleServeur(ligne, "POP3_SERVEUR", "USER_NAME_POP3", motDePassePop, true))
        return c;
    if (auto c = controleServeur(ligne, "SMTP_SERVEUR", "USER_NAME_SMTP", motDePasseSmtp, false,
                                 texteDe(ligne, "LOGIN_SECURE_SMTP") == QLatin1String("T")))
        return c;
    if (auto c =
            ChampNumRequis(ligne.FieldByName(QStringLiteral("PORT_POP3")), kPageAvanceMail, kCtrlPortPOP))
        return c;
    if (auto c =
            ChampNumRequis(ligne.FieldByName(QStringLiteral("PORT_SMTP")), kPageAvanceMail, kCtrlPortSMTP))
        return c;
    return std::nullopt;
}

void TMdParamMessagerie::Enregistrer(const QString& motDePassePop, const QString& motDePasseSmtp) {
    TDataSet& ligne = *TblParamMail;
    if (ligne.State() == TDataSetState::dsBrowse)
        ligne.Edit();
    poser(ligne, "PASSWORD_POP3", SecretStore::seal(motDePassePop));
    poser(ligne, "PASSWORD_SMTP", SecretStore::seal(motDePasseSmtp));
    ligne.Post();
    auto* db = dynamic_cast<TSDataBase*>(Session::FindDatabase(kNomBasePrincipale));
    if (!db)
        throw EDatabaseError(QStringLiteral("La base de données n'est pas ouverte"));
    try {
        if (!::Enregistrer(*db, {TblParamMail}))
            throw EAbort();
    } catch (...) {
        ligne.Edit();
        throw;
    }
    nouvelle_ = false;
}

void TMdParamMessagerie::Annuler() {
    ::Annuler({TblParamMail});
}

QString TMdParamMessagerie::MotDePassePop() const {
    return OuvrirMotDePasse(texteDe(*TblParamMail, "PASSWORD_POP3"));
}

QString TMdParamMessagerie::MotDePasseSmtp() const {
    return OuvrirMotDePasse(texteDe(*TblParamMail, "PASSWORD_SMTP"));
}

// --- the account

void EnregistrerCompte(const SaisieCompte& s, TclMailAccounts& compte) {
    compte.Name = s.nom;
    compte.EMail = s.adresse;
    compte.POP3Server = s.serveurPop;
    compte.POP3User = s.utilisateurPop;
    compte.POP3Password = s.motDePassePop;
    compte.SMTPServer = s.serveurSmtp;
    compte.SMTPUser = s.utilisateurSmtp;
    compte.SMTPPassword = s.motDePasseSmtp;
    compte.POP3Sasl = s.authPop;
    compte.SMTPSasl = s.authSmtp;
    compte.POP3Port = portOu(s.portPop, 110);
    compte.SMTPPort = portOu(s.portSmtp, 25);
    compte.POP3UseSSL = s.sslPop;
    compte.SMTPUseSSL = s.sslSmtp;
    compte.LeaveMessage = s.copieServeur;
    compte.SendImmediately = s.envoiImmediat;
    compte.TimeOut = 60;
}

void CompteDepuisParamMail(TclMailAccounts& compte) {
    const auto q = ligneParamMail();
    if (q->IsEmpty())
        return;
    TDataSet& l = *q;
    SaisieCompte s;
    s.nom = texteDe(l, "NAME");
    s.adresse = texteDe(l, "ADR_MAIL");
    s.serveurPop = texteDe(l, "POP3_SERVEUR");
    s.utilisateurPop = texteDe(l, "USER_NAME_POP3");
    s.motDePassePop = OuvrirMotDePasse(texteDe(l, "PASSWORD_POP3"));
    s.portPop = texteDe(l, "PORT_POP3");
    s.serveurSmtp = texteDe(l, "SMTP_SERVEUR");
    s.utilisateurSmtp = texteDe(l, "USER_NAME_SMTP");
    s.motDePasseSmtp = OuvrirMotDePasse(texteDe(l, "PASSWORD_SMTP"));
    s.portSmtp = texteDe(l, "PORT_SMTP");
    s.authPop = estT(l, "LOGIN_SECURE_POP3");
    s.authSmtp = estT(l, "LOGIN_SECURE_SMTP");
    s.sslPop = estT(l, "SSL_POP3");
    s.sslSmtp = estT(l, "SSL_SMTP");
    s.copieServeur = estT(l, "COPY_SUR_SERVEUR_POP");
    s.envoiImmediat = texteDe(l, "ENVOI_IMMEDIAT") != QLatin1String("F");
    EnregistrerCompte(s, compte);
}

int TypeMessagerieParametre() {
    const auto q = ligneParamMail();
    return q->IsEmpty() ? tmProgrammeMail : q->FieldByName(QStringLiteral("ID")).AsInteger();
}
