/*
 * Answers questions about laid-out pages by scanning their items and bands in stored order, and
 * converts the paper size to report units.
 */
#include "platform/report/PreparedReport.h"

namespace rpt {

QStringList PreparedPage::texts(const QString& elementName) const {
    QStringList out;
    // Rich text comes back as its HTML, tags included.
    for (const DisplayItem& it : items)
        if (it.name == elementName &&
            (it.kind == DisplayItem::Kind::Text || it.kind == DisplayItem::Kind::RichText))
            out << (it.kind == DisplayItem::Kind::Text ? it.text : it.html);
    return out;
}

QStringList PreparedPage::bandNames() const {
    QStringList out;
    for (const BandPlacement& b : bands)
        out << b.name;
    return out;
}

QSizeF PreparedReport::pageSizeUnits() const {
    QSizeF mm = pageSize.size(QPageSize::Millimeter);
    // Landscape swaps the sides: A4 becomes 297 × 210 mm.
    if (orientation == QPageLayout::Landscape)
        mm.transpose();
    return mm * kUnitsPerMm;
}

} // namespace rpt
