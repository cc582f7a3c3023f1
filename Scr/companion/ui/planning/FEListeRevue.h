#pragma once
#include <QDate>
#include <QObject>
#include <memory>

class TSQuery;

namespace rpt {
class DataSetRowSource;
class Report;
} // namespace rpt

namespace sap {

// "Liste des rendez-vous facturables sur la période": the review rows of the period by client,
// each second line shaded, a cross for the rows selected and the flat rates, the selected rows'
// durations and totals per client and for the period.
class TFrmEListeRevue : public QObject {
    Q_OBJECT
public:
    TFrmEListeRevue(QObject* owner, const QDate& debut, const QDate& fin);
    ~TFrmEListeRevue() override;

    rpt::Report* frxListe;
    TSQuery* QrSAPDataFactTemp;

private:
    std::unique_ptr<rpt::DataSetRowSource> source_;
    bool grise_ = false;
};

// The review list's report code, whose preview writes "Rendez-vous à facturer.pdf".
inline const QString kCodeEtatRevue = QStringLiteral("RDV");
void InstallerEtatRevue();

} // namespace sap
