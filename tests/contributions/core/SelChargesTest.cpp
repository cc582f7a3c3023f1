// The declaration list's periods and rows: the periods of the current fiscal year up to the first
// one due after the current month, never past the year's end; each row's amounts to declare,
// rounded to whole euros, and what the payment records say was paid.
#include "BaseCentrale.h"
#include "ProceduresCharges.h"
#include "common/core/QrSigma.h"
#include "contributions/core/MSelCharges.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "support/ParametresFixture.h"

#include <gtest/gtest.h>

namespace {

// Stands up one fiscal year around the database held by b. Members are built in declaration order
// before the constructor body runs, so the database is there for its SQL and WExercice already
// holds 3, the ID of the row it inserts.
struct Exercice {
    BaseCentrale b;
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime()};
    ScopedMember<int> exercice{WExercice, 3};
    ScopedMember<QDate> debutEx{WDtDebEx, QDate()};
    ScopedMember<QDate> finEx{WDtFinEx, QDate()};

    // The two bounds go into the globals first and the EXERCICES row is filled from those same
    // globals, so the two cannot disagree. ENTREPRISE is emptied so that the company inserted is
    // its only row. The default start of activity, 6 January 2020, lies before both years tested,
    // 2023 and 2024.
    Exercice(const char* per, int annee, const QDate& activite = QDate(2020, 1, 6)) {
        WDtDebEx = QDate(annee, 1, 1);
        WDtFinEx = QDate(annee, 12, 31);
        ExecuterSql("DELETE FROM ENTREPRISE");
        ExecuterSql("INSERT INTO ENTREPRISE (ENT_RAISOC, DT_DEBUT_ACT) VALUES ('Atelier', :D)",
                    {{"D", WallClock(activite)}});
        ExecuterSql(
            "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, PER_CALC, EX_CLOTURE) VALUES (3, :D, :F, "
            ":P, 'F')",
            {{"D", WallClock(WDtDebEx)}, {"F", WallClock(WDtFinEx)}, {"P", per}});
    }
    // Needed where the code under test reads the clock itself; the period test passes its date as
    // an argument instead.
    void aujourdhui(const QDate& d) { AppContext.fixedNow = QDateTime(d, QTime(10, 0)); }
};

// Gives the same three ISO dates, separated by single spaces, as the expected lists, so periods
// compare as plain text.
QString ligne(const PeriodeDeclaration& p) {
    return p.debut.toString(Qt::ISODate) + QLatin1Char(' ') + p.fin.toString(Qt::ISODate) + QLatin1Char(' ') +
           p.dateRglt.toString(Qt::ISODate);
}

} // namespace

// On 10 March the first quarter, due 30 April, does not end the list, because its last day, 31
// March, is not after the month's end; the second, due 31 July, does. On 5 July that same 31 July
// falls within the month, so a third quarter follows. In the 2023 case even the last due date, 31
// January 2024, is before June 2024, and only the year's end stops the list.
TEST(PeriodesDeclaration, UpToTheFirstPeriodDueAfterTheMonthAndNeverPastTheYear) {
    struct Cas {
        const char* nom;
        const char* per;
        int annee;
        QDate aujourdhui;
        QStringList periodes; // first day, last day, due date
    } cas[] = {
        {"the month ends before the first quarter",
         "T",
         2024,
         {2024, 2, 10},
         {"2024-01-01 2024-03-31 2024-04-30"}},
        {"the first quarter tested by its last day",
         "T",
         2024,
         {2024, 3, 10},
         {"2024-01-01 2024-03-31 2024-04-30", "2024-04-01 2024-06-30 2024-07-31"}},
        {"the later ones by their due date",
         "T",
         2024,
         {2024, 7, 5},
         {"2024-01-01 2024-03-31 2024-04-30", "2024-04-01 2024-06-30 2024-07-31",
          "2024-07-01 2024-09-30 2024-10-31"}},
        {"months",
         "M",
         2024,
         {2024, 3, 20},
         {"2024-01-01 2024-01-31 2024-02-29", "2024-02-01 2024-02-29 2024-03-31",
          "2024-03-01 2024-03-31 2024-04-30"}},
        {"a past year stops at its end",
         "T",
         2023,
         {2024, 6, 10},
         {"2023-01-01 2023-03-31 2023-04-30", "2023-04-01 2023-06-30 2023-07-31",
          "2023-07-01 2023-09-30 2023-10-31", "2023-10-01 2023-12-31 2024-01-31"}},
    };
    for (const Cas& c : cas) {
        // Frequency and year differ from case to case, so the fixture is built anew in each round.
        Exercice ex(c.per, c.annee);
        QStringList obtenu;
        for (const PeriodeDeclaration& p : PeriodesDeclarationExercice(c.aujourdhui))
            obtenu << ligne(p);
        EXPECT_EQ(obtenu, c.periodes) << c.nom << ": " << obtenu.join(QStringLiteral(" / ")).toStdString();
    }
}

// One quarter alone (January), its amounts from the fixed contribution procedures: each rounded
// apart, halves to the even neighbour; the payment record and its expense rows dated on it.
TEST(LignesDeclaration, AmountsToDeclareAndWhatWasPaid) {
    const QDate du(2024, 1, 1), au(2024, 3, 31);
    struct Cas {
        const char* nom;
        // In the first case the first two values give the goods and services totals: 1000.5
        // becomes 1000 and 2001.5 becomes 2002. The next four make up CHARGES_SOC, 12 + 14 + 0 + 2
        // = 28, where rounding halves up would give 30. The fifth and sixth alone are PREV_LIB, 0
        // + 2, and the last two the chamber fees, 2 + 4.
        SortiesCharges charges;
        // The result may go below zero: 100 less 250.5 is -150.5, declared as -150, and 10 less
        // 22.5 is -12.5, declared as -12.
        SortiesCharges avoirs; // subtracted
        double contForm;
        bool paiement;      // a RGLT_CHARGES row for the period
        int decalageAchats; // days between the expense rows' date and the payment's; -1: no expense row
        // CHARGES_SOC, PREV_LIB, CONT_FORM_PRO, MNT_FRAIS_CHAMBRE, MNT_TOT_BIENS_R, MNT_TOT_SERV_R
        double attendu[6];
        // Follows the payment record alone: the second case expects "T" although it has no expense
        // row and nothing paid.
        const char* declaree;
        double payes[3];
    } cas[] = {
        {"halves to even, no record",
         {1000.5, 2001.5, 12.5, 13.5, 0.5, 1.5, 2.5, 3.5},
         {},
         12.5,
         false,
         -1,
         {28, 2, 12, 6, 1000, 2002},
         "F",
         {0, 0, 0}},
        {"no income tax: the contributions alone",
         {100, 200, 40.4, 20.6, 0, 0, 0, 0},
         {},
         0,
         true,
         -1,
         {61, 0, 0, 0, 100, 200},
         "T",
         {0, 0, 0}},
        {"credit notes larger than the rest",
         {100, 0, 10, 0, 0, 0, 1, 0},
         {250.5, 0, 22.5, 0, 0, 0, 3, 0},
         0,
         true,
         0,
         {-12, 0, 0, -2, -150, 0},
         "T",
         {310, 12, 4}},
        {"expense rows of another date",
         {0, 300, 0, 60, 0, 0, 0, 0},
         {},
         1,
         true,
         2,
         {60, 0, 1, 0, 0, 300},
         "T",
         {0, 0, 0}},
    };
    for (const Cas& c : cas) {
        Exercice ex("T", 2024);
        // In mid-January the first quarter ends after the current month, so it is the only period
        // listed and the dataset has one row.
        ex.aujourdhui({2024, 1, 15});
        DefinirChargesPeriode(du, au, c.charges, c.contForm);
        DefinirProcedureCharges("CHARGES_IMPOTS_AVOIR_FACT", du, au, c.avoirs);
        const QDate paye(2024, 4, 20);
        if (c.paiement)
            ExecuterSql(
                "INSERT INTO RGLT_CHARGES (PERIODE_DU, PERIODE_AU, DATE_RGLT, ID_AC_CHRG, ID_AC_CONT_FORM, "
                "ID_AC_FRAIS_CHAMBRE) VALUES (:DU, :AU, :R, 71, 72, 73)",
                {{"DU", WallClock(du)}, {"AU", WallClock(au)}, {"R", WallClock(paye)}});
        // The IDs 71 to 73 are those the payment record points to. Where nothing is expected as
        // paid, the row still carries 99, so an expense row taken in spite of its other date would
        // show up as 99 instead of 0.
        if (c.decalageAchats >= 0)
            for (int i = 0; i < 3; ++i)
                ExecuterSql("INSERT INTO ACHAT (ID, ID_EXERCICE, AC_DATE, AC_MONTANT) VALUES (:I, 3, :D, :M)",
                            {{"I", 71 + i},
                             {"D", WallClock(paye.addDays(c.decalageAchats))},
                             {"M", c.payes[i] ? c.payes[i] : 99.0}});
        TMdSelCharges md;
        // The clock, the procedures and the payment rows must all be in place by now, since the
        // row checked below is built from them.
        md.Construire();
        TClientDataSet& cds = *md.CdsPeriode;
        ASSERT_EQ(cds.RecordCount(), 1) << c.nom;
        const auto f = [&cds](const char* n) { return cds.FieldByName(QString::fromLatin1(n)).AsFloat(); };
        const char* champs[] = {"CHARGES_SOC",       "PREV_LIB",        "CONT_FORM_PRO",
                                "MNT_FRAIS_CHAMBRE", "MNT_TOT_BIENS_R", "MNT_TOT_SERV_R"};
        // Exact comparison is fine here, as whole euros have an exact double value.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(f(champs[i]), c.attendu[i]) << c.nom << " " << champs[i];
        EXPECT_EQ(cds.FieldByName("DECLAREE").AsString(), QLatin1String(c.declaree)) << c.nom;
        EXPECT_EQ(cds.FieldByName("DATE_R").AsDateTime().date(), c.paiement ? paye : QDate()) << c.nom;
        EXPECT_EQ(f("CHARGES_SOC_RGLT"), c.payes[0]) << c.nom;
        EXPECT_EQ(f("CONT_FORM_PRO_RGLT"), c.payes[1]) << c.nom;
        EXPECT_EQ(f("MNT_FRAIS_CHAMBRE_RGLT"), c.payes[2]) << c.nom;
        // The display has two decimals and a comma, so -12 reads "-12,00". No amount in this
        // column reaches a thousand, so a thousands separator is not covered.
        EXPECT_EQ(cds.FieldByName("CHARGES_SOC").DisplayText(),
                  QString::number(c.attendu[0], 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))
            << c.nom;
    }
}
