#include "books/core/Resultat.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const LigneResultat& l, std::ostream* os) {
    *os << l.libelle.toStdString() << '=' << l.montant;
}

namespace {

struct Resultat {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};

    Resultat() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO TYPE_RECETTE (CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS) VALUES ('CONSEIL', "
                    "'Conseil', 'T')");
        ExecuterSql(
            "UPDATE OR INSERT INTO TYPE_DEPENSE (CODE_TYP_DEP, LIB_TYP_DEP, SUPP_POSS) VALUES ('FOURNIT', "
            "'Fournitures', 'T') MATCHING (CODE_TYP_DEP)");
        ExecuterSql(
            "UPDATE OR INSERT INTO TYPE_DEPENSE (CODE_TYP_DEP, LIB_TYP_DEP, SUPP_POSS) VALUES ('CHRGES SOC', "
            "'Charges sociales', 'F') MATCHING (CODE_TYP_DEP)");
        // An invoice paid by two receipts and credited once.
        recette(1, "FA1", "2024-03-01", "RECETTE", 500);
        recette(2, "FA1", "2024-03-15", "RECETTE", 300);
        recette(3, "FA2", "2024-05-01", "CONSEIL", 200);
        recette(4, "", "2024-05-02", "GAINSDIV", 10);
        recette(5, "", "2024-12-31", "PERTE", 4);
        achat(1, "FA1", "2024-04-01", "AVOIR", 100, "NULL");
        achat(2, "FA2", "2024-06-01", "AVOIR", 50, "'AV0001'");
        achat(3, "", "2024-06-02", "FOURNIT", 80, "''");
        achat(4, "", "2024-06-03", "CHRGES SOC", 999, "''");
        charges("2024-01-01", "2024-03-31", "2024-04-15", 120);
        charges("2023-12-01", "2024-01-31", "2024-02-01", 70);
        ExecuterSql("UPDATE OR INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_02, DEP_02, DEP_03) VALUES "
                    "(2024, 'E', "
                    "40, 15, NULL) MATCHING (ANNEE, ENTITE_RAISOC)");
        ExecuterSql(
            "UPDATE OR INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, DEP_02) VALUES (2025, 'E', 12) MATCHING "
            "(ANNEE, ENTITE_RAISOC)");
    }
    static void recette(int id, const char* num, const char* date, const char* type, double m) {
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, RC_DATE, RC_TYP_REC, RC_MONTANT) VALUES "
            "(1, :ID, 1, :N, :D, :T, :M)",
            {{"ID", id},
             {"N", QString::fromLatin1(num)},
             {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
             {"T", QString::fromLatin1(type)},
             {"M", m}});
    }
    static void achat(int id, const char* num, const char* date, const char* type, double m,
                      const char* rbt) {
        ExecuterSql(
            QStringLiteral("INSERT INTO ACHAT (ID_EXERCICE, ID, DF_NUM, AC_DATE, AC_TYPE_DEP, AC_MONTANT, "
                           "DF_NUM_RBT) VALUES (1, :ID, :N, :D, :T, :M, %1)")
                .arg(QString::fromLatin1(rbt)),
            {{"ID", id},
             {"N", QString::fromLatin1(num)},
             {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
             {"T", QString::fromLatin1(type)},
             {"M", m}});
    }
    static void charges(const char* du, const char* au, const char* reglement, double m) {
        ExecuterSql("INSERT INTO RGLT_CHARGES (PERIODE_DU, PERIODE_AU, DATE_RGLT, MNT_CHARGES) VALUES (:DU, "
                    ":AU, :R, :M)",
                    {{"DU", QDate::fromString(QString::fromLatin1(du), Qt::ISODate)},
                     {"AU", QDate::fromString(QString::fromLatin1(au), Qt::ISODate)},
                     {"R", QDate::fromString(QString::fromLatin1(reglement), Qt::ISODate)},
                     {"M", m}});
    }
};

TEST(Resultat, EachCreditNoteOnceAndNoInternalTypes) {
    Resultat t;
    const QList<LigneResultat> recettes{
        {"C.A. initial", 40}, {"CONSEIL - Conseil", 200}, {"RECETTE - Recette", 700}};
    struct Cas {
        bool estimees;
        double charges;
    };
    for (const Cas c : {Cas{true, 120}, Cas{false, 190}}) {
        const TResultat r = CalculerResultat(QDate(2024, 1, 1), QDate(2024, 12, 31), c.estimees);
        EXPECT_EQ(r.recettes, recettes);
        EXPECT_EQ(r.depenses, (QList<LigneResultat>{{"Montant Dépenses initiales", 15},
                                                    {"FOURNIT - Fournitures", 80},
                                                    {"CHRGES SOC", c.charges}}));
        EXPECT_DOUBLE_EQ(r.totalRecettes, 940);
        EXPECT_DOUBLE_EQ(r.net(), 940 - 95 - c.charges);
        EXPECT_FALSE(r.vide);
    }
}

// The window lists the sundry gains and the losses among the receipts by their labels: the
// losses counted in its total, the gains not; the report's total is the same without the loss.
TEST(Resultat, TheWindowListsTheGainsAndLossesAndCountsTheLosses) {
    Resultat t;
    const TResultat r = CalculerResultat(QDate(2024, 1, 1), QDate(2024, 12, 31), true, VueResultat::Fenetre);
    EXPECT_EQ(r.recettes, (QList<LigneResultat>{{"C.A. initial", 40},
                                                {"CONSEIL - Conseil", 200},
                                                {"GAINSDIV - Gains divers", 10},
                                                {"PERTE - Perte", 4},
                                                {"RECETTE - Recette", 700}}));
    EXPECT_DOUBLE_EQ(r.totalRecettes, 944);
    EXPECT_DOUBLE_EQ(r.net(), 944 - 95 - 120);
    // A period with a loss alone has a result in the window, none in the report.
    const auto seul = [](VueResultat vue) {
        return CalculerResultat(QDate(2024, 12, 31), QDate(2024, 12, 31), false, vue);
    };
    EXPECT_FALSE(seul(VueResultat::Fenetre).vide);
    EXPECT_DOUBLE_EQ(seul(VueResultat::Fenetre).totalRecettes, 4);
    EXPECT_TRUE(seul(VueResultat::Etat).vide);
}

TEST(Resultat, InitialExpensesAloneMakeNoResult) {
    Resultat t;
    struct Cas {
        QDate debut, fin;
        bool vide;
        double depenses;
    };
    const Cas cas[] = {{QDate(2025, 1, 1), QDate(2025, 12, 31), true, 12},
                       {QDate(2030, 1, 1), QDate(2030, 1, 31), true, 0}};
    for (const Cas& c : cas) {
        const TResultat r = CalculerResultat(c.debut, c.fin, false);
        EXPECT_EQ(r.vide, c.vide) << c.debut.year();
        EXPECT_DOUBLE_EQ(r.totalDepenses, c.depenses);
        EXPECT_TRUE(r.recettes.isEmpty());
    }
}

} // namespace
