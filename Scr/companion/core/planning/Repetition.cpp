#include "companion/core/planning/Repetition.h"

#include "common/core/UStdDate.h"
#include "companion/core/planning/Recurrence.h"

#include <QStringList>

#include <algorithm>

namespace {

const char* const kJours[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
const char* const kRangs[] = {"premier", "deuxième", "troisième", "quatrième", "cinquième"};
// The month names after a day number, each with its blank.
const char* const kMois[] = {" janvier", " février", " mars",      " avril",   " mai",      " juin",
                             " juillet", " aout",    " septembre", " octobre", " novembre", " décembre"};
// The month after "de " or "d'" in the k-th weekday caption of a yearly repetition.
const char* const kMoisApresDe[] = {"de janvier",   "de Février", "de Mars",     "d'avril",
                                    "de Mai",       "de juin",    "de juillet",  "d'aout",
                                    "de septembre", "d'octobre",  "de novembre", "de décembre"};

// The repetition list's entries and the rule's frequencies.
const std::pair<Repeter, Frequence> kEntreesFrequence[] = {{Repeter::Jours, Frequence::Quotidienne},
                                                           {Repeter::Semaines, Frequence::Hebdomadaire},
                                                           {Repeter::Mois, Frequence::Mensuelle},
                                                           {Repeter::Annees, Frequence::Annuelle}};

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// "le troisième mardi"; empty when the rank has no ordinal.
QString kiemeJourTexte(const QDate& date) {
    const int k = SemaineduJourDansleMois(date);
    if (k < 1 || k > 5)
        return {};
    return QStringLiteral("le ") + u(kRangs[k - 1]) + QLatin1Char(' ') + u(kJours[date.dayOfWeek() - 1]);
}

// The sets of days written without " et " before the last one.
bool sansEt(const std::array<bool, 7>& j) {
    using A = std::array<bool, 7>;
    static const A listes[] = {
        {false, false, false, true, true, false, false}, {false, false, true, false, true, false, false},
        {false, true, false, true, true, false, false},  {false, true, true, false, true, false, false},
        {true, false, false, true, true, false, false},  {true, false, true, false, true, false, false},
        {true, true, false, true, true, false, false},   {true, true, true, false, true, false, false},
    };
    for (const A& l : listes)
        if (l == j)
            return true;
    return false;
}

} // namespace

QString DescriptionJours(const std::array<bool, 7>& jours) {
    QStringList on;
    for (int i = 0; i < 7; ++i)
        if (jours[size_t(i)])
            on << u(kJours[i]);
    if (on.isEmpty())
        return {};
    if (on.size() == 7)
        return QStringLiteral("A lieu tous les jours");
    QString liste;
    if (on.size() == 1 || sansEt(jours)) {
        liste = on.join(QStringLiteral(", "));
    } else {
        const QString dernier = on.takeLast();
        liste = on.join(QStringLiteral(", ")) + QStringLiteral(" et ") + dernier;
    }
    return QStringLiteral("A lieu chaque ") + liste;
}

LegendesRepetition LegendesMois(const QDate& date) {
    return {QStringLiteral("le ") + QString::number(date.day()), kiemeJourTexte(date)};
}

LegendesRepetition LegendesAnnee(const QDate& date) {
    LegendesRepetition l;
    const int m = date.month() - 1;
    l.le =
        (m == 0 ? QStringLiteral("le ") : QStringLiteral("Le ")) + QString::number(date.day()) + u(kMois[m]);
    const QString k = kiemeJourTexte(date);
    if (!k.isEmpty())
        l.premier = k + QLatin1Char(' ') + u(kMoisApresDe[m]);
    return l;
}

QString DescriptionMois(const QDate& date, bool kiemeJour) {
    if (kiemeJour)
        return QStringLiteral("A lieu ") + LegendesMois(date).premier;
    return QStringLiteral("Se produit le ") + QString::number(date.day()) + QStringLiteral(" de chaque mois");
}

QString DescriptionAnnee(const QDate& date, bool kiemeJour) {
    if (kiemeJour)
        return QStringLiteral("A lieu chaque année, ") + LegendesAnnee(date).premier;
    return QStringLiteral("A lieu chaque ") + QString::number(date.day()) + u(kMois[date.month() - 1]);
}

Repetition ChoisirFrequence(Repeter frequence, const QDate& date) {
    Repetition r;
    r.frequence = frequence;
    switch (frequence) {
    case Repeter::Jamais:
        break;
    case Repeter::Jours:
        r.jusquauActif = true;
        r.jusquau = date.addMonths(3);
        break;
    case Repeter::Semaines:
        r.jours.fill(false);
        r.jours[size_t(date.dayOfWeek() - 1)] = true;
        r.jusquauActif = true;
        r.jusquau = date.addMonths(6);
        break;
    case Repeter::Mois:
        r.jusquauActif = true;
        r.jusquau = date.addMonths(12);
        break;
    case Repeter::Annees:
        break;
    }
    return r;
}

Repetition BasculerJour(Repetition r, int jour) {
    r.jours[size_t(jour - 1)] = !r.jours[size_t(jour - 1)];
    const bool tous = std::all_of(r.jours.begin(), r.jours.end(), [](bool b) { return b; });
    r.frequence = tous ? Repeter::Jours : Repeter::Semaines;
    return r;
}

QString RegleRepetition(const Repetition& r, const QDate& date, const QString& ancienne) {
    if (r.frequence == Repeter::Jamais)
        return {};
    Recurrence regle;
    for (const auto& [entree, frequence] : kEntreesFrequence)
        if (entree == r.frequence)
            regle.frequence = frequence;
    regle.intervalle = std::clamp(r.intervalle, 1, 99);
    if (r.jusquauActif && r.jusquau.isValid())
        regle.jusquau = QDateTime(r.jusquau, QTime(0, 0), Qt::UTC);
    if (r.frequence == Repeter::Jours || r.frequence == Repeter::Semaines) {
        for (int j = 1; j <= 7; ++j)
            if (r.jours[size_t(j - 1)])
                regle.parJour << JourRegle{0, j};
    } else if (r.kiemeJour) {
        regle.parJour << JourRegle{SemaineduJourDansleMois(date), date.dayOfWeek()};
        if (r.frequence == Repeter::Annees)
            regle.parMois << date.month();
    }
    // The occurrences removed earlier stay removed: a detached one would otherwise show twice.
    regle.exceptions = LireRecurrence(ancienne).exceptions;
    return EcrireRecurrence(regle);
}

Repetition LireRepetition(const QString& texte, const QDate& date) {
    const Recurrence regle = LireRecurrence(texte);
    Repetition r;
    if (regle.vide())
        return r;
    // An hourly rule, never written here, repeats at least every day.
    r.frequence = Repeter::Jours;
    for (const auto& [entree, frequence] : kEntreesFrequence)
        if (frequence == regle.frequence)
            r.frequence = entree;
    r.intervalle = regle.intervalle;
    r.jusquauActif = regle.jusquau.isValid();
    if (r.jusquauActif)
        r.jusquau = regle.jusquau.date();
    if (r.frequence == Repeter::Jours || r.frequence == Repeter::Semaines) {
        if (!regle.parJour.isEmpty()) {
            r.jours.fill(false);
            for (const JourRegle& j : regle.parJour)
                r.jours[size_t(j.jour - 1)] = true;
        } else if (r.frequence == Repeter::Semaines && date.isValid()) {
            // A weekly rule without days repeats on the appointment's own weekday.
            r.jours.fill(false);
            r.jours[size_t(date.dayOfWeek() - 1)] = true;
        }
    } else {
        r.kiemeJour = std::any_of(regle.parJour.begin(), regle.parJour.end(),
                                  [](const JourRegle& j) { return j.rang != 0; });
    }
    return r;
}
