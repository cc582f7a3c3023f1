#pragma once
#include "platform/net/HttpsClient.h"

#include <QString>

// Settings of the vendor services: the vendor's web site and web shop and the connection limits.
// They live in their own group "Kelvost" of the user settings scope (the registry key
// Software\Brevalis-AE\Kelvost on Windows), apart from the main program's settings; a value that
// is absent takes the delivered default. The shop's API account is not here: the companion
// program links this code for its version file, and the account must stay in the vendor library
// alone (CompteBoutique.h).
struct ParamKelvost {
    QString siteWeb;  // host name[:port] of the web site that publishes the version file
    QString boutique; // host name[:port] of the web shop and its SOAP endpoint
    HttpsClient::Options connexion;

    // Reads the group, defaults for what is absent or unusable.
    static ParamKelvost lire();

    // https://<siteWeb>/telecharger/version2.txt; throws HttpsClient::Error for a host that is not
    // a plain host name with an optional port.
    QString urlFichierVersion() const;
    // https://<boutique>/index.php/api/?WSDL, the address the SOAP messages are posted to.
    QString urlBoutique() const;
};
