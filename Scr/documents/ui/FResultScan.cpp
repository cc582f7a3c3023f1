#include "documents/ui/FResultScan.h"

#include "platform/report/Report.h"

TFrmResultScan::TFrmResultScan(const QImage& image, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("FrmResultScan"));
    QuickRep = new rpt::Report(this);
    QuickRep->setObjectName(QStringLiteral("QuickRep"));
    QuickRep->setTitle(QStringLiteral("Document numérisé"));
    QuickRep->setPageSize(QPageSize(QPageSize::A4));
    QuickRep->setOrientation(QPageLayout::Portrait);
    QuickRep->setMargins(QMarginsF(10, 10, 10, 10));
    // One band the height of the printable page, printed once: the picture stays on its page.
    rpt::Band* bande = QuickRep->addBand(rpt::BandKind::Title, QStringLiteral("DetailBand1"));
    const qreal hauteur = 277 * rpt::kUnitsPerMm;
    bande->setHeight(hauteur);
    bande->setBackground(Qt::white);
    QRImage1 = new rpt::Image(bande, QStringLiteral("QRImage1"));
    QRImage1->setGeometry(0, 0, 190 * rpt::kUnitsPerMm, hauteur);
    QRImage1->setKeepAspect(true);
    QRImage1->setImage(image);
}

TFrmResultScan::~TFrmResultScan() = default;
