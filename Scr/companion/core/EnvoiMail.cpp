#include "companion/core/EnvoiMail.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/UPaiCom1.h"
#include "mail/core/MMessagerie.h"
#include "mail/core/MessageMime.h"
#include "mail/core/MessagePersister.h"
#include "mail/core/ParamMessagerie.h"
#include "platform/data/DbTypes.h"
#include "platform/net/MailTransport.h"
#include "platform/os/WorkFolder.h"

#include <QSettings>

namespace sap {
namespace {

const QString kErreurConnexion = QStringLiteral("Erreur de connexion au serveur SMTP :");
const QString kErreurEnvoi = QStringLiteral("Erreur lors de l'envoi du courriel :");

[[noreturn]] void emRefus(const QString& prefixe, const QString& raison) {
    MessageDlgErreur(prefixe + raison);
    throw EAbort();
}

bool emSautDeLigne(const QString& t) {
    return t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
}

// A bare address of the form a@b.c, with nothing a header could be split at.
bool emAdresseValide(const Mime::Adresse& a) {
    for (const QChar c : a.adresse)
        if (c.isSpace() || c.category() == QChar::Other_Control ||
            QStringLiteral("<>\"(),;:[]\\").contains(c))
            return false;
    return EmailValide(a.adresse) && a.adresse.count(QLatin1Char('@')) == 1;
}

Mime::Adresses emDestinataires(const QString& courriel) {
    if (emSautDeLigne(courriel))
        emRefus(kErreurEnvoi,
                QStringLiteral("l'adresse du destinataire ne peut pas contenir de retour à la ligne"));
    const Mime::Adresses liste = Mime::ParserAdresses(courriel);
    if (liste.isEmpty())
        emRefus(kErreurEnvoi, QStringLiteral("aucune adresse de destinataire n'est renseignée"));
    for (const Mime::Adresse& a : liste)
        if (!emAdresseValide(a))
            emRefus(kErreurEnvoi, QStringLiteral("l'adresse « %1 » n'est pas une adresse électronique valide")
                                      .arg(a.adresse.toHtmlEscaped()));
    return liste;
}

// The company's name and address, read again: the main program may have changed them.
Mime::Adresse emEntreprise() {
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    q.Close();
    q.Open();
    const Mime::Adresse a{TexteChamp(q, "ENT_RAISOC").trimmed(), TexteChamp(q, "ENT_MAIL").trimmed()};
    if (a.adresse.isEmpty() || !emAdresseValide(a) || emSautDeLigne(a.nom))
        emRefus(kErreurEnvoi,
                QStringLiteral("l'adresse électronique de votre entreprise n'est pas renseignée ou "
                               "n'est pas valide dans Brevalis ME"));
    return a;
}

} // namespace

bool EnvoiMail(const QString& courriel, const QString& objet, const QString& cheminFichier, bool ajoutCopie,
               const QString& html) {
    const Mime::Adresses destinataires = emDestinataires(courriel);
    if (emSautDeLigne(objet))
        emRefus(kErreurEnvoi,
                QStringLiteral("l'objet du courriel ne peut pas contenir de retour à la ligne"));
    const Mime::Adresse entreprise = emEntreprise();

    TclMailAccounts compte;
    CompteDepuisParamMail(compte);
    if (TypeMessagerieParametre() == tmProgrammeMail || compte.SMTPServer.trimmed().isEmpty())
        emRefus(kErreurConnexion,
                QStringLiteral("aucun compte de messagerie n'est paramétré dans Brevalis ME"));

    Mime::Construction c;
    c.entete.expediteur = entreprise;
    c.entete.a = destinataires;
    if (ajoutCopie)
        c.entete.cc = {entreprise};
    c.entete.sujet = objet;
    c.entete.priorite = Mime::PrioriteNormale;
    c.repondreA = {entreprise};
    c.accuseLecture = entreprise;
    c.texte = QStringLiteral("Message");
    c.html = html;
    if (!cheminFichier.isEmpty())
        c.fichiers << cheminFichier;
    QByteArray source;
    try {
        source = Mime::Construire(c);
    } catch (const Mime::EMimeError& e) {
        emRefus(kErreurEnvoi, e.message());
    }

    MailTransport::Serveur serveur;
    serveur.hote = compte.SMTPServer.trimmed();
    serveur.port = compte.SMTPPort > 0 ? compte.SMTPPort : 587;
    // TLS from the first byte where the account says so (465), STARTTLS everywhere else: the
    // mail leaves encrypted or not at all.
    serveur.securise = compte.SMTPUseSSL;
    serveur.exigerTls = true;
    serveur.authentifier = compte.SMTPSasl;
    serveur.utilisateur = compte.SMTPUser;
    serveur.motDePasse = compte.SMTPPassword;
    MailTransport::Options options;
    options.timeoutSec = compte.TimeOut > 0 ? compte.TimeOut : 60;
    options.caFile = UserSettings::open()->value(QStringLiteral("Messagerie/FichierCA")).toString();

    QStringList enveloppe;
    for (const Mime::Adresse& a : std::as_const(c.entete.a) + c.entete.cc)
        enveloppe << a.adresse;
    try {
        const HourglassGuard sablier;
        MailTransport::SmtpSession session(serveur, options);
        session.envoyer(entreprise.adresse, enveloppe, source);
    } catch (const MailTransport::Error& e) {
        emRefus(e.session() ? kErreurConnexion : kErreurEnvoi, TexteErreurTransfert(e, false));
    }
    return true;
}

} // namespace sap
