#include "platform/report/ReportOutput.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportElements.h"
#include "platform/report/ReportFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

namespace rpt {
namespace {

// Every character format of the document turned black (black-and-white output).
void roBlacken(QTextDocument& doc) {
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setForeground(Qt::black);
    f.setBackground(Qt::transparent);
    c.mergeCharFormat(f);
}

} // namespace

void paintPage(QPainter& painter, const PreparedPage& page) {
    painter.save();
    const qreal dpi = painter.device()->logicalDpiY();
    const qreal scale = dpi / 96.0;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Each item is drawn on the page's own state with its clip, font, pen and brush. A state is
    // set only when it differs from the item before: on a PDF, a clip changed or a state put
    // back writes the whole graphics state again, and a font made anew is looked up again, which
    // cost as much as the texts themselves when done for every item.
    painter.save();
    bool pristine = true;          // the page's own state: no clip, the painter's pen, brush and font
    std::optional<QRectF> clip;    // the clip set, none when unset
    const QFont* source = nullptr; // the item font the painter's font was made from
    const auto backToPage = [&] {
        if (pristine)
            return;
        painter.restore();
        painter.save();
        pristine = true;
        clip.reset();
        source = nullptr;
    };
    const auto clipTo = [&](const QRectF& r) {
        if (r.isEmpty()) {
            if (clip) {
                painter.setClipping(false);
                clip.reset();
            }
            return;
        }
        if (!clip || *clip != r) {
            painter.setClipRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
            clip = r;
            pristine = false;
        }
    };
    for (const DisplayItem& it : page.items) {
        if (it.kind == DisplayItem::Kind::RichText) {
            // Its layout sets states of its own: drawn from the page's state, which comes back after.
            backToPage();
            clipTo(it.clip);
            QTextDocument doc;
            doc.documentLayout()->setPaintDevice(const_cast<QImage*>(&measureDevice()));
            doc.setDocumentMargin(0);
            doc.setDefaultFont(it.font);
            doc.setHtml(it.html);
            doc.setTextWidth(it.rect.width());
            if (it.blackAndWhite)
                roBlacken(doc);
            painter.translate(it.rect.topLeft());
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.palette.setColor(QPalette::Text, Qt::black);
            ctx.clip = QRectF(QPointF(0, 0), it.rect.size());
            doc.documentLayout()->draw(&painter, ctx);
            pristine = false;
            backToPage();
            continue;
        }
        clipTo(it.clip);
        pristine = false;
        switch (it.kind) {
        case DisplayItem::Kind::Text: {
            if (it.background.isValid())
                painter.fillRect(it.rect, it.background);
            if (!source || !(*source == it.font)) {
                QFont f = it.font;
                // The painter is in 96-dpi units: a point size resolved at the device's
                // resolution is brought back to that scale.
                f.setPointSizeF(it.font.pointSizeF() / scale);
                painter.setFont(f);
                source = &it.font;
            }
            painter.setPen(it.color);
            int flags = it.alignment | Qt::TextSingleLine;
            if (it.wordWrap)
                flags = (it.alignment | Qt::TextWordWrap);
            // Texts overflow their element to the right (or left, right-aligned) as on paper;
            // only the band clips them.
            QRectF r = it.rect;
            if (!it.wordWrap) {
                if (it.alignment & Qt::AlignRight)
                    r.setLeft(r.left() - 2000);
                else if (!(it.alignment & Qt::AlignHCenter))
                    r.setRight(r.right() + 2000);
                r.setBottom(r.bottom() + 200);
            }
            painter.drawText(r, flags, it.text);
            break;
        }
        case DisplayItem::Kind::Rect:
            painter.setPen(it.pen);
            painter.setBrush(it.brush);
            painter.drawRect(it.rect);
            break;
        case DisplayItem::Kind::Line:
            painter.setPen(it.pen);
            painter.drawLine(it.line);
            break;
        case DisplayItem::Kind::Image:
            painter.drawImage(it.rect, it.image);
            break;
        case DisplayItem::Kind::RichText:
            break;
        }
    }
    painter.restore();
    painter.restore();
}

void paintReport(QPagedPaintDevice& device, const PreparedReport& report, int copies) {
    QPainter painter;
    if (!painter.begin(&device))
        throw EReportError(
            QStringLiteral("Impossible de préparer l'impression du document \"%1\".").arg(report.title));
    bool firstPage = true;
    for (int c = 0; c < std::max(1, copies); ++c) {
        for (const PreparedPage& page : report.pages) {
            if (!firstPage)
                device.newPage();
            firstPage = false;
            paintPage(painter, page);
        }
    }
    painter.end();
}

QByteArray pdfBytes(const PreparedReport& report) {
    ensureReportFonts();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Brevalis"));
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(report.pageSize, report.orientation, QMarginsF(0, 0, 0, 0)));
        paintReport(writer, report);
    }
    buffer.close();
    return bytes;
}

void writePdf(const PreparedReport& report, const QString& path) {
    const QByteArray bytes = pdfBytes(report);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EReportError(
            QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()));
}

} // namespace rpt
