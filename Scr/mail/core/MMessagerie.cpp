#include "mail/core/MMessagerie.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "mail/core/ParamMessagerie.h"
#include "platform/context/ApplicationContext.h"
#include "platform/core/DatePicture.h"
#include "platform/data/Database.h"
#include "platform/data/DbValues.h"
#include "platform/net/MailTransport.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ComposantsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <chrono>
#include <cmath>
#include <thread>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kVerifiezParametrage =
    QStringLiteral(" Veuillez vérifier votre paramétrage ou votre connexion internet");
const QString kSqlContact = QStringLiteral(
    "SELECT CLI_CODE FROM CONTACT_CLIENT WHERE LOWER(CLI_MAIL) = LOWER(:CLI_MAIL) ORDER BY CLI_CODE");
const QString kSqlInsertionHistorique =
    QStringLiteral("INSERT INTO MAIL_CLIENT (CLI_CODE, DATE_MAIL, FROM_MAIL, SUBJECT, RECEPT, MESSAGE_ID) "
                   "VALUES (:CLI_CODE, :DATE_MAIL, :FROM_MAIL, :SUBJECT, :RECEPT, 0)");

// A blocking transfer runs on a worker while the window thread keeps its windows alive (the wait
// window's "Arrêter"); without an event loop to keep, it runs in place.
void surTravailleur(const std::function<void()>& travail) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        travail();
        return;
    }
    std::exception_ptr erreur;
    std::atomic<bool> fini{false};
    std::thread t([&] {
        try {
            travail();
        } catch (...) {
            erreur = std::current_exception();
        }
        fini = true;
    });
    while (!fini) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    t.join();
    if (erreur)
        std::rethrow_exception(erreur);
}

// The authorities the mail servers' certificates are checked against: the system's, unless the
// user settings name a bundle of their own (a company server under a private authority).
MailTransport::Options optionsTransport(const TclMailAccounts& compte) {
    MailTransport::Options o;
    o.timeoutSec = compte.TimeOut > 0 ? compte.TimeOut : 60;
    const auto reglages = UserSettings::open();
    o.caFile = reglages->value(QStringLiteral("Messagerie/FichierCA")).toString();
    return o;
}

// The account's outgoing (SMTP) or incoming (POP3) server; SMTPSasl rules the login of every
// send, POP3 always logs in.
MailTransport::Serveur serveur(const TclMailAccounts& c, bool pop) {
    MailTransport::Serveur s;
    s.hote = pop ? c.POP3Server : c.SMTPServer;
    s.port = pop ? c.POP3Port : c.SMTPPort;
    s.securise = pop ? c.POP3UseSSL : c.SMTPUseSSL;
    s.authentifier = pop || c.SMTPSasl;
    s.utilisateur = pop ? c.POP3User : c.SMTPUser;
    s.motDePasse = pop ? c.POP3Password : c.SMTPPassword;
    return s;
}

int pourcentage(int i, int n) {
    return n <= 1 ? 100 : int(std::lround(double(i) * 100.0 / double(n - 1)));
}

// The envelope of a stored message: the sender's and every recipient's bare address.
struct Enveloppe {
    QString expediteur;
    QStringList destinataires;
};
Enveloppe enveloppe(const Mime::Entete& e) {
    Enveloppe env;
    env.expediteur = e.expediteur.adresse;
    for (const Mime::Adresses* liste : {&e.a, &e.cc, &e.cci})
        for (const Mime::Adresse& a : *liste)
            if (!a.adresse.isEmpty())
                env.destinataires << a.adresse;
    return env;
}

void masquer(IAttenteMessage* attente) {
    if (attente)
        attente->Masquer();
}

TSDataBase& basePrincipale() {
    auto* db = dynamic_cast<TSDataBase*>(Session::FindDatabase(kNomBasePrincipale));
    if (!db)
        throw EDatabaseError(QStringLiteral("La base de données n'est pas ouverte"));
    return *db;
}

QString texteErreurBase(const std::exception& e) {
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString TexteErreurTransfert(const MailTransport::Error& erreur, bool pop) {
    using MailTransport::Cause;
    QString cause;
    switch (erreur.cause()) {
    case Cause::HoteInconnu:
        return pop ? QStringLiteral(
                         "Veuillez vérifier le nom de votre serveur POP ou votre connexion internet")
                   : QStringLiteral(
                         "Veuillez vérifier le nom de votre serveur SMTP ou votre connexion internet");
    case Cause::AuthRefusee:
        return pop ? QStringLiteral(
                         "Nom d'utilisateur ou mot de passe incorrect, réception de vos messages non "
                         "autorisée")
                   : QStringLiteral(
                         "Nom d'utilisateur ou mot de passe incorrect, envoi de vos messages non autorisé");
    case Cause::Certificat:
        cause = QStringLiteral("Le certificat du serveur n'a pas pu être vérifié");
        break;
    case Cause::ConnexionImpossible:
        cause = QStringLiteral("Connexion au serveur impossible");
        break;
    case Cause::DelaiDepasse:
        cause = QStringLiteral("Le serveur ne répond pas");
        break;
    case Cause::EchecTls:
        cause = QStringLiteral("La connexion sécurisée au serveur n'a pas pu être établie");
        break;
    case Cause::TlsAbsent:
        cause = QStringLiteral(
            "Le serveur ne propose pas de connexion sécurisée, le mot de passe n'a pas été envoyé");
        break;
    case Cause::Refus:
        cause = (pop ? QStringLiteral("Le serveur a refusé la demande : ")
                     : QStringLiteral("Le serveur a refusé le message : ")) +
                erreur.reponse();
        break;
    case Cause::Autre:
        cause = QStringLiteral("La communication avec le serveur a échoué");
        break;
    }
    return cause + QStringLiteral("\r\n") + kVerifiezParametrage;
}

// --- the attachments folder

QString DossierTempMail() {
    QString dossier = QDir::tempPath();
    if (!dossier.endsWith(u'/'))
        dossier += u'/';
    dossier += QStringLiteral("MailBrevalis/");
    const QString chemin = dossier.chopped(1);
    const QFileInfo info(chemin);
    if (info.isSymLink())
        throw EMessagerieFichier(QStringLiteral("Le dossier temporaire de la messagerie ") + chemin +
                                 QStringLiteral(" est un lien : il n'est pas utilisé"));
#ifndef Q_OS_WIN
    const QByteArray natif = QFile::encodeName(chemin);
    if (!info.exists() && ::mkdir(natif.constData(), 0700) != 0 && !QFileInfo::exists(chemin))
        throw EMessagerieFichier(
            QStringLiteral("Impossible de créer le dossier temporaire de la messagerie ") + chemin);
    struct stat st {};
    if (::lstat(natif.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EMessagerieFichier(QStringLiteral("Le dossier temporaire de la messagerie ") + chemin +
                                 QStringLiteral(" n'est pas un dossier"));
    if (st.st_uid != ::geteuid())
        throw EMessagerieFichier(QStringLiteral("Le dossier temporaire de la messagerie ") + chemin +
                                 QStringLiteral(" appartient à un autre utilisateur : il n'est pas utilisé"));
    if ((st.st_mode & 077) != 0)
        ::chmod(natif.constData(), 0700);
#else
    QDir().mkpath(chemin);
#endif
    return dossier;
}

QString NomFichierUnique(const QString& nom) {
    return QFileInfo(NomFichierUnique(DossierTempMail(), nom, false)).fileName();
}

QString NomPieceSur(const QString& nom) {
    QString n = nom;
    const qsizetype barre = std::max(n.lastIndexOf(u'/'), n.lastIndexOf(u'\\'));
    if (barre >= 0)
        n = n.mid(barre + 1);
    n = NomFichierSur(n.trimmed());
    if (n == QLatin1String("_") || n.trimmed().isEmpty())
        return {};
    return n;
}

// --- the module

TMdMessagerie::TMdMessagerie(IFenetresMessagerie* fenetres, QObject* parent)
    : QObject(parent), fenetres_(fenetres) {
    setObjectName(QStringLiteral("MdMessagerie"));
    TblContactCli = CreerRequete(this, "TblContactCli", kSqlContact);
    TblMailClient = CreerRequete(this, "TblMailClient", kSqlInsertionHistorique);
    if (fenetres_)
        attente_ = fenetres_->CreerAttente();
    if (attente_)
        attente_->OnStop = [this] { ArreterEnvoi(); };
    precedent_ = std::exchange(AppContext.localMail, this);
}

TMdMessagerie::~TMdMessagerie() {
    if (AppContext.localMail == this)
        AppContext.localMail = precedent_;
    messages_.OnChange = nullptr;
}

QString TMdMessagerie::FichierMessages() {
    return WorkFolder::file(QStringLiteral("messages.dat"));
}

QString TMdMessagerie::FichierComptes() {
    return WorkFolder::file(QStringLiteral("accounts.dat"));
}

void TMdMessagerie::SauverMessages() {
    messages_.SaveToFile(FichierMessages());
}

void TMdMessagerie::SauverComptes() {
    compte_.SaveToFile(FichierComptes());
}

void TMdMessagerie::ChargerListe(const QString& fichier) {
    messages_.LoadFromFile(fichier);
}

void TMdMessagerie::ChargerComptes() {
    if (QFileInfo::exists(FichierComptes()))
        compte_.LoadFromFile(FichierComptes());
    else
        CompteDepuisParamMail(compte_);
}

// --- showing

void TMdMessagerie::AfficherMessages() {
    if (!boite_)
        return;
    for (int i = 0; i < messages_.Count(); ++i)
        AfficherUnMessage(messages_.Items(i));
}

void TMdMessagerie::AfficherDossier(TclMailMessageStatus dossier) {
    if (!boite_)
        return;
    boite_->SuspendreListe(true);
    const auto reprise = qScopeGuard([this] { boite_->SuspendreListe(false); });
    boite_->ViderListe();
    for (int i = 0; i < messages_.Count(); ++i)
        if (messages_.Items(i)->Status() == dossier)
            AfficherUnMessage(messages_.Items(i));
}

void TMdMessagerie::AfficherUnMessage(TclMailMessageItem* message) {
    if (!boite_ || !message)
        return;
    const int priorite = message->Priority();
    const int icone = priorite == Mime::PrioriteHaute ? 1 : priorite == Mime::PrioriteBasse ? 2 : -1;
    boite_->AjouterLigne(message, message->From(), message->Subject(), core::dateTimeText(message->Date()),
                         icone);
}

// --- writing

int TMdMessagerie::resultatComposition(TclMailMessageItem* message, int resultat) {
    if (resultat == rcEnvoyer)
        EnvoyerMessage(message);
    else if (resultat == rcBrouillon && boite_)
        boite_->SelectionnerDossier(msDraft);
    return resultat;
}

int TMdMessagerie::ComposerMailDocument(const QString& destinataires, const QString& sujet,
                                        const QString& document) {
    if (compte_.Name.isEmpty()) {
        MessageDlgErreur(QStringLiteral(
            "Aucun compte de messagerie n'a été paramétré, Envoi du document par mail impossible."));
        throw EAbort();
    }
    TclMailMessageItem* message = messages_.Add();
    Mime::Entete e;
    e.expediteur = {compte_.Name, compte_.EMail};
    e.sujet = sujet;
    e.a = Mime::ParserAdresses(destinataires);
    QByteArray source = Mime::ConstruireEntete(e);
    message->SetMailMessage(source);
    const int resultat = fenetres_ ? fenetres_->Composeur().NouveauMessageDocument(
                                         source, document, false, kLargeurCitation, kHtmlAvecStyles)
                                   : int(rcAnnule);
    if (resultat != rcAnnule)
        message->SetMailMessage(source);
    return resultatComposition(message, resultat);
}

int TMdMessagerie::ComposerMail(const QString& destinataires, const QString& sujet,
                                const QStringList& lignesHtml, const QString& copiesCachees) {
    if (compte_.Name.isEmpty()) {
        MessageDlgErreur(QStringLiteral(
            "Aucun compte de messagerie n'a été paramétré, Envoi du document par mail impossible."));
        throw EAbort();
    }
    TclMailMessageItem* message = messages_.Add();
    Mime::Construction c;
    c.entete.expediteur = {compte_.Name, compte_.EMail};
    c.entete.sujet = sujet;
    c.entete.a = Mime::ParserAdresses(destinataires);
    c.entete.cci = Mime::ParserAdresses(copiesCachees);
    c.html = lignesHtml.join(QString());
    QByteArray source = lignesHtml.isEmpty() ? Mime::ConstruireEntete(c.entete) : Mime::Construire(c);
    message->SetMailMessage(source);
    const int resultat = fenetres_ ? fenetres_->Composeur().ComposerMessage(source, mcNouveau, QString(),
                                                                            kHtmlAvecStyles, kLargeurCitation)
                                   : int(rcAnnule);
    if (resultat != rcAnnule)
        message->SetMailMessage(source);
    return resultatComposition(message, resultat);
}

void TMdMessagerie::NouveauMessage() {
    if (boite_ && boite_->Occupee())
        return;
    if (boite_)
        boite_->SetOccupee(true);
    const auto libre = qScopeGuard([this] {
        if (boite_)
            boite_->SetOccupee(false);
    });
    TclMailMessageItem* message = messages_.Add();
    Mime::Entete e;
    e.expediteur = {compte_.Name, compte_.EMail};
    QByteArray source = Mime::ConstruireEntete(e);
    message->SetMailMessage(source);
    const int resultat = fenetres_ ? fenetres_->Composeur().ComposerMessage(source, mcNouveau, QString(),
                                                                            kHtmlAvecStyles, kLargeurCitation)
                                   : int(rcAnnule);
    if (resultat != rcAnnule)
        message->SetMailMessage(source);
    resultatComposition(message, resultat);
}

void TMdMessagerie::OuvrirMessage(TclMailMessageItem* m, int mode) {
    if (!m || (boite_ && boite_->Occupee()))
        return;
    if (boite_)
        boite_->SetOccupee(true);
    const auto libre = qScopeGuard([this] {
        if (boite_)
            boite_->SetOccupee(false);
    });
    if (!fenetres_)
        return;
    IComposeurMail& composeur = fenetres_->Composeur();
    TclMailMessageItem* ecrit = m;
    int resultat = rcAnnule;
    if (mode != mcNouveau) {
        ecrit = messages_.Add();
        ecrit->Assign(*m);
        ecrit->SetStatus(msDraft);
        QByteArray source = ecrit->Source();
        resultat = composeur.ComposerMessage(source, mode, compte_.AdresseComplete(), kHtmlAvecStyles,
                                             kLargeurCitation);
        if (resultat != rcAnnule)
            ecrit->SetMailMessage(source);
    } else {
        const bool aEcrire =
            m->Status() == msDraft || m->Status() == msOutbox ||
            (m->Status() == msDeleted && m->Entete().expediteur.adresse.toLower() == compte_.EMail.toLower());
        if (aEcrire) {
            QByteArray source = m->Source();
            resultat = composeur.ComposerMessage(source, mcNouveau, compte_.AdresseComplete(),
                                                 kHtmlAvecStyles, kLargeurCitation);
            if (resultat != rcAnnule)
                m->SetMailMessage(source);
        } else {
            composeur.VisualiserMessage(m->Source());
            m->SetMarkedAsRead(true);
            return;
        }
    }
    if (resultat == rcBrouillon) {
        ecrit->SetStatus(msDraft);
        ecrit->SetMarkedAsRead(false);
    } else if (resultat == rcEnvoyer) {
        EnvoyerMessage(ecrit);
    } else if (mode != mcNouveau) {
        messages_.Delete(ecrit);
    } else {
        m->SetMarkedAsRead(true);
    }
}

void TMdMessagerie::SupprimerMessage(TclMailMessageItem* message) {
    if (!message)
        return;
    if (message->Status() == msDeleted)
        messages_.Delete(message);
    else
        message->SetStatus(msDeleted);
}

// --- sending

void TMdMessagerie::afficherErreurEnvoi(const QString& texte) {
    MessageDlgErreur(texte);
}

bool TMdMessagerie::transferer(std::unique_ptr<MailTransport::SmtpSession>& session,
                               TclMailMessageItem* message, bool& sessionPerdue) {
    sessionPerdue = false;
    Mime::Entete entete;
    Enveloppe env;
    QByteArray donnees;
    try {
        entete = message->Entete();
        env = enveloppe(entete);
        donnees = Mime::SansCci(message->Source());
    } catch (const std::exception& e) {
        afficherErreurEnvoi(texteErreurBase(e) + QStringLiteral("\r\n") + kVerifiezParametrage);
        return false;
    }
    if (env.destinataires.isEmpty()) {
        afficherErreurEnvoi(QStringLiteral("Le message n'a aucun destinataire") + QStringLiteral("\r\n") +
                            kVerifiezParametrage);
        return false;
    }
    try {
        if (!session)
            session = std::make_unique<MailTransport::SmtpSession>(serveur(compte_, false),
                                                                   optionsTransport(compte_));
        MailTransport::SmtpSession* smtp = session.get();
        surTravailleur([&] { smtp->envoyer(env.expediteur, env.destinataires, donnees); });
    } catch (const MailTransport::Error& e) {
        sessionPerdue = e.session();
        if (sessionPerdue)
            session.reset();
        masquer(attente_.get());
        afficherErreurEnvoi(TexteErreurTransfert(e, false));
        return false;
    }
    // Sent: the folder changes first, so that a history failure never sends it twice.
    message->SetStatus(msSent);
    const QString erreur = journaliserSansEchec(entete, false);
    if (!erreur.isEmpty()) {
        masquer(attente_.get());
        MessageDlgErreur(erreur);
    }
    return true;
}

QString TMdMessagerie::journaliserSansEchec(const Mime::Entete& entete, bool recu) {
    try {
        if (recu)
            JournaliserMailRecu(entete);
        else
            JournaliserMailEnvoye(entete);
        return {};
    } catch (const std::exception& e) {
        return QStringLiteral("L'historique du message n'a pas pu être enregistré : ") + texteErreurBase(e);
    }
}

void TMdMessagerie::EnvoyerMessage(TclMailMessageItem* message) {
    if (envoi_ || reception_ || !message || messages_.IndexOf(message) < 0)
        return;
    message->SetStatus(msOutbox);
    if (!compte_.SendImmediately)
        return;
    envoi_ = true;
    HourglassGuard sablier;
    const auto fin = qScopeGuard([this] {
        envoi_ = false;
        masquer(attente_.get());
    });
    if (attente_)
        attente_->AfficherEnvoi(1);
    arret_ = false;
    std::unique_ptr<MailTransport::SmtpSession> session;
    bool perdue = false;
    const bool envoye = transferer(session, message, perdue);
    session.reset();
    if (envoye) {
        if (attente_)
            attente_->Progression(100);
        masquer(attente_.get());
    }
    SauverMessages();
    if (envoye)
        MessageDlgInfo(QStringLiteral("Message envoyé"));
}

void TMdMessagerie::EnvoyerMessages() {
    if (envoi_ || reception_)
        return;
    envoi_ = true;
    HourglassGuard sablier;
    const auto fin = qScopeGuard([this] {
        envoi_ = false;
        masquer(attente_.get());
    });
    int aEnvoyer = 0;
    for (int i = 0; i < messages_.Count(); ++i)
        aEnvoyer += messages_.Items(i)->Status() == msOutbox ? 1 : 0;
    if (attente_)
        attente_->AfficherEnvoi(aEnvoyer);
    arret_ = false;
    int envoyes = 0;
    std::unique_ptr<MailTransport::SmtpSession> session;
    // The store is walked by position; a change made meanwhile (none on this thread) would only
    // move the bar.
    for (int i = 0; i < messages_.Count(); ++i) {
        if (arret_)
            break;
        TclMailMessageItem* message = messages_.Items(i);
        if (message->Status() != msOutbox)
            continue;
        bool perdue = false;
        if (transferer(session, message, perdue))
            ++envoyes;
        if (perdue)
            break;
        if (attente_)
            attente_->Progression(pourcentage(i, messages_.Count()));
    }
    session.reset();
    masquer(attente_.get());
    SauverMessages();
    if (envoyes == 0)
        MessageDlgInfo(QStringLiteral("Aucun message envoyé"));
    else if (envoyes == 1)
        MessageDlgInfo(QStringLiteral("1 message envoyé"));
    else
        MessageDlgInfo(QString::number(envoyes) + QStringLiteral(" messages envoyés"));
}

// --- receiving

void TMdMessagerie::RecevoirMessages() {
    if (envoi_ || reception_)
        return;
    reception_ = true;
    const auto fin = qScopeGuard([this] {
        reception_ = false;
        masquer(attente_.get());
    });
    if (attente_)
        attente_->AfficherReception(0);
    arret_ = false;
    QList<int> aSupprimer;
    bool nouveaux = false;
    try {
        MailTransport::Pop3Session session(serveur(compte_, true), optionsTransport(compte_));
        QStringList uids;
        surTravailleur([&] { uids = session.uidl(); });
        if (attente_)
            attente_->Reinitialiser();
        if (uids.isEmpty()) {
            surTravailleur([&] { session.quit(); });
            masquer(attente_.get());
            MessageDlgInfo(QStringLiteral("Aucun nouveau message"));
            return;
        }
        // One look-up per message on the server: the identifiers already stored, in a hash.
        QSet<QString> connus;
        for (int i = 0; i < messages_.Count(); ++i)
            if (!messages_.Items(i)->UID().isEmpty())
                connus.insert(messages_.Items(i)->UID());
        const int n = int(uids.size());
        QString erreur;
        QString erreurHistorique;
        for (int c = 0; c < n; ++c) {
            if (arret_)
                break;
            const QString& uid = uids[c];
            if (!uid.isEmpty() && connus.contains(uid)) {
                if (!compte_.LeaveMessage)
                    aSupprimer << c + 1;
            } else {
                QByteArray source;
                try {
                    surTravailleur([&] { source = session.retr(c + 1); });
                } catch (const MailTransport::Error& e) {
                    erreur = TexteErreurTransfert(e, true);
                    break;
                }
                TclMailMessageItem* recu = messages_.Add();
                recu->SetStatus(msInbox);
                recu->SetUID(uid);
                recu->SetMailMessage(source);
                connus.insert(uid);
                nouveaux = true;
                if (!compte_.LeaveMessage)
                    aSupprimer << c + 1;
                // One box for the whole receive, however many rows failed.
                if (erreurHistorique.isEmpty())
                    erreurHistorique = journaliserSansEchec(recu->Entete(), true);
            }
            if (attente_)
                attente_->Progression(pourcentage(c, n));
        }
        // On disk before anything leaves the server: a crash now loses no mail.
        if (nouveaux)
            SauverMessages();
        if (erreur.isEmpty()) {
            surTravailleur([&] {
                for (int k : aSupprimer)
                    session.dele(k);
                session.quit();
            });
        }
        for (const QString& texte : {erreurHistorique, erreur})
            if (!texte.isEmpty()) {
                masquer(attente_.get());
                afficherErreurEnvoi(texte);
            }
    } catch (const MailTransport::Error& e) {
        if (nouveaux)
            SauverMessages();
        masquer(attente_.get());
        afficherErreurEnvoi(TexteErreurTransfert(e, true));
    }
}

// --- history

void TMdMessagerie::ecrireHistorique(const Mime::Entete& entete, const QList<Mime::Adresse>& adresses,
                                     const char* recept) {
    QStringList clients;
    for (const Mime::Adresse& a : adresses) {
        if (a.adresse.isEmpty())
            continue;
        TblContactCli->Close();
        TblContactCli->ParamByName(QStringLiteral("CLI_MAIL")).SetAsString(a.adresse);
        TblContactCli->Open();
        if (!TblContactCli->IsEmpty())
            clients << TblContactCli->FieldByName(QStringLiteral("CLI_CODE")).AsString();
        TblContactCli->Close();
    }
    if (clients.isEmpty())
        return;
    const QDateTime quand = entete.date.isValid() ? entete.date.toLocalTime() : Clock::now();
    TSDataBase& db = basePrincipale();
    for (const QString& client : clients) {
        db.StartTransaction();
        try {
            TblMailClient->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(client);
            TblMailClient->ParamByName(QStringLiteral("DATE_MAIL"))
                .SetAsDateTime(WallClock(quand.date(), quand.time()));
            TblMailClient->ParamByName(QStringLiteral("FROM_MAIL"))
                .SetAsString(entete.expediteur.complete().left(50));
            TblMailClient->ParamByName(QStringLiteral("SUBJECT")).SetAsString(entete.sujet.left(200));
            TblMailClient->ParamByName(QStringLiteral("RECEPT")).SetAsString(QString::fromLatin1(recept));
            TblMailClient->ExecSQL();
            db.Commit();
        } catch (...) {
            if (db.InTransaction())
                db.Rollback();
            throw;
        }
    }
}

void TMdMessagerie::JournaliserMailEnvoye(const Mime::Entete& entete) {
    ecrireHistorique(entete, entete.a + entete.cc + entete.cci, "F");
}

void TMdMessagerie::JournaliserMailRecu(const Mime::Entete& entete) {
    ecrireHistorique(entete, {entete.expediteur}, "T");
}

// --- one mailing

std::unique_ptr<TMdMessagerie> OuvrirMessagerie(IFenetresMessagerie* fenetres) {
    auto module = std::make_unique<TMdMessagerie>(fenetres);
    ChargerMessages();
    module->AfficherMessages();
    module->ChargerComptes();
    return module;
}

void FermerMessagerie(std::unique_ptr<TMdMessagerie>& messagerie) {
    messagerie.reset();
}
