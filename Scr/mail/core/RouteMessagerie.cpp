#include "mail/core/RouteMessagerie.h"

#include "common/core/MessageDlg.h"
#include "mail/core/MMessagerie.h"
#include "mail/core/ParamMessagerie.h"
#include "platform/data/DbTypes.h"

TServicesMessagerie::TServicesMessagerie(std::shared_ptr<IFenetresMessagerie> fenetres)
    : fenetres_(std::move(fenetres)) {}

bool TServicesMessagerie::EnvoyerMail(const MailSortant& mail) {
    if (TypeMessagerieParametre() == tmProgrammeMail)
        return EnvoyerParProgrammeMail(mail);
    std::unique_ptr<TMdMessagerie> messagerie;
    try {
        messagerie = OuvrirMessagerie(fenetres_.get());
    } catch (const EMessagerieFichier& e) {
        MessageDlgErreur(e.message());
        throw EAbort();
    }
    if (messagerie->Compte().Name.isEmpty()) {
        FermerMessagerie(messagerie);
        return EnvoyerParProgrammeMail(mail);
    }
    try {
        if (!mail.document.isEmpty())
            messagerie->ComposerMailDocument(mail.destinataires, mail.sujet, mail.document);
        else
            messagerie->ComposerMail(mail.destinataires, mail.sujet, mail.lignesHtml, mail.copiesCachees);
    } catch (...) {
        // What was written so far (a draft) is kept all the same.
        try {
            messagerie->SauverMessages();
        } catch (const std::exception&) {
        }
        FermerMessagerie(messagerie);
        throw;
    }
    messagerie->SauverMessages();
    FermerMessagerie(messagerie);
    return true;
}

bool TServicesMessagerie::ChoixAdrMail(QString& adresses, TDataSet& cdsClientMail) {
    return fenetres_ && fenetres_->ChoixAdrMail(adresses, cdsClientMail);
}

bool TServicesMessagerie::ChoixAdrMailFou(QString& adresses, TDataSet& cdsFouMail) {
    return fenetres_ && fenetres_->ChoixAdrMailFou(adresses, cdsFouMail);
}
