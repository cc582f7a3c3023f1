#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

class TSQuery;
class TGrillePlanning;

namespace rpt {
class DataSetRowSource;
class Report;
} // namespace rpt

namespace sap {

// The planning's lists of the export's work rows, a worker a page: "Par période" by week, day and
// slot, or "Par client" with each client's total time. With the clients' details, each slot or
// client shows the client's address.
class TFrmEExportPlanning : public QObject {
    Q_OBJECT
public:
    TFrmEExportPlanning(QObject* owner, bool parClient, bool coordonnees);
    ~TFrmEExportPlanning() override;

    rpt::Report* frxReport;
    TSQuery* QrDetail; // the slots with their worker, week, client and service

private:
    void ConcevoirParPeriode();
    void ConcevoirParClient();
    bool coordonnees_;
    std::unique_ptr<rpt::DataSetRowSource> source_;
};

// "Planning_dd-mm-yyyy-hh-mm-ss.pdf" of that moment, in the work folder.
QString CheminListePlanning(const QDateTime& moment);

// The planner's grid as PDF: A4 landscape, "PLANNING" at the top of each page and its number at
// the foot, the days shown over as many pages as the 48 half-hours take; titled "Planning", by
// "Brevalis". EReportError when the file cannot be written.
void EcrirePlanningPDF(const TGrillePlanning& grille, const QString& chemin);

} // namespace sap
