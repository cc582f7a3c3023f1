#pragma once
#include <QString>

// The companion's mails (the fiscal certificates, the mail to the URSSAF desk), each sent at once
// through the relay of the main program's mail account (its settings "Messagerie", the password
// opened in memory only), over TLS: STARTTLS required, the certificate and the host name checked
// against the system's authorities or the bundle the user setting "Messagerie/FichierCA" names.
namespace sap {

// One mail from the company's address (ENT_MAIL, also its reply-to and where the read receipt is
// asked to go) to the addresses of `courriel` (several separated by ";" or ","), a copy to the
// company with `ajoutCopie`: the text "Message", the HTML body `html` and the file `cheminFichier`
// attached (none when empty). True once sent. A recipient or subject holding a line break, an
// address that is not one, no company address or no mail account is refused before anything is
// sent; a failure of the connection shows "Erreur de connexion au serveur SMTP :" and the reason,
// one of the sending "Erreur lors de l'envoi du courriel :" and the reason, and ends the caller's
// action with a silent abort (EAbort): it never returns false.
bool EnvoiMail(const QString& courriel, const QString& objet, const QString& cheminFichier, bool ajoutCopie,
               const QString& html);

} // namespace sap
