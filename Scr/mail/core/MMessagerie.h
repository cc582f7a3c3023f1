#pragma once
#include "common/core/EnvoiMailMAPI.h"
#include "mail/core/FenetresMessagerie.h"
#include "mail/core/MessagePersister.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace MailTransport {
class Error;
class SmtpSession;
} // namespace MailTransport
class TSQuery;

// The engine of the built-in mail client: the account and the message store, the ways of writing
// a message that the program uses, sending one message or the outbox over SMTP, receiving over
// POP3, and the history of mails exchanged with client contacts (MAIL_CLIENT).
//
// Whoever creates it (OuvrirMessagerie for one mailing, the mailbox window for as long as it is
// open) hands it the mail windows. While it exists it is the program's mail data module
// (AppContext.localMail, which ChargerMessages reloads). Transfers run on a worker thread while
// the window thread keeps the wait window alive; the store and the database are touched on the
// window thread only, and a second send or receive is refused while one runs.
class TMdMessagerie : public QObject, public IMessagerieLocale {
    Q_OBJECT
public:
    explicit TMdMessagerie(IFenetresMessagerie* fenetres, QObject* parent = nullptr);
    ~TMdMessagerie() override;

    TclMailAccounts& Compte() { return compte_; }
    TclMailMessageList& Messages() { return messages_; }
    IAttenteMessage* Attente() const { return attente_.get(); }

    // messages.dat and accounts.dat of the work folder.
    static QString FichierMessages();
    static QString FichierComptes();
    void SauverMessages();
    void SauverComptes();
    // accounts.dat when it exists, else the PARAM_MAIL row (a database restored or taken over
    // mails at once).
    void ChargerComptes();

    // The loading flag of ChargerMessages: the store's notifications are not shown meanwhile.
    void SetChargement(bool enCours) override { chargement_ = enCours; }
    void ChargerListe(const QString& fichier) override;
    bool Chargement() const { return chargement_; }

    // The open mailbox whose list the module fills (none while it is closed).
    void SetBoite(IBoiteMail* boite) { boite_ = boite; }
    IBoiteMail* Boite() const { return boite_; }
    void AfficherMessages();
    void AfficherDossier(TclMailMessageStatus dossier);
    void AfficherUnMessage(TclMailMessageItem* message);

    // A message with the document attached, to the recipients, with that subject; written in the
    // compose window, then sent (result 2), kept as a draft (1) or left as a header-only draft
    // (0). Without an account: the error box and a silent abort.
    int ComposerMailDocument(const QString& destinataires, const QString& sujet, const QString& document);
    // The same with an HTML body (lines joined without separator; none: no body) and no
    // attachment; copiesCachees go in the Bcc list.
    int ComposerMail(const QString& destinataires, const QString& sujet, const QStringList& lignesHtml,
                     const QString& copiesCachees = {});
    // A blank message from the account (the mailbox's "Nouveau").
    void NouveauMessage();
    // The mailbox's opening of a message: 0 open, 1 answer, 2 answer to all, 3 forward.
    void OuvrirMessage(TclMailMessageItem* message, int mode);
    // Deleting: a message of the bin leaves the store, any other goes to the bin.
    void SupprimerMessage(TclMailMessageItem* message);

    // Puts the message in the outbox and, when the account sends at once, sends it.
    void EnvoyerMessage(TclMailMessageItem* message);
    // Sends every message of the outbox, in store order, on one session.
    void EnvoyerMessages();
    // Fetches the new messages of the POP3 account.
    void RecevoirMessages();
    void ArreterEnvoi() { arret_ = true; }
    bool EnvoiEnCours() const { return envoi_; }
    bool ReceptionEnCours() const { return reception_; }

    // MAIL_CLIENT rows for the recipients (To, Cc, Bcc) that are client contacts, "F".
    void JournaliserMailEnvoye(const Mime::Entete& entete);
    // A MAIL_CLIENT row when the sender is a client contact, "T".
    void JournaliserMailRecu(const Mime::Entete& entete);

private:
    void ecrireHistorique(const Mime::Entete& entete, const QList<Mime::Adresse>& adresses,
                          const char* recept);
    // The history of one message; the error's text when it could not be written.
    QString journaliserSansEchec(const Mime::Entete& entete, bool recu);
    // One message over an open session; false when it failed (its message shown), with
    // sessionPerdue set when the next one would fail alike.
    bool transferer(std::unique_ptr<MailTransport::SmtpSession>& session, TclMailMessageItem* message,
                    bool& sessionPerdue);
    void afficherErreurEnvoi(const QString& texte);
    int resultatComposition(TclMailMessageItem* message, int resultat);

    IFenetresMessagerie* fenetres_;
    std::unique_ptr<IAttenteMessage> attente_;
    TclMailAccounts compte_;
    TclMailMessageList messages_;
    IBoiteMail* boite_ = nullptr;
    IMessagerieLocale* precedent_ = nullptr;
    bool chargement_ = false;
    std::atomic<bool> arret_{false};
    bool envoi_ = false;
    bool reception_ = false;
    TSQuery* TblContactCli;
    TSQuery* TblMailClient;
};

// The messages a failed transfer shows: for SMTP (pop false) or POP3.
QString TexteErreurTransfert(const MailTransport::Error& erreur, bool pop);

// The mail data module of one mailing: created with its wait window, its store read from
// messages.dat (loading flag set meanwhile) and its account. An unreadable store raises
// EMessagerieFichier, and the file is left as it is.
std::unique_ptr<TMdMessagerie> OuvrirMessagerie(IFenetresMessagerie* fenetres);
// Frees it (connections, wait window, store and account).
void FermerMessagerie(std::unique_ptr<TMdMessagerie>& messagerie);

// The private folder of the attachments being written or read: the user's temporary folder
// followed by "MailBrevalis/", created for the user alone (0700). A folder of that name that
// another user owns, or that is a link, is refused (EMessagerieFichier) and left alone.
QString DossierTempMail();
// A name, not a path, that no file of the attachments folder has yet: the name itself, else
// "(n)" before its extension with the first free n from 1.
QString NomFichierUnique(const QString& nom);
// A received part's name reduced to a plain file name inside the attachments folder (no folder,
// nothing that reaches outside it); empty when nothing is left.
QString NomPieceSur(const QString& nom);
