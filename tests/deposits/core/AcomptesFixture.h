#pragma once
#include "deposits/core/EncaissementAcompte.h"
#include "deposits/core/MFactures_AC.h"
#include "payments/core/ReglementsFixture.h"

// Deposits of the client CL001 on the payments' fixture (15 March 2024, fiscal year 1): a deposit
// row written as stored, and the pending receipt of a deposit as TMdFactures::ReglerAcompte
// prepares it.
struct Acomptes : Reglements {
    static void acompte(const char* num, const char* facture, double montant, const char* valide = "F",
                        const char* reglee = "F", const char* annulee = "F", const char* creation = "A") {
        ExecuterSql(
            "INSERT INTO FACTACT (DF_NUM, ID_EXERCICE, CLI_CODE, BANQUE, DF_MODE_PAIEMENT, DF_MONTANT, "
            "DF_DATE_ACT, DF_FACT_ASS, RECETTE_ID, DF_REGLEE, DF_VALIDE, DF_ANNULEE, DF_AC_AV_ASS, "
            "ENTITE_RAISOC, CREATION) VALUES (:N, 1, 'CL001', 'BQ1', 'CHQ', :M, '2024-03-02', :F, 0, :R, :V, "
            ":A, "
            "'', 'Atelier Lune', :C)",
            {{"N", QString::fromLatin1(num)},
             {"M", montant},
             {"F", QString::fromLatin1(facture)},
             {"R", QString::fromLatin1(reglee)},
             {"V", QString::fromLatin1(valide)},
             {"A", QString::fromLatin1(annulee)},
             {"C", QString::fromLatin1(creation)}});
    }
    // The receipt of the deposit num (or "NUM_TEMPORAIRE") of the invoice facture.
    void recetteAcompte(const char* num, const char* facture, double montant, double totalFacture) {
        TClientDataSet& r = cdsRecette();
        if (!r.Active())
            r.CreateDataSet();
        r.EmptyDataSet();
        r.Append();
        champs(r, {{"ID_EXERCICE", 1},
                   {"ID", 0},
                   {"ORDER_ID", 0},
                   {"TYPE_DF", QStringLiteral("AC")},
                   {"RC_CLI_CODE", QStringLiteral("CL001")},
                   {"CLI_RAISOC", QStringLiteral("Dupont et Fils")},
                   {"DF_NUM", QString::fromLatin1(num)},
                   {"DF_FACT_ASS", QString::fromLatin1(facture)},
                   {"RC_PAIEMENT", QStringLiteral("CHQ")},
                   {"RBA_NOM", QStringLiteral("BQ1")},
                   {"RC_DATE", QDate(2024, 3, 15)},
                   {"RC_MONTANT", montant},
                   {"MNT_TOT_FACT", totalFacture},
                   {"ENTITE_RAISOC", QStringLiteral("Atelier Lune")}});
        r.Post();
    }
    // "T"/"F" of the credit notes ticked, in list order.
    void cocher(std::initializer_list<bool> coches) {
        TClientDataSet& a = cdsAvoir();
        a.First();
        for (bool c : coches) {
            a.Edit();
            a.FieldByName(QStringLiteral("SELECTION"))
                .SetAsString(c ? QStringLiteral("T") : QStringLiteral("F"));
            a.Post();
            a.Next();
        }
    }
    static QString ligne(const QString& sql) { return ValeurSql(sql).toString(); }
};
