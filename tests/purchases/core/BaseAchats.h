#pragma once
#include "payments/core/BasePaiements.h"

#include <QString>

// The purchases' data modules on a real database with the company's settings; suppliers are
// written straight into it.
struct BaseAchats : BasePaiements {
    template <class Md> void brancherModule(Md& md) {
        md.MontrerControle = [this](const QString& nom) { focus << nom; };
        MessageSeam::clear();
    }
    // A supplier with its address and telephone rows.
    static void fournisseur(const QString& code, const QString& nom = QStringLiteral("Grossiste"),
                            const QString& civ = QStringLiteral("SARL")) {
        ExecuterSql("INSERT INTO FOURNISSEUR (FOU_CODE, COD_CIV, FOU_RAISOC, DF_TYPE_PAIEMENT) "
                    "VALUES (:C, :V, :N, 'CB')",
                    {{"C", code}, {"V", civ}, {"N", nom}});
        ExecuterSql("INSERT INTO FOU_ADR (FOU_CODE, FOU_ADR1, FOU_CP, FOU_VILLE, FOU_PAYS, ADR_INCONNUE, "
                    "ADR_FORCEE) VALUES (:C, '1 rue du Port', '44000', 'NANTES', 'France', 'F', 'F')",
                    {{"C", code}});
        ExecuterSql("INSERT INTO FOU_TEL (FOU_CODE, FOU_PREF_TEL) VALUES (:C, '+33')", {{"C", code}});
    }
};
