#pragma once
#include <QByteArray>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace rpt {

struct PreparedPage;
struct PreparedReport;

// Draws one prepared page on a painter whose device has the page's size; report units are
// scaled to the device's resolution, fonts stay in points.
void paintPage(QPainter& painter, const PreparedPage& page);

// The prepared pages as a PDF document: the page size and orientation of the report, no
// margin (positions already include them), the report's title, every font embedded.
QByteArray pdfBytes(const PreparedReport& report);

// Writes the PDF to a file at once or not at all (an existing file of that name is replaced);
// EReportError when the file cannot be written.
void writePdf(const PreparedReport& report, const QString& path);

// Draws every page on a paged device (a printer, a PDF writer) that is already set up with the
// report's page size; a new page is started between pages.
void paintReport(QPagedPaintDevice& device, const PreparedReport& report, int copies = 1);

} // namespace rpt
