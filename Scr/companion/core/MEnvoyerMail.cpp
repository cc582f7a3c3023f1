#include "companion/core/MEnvoyerMail.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "companion/core/EnvoiMail.h"
#include "companion/core/ModelesMail.h"
#include "platform/os/WorkFolder.h"

#include <QSettings>

namespace sap {

QString AdresseAssistanceUrssaf() {
    return UserSettings::open()->value(QStringLiteral("Urssaf/AdresseAssistance")).toString().trimmed();
}

TMdEnvoyerMail::TMdEnvoyerMail(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdEnvoyerMail"));
}

MailUrssaf TMdEnvoyerMail::Preparer(const QString& cliCode, const QString& objet, const QString& typeDoc) {
    MailUrssaf m;
    m.adresses = AdresseAssistanceUrssaf();
    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    ent.Close();
    ent.Open();
    m.objet = objet + QStringLiteral(" - ") + TexteChamp(ent, "ENT_SIRET").trimmed();
    const ModeleMail modele = LireModeleMail(QStringLiteral("MAIL_URSSAF_ERR_MAIL"));
    m.copie = modele.copie;
    if (typeDoc != kTypeMailUrssaf)
        return m;
    TSQuery& cli = MdBaseFactDev->Requete(QStringLiteral("QrCliSAP"));
    cli.Close();
    cli.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    cli.Open();
    const QDate naissance =
        cli.IsEmpty() ? QDate() : cli.FieldByName(QStringLiteral("DATENAISSANCE")).AsDate();
    m.html = FusionnerModele(
        modele.html, {{QStringLiteral("MAIL_EN_ERREUR"), TexteChamp(cli, "ADRESSEMAIL")},
                      {QStringLiteral("ID_URSSAF"), TexteChamp(cli, "ID_CLIENT_URSSAF")},
                      {QStringLiteral("NOM_NAISSANCE"), TexteChamp(cli, "NOMNAISSANCE")},
                      {QStringLiteral("NOM_USAGE"), TexteChamp(cli, "NOMUSAGE")},
                      {QStringLiteral("PRENOM"), TexteChamp(cli, "PRENOMS")},
                      {QStringLiteral("DATE_NAISSANCE"),
                       naissance.isValid() ? naissance.toString(QStringLiteral("dd/MM/yyyy")) : QString()}});
    return m;
}

void TMdEnvoyerMail::Envoyer(const MailUrssaf& mail) {
    EnvoiMail(mail.adresses, mail.objet, QString(), mail.copie, mail.html);
    MessageDlgInfo(QStringLiteral("Votre courriel a été envoyé"));
}

} // namespace sap
