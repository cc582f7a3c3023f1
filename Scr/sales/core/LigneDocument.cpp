#include "sales/core/LigneDocument.h"

#include "common/core/UPaiCom1.h"
#include "platform/data/Dataset.h"
#include "platform/data/HandlerGuard.h"

namespace {
TField& champLigne(const TDataSet& ligne, const char* nom) {
    return ligne.FieldByName(QString::fromLatin1(nom));
}
} // namespace

bool TarifMinimumAProposer(const TDataSet& ligne) {
    if (champLigne(ligne, "APPLIQUER_FORFAIT").AsString() != QLatin1String("T"))
        return false;
    return arrondi(champLigne(ligne, "ART_PRIX_FORFAIT").AsFloat(), 2) >
           arrondi(champLigne(ligne, "DF_MNT_LIG").AsFloat(), 2);
}

void AppliquerChoixTarif(TDataSet& ligne, int choix) {
    if (choix != kChoixTarifMinimum && choix != kChoixTarifForfait)
        return;
    const double forfait = champLigne(ligne, "ART_PRIX_FORFAIT").AsFloat();
    const double quantite = champLigne(ligne, "ARt_QTE").AsFloat();
    if (choix == kChoixTarifMinimum && quantite == 0)
        choix = kChoixTarifForfait;
    // The price and the quantity are the question's answer, not a typing to check.
    THandlerGuard garde;
    garde.Detach(champLigne(ligne, "ART_PU").OnValidate);
    garde.Detach(champLigne(ligne, "ARt_QTE").OnValidate);
    if (choix == kChoixTarifMinimum) {
        champLigne(ligne, "ART_PU").SetAsFloat(forfait / quantite);
    } else {
        champLigne(ligne, "ARt_QTE").SetAsFloat(1);
        champLigne(ligne, "ART_PU").SetAsFloat(forfait);
    }
    champLigne(ligne, "ART_UNITE").SetAsString(QStringLiteral("FORFAIT"));
    champLigne(ligne, "DF_MNT_LIG").SetAsFloat(forfait);
}
