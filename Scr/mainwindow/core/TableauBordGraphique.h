#pragma once
#include "common/core/GraduationAxe.h"

#include <QDate>
#include <QString>
#include <vector>

// The points of the dashboard's result charts: which days, months or years a view draws, and the
// rows of CdsSuiviAnn computed over them from the dashboard procedure.

struct PointGraphique {
    int ordre = 0;   // ORDRE
    QString libelle; // MOISANNEE: "DD", "DD/MM", "MM/YYYY" or "YYYY"
    QDate debut;
    QDate fin;
};

struct DecoupageGraphique {
    std::vector<PointGraphique> points;
    QString legendeX; // the X-axis caption; empty: left as it was
};

// One day per point over the month of debut.
DecoupageGraphique PointsMois(const QDate& debut);
// The three months from premierMois of the year.
DecoupageGraphique PointsTrimestre(int premierMois, int annee);
// The twelve months of the year.
DecoupageGraphique PointsAnnee(int annee);
// A typed period (or the fiscal year, exercice true): days, months or years by its length. Every
// point lies within [s, e] and together they cover it, e included.
DecoupageGraphique PointsPeriode(const QDate& s, const QDate& e, bool exercice);

// The same day one year earlier, February's end following the leap years both ways: 29/02/2024
// gives 28/02/2023 and 28/02/2025 gives 29/02/2024.
QDate AnneePrecedente(const QDate& d);

// One row of CdsSuiviAnn.
struct LigneSuiviAnn {
    int ordre = 0;
    QString moisAnnee;
    QString mois;
    double mntCa = 0;
    double mntTotBiensR = 0;
    double mntTotServR = 0;
    double mntTotAchat = 0;
    int factures = 0;
    double panierMoyen = 0;
    double mntCaMoins1 = 0;
    int facturesMoins1 = 0;
    double panierMoyenMoins1 = 0;
    double cumMntCa = 0;
    double cumMntTotBiensR = 0;
    double cumMntTotServR = 0;
    double cumMntTotAchat = 0;
};

// The rows of the points for the entity ("TOUTES" for all), from the dashboard procedure's
// figures over each point, over its dates one year earlier and from the first point to its end:
// - the point's turnover: cashed on invoices and deposits, the initial turnover, the sundry gains
//   less the losses, less the refunded credit notes; its goods and services with the payments not
//   allocated and the initial turnover, less the refunds; its expenses with the contributions paid
//   and the initial expenses; its paid invoices, payments not allocated and invoices taken over;
// - the year before: cashed less refunded, and its paid and taken-over invoices;
// - cumulated: the turnover with the payments not allocated and the initial turnover, without
//   the gains, losses and refunds; the goods and services without the initial turnover, less the
//   refunds; the expenses as the point's.
std::vector<LigneSuiviAnn> CalculSuiviAnn(const DecoupageGraphique& d, const QString& entite);
