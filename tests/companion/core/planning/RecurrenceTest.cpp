// The recurrence rules of the appointments: the stored text read and written, and the
// occurrences of a series compared with python-dateutil's rrule, in Paris time across both
// changes of hour.
#include "companion/core/planning/Recurrence.h"

#include "support/ScopedTimeZone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QDateTime dt(const char* iso) {
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODate);
}

struct CasSerie {
    const char* nom;
    const char* debut; // the first occurrence, 1 h 30 long
    const char* regle;
    const char* de;
    const char* a;
};

// Every rule form the dialog writes, and the read-only parts, over windows that cross the
// changes of hour of 31 March and 27 October 2024.
const CasSerie kSeries[] = {
    {"weekly_friday_both_changes", "2024-03-01T09:00:00", "FREQ=WEEKLY;BYDAY=FR", "2024-03-01T00:00:00",
     "2024-11-30T00:00:00"},
    {"daily_all_days_until", "2024-03-28T09:00:00",
     "FREQ=DAILY;UNTIL=20240403T000000;BYDAY=MO,TU,WE,TH,FR,SA,SU", "2024-03-01T00:00:00",
     "2024-05-01T00:00:00"},
    {"every_two_weeks_from_a_wednesday", "2024-03-13T09:00:00", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH",
     "2024-03-01T00:00:00", "2024-06-01T00:00:00"},
    {"monthly_31st_skips_short_months", "2024-01-31T09:00:00", "FREQ=MONTHLY", "2024-01-01T00:00:00",
     "2025-01-01T00:00:00"},
    {"monthly_third_tuesday", "2024-04-16T09:00:00", "FREQ=MONTHLY;BYDAY=3TU", "2024-04-01T00:00:00",
     "2025-04-01T00:00:00"},
    {"monthly_fifth_friday", "2024-03-29T09:00:00", "FREQ=MONTHLY;BYDAY=5FR", "2024-03-01T00:00:00",
     "2025-03-01T00:00:00"},
    {"yearly_third_tuesday_of_april", "2024-04-16T09:00:00", "FREQ=YEARLY;BYMONTH=4;BYDAY=3TU",
     "2024-01-01T00:00:00", "2035-01-01T00:00:00"},
    {"yearly_29_february", "2024-02-29T09:00:00", "FREQ=YEARLY", "2024-01-01T00:00:00",
     "2037-01-01T00:00:00"},
    {"quarterly_until_its_last_day", "2024-01-15T09:00:00", "FREQ=MONTHLY;UNTIL=20250115T000000;INTERVAL=3",
     "2024-01-01T00:00:00", "2026-01-01T00:00:00"},
    {"open_daily_in_2034", "2024-01-01T09:00:00", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR,SA,SU",
     "2034-03-20T00:00:00", "2034-04-10T00:00:00"},
    {"open_fortnightly_in_2034", "2024-01-02T09:00:00", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,FR",
     "2034-03-01T00:00:00", "2034-05-01T00:00:00"},
    {"open_every_other_month_first_monday_2034", "2024-01-01T09:00:00", "FREQ=MONTHLY;INTERVAL=2;BYDAY=1MO",
     "2034-01-01T00:00:00", "2035-01-01T00:00:00"},
    {"open_every_three_days_2034", "2024-01-01T09:00:00", "FREQ=DAILY;INTERVAL=3", "2034-10-20T00:00:00",
     "2034-11-05T00:00:00"},
    {"open_biennial", "2024-06-10T09:00:00", "FREQ=YEARLY;INTERVAL=2", "2030-01-01T00:00:00",
     "2037-01-01T00:00:00"},
    {"count_read_only", "2024-10-26T09:00:00", "FREQ=DAILY;COUNT=4", "2024-10-01T00:00:00",
     "2024-12-01T00:00:00"},
    {"hourly_read_only", "2024-10-27T00:00:00", "FREQ=HOURLY;INTERVAL=3;COUNT=5", "2024-10-26T00:00:00",
     "2024-10-29T00:00:00"},
};

// dateutil's starts of every case, asked once.
QList<QStringList> reference() {
    QJsonArray cas;
    for (const CasSerie& c : kSeries)
        cas.append(QJsonObject{{QStringLiteral("debut"), QLatin1String(c.debut)},
                               {QStringLiteral("regle"), QLatin1String(c.regle)},
                               {QStringLiteral("de"), QLatin1String(c.de)},
                               {QStringLiteral("a"), QLatin1String(c.a)}});
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral(BRV_SOURCE_DIR "/tests/companion/core/planning/regles_dateutil.py")});
    p.write(QJsonDocument(cas).toJson());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<QStringList> r;
    for (const QJsonValue& l : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList s;
        for (const QJsonValue& v : l.toArray())
            s << v.toString();
        r << s;
    }
    return r;
}

} // namespace

TEST(Recurrence, SeriesGiveDateutilsOccurrencesWithTheirClockTimes) {
    ScopedTimeZone paris("Europe/Paris");
    const QList<QStringList> attendu = reference();
    ASSERT_EQ(attendu.size(), int(std::size(kSeries))) << "python3-dateutil did not answer";
    for (int i = 0; i < int(std::size(kSeries)); ++i) {
        const CasSerie& c = kSeries[i];
        const QDateTime debut = dt(c.debut);
        const QList<Occurrence> occ =
            OccurrencesSerie(debut, debut.addSecs(5400), QString::fromLatin1(c.regle), dt(c.de), dt(c.a));
        QStringList obtenu;
        for (const Occurrence& o : occ) {
            obtenu << o.debut.toString(Qt::ISODate);
            // the first one's clock times, never an hour moved by a change of hour
            if (!QByteArray(c.regle).contains("HOURLY")) {
                EXPECT_EQ(o.debut.time(), debut.time()) << c.nom;
            }
            EXPECT_EQ(o.fin.time(), o.debut.time().addSecs(5400)) << c.nom;
        }
        EXPECT_EQ(obtenu.join(u' ').toStdString(), attendu[i].join(u' ').toStdString()) << c.nom;
        EXPECT_FALSE(obtenu.isEmpty()) << c.nom;
    }
}

TEST(Recurrence, ReadingToleratesCaseBlanksMissingPrefixAndUnknownKeys) {
    Recurrence attendu;
    attendu.frequence = Frequence::Hebdomadaire;
    attendu.intervalle = 2;
    attendu.parJour = {{0, 1}, {0, 4}};
    attendu.jusquau = dt("2024-09-30T00:00:00");
    const struct {
        const char* texte;
        int intervalle;
    } cas[] = {
        {"RRULE:FREQ=WEEKLY;UNTIL=20240930T000000;INTERVAL=2;BYDAY=MO,TH", 2},
        {"rrule:freq=weekly; until=20240930T000000 ;interval=2;byday=mo, th", 2},
        {"FREQ=WEEKLY;UNTIL=20240930T000000;INTERVAL=2;BYDAY=MO,TH", 2},
        {"FREQ=WEEKLY;WKST=SU;X-NAME=1;UNTIL=20240930T000000;INTERVAL=2;BYDAY=MO,TH", 2},
        {"FREQ=WEEKLY;UNTIL=20240930T000000;INTERVAL=x;BYDAY=MO,TH", 1},
        {"FREQ=WEEKLY;UNTIL=20240930;INTERVAL=0;BYDAY=MO,TH#EXDATES:bad", 1},
    };
    for (const auto& c : cas) {
        Recurrence r = attendu;
        r.intervalle = c.intervalle;
        EXPECT_EQ(LireRecurrence(QLatin1String(c.texte)), r) << c.texte;
    }
    const Recurrence troisieme = LireRecurrence(QStringLiteral("FREQ=MONTHLY;BYDAY=3TU"));
    ASSERT_EQ(troisieme.parJour.size(), 1);
    EXPECT_EQ(troisieme.parJour[0], (JourRegle{3, 2}));
    EXPECT_TRUE(LireRecurrence(QString()).vide());
    EXPECT_TRUE(LireRecurrence(QStringLiteral("FREQ=SOMETIMES;BYDAY=MO")).vide());
}

TEST(Recurrence, TheDialogsFormsAreWrittenAndReadBackUnchanged) {
    const char* formes[] = {
        "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR,SA,SU",
        "RRULE:FREQ=DAILY;UNTIL=20240430T000000;INTERVAL=3;BYDAY=MO,TU,WE,TH,FR,SA,SU",
        "RRULE:FREQ=WEEKLY;UNTIL=20240731T000000;BYDAY=MO,WE,SA,SU",
        "RRULE:FREQ=MONTHLY;UNTIL=20250131T000000;INTERVAL=3",
        "RRULE:FREQ=MONTHLY;BYDAY=3TU",
        "RRULE:FREQ=YEARLY;INTERVAL=2",
        "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=3TU",
        "RRULE:FREQ=WEEKLY;BYDAY=FR#EXDATES:20240315T090000/20240315T103000,20240322T000000/20240322T000000",
    };
    for (const char* f : formes)
        EXPECT_EQ(EcrireRecurrence(LireRecurrence(QLatin1String(f))).toStdString(), f);
    // Sunday written last, an interval of 1 not at all, nothing for no repetition
    Recurrence r;
    r.frequence = Frequence::Hebdomadaire;
    r.parJour = {{0, 7}, {0, 1}};
    EXPECT_EQ(EcrireRecurrence(r), QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,SU"));
    EXPECT_EQ(EcrireRecurrence(Recurrence{}), QString());
}

TEST(Recurrence, ExceptionsAreAppendedAndLeaveTheirOccurrencesOut) {
    ScopedTimeZone paris("Europe/Paris");
    const QDateTime debut = dt("2024-03-01T09:00:00");
    QString regle = QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=FR");
    regle = AjouterExceptionRecurrence(regle, debut, dt("2024-03-01T10:30:00"));
    EXPECT_EQ(regle, QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=FR#EXDATES:20240301T090000/20240301T103000"));
    regle = AjouterExceptionRecurrence(regle, dt("2024-03-15T09:00:00"), dt("2024-03-15T10:30:00"));
    EXPECT_TRUE(regle.endsWith(QStringLiteral(",20240315T090000/20240315T103000")));
    // a whole-day entry takes the day's occurrence whatever its hours
    regle += QStringLiteral(",20240329T000000/20240329T000000");
    QStringList jours;
    for (const Occurrence& o :
         OccurrencesSerie(debut, debut.addSecs(5400), regle, debut, dt("2024-04-06T00:00:00")))
        jours << o.debut.toString(QStringLiteral("dd/MM"));
    EXPECT_EQ(jours.join(u' '), QStringLiteral("08/03 22/03 05/04"));
    // the second occurrence of a series whose first was removed
    const QList<Occurrence> deux = PremieresOccurrences(debut, debut.addSecs(5400), regle, 2);
    ASSERT_EQ(deux.size(), 2);
    EXPECT_EQ(deux[0].debut, dt("2024-03-08T09:00:00"));
    EXPECT_EQ(deux[1].fin, dt("2024-03-22T10:30:00"));
    // a single appointment is itself, once
    EXPECT_EQ(PremieresOccurrences(debut, debut.addSecs(60), QString(), 2).size(), 1);
}
