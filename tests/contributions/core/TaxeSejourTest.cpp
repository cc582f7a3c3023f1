// The tourist tax of a period from its documents, and the declarations with their numbers.
#include "BaseCentrale.h"
#include "contributions/core/MSelTaxeSejour.h"
#include "platform/data/ClientDataSet.h"
#include "support/ParametresFixture.h"

#include <gtest/gtest.h>

namespace {

// Each test enters its own documents and then compares totals worked out by hand from them.
struct TaxeSejour : ::testing::Test {
    BaseCentrale b;
    // A document: number, type, paid, payment date, nights (adults, minors, seasonal, emergency,
    // other), tax, additional tax.
    void document(const char* num, const char* type, const char* reglee, const char* date, int adultes,
                  int moins18, int urgences, double ts, double add) {
        // Seasonal and other exempt nights are written as 0 and the fiscal year as 1, so totals
        // can only come from the values passed in.
        ExecuterSql(
            "INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, REGLEE, DATE_RGLT, NB_ADULTES, "
            "NB_MOINS_18, "
            "NB_SAISONNIER, NB_URGENCE, NB_AUTRES_EXO, MNT_TOT_TS, MNT_TAXE_ADITIONNELLE) VALUES (:N, :T, 1, "
            ":R, :D, :A, :M, 0, :U, 0, :TS, :ADD)",
            {{"N", num},
             {"T", type},
             {"R", reglee},
             {"D", date},
             {"A", adultes},
             {"M", moins18},
             {"U", urgences},
             {"TS", ts},
             {"ADD", add}});
    }
};

// The amounts are printed with six significant digits, so a sum such as 2 + 0.8 - 0.4 reads "2.4"
// whatever its last binary digits are.
QString chiffres(const ChiffresTaxeSejour& c) {
    return QStringLiteral("%1 %2 %3 | %4 %5")
        .arg(c.nuitees)
        .arg(c.moins18)
        .arg(c.urgences)
        .arg(c.taxeSejour)
        .arg(c.taxeAdd);
}

} // namespace

// For the first quarter the nights are 10 + 4 - 2 = 12 and the tax 20 + 8 - 4 = 24. The documents
// to be left out carry nines, which would show at once in a total. F5 has nights but no tax, and
// its nights are not counted either.
TEST_F(TaxeSejour, InvoicesAddCreditNotesSubtractUnpaidOrOutsideNever) {
    document("F1", "FA", "T", "2024-02-10", 10, 2, 1, 20, 2);
    document("F2", "FA", "T", "2024-03-31", 4, 0, 0, 8, 0.8);
    document("A1", "AV", "T", "2024-03-05", 2, 0, 0, 4, 0.4);
    document("F3", "FA", "F", "2024-02-11", 9, 9, 9, 90, 9);  // not paid
    document("F4", "FA", "T", "2024-04-01", 9, 9, 9, 90, 9);  // paid after the period
    document("F5", "FA", "T", "2024-02-12", 9, 9, 9, 0, 0);   // no tax
    document("A2", "AV", "T", "2024-05-03", 3, 1, 0, 6, 0.6); // alone in May
    const struct {
        const char* du;
        const char* au;
        // Both bounds belong to the period: F2, paid on 31 March, counts in the quarter, and F1 in
        // the period of its single day. May holds only a credit note, and its total stays
        // negative.
        const char* attendu;
    } cas[] = {
        {"2024-01-01", "2024-03-31", "12 2 1 | 24 2.4"},
        {"2024-02-10", "2024-02-10", "10 2 1 | 20 2"},
        {"2024-05-01", "2024-05-31", "-3 -1 0 | -6 -0.6"},
        {"2024-06-01", "2024-06-30", "0 0 0 | 0 0"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(chiffres(CalculerPeriodeTaxeSejour(QDate::fromString(c.du, Qt::ISODate),
                                                     QDate::fromString(c.au, Qt::ISODate))),
                  c.attendu)
            << c.du;
}

// The detail row carries the period's dates and no declaration ID, so the dates are what ties it
// to declaration 1. Its 11 nights win over the 10 of document F1, while declaration 2 has no
// detail and takes the 5 of F2.
TEST_F(TaxeSejour, DeclarationsTakeTheirDeclaredNumbersOrTheirDocuments) {
    document("F1", "FA", "T", "2024-02-10", 10, 2, 1, 20, 2);
    document("F2", "FA", "T", "2024-05-10", 5, 0, 0, 10, 1);
    ExecuterSql(
        "INSERT INTO RGLT_TAXE_SEJOUR (ID, PERIODE_DU, PERIODE_AU, DATE_RGLT) VALUES (1, '2024-01-01', "
        "'2024-03-31', '2024-04-15')");
    ExecuterSql(
        "INSERT INTO RGLT_TAXE_SEJOUR (ID, PERIODE_DU, PERIODE_AU, DATE_RGLT) VALUES (2, '2024-04-01', "
        "'2024-06-30', '2024-07-08')");
    // The first was declared with forced numbers.
    ExecuterSql(
        "INSERT INTO RGLT_TAXE_SEJOUR_DETAIL (PERIODE_DU, PERIODE_AU, NUITEES_ADULTES, NUITEES_MOINS_18, "
        "NUITEES_SAISONNIERS, NUITEES_URGENCES, NUITEES_AUTRES_EXO, MONTANT_TS, MONTANT_TAXE_ADD) VALUES "
        "('2024-01-01', '2024-03-31', 11, 2, 0, 0, 0, 22, 2.2)");
    TMdSelTaxeSejour md;
    md.ConstruireDeclarations();
    TClientDataSet& cds = *md.CdsDeclarationTS;
    ASSERT_EQ(cds.RecordCount(), 2);
    const struct {
        int nuitees;
        double ts, total;
        const char* reglement;
    } lignes[] = {{11, 22, 24.2, "2024-04-15"}, {5, 10, 11, "2024-07-08"}};
    // The rows are read in step with the expected ones, from the earlier period to the later. The
    // total is the tax plus the additional tax: 22 + 2.2 = 24.2, then 10 + 1 = 11.
    for (const auto& l : lignes) {
        EXPECT_EQ(cds.FieldByName("NB_NUITEES").AsInteger(), l.nuitees);
        EXPECT_DOUBLE_EQ(cds.FieldByName("MNT_TAXE_SEJOUR").AsFloat(), l.ts);
        EXPECT_DOUBLE_EQ(cds.FieldByName("MNT_TOTAL_DECLA").AsFloat(), l.total);
        EXPECT_EQ(cds.FieldByName("DATE_RGLT").AsDateTime().date(),
                  QDate::fromString(l.reglement, Qt::ISODate));
        cds.Next();
    }

    // A new declaration: the forced numbers start as the computed ones.
    md.NouvelleDeclaration({2024, 7, 1}, {2024, 9, 30});
    // The new declaration replaces the two listed before in the same dataset; no document is paid
    // in this quarter, hence 0 nights.
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("NB_NUITEES").AsInteger(), 0);
    // This period covers both documents, and the numbers come from them, not from the forced ones:
    // 10 + 5 = 15 nights, where the detail row would give 16. The total is 20 + 10 + 2 + 1 = 33.
    md.NouvelleDeclaration({2024, 1, 1}, {2024, 6, 30});
    EXPECT_EQ(cds.FieldByName("NB_NUITEES_FORCER").AsInteger(), 15);
    EXPECT_EQ(cds.FieldByName("MNT_TAXE_ADD_FORCER").AsFloat(), 3);
    EXPECT_TRUE(cds.FieldByName("DATE_RGLT").IsNull());
    EXPECT_EQ(cds.FieldByName("MNT_TOTAL_DECLA").DisplayText(), "33,00€");
}
