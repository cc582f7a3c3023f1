#pragma once
#include <QUrl>

// The home page of the public declaration portal of micro-entrepreneurs: the site of the setting
// "Editeur/PortailDeclaration" (default https://www.autoentrepreneur.urssaf.fr) with the path
// "/portail/accueil.html". Empty unless the site is an https address with a host: the payment
// window never hands anything else to the browser.
QUrl AdressePortailDeclaration();
