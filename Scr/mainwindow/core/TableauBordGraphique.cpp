#include "mainwindow/core/TableauBordGraphique.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/UPaiCom1.h"
#include "common/core/UStdDate.h"
#include "mainwindow/core/TableauBord.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbValues.h"
#include "platform/data/Query.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString deux(int n) {
    return StrFillEntier(n, 2);
}

QDate finMois(const QDate& d) {
    return QDate(d.year(), d.month(), d.daysInMonth());
}

PointGraphique point(int ordre, const QString& libelle, const QDate& debut, const QDate& fin) {
    return {ordre, libelle, debut, fin};
}

QString moisAnnee(const QDate& d) {
    return deux(d.month()) + QLatin1Char('/') + QString::number(d.year());
}

// Month points from s to e: the first from s, the last to e, every point within [s, e].
void moisEntre(std::vector<PointGraphique>& points, const QDate& s, const QDate& e, bool rangMois) {
    for (QDate c = s; c <= e; c = finMois(c).addDays(1)) {
        const int ordre = rangMois ? c.month() : int(points.size()) + 1;
        points.push_back(point(ordre, moisAnnee(c), c, std::min(finMois(c), e)));
    }
}

// Day points labelled "DD/MM", ranked 1, 2, 3…
void joursEntre(std::vector<PointGraphique>& points, const QDate& s, const QDate& e) {
    for (QDate c = s; c <= e; c = c.addDays(1))
        points.push_back(
            point(int(points.size()) + 1, deux(c.day()) + QLatin1Char('/') + deux(c.month()), c, c));
}

} // namespace

DecoupageGraphique PointsMois(const QDate& debut) {
    DecoupageGraphique d;
    d.legendeX = QStringLiteral("Jours");
    for (int j = 1; j <= debut.daysInMonth(); ++j) {
        const QDate jour(debut.year(), debut.month(), j);
        d.points.push_back(point(j, deux(j), jour, jour));
    }
    return d;
}

DecoupageGraphique PointsTrimestre(int premierMois, int annee) {
    DecoupageGraphique d;
    d.legendeX = QStringLiteral("Mois/Année");
    for (int m = premierMois; m <= std::min(premierMois + 2, 12); ++m) {
        const QDate debut(annee, m, 1);
        d.points.push_back(point(m, moisAnnee(debut), debut, finMois(debut)));
    }
    return d;
}

DecoupageGraphique PointsAnnee(int annee) {
    DecoupageGraphique d = PointsTrimestre(1, annee);
    d.points.clear();
    for (int m = 1; m <= 12; ++m) {
        const QDate debut(annee, m, 1);
        d.points.push_back(point(m, moisAnnee(debut), debut, finMois(debut)));
    }
    return d;
}

DecoupageGraphique PointsPeriode(const QDate& s, const QDate& e, bool exercice) {
    DecoupageGraphique d;
    if (!s.isValid() || !e.isValid() || e < s)
        return d;
    const int longueur = s.daysInMonth() - s.day() + e.day();
    if (s.year() == e.year() && s.month() == e.month()) {
        for (QDate c = s; c <= e; c = c.addDays(1))
            d.points.push_back(point(c.day(), deux(c.day()), c, c));
        d.legendeX = QStringLiteral("Jours");
    } else if (s.year() == e.year() && e.month() == s.month() + 1 && longueur <= 30) {
        joursEntre(d.points, s, e);
        d.legendeX = QStringLiteral("Jours / Mois");
    } else if (s.year() == e.year()) {
        // Months two or more apart but few days at the ends (31/01 to 01/03) are drawn by month
        // as well: no day of the period is left out.
        moisEntre(d.points, s, e, false);
        d.legendeX = QStringLiteral("Mois / Année");
    } else if (NbreJoursEntre2Dates(s, e) <= 30) {
        joursEntre(d.points, s, e);
        d.legendeX = QStringLiteral("Jour / Mois");
    } else if (NbreMoisEntre2Dates(s, e) <= 12) {
        moisEntre(d.points, s, e, false);
        d.legendeX = QStringLiteral("Mois / Année");
    } else {
        for (int y = s.year(); y <= e.year(); ++y) {
            const QDate debut = y == s.year() ? s : QDate(y, 1, 1);
            const QDate fin = y == e.year() ? e : QDate(y, 12, 31);
            d.points.push_back(point(int(d.points.size()) + 1, QString::number(y), debut, fin));
        }
        d.legendeX = QStringLiteral("Année");
    }
    if (exercice)
        d.legendeX = QStringLiteral("Mois/Année");
    return d;
}

QDate AnneePrecedente(const QDate& d) {
    int jour = d.day();
    if (d.month() == 2) {
        if (QDate::isLeapYear(d.year()) && jour > 28)
            jour = 28;
        else if (QDate::isLeapYear(d.year() - 1) && jour == 28)
            jour = 29;
    }
    return QDate(d.year() - 1, d.month(), jour);
}

namespace {

struct ChiffresPoint {
    double ca = 0, biens = 0, services = 0, achats = 0;
    int factures = 0;
    QSet<QString> reglees; // the paid invoices met, each counted once in the point
};

// The first start and the last end of ranges, not empty.
std::pair<QDate, QDate> etendue(const std::vector<std::pair<QDate, QDate>>& bornes) {
    QDate debut = bornes.front().first, fin = bornes.front().second;
    for (const auto& [d, f] : bornes) {
        debut = std::min(debut, d);
        fin = std::max(fin, f);
    }
    return {debut, fin};
}

// The collected figures of each range, as the dashboard's "Totaux encaissés" row counts them,
// from one read of the dated amounts of [the first start, the last end].
std::vector<ChiffresPoint> chiffres(const std::vector<std::pair<QDate, QDate>>& bornes,
                                    const QString& entite) {
    std::vector<ChiffresPoint> c(bornes.size());
    if (bornes.empty())
        return c;
    const auto [debut, fin] = etendue(bornes);
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT JOUR, GROUPE, DF_NUM, BIENS, SERV, ACHAT, NB FROM SUIVI_CA_JOURS(:D, :F, :E)"));
    q.ParamByName(QStringLiteral("D")).SetAsDateTime(WallClock(debut));
    q.ParamByName(QStringLiteral("F")).SetAsDateTime(WallClock(fin));
    q.ParamByName(QStringLiteral("E")).SetValue(entite.isEmpty() ? QStringLiteral("TOUTES") : entite);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const QDate jour = q.FieldByName(QStringLiteral("JOUR")).AsDateTime().date();
        // The groups come padded as the procedure's literals are.
        const QString groupe = q.FieldByName(QStringLiteral("GROUPE")).AsString().trimmed();
        const QString num = q.FieldByName(QStringLiteral("DF_NUM")).AsString();
        const double b = q.FieldByName(QStringLiteral("BIENS")).AsFloat();
        const double s = q.FieldByName(QStringLiteral("SERV")).AsFloat();
        const double a = q.FieldByName(QStringLiteral("ACHAT")).AsFloat();
        const int nb = q.FieldByName(QStringLiteral("NB")).AsInteger();
        const double signe = groupe.startsWith(QLatin1String("AVOIR")) ? -1 : 1;
        for (std::size_t i = 0; i < bornes.size(); ++i) {
            if (jour < bornes[i].first || jour > bornes[i].second)
                continue;
            ChiffresPoint& p = c[i];
            p.biens += signe * b;
            p.services += signe * s;
            p.achats += a;
            p.factures += nb;
            if (groupe == QLatin1String("REGLEE"))
                p.reglees.insert(num);
            else if (groupe == QLatin1String("NAFF"))
                ++p.factures;
        }
    }
    for (ChiffresPoint& p : c) {
        p.ca = arrondi(p.biens + p.services, 2);
        p.biens = arrondi(p.biens, 2);
        p.services = arrondi(p.services, 2);
        p.achats = arrondi(p.achats, 2);
        p.factures += int(p.reglees.size());
    }
    return c;
}

double panier(double ca, int factures) {
    return factures != 0 ? arrondi(ca / factures, 2) : 0;
}

} // namespace

std::vector<LigneSuiviAnn> CalculSuiviAnn(const DecoupageGraphique& d, const QString& entite) {
    std::vector<LigneSuiviAnn> lignes;
    lignes.reserve(d.points.size());
    std::vector<std::pair<QDate, QDate>> courant, precedent;
    for (const PointGraphique& p : d.points) {
        courant.emplace_back(p.debut, p.fin);
        // The previous year is counted the same way, so that the two lines compare.
        precedent.emplace_back(AnneePrecedente(p.debut), AnneePrecedente(p.fin));
    }
    // The previous year's points in the same read when their days meet the current ones (a year
    // and the year before, a period of more than a year): the movements of the days both hold are
    // read once. Apart (a month, a quarter), a read each, so that no day between is read.
    std::vector<ChiffresPoint> cs, as;
    if (!courant.empty() && etendue(precedent).second.addDays(1) >= etendue(courant).first) {
        std::vector<std::pair<QDate, QDate>> tous = courant;
        tous.insert(tous.end(), precedent.begin(), precedent.end());
        std::vector<ChiffresPoint> c = chiffres(tous, entite);
        as.assign(c.begin() + std::ptrdiff_t(courant.size()), c.end());
        c.resize(courant.size());
        cs = std::move(c);
    } else {
        cs = chiffres(courant, entite);
        as = chiffres(precedent, entite);
    }
    double cumCa = 0, cumBiens = 0, cumServ = 0, cumAchat = 0;
    for (std::size_t i = 0; i < d.points.size(); ++i) {
        const PointGraphique& p = d.points[i];
        const ChiffresPoint& c = cs[i];
        const ChiffresPoint& a = as[i];
        LigneSuiviAnn l;
        l.ordre = p.ordre;
        l.moisAnnee = p.libelle;
        l.mois = p.libelle.left(2);
        l.mntCa = c.ca;
        l.mntTotBiensR = c.biens;
        l.mntTotServR = c.services;
        l.mntTotAchat = c.achats;
        l.factures = c.factures;
        l.panierMoyen = panier(c.ca, c.factures);
        l.mntCaMoins1 = a.ca;
        l.facturesMoins1 = a.factures;
        l.panierMoyenMoins1 = panier(a.ca, a.factures);
        l.cumMntCa = cumCa = arrondi(cumCa + c.ca, 2);
        l.cumMntTotBiensR = cumBiens = arrondi(cumBiens + c.biens, 2);
        l.cumMntTotServR = cumServ = arrondi(cumServ + c.services, 2);
        l.cumMntTotAchat = cumAchat = arrondi(cumAchat + c.achats, 2);
        lignes.push_back(l);
    }
    return lignes;
}
