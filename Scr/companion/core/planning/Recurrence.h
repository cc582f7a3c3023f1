#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// The recurrence rule of an appointment (PLANNING.RECURRENCY): the text as it is stored, read and
// written, and the occurrences of a series over a window of time.
//
// The text is one line: "RRULE:FREQ=…" with the optional parts COUNT, UNTIL, INTERVAL, BYMONTH,
// BYDAY (and BYHOUR, read only) in the iCalendar form, then, once occurrences were removed,
// "#EXDATES:" and the removed occurrences' "start/end" separated by ",". Date-times are written
// 20240315T093000. The times carry no zone: an occurrence keeps the first one's clock time and
// length, whatever changes of hour lie between.

enum class Frequence { Aucune, Horaire, Quotidienne, Hebdomadaire, Mensuelle, Annuelle };

// A day of BYDAY: its weekday (1 Monday to 7 Sunday) and its rank in the month (1 to 5; 0 for
// every such day).
struct JourRegle {
    int rang = 0;
    int jour = 1;
    bool operator==(const JourRegle&) const = default;
};

// One occurrence removed from a series: it is left out when it lies within start and end (whole
// days when both times are 00:00:00).
struct ExceptionRegle {
    QDateTime debut, fin;
    bool operator==(const ExceptionRegle&) const = default;
};

struct Recurrence {
    Frequence frequence = Frequence::Aucune;
    int count = 0;     // 0: none
    QDateTime jusquau; // UNTIL: the last day an occurrence may start (invalid: none)
    int intervalle = 1;
    QList<int> parMois;
    QList<JourRegle> parJour;
    QList<int> parHeure;
    QList<ExceptionRegle> exceptions;

    bool vide() const { return frequence == Frequence::Aucune; }
    bool operator==(const Recurrence&) const = default;
};

// Reads a stored text: upper-cased, every blank removed; "RRULE:" may be missing; each part split
// at its first "="; unknown keys ignored; an INTERVAL that is no number above 0 means 1; an
// exception entry without "/" ignored. An empty text, or one without a known frequency, gives
// an empty rule.
Recurrence LireRecurrence(const QString& texte);
// The text of a rule, parts in the order FREQ, UNTIL, INTERVAL (only above 1), BYMONTH, BYDAY
// (Monday to Saturday, then Sunday); COUNT and BYHOUR are never written. An empty rule gives an
// empty text.
QString EcrireRecurrence(const Recurrence& r);
// The stored text with one more exception: the first one after "#EXDATES:", the others after ",".
// The rest of the text is kept as it stands.
QString AjouterExceptionRecurrence(const QString& texte, const QDateTime& debut, const QDateTime& fin);
// "20240315T093000".
QString DateTimeRegle(const QDateTime& d);
// The two-letter day codes, 1 Monday ("MO") to 7 Sunday ("SU").
QString CodeJour(int jour);

struct Occurrence {
    QDateTime debut, fin;
    bool operator==(const Occurrence&) const = default;
};

// The occurrences of the series starting at debut and ending at fin (its first occurrence) under
// the rule, in date order, whose start lies in [de, a): the first occurrence is the row's own
// start; the rule gives the next starts, each at the first one's time of day and with its
// length; a series with neither COUNT nor UNTIL runs for 100 years; the exceptions are left out.
// Only the window is expanded, so that a series without end costs what its window holds. An
// empty rule gives the row itself when it starts in the window.
QList<Occurrence> OccurrencesSerie(const QDateTime& debut, const QDateTime& fin, const QString& regle,
                                   const QDateTime& de, const QDateTime& a);
// The first n occurrences of the series (the first one included), exceptions left out.
QList<Occurrence> PremieresOccurrences(const QDateTime& debut, const QDateTime& fin, const QString& regle,
                                       int n);
