#pragma once
#include "common/ui/FAideBase.h"

// The birth-commune picker "Sélection de la commune de naissance de votre client": the INSEE
// communes (SAP_COMMUNE) by name, searched by a part of the postal code, of the INSEE code and of
// the name, together.
class TFrmSAPSelCommuneNaiss : public TFrmAideBase {
    Q_OBJECT
public:
    explicit TFrmSAPSelCommuneNaiss(QWidget* parent = nullptr);
};

// What the birth-commune picker gives back on "Valider" (empty values on an empty list).
struct TChoixCommuneNaissance {
    QString codeCommune; // CODE_COMMUNE: the commune's number within its department
    QString libelle;     // LIBELLE_COMMUNE
    QString departement; // CODE_DEPARTEMENT
};

// Shows the birth-commune picker; nothing when it is cancelled or closed.
std::optional<TChoixCommuneNaissance> SelectCommuneNaissance(QWidget* parent = nullptr);
