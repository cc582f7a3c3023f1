#pragma once
#include "settings/core/MReference.h"

// The components of the expense-type entry that a refused check focuses.
inline const QString kEdCodeTypDep = QStringLiteral("EdCodeTypDep");
inline const QString kEdLibelleTypDep = QStringLiteral("EdLibelleTypDep");

// The expense types (TYPE_DEPENSE) the expenses carry. "T" in SUPP_POSS marks the user's own
// types, which may be relabelled and deleted while nothing uses them; the types shipped with the
// database ("AVOIR", "CHRGES SOC", "CONT FORM", "TAXE_FC", "DEBOURS", "ACHATS") are read by code
// by the dashboard and the books, so they are never relabelled nor deleted. A code never changes.
class TMdTypeDepense : public TMdReference {
    Q_OBJECT
public:
    explicit TMdTypeDepense(QObject* parent = nullptr);

    TSQuery* QrTypeDepense;
    TSQuery* QrTestTypeDepense;

    // A user's type: SUPP_POSS "T".
    static bool TypeUtilisateur(const TDataSet& ds);
    // Code not taken (new row only), then code, then label not blank.
    Controle Controler(TDataSet& ds) override;
    // Deletes the current type unless it is shipped or in use (then says so); false when refused.
    bool Supprimer();
};
