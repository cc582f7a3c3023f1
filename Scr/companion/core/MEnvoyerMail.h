#pragma once
#include <QObject>
#include <QString>

// The mail to the URSSAF service desk about a registered client whose e-mail address URSSAF
// could not use (TFrmEnvoyerMailUrssaf): prepared from the template MAIL_URSSAF_ERR_MAIL merged
// with the client's registration, sent by EnvoiMail. The template row is only read.
namespace sap {

// The subject the registered clients' window gives, and the one document type of this mail.
inline const QString kObjetMailUrssaf = QStringLiteral("Erreur adresse mail inscription client particulier");
inline const QString kTypeMailUrssaf = QStringLiteral("UR");

// The desk's address, a setting of the installation ("Urssaf/AdresseAssistance"); empty when none
// is set, the user then types it.
QString AdresseAssistanceUrssaf();

struct MailUrssaf {
    QString adresses; // the recipients, separated by ";"
    QString objet;
    QString html;
    bool copie = false; // the company in copy, as the template's flag says
};

class TMdEnvoyerMail : public QObject {
    Q_OBJECT
public:
    explicit TMdEnvoyerMail(QObject* parent = nullptr);

    // The mail of the client `cliCode`: the desk's address, the subject followed by " - " and the
    // company's SIRET, the template's body with the client's words merged (MAIL_EN_ERREUR,
    // ID_URSSAF, NOM_NAISSANCE, NOM_USAGE, PRENOM, DATE_NAISSANCE as dd/mm/yyyy).
    MailUrssaf Preparer(const QString& cliCode, const QString& objet,
                        const QString& typeDoc = kTypeMailUrssaf);
    // Each recipient checked, then the mail sent; "Votre courriel a été envoyé" once it left. A
    // refusal or a failure is told and ends in EAbort, nothing sent.
    void Envoyer(const MailUrssaf& mail);
};

} // namespace sap
