#include "companion/core/planning/Recurrence.h"

#include <QRegularExpression>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace {

const QString kRRule = QStringLiteral("RRULE:");
const QString kExdates = QStringLiteral("#EXDATES:");

const char* const kCodesJours[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

struct NomFrequence {
    Frequence frequence;
    const char* nom;
};
const NomFrequence kFrequences[] = {{Frequence::Horaire, "HOURLY"},
                                    {Frequence::Quotidienne, "DAILY"},
                                    {Frequence::Hebdomadaire, "WEEKLY"},
                                    {Frequence::Mensuelle, "MONTHLY"},
                                    {Frequence::Annuelle, "YEARLY"}};

QString nomFrequence(Frequence f) {
    for (const NomFrequence& n : kFrequences)
        if (n.frequence == f)
            return QLatin1String(n.nom);
    return {};
}

// "20240315T093000", "20240315" or "20240315T093000Z": the date-time it names (no zone).
QDateTime lireDateTime(const QString& v) {
    static const QRegularExpression re(QStringLiteral("^(\\d{8})(?:T(\\d{6}))?"));
    const QRegularExpressionMatch m = re.match(v);
    if (!m.hasMatch())
        return {};
    const QDate d = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
    const QTime t =
        m.captured(2).isEmpty() ? QTime(0, 0) : QTime::fromString(m.captured(2), QStringLiteral("HHmmss"));
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

QList<int> lireEntiers(const QString& v, int min, int max) {
    QList<int> r;
    for (const QString& s : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = s.toInt(&ok);
        if (ok && n >= min && n <= max)
            r << n;
    }
    return r;
}

QList<JourRegle> lireJours(const QString& v) {
    static const QRegularExpression re(QStringLiteral("^([+-]?\\d{0,2})([A-Z]{2})$"));
    QList<JourRegle> r;
    for (const QString& s : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = re.match(s);
        if (!m.hasMatch())
            continue;
        const QString code = m.captured(2);
        const auto it = std::find_if(std::begin(kCodesJours), std::end(kCodesJours),
                                     [&](const char* c) { return code == QLatin1String(c); });
        if (it == std::end(kCodesJours))
            continue;
        const int rang = m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
        if (rang < -5 || rang > 5)
            continue;
        r << JourRegle{rang, int(it - std::begin(kCodesJours)) + 1};
    }
    return r;
}

QString joindre(const QList<int>& l) {
    QStringList s;
    for (int n : l)
        s << QString::number(n);
    return s.join(QLatin1Char(','));
}

QString texteJours(QList<JourRegle> jours) {
    std::stable_sort(jours.begin(), jours.end(),
                     [](const JourRegle& a, const JourRegle& b) { return a.jour < b.jour; });
    QStringList s;
    for (const JourRegle& j : jours)
        s << (j.rang ? QString::number(j.rang) : QString()) + CodeJour(j.jour);
    return s.join(QLatin1Char(','));
}

// --- naive wall-clock arithmetic: date-times without zone, so that an hour change never moves
// an occurrence's clock time or length.

QDateTime naif(const QDateTime& d) {
    return QDateTime(d.date(), d.time(), Qt::UTC);
}

// Back to the caller's kind of value: the data layer's civil times (Qt::UTC) or local ones.
QDateTime local(const QDateTime& naive, Qt::TimeSpec spec) {
    return QDateTime(naive.date(), naive.time(), spec);
}

icaltimetype versIcal(const QDateTime& d) {
    icaltimetype t = icaltime_null_time();
    t.year = d.date().year();
    t.month = d.date().month();
    t.day = d.date().day();
    t.hour = d.time().hour();
    t.minute = d.time().minute();
    t.second = d.time().second();
    t.is_date = 0;
    return t;
}

QDateTime depuisIcal(const icaltimetype& t) {
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}

// The rule as libical reads it, with this format's meanings: UNTIL is the last day an
// occurrence may start, so the whole of that day.
QByteArray regleIcal(const Recurrence& r) {
    QStringList p;
    p << QStringLiteral("FREQ=") + nomFrequence(r.frequence);
    if (r.count > 0)
        p << QStringLiteral("COUNT=%1").arg(r.count);
    else if (r.jusquau.isValid())
        p << QStringLiteral("UNTIL=") + r.jusquau.date().toString(QStringLiteral("yyyyMMdd")) +
                 QStringLiteral("T235959");
    if (r.intervalle > 1)
        p << QStringLiteral("INTERVAL=%1").arg(r.intervalle);
    if (!r.parMois.isEmpty())
        p << QStringLiteral("BYMONTH=") + joindre(r.parMois);
    if (!r.parJour.isEmpty())
        p << QStringLiteral("BYDAY=") + texteJours(r.parJour);
    if (!r.parHeure.isEmpty())
        p << QStringLiteral("BYHOUR=") + joindre(r.parHeure);
    return p.join(QLatin1Char(';')).toLatin1();
}

bool dansException(const Recurrence& r, const QDateTime& debut, const QDateTime& fin) {
    for (const ExceptionRegle& e : r.exceptions) {
        const bool jours = e.debut.time() == QTime(0, 0) && e.fin.time() == QTime(0, 0);
        if (jours ? debut.date() >= e.debut.date() && fin.date() <= e.fin.date()
                  : debut >= naif(e.debut) && fin <= naif(e.fin))
            return true;
    }
    return false;
}

struct IterateurFree {
    void operator()(icalrecur_iterator* it) const { icalrecur_iterator_free(it); }
};

// Walks the starts of the series in order, the first one included, from the first at or after
// `depuis` (naive) when the rule lets libical jump there; `suite` returns false to stop.
template <class Suite>
void parcourir(const Recurrence& r, const QDateTime& debutNaif, const QDateTime& depuis, Suite&& suite) {
    const QDateTime fin100 = debutNaif.addYears(100);
    if (!suite(debutNaif))
        return;
    const icalrecurrencetype regle = icalrecurrencetype_from_string(regleIcal(r).constData());
    if (regle.freq == ICAL_NO_RECURRENCE)
        return;
    std::unique_ptr<icalrecur_iterator, IterateurFree> it(icalrecur_iterator_new(regle, versIcal(debutNaif)));
    if (!it)
        return;
    if (r.count <= 0 && depuis > debutNaif)
        icalrecur_iterator_set_start(it.get(), versIcal(depuis));
    for (;;) {
        const icaltimetype t = icalrecur_iterator_next(it.get());
        if (icaltime_is_null_time(t))
            return;
        const QDateTime d = depuisIcal(t);
        if (d <= debutNaif)
            continue;
        if (r.count <= 0 && !r.jusquau.isValid() && d > fin100)
            return;
        if (!suite(d))
            return;
    }
}

} // namespace

QString CodeJour(int jour) {
    return jour >= 1 && jour <= 7 ? QLatin1String(kCodesJours[jour - 1]) : QString();
}

QString DateTimeRegle(const QDateTime& d) {
    return d.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') +
           d.time().toString(QStringLiteral("HHmmss"));
}

Recurrence LireRecurrence(const QString& texte) {
    QString t = texte.toUpper();
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    Recurrence r;
    const qsizetype diese = t.indexOf(QLatin1Char('#'));
    QString regle = diese < 0 ? t : t.left(diese);
    if (regle.startsWith(kRRule))
        regle = regle.mid(kRRule.size());
    for (const QString& partie : regle.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype egal = partie.indexOf(QLatin1Char('='));
        if (egal < 0)
            continue;
        const QString cle = partie.left(egal), valeur = partie.mid(egal + 1);
        if (cle == QLatin1String("FREQ")) {
            for (const NomFrequence& n : kFrequences)
                if (valeur == QLatin1String(n.nom))
                    r.frequence = n.frequence;
        } else if (cle == QLatin1String("COUNT")) {
            r.count = std::max(0, valeur.toInt());
        } else if (cle == QLatin1String("UNTIL")) {
            r.jusquau = lireDateTime(valeur);
        } else if (cle == QLatin1String("INTERVAL")) {
            bool ok = false;
            const int n = valeur.toInt(&ok);
            r.intervalle = ok && n > 0 ? n : 1;
        } else if (cle == QLatin1String("BYMONTH")) {
            r.parMois = lireEntiers(valeur, 1, 12);
        } else if (cle == QLatin1String("BYDAY")) {
            r.parJour = lireJours(valeur);
        } else if (cle == QLatin1String("BYHOUR")) {
            r.parHeure = lireEntiers(valeur, 0, 23);
        }
    }
    const qsizetype ex = t.indexOf(kExdates);
    if (ex >= 0) {
        for (const QString& entree :
             t.mid(ex + kExdates.size()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const qsizetype barre = entree.indexOf(QLatin1Char('/'));
            if (barre < 0)
                continue;
            const QDateTime d = lireDateTime(entree.left(barre)), f = lireDateTime(entree.mid(barre + 1));
            if (d.isValid() && f.isValid())
                r.exceptions << ExceptionRegle{d, f};
        }
    }
    if (r.frequence == Frequence::Aucune)
        return {};
    return r;
}

QString EcrireRecurrence(const Recurrence& r) {
    if (r.vide())
        return {};
    QString t = kRRule + QStringLiteral("FREQ=") + nomFrequence(r.frequence);
    if (r.jusquau.isValid())
        t += QStringLiteral(";UNTIL=") + DateTimeRegle(QDateTime(r.jusquau.date(), QTime(0, 0)));
    if (r.intervalle > 1)
        t += QStringLiteral(";INTERVAL=%1").arg(r.intervalle);
    if (!r.parMois.isEmpty())
        t += QStringLiteral(";BYMONTH=") + joindre(r.parMois);
    if (!r.parJour.isEmpty())
        t += QStringLiteral(";BYDAY=") + texteJours(r.parJour);
    for (int i = 0; i < r.exceptions.size(); ++i)
        t += (i == 0 ? kExdates : QStringLiteral(",")) + DateTimeRegle(r.exceptions[i].debut) +
             QLatin1Char('/') + DateTimeRegle(r.exceptions[i].fin);
    return t;
}

QString AjouterExceptionRecurrence(const QString& texte, const QDateTime& debut, const QDateTime& fin) {
    const QString entree = DateTimeRegle(debut) + QLatin1Char('/') + DateTimeRegle(fin);
    return texte + (texte.contains(kExdates, Qt::CaseInsensitive) ? QStringLiteral(",") : kExdates) + entree;
}

QList<Occurrence> OccurrencesSerie(const QDateTime& debut, const QDateTime& fin, const QString& regle,
                                   const QDateTime& de, const QDateTime& a) {
    const QDateTime d0 = naif(debut), f0 = naif(fin), deN = naif(de), aN = naif(a);
    const qint64 duree = d0.secsTo(f0);
    QList<Occurrence> r;
    const Recurrence rec = LireRecurrence(regle);
    if (rec.vide()) {
        if (d0 >= deN && d0 < aN)
            r << Occurrence{debut, fin};
        return r;
    }
    parcourir(rec, d0, deN, [&](const QDateTime& s) {
        if (s >= aN)
            return false;
        if (s >= deN && !dansException(rec, s, s.addSecs(duree)))
            r << Occurrence{local(s, debut.timeSpec()), local(s.addSecs(duree), debut.timeSpec())};
        return true;
    });
    return r;
}

QList<Occurrence> PremieresOccurrences(const QDateTime& debut, const QDateTime& fin, const QString& regle,
                                       int n) {
    const QDateTime d0 = naif(debut), f0 = naif(fin);
    const qint64 duree = d0.secsTo(f0);
    QList<Occurrence> r;
    const Recurrence rec = LireRecurrence(regle);
    if (rec.vide())
        return n > 0 ? QList<Occurrence>{Occurrence{debut, fin}} : r;
    parcourir(rec, d0, d0, [&](const QDateTime& s) {
        if (r.size() >= n)
            return false;
        if (!dansException(rec, s, s.addSecs(duree)))
            r << Occurrence{local(s, debut.timeSpec()), local(s.addSecs(duree), debut.timeSpec())};
        return true;
    });
    return r;
}
