// The contributions over a chosen range: the range cut along the declaration periods, and the
// rows of the pieces, rounded as the declarations are.
#include "BaseCentrale.h"
#include "ProceduresCharges.h"
#include "common/core/QrSigma.h"
#include "contributions/core/MCharges.h"
#include "platform/data/ClientDataSet.h"
#include "support/ParametresFixture.h"

#include <gtest/gtest.h>

namespace {

QString texte(const std::vector<PieceCharges>& pieces) {
    QStringList l;
    for (const PieceCharges& p : pieces)
        l << p.debut.toString(QStringLiteral("dd/MM")) + QLatin1Char('-') +
                 p.fin.toString(QStringLiteral("dd/MM"));
    return l.join(QLatin1Char(' '));
}

} // namespace

TEST(CouperPeriode, TheRangeAlongTheDeclarationPeriods) {
    // Quarters from 1 April (the fiscal year's first period), to the end of the year.
    const std::vector<PieceCharges> trimestres = {
        {{2024, 4, 1}, {2024, 6, 30}}, {{2024, 7, 1}, {2024, 9, 30}}, {{2024, 10, 1}, {2024, 12, 31}}};
    const struct {
        const char* nom;
        QDate debut, fin;
        const char* pieces;
    } cas[] = {
        {"one period", {2024, 7, 1}, {2024, 9, 30}, "01/07-30/09"},
        {"middle to middle", {2024, 5, 10}, {2024, 11, 20}, "10/05-30/06 01/07-30/09 01/10-20/11"},
        {"inside one period", {2024, 8, 3}, {2024, 8, 20}, "03/08-20/08"},
        {"from before the first period", {2024, 2, 1}, {2024, 8, 15}, "01/02-31/03 01/04-30/06 01/07-15/08"},
        {"from before, ending in the first", {2024, 2, 1}, {2024, 5, 5}, "01/02-31/03 01/04-05/05"},
        {"wholly before the first period", {2024, 1, 5}, {2024, 3, 20}, "05/01-20/03"},
        {"ending on the first period's first day", {2024, 1, 5}, {2024, 4, 1}, "05/01-01/04"},
        {"starting on a period's last day", {2024, 6, 30}, {2024, 7, 10}, "30/06-30/06 01/07-10/07"},
        {"past the year's last period", {2024, 11, 1}, {2025, 2, 10}, "01/11-31/12 01/01-10/02"},
        {"one day", {2024, 9, 30}, {2024, 9, 30}, "30/09-30/09"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(texte(CouperPeriode(trimestres, c.debut, c.fin)), QString::fromLatin1(c.pieces)) << c.nom;
    // Without a fiscal year the range is one piece.
    EXPECT_EQ(texte(CouperPeriode({}, {2024, 2, 1}, {2024, 5, 5})), "01/02-05/05");
}

// A monthly year 2024: the periods up to the range's end, never past the year's.
TEST(ChargesPeriode, ThePeriodsUpToTheRangesEndAndItsRows) {
    BaseCentrale b;
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debutEx{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> finEx{WDtFinEx, QDate(2024, 12, 31)};
    ExecuterSql("INSERT INTO ENTREPRISE (ENT_RAISOC, DT_DEBUT_ACT) VALUES ('Atelier', '2020-01-06')");
    ExecuterSql(
        "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, PER_CALC, EX_CLOTURE) VALUES (1, '2024-01-01', "
        "'2024-12-31', 'M', 'F')");
    EXPECT_EQ(texte(PeriodesDeclarationJusqua({2024, 3, 10})), "01/01-31/01 01/02-29/02 01/03-31/03");
    EXPECT_EQ(PeriodesDeclarationJusqua({2025, 3, 10}).back(), (PieceCharges{{2024, 12, 1}, {2024, 12, 31}}));

    // One piece (the fixed procedures answer the span they are set for): halves to even, goods
    // and services apart, the income tax with the contributions; another entity gets nothing.
    DefinirChargesPeriode({2024, 1, 10}, {2024, 1, 20}, {1000.5, 2001.5, 12.5, 13.5, 0.5, 1.5, 2.5, 3.5},
                          7.5);
    TMdCharges md;
    const struct {
        const char* entite;
        double attendu[8]; // CA goods, CA services, contributions goods, services, twice, CFP, fees
    } cas[] = {{"TOUTES", {1000, 2002, 12, 16, 12, 16, 8, 6}}, {"ATELIER SOLEIL", {0, 0, 0, 0, 0, 0, 0, 0}}};
    for (const auto& c : cas) {
        md.CalculerCharges({2024, 1, 10}, {2024, 1, 20}, QString::fromLatin1(c.entite));
        TClientDataSet& cds = *md.CdsChrgImp;
        ASSERT_EQ(cds.RecordCount(), 1);
        const char* champs[] = {"MNT_TOT_BIENS_R",   "MNT_TOT_SERV_R",     "MNT_CHRG_SOC_BIENS",
                                "MNT_CHRG_SOC_SERV", "MNT_TOT_CHRG_BIENS", "MNT_TOT_CHRG_SERV",
                                "MNT_CHRG_FORM_PRO", "MNT_FRAIS_CHAMBRE"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(cds.FieldByName(champs[i]).AsFloat(), c.attendu[i]) << c.entite << " " << champs[i];
    }
    // The other entity's zeros show empty.
    EXPECT_EQ(md.CdsChrgImp->FieldByName("MNT_TOT_BIENS_R").DisplayText(), "");
}
