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

// The dashboard procedure's figures of a range that the charts' formulas combine, unrounded.
struct ChiffresPoint {
    double regleeB = 0, regleeS = 0; // MNT_BIENS_REGLEE, MNT_SERV_REGLEE
    double ppB = 0, ppS = 0;         // ACPT_PP_BIENS, ACPT_PP_SERV: partial payments and deposits
    double naffB = 0, naffS = 0;     // MNT_RGLT_NON_AFFECTE_BIENS, _SERVICES
    double avoirB = 0, avoirS = 0;   // AVOIR_RBT_BIENS, AVOIR_RBT_SERV: refunded credit notes
    double initB = 0, initS = 0;     // MNT_CA_INIT_BIENS, MNT_CA_INIT_SERV
    double initDep = 0;              // MNT_CA_INIT_DEP
    double achats = 0;               // MNT_ACHAT + MNT_CHARGES_REGLEES
    double gains = 0, pertes = 0;    // MNT_GAINS, MNT_PERTE
    int nbNaff = 0, nbInit = 0;      // NBR_MNT_NON_AFFECTE, NB_CA_INIT_FACT
    QSet<QString> reglees;           // FACT_REGLEE: the paid invoices met, each counted once
    // MNT_FACT_REGLEE + ACPT_PP_MNT: what the invoices and deposits received
    double encaisse() const { return regleeB + regleeS + ppB + ppS; }
    void ajouter(const ChiffresPoint& o) {
        regleeB += o.regleeB, regleeS += o.regleeS, ppB += o.ppB, ppS += o.ppS;
        naffB += o.naffB, naffS += o.naffS, avoirB += o.avoirB, avoirS += o.avoirS;
        initB += o.initB, initS += o.initS, initDep += o.initDep, achats += o.achats;
        gains += o.gains, pertes += o.pertes;
    }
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

// The figures of each range, as the dashboard procedure gives them over its dates, from one read
// of the dated amounts of [the first start, the last end].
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
        for (std::size_t i = 0; i < bornes.size(); ++i) {
            if (jour < bornes[i].first || jour > bornes[i].second)
                continue;
            ChiffresPoint& p = c[i];
            if (groupe == QLatin1String("REGLEE")) {
                p.regleeB += b, p.regleeS += s;
                p.reglees.insert(num);
            } else if (groupe == QLatin1String("PP") || groupe == QLatin1String("ACPT")) {
                p.ppB += b, p.ppS += s;
            } else if (groupe == QLatin1String("NAFF")) {
                p.naffB += b, p.naffS += s;
                ++p.nbNaff;
            } else if (groupe.startsWith(QLatin1String("AVOIR"))) {
                p.avoirB += b, p.avoirS += s;
            } else if (groupe == QLatin1String("CA_INIT")) {
                p.initB += b, p.initS += s, p.initDep += a;
                p.nbInit += nb;
            } else if (groupe == QLatin1String("DEPENSES")) {
                p.achats += a;
            } else if (groupe == QLatin1String("GAINSDIV")) {
                p.gains += a;
            } else if (groupe == QLatin1String("PERTE")) {
                p.pertes += a;
            }
        }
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
    // The cumulation runs from the first point: the start of the month, the quarter, the year or
    // the period each view draws.
    ChiffresPoint cumul;
    for (std::size_t i = 0; i < d.points.size(); ++i) {
        const PointGraphique& p = d.points[i];
        const ChiffresPoint& c = cs[i];
        const ChiffresPoint& a = as[i];
        cumul.ajouter(c);
        LigneSuiviAnn l;
        l.ordre = p.ordre;
        l.moisAnnee = p.libelle;
        l.mois = p.libelle.left(2);
        l.mntCa = arrondi(c.encaisse() + c.initB + c.initS + c.gains - c.pertes - c.avoirB - c.avoirS, 2);
        l.mntTotBiensR = arrondi(c.regleeB + c.naffB + c.ppB + c.initB - c.avoirB, 2);
        l.mntTotServR = arrondi(c.regleeS + c.naffS + c.ppS + c.initS - c.avoirS, 2);
        l.mntTotAchat = arrondi(c.achats + c.initDep, 2);
        l.factures = int(c.reglees.size()) + c.nbNaff + c.nbInit;
        l.panierMoyen = panier(l.mntCa, l.factures);
        l.mntCaMoins1 = arrondi(a.encaisse() - a.avoirB - a.avoirS, 2);
        l.facturesMoins1 = int(a.reglees.size()) + a.nbInit;
        l.panierMoyenMoins1 = panier(l.mntCaMoins1, l.facturesMoins1);
        // Cumulated: the turnover with the payments not allocated, without the gains, losses and
        // refunds; the goods and services without the initial turnover, the deposits counted once
        // (they are among the payments of the deposits and partial payments).
        l.cumMntCa = arrondi(cumul.encaisse() + cumul.naffB + cumul.naffS + cumul.initB + cumul.initS, 2);
        l.cumMntTotBiensR = arrondi(cumul.regleeB + cumul.naffB + cumul.ppB - cumul.avoirB, 2);
        l.cumMntTotServR = arrondi(cumul.regleeS + cumul.naffS + cumul.ppS - cumul.avoirS, 2);
        l.cumMntTotAchat = arrondi(cumul.achats + cumul.initDep, 2);
        lignes.push_back(l);
    }
    return lignes;
}
