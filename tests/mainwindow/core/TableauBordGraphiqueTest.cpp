// The points of the result charts: which days, months or years each view draws, the dates one
// year earlier, and each point's figures, the previous year's and the cumulated ones against the
// dashboard procedure's over the same dates.
#include "mainwindow/core/TableauBordGraphique.h"

#include "common/core/MBaseFactDev.h"
#include "db/procedures/Cotisations.h"
#include "mainwindow/core/TableauBord.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

QString resume(const DecoupageGraphique& d) {
    QStringList r;
    for (const PointGraphique& p : d.points)
        r << QStringLiteral("%1 %2 %3-%4")
                 .arg(p.ordre)
                 .arg(p.libelle, p.debut.toString(QStringLiteral("dd/MM/yy")),
                      p.fin.toString(QStringLiteral("dd/MM/yy")));
    return d.legendeX + QStringLiteral(": ") + r.join(QStringLiteral(", "));
}

// Payments not allocated to any document, one per (date, amount).
template <std::size_t N> void ecrireRecettes(const std::pair<QDate, double> (&recettes)[N]) {
    int id = 1;
    for (const auto& [d, m] : recettes)
        ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
                    "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, :I, 1, :D, :M, 'TEMPO', 'FA', 'RECETTE', '')",
                    {{"I", id++}, {"D", WallClock(d)}, {"M", m}});
}

// Two paid documents of March 2024 (an invoice cashed in two receipts, its credit note refunded),
// a deposit of services cashed in February, a sundry gain and a loss in March, a payment of March
// 2023 allocated to no document, expenses of each kind.
void ecrireFacturesPayees() {
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, DF_VALIDE, "
        "DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE) VALUES "
        "('FA1', 'FA', DATE '2024-03-01', 100, '', 'C1', 'T', 'T', 'F', 'A')");
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, DF_VALIDE, "
        "DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE) VALUES "
        "('AV1', 'AV', DATE '2024-03-02', 10, '', 'C1', 'T', 'T', 'F', 'A')");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_CODE, ART_PU, ART_QTE, DF_MNT_LIG, "
        "DF_TYPE_REMISE) VALUES ('FA1', 'FA', 1, 'Biens', 'A', 60, 1, 60, 'A')");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_CODE, ART_PU, ART_QTE, DF_MNT_LIG, "
        "DF_TYPE_REMISE) VALUES ('FA1', 'FA', 2, 'Services', 'B', 40, 1, 40, 'A')");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_CODE, ART_PU, ART_QTE, DF_MNT_LIG, "
        "DF_TYPE_REMISE) VALUES ('AV1', 'AV', 1, 'Services', 'B', 10, 1, 10, 'A')");
    int id = 1;
    for (const auto& [d, m] : {std::pair{QDate(2024, 3, 5), 30.0}, std::pair{QDate(2024, 3, 20), 70.0}})
        ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
                    "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, :I, 1, :D, :M, 'FA1', 'FA', 'RECETTE', '')",
                    {{"I", id++}, {"D", WallClock(d)}, {"M", m}});
    // A deposit of services cashed in February, a sundry gain and a loss (stored below zero).
    ExecuterSql("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_DATE_ACT, DF_REGLEE, "
                "DF_VALIDE, DF_ANNULEE, TYPE_ART, ENTITE_RAISOC, ID_EXERCICE) VALUES ('AC1', 'NUM_TEMPO', "
                "'C1', 45, DATE '2024-02-10', 'T', 'T', 'F', 'Services', '', 1)");
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
        "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, 20, 1, DATE '2024-02-12', 45, 'AC1', 'AC', 'RECETTE', '')");
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
        "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, 21, 1, DATE '2024-03-21', 6, 'FA1', 'FA', 'GAINSDIV', '')");
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
        "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, 22, 1, DATE '2024-03-22', -2.5, 'FA1', 'FA', 'PERTE', '')");
    const std::pair<QDate, double> naff[] = {{QDate(2023, 3, 10), 25}};
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
                "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, 10, 1, :D, :M, 'TEMPO', 'FA', 'RECETTE', '')",
                {{"D", WallClock(naff[0].first)}, {"M", naff[0].second}});
    struct Depense {
        const char* type;
        const char* dfNum;
        const char* rbt;
        QDate d;
        double m;
    };
    const Depense depenses[] = {{"AVOIR", "AV1", "", {2024, 3, 25}, 10},
                                {"DIVERS", "", "", {2024, 3, 8}, 15},
                                {"CHRGES SOC", "", "", {2024, 3, 8}, 7},
                                {"DIVERS", "", "FA9", {2024, 3, 9}, 5},
                                {"DIVERS", "", "", {2023, 3, 31}, 3}};
    for (const Depense& x : depenses)
        ExecuterSql(
            "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP, ENTITE_RAISOC, DF_NUM, "
            "DF_NUM_RBT) VALUES (1, :I, :D, :M, :T, '', :N, :R)",
            {{"I", id++},
             {"D", WallClock(x.d)},
             {"M", x.m},
             {"T", QString::fromLatin1(x.type)},
             {"N", QString::fromLatin1(x.dfNum)},
             {"R", QString::fromLatin1(x.rbt)}});
}

} // namespace

TEST(PointsGraphique, FebruaryOfALeapYearHas29DayPoints) {
    const DecoupageGraphique d = PointsMois(QDate(2024, 2, 1));
    ASSERT_EQ(d.points.size(), 29u);
    EXPECT_EQ(d.points.front().libelle, QStringLiteral("01"));
    EXPECT_EQ(d.points.back().libelle, QStringLiteral("29"));
    EXPECT_EQ(d.points.back().ordre, 29);
    EXPECT_EQ(d.legendeX, QStringLiteral("Jours"));
}

// Every typed period is covered from its first day to its last, by the kind of point its length
// asks for.
TEST(PointsGraphique, TypedPeriodsByTheirLength) {
    struct Cas {
        QDate s, e;
        const char* attendu;
    };
    const Cas cas[] = {
        {QDate(2024, 1, 15), QDate(2024, 1, 17),
         "Jours: 15 15 15/01/24-15/01/24, 16 16 16/01/24-16/01/24, "
         "17 17 17/01/24-17/01/24"},
        {QDate(2024, 1, 30), QDate(2024, 2, 1),
         "Jours / Mois: 1 30/01 30/01/24-30/01/24, 2 31/01 31/01/24-31/01/24, "
         "3 01/02 01/02/24-01/02/24"},
        {QDate(2024, 1, 15), QDate(2024, 2, 15),
         "Mois / Année: 1 01/2024 15/01/24-31/01/24, "
         "2 02/2024 01/02/24-15/02/24"},
        // Few days at both ends, months apart: drawn by month, no day left out.
        {QDate(2024, 1, 31), QDate(2024, 3, 1),
         "Mois / Année: 1 01/2024 31/01/24-31/01/24, "
         "2 02/2024 01/02/24-29/02/24, 3 03/2024 01/03/24-01/03/24"},
        {QDate(2024, 12, 20), QDate(2025, 1, 2), nullptr},
        // The end date is the last point's end, 1 February included.
        {QDate(2024, 11, 15), QDate(2025, 2, 1),
         "Mois / Année: 1 11/2024 15/11/24-30/11/24, "
         "2 12/2024 01/12/24-31/12/24, 3 01/2025 01/01/25-31/01/25, "
         "4 02/2025 01/02/25-01/02/25"},
        {QDate(2023, 6, 10), QDate(2025, 3, 5),
         "Année: 1 2023 10/06/23-31/12/23, 2 2024 01/01/24-31/12/24, "
         "3 2025 01/01/25-05/03/25"},
    };
    for (const Cas& c : cas) {
        const DecoupageGraphique d = PointsPeriode(c.s, c.e, false);
        if (c.attendu)
            EXPECT_EQ(resume(d), QString::fromUtf8(c.attendu)) << c.s.toString().toStdString();
        else {
            EXPECT_EQ(d.legendeX, QStringLiteral("Jour / Mois"));
            ASSERT_EQ(d.points.size(), 14u);
            EXPECT_EQ(d.points.front().libelle, QStringLiteral("20/12"));
            EXPECT_EQ(d.points.back().libelle, QStringLiteral("02/01"));
        }
    }
    EXPECT_EQ(PointsPeriode(QDate(2024, 1, 15), QDate(2024, 2, 14), true).legendeX,
              QStringLiteral("Mois/Année"));
    EXPECT_TRUE(PointsPeriode(QDate(2024, 3, 2), QDate(2024, 3, 1), false).points.empty());
}

TEST(PointsGraphique, PreviousYearFollowsTheLeapYears) {
    EXPECT_EQ(AnneePrecedente(QDate(2025, 2, 28)), QDate(2024, 2, 29));
    EXPECT_EQ(AnneePrecedente(QDate(2024, 2, 29)), QDate(2023, 2, 28));
    EXPECT_EQ(AnneePrecedente(QDate(2024, 2, 28)), QDate(2023, 2, 28));
    EXPECT_EQ(AnneePrecedente(QDate(2024, 7, 14)), QDate(2023, 7, 14));
}

// Payments not allocated to any document over the year: a point's turnover leaves them out, the
// cumulated turnover counts them, up to the year's total at the last point.
TEST(PointsGraphique, PaymentsNotAllocatedCountInTheCumulatedTurnoverOnly) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    EcrireParametresValides();
    const std::pair<QDate, double> recettes[] = {{QDate(2024, 1, 10), 100.10},
                                                 {QDate(2024, 3, 31), 250.25},
                                                 {QDate(2024, 12, 31), 49.65},
                                                 {QDate(2023, 3, 5), 80}};
    ecrireRecettes(recettes);
    const std::vector<LigneSuiviAnn> l = CalculSuiviAnn(PointsAnnee(2024), QStringLiteral("TOUTES"));
    ASSERT_EQ(l.size(), 12u);
    EXPECT_DOUBLE_EQ(l[0].mntCa, 0);
    EXPECT_EQ(l[0].factures, 1);
    EXPECT_DOUBLE_EQ(l[2].mntCaMoins1, 0);
    EXPECT_EQ(l[2].facturesMoins1, 0);
    EXPECT_DOUBLE_EQ(l[2].mntTotBiensR + l[2].mntTotServR, 250.25);
    EXPECT_DOUBLE_EQ(l[2].cumMntCa, 350.35);
    EXPECT_DOUBLE_EQ(l[11].cumMntCa, 400);
    EXPECT_DOUBLE_EQ(l[11].cumMntTotServR + l[11].cumMntTotBiensR, 400);
}

// With initial turnover recorded by month, the points of a month view and of a period from the
// 15th add up to the dashboard's collected goods, services and expenses of the same span, and
// the last cumulated turnover is the span's turnover with its payments not allocated and its
// initial turnover: a month's initial turnover sits on the point holding its first day, and a
// span without that day carries none of it.
TEST(PointsGraphique, PointsAddUpToTheCollectedFiguresWithInitialTurnover) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    EcrireParametresValides();
    const std::pair<QDate, double> recettes[] = {
        {QDate(2024, 1, 20), 40}, {QDate(2024, 2, 3), 100}, {QDate(2024, 2, 20), 50.5}};
    ecrireRecettes(recettes);
    ExecuterSql("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_01, BIENS_02, SERV_02, DEP_02, FACT_02) "
                "VALUES (2024, '', 5, 10, 20, 4, 3)");
    struct Cas {
        DecoupageGraphique points;
        QDate debut, fin;
        double ca, initial;
    };
    const Cas cas[] = {
        {PointsMois(QDate(2024, 2, 1)), {2024, 2, 1}, {2024, 2, 29}, 180.5, 30},
        {PointsPeriode({2024, 1, 15}, {2024, 2, 14}, false), {2024, 1, 15}, {2024, 2, 14}, 170, 30},
        {PointsPeriode({2024, 2, 15}, {2024, 3, 14}, false), {2024, 2, 15}, {2024, 3, 14}, 50.5, 0},
    };
    for (const Cas& c : cas) {
        const std::string nom = c.debut.toString(Qt::ISODate).toStdString();
        double ca = 0, biens = 0, services = 0, achats = 0;
        const std::vector<LigneSuiviAnn> lignes = CalculSuiviAnn(c.points, QStringLiteral("TOUTES"));
        for (const LigneSuiviAnn& l : lignes) {
            ca += l.mntCa, biens += l.mntTotBiensR, services += l.mntTotServR, achats += l.mntTotAchat;
        }
        AfficherSyntheseTableauBord(c.debut, c.fin, QStringLiteral("TOUTES"));
        TClientDataSet& tdb = MdBaseFactDev->Cds(QStringLiteral("CdsTablBord"));
        const auto champ = [&](const char* n) { return tdb.FieldByName(QLatin1String(n)).AsFloat(); };
        EXPECT_NEAR(lignes.back().cumMntCa, c.ca, 1e-6) << nom;
        EXPECT_NEAR(lignes.back().cumMntCa, champ("MNT_TOT_FACT_R"), 1e-6) << nom;
        // the points' turnover: the initial turnover alone, the payments being allocated to none
        EXPECT_NEAR(ca, c.initial, 1e-6) << nom;
        EXPECT_NEAR(biens, champ("MNT_TOT_BIENS_R"), 1e-6) << nom;
        EXPECT_NEAR(services, champ("MNT_TOT_SERV_R"), 1e-6) << nom;
        EXPECT_NEAR(achats, champ("MNT_ACHAT"), 1e-6) << nom;
    }
}

// Paid invoices cashed in several receipts, a refunded credit note, a deposit, a gain and a loss,
// expenses of each kind: each point, the same point one year earlier and the cumulation from the
// first point carry the dashboard procedure's figures over their own dates, combined as the
// charts combine them; an invoice paid twice in one point is one document.
TEST(PointsGraphique, EachPointMatchesTheDashboardOfItsDates) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    EcrireParametresValides();
    ecrireFacturesPayees();
    const auto tableauBord = [](const QDate& d, const QDate& f) {
        MdBaseFactDev->Purge_Tmp_TB();
        return ExecTableauBord(d, f, QStringLiteral("TOUTES"));
    };
    // A period of more than a year: March 2023 is both one of its points and the year before
    // of March 2024.
    for (const DecoupageGraphique& d : {PointsAnnee(2024), PointsMois(QDate(2024, 3, 1)),
                                        PointsPeriode({2023, 2, 1}, {2024, 3, 31}, false)}) {
        const std::vector<LigneSuiviAnn> lignes = CalculSuiviAnn(d, QStringLiteral("TOUTES"));
        ASSERT_EQ(lignes.size(), d.points.size());
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            const PointGraphique& p = d.points[i];
            const std::string nom = p.debut.toString(Qt::ISODate).toStdString();
            const auto o = tableauBord(p.debut, p.fin);
            const LigneSuiviAnn& l = lignes[i];
            EXPECT_NEAR(l.mntCa,
                        o.MNT_FACT_REGLEE + o.ACPT_PP_MNT + o.MNT_CA_INIT_BIENS + o.MNT_CA_INIT_SERV +
                            o.MNT_GAINS - o.MNT_PERTE - o.MNT_AVOIR_RBT,
                        1e-6)
                << nom;
            EXPECT_NEAR(l.mntTotBiensR,
                        o.MNT_BIENS_REGLEE + o.MNT_RGLT_NON_AFFECTE_BIENS + o.ACPT_PP_BIENS +
                            o.MNT_CA_INIT_BIENS - o.AVOIR_RBT_BIENS,
                        1e-6)
                << nom;
            EXPECT_NEAR(l.mntTotServR,
                        o.MNT_SERV_REGLEE + o.MNT_RGLT_NON_AFFECTE_SERVICES + o.ACPT_PP_SERV +
                            o.MNT_CA_INIT_SERV - o.AVOIR_RBT_SERV,
                        1e-6)
                << nom;
            EXPECT_NEAR(l.mntTotAchat, o.MNT_ACHAT + o.MNT_CHARGES_REGLEES + o.MNT_CA_INIT_DEP, 1e-6) << nom;
            EXPECT_EQ(l.factures, o.FACT_REGLEE + o.NBR_MNT_NON_AFFECTE + o.NB_CA_INIT_FACT) << nom;
            const auto b = tableauBord(AnneePrecedente(p.debut), AnneePrecedente(p.fin));
            EXPECT_NEAR(l.mntCaMoins1, b.MNT_FACT_REGLEE + b.ACPT_PP_MNT - b.MNT_AVOIR_RBT, 1e-6) << nom;
            EXPECT_EQ(l.facturesMoins1, b.FACT_REGLEE + b.NB_CA_INIT_FACT) << nom;
            const auto c = tableauBord(d.points.front().debut, p.fin);
            EXPECT_NEAR(l.cumMntCa,
                        c.MNT_FACT_REGLEE + c.ACPT_PP_MNT + c.MNT_RGLT_NON_AFFECTE + c.MNT_CA_INIT_BIENS +
                            c.MNT_CA_INIT_SERV,
                        1e-6)
                << nom;
            EXPECT_NEAR(
                l.cumMntTotBiensR,
                c.MNT_BIENS_REGLEE + c.MNT_RGLT_NON_AFFECTE_BIENS + c.ACPT_PP_BIENS - c.AVOIR_RBT_BIENS, 1e-6)
                << nom;
            // the deposits' services once: they are among ACPT_PP_SERV already
            EXPECT_NEAR(
                l.cumMntTotServR,
                c.MNT_SERV_REGLEE + c.MNT_RGLT_NON_AFFECTE_SERVICES + c.ACPT_PP_SERV - c.AVOIR_RBT_SERV, 1e-6)
                << nom;
            EXPECT_NEAR(l.cumMntTotAchat, c.MNT_ACHAT + c.MNT_CHARGES_REGLEES + c.MNT_CA_INIT_DEP, 1e-6)
                << nom;
        }
    }
    // March: 100 cashed on one invoice, a gain of 6 and a loss of 2.50, 10 refunded, 22 of
    // expenses; February: the deposit of 45, which the cumulated services count once.
    const std::vector<LigneSuiviAnn> annee = CalculSuiviAnn(PointsAnnee(2024), QStringLiteral("TOUTES"));
    EXPECT_NEAR(annee[2].mntCa, 100 + 6 - 2.5 - 10, 1e-6);
    EXPECT_NEAR(annee[2].mntTotBiensR, 60, 1e-6);
    EXPECT_EQ(annee[2].factures, 1);
    EXPECT_NEAR(annee[2].mntTotAchat, 22, 1e-6);
    EXPECT_NEAR(annee[2].mntCaMoins1, 0, 1e-6);
    EXPECT_NEAR(annee[1].mntCa, 45, 1e-6);
    EXPECT_NEAR(annee[1].cumMntTotServR, 45, 1e-6);
    EXPECT_NEAR(annee[2].cumMntCa, 145, 1e-6);
    EXPECT_NEAR(annee[2].cumMntTotServR, 45 + 40 - 10, 1e-6);
    MdBaseFactDev->Purge_Tmp_TB();
    const auto acomptes = Bdd::CHARGES_IMPOTS_ACOMPTE({.DATE_DEB = WallClock(QDate(2024, 1, 1)),
                                                       .DATE_FIN = WallClock(QDate(2024, 3, 31)),
                                                       .ENTITE_RAISOC = QStringLiteral("TOUTES")});
    EXPECT_NEAR(acomptes.ACPT_PP_SERV, 45, 1e-6) << "the deposits' services the cumulation holds once";
}

// Within one refresh, the points and figures of spans that overlap, nest or sit a year earlier,
// for the whole database and for one entity, are those read outside any refresh, also once a
// refresh nested in it has ended; once it has ended, a new payment counts, in a refresh or not.
TEST(PointsGraphique, ARefreshReadsWhatTheDatabaseHolds) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    EcrireParametresValides();
    ecrireFacturesPayees();
    const QString entite = QStringLiteral("L'Atelier");
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
                "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, 50, 1, :D, 12, 'TEMPO', 'FA', 'RECETTE', :E)",
                {{"D", WallClock(QDate(2024, 3, 12))}, {"E", entite}});
    const auto lire = [&] {
        std::vector<double> r;
        for (const QString& e : {QStringLiteral("TOUTES"), entite}) {
            for (const DecoupageGraphique& d :
                 {PointsMois(QDate(2024, 3, 1)), PointsPeriode({2024, 2, 15}, {2024, 3, 14}, false),
                  PointsAnnee(2024), PointsMois(QDate(2023, 3, 1))})
                for (const LigneSuiviAnn& l : CalculSuiviAnn(d, e))
                    r.insert(r.end(), {l.mntCa, l.mntCaMoins1, l.mntTotBiensR, l.mntTotServR, l.mntTotAchat,
                                       double(l.factures), double(l.facturesMoins1)});
            for (const auto& [d, f] : {std::pair{QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                       std::pair{QDate(2024, 3, 6), QDate(2024, 3, 20)}}) {
                const auto o = ExecTableauBord(d, f, e);
                r.insert(r.end(), {o.MNT_CA, o.MNT_SERV_REGLEE, o.MNT_RGLT_NON_AFFECTE_SERVICES,
                                   double(o.FACT_REGLEE), double(o.NBR_MNT_NON_AFFECTE)});
            }
        }
        return r;
    };
    const std::vector<double> hors = lire();
    {
        ReleveTableauBord releve;
        EXPECT_EQ(lire(), hors);
        {
            ReleveTableauBord interne;
            EXPECT_EQ(lire(), hors);
        }
        EXPECT_EQ(lire(), hors);
    }
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
                "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, 51, 1, :D, 40, 'TEMPO', 'FA', 'RECETTE', '')",
                {{"D", WallClock(QDate(2024, 3, 10))}});
    const std::vector<double> apres = lire();
    EXPECT_NE(apres, hors);
    ReleveTableauBord releve;
    EXPECT_EQ(lire(), apres);
    EXPECT_NEAR(CalculSuiviAnn(PointsAnnee(2024), QStringLiteral("TOUTES"))[2].cumMntCa, 45 + 100 + 12 + 40,
                1e-6);
}

// The value axes count in 1-2-5 steps from zero (or below it) past the highest value, within the
// steps the chart's height allows, and read in French: thousands grouped, decimal comma, no
// decimals on whole steps.
TEST(PointsGraphique, ValueAxisGraduationsAndTheirFrenchTexts) {
    struct Cas {
        double mini, maxi;
        int pasMaxi;
        double debut, pas;
        int nombre;
        const char* premier; // the text of the first step above the start
        const char* dernier; // the text of the axis' end
    } cas[] = {
        {0, 6894.65, 8, 0, 1000, 7, "1 000", "7 000"},
        {0, 0, 8, 0, 25, 4, "25", "100"},
        {-120.5, 950, 8, -200, 200, 6, "0", "1 000"},
        {0, 3, 8, 0, 0.5, 7, "0,50", "3,50"},
        {0, 1250000, 8, 0, 200000, 7, "200 000", "1 400 000"},
        // the highest value on a step: the room above it takes one more step, within the eight
        {0, 8000, 8, 0, 2000, 5, "2 000", "10 000"},
        // a low chart: fewer, wider steps
        {0, 6894.65, 4, 0, 2000, 4, "2 000", "8 000"},
        {0, 6894.65, 3, 0, 5000, 2, "5 000", "10 000"},
        {-120.5, 950, 3, -500, 500, 3, "0", "1 000"},
        {0, 0, 2, 0, 50, 2, "50", "100"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.maxi << " within " << c.pasMaxi);
        const GraduationAxe g = GraduerAxe(c.mini, c.maxi, c.pasMaxi);
        EXPECT_DOUBLE_EQ(g.debut, c.debut);
        EXPECT_DOUBLE_EQ(g.pas, c.pas);
        EXPECT_EQ(g.nombre, c.nombre);
        EXPECT_GT(g.debut + g.nombre * g.pas, c.maxi - 1e-9);
        EXPECT_EQ(LibelleGraduation(g.debut + g.pas, g.pas), QString::fromUtf8(c.premier));
        EXPECT_EQ(LibelleGraduation(g.debut + g.nombre * g.pas, g.pas), QString::fromUtf8(c.dernier));
    }
}
