#pragma once
#include <QObject>
#include <QString>
#include <memory>

class TDataSet;

namespace rpt {
class DataSetRowSource;
class Report;
} // namespace rpt

namespace sap {

// The companion's yearly fiscal certificate, one report for print and PDF over the certificate
// lines of the central module: per client a new page numbered from 1, the company's block, the
// national label, the client's block, the year, the certificate's sentence, the year's amounts
// with their notices; the services of the year under a header in the theme colour, a total per
// service and the year's total; the page number, the SIRET and the printing date at the foot.
class TFrmEAttestationFiscale : public QObject {
    Q_OBJECT
public:
    // WAnnee: the year printed.
    TFrmEAttestationFiscale(QObject* owner, const QString& annee);
    ~TFrmEAttestationFiscale() override;

    rpt::Report* frxAttestationFiscales;
    QString WAnnee;

private:
    void Concevoir();
    void RemplirEntreprise();
    void PlacerClient();
    TDataSet& lignes_;
    std::unique_ptr<rpt::DataSetRowSource> source_;
};

// "%2.2n" and "%2.2m": a number with thousands separators and 2 decimals, and the same in euros.
inline const QString kPictureNombre = QStringLiteral("### ### ##0.00;-### ### ##0.00;0.00");
inline const QString kPictureMonnaie = QStringLiteral("### ### ##0.00 €;-### ### ##0.00 €;0.00 €");

} // namespace sap
