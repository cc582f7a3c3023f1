// The yearly figures in a new database and the procedures of the yearly rates: ACRE defaults and
// periods, overseas periods, default VAT thresholds and the rates in force on a date.
#include "ProcTestSupport.h"

#include "platform/data/DbTypes.h"
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QByteArray lireSource(const QString& chemin) {
    QFile f(QStringLiteral(BRV_SOURCE_DIR "/") + chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    return f.readAll();
}

QDateTime jour(int a, int m, int j) {
    return WallClock(QDate(a, m, j));
}

QDate dateDe(const QVariant& v) {
    return ToWallClock(v).date();
}

// The company the procedures read: ACRE or not, overseas or not, flat-rate tax or not.
void entreprise(ProcDb& t, const QDate& debut, bool acre, bool dom = false, bool prevLib = true,
                bool mgr = false) {
    t.exec("DELETE FROM ENTREPRISE");
    t.exec("INSERT INTO ENTREPRISE (ENT_RAISOC, DT_DEBUT_ACT, DATE_DEB_ACCRE, ACCRE, ENT_DOM, PREV_LIB, "
           "ENT_MGR) "
           "VALUES ('Atelier', :D, :D, :A, :DOM, :P, :M)",
           {{"D", debut.isValid() ? QVariant(WallClock(debut)) : QVariant()},
            {"A", acre ? "T" : "F"},
            {"DOM", dom ? "T" : "F"},
            {"P", prevLib ? "T" : "F"},
            {"M", mgr ? "T" : "F"}});
}

struct TauxEnVigueur {
    double cotB, cotS, impB, impS, fcB, fcS;
};

TauxEnVigueur tauxAu(ProcDb& t, const QDateTime& date) {
    const QVariantMap r = t.call("ACCRE_TX", {{"DATE_FACT", date}});
    return {r.value("TAUX_COT_B").toDouble(),    r.value("TAUX_COT_S").toDouble(),
            r.value("TAUX_IMP_B").toDouble(),    r.value("TAUX_IMP_S").toDouble(),
            r.value("TAUX_BIENS_FC").toDouble(), r.value("TAUX_SERV_FC").toDouble()};
}

QString messageDe(ProcDb& t, const char* procedure, const QDateTime& date) {
    try {
        t.call(procedure, {{"DATE_FACT", date}});
    } catch (const EDatabaseError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// Every script written by the figures' generator carries the digest of the figures and of the
// generator it came from: a change to either without running the generator again fails here.
TEST(ChiffresAnnuels, GeneratedScriptsAreThoseOfTheCommittedFigures) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(lireSource("Scr/db/chiffres/chiffres_annuels.json"));
    h.addData(lireSource("Scr/db/chiffres/gen_chiffres.py"));
    const QString empreinte = QString::fromLatin1(h.result().toHex());
    static const QRegularExpression ligne(QStringLiteral("^-- Figures digest: ([0-9a-f]{64})$"),
                                          QRegularExpression::MultilineOption);
    for (const char* genere : {"Scr/db/seed/50_chiffres_annuels.sql", "Scr/db/procedures/45_chiffres.sql"}) {
        const auto m = ligne.match(QString::fromUtf8(lireSource(QString::fromLatin1(genere))));
        ASSERT_TRUE(m.hasMatch()) << genere;
        EXPECT_EQ(m.captured(1), empreinte) << genere << " is stale: run Scr/db/chiffres/gen_chiffres.py";
    }
}

TEST(ChiffresAnnuels, NewDatabaseStartsWithTheYearlyRowsUnforced) {
    ProcDb t;
    struct Compte {
        const char* sql;
        int attendu;
    } comptes[] = {
        {"SELECT COUNT(*) FROM PERIODES WHERE ANNEE BETWEEN 2009 AND 2026 AND FORCER_TAUX = 'F' AND "
         "VALEUR_CA = 2 "
         "AND BIENS_COTIS = 0 AND SERV_COTIS = 0 AND BIENS_IMPOTS = 0 AND SERV_IMPOTS = 0 AND "
         "TFC_BIENS_COTIS = 0 "
         "AND TFC_SERV_COTIS = 0 AND DATE_1_DOM IS NULL",
         18},
        {"SELECT COUNT(*) FROM PERIODES", 18},
        {"SELECT COUNT(*) FROM CONT_FORM_PRO WHERE ANNEE BETWEEN 2009 AND 2026 AND TX_CONT_FORM = 0 "
         "AND FORCER_TAUX = 'F'",
         18},
        {"SELECT COUNT(*) FROM SEUILS_TVA WHERE ANNEE BETWEEN 2013 AND 2026 AND FORCER_TAUX = 'F'", 14},
        {"SELECT COUNT(*) FROM SEUILS_TVA", 14},
        {"SELECT COUNT(*) FROM RETRAITE WHERE ANNEE BETWEEN 2009 AND 2024 AND FORCER_MONTANTS = 'F' "
         "AND ACTIVITE IN ('C', 'A', 'L', 'R')",
         64},
        {"SELECT COUNT(*) FROM RETRAITE", 64},
        {"SELECT COUNT(*) FROM ACCRE", 0},
    };
    for (const Compte& c : comptes)
        EXPECT_EQ(t.scalar(c.sql).toInt(), c.attendu) << c.sql;

    struct Valeur {
        const char* sql;
        double attendu;
    } valeurs[] = {
        // the published ceiling of goods in 2009, and the added years
        {"SELECT BIENS_SEUIL FROM PERIODES WHERE ANNEE = 2009", 80000},
        {"SELECT SERV_SEUIL FROM PERIODES WHERE ANNEE = 2009", 32000},
        {"SELECT SERV_SEUIL FROM PERIODES WHERE ANNEE = 2022", 72600},
        {"SELECT BIENS_SEUIL FROM PERIODES WHERE ANNEE = 2023", 188700},
        {"SELECT SERV_SEUIL FROM PERIODES WHERE ANNEE = 2025", 77700},
        {"SELECT BIENS_SEUIL FROM PERIODES WHERE ANNEE = 2026", 203100},
        {"SELECT SERV_SEUIL FROM PERIODES WHERE ANNEE = 2026", 83600},
        // mainland VAT thresholds, also in 2023
        {"SELECT SEUILS_TVA_BIENS FROM SEUILS_TVA WHERE ANNEE = 2017", 82800},
        {"SELECT SEUILS_TVA_TOLERANCE_SERVICES FROM SEUILS_TVA WHERE ANNEE = 2023", 39100},
        {"SELECT SEUILS_TVA_BIENS FROM SEUILS_TVA WHERE ANNEE = 2026", 85000},
        {"SELECT SEUILS_TVA_TOLERANCE_BIENS FROM SEUILS_TVA WHERE ANNEE = 2025", 93500},
        {"SELECT SEUILS_TVA_SERVICES FROM SEUILS_TVA WHERE ANNEE = 2025", 37500},
        {"SELECT SEUILS_TVA_TOLERANCE_SERVICES FROM SEUILS_TVA WHERE ANNEE = 2026", 41250},
        // pension amounts, the published ones where the older table slipped
        {"SELECT VAL_4_TRIM FROM RETRAITE WHERE ANNEE = 2014 AND ACTIVITE = 'L'", 8664},
        {"SELECT VAL_4_TRIM FROM RETRAITE WHERE ANNEE = 2014 AND ACTIVITE = 'R'", 8664},
        {"SELECT VAL_3_TRIM FROM RETRAITE WHERE ANNEE = 2015 AND ACTIVITE = 'L'", 6552},
        {"SELECT VAL_4_TRIM_BASE FROM RETRAITE WHERE ANNEE = 2018 AND ACTIVITE = 'C'", 5928},
        {"SELECT VAL_4_TRIM_BASE FROM RETRAITE WHERE ANNEE = 2019 AND ACTIVITE = 'C'", 6020},
        {"SELECT VAL_1_TRIM FROM RETRAITE WHERE ANNEE = 2009 AND ACTIVITE = 'A'", 1},
        {"SELECT VAL_1_TRIM_BASE FROM RETRAITE WHERE ANNEE = 2014 AND ACTIVITE = 'A'", 1429.5},
        {"SELECT VAL_4_TRIM FROM RETRAITE WHERE ANNEE = 2013 AND ACTIVITE = 'C'", 26014},
        {"SELECT ABATTEMENT FROM RETRAITE WHERE ANNEE = 2020 AND ACTIVITE = 'C'", 71},
        {"SELECT ABATTEMENT FROM RETRAITE WHERE ANNEE = 2020 AND ACTIVITE = 'A'", 50},
        {"SELECT ABATTEMENT FROM RETRAITE WHERE ANNEE = 2020 AND ACTIVITE = 'R'", 34},
        {"SELECT COEF_MULTI FROM RETRAITE WHERE ANNEE = 2013 AND ACTIVITE = 'L'", 200},
        {"SELECT COEF_MULTI FROM RETRAITE WHERE ANNEE = 2014 AND ACTIVITE = 'L'", 150},
        {"SELECT SMIC_BRUTH FROM RETRAITE WHERE ANNEE = 2024 AND ACTIVITE = 'L'", 11.65},
    };
    for (const Valeur& v : valeurs)
        EXPECT_DOUBLE_EQ(t.scalar(v.sql).toDouble(), v.attendu) << v.sql;
}

// ACCRE: the profile's contribution rates a quarter, a half and three quarters of themselves, from
// 2020 a quarter, three quarters and nine tenths, rounded up to the tenth (12.3 % gives 3.1, 9.3 and
// 11.1); income tax in full; forced rows kept.
TEST(ProcTaux, AcreDefaultsReduceTheProfileRatesByPeriodAndKeepForcedRows) {
    ProcDb t;
    entreprise(t, QDate(2017, 6, 15), true); // its three periods all before 2020
    t.exec("INSERT INTO ACCRE (ANNEE, BIENS_TX_COT_1, SERV_TX_COT_1, SUPP_POSSIBLE, FORCER_TAUX) "
           "VALUES (2015, 1.5, 2.5, 'T', 'T')");
    t.exec(
        "INSERT INTO ACCRE (ANNEE, BIENS_TX_COT_1, SUPP_POSSIBLE, FORCER_TAUX) VALUES (2030, 4, 'T', 'F')");
    t.call("ACCRE_DEF", {{"ACTIVITE", 21}, {"ENT_CIPAV_PRINC", "F"}, {"ENT_CAISSE", "T"}});

    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM ACCRE WHERE ANNEE BETWEEN 2009 AND 2026 AND SUPP_POSSIBLE = 'F' "
                       "AND FORCER_TAUX = 'F'")
                  .toInt(),
              17);
    struct Ligne {
        int annee;
        double biens[3], impB, serv[3], impS;
    } lignes[] = {
        {2010, {3, 6, 9}, 1, {5.4, 10.7, 16}, 1.7},          // 12 and 21.3
        {2024, {3.1, 9.3, 11.1}, 1, {5.3, 15.9, 19.1}, 1.7}, // 12.3 and 21.2
        {2026, {3.1, 9.3, 11.1}, 1, {5.3, 15.9, 19.1}, 1.7},
    };
    for (const Ligne& l : lignes) {
        const auto r =
            t.rows("SELECT BIENS_TX_COT_1, BIENS_TX_COT_2, BIENS_TX_COT_3, BIENS_TX_IMP_1, BIENS_TX_IMP_3, "
                   "SERV_TX_COT_1, SERV_TX_COT_2, SERV_TX_COT_3, SERV_TX_IMP_2 FROM ACCRE WHERE ANNEE = :A",
                   {{"A", l.annee}});
        ASSERT_EQ(r.size(), 1u) << l.annee;
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(r[0][i].toDouble(), l.biens[i]) << l.annee;
            EXPECT_DOUBLE_EQ(r[0][5 + i].toDouble(), l.serv[i]) << l.annee;
        }
        EXPECT_DOUBLE_EQ(r[0][3].toDouble(), l.impB);
        EXPECT_DOUBLE_EQ(r[0][4].toDouble(), l.impB);
        EXPECT_DOUBLE_EQ(r[0][8].toDouble(), l.impS);
    }
    EXPECT_DOUBLE_EQ(t.scalar("SELECT BIENS_TX_COT_1 FROM ACCRE WHERE ANNEE = 2015").toDouble(), 1.5);
    EXPECT_EQ(t.scalar("SELECT SUPP_POSSIBLE FROM ACCRE WHERE ANNEE = 2015").toString(), "T");
    EXPECT_DOUBLE_EQ(t.scalar("SELECT BIENS_TX_COT_1 FROM ACCRE WHERE ANNEE = 2030").toDouble(), 4);

    // The main liberal activity takes the services series for goods too; one year alone.
    t.call("ACCRE_DEF_ANNEE", {{"ACTIVITE", 46}, {"ANNEE", 2022}, {"ENT_CIPAV_PRINC", "T"}});
    EXPECT_DOUBLE_EQ(t.scalar("SELECT BIENS_TX_COT_1 FROM ACCRE WHERE ANNEE = 2022").toDouble(), 5.6); // 22.2
    EXPECT_DOUBLE_EQ(t.scalar("SELECT SERV_TX_IMP_1 FROM ACCRE WHERE ANNEE = 2022").toDouble(), 2.2);
    EXPECT_DOUBLE_EQ(t.scalar("SELECT BIENS_TX_COT_1 FROM ACCRE WHERE ANNEE = 2021").toDouble(), 3.2); // 21's
    // A code without profile writes nothing; an overseas year without figures keeps its rates.
    t.exec("DELETE FROM ACCRE");
    t.call("ACCRE_DEF", {{"ACTIVITE", 8}, {"ENT_CIPAV_PRINC", "F"}, {"ENT_CAISSE", "A"}});
    t.call("ACCRE_DEF", {{"ACTIVITE", -1}, {"ENT_CIPAV_PRINC", ""}, {"ENT_CAISSE", ""}});
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM ACCRE").toInt(), 0);
    t.exec("INSERT INTO ACCRE (ANNEE, BIENS_TX_COT_1, FORCER_TAUX) VALUES (2025, 7.7, 'F')");
    t.call("ACCRE_DEF", {{"ACTIVITE", 12}, {"ENT_CIPAV_PRINC", "F"}, {"ENT_CAISSE", "A"}});
    EXPECT_DOUBLE_EQ(t.scalar("SELECT BIENS_TX_COT_1 FROM ACCRE WHERE ANNEE = 2025").toDouble(), 7.7);
    EXPECT_DOUBLE_EQ(t.scalar("SELECT BIENS_TX_IMP_1 FROM ACCRE WHERE ANNEE = 2025").toDouble(), 1);
    EXPECT_DOUBLE_EQ(t.scalar("SELECT BIENS_TX_COT_3 FROM ACCRE WHERE ANNEE = 2024").toDouble(), 7.4); // 8.2
}

// An activity started before 2020 pays, on its days of activity from 1 January 2020, 75 % then
// 90 % of the rates in its second and third ACRE periods, whatever day the period opened, rounded
// up to the tenth: the rates URSSAF publishes for 2020 (goods 3.2, 9.6 and 11.6 %, services 5.5,
// 16.5 and 19.8 %); its days of 2019 half then three quarters.
TEST(ProcTaux, AcreDaysFrom2020TakeThreeQuartersThenNineTenthsWhateverDayTheirPeriodOpened) {
    ProcDb t;
    struct Cas {
        QDate debut;
        double biens2019[3], serv2019[3]; // a period that opens after 2019 has the factor of its opening
    } cas[] = {
        // periods 2 and 3 open on 1 January 2020 and 2021
        {QDate(2019, 1, 15), {3.2, 9.6, 11.6}, {5.5, 16.5, 19.8}},
        // period 2 is 2019, period 3 opens on 1 January 2020
        {QDate(2018, 3, 1), {3.2, 6.4, 11.6}, {5.5, 11, 19.8}},
        // period 3 opens on 1 October 2019 and runs to 30 September 2020
        {QDate(2017, 12, 31), {3.2, 6.4, 9.6}, {5.5, 11, 16.5}},
    };
    const double biens2020[] = {3.2, 9.6, 11.6}, serv2020[] = {5.5, 16.5, 19.8};
    for (const Cas& c : cas) {
        entreprise(t, c.debut, true);
        t.exec("DELETE FROM ACCRE");
        for (const int annee : {2019, 2020}) {
            t.call("ACCRE_DEF_ANNEE", {{"ACTIVITE", 21}, {"ANNEE", annee}, {"ENT_CIPAV_PRINC", "F"}});
            const auto r = t.rows("SELECT BIENS_TX_COT_1, BIENS_TX_COT_2, BIENS_TX_COT_3, SERV_TX_COT_1, "
                                  "SERV_TX_COT_2, SERV_TX_COT_3 FROM ACCRE WHERE ANNEE = :A",
                                  {{"A", annee}});
            ASSERT_EQ(r.size(), 1u);
            for (int i = 0; i < 3; ++i) {
                const std::string quoi = c.debut.toString().toStdString() + " " + std::to_string(annee) +
                                         " " + std::to_string(i + 1);
                EXPECT_DOUBLE_EQ(r[0][i].toDouble(), annee == 2019 ? c.biens2019[i] : biens2020[i]) << quoi;
                EXPECT_DOUBLE_EQ(r[0][3 + i].toDouble(), annee == 2019 ? c.serv2019[i] : serv2020[i]) << quoi;
            }
        }
    }
}

// ACCRE_2020: from 2020, half the rates, three quarters for an activity started from 1 July 2026.
TEST(ProcTaux, Acre2020DefaultsHalveTheRatesOrTakeThreeQuartersFromJuly2026) {
    ProcDb t;
    struct Cas {
        QDate debut;
        double serv2024, serv2026;
    } cas[] = {{QDate(2026, 6, 30), 10.6, 10.6}, {QDate(2026, 7, 1), 15.9, 15.9}};
    for (const Cas& c : cas) {
        entreprise(t, c.debut, true);
        t.exec("DELETE FROM ACCRE_2020");
        t.call("ACCRE_DEF_2020", {{"ACTIVITE", 3}, {"ENT_CIPAV_PRINC", "F"}, {"ENT_CAISSE", "A"}});
        EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM ACCRE_2020 WHERE ANNEE BETWEEN 2020 AND 2026 "
                           "AND SUPP_POSSIBLE = 'F' AND BIENS_TX_COT_1 = 0 AND BIENS_TX_IMP_1 = 0 "
                           "AND SERV_TX_IMP_1 = 1.7")
                      .toInt(),
                  7);
        EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM ACCRE_2020").toInt(), 7);
        EXPECT_DOUBLE_EQ(t.scalar("SELECT SERV_TX_COT_1 FROM ACCRE_2020 WHERE ANNEE = 2024").toDouble(),
                         c.serv2024);
        EXPECT_DOUBLE_EQ(t.scalar("SELECT SERV_TX_COT_1 FROM ACCRE_2020 WHERE ANNEE = 2026").toDouble(),
                         c.serv2026);
    }
    t.call("ACCRE_DEF_ANNEE_2020", {{"ACTIVITE", 0}, {"ANNEE", 2021}, {"ENT_CIPAV_PRINC", "F"}});
    EXPECT_DOUBLE_EQ(t.scalar("SELECT BIENS_TX_COT_1 FROM ACCRE_2020 WHERE ANNEE = 2021").toDouble(),
                     9.6); // 12.8
    EXPECT_DOUBLE_EQ(t.scalar("SELECT SERV_TX_IMP_1 FROM ACCRE_2020 WHERE ANNEE = 2021").toDouble(), 0);
}

TEST(ProcTaux, AcrePeriodsEndWithTheThirdCalendarQuarterAfterTheStartThenYearByYear) {
    ProcDb t;
    struct Cas {
        QDate debut, fin1, fin2, fin3;
    } cas[] = {
        {QDate(2019, 1, 15), QDate(2019, 12, 31), QDate(2020, 12, 31), QDate(2021, 12, 31)},
        {QDate(2019, 4, 1), QDate(2020, 3, 31), QDate(2021, 3, 31), QDate(2022, 3, 31)},
        {QDate(2020, 9, 30), QDate(2021, 6, 30), QDate(2022, 6, 30), QDate(2023, 6, 30)},
        {QDate(2020, 12, 31), QDate(2021, 9, 30), QDate(2022, 9, 30), QDate(2023, 9, 30)},
    };
    for (const Cas& c : cas) {
        entreprise(t, c.debut, true);
        const QVariantMap r = t.call("ACCRE_DATES");
        EXPECT_EQ(dateDe(r.value("DATE_FIN_1")), c.fin1) << c.debut.toString().toStdString();
        EXPECT_EQ(dateDe(r.value("DATE_FIN_2")), c.fin2);
        EXPECT_EQ(dateDe(r.value("DATE_FIN_3")), c.fin3);
        EXPECT_EQ(dateDe(t.call("ACCRE_DATES_2020").value("DATE_FIN_1")), c.fin1);
    }
    t.exec("DELETE FROM ENTREPRISE");
    EXPECT_TRUE(t.call("ACCRE_DATES").value("DATE_FIN_1").isNull());
    EXPECT_TRUE(t.call("ACCRE_DATES_2020").value("DATE_FIN_1").isNull());
}

// The overseas periods: the days before the 24- and 36-month anniversaries, then the latter; from
// the start given, or the company's when none is.
TEST(ProcTaux, OverseasPeriodsFollowTheStartGivenOrTheCompanys) {
    ProcDb t;
    entreprise(t, QDate(2021, 3, 15), false, true);
    auto dates = [&](const QVariant& debut) {
        const QVariantMap r = t.call("CALCUL_DATE_DOM", {{"DATE_DEBUT", debut}});
        return std::vector<QDate>{dateDe(r.value("DATE_1")), dateDe(r.value("DATE_2")),
                                  dateDe(r.value("DATE_3"))};
    };
    EXPECT_EQ(dates(QVariant()),
              (std::vector<QDate>{QDate(2023, 3, 14), QDate(2024, 3, 14), QDate(2024, 3, 15)}));
    EXPECT_EQ(dates(jour(2022, 1, 1)),
              (std::vector<QDate>{QDate(2023, 12, 31), QDate(2024, 12, 31), QDate(2025, 1, 1)}));
    // The input is optional: a call without it takes the company's start.
    auto sansEntree = t.db().prepare(QStringLiteral("EXECUTE PROCEDURE CALCUL_DATE_DOM"));
    std::vector<QVariant> sorties;
    sansEntree->execute(&sorties);
    ASSERT_EQ(sorties.size(), 3u);
    EXPECT_EQ(dateDe(sorties[2]), QDate(2024, 3, 15));
    t.exec("DELETE FROM ENTREPRISE");
    EXPECT_TRUE(t.call("CALCUL_DATE_DOM").value("DATE_1").isNull());
}

TEST(ProcTaux, DefaultVatThresholdsFollowTheCompanysPlaceAndKeepForcedRows) {
    ProcDb t;
    entreprise(t, QDate(2020, 1, 1), false, true, true, true);
    t.exec("DELETE FROM SEUILS_TVA WHERE ANNEE = 2014");
    t.exec("UPDATE SEUILS_TVA SET SEUILS_TVA_BIENS = 1, FORCER_TAUX = 'T' WHERE ANNEE = 2018");
    t.exec("UPDATE SEUILS_TVA SET SEUILS_TVA_BIENS = 2 WHERE ANNEE = 2024");
    t.call("SEUILS_TVA_DEFAULT");
    struct Cas {
        int annee;
        double b, s, tb, ts;
    } cas[] = {
        {2014, 82200, 32900, 90300, 34900},   // added again
        {2018, 1, 33200, 91000, 35200},       // forced
        {2020, 100000, 50000, 110000, 60000}, // Guadeloupe, Martinique, Réunion
        {2022, 100000, 50000, 110000, 60000}, {2023, 91900, 36800, 101000, 39100}, // the mainland's again
        {2024, 91900, 36800, 101000, 39100},  {2026, 85000, 37500, 93500, 41250},
    };
    for (const Cas& c : cas) {
        const auto r = t.rows("SELECT SEUILS_TVA_BIENS, SEUILS_TVA_SERVICES, SEUILS_TVA_TOLERANCE_BIENS, "
                              "SEUILS_TVA_TOLERANCE_SERVICES FROM SEUILS_TVA WHERE ANNEE = :A",
                              {{"A", c.annee}});
        ASSERT_EQ(r.size(), 1u) << c.annee;
        EXPECT_DOUBLE_EQ(r[0][0].toDouble(), c.b) << c.annee;
        EXPECT_DOUBLE_EQ(r[0][1].toDouble(), c.s) << c.annee;
        EXPECT_DOUBLE_EQ(r[0][2].toDouble(), c.tb) << c.annee;
        EXPECT_DOUBLE_EQ(r[0][3].toDouble(), c.ts) << c.annee;
    }
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM SEUILS_TVA").toInt(), 14);
    entreprise(t, QDate(2020, 1, 1), false);
    t.call("SEUILS_TVA_DEFAULT");
    EXPECT_DOUBLE_EQ(t.scalar("SELECT SEUILS_TVA_BIENS FROM SEUILS_TVA WHERE ANNEE = 2020").toDouble(),
                     85800);
}

// The rates of a date: the year's row, reduced in each ACRE period of either scheme.
TEST(ProcTaux, RatesInForceFollowTheAcrePeriodsOfEitherScheme) {
    ProcDb t;
    for (int an : {2019, 2020, 2021, 2022})
        t.exec(
            "UPDATE PERIODES SET BIENS_COTIS = 12.8, SERV_COTIS = 22, BIENS_IMPOTS = 1, SERV_IMPOTS = 1.7, "
            "TFC_BIENS_COTIS = 0.015, TFC_SERV_COTIS = 0.044 WHERE ANNEE = :A",
            {{"A", an}});
    for (int an : {2019, 2020, 2021})
        t.exec(
            "INSERT INTO ACCRE (ANNEE, BIENS_TX_COT_1, BIENS_TX_IMP_1, SERV_TX_COT_1, SERV_TX_IMP_1, "
            "BIENS_TX_COT_2, BIENS_TX_IMP_2, SERV_TX_COT_2, SERV_TX_IMP_2, BIENS_TX_COT_3, BIENS_TX_IMP_3, "
            "SERV_TX_COT_3, SERV_TX_IMP_3, FORCER_TAUX) VALUES (:A, 3.2, 1, 5.5, 1.7, 6.4, 1, 11, 1.7, 9.6, "
            "1, "
            "16.5, 1.7, 'F')",
            {{"A", an}});
    for (int an : {2020, 2021})
        t.exec("INSERT INTO ACCRE_2020 (ANNEE, BIENS_TX_COT_1, BIENS_TX_IMP_1, SERV_TX_COT_1, SERV_TX_IMP_1) "
               "VALUES (:A, 6.4, 0.5, 11, 0.8)",
               {{"A", an}});
    struct Cas {
        QDate debut, date;
        double cotB, cotS, impB, impS;
    } cas[] = {
        // started on 15/01/2019: periods to 31/12/2019, 31/12/2020, 31/12/2021
        {QDate(2019, 1, 15), QDate(2019, 1, 10), 12.8, 22, 1, 1.7}, // before the start
        {QDate(2019, 1, 15), QDate(2019, 6, 10), 3.2, 5.5, 1, 1.7},
        {QDate(2019, 1, 15), QDate(2020, 12, 31), 6.4, 11, 1, 1.7},
        {QDate(2019, 1, 15), QDate(2021, 6, 30), 9.6, 16.5, 1, 1.7},
        {QDate(2019, 1, 15), QDate(2022, 1, 1), 12.8, 22, 1, 1.7},
        // the last day of the former scheme, and the first of the new one (one period, to 31/12/2020)
        {QDate(2019, 12, 31), QDate(2020, 5, 1), 3.2, 5.5, 1, 1.7},
        {QDate(2020, 1, 1), QDate(2020, 5, 1), 6.4, 11, 0.5, 0.8},
        {QDate(2020, 1, 1), QDate(2020, 12, 31), 6.4, 11, 0.5, 0.8},
        {QDate(2020, 1, 1), QDate(2021, 1, 1), 12.8, 22, 1, 1.7},
    };
    for (const Cas& c : cas) {
        entreprise(t, c.debut, true);
        const TauxEnVigueur r = tauxAu(t, WallClock(c.date, QTime(15, 30)));
        const std::string quand =
            (c.debut.toString("dd/MM/yyyy") + " " + c.date.toString("dd/MM/yyyy")).toStdString();
        EXPECT_DOUBLE_EQ(r.cotB, c.cotB) << quand;
        EXPECT_DOUBLE_EQ(r.cotS, c.cotS) << quand;
        EXPECT_DOUBLE_EQ(r.impB, c.impB) << quand;
        EXPECT_DOUBLE_EQ(r.impS, c.impS) << quand;
        EXPECT_DOUBLE_EQ(r.fcB, 0.015) << quand;
        EXPECT_DOUBLE_EQ(r.fcS, 0.044) << quand;
    }
    // Without ACRE the year's rates; without the flat-rate option no income tax.
    entreprise(t, QDate(2019, 1, 15), false, false, false);
    const TauxEnVigueur r = tauxAu(t, jour(2019, 6, 10));
    EXPECT_DOUBLE_EQ(r.cotB, 12.8);
    EXPECT_DOUBLE_EQ(r.impB, 0);
    EXPECT_DOUBLE_EQ(r.impS, 0);
    // An ACRE period whose year has no ACRE rates, and a year without rates, are refused by name.
    entreprise(t, QDate(2022, 1, 10), true);
    EXPECT_TRUE(messageDe(t, "ACCRE_TX", jour(2022, 2, 1))
                    .contains(QStringLiteral("Les taux de l'ACRE de l'année 2022 ne sont pas renseignés")));
    EXPECT_TRUE(
        messageDe(t, "ACCRE_TX", jour(2031, 2, 1))
            .contains(QStringLiteral("Les taux de cotisations de l'année 2031 ne sont pas renseignés")));
}

// Overseas: from 2021 the three period rates of the row; before, the exempt months, then for a
// liberal profession the rates of its first period, then of its second.
TEST(ProcTaux, RatesInForceFollowTheOverseasPeriods) {
    ProcDb t;
    entreprise(t, QDate(2021, 3, 15), true, true); // overseas: ACRE plays no part
    t.exec("UPDATE PERIODES SET BIENS_COTIS = 8.6, SERV_COTIS = 14.7, BIENS_IMPOTS = 1, SERV_IMPOTS = 1.7, "
           "DATE_1_DOM = '2023-03-14', DATE_2_DOM = '2024-03-14', DATE_3_DOM = '2024-03-15', "
           "TAUX_BIENS_1_DOM = 2.1, TAUX_BIENS_2_DOM = 6.2, TAUX_BIENS_3_DOM = 8.2, TAUX_SERV_1_DOM = 3.6, "
           "TAUX_SERV_2_DOM = 10.6, TAUX_SERV_3_DOM = 14.2 WHERE ANNEE IN (2023, 2024)");
    struct Cas {
        QDate date;
        double cotB, cotS;
    } cas[] = {
        {QDate(2023, 3, 14), 2.1, 3.6},
        {QDate(2023, 3, 15), 6.2, 10.6},
        {QDate(2024, 3, 14), 6.2, 10.6},
        {QDate(2024, 3, 15), 8.2, 14.2},
    };
    for (const Cas& c : cas) {
        const TauxEnVigueur r = tauxAu(t, WallClock(c.date));
        EXPECT_DOUBLE_EQ(r.cotB, c.cotB) << c.date.toString().toStdString();
        EXPECT_DOUBLE_EQ(r.cotS, c.cotS) << c.date.toString().toStdString();
        EXPECT_DOUBLE_EQ(r.impS, 1.7);
    }

    // Before 2021: 24 exempt months from 01/02/2016, then 8 quarters of period 1.
    entreprise(t, QDate(2016, 2, 1), false, true);
    t.exec("UPDATE PERIODES SET BIENS_COTIS = 8.6, SERV_COTIS = 14.7, BIENS_IMPOTS = 1, SERV_IMPOTS = 2.2, "
           "NB_EXO = 24, NB_TRIM_PREM_PER = 8, TX_COT_BIENS_PER1 = 8.6, TX_IMP_BIENS_PER1 = 1, "
           "TX_COT_SERV_PER1 = 7.4, TX_IMP_SERV_PER1 = 2.2, TX_COT_BIENS_PER2 = 8.6, TX_IMP_BIENS_PER2 = 1, "
           "TX_COT_SERV_PER2 = 14.7, TX_IMP_SERV_PER2 = 2.2 WHERE ANNEE BETWEEN 2016 AND 2020");
    struct Avant2021 {
        QDate date;
        double cotS;
    } avant[] = {
        {QDate(2018, 1, 31), 0},
        {QDate(2018, 2, 1), 7.4},
        {QDate(2020, 1, 31), 7.4},
        {QDate(2020, 2, 1), 14.7},
    };
    for (const Avant2021& c : avant)
        EXPECT_DOUBLE_EQ(tauxAu(t, WallClock(c.date)).cotS, c.cotS) << c.date.toString().toStdString();
    // Without the liberal periods the year's rates follow the exempt months.
    t.exec("UPDATE PERIODES SET NB_TRIM_PREM_PER = 0 WHERE ANNEE = 2018");
    EXPECT_DOUBLE_EQ(tauxAu(t, jour(2018, 2, 1)).cotS, 14.7);
    EXPECT_DOUBLE_EQ(tauxAu(t, jour(2018, 1, 31)).cotB, 0);
}

TEST(ProcTaux, TrainingRateInForceIsTheOneOfItsYear) {
    ProcDb t;
    t.exec("UPDATE CONT_FORM_PRO SET TX_CONT_FORM = 0.3 WHERE ANNEE = 2024");
    EXPECT_DOUBLE_EQ(t.call("CONT_FORM_TX", {{"DATE_FACT", jour(2024, 12, 31)}}).value("TX_CFP").toDouble(),
                     0.3);
    EXPECT_DOUBLE_EQ(t.call("CONT_FORM_TX", {{"DATE_FACT", jour(2025, 1, 1)}}).value("TX_CFP").toDouble(), 0);
    EXPECT_TRUE(
        messageDe(t, "CONT_FORM_TX", jour(2008, 5, 1))
            .contains(QStringLiteral("Les taux de cotisations de l'année 2008 ne sont pas renseignés")));
}

// A rate changed during a year whose rates are not forced applies from its day; a forced year
// keeps its typed rates all year; an ACRE period across the change applies its factor to the rate
// then in force; the intervals of a span cut at every day a rate may change.
TEST(ProcTaux, RatesChangedDuringTheYearApplyFromTheirDay) {
    ProcDb t;
    t.exec("UPDATE PERIODES SET BIENS_COTIS = 12.8, SERV_COTIS = 22, FORCER_TAUX = 'F' WHERE ANNEE = 2022");
    t.exec("UPDATE PERIODES SET BIENS_COTIS = 12.3, SERV_COTIS = 21.1, BIENS_IMPOTS = 1, SERV_IMPOTS = 2.2, "
           "FORCER_TAUX = 'F' WHERE ANNEE = 2024");
    t.exec("INSERT INTO PERIODES_CHANGEMENT (ANNEE, DATE_EFFET, BIENS_COTIS, SERV_COTIS) VALUES "
           "(2022, '2022-10-01', 12.3, 21.1)");
    t.exec("INSERT INTO PERIODES_CHANGEMENT (ANNEE, DATE_EFFET, BIENS_COTIS, SERV_COTIS) VALUES "
           "(2024, '2024-07-01', 12.3, 23.1)");
    entreprise(t, QDate(2015, 1, 1), false);
    struct Cas {
        QDate date;
        double cotB, cotS;
    } cas[] = {
        {QDate(2022, 9, 30), 12.8, 22},   {QDate(2022, 10, 1), 12.3, 21.1}, {QDate(2022, 12, 31), 12.3, 21.1},
        {QDate(2024, 6, 30), 12.3, 21.1}, {QDate(2024, 7, 1), 12.3, 23.1},  {QDate(2024, 9, 30), 12.3, 23.1},
    };
    for (const Cas& c : cas) {
        const TauxEnVigueur r = tauxAu(t, WallClock(c.date, QTime(18, 0)));
        EXPECT_DOUBLE_EQ(r.cotB, c.cotB) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_DOUBLE_EQ(r.cotS, c.cotS) << c.date.toString(Qt::ISODate).toStdString();
    }

    // An ACRE of the 2020 scheme started on 15/03/2024 (to 31/12/2024): half of the rate in force.
    t.exec("INSERT INTO ACCRE_2020 (ANNEE, BIENS_TX_COT_1, BIENS_TX_IMP_1, SERV_TX_COT_1, SERV_TX_IMP_1) "
           "VALUES (2024, 6.2, 1, 10.6, 2.2)");
    entreprise(t, QDate(2024, 3, 15), true);
    const auto intervalles = t.rows("SELECT DU, AU, TAUX_COT_B, TAUX_COT_S, ERREUR FROM "
                                    "TAUX_INTERVALLES('2024-01-01', '2024-12-31')");
    struct Intervalle {
        QDate du, au;
        double cotB, cotS;
    } attendus[] = {
        {QDate(2024, 1, 1), QDate(2024, 3, 14), 12.3, 21.1},
        {QDate(2024, 3, 15), QDate(2024, 6, 30), 6.2, 10.6},
        {QDate(2024, 7, 1), QDate(2024, 12, 31), 6.2, 11.6},
    };
    ASSERT_EQ(intervalles.size(), std::size(attendus));
    for (size_t i = 0; i < intervalles.size(); ++i) {
        EXPECT_EQ(dateDe(intervalles[i][0]), attendus[i].du) << i;
        EXPECT_EQ(dateDe(intervalles[i][1]), attendus[i].au) << i;
        EXPECT_DOUBLE_EQ(intervalles[i][2].toDouble(), attendus[i].cotB) << i;
        EXPECT_DOUBLE_EQ(intervalles[i][3].toDouble(), attendus[i].cotS) << i;
        EXPECT_TRUE(intervalles[i][4].isNull()) << i;
    }

    // A forced year keeps its rates all year, and so does a forced ACRE row of the former scheme.
    entreprise(t, QDate(2015, 1, 1), false);
    t.exec("UPDATE PERIODES SET FORCER_TAUX = 'T' WHERE ANNEE = 2024");
    EXPECT_DOUBLE_EQ(tauxAu(t, jour(2024, 8, 1)).cotS, 21.1);
    // The former scheme, started on 10/05/2019: its third period, opened on 01/04/2021, pays 90 %
    // of the CIPAV rate, 22 % then 22.2 % from 01/07/2021.
    t.exec("UPDATE PERIODES SET BIENS_COTIS = 12.8, SERV_COTIS = 22, SERV_IMPOTS = 2.2, FORCER_TAUX = 'F' "
           "WHERE ANNEE = 2021");
    t.exec("INSERT INTO PERIODES_CHANGEMENT (ANNEE, DATE_EFFET, BIENS_COTIS, SERV_COTIS) VALUES "
           "(2021, '2021-07-01', 12.8, 22.2)");
    entreprise(t, QDate(2019, 5, 10), true);
    for (const char* force : {"F", "T"}) {
        t.exec("DELETE FROM ACCRE WHERE ANNEE = 2021");
        t.exec(QStringLiteral("INSERT INTO ACCRE (ANNEE, BIENS_TX_COT_3, BIENS_TX_IMP_3, SERV_TX_COT_3, "
                              "SERV_TX_IMP_3, FORCER_TAUX) VALUES (2021, 11.6, 1, 19.8, 2.2, '%1')")
                   .arg(QLatin1String(force)));
        const TauxEnVigueur avant = tauxAu(t, jour(2021, 6, 30));
        const TauxEnVigueur apres = tauxAu(t, jour(2021, 7, 2));
        EXPECT_DOUBLE_EQ(avant.cotS, 19.8) << force;
        // Not forced: nine tenths of 22.2 (19.98), rounded up to the tenth.
        EXPECT_DOUBLE_EQ(apres.cotS, *force == 'F' ? 20 : 19.8) << force;
        EXPECT_DOUBLE_EQ(apres.cotB, 11.6) << force;
    }
}
