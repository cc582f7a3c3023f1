#pragma once
#include "settings/core/MReference.h"

// The components of the revenue-type entry that a refused check focuses.
inline const QString kEdCodeTypRec = QStringLiteral("EdCodeTypRec");
inline const QString kEdLibelleTypRec = QStringLiteral("EdLibelleTypRec");

// The revenue types (TYPE_RECETTE) the receipts carry. "T" in SUPP_POSS marks the user's own
// types, which may be relabelled and deleted while nothing uses them; any other value is a type
// the program writes itself ("DEBOURS", "GAINSDIV", "PERTE"…), never modified nor deleted.
class TMdTypeRecette : public TMdReference {
    Q_OBJECT
public:
    explicit TMdTypeRecette(QObject* parent = nullptr);

    TSQuery* TblTypeRecette;
    TSQuery* QrTestTypeRecette;

    // A user's type: SUPP_POSS "T".
    static bool TypeUtilisateur(const TDataSet& ds);
    // Code not taken (new row only), then code, then label not blank.
    Controle Controler(TDataSet& ds) override;
    // Deletes the current type unless it is a system type or in use (then says so); false when
    // refused.
    bool Supprimer();
};
