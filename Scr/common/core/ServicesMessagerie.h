#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class TDataSet;

// How every screen mails something: one routine that takes the route the user chose in the mail
// settings (PARAM_MAIL). No mail row, the desktop mail program chosen (ID 0), or no account set:
// the default mail program (EnvoiMailMAPI); an account: the built-in mail client, which shows its
// compose window, sends or keeps the message, saves its store. The mail subsystem registers it at
// start-up (InstallerServicesMessagerie); until then every mailing goes to the default mail
// program and the address pickers do not open.

// One mailing.
struct MailSortant {
    QString destinataires; // To: addresses separated by ";" or ","
    QString copiesCachees; // Bcc (a mailing to several clients: none sees the others)
    QString sujet;
    QString corps;          // plain text, for the default mail program
    QStringList lignesHtml; // HTML body of the built-in client, lines joined without separator
    QString document;       // a file to attach (the document's PDF), or empty
    // Files attached after the document by the default mail program (the PDF of the contract an
    // invoice belongs to); the built-in client's window opens on the document alone.
    QStringList autresDocuments;
};

class IServicesMessagerie {
public:
    virtual ~IServicesMessagerie() = default;

    // False only when the default mail program refused the message (the caller says so); the
    // built-in client tells the user itself what became of it.
    virtual bool EnvoyerMail(const MailSortant& mail);
    // The document screens' pickers over their data module's contact lists (CdsClientMail with
    // CLI_INTERLOCUTEUR, CLI_MAIL, CLI_SELECTION; CdsFouMail with FOU_MAIL, FOU_SELECTION): true
    // on "Valider", the ticked addresses appended to `adresses` with ";".
    virtual bool ChoixAdrMail(QString& adresses, TDataSet& cdsClientMail) {
        (void)adresses, (void)cdsClientMail;
        return false;
    }
    virtual bool ChoixAdrMailFou(QString& adresses, TDataSet& cdsFouMail) {
        (void)adresses, (void)cdsFouMail;
        return false;
    }
};

// The mailing through the default mail program alone: what every route falls back to.
bool EnvoyerParProgrammeMail(const MailSortant& mail);

// The registered services, or the one that hands everything to the default mail program.
IServicesMessagerie& ServicesMessagerie();
void InstallerServicesMessagerie(std::shared_ptr<IServicesMessagerie> services);
