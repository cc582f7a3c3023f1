// The dashboard's row, its contribution estimate along the declaration periods and the pension
// quarters, on the company of the settings fixture with the rates of 2024 set to 10 %.
#include "mainwindow/core/EstimationCharges.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UPaiCom1.h"
#include "mainwindow/core/Retraite.h"
#include "mainwindow/core/TableauBord.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class EntiteChoisie : public IServicesPrincipale {
public:
    QString entite = QStringLiteral("TOUTES");
    QString EntiteCourante() override { return entite; }
};

void recette(int id, const QDate& d, double montant, const char* num) {
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, "
        "ENTITE_RAISOC) VALUES (1, :I, 1, :D, :M, :N, 'FA', 'RECETTE', '')",
        {{"I", id}, {"D", WallClock(d)}, {"M", montant}, {"N", num}});
}

// The fixture's company (goods and services), its fiscal year 2024 by quarters, contributions at
// 10 % on goods and services, no income tax, no fee, no training contribution.
struct Base {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    std::shared_ptr<EntiteChoisie> services = std::make_shared<EntiteChoisie>();

    Base() {
        EcrireParametresValides();
        ExecuterSql("UPDATE ENTREPRISE SET PREV_LIB = 'F', ACCRE = 'F', ENT_DOM = 'F', ACTIVITE_PRINC = 'C'");
        ExecuterSql("DELETE FROM INIT_CA");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, :D, :F, 'F', 'T', 'T')",
                    {{"D", WallClock(QDate(2024, 1, 1))}, {"F", WallClock(QDate(2024, 12, 31))}});
        ExecuterSql(
            "UPDATE PERIODES SET BIENS_COTIS = 10, SERV_COTIS = 10, BIENS_IMPOTS = 0, SERV_IMPOTS = 0, "
            "TFC_BIENS_COTIS = 0, TFC_SERV_COTIS = 0 WHERE ANNEE = 2024");
        ExecuterSql("UPDATE CONT_FORM_PRO SET TX_CONT_FORM = 0 WHERE ANNEE = 2024");
        CreerObjetsParametres();
        InstallerServicesPrincipale(services);
    }
    ~Base() { InstallerServicesPrincipale(nullptr); }

    // A paid invoice of goods: 12 345 on 10 February gives 1 234.5 of contributions; a payment
    // not allocated of 105 (services) on 11 February gives 10.5.
    void fevrier() {
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, "
            "DF_TYPE_REMISE) VALUES ('FA1', 'FA', :D, 12345, 'T', 'T', 'F', 'A')",
            {{"D", WallClock(QDate(2024, 2, 1))}});
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) "
            "VALUES ('FA1', 'FA', 1, 'Biens', 12345, 1, 'A')");
        recette(1, QDate(2024, 2, 10), 12345, "FA1");
        recette(2, QDate(2024, 2, 11), 105, "TEMPO");
    }
};

double champ(const char* nom) {
    return MdBaseFactDev->Cds(QStringLiteral("CdsTablBord")).FieldByName(QString::fromLatin1(nom)).AsFloat();
}

} // namespace

// Goods and services are rounded to whole euros apart, halves to even, before they are added.
TEST(EstimationCharges, GoodsAndServicesRoundedApartHalvesToEven) {
    Base b;
    b.fevrier();
    const MontantsCharges m = CalculChargesEstimees(QDate(2024, 2, 29), QDate(2024, 2, 1));
    EXPECT_EQ(m.chargesSoc, 1244); // 1 234.5 -> 1 234 and 10.5 -> 10
    EXPECT_EQ(m.impots, 0);
}

TEST(EstimationCharges, AFreePeriodIsCutAlongTheQuarters) {
    const std::vector<TPeriodeCharges> trimestres = {{{2024, 1, 1}, {2024, 3, 31}},
                                                     {{2024, 4, 1}, {2024, 6, 30}}};
    const auto pieces = DecouperPeriodes(trimestres, {2024, 2, 15}, {2024, 5, 20});
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].debut, QDate(2024, 2, 15));
    EXPECT_EQ(pieces[0].fin, QDate(2024, 3, 31));
    EXPECT_EQ(pieces[1].debut, QDate(2024, 4, 1));
    EXPECT_EQ(pieces[1].fin, QDate(2024, 5, 20));
    EXPECT_EQ(pieces[2].debut, QDate(2024, 5, 21));
    EXPECT_EQ(pieces[2].fin, QDate(2024, 6, 30));
    const auto annee = DecouperPeriodes(trimestres, {2024, 1, 1}, {2024, 6, 30});
    ASSERT_EQ(annee.size(), 2u);
    EXPECT_EQ(annee[1].debut, QDate(2024, 4, 1));
}

// The year view takes the payment recorded for the first quarter and estimates the others; with
// one entity of several chosen, every quarter is estimated for it.
TEST(EstimationCharges, RecordedPaymentsUnlessOneEntityIsShown) {
    Base b;
    b.fevrier();
    recette(3, QDate(2024, 5, 5), 1000, "TEMPO");
    ExecuterSql("INSERT INTO RGLT_CHARGES (PERIODE_DU, PERIODE_AU, DATE_RGLT, MNT_CHARGES, MNT_CONT_FP, "
                "MNT_FRAIS_CHAMBRE) VALUES (:D, :F, :D, 500, 7, 3)",
                {{"D", WallClock(QDate(2024, 1, 1))}, {"F", WallClock(QDate(2024, 3, 31))}});
    const auto periodes = RechPeriodesRglt(QDate(2024, 12, 31));
    ASSERT_EQ(periodes.size(), 4u);
    EXPECT_EQ(periodes[3].fin, QDate(2024, 12, 31));

    AfficherSyntheseTableauBord({2024, 1, 1}, {2024, 12, 31}, QStringLiteral("TOUTES"));
    CalculPeriodesCharges(QStringLiteral("A"), {2024, 1, 1}, {2024, 12, 31});
    EXPECT_EQ(champ("MNT_CHARGES_SOC"), 600); // 500 paid, 100 estimated
    EXPECT_EQ(champ("CONT_FORM_PRO"), 7);
    EXPECT_EQ(champ("FRAIS_CHAMBRE"), 3);
    EXPECT_DOUBLE_EQ(champ("RESULTAT"), 13450 - 610);

    ParamGene->SetMultiEntites(true);
    b.services->entite = ParamEnt->EntRaisoc();
    CalculPeriodesCharges(QStringLiteral("A"), {2024, 1, 1}, {2024, 12, 31});
    EXPECT_EQ(champ("MNT_CHARGES_SOC"), 1344);
    EXPECT_EQ(champ("CONT_FORM_PRO"), 0);
}

// A new database shows zeros and runs no estimate; one expense gives a negative result and a
// margin computed on no turnover is 0; initial turnover entries count as paid invoices.
TEST(TableauBord, EmptyDatabaseExpenseOnlyAndInitialTurnover) {
    Base b;
    CalculTableauBord(QStringLiteral("E"), {2024, 1, 1}, {2024, 12, 31}, QStringLiteral("TOUTES"));
    EXPECT_EQ(champ("MNT_CA"), 0);
    EXPECT_EQ(champ("FACTURES"), 0);
    EXPECT_EQ(champ("MARGE"), 0);

    ExecuterSql("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP, ENTITE_RAISOC) "
                "VALUES (1, 1, :D, 80.5, 'DIVERS', '')",
                {{"D", WallClock(QDate(2024, 3, 3))}});
    CalculTableauBord(QStringLiteral("E"), {2024, 1, 1}, {2024, 12, 31}, QStringLiteral("TOUTES"));
    EXPECT_DOUBLE_EQ(champ("MNT_ACHAT"), 80.5);
    EXPECT_DOUBLE_EQ(champ("RESULTAT_NET"), -80.5);
    EXPECT_EQ(champ("MARGE"), 0);

    ExecuterSql("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, SERV_01, FACT_01) VALUES (2024, :E, 250, 4)",
                {{"E", ParamEnt->EntRaisoc()}});
    CalculTableauBord(QStringLiteral("E"), {2024, 1, 1}, {2024, 12, 31}, QStringLiteral("TOUTES"));
    EXPECT_EQ(champ("FACT_REGLEE"), 4);
    EXPECT_EQ(champ("FACTURES"), 4);
    EXPECT_DOUBLE_EQ(champ("MNT_CA"), 250);
    // the turnover recorded before the program bears no estimate: it was declared outside it
    EXPECT_EQ(champ("MNT_CHARGES_SOC"), 0);
    EXPECT_DOUBLE_EQ(champ("MARGE"), arrondi((250 - 80.5) / 250 * 100, 2));
}

// Thresholds 1 000 to 4 000 and 3 000.00 cashed, not yet allocated to an invoice: three quarters,
// 1 000.00 missing; a year without thresholds is not computed, even with no turnover (never four
// quarters out of nothing).
TEST(Retraite, QuartersOfAYearAndAYearWithoutThresholds) {
    Base b;
    ExecuterSql("DELETE FROM RETRAITE WHERE ANNEE = 2024");
    ExecuterSql("INSERT INTO RETRAITE (ANNEE, ACTIVITE, VAL_1_TRIM, VAL_2_TRIM, VAL_3_TRIM, VAL_4_TRIM) "
                "VALUES (2024, 'C', 1000, 2000, 3000, 4000)");
    ExecuterSql("DELETE FROM RETRAITE WHERE ANNEE = 2023");
    recette(1, QDate(2024, 6, 1), 2999.99, "TEMPO");
    EXPECT_EQ(CalculTrimestresRetraite(2024), QStringLiteral("2"));
    recette(2, QDate(2024, 6, 2), 0.01, "TEMPO");
    EXPECT_EQ(CalculTrimestresRetraite(2024), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(MontantManquantRetraite(CaRetraite({2024, 1, 1}, {2024, 12, 31}), 4000), 1000);
    EXPECT_EQ(CalculTrimestresRetraite(2023), QStringLiteral("Non calculé"));
    EXPECT_DOUBLE_EQ(CaRetraite({2023, 1, 1}, {2023, 12, 31}), 0);
    EXPECT_EQ(CalculTrimestresRetraitePeriode(1, 2023, 31, 12, 2024), QStringLiteral("3"));
    EXPECT_EQ(TrimestresAcquis(4500, 1000, 2000, 3000, 4000), 4);
    EXPECT_EQ(TrimestresAcquis(999.99, 1000, 2000, 3000, 4000), 0);
}
