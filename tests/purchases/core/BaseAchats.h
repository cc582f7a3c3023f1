#pragma once
#include "payments/core/BasePaiements.h"
#include "platform/os/Clock.h"
#include "support/ContextGuard.h"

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


// An article of a supplier: a stock-managed good unless told.
inline void Article(const QString& code, const QString& fou, double prixAchat, bool stock = true,
                    const QString& type = QStringLiteral("Biens"), bool actif = true) {
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, FOU_CODE, ART_PRIX_ACHAT, "
                "ART_REF_FOURNISSEUR, ART_GESTION_STOCK, TYPE_ART, ACTIF, UNITE) VALUES (:C, :L, :D, :F, :P, :R, :G, "
                ":T, :A, 'U')",
                {{"C", code},
                 {"L", QStringLiteral("Article ") + code},
                 {"D", QStringLiteral("Article ") + code},
                 {"F", fou},
                 {"P", prixAchat},
                 {"R", QStringLiteral("REF-") + code},
                 {"G", stock ? QStringLiteral("T") : QStringLiteral("F")},
                 {"T", type},
                 {"A", actif ? QStringLiteral("T") : QStringLiteral("F")}});
}

// The fiscal year 2024, on the 15th of June 2024 at 10:30.
struct Exercice2024 {
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 6, 15), QTime(10, 30), Qt::UTC)};
};
