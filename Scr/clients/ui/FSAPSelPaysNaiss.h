#pragma once
#include "common/ui/FAideBase.h"

// The birth-country picker "Sélection du pays de naissance de votre client": the INSEE countries
// (SAP_PAYS_INSEE) by name, searched by a part of the INSEE code or of the name.
class TFrmSAPSelPaysNaiss : public TFrmAideBase {
    Q_OBJECT
public:
    explicit TFrmSAPSelPaysNaiss(QWidget* parent = nullptr);
};

// What the birth-country picker gives back on "Valider" (empty values on an empty list).
struct TChoixPaysNaissance {
    QString code;         // COG
    QString libelle;      // LIB_COG
    bool saisieCommune{}; // SAISIE_COMMUNE = "T": a birth commune must be given
};

// Shows the birth-country picker; nothing when it is cancelled or closed.
std::optional<TChoixPaysNaissance> SelectPaysNaissance(QWidget* parent = nullptr);
