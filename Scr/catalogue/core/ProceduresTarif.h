#pragma once
#include <QString>

// The three tariff procedures of the catalogue, on the figures of one tariff: ART_CALCUL_PRIX
// from a gross price and a gross margin, ART_CALCUL_MARGE from a gross price, ART_MARGE_BRUTE
// from a net price. The article's editor and the margin calculator both compute through them.

// What each takes besides its own input.
struct EntreesTarif {
    QString biens; // "T" for goods, else "F"
    int exercice = 0;
    double mntEcoPart = 0;
    double prixUnit = 0; // the cost
};

// What they give: the prices (the one given when the procedure does not compute it), the gross
// margin, the net margin in % and in euros, the contributions, the training contribution and the
// chamber fees.
struct ElementsTarif {
    double prixNet = 0;
    double prixBrut = 0;
    double margeBrute = 0;
    double margeNette = 0;
    double margeNetteEuros = 0;
    double cotis = 0;
    double contForm = 0;
    double fcBiens = 0;
    double fcServ = 0;
};

ElementsTarif CalculPrixTarif(const EntreesTarif& e, double pxBrut, double margeBrut);
ElementsTarif CalculMargeTarif(const EntreesTarif& e, double prixBrut);
ElementsTarif CalculMargeBruteTarif(const EntreesTarif& e, double prixNet);

// The contributions a tariff shows beside its prices: what separates its net price from its gross
// price less the eco-contribution, to the cent, so that gross − eco-contribution − the three
// contributions = net. The training contribution and the chamber fees are their own amounts
// rounded; the social contributions are the rest.
struct CotisationsTarif {
    double cotis = 0;
    double contForm = 0;
    double chambre = 0;
    double total = 0;
};
CotisationsTarif CotisationsDuNet(double prixBrut, double ecoPart, double prixNet, const ElementsTarif& s);
