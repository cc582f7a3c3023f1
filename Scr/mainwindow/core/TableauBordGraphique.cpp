#include "mainwindow/core/TableauBordGraphique.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/UPaiCom1.h"
#include "common/core/UStdDate.h"
#include "mainwindow/core/TableauBord.h"
#include "platform/data/StoredProc.h"

#include <algorithm>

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
};

// The collected figures of [debut, fin], as the dashboard's "Totaux encaissés" row counts them.
ChiffresPoint chiffres(const QDate& debut, const QDate& fin, const QString& entite) {
    MdBaseFactDev->Purge_Tmp_TB();
    TSStoredProc& sp = ExecTableauBord(debut, fin, entite);
    auto o = [&](const char* nom) { return sp.ParamByName(QString::fromLatin1(nom)).AsFloat(); };
    ChiffresPoint c;
    c.ca = arrondi(o("MNT_FACT_REGLEE") + o("MNT_RGLT_NON_AFFECTE") + o("ACPT_PP_MNT") +
                       o("MNT_CA_INIT_BIENS") + o("MNT_CA_INIT_SERV") - o("MNT_AVOIR_RBT"),
                   2);
    c.biens = arrondi(o("MNT_BIENS_REGLEE") + o("MNT_RGLT_NON_AFFECTE_BIENS") + o("ACPT_PP_BIENS") +
                          o("MNT_CA_INIT_BIENS") - o("AVOIR_RBT_BIENS"),
                      2);
    c.services = arrondi(o("MNT_SERV_REGLEE") + o("MNT_RGLT_NON_AFFECTE_SERVICES") + o("ACPT_PP_SERV") +
                             o("MNT_CA_INIT_SERV") - o("AVOIR_RBT_SERV"),
                         2);
    c.achats = arrondi(o("MNT_ACHAT") + o("MNT_CHARGES_REGLEES") + o("MNT_CA_INIT_DEP"), 2);
    c.factures = int(o("FACT_REGLEE") + o("NBR_MNT_NON_AFFECTE") + o("NB_CA_INIT_FACT"));
    return c;
}

double panier(double ca, int factures) {
    return factures != 0 ? arrondi(ca / factures, 2) : 0;
}

} // namespace

std::vector<LigneSuiviAnn> CalculSuiviAnn(const DecoupageGraphique& d, const QString& entite) {
    std::vector<LigneSuiviAnn> lignes;
    lignes.reserve(d.points.size());
    double cumCa = 0, cumBiens = 0, cumServ = 0, cumAchat = 0;
    for (const PointGraphique& p : d.points) {
        LigneSuiviAnn l;
        l.ordre = p.ordre;
        l.moisAnnee = p.libelle;
        l.mois = p.libelle.left(2);
        const ChiffresPoint c = chiffres(p.debut, p.fin, entite);
        l.mntCa = c.ca;
        l.mntTotBiensR = c.biens;
        l.mntTotServR = c.services;
        l.mntTotAchat = c.achats;
        l.factures = c.factures;
        l.panierMoyen = panier(c.ca, c.factures);
        // The previous year is counted the same way, so that the two lines compare.
        const ChiffresPoint a = chiffres(AnneePrecedente(p.debut), AnneePrecedente(p.fin), entite);
        l.mntCaMoins1 = a.ca;
        l.facturesMoins1 = a.factures;
        l.panierMoyenMoins1 = panier(a.ca, a.factures);
        l.cumMntCa = cumCa = arrondi(cumCa + c.ca, 2);
        l.cumMntTotBiensR = cumBiens = arrondi(cumBiens + c.biens, 2);
        l.cumMntTotServR = cumServ = arrondi(cumServ + c.services, 2);
        l.cumMntTotAchat = cumAchat = arrondi(cumAchat + c.achats, 2);
        lignes.push_back(l);
    }
    MdBaseFactDev->Purge_Tmp_TB();
    return lignes;
}
