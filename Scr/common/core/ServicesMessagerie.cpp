#include "common/core/ServicesMessagerie.h"

#include "common/core/EnvoiMailMAPI.h"
#include "platform/context/ApplicationContext.h"

bool IServicesMessagerie::EnvoyerMail(const MailSortant& mail) {
    return EnvoyerParProgrammeMail(mail);
}

bool EnvoyerParProgrammeMail(const MailSortant& mail) {
    const bool enCopieCachee =
        mail.destinataires.trimmed().isEmpty() && !mail.copiesCachees.trimmed().isEmpty();
    const QString adresses = enCopieCachee ? mail.copiesCachees : mail.destinataires;
    QStringList pieces = mail.document.isEmpty() ? QStringList() : QStringList{mail.document};
    pieces << mail.autresDocuments;
    return EnvoiMailMAPI(mail.sujet, mail.corps, QString(), QString(), adresses, adresses, pieces,
                         enCopieCachee ? MAPI_BCC : MAPI_TO);
}

IServicesMessagerie& ServicesMessagerie() {
    static IServicesMessagerie programmeMail;
    return AppContext.servicesMessagerie ? *AppContext.servicesMessagerie : programmeMail;
}

void InstallerServicesMessagerie(std::shared_ptr<IServicesMessagerie> services) {
    AppContext.servicesMessagerie = std::move(services);
}
