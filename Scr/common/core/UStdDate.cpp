#include "common/core/UStdDate.h"

namespace {
constexpr int kLongueursMois[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

QDate dateClampee(int annee, int mois, int jour) {
    return QDate(annee, mois, std::min(jour, NbrJoursDansMois(mois, annee)));
}
} // namespace

QDate DateMoisSuivant(const QDate& d) {
    if (d.month() == 12)
        return QDate(d.year() + 1, 1, 1);
    return QDate(d.year(), d.month() + 1, 1);
}

int Annee(const QDate& d) {
    return d.year();
}
int Mois(const QDate& d) {
    return d.month();
}
int JourSemaine(const QDate& d) {
    return d.dayOfWeek();
}

int NumeroSemaine(const QDate& d) {
    const QDate j(d.year(), 1, 1);
    const int w = JourSemaine(j);
    if (w <= 4) {
        const QDate lundi = j.addDays(1 - w);
        const qint64 k = lundi.daysTo(d) / 7;
        if (k == 52 && JourSemaine(QDate(d.year(), 12, 31)) < 4)
            return 1;
        return int(k) + 1;
    }
    const QDate lundi = j.addDays(8 - w);
    if (d < lundi)
        return NumeroSemaine(QDate(d.year() - 1, 12, 31));
    return int(lundi.daysTo(d) / 7) + 1;
}

// The number of instalment weeks between two dates as the schedules count them: the
// difference of the week numbers (52 per year crossed), one less when the start's day of
// month is not before the end's.
int NbreSemainesEntre2Dates(const QDate& debut, const QDate& fin) {
    if (!(debut < fin))
        return 0;
    const int ws = NumeroSemaine(debut);
    const int we = NumeroSemaine(fin);
    int n = (fin.year() == debut.year()) ? we - ws : (fin.year() - debut.year()) * 52 + we - ws;
    if (debut.day() >= fin.day())
        --n;
    return n;
}

bool AnneeBissextile(int annee) {
    return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
}

int NbrJoursDansMois(int mois, int annee) {
    if (mois < 1 || mois > 12)
        return 0;
    if (mois == 2 && AnneeBissextile(annee))
        return 29;
    return kLongueursMois[mois - 1];
}

// Both ends counted. Leap years count 366 days, whole years between included.
int NbreJoursEntre2Dates(const QDate& debut, const QDate& fin) {
    if (debut > fin)
        return 0;
    return int(debut.daysTo(fin)) + 1;
}

QDate AdditionMoisDate(int nbMois, const QDate& d) {
    const int total = d.month() + nbMois;
    int mois = total % 12;
    int annee = d.year() + total / 12;
    if (mois == 0) {
        mois = 12;
        --annee;
    }
    return dateClampee(annee, mois, d.day());
}

QDate SoustractionMoisDate(int nbMois, const QDate& d) {
    const int m = d.month();
    if (nbMois < m)
        return dateClampee(d.year(), m - nbMois, d.day());
    const int delta = m - nbMois; // zero or negative
    const int annee = d.year() + delta / 12 - 1;
    const int mois = delta % 12 + 12;
    return dateClampee(annee, mois, d.day());
}

QDate JourDansExercice(const QDate& jour, const QDate& debutExercice, const QDate& finExercice) {
    if (!debutExercice.isValid() || !finExercice.isValid() || (jour >= debutExercice && jour <= finExercice))
        return jour;
    return finExercice;
}

QDate AdditionJoursDate(int nbJours, const QDate& d) {
    int annee = d.year();
    int mois = d.month();
    int jour = d.day() + nbJours;
    while (jour > NbrJoursDansMois(mois, annee)) {
        jour -= NbrJoursDansMois(mois, annee);
        if (++mois > 12) {
            mois = 1;
            ++annee;
        }
    }
    return QDate(annee, mois, jour);
}

int NbreMoisEntre2Dates(const QDate& debut, const QDate& fin) {
    if (!(debut < fin))
        return 0;
    return (fin.year() - debut.year()) * 12 + fin.month() - debut.month() + 1;
}

double Duree(int debut, int fin) {
    const int secondes = fin - debut;
    // Integer division truncates toward zero, which is what a negative span wants.
    return secondes / 3600 + (secondes % 3600 / 60) / 60.0;
}

QDateTime max2Dates(const QDateTime& date1, const QDateTime& date2) {
    return date2 > date1 ? date2 : date1;
}

QDateTime min2Dates(const QDateTime& date1, const QDateTime& date2) {
    return date2 < date1 ? date2 : date1;
}

int SemaineduJourDansleMois(const QDate& d) {
    return (d.day() - 1) / 7 + 1;
}

QDateTime DatePremierJourSemaine(const QDateTime& d) {
    return d.addDays(1 - JourSemaine(d.date()));
}

QDateTime DateDernierJourSemaine(const QDateTime& d) {
    return d.addDays(7 - JourSemaine(d.date()));
}

bool NumeroSemaineInverse(int ss, int aaaa, QDate& debut, QDate& fin) {
    if (ss < 1 || ss > 53)
        return false;
    const QDate premierJanvier(aaaa, 1, 1);
    const int w = JourSemaine(premierJanvier);
    const QDate semaine1 = w <= 4 ? premierJanvier.addDays(1 - w) : premierJanvier.addDays(8 - w);
    const QDate d = semaine1.addDays((ss - 1) * 7);
    if (ss == 53 && d > QDate(aaaa, 12, 28))
        return false;
    debut = d;
    fin = d.addDays(6);
    return true;
}
