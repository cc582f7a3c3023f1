#include "sales/core/ClientDocument.h"

#include "clients/core/MClient.h"

Controle ControleCodeClientSaisi(const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty())
        return Refus(QStringLiteral("Le code client est obligatoire, veuillez vérifier votre saisie"), {},
                     kEdCodeCli);
    if (TMdClient::CodeClientExiste(c))
        return Refus(QStringLiteral("Le code client existe déjà, veuillez vérifier votre saisie"), {},
                     kEdCodeCli);
    return std::nullopt;
}
