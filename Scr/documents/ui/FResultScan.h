#pragma once
#include <QImage>
#include <QObject>

namespace rpt {
class Image;
class Report;
} // namespace rpt

// The page a scan becomes: an A4 portrait page with 10 mm margins, the picture fitted inside the
// printable 190 × 277 mm keeping its proportions, from the top left corner. Never shown: the
// scanning windows export it to PDF.
class TFrmResultScan : public QObject {
    Q_OBJECT
public:
    explicit TFrmResultScan(const QImage& image, QObject* parent = nullptr);
    ~TFrmResultScan() override;

    rpt::Report* QuickRep;
    rpt::Image* QRImage1;
};
