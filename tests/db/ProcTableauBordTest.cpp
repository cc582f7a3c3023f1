// The dashboard figures, the contributions of a period and the declaration periods, on a small
// business of one company and one trading entity.
#include "ProcTestSupport.h"

#include "platform/data/DbValues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace tableau_bord {

QDateTime jour(int a, int m, int j) {
    return WallClock(QDate(a, m, j));
}

// A sales document with its lines (kind, amount) and, when given, its tourist tax.
void document(ProcDb& t, const char* num, const char* type, const QDate& date, double montant,
              std::initializer_list<std::pair<const char*, double>> lignes, const char* entite = "",
              const char* etat = "VF", const QDate& reglee = {}, double taxe = 0) {
    // etat: validated ("V" or "-"), paid ("T" / "F"), "A" cancelled
    const QString e = QString::fromLatin1(etat);
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, DF_VALIDE, "
           "DF_REGLEE, DF_ANNULEE, DF_DATE_REGLEE, DF_DEV_FACT, DF_DEV_BDC, DF_TYPE_REMISE) "
           "VALUES (:N, :T, :D, :M, :E, 'C000001', :V, :R, :A, :DR, :DF, 'F', 'A')",
           {{"N", num},
            {"T", type},
            {"D", WallClock(date)},
            {"M", montant},
            {"E", entite},
            {"V", e.contains(u'V') ? "T" : "F"},
            {"R", e.contains(u'T') ? "T" : "F"},
            {"A", e.contains(u'A') ? "T" : "F"},
            {"DR", reglee.isValid() ? QVariant(WallClock(reglee)) : QVariant()},
            {"DF", e.contains(u'X') ? "T" : "F"}});
    int n = 1;
    for (const auto& [kind, mnt] : lignes)
        t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) "
               "VALUES (:N, :T, :L, :K, :P, 1, 'A')",
               {{"N", num}, {"T", type}, {"L", n++}, {"K", kind}, {"P", mnt}});
    if (taxe != 0)
        t.exec("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS) VALUES (:N, :T, 1, :M)",
               {{"N", num}, {"T", type}, {"M", taxe}});
}

void recette(ProcDb& t, int id, const QDate& date, double montant, const char* num, const char* typeDf,
             const char* genre = "RECETTE", const char* entite = "") {
    t.exec(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, "
        "ENTITE_RAISOC, RC_CLI_CODE) VALUES (1, :I, 1, :D, :M, :N, :T, :G, :E, 'C000001')",
        {{"I", id},
         {"D", WallClock(date, QTime(15, 30))},
         {"M", montant},
         {"N", num},
         {"T", typeDf},
         {"G", genre},
         {"E", entite}});
}

void achat(ProcDb& t, int id, const QDate& date, double montant, const char* type, const char* avoir = "") {
    t.exec("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP, DF_NUM_AV, ENTITE_RAISOC) "
           "VALUES (1, :I, :D, :M, :T, :A, '')",
           {{"I", id}, {"D", WallClock(date)}, {"M", montant}, {"T", type}, {"A", avoir}});
}

// The company "Atelier" (goods and services) with an entity "Boutique", the fiscal year 2024
// by quarters, and the rates of 2023 and 2024.
void societe(ProcDb& t) {
    t.exec("DELETE FROM ENTREPRISE");
    t.exec("INSERT INTO ENTREPRISE (ENT_RAISOC, ACTIVITE, DT_DEBUT_ACT, ACCRE, ENT_DOM, PREV_LIB) "
           "VALUES ('Atelier', 1, :D, 'F', 'F', 'T')",
           {{"D", jour(2019, 3, 1)}});
    t.exec("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Boutique')");
    t.exec("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
           "VALUES (1, :D, :F, 'F', 'T', 'T')",
           {{"D", jour(2024, 1, 1)}, {"F", jour(2024, 12, 31)}});
    t.exec("UPDATE PERIODES SET BIENS_COTIS = 12.3, SERV_COTIS = 21.2, BIENS_IMPOTS = 1, SERV_IMPOTS = 1.7, "
           "TFC_BIENS_COTIS = 0.1, TFC_SERV_COTIS = 0.2 WHERE ANNEE = 2024");
    t.exec("UPDATE PERIODES SET BIENS_COTIS = 12.3, SERV_COTIS = 21.1, BIENS_IMPOTS = 1, SERV_IMPOTS = 1.7, "
           "TFC_BIENS_COTIS = 0.1, TFC_SERV_COTIS = 0.2 WHERE ANNEE = 2023");
    t.exec("UPDATE CONT_FORM_PRO SET TX_CONT_FORM = 0.3 WHERE ANNEE IN (2023, 2024)");
}

// February 2024 holds one document or amount of every kind the dashboard counts, January and
// March a few more so that the period's bounds matter.
void activite(ProcDb& t) {
    societe(t);
    const QDate f(2024, 2, 1);
    document(t, "DV1", "DV", f.addDays(9), 100, {{"Biens", 60}, {"Services", 40}});
    document(t, "DV2", "DV", f.addDays(10), 50, {{"Biens", 50}}, "", "-FX"); // made an invoice
    document(t, "BC1", "BC", f.addDays(4), 200, {{"Services", 200}}, "Boutique");
    document(t, "FA1", "FA", QDate(2024, 1, 15), 300, {{"Biens", 100}, {"Services", 200}}, "", "VT",
             QDate(2024, 2, 20), 4);
    document(t, "FA2", "FA", f, 500, {{"Biens", 500}}, "Atelier", "VF");
    document(t, "FA3", "FA", f.addDays(4), 80, {{"Services", 80}}, "", "-F", {}, 5);
    document(t, "FA4", "FA", f.addDays(5), 999, {{"Biens", 999}}, "", "VFA"); // cancelled
    document(t, "AV1", "AV", f.addDays(14), 30, {{"Services", 30}}, "", "VT", f.addDays(17));
    document(t, "AV2", "AV", f.addDays(15), 20, {{"Biens", 20}}, "", "VF");
    document(t, "FA5", "FA", QDate(2024, 3, 2), 70, {{"Biens", 70}}, "", "VF");
    t.exec("INSERT INTO FACTACT (DF_NUM, DF_DATE_ACT, DF_MONTANT, DF_FACT_ASS, TYPE_ART, ENTITE_RAISOC, "
           "DF_ANNULEE, CLI_CODE) VALUES ('AC1', :D, 120, 'FA2', 'Services', 'Boutique', 'F', 'C000001')",
           {{"D", WallClock(f.addDays(11))}});
    recette(t, 1, QDate(2024, 1, 20), 100, "FA1", "FA");
    recette(t, 2, f.addDays(19), 200, "FA1", "FA");
    recette(t, 3, f.addDays(24), 150, "FA2", "FA", "RECETTE", "Atelier");
    recette(t, 4, f.addDays(12), 120, "AC1", "AC", "RECETTE", "Boutique");
    recette(t, 5, f.addDays(13), 40, "TEMPO", "FA");
    recette(t, 6, f.addDays(9), 7.5, "FA1", "FA", "GAINSDIV");
    recette(t, 7, f.addDays(10), 2.25, "FA1", "FA", "PERTE");
    recette(t, 8, f.addDays(11), 11, "FA1", "FA", "DEBOURS");
    recette(t, 9, QDate(2024, 3, 31), 70, "FA5", "FA");
    achat(t, 1, f.addDays(17), 30, "AVOIR", "AV1");
    achat(t, 2, f.addDays(2), 65.4, "DIVERS");
    achat(t, 3, f.addDays(27), 33, "CHRGES SOC");
    t.exec("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_02, SERV_02, DEP_02, FACT_02) "
           "VALUES (2024, 'Atelier', 10, 20, 5, 3)");
}

double cents(const QVariant& v) {
    return std::round(v.toDouble() * 100) / 100;
}

struct Attendu {
    const char* sortie;
    double valeur;
};

void verifier(const QVariantMap& r, std::initializer_list<Attendu> attendus, const char* cas) {
    for (const Attendu& a : attendus) {
        ASSERT_TRUE(r.contains(a.sortie)) << a.sortie;
        EXPECT_DOUBLE_EQ(cents(r.value(a.sortie)), a.valeur) << cas << ": " << a.sortie;
    }
}

// Every output over February for all entities, for the entity and for the company's own rows:
// each document, receipt and refund in its one group, each counted once.
TEST(ProcTableauBord, EveryOutputOfAMonthFromItsOwnRows) {
    ProcDb t;
    activite(t);
    const QVariantMap tout =
        t.call("TABLEAU_BORD", {{"DATE_DEB", jour(2024, 2, 1)}, {"DATE_FIN", jour(2024, 2, 29)}});
    verifier(tout,
             {{"DEVIS", 1},
              {"MNT_DEVIS", 100},
              {"MNT_BIENS_DEVIS", 60},
              {"MNT_SERV_DEVIS", 40},
              {"BDC", 1},
              {"MNT_BDC", 200},
              {"MNT_BIENS_BDC", 0},
              {"MNT_SERV_BDC", 200},
              {"FACT_BROU", 1},
              {"MNT_FACT_BROU", 80},
              {"MNT_SERV_BROU", 80},
              {"FACT_VAL", 1},
              {"MNT_FACT_VAL", 500},
              {"MNT_BIENS_VAL", 500},
              {"MNT_SERV_VAL", 0},
              {"AVOIR_NRBT", 1},
              {"AVOIR_PP_MNT", 20},
              {"AVOIR_PP_BIENS", 20},
              {"MNT_NRBT", 20},
              {"ACOMPTE", 1},
              {"MNT_ACPTE", 120},
              {"MNT_SERV_ACPTE", 120},
              {"FACT_REGLEE", 1},
              {"MNT_FACT_REGLEE", 200},
              {"MNT_BIENS_REGLEE", 66.67},
              {"MNT_SERV_REGLEE", 133.33},
              {"ACPT_PP", 2},
              {"ACPT_PP_MNT", 270},
              {"ACPT_PP_BIENS", 150},
              {"ACPT_PP_SERV", 120},
              {"NBR_MNT_NON_AFFECTE", 1},
              {"MNT_RGLT_NON_AFFECTE", 40},
              {"MNT_RGLT_NON_AFFECTE_BIENS", 0},
              {"MNT_RGLT_NON_AFFECTE_SERVICES", 40},
              {"AVOIR_RBT", 1},
              {"MNT_AVOIR_RBT", 30},
              {"AVOIR_RBT_SERV", 30},
              {"MNT_RBT", 30},
              {"MNT_GAINS", 7.5},
              {"MNT_PERTE", 2.25},
              {"MNT_AUT_REC", 11},
              {"MNT_ACHAT", 65.4},
              {"MNT_CHARGES_SOCIALES", 33},
              {"MNT_CHARGES_REGLEES", 33},
              {"MNT_CA_INIT_BIENS", 10},
              {"MNT_CA_INIT_SERV", 20},
              {"MNT_CA_INIT_DEP", 5},
              {"NB_CA_INIT_FACT", 3},
              {"MNT_TS_FA_ATT_VAL", 5},
              {"MNT_TS_FA_REGLEE", 4},
              {"MNT_TS_DEVIS", 0},
              {"MNT_CA", 510}},
             "TOUTES");

    const QVariantMap boutique = t.call(
        "TABLEAU_BORD_ENTITE",
        {{"DATE_DEB", jour(2024, 2, 1)}, {"DATE_FIN", jour(2024, 2, 29)}, {"ENTITE_RAISOC", "Boutique"}});
    verifier(boutique,
             {{"DEVIS", 0},
              {"BDC", 1},
              {"MNT_BDC", 200},
              {"ACOMPTE", 1},
              {"ACPT_PP", 1},
              {"ACPT_PP_MNT", 120},
              {"FACT_REGLEE", 0},
              {"MNT_ACHAT", 0},
              {"NB_CA_INIT_FACT", 0},
              {"MNT_CA", 120}},
             "Boutique");
    // The company's own name takes its rows and those recorded without an entity.
    const QVariantMap atelier = t.call(
        "TABLEAU_BORD_ENTITE",
        {{"DATE_DEB", jour(2024, 2, 1)}, {"DATE_FIN", jour(2024, 2, 29)}, {"ENTITE_RAISOC", "Atelier"}});
    verifier(atelier, {{"DEVIS", 1}, {"BDC", 0}, {"FACT_VAL", 1}, {"ACPT_PP", 1}, {"MNT_CA", 390}},
             "Atelier");
}

// The collected turnover of any period is what the book received over it, less the refunds,
// plus the initial turnover it holds; the months of a year add up to the year.
TEST(ProcTableauBord, CollectedTurnoverIsTheBookOverAnyPeriod) {
    ProcDb t;
    activite(t);
    // A credit note used to settle an invoice moves no money: neither a refund nor a receipt, as in
    // the revenue book; one used on a deposit invoice is a refund there, its receipt counting whole.
    for (const auto& [id, jourAvoir, montant, rembourse] :
         {std::tuple{4, QDate(2024, 3, 2), 20.0, "FA5"}, std::tuple{5, QDate(2024, 2, 12), 5.0, "AC1"}})
        t.exec("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP, DF_NUM, DF_NUM_AV, "
               "DF_NUM_RBT, ENTITE_RAISOC) VALUES (1, :I, :D, :M, 'AVOIR', 'FA2', 'AV2', :R, '')",
               {{"I", id}, {"D", WallClock(jourAvoir)}, {"M", montant}, {"R", rembourse}});
    const QString recu = QStringLiteral(
        "SELECT COALESCE(SUM(RC_MONTANT), 0) FROM RECETTE WHERE RC_TYP_REC = 'RECETTE' AND RC_DATE >= :D "
        "AND RC_DATE < DATEADD(1 DAY TO CAST(:F AS DATE))");
    const QString rembourse = QStringLiteral(
        "SELECT COALESCE(SUM(AC_MONTANT), 0) FROM ACHAT WHERE AC_TYPE_DEP = 'AVOIR' AND AC_DATE >= :D "
        "AND AC_DATE < DATEADD(1 DAY TO CAST(:F AS DATE)) "
        "AND (COALESCE(DF_NUM_RBT, '') = '' OR DF_NUM_RBT LIKE 'AC%')");
    struct Cas {
        QDate debut, fin;
    };
    double mois = 0;
    for (const Cas& c : {Cas{{2024, 1, 1}, {2024, 1, 31}}, Cas{{2024, 1, 1}, {2024, 3, 31}},
                         Cas{{2024, 1, 1}, {2024, 12, 31}}, Cas{{2024, 1, 20}, {2024, 2, 18}},
                         Cas{{2024, 2, 20}, {2024, 3, 31}}}) {
        const QVariantMap p{{"D", WallClock(c.debut)}, {"F", WallClock(c.fin)}};
        const QVariantMap init = t.call(
            "CALCUL_CA_INIT",
            {{"DATE_DEB", WallClock(c.debut)}, {"DATE_FIN", WallClock(c.fin)}, {"ENTITE_RAISOC", "TOUTES"}});
        const double attendu = t.scalar(recu, p).toDouble() - t.scalar(rembourse, p).toDouble() +
                               init.value("MNT_CA_INIT_BIENS").toDouble() +
                               init.value("MNT_CA_INIT_SERV").toDouble();
        const QVariantMap r =
            t.call("TABLEAU_BORD", {{"DATE_DEB", WallClock(c.debut)}, {"DATE_FIN", WallClock(c.fin)}});
        EXPECT_DOUBLE_EQ(cents(r.value("MNT_CA")), std::round(attendu * 100) / 100)
            << c.debut.toString().toStdString() << " " << c.fin.toString().toStdString();
        EXPECT_NEAR(r.value("MNT_BIENS_REGLEE").toDouble() + r.value("MNT_SERV_REGLEE").toDouble(),
                    r.value("MNT_FACT_REGLEE").toDouble(), 1e-9);
    }
    for (int m = 1; m <= 12; ++m) {
        const QDate d(2024, m, 1);
        mois += t.call("TABLEAU_BORD",
                       {{"DATE_DEB", WallClock(d)}, {"DATE_FIN", WallClock(d.addMonths(1).addDays(-1))}})
                    .value("MNT_CA")
                    .toDouble();
    }
    const double annee =
        t.call("TABLEAU_BORD", {{"DATE_DEB", jour(2024, 1, 1)}, {"DATE_FIN", jour(2024, 12, 31)}})
            .value("MNT_CA")
            .toDouble();
    EXPECT_NEAR(mois, annee, 1e-6);
}

// A month's initial turnover is one amount of the month: any split of a period into consecutive
// parts (the chart's days) counts it once, in the part holding the month's first day, or the
// first fiscal year's start when that year opens later in the month.
TEST(ProcTableauBord, InitialTurnoverOfAMonthCountsOnceInAnySplit) {
    ProcDb t;
    activite(t);
    t.exec("UPDATE INIT_CA SET BIENS_03 = 7, SERV_03 = 0.5, DEP_03 = 2, FACT_03 = 1 WHERE ANNEE = 2024");
    const char* sorties[] = {"MNT_CA",          "MNT_CA_INIT_BIENS", "MNT_CA_INIT_SERV",
                             "MNT_CA_INIT_DEP", "NB_CA_INIT_FACT",   "MNT_FACT_REGLEE"};
    auto figures = [&](const QDate& d, const QDate& f) {
        return t.call("TABLEAU_BORD", {{"DATE_DEB", WallClock(d)}, {"DATE_FIN", WallClock(f)}});
    };
    // February day by day adds up to the month, which keeps its whole initial turnover.
    const QVariantMap mois = figures({2024, 2, 1}, {2024, 2, 29});
    EXPECT_DOUBLE_EQ(cents(mois.value("MNT_CA")), 510);
    std::map<std::string, double> jours;
    for (QDate d(2024, 2, 1); d.month() == 2; d = d.addDays(1)) {
        const QVariantMap j = figures(d, d);
        for (const char* s : sorties)
            jours[s] += j.value(s).toDouble();
        if (d.day() != 1) {
            EXPECT_EQ(j.value("NB_CA_INIT_FACT").toInt(), 0) << d.day();
        }
    }
    for (const char* s : sorties)
        EXPECT_NEAR(jours[s], mois.value(s).toDouble(), 1e-6) << s;

    struct Cas {
        QDate debut, fin;
        double biens, serv, dep;
    };
    const Cas cas[] = {
        {{2024, 2, 15}, {2024, 3, 14}, 7, 0.5, 2}, // from the 15th: March only
        {{2024, 2, 15}, {2024, 2, 29}, 0, 0, 0},   {{2024, 1, 1}, {2024, 2, 14}, 10, 20, 5},
        {{2024, 2, 2}, {2024, 2, 28}, 0, 0, 0},    {{2024, 1, 1}, {2024, 12, 31}, 17, 20.5, 7},
    };
    for (const Cas& c : cas) {
        const QVariantMap p{
            {"DATE_DEB", WallClock(c.debut)}, {"DATE_FIN", WallClock(c.fin)}, {"ENTITE_RAISOC", "TOUTES"}};
        const QVariantMap ca = t.call("CALCUL_CA_INIT", p);
        const std::string nom = c.debut.toString(Qt::ISODate).toStdString();
        EXPECT_DOUBLE_EQ(ca.value("MNT_CA_INIT_BIENS").toDouble(), c.biens) << nom;
        EXPECT_DOUBLE_EQ(ca.value("MNT_CA_INIT_SERV").toDouble(), c.serv) << nom;
        EXPECT_DOUBLE_EQ(t.call("CALCUL_CA_INIT_DEP", p).value("MNT_CA_INIT_DEP").toDouble(), c.dep) << nom;
    }

    // A first fiscal year opening on 15 March: its March, from the 15th, is in the fiscal year.
    t.exec("UPDATE EXERCICES SET DT_DEB_EX = :D", {{"D", jour(2024, 3, 15)}});
    EXPECT_DOUBLE_EQ(figures({2024, 3, 15}, {2024, 12, 31}).value("MNT_CA_INIT_BIENS").toDouble(), 7);
    EXPECT_DOUBLE_EQ(figures({2024, 3, 1}, {2024, 3, 14}).value("MNT_CA_INIT_BIENS").toDouble(), 0);
    EXPECT_DOUBLE_EQ(figures({2024, 3, 1}, {2024, 3, 31}).value("MNT_CA_INIT_BIENS").toDouble(), 7);
}

// The six contribution procedures share the turnover as the dashboard does; their combination
// is the contributions of the cashed turnover, at the rates of each day.
TEST(ProcTableauBord, ContributionsOfThePeriodAtEachDaysRates) {
    ProcDb t;
    activite(t);
    const QVariantMap p{
        {"DATE_DEB", jour(2024, 2, 1)}, {"DATE_FIN", jour(2024, 2, 29)}, {"ENTITE_RAISOC", "TOUTES"}};
    double b = 0, s = 0, ib = 0, fs = 0;
    for (const char* proc :
         {"CHARGES_IMPOTS", "CHARGES_IMPOTS_PP", "CHARGES_IMPOTS_ACOMPTE", "CHARGES_IMPOTS_RGLT_NAFF"}) {
        const QVariantMap r = t.call(proc, p);
        b += r.value("MNT_CHRG_SOC_BIENS").toDouble();
        s += r.value("MNT_CHRG_SOC_SERV").toDouble();
        ib += r.value("MNT_IMP_BIENS").toDouble();
        fs += r.value("MNT_FC_SERV").toDouble();
    }
    for (const char* proc : {"CHARGES_IMPOTS_AVOIR_ACPT", "CHARGES_IMPOTS_AVOIR_FACT"}) {
        const QVariantMap r = t.call(proc, p);
        b -= r.value("MNT_CHRG_SOC_BIENS").toDouble();
        s -= r.value("MNT_CHRG_SOC_SERV").toDouble();
        ib -= r.value("MNT_IMP_BIENS").toDouble();
        fs -= r.value("MNT_FC_SERV").toDouble();
    }
    // goods cashed 66.67 + 150, services 133.33 + 120 + 40 - 30, each receipt's parts to the cent
    EXPECT_NEAR(b, (66.67 + 150) * 0.123, 1e-9);
    EXPECT_NEAR(s, (133.33 + 130) * 0.212, 1e-9);
    EXPECT_NEAR(ib, (66.67 + 150) * 0.01, 1e-9);
    EXPECT_NEAR(fs, (133.33 + 130) * 0.002, 1e-9);
    EXPECT_NEAR(t.call("CHARGES_IMPOTS_ACOMPTE", p).value("ACPT_PP_SERV").toDouble(), 120, 1e-9);
    EXPECT_NEAR(t.call("CHARGES_CONT_FORM", p).value("MNT_CONT_FORM_PRO").toDouble(), 480 * 0.003, 1e-9);

    // One payment on each side of New Year: each at its year's services rate.
    recette(t, 20, QDate(2023, 12, 31), 100, "TEMPO", "FA");
    recette(t, 21, QDate(2024, 1, 1), 100, "TEMPO", "FA");
    const QVariantMap n = t.call(
        "CHARGES_IMPOTS_RGLT_NAFF",
        {{"DATE_DEB", jour(2023, 12, 31)}, {"DATE_FIN", jour(2024, 1, 1)}, {"ENTITE_RAISOC", "TOUTES"}});
    EXPECT_NEAR(n.value("MNT_CHRG_SOC_SERV").toDouble(), 21.1 + 21.2, 1e-9);
    EXPECT_NEAR(n.value("MNT_SERV_REGLEE").toDouble(), 200, 1e-9);
    // Without the flat-rate option there is no income tax.
    t.exec("UPDATE ENTREPRISE SET PREV_LIB = 'F'");
    EXPECT_EQ(t.call("CHARGES_IMPOTS_PP", p).value("MNT_IMP_BIENS").toDouble(), 0);
}

// The first declaration period of a fiscal year and the next ones, by months or quarters, with
// the first declaration after a start of activity as published.
TEST(ProcTableauBord, DeclarationPeriodsAndDueDates) {
    struct Cas {
        const char* per;
        QDate exDebut, exFin, activite;
        QDate premFin, premDue;
        QDate suivDebut, suivFin, suivDue;
    };
    const Cas cas[] = {
        {"M",
         {2024, 1, 1},
         {2024, 12, 31},
         {2019, 5, 1},
         {2024, 1, 31},
         {2024, 2, 29},
         {2024, 2, 1},
         {2024, 2, 29},
         {2024, 3, 31}},
        {"M",
         {2024, 3, 6},
         {2024, 12, 31},
         {2024, 3, 6},
         {2024, 6, 30},
         {2024, 7, 31},
         {2024, 7, 1},
         {2024, 7, 31},
         {2024, 8, 31}},
        {"T",
         {2024, 4, 12},
         {2024, 12, 31},
         {2024, 4, 12},
         {2024, 9, 30},
         {2024, 10, 31},
         {2024, 10, 1},
         {2024, 12, 31},
         {2025, 1, 31}},
        {"T",
         {2024, 1, 1},
         {2024, 12, 31},
         {2019, 5, 1},
         {2024, 3, 31},
         {2024, 4, 30},
         {2025, 1, 1},
         {2025, 3, 31},
         {2025, 4, 30}},
        // a start late in the year: the first declaration stops with the fiscal year
        {"M",
         {2024, 11, 15},
         {2024, 12, 31},
         {2024, 11, 15},
         {2024, 12, 31},
         {2025, 1, 31},
         {2025, 1, 1},
         {2025, 1, 31},
         {2025, 2, 28}},
    };
    for (const Cas& c : cas) {
        ProcDb t;
        t.exec("INSERT INTO ENTREPRISE (ENT_RAISOC, DT_DEBUT_ACT) VALUES ('Atelier', :D)",
               {{"D", WallClock(c.activite)}});
        t.exec("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, PER_CALC) VALUES (3, :D, :F, :P)",
               {{"D", WallClock(c.exDebut)}, {"F", WallClock(c.exFin)}, {"P", c.per}});
        const QVariantMap p = t.call("DATE_PREM_RGLT", {{"EXERCICE", 3}});
        const std::string nom = std::string(c.per) + " " + c.exDebut.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(ToWallClock(p.value("DATE_DEB")).date(), c.exDebut) << nom;
        EXPECT_EQ(ToWallClock(p.value("DATE_FIN")).date(), c.premFin) << nom;
        EXPECT_EQ(ToWallClock(p.value("DATE_RGLT")).date(), c.premDue) << nom;
        const QVariantMap s =
            t.call("DATE_RGLT_SUIV", {{"EXERCICE", 3}, {"DATE_DEBUT", WallClock(c.suivDebut)}});
        EXPECT_EQ(ToWallClock(s.value("DATE_FIN")).date(), c.suivFin) << nom;
        EXPECT_EQ(ToWallClock(s.value("DATE_RGLT")).date(), c.suivDue) << nom;
    }
}

// The goods share of a document is that of its lines' nets as LIGNE_DF_NET gives them, to the
// cent, for each kind of line discount, missing prices, quantities and discounts, and products on
// a half cent; lines of no kind are left out, and a document without goods or services, or whose
// nets add up to nothing, has no share.
TEST(ProcTableauBord, GoodsShareOfADocumentIsThatOfItsLineNets) {
    ProcDb t;
    struct Ligne {
        const char* kind;
        QVariant pu, qte;
        const char* typeRemise;
        QVariant remise;
    };
    struct Cas {
        const char* num;
        std::vector<Ligne> lignes;
        std::optional<double> part; // none: the document has no share
    };
    const QVariant nul;
    const Cas cas[] = {
        {"P1", {{"Biens", 100, 1, "A", nul}, {"Services", 300, 1, "A", nul}}, 0.25},
        // 52.47 (52.47375) + 1.01 (1.005) of goods, 0.13 (0.125) + 92.65 of services
        {"P2",
         {{"Biens", 19.99, 3, "P", 12.5},
          {"Services", 0.125, 1, "M", nul},
          {"Services", 40, 2.5, "M", 7.35},
          {"Biens", 1.005, 1, nullptr, nul}},
         53.48 / 146.26},
        {"P3",
         {{"Biens", nul, 2, "P", 10}, {"Services", 33.335, nul, "A", nul}, {"Services", 10, 1, "P", nul}},
         0.0},
        {"P4", {{"Biens", 80, 1, "A", nul}, {"Texte", 500, 1, "A", nul}}, 1.0},
        {"P5", {{"Texte", 50, 1, "A", nul}}, std::nullopt},
        // 10 less 10, and 0.004 that rounds to nothing
        {"P6", {{"Biens", 10, 1, "M", 10}, {"Services", 0.004, 1, "A", nul}}, std::nullopt},
    };
    for (const Cas& c : cas) {
        t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT) VALUES (:N, 'FA', DATE "
               "'2024-03-01', 0)",
               {{"N", c.num}});
        int n = 1;
        for (const Ligne& l : c.lignes)
            t.exec(
                "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE, "
                "DF_REMISE) VALUES (:N, 'FA', :L, :K, :P, :Q, :T, :R)",
                {{"N", c.num},
                 {"L", n++},
                 {"K", l.kind},
                 {"P", l.pu},
                 {"Q", l.qte},
                 {"T", l.typeRemise ? QVariant(QString::fromLatin1(l.typeRemise)) : QVariant()},
                 {"R", l.remise}});
        const QVariant part =
            t.scalar("SELECT PART_BIENS_DOCUMENT(:N, 'FA') FROM RDB$DATABASE", {{"N", c.num}});
        if (!c.part) {
            EXPECT_TRUE(part.isNull()) << c.num << " " << part.toDouble();
            continue;
        }
        ASSERT_FALSE(part.isNull()) << c.num;
        EXPECT_NEAR(part.toDouble(), *c.part, 1e-12) << c.num;
        // The very double of the shares of the line nets.
        EXPECT_EQ(part.toDouble(),
                  t.scalar("SELECT SUM(IIF(TYPE_ART = 'Biens', N, 0)) / SUM(N) FROM (SELECT TYPE_ART, "
                           "LIGNE_DF_NET(ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE) AS N FROM LIGNE_DF "
                           "WHERE DF_NUM = :N AND DF_TYPE = 'FA' AND TYPE_ART IN ('Biens', 'Services'))",
                           {{"N", c.num}})
                      .toDouble())
            << c.num;
    }
}

// Each receipt of a span is split like the lines of its document, as PART_BIENS_DOCUMENT gives the
// share, its goods part to the cent and its services part the rest: receipts of several documents read in
// turn (two parts of one receipt number, two receipts of one invoice), lines with every kind of discount, on
// a half cent and negative, a document without lines or whose lines add up to nothing, deposits of a kind,
// and without a kind like their invoice, and payments on no document.
TEST(ProcTableauBord, EachReceiptIsSplitLikeItsDocumentsLines) {
    ProcDb t;
    societe(t);
    const QVariant nul;
    struct Ligne {
        const char* kind;
        double pu, qte;
        const char* typeRemise;
        QVariant remise;
    };
    const std::pair<const char*, std::vector<Ligne>> documents[] = {
        {"FA1",
         {{"Biens", 19.99, 3, "P", 12.5},
          {"Services", 0.125, 1, "M", nul},
          {"Services", 40, 2.5, "M", 7.35},
          {"Biens", 1.005, 1, "A", nul},
          {"Texte", 500, 1, "A", nul}}},
        {"FA2",
         {{"Services", 33.335, 1, "A", nul}, {"Biens", -2.675, 1, "A", nul}, {"Biens", 12.4, 3, "P", 0}}},
        {"FA3", {}},
        {"FA4", {{"Biens", 10, 1, "M", 10}, {"Services", 0.004, 1, "A", nul}}},
        {"FA5", {{"Biens", 1.15, 7, "A", nul}, {"Services", 1e10 / 3, 1, "A", nul}}},
    };
    for (const auto& [num, lignes] : documents) {
        document(t, num, "FA", QDate(2024, 3, 1), 100, {}, "", "VT");
        int n = 1;
        for (const Ligne& l : lignes)
            t.exec(
                "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE, "
                "DF_REMISE) VALUES (:N, 'FA', :L, :K, :P, :Q, :T, :R)",
                {{"N", num},
                 {"L", n++},
                 {"K", l.kind},
                 {"P", l.pu},
                 {"Q", l.qte},
                 {"T", l.typeRemise},
                 {"R", l.remise}});
    }
    t.exec("UPDATE FACTDEV SET DF_REGLEE = 'F' WHERE DF_NUM = 'FA2'");
    const char* acomptes[][3] = {{"AC1", "FA2", "Biens"},
                                 {"AC2", "FA2", "Services"},
                                 {"AC3", "FA1", nullptr},
                                 {"AC4", nullptr, nullptr}};
    for (const auto& a : acomptes)
        t.exec("INSERT INTO FACTACT (DF_NUM, DF_DATE_ACT, DF_MONTANT, DF_FACT_ASS, TYPE_ART, ENTITE_RAISOC, "
               "DF_ANNULEE, CLI_CODE) VALUES (:N, :D, 50, :F, :K, '', 'F', 'C000001')",
               {{"N", a[0]},
                {"D", jour(2024, 3, 2)},
                {"F", a[1] ? QVariant(QString::fromLatin1(a[1])) : QVariant()},
                {"K", a[2] ? QVariant(QString::fromLatin1(a[2])) : QVariant()}});
    struct Recu {
        int id, ordre;
        const char* num;
        const char* typeDf;
        double montant;
        const char* groupe;
        const char* document; // whose lines split it; none: the share is fixed or the default
        double partFixe;      // when no document: the share (-1: the default)
    };
    const Recu recus[] = {
        {1, 1, "FA1", "FA", 100, "REGLEE", "FA1", 0},     {1, 2, "FA2", "FA", 33.33, "PP", "FA2", 0},
        {2, 1, "FA3", "FA", 12.5, "REGLEE", nullptr, -1}, {3, 1, "FA1", "FA", 0.07, "REGLEE", "FA1", 0},
        {4, 1, "FA4", "FA", 9, "REGLEE", nullptr, -1},    {5, 1, "AC1", "AC", 20, "ACPT", nullptr, 1},
        {6, 1, "AC2", "AC", 20, "ACPT", nullptr, 0},      {7, 1, "AC3", "AC", 17.77, "ACPT", "FA1", 0},
        {8, 1, "AC4", "AC", 5, "ACPT", nullptr, -1},      {9, 1, "TEMPO", "FA", 40, "NAFF", nullptr, -1},
        {10, 1, "FA5", "FA", 250, "REGLEE", "FA5", 0},    {11, 1, "FA9", "FA", 3, "PP", nullptr, -1},
    };
    for (const Recu& r : recus)
        t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
               "RC_TYP_REC, "
               "ENTITE_RAISOC, RC_CLI_CODE) VALUES (1, :I, :O, :D, :M, :N, :T, 'RECETTE', '', 'C000001')",
               {{"I", r.id},
                {"O", r.ordre},
                {"D", WallClock(QDate(2024, 3, 1 + r.id), QTime(10, 0))},
                {"M", r.montant},
                {"N", r.num},
                {"T", r.typeDf}});
    // A receipt outside the span, and one of another client, read only for every client.
    recette(t, 20, QDate(2024, 5, 1), 80, "FA1", "FA");
    t.exec(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, "
        "ENTITE_RAISOC, RC_CLI_CODE) VALUES (1, 21, 1, :D, 60, 'FA1', 'FA', 'RECETTE', '', 'C000002')",
        {{"D", jour(2024, 3, 20)}});
    const double defaut = t.scalar("SELECT PART_BIENS_DEFAUT() FROM RDB$DATABASE").toDouble();

    // While the documents wait for MAJ_MONTANT (their lines just written), then with the shares it
    // keeps: the same parts.
    const auto verifier = [&](const char* etat) {
        SCOPED_TRACE(etat);
        for (const QVariant& client : {QVariant(), QVariant(QStringLiteral("C000001"))}) {
            const auto lignes =
                t.rows("SELECT GROUPE, DF_NUM, MONTANT, BIENS, SERV FROM "
                       "MOUVEMENTS_CA_LUS(:D, :F, 'TOUTES', :C) WHERE GROUPE NOT LIKE 'AVOIR%'",
                       {{"D", jour(2024, 3, 1)}, {"F", jour(2024, 3, 31)}, {"C", client}});
            ASSERT_EQ(lignes.size(), std::size(recus) + (client.isNull() ? 1 : 0));
            std::vector<bool> vu(std::size(recus));
            for (const auto& l : lignes) {
                const QString num = l[1].toString();
                const double montant = l[2].toDouble();
                if (client.isNull() && montant == 60) {
                    EXPECT_EQ(
                        l[3].toDouble(),
                        t.scalar("SELECT ARRONDI(60 * PART_BIENS_DOCUMENT('FA1', 'FA'), 2) FROM RDB$DATABASE")
                            .toDouble());
                    continue;
                }
                size_t i = 0;
                while (i < std::size(recus) &&
                       (num != QLatin1String(recus[i].num) || montant != recus[i].montant))
                    ++i;
                ASSERT_LT(i, std::size(recus)) << qPrintable(num) << " " << montant;
                ASSERT_FALSE(vu[i]) << qPrintable(num);
                vu[i] = true;
                const Recu& r = recus[i];
                EXPECT_EQ(l[0].toString().trimmed(), QLatin1String(r.groupe)) << r.num;
                double part = r.partFixe < 0 ? defaut : r.partFixe;
                if (r.document)
                    part = t.scalar("SELECT PART_BIENS_DOCUMENT(:N, 'FA') FROM RDB$DATABASE",
                                    {{"N", r.document}})
                               .toDouble();
                // The goods part to the cent, the services part the rest.
                const double biens =
                    t.scalar("SELECT ARRONDI(CAST(:M AS DOUBLE PRECISION) * :P, 2) FROM RDB$DATABASE",
                             {{"M", r.montant}, {"P", part}})
                        .toDouble();
                EXPECT_EQ(l[3].toDouble(), biens) << r.num << " " << r.montant;
                EXPECT_EQ(l[4].toDouble(), r.montant - biens) << r.num << " " << r.montant;
            }
        }
    };
    // Each write kept its document's share at its commit; the file as an older version leaves it:
    // the shares not kept, and a note asking for every document.
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM FACTDEV WHERE DF_PART_BIENS IS DISTINCT FROM "
                       "PART_BIENS_DOCUMENT(DF_NUM, DF_TYPE)")
                  .toInt(),
              0);
    t.exec("EXECUTE BLOCK AS DECLARE R INTEGER; BEGIN "
           "R = RDB$SET_CONTEXT('USER_TRANSACTION', 'BRV_MAJ_MONTANT', 'T'); "
           "UPDATE FACTDEV SET DF_PART_BIENS = NULL; "
           "R = RDB$SET_CONTEXT('USER_TRANSACTION', 'BRV_MAJ_MONTANT', NULL); END");
    t.exec("INSERT INTO MAJ_MONTANT_FACTDEV (ID, DF_NUM, DF_TYPE) "
           "VALUES (NEXT VALUE FOR SEQ_MAJ_MONTANT_FACTDEV, NULL, NULL)");
    ASSERT_GT(t.scalar("SELECT COUNT(*) FROM MAJ_MONTANT_FACTDEV").toInt(), 0);
    verifier("en attente de MAJ_MONTANT");
    t.call("MAJ_MONTANT");
    ASSERT_EQ(t.scalar("SELECT COUNT(*) FROM MAJ_MONTANT_FACTDEV").toInt(), 0);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM FACTDEV WHERE DF_PART_BIENS IS DISTINCT FROM "
                       "PART_BIENS_DOCUMENT(DF_NUM, DF_TYPE)")
                  .toInt(),
              0);
    verifier("parts tenues par MAJ_MONTANT");
    // The share of FA1 as its lines give it: 52.47 + 1.01 of goods out of 146.26, 36.565... of the
    // 100,00 received, 36,57 to the cent and 63,43 of services.
    const auto parts =
        t.rows("SELECT BIENS, SERV FROM MOUVEMENTS_CA_LUS(:D, :F, 'TOUTES', NULL) WHERE MONTANT = 100",
               {{"D", jour(2024, 3, 1)}, {"F", jour(2024, 3, 31)}});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(parts[0][0].toDouble(), 36.57, 1e-9);
    EXPECT_NEAR(parts[0][1].toDouble(), 63.43, 1e-9);
}

} // namespace tableau_bord
