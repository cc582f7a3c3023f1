#include "books/core/StatRecette.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Two fiscal years, 2024 the current one; FA1 paid by two receipts of 2023 and credited once in
// 2024; a receipt without client; one of another entity; the initial turnover of both years.
struct BaseStat {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    BaseStat() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2023-01-01', '2023-12-31', 'F', 'F', 'M')");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (2, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'L''Atelier')");
        ExecuterSql("INSERT INTO TYPE_RECETTE (CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS) VALUES ('CONSEIL', "
                    "'Conseil', 'T')");
        recette(1, 1, "2023-03-01", "RECETTE", "C1", "FA", "FA1", 500, "E'1");
        recette(1, 2, "2023-04-01", "RECETTE", "C1", "FA", "FA1", 300, "E'1");
        recette(1, 3, "2023-05-01", "CONSEIL", nullptr, "", "", 40, "E'1");
        recette(2, 1, "2024-02-01", "RECETTE", "C1", "AC", "AC1", 200, "Autre");
        ExecuterSql(
            "INSERT INTO ACHAT (ID_EXERCICE, ID, DF_NUM, DF_NUM_AV, AC_DATE, AC_TYPE_DEP, AC_MONTANT) "
            "VALUES (2, 1, 'FA1', 'AV1', '2024-01-15', 'AVOIR', 100)");
        ExecuterSql("DELETE FROM INIT_CA");
        ExecuterSql(
            "INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_02, SERV_03) VALUES (2023, 'E''1', 10, 1)");
        ExecuterSql("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_02) VALUES (2024, 'Autre', 7)");
    }
    static void recette(int ex, int id, const char* date, const char* type, const char* client,
                        const char* typeDf, const char* num, double m, const char* entite) {
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_TYP_REC, RC_CLI_CODE, TYPE_DF, "
            "DF_NUM, RC_MONTANT, RC_NATURE, ENTITE_RAISOC) VALUES (:X, :ID, 1, :D, :T, :C, :TD, :N, :M, "
            "'Vente', :E)",
            {{"X", ex},
             {"ID", id},
             {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
             {"T", QString::fromLatin1(type)},
             {"C", client ? QVariant(QString::fromLatin1(client)) : QVariant()},
             {"TD", QString::fromLatin1(typeDf)},
             {"N", QString::fromLatin1(num)},
             {"M", m},
             {"E", QString::fromLatin1(entite)}});
    }
};

// The grand total's initial turnover is the current year's (of the entity chosen), whatever the
// years, the type or the client listed.
TEST(StatRecette, EachCreditNoteOnceWithTheInitialTurnoverOfTheCurrentYear) {
    BaseStat b;
    struct Attendu {
        int exercice;
        const char* type;
        double montant;
        const char* client;
    };
    struct Cas {
        const char* nom;
        FiltreStatRecette filtre;
        std::vector<Attendu> lignes;
        double total, initial;
    };
    const Cas cas[] = {
        {"tout",
         {},
         {{1, "RECETTE", 500, "L'Atelier"},
          {1, "RECETTE", 300, "L'Atelier"},
          {1, "CONSEIL", 40, "Non précisé"},
          {2, "AVOIR", -100, "L'Atelier"},
          {2, "RECETTE", 200, "L'Atelier"}},
         940,
         7},
        {"un type", {"CONSEIL", {}, {}, "TOUTES"}, {{1, "CONSEIL", 40, ""}}, 40, 7},
        {"un client",
         {{}, "C1", "L'Atelier", "TOUTES"},
         {{1, "RECETTE", 500, "L'Atelier"},
          {1, "RECETTE", 300, "L'Atelier"},
          {2, "AVOIR", -100, "L'Atelier"},
          {2, "RECETTE", 200, "L'Atelier"}},
         900,
         7},
        {"une entité",
         {{}, {}, {}, "E'1"},
         {{1, "RECETTE", 500, "L'Atelier"},
          {1, "RECETTE", 300, "L'Atelier"},
          {1, "CONSEIL", 40, "Non précisé"},
          {2, "AVOIR", -100, "L'Atelier"}},
         740,
         0},
    };
    for (const Cas& c : cas) {
        const StatRecette s = CalculerStatRecette(c.filtre);
        ASSERT_EQ(s.lignes.size(), qsizetype(c.lignes.size())) << c.nom;
        for (size_t i = 0; i < c.lignes.size(); ++i) {
            const LigneStatRecette& l = s.lignes[qsizetype(i)];
            EXPECT_EQ(l.exercice, c.lignes[i].exercice) << c.nom << ' ' << i;
            EXPECT_EQ(l.codeType, QString::fromUtf8(c.lignes[i].type)) << c.nom << ' ' << i;
            EXPECT_DOUBLE_EQ(l.montant, c.lignes[i].montant) << c.nom << ' ' << i;
            EXPECT_EQ(l.cliRaisoc, QString::fromUtf8(c.lignes[i].client)) << c.nom << ' ' << i;
        }
        EXPECT_DOUBLE_EQ(s.total, c.total) << c.nom;
        EXPECT_DOUBLE_EQ(s.initial, c.initial) << c.nom;
    }
    const StatRecette s = CalculerStatRecette({});
    EXPECT_EQ(s.lignes[3].nature, "Avoir du règlement N° 1 - Avoir N°AV1");
    EXPECT_EQ(s.lignes[3].periodeDu, QDate(2024, 1, 1));
    EXPECT_EQ(s.lignes[2].cliCode, "0000000");
    EXPECT_TRUE(CalculerStatRecette({"PERTE", {}, {}, "TOUTES"}).vide());
}

} // namespace
