#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The planning's list export, without windows: the appointments and occurrences of a month or an
// ISO week, per worker, by week, day and slot, into the export's work rows of the connection
// (SAP_PLANNING_INTERVENANT, _SEMAINES, _DATES, _DETAIL_DATES), which the lists "Par période"
// and "Par client" print.

// The period of the export: its days and the Mondays of its weeks, Monday by Monday from the
// week holding its first day (December 2024 runs from week 48 to week 1 of 2025).
struct PeriodeExportPlanning {
    QDate debut, fin;
    QList<QDate> lundis;
};
// Month m of year a; none for a month outside 1 to 12.
std::optional<PeriodeExportPlanning> PeriodeMoisExport(int annee, int mois);
// ISO week w of year a; none for a week outside 1 to 53 or a week 53 the year lacks.
std::optional<PeriodeExportPlanning> PeriodeSemaineExport(int annee, int semaine);

struct ChoixExportPlanning {
    PeriodeExportPlanning periode;
    QString client;      // its code; empty: every client
    QString intervenant; // its code; empty: every worker
};

// Empties the work rows, then writes them for each worker taken (in code order) that has an
// appointment in the period: its block (1, 2, … in that order), its weeks, the days that hold an
// occurrence, and a slot per day, start, end, client and service, the lengths of equal slots
// added (hours by Duree, and as hours and minutes by ConvIntHH). An occurrence counts when it
// starts and ends on days within both the period and its week. Each worker's rows are written in
// a transaction of their own (a failure leaves those of the workers before). The number of day
// rows written (0: nothing to print).
int PreparerExportPlanning(const ChoixExportPlanning& choix);

// The client's one-line address of the list with the clients' details: " - " and the first
// address line, the second and the place name, the post-office box, the postal code and the
// town (CLI_ADR); empty without one.
QString AdresseExportPlanning(const QString& adr1, const QString& adr2, const QString& lieuDit,
                              const QString& bp, const QString& cp, const QString& ville);

inline const QString kMessageAucuneDonneeExport = QStringLiteral("Aucune donnée pour votre sélection");
