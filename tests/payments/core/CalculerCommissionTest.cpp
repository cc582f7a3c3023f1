#include "db/procedures/Reglements.h"
#include "payments/core/BasePaiements.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {
// Commission settings of the mode "CB" as stored, and the procedure run in a transaction of the
// principal connection, as the payment runs it.
struct Commission : BasePaiements {
    Commission() {
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ENTITE_RAISOC) VALUES ('FA-2024-0007', 'FA', "
                    "'Atelier Lune Sud')");
        ExecuterSql("INSERT INTO FACTACT (DF_NUM, ENTITE_RAISOC) VALUES ('AC-2024-0002', 'Atelier Lune')");
        // an expense of the year already there: the commission takes the next identifier
        ExecuterSql("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_MONTANT) VALUES (3, 41, 10)");
    }
    static void regle(const char* fixe, double fixeMnt, const char* fixeUnite, const char* variable) {
        ExecuterSql(
            "INSERT INTO COMMISSION_BQE (CODE, COMM_FIXE, COMM_FIXE_MNT, COMM_FIXE_UNITE, COMM_VARIABLE, "
            "FOU_CODE, TYPE_DEPENSE_COMM) VALUES ('CB', :F, :M, :U, :V, 'F000001', 'FRAIS BQE')",
            {{"F", QString::fromLatin1(fixe)},
             {"M", fixeMnt},
             {"U", QString::fromLatin1(fixeUnite)},
             {"V", QString::fromLatin1(variable)}});
    }
    static void bande(double de, double a, double valeur, const char* unite, const char* fixe = "F",
                      double fixeValeur = 0) {
        ExecuterSql("INSERT INTO COMMISSION_BQE_VAR (CODE, COMM_VAR_DE, COMM_VAR_A, COMM_VAR_VALEUR, "
                    "COMM_VAR_UNITE, COMM_FIXE, COMM_FIXE_VALEUR) VALUES ('CB', :DE, :A, :V, :U, :F, :FV)",
                    {{"DE", de},
                     {"A", a},
                     {"V", valeur},
                     {"U", QString::fromLatin1(unite)},
                     {"F", QString::fromLatin1(fixe)},
                     {"FV", fixeValeur}});
    }
    // The commission returned and the expenses written, the transaction then committed or not.
    double calculer(double montant, const char* document = "FA-2024-0007", bool valider = true) {
        TSDataBase& db = MdBaseFactDev->DbFactDev();
        db.StartTransaction();
        const double resultat = Bdd::CALCULER_COMMISSION({.CODE = QStringLiteral("CB"),
                                                          .DF_DATE = QDate(2024, 5, 14),
                                                          .DF_NUM = QString::fromLatin1(document),
                                                          .EXERCICE = 3,
                                                          .MONTANT_REGLE = montant,
                                                          .RBA_NOM = QStringLiteral("BQ1")})
                                    .WMONTANT_COMMISSION;
        if (valider)
            db.Commit();
        else
            db.Rollback();
        return resultat;
    }
    static int commissions() {
        return nb("SELECT COUNT(*) FROM ACHAT WHERE AC_NATURE = 'Commission bancaire'");
    }
};
} // namespace

TEST(CalculerCommission, FixedAndBandedPartsRoundedToTheCent) {
    struct Cas {
        const char* nom;
        const char* fixe;
        double fixeMnt;
        const char* fixeUnite;
        bool bandes;
        double montant;
        double attendu;
    } cas[] = {
        {"fixed euros", "T", 1.5, "M", false, 100, 1.5},
        {"fixed percent", "T", 2, "P", false, 80, 1.6},
        {"band in euros", "F", 0, "", true, 50, 0.5},
        {"upper bound included", "F", 0, "", true, 100, 0.5},
        {"compared to the cent", "F", 0, "", true, 100.004, 0.5},
        {"band in percent with its extra", "F", 0, "", true, 200, 2.25},
        {"both parts", "T", 0.3, "M", true, 200, 2.55},
        {"outside every band: the fixed part alone", "T", 0.3, "M", true, 5000, 0.3},
        {"a half cent goes up", "T", 1, "P", false, 100.5, 1.01},
        {"below a half cent goes down", "T", 1.5, "P", false, 100.3, 1.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Commission t;
        Commission::regle(c.fixe, c.fixeMnt, c.fixeUnite, c.bandes ? "T" : "F");
        if (c.bandes) {
            Commission::bande(0, 100, 0.5, "M");
            Commission::bande(100.01, 1000, 1, "P", "T", 0.25);
        }
        EXPECT_DOUBLE_EQ(t.calculer(c.montant), c.attendu);
        EXPECT_EQ(ValeurSql("SELECT AC_MONTANT FROM ACHAT WHERE ID_EXERCICE = 3 AND ID = 42").toDouble(),
                  c.attendu);
    }
}

TEST(CalculerCommission, TheExpenseWrittenInTheCallersTransaction) {
    Commission t;
    Commission::regle("T", 1.2, "M", "F");
    EXPECT_DOUBLE_EQ(t.calculer(60, "FA-2024-0007", false), 1.2);
    EXPECT_EQ(Commission::commissions(), 0) << "the procedure never commits";
    EXPECT_DOUBLE_EQ(t.calculer(60), 1.2);
    EXPECT_EQ(
        ValeurSql("SELECT ID || '|' || AC_TYPE_DEP || '|' || AC_FOU_CODE || '|' || AC_NATURE || '|' || "
                  "AC_REF || '|' || AC_PAIEMENT || '|' || CAST(AC_DATE AS DATE) || '|' || RBA_NOM || '|' || "
                  "AC_POINTE || GEN_AUTO_ECH || '|' || ENTITE_RAISOC || '|' || DF_NUM_RBT FROM ACHAT WHERE "
                  "AC_NATURE = 'Commission bancaire'")
            .toString(),
        "42|FRAIS BQE|F000001|Commission bancaire|FA-2024-0007|CB|2024-05-14|BQ1|FF|Atelier Lune Sud|");
    // a deposit invoice gives its own entity
    t.calculer(60, "AC-2024-0002");
    EXPECT_EQ(ValeurSql("SELECT ENTITE_RAISOC FROM ACHAT WHERE ID_EXERCICE = 3 AND ID = 43").toString(),
              "Atelier Lune");
}

TEST(CalculerCommission, NothingBookedForNothingPaidOrNoCommission) {
    struct Cas {
        const char* nom;
        const char* fixe;
        double fixeMnt;
        double montant;
    } cas[] = {
        {"nothing paid", "T", 1.5, 0},          {"a negative amount", "T", 1.5, -20},
        {"a commission of 0", "T", 0, 100},     {"the fixed part off", "F", 1.5, 100},
        {"under half a cent", "T", 0.004, 100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Commission t;
        Commission::regle(c.fixe, c.fixeMnt, "M", "F");
        EXPECT_EQ(t.calculer(c.montant), 0);
        EXPECT_EQ(Commission::commissions(), 0);
    }
    Commission t;
    EXPECT_EQ(t.calculer(100), 0) << "a mode without commission";
    EXPECT_EQ(Commission::commissions(), 0);
}
