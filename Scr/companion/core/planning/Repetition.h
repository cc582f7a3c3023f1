#pragma once
#include <QDate>
#include <QString>
#include <array>

// The repetition of an appointment as its dialog edits it, and its French descriptions. The
// dialog's controls hold a Repetition; the rule stored in PLANNING.RECURRENCY is made from it and
// read back into it.

// The entries of the repetition list, by position.
enum class Repeter { Jamais = 0, Jours = 1, Semaines = 2, Mois = 3, Annees = 4 };

struct Repetition {
    Repeter frequence = Repeter::Jamais;
    int intervalle = 1;
    std::array<bool, 7> jours{true, true, true, true, true, true, true}; // Monday to Sunday
    bool jusquauActif = false;
    QDate jusquau;
    bool kiemeJour = false; // monthly or yearly: the k-th weekday of the month, not the same day
    bool operator==(const Repetition&) const = default;
};

// The rank k of the date's weekday in its month is SemaineduJourDansleMois (UStdDate.h).

// The rule of a repetition for an appointment on date: empty for Jamais; UNTIL at 00:00 of the
// end date when it is on; BYDAY the days on (daily, weekly), or the k-th weekday of the date
// (monthly, yearly, kiemeJour) with the date's month for a yearly one; the occurrences that the
// rule ancienne removed stay removed.
QString RegleRepetition(const Repetition& r, const QDate& date, const QString& ancienne = {});
// The repetition a stored rule gives back for an appointment on date (an empty rule: Jamais with
// every day on).
Repetition LireRepetition(const QString& regle, const QDate& date = {});
// What choosing an entry of the repetition list does to the repetition of an appointment on date:
// the days (all for daily, the date's weekday alone for weekly), the same-day choice for monthly
// and yearly, and the end (3, 6 and 12 months after the date, none for yearly).
Repetition ChoisirFrequence(Repeter frequence, const QDate& date);
// A day turned on or off; daily with every day on, weekly otherwise.
Repetition BasculerJour(Repetition r, int jour);

// "A lieu tous les jours", "A lieu chaque lundi, mercredi et samedi", "" with no day on.
QString DescriptionJours(const std::array<bool, 7>& jours);
// The two choices' captions of a monthly or yearly repetition: the same day, the k-th weekday.
struct LegendesRepetition {
    QString le, premier;
};
LegendesRepetition LegendesMois(const QDate& date);
LegendesRepetition LegendesAnnee(const QDate& date);
// "Se produit le 16 de chaque mois" / "A lieu le troisième mardi";
// "A lieu chaque 16 avril" / "A lieu chaque année, le troisième mardi d'avril".
QString DescriptionMois(const QDate& date, bool kiemeJour);
QString DescriptionAnnee(const QDate& date, bool kiemeJour);

// The refusal of a daily or weekly repetition without a day.
inline const QString kMessageAucunJour = QStringLiteral("Vous devez sélectionner au moins une journée");
