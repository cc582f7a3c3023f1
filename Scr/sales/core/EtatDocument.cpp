#include "sales/core/EtatDocument.h"

namespace {
bool oui(const QString& flag) {
    return flag == QLatin1String("T");
}
} // namespace

EtatFacture LireEtatFacture(const QString& valide, const QString& reglee, const QString& annulee) {
    if (oui(annulee))
        return EtatFacture::Annulee;
    if (oui(reglee))
        return EtatFacture::Reglee;
    if (oui(valide))
        return EtatFacture::Validee;
    return EtatFacture::Brouillon;
}

EtatDevis LireEtatDevis(const QString& reglee, const QString& annulee) {
    if (oui(annulee))
        return EtatDevis::Refuse;
    if (oui(reglee))
        return EtatDevis::Accepte;
    return EtatDevis::EnCours;
}

bool TypeDevisOuCommande(const QString& type) {
    return type == QLatin1String("DV") || type == QLatin1String("BC");
}
