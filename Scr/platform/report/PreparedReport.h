#pragma once
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace rpt {

enum class BandKind {
    PageHeader,
    Title,
    ColumnHeader,
    GroupHeader,
    Detail,
    Child,
    GroupFooter,
    Summary,
    PageFooter
};

// What a system-data element prints; the page count is only known once every page is laid out,
// so these texts are completed at the end of the preparation.
enum class SysDataKind { None, PageNumber, PageCount, PageNumberOfCount, Date, DateTime };

// One drawing of a prepared page. Coordinates are report units (96 per inch) from the page's
// top left corner; fonts are in points.
struct DisplayItem {
    enum class Kind { Text, Rect, Line, Image, RichText };
    Kind kind = Kind::Text;
    QString name; // the element's name, empty for band backgrounds and frames
    QString band; // the band that printed it
    QRectF rect;
    QRectF clip; // the band's area; nothing is drawn outside it
    QLineF line; // Line
    // Text
    QString text;
    QFont font;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    int alignment = 0; // Qt::Alignment flags
    bool wordWrap = false;
    SysDataKind sysData = SysDataKind::None;
    QString sysPrefix;
    // Rect and Line
    QPen pen = Qt::NoPen;
    QBrush brush = Qt::NoBrush;
    // Image
    QImage image;
    // RichText: HTML laid out at the item's width; in black and white every colour prints black.
    QString html;
    bool blackAndWhite = false;
};

// Where a band was printed on a page, in printing order.
struct BandPlacement {
    QString name;
    BandKind kind;
    QRectF rect;
    bool restartsPageNumbers = false; // a group's start that numbers its pages from 1
};

struct PreparedPage {
    QList<BandPlacement> bands;
    QList<DisplayItem> items;

    // The texts of the named element on this page, in printing order.
    QStringList texts(const QString& elementName) const;
    // Band names in printing order.
    QStringList bandNames() const;
};

// The pages of one preparation: the report's "printer object", which the preview shows and the
// PDF writer and the printers output.
struct PreparedReport {
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The page size in report units (A4 portrait: 793.7 × 1122.5).
    QSizeF pageSizeUnits() const;
};

// Report units per millimetre and per point.
constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double kUnitsPerPoint = 96.0 / 72.0;

} // namespace rpt
