// The planning's list export into its work rows on a real database: the weeks of a month walked
// Monday by Monday (December's last days in week 1), an ISO week, equal slots added, a series
// over a month, the client and worker chosen, a worker without appointments left out.
#include "PlanningFixture.h"

#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "companion/core/planning/ExportPlanning.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

QStringList lignes(const char* sql) {
    QStringList r;
    TSQuery q;
    q.SetSQL(QString::fromLatin1(sql));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList c;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const QVariant v = q.Field(i).Value();
            c << (v.typeId() == QMetaType::QDate       ? v.toDate().toString(QStringLiteral("dd/MM"))
                  : v.typeId() == QMetaType::QTime     ? v.toTime().toString(QStringLiteral("hh:mm"))
                  : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd/MM"))
                                                       : v.toString());
        }
        r << c.join(u' ');
    }
    return r;
}

ChoixExportPlanning mois(int annee, int m, const QString& client = {}, const QString& intervenant = {}) {
    return {*PeriodeMoisExport(annee, m), client, intervenant};
}

} // namespace

TEST(ExportPlanning, PeriodsWalkedMondayByMondayAndIsoWeeks) {
    const PeriodeExportPlanning decembre = *PeriodeMoisExport(2024, 12);
    ASSERT_EQ(decembre.lundis.size(), 6);
    EXPECT_EQ(decembre.lundis.first(), QDate(2024, 11, 25));
    EXPECT_EQ(decembre.lundis.last(), QDate(2024, 12, 30));
    const PeriodeExportPlanning s10 = *PeriodeSemaineExport(2024, 10);
    EXPECT_EQ(s10.debut, QDate(2024, 3, 4));
    EXPECT_EQ(s10.fin, QDate(2024, 3, 10));
    EXPECT_EQ(s10.lundis, QList<QDate>{QDate(2024, 3, 4)});
    EXPECT_TRUE(PeriodeSemaineExport(2020, 53));  // 2020 has a week 53
    EXPECT_FALSE(PeriodeSemaineExport(2024, 53)); // 2024 has not
    EXPECT_FALSE(PeriodeSemaineExport(2024, 0));
    EXPECT_FALSE(PeriodeMoisExport(2024, 13));
    EXPECT_EQ(AdresseExportPlanning(QString(), QStringLiteral("Bât. B"), QString(), QStringLiteral("BP 4"),
                                    QStringLiteral("69001"), QStringLiteral("LYON")),
              QStringLiteral(" -  Bât. B BP 4 69001 LYON"));
}

TEST(ExportPlanning, DecemberAndItsWeekOneEqualSlotsAddedAndASeriesOverTheMonth) {
    PlanningBase b;
    ExecuterSql("INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM) VALUES ('IN002', 'Petit', 'Luc')");
    ExecuterSql("INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM) VALUES ('IN003', 'Roux', 'Léa')");
    // every Monday 9:00-10:30 from 4 November
    PlanningBase::rendezVous("CL001", "AIDE", QDateTime(QDate(2024, 11, 4), QTime(9, 0), Qt::UTC), 90, 25,
                             QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO"));
    // two equal slots on 31 December, one in November, one of another worker
    for (int k = 0; k < 2; ++k)
        PlanningBase::rendezVous("CL002", "AIDE", QDateTime(QDate(2024, 12, 31), QTime(14, 0), Qt::UTC), 60,
                                 30);
    PlanningBase::rendezVous("CL002", "AIDE", QDateTime(QDate(2024, 11, 29), QTime(14, 0), Qt::UTC), 60, 30);
    ExecuterSql("UPDATE PLANNING SET INT_CODE = 'IN002' WHERE STARTTIME = '2024-11-29 14:00'");
    EXPECT_EQ(PreparerExportPlanning(mois(2024, 12)), 6); // five Mondays and 31 December
    // IN002 has nothing in December, IN003 nothing at all
    EXPECT_EQ(lignes("SELECT INT_CODE, ID_PLAN FROM SAP_PLANNING_INTERVENANT"), QStringList{"IN001 1"});
    EXPECT_EQ(lignes("SELECT NUM_SEMAINE, DATE_DEBUT_SEM, DATE_FIN_SEM FROM SAP_PLANNING_SEMAINES ORDER BY "
                     "DATE_DEBUT_SEM"),
              (QStringList{"48 25/11 01/12", "49 02/12 08/12", "50 09/12 15/12", "51 16/12 22/12",
                           "52 23/12 29/12", "1 30/12 05/01"}));
    EXPECT_EQ(
        lignes("SELECT NUM_SEMAINE, DATE_PRESTATION, HEURE_DEBUT_PRESTATION, HEURE_FIN_PRESTATION, CLI_CODE, "
               "DUREE, TEMPS_PASSE FROM SAP_PLANNING_DETAIL_DATES ORDER BY DATE_PRESTATION"),
        (QStringList{
            "49 02/12 09:00 10:30 CL001 1.5 1 h et 30 min", "50 09/12 09:00 10:30 CL001 1.5 1 h et 30 min",
            "51 16/12 09:00 10:30 CL001 1.5 1 h et 30 min", "52 23/12 09:00 10:30 CL001 1.5 1 h et 30 min",
            "1 30/12 09:00 10:30 CL001 1.5 1 h et 30 min", "1 31/12 14:00 15:00 CL002 2 2 heures"}));

    // the ISO week 10 of 2024 alone; nothing then
    EXPECT_EQ(PreparerExportPlanning({*PeriodeSemaineExport(2024, 10), {}, {}}), 0);
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_PLANNING_SEMAINES"), 0);
    PlanningBase::rendezVous("CL001", "AIDE", QDateTime(QDate(2024, 3, 10), QTime(18, 0), Qt::UTC), 30, 25);
    PlanningBase::rendezVous("CL001", "AIDE", QDateTime(QDate(2024, 3, 11), QTime(8, 0), Qt::UTC), 30, 25);
    EXPECT_EQ(PreparerExportPlanning({*PeriodeSemaineExport(2024, 10), {}, {}}), 1);
    EXPECT_EQ(lignes("SELECT NUM_SEMAINE, DATE_DEBUT_SEM FROM SAP_PLANNING_SEMAINES"),
              QStringList{"10 04/03"});

    // one client, one worker
    EXPECT_EQ(PreparerExportPlanning(mois(2024, 12, QStringLiteral("CL002"))), 1);
    EXPECT_EQ(PreparerExportPlanning(mois(2024, 11, {}, QStringLiteral("IN002"))), 1);
    EXPECT_EQ(lignes("SELECT INT_CODE, ID_PLAN FROM SAP_PLANNING_INTERVENANT"), QStringList{"IN002 1"});
}
