/*
 * Turns the controls of a report band into display items placed in page coordinates, which print
 * appends to a list. Heights and drawing start from the same PrintContext and must agree on the
 * text and its wrapping, or a stretched control would not fit the room kept for it. Texts are
 * measured on one shared 96 dpi image, so font metrics come out in report units. Sums depend on
 * the order of calls: rowProcessed adds the rows, print shows the total, and bandPrinted then
 * clears it.
 */
#include "platform/report/ReportElements.h"

#include "platform/core/DatePicture.h"
#include "platform/core/ValueText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/RowSource.h"
#include "platform/report/RtfText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace rpt {

// A paint device at 96 dots per inch: texts are measured in report units on it.
const QImage& measureDevice() {
    static const QImage img = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        // 3780 dots per metre times 0.0254 is about 96 dots per inch, so a 72 point font measures
        // about 96 report units.
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return img;
}

// RTF is tested first, then HTML; anything else is escaped as plain text with its runs of spaces
// kept, so an ampersand prints as itself.
QString toHtml(const QString& text) {
    if (isRtf(text))
        return rtfToHtml(text);
    if (Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

// ---- Element

Element::Element(Band* band, const QString& name) : QObject(band) {
    setObjectName(name);
}

Band* Element::band() const {
    return qobject_cast<Band*>(parent());
}

Report* Element::report() const {
    return band() ? band()->report() : nullptr;
}

void Element::setGeometry(qreal left, qreal top, qreal width, qreal height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// Destruction also takes the element out of its band's children. It must have been created with
// new, and the caller must not touch it afterwards.
void Element::remove() {
    delete this;
}

qreal Element::printedHeight(const PrintContext&) {
    return height_;
}

qreal Element::breakBefore(const PrintContext&, qreal) {
    return top_;
}

DisplayItem Element::baseItem(DisplayItem::Kind kind, const PrintContext& ctx) const {
    DisplayItem it;
    it.kind = kind;
    it.name = objectName();
    it.band = ctx.bandName;
    // With the band's origin at (40, 100), a control at left 10 and top 5 lands at (50, 105).
    it.rect = QRectF(ctx.origin.x() + left_, ctx.origin.y() + top_, width_, height_);
    // Clipped to the band's height only: a control may run into the side margins.
    it.clip = ctx.pageWidth > 0 ? QRectF(0, ctx.bandRect.top(), ctx.pageWidth, ctx.bandRect.height())
                                : ctx.bandRect;
    return it;
}

// ---- Label

Label::Label(Band* band, const QString& name, const QString& text)
    : Element(band, name), text_(text), font_(reportFont(QStringLiteral("Arial"), 10)) {}

void Label::setText(const QString& text) {
    text_ = text;
    if (autoSize_)
        adjustWidth();
}

void Label::setFont(const QFont& font) {
    font_ = substituted(font);
    if (autoSize_)
        adjustWidth();
}

void Label::setAlignment(Qt::Alignment a) {
    // Vertical flags are dropped because print and wrappedHeight add AlignTop themselves. The
    // geometry stays as it is: the new alignment counts from the next width adjustment or print.
    alignment_ = a & Qt::AlignHorizontal_Mask;
}

void Label::setAutoSize(bool a) {
    autoSize_ = a;
    if (a)
        adjustWidth();
}

QSizeF Label::textSize(const QString& text) const {
    QFontMetricsF fm(font_, &measureDevice());
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

// Rounds the width up so that no fraction of a unit is cut off the text. For a label at left 100,
// width 50, whose text now needs 80, right alignment moves left to 70 (right edge still 150) and
// centring moves it to 85.
void Label::adjustWidth() {
    const qreal w = std::ceil(textSize(text_).width());
    const qreal old = width();
    if (alignment_ & Qt::AlignRight)
        setLeft(left() + old - w);
    else if (alignment_ & Qt::AlignHCenter)
        setLeft(left() + (old - w) / 2);
    setWidth(w);
}

QString Label::printedText(const PrintContext&) {
    return text_;
}

// The handler runs on each call, and a stretching label calls this from both printedHeight and
// print. A handler that counts or alternates would therefore advance twice for one row.
QString Label::finalText(const PrintContext& ctx) {
    QString text = printedText(ctx);
    if (onPrint_)
        onPrint_(text);
    return text;
}

qreal Label::wrappedHeight(const QString& text) const {
    QFontMetricsF fm(font_, &measureDevice());
    // The rectangle is made 1e6 units high so that only the width limits the layout and the full
    // wrapped height comes back.
    return fm
        .boundingRect(QRectF(0, 0, width(), 1e6), int(alignment_ | Qt::AlignTop | Qt::TextWordWrap), text)
        .height();
}

qreal Label::printedHeight(const PrintContext& ctx) {
    if (!autoStretch_ || !wordWrap_)
        return height();
    return std::max(height(), std::ceil(wrappedHeight(finalText(ctx))));
}

void Label::print(const PrintContext& ctx, QList<DisplayItem>& out) {
    const QString text = finalText(ctx);
    DisplayItem it = baseItem(DisplayItem::Kind::Text, ctx);
    if (autoStretch_ && wordWrap_)
        it.rect.setHeight(std::max(height(), std::ceil(wrappedHeight(text))));
    // Only the item's rectangle changes here, not the label's geometry, so one row's text has no
    // effect on the next row. System data keeps its set width, since a page count added later
    // cannot be measured yet.
    if (autoSize_ && sysDataKind() == SysDataKind::None) {
        // a text changed by the print event keeps the label's placement rule
        const qreal w = std::ceil(textSize(text).width());
        if (alignment_ & Qt::AlignRight)
            it.rect.setLeft(it.rect.right() - w);
        else if (alignment_ & Qt::AlignHCenter)
            it.rect.adjust((it.rect.width() - w) / 2, 0, -(it.rect.width() - w) / 2, 0);
        else
            it.rect.setWidth(w);
    }
    // Comes after the width is final, because right and centre placement depend on it: a text 60
    // wide centred in a band from 20 to 220 starts at 20 + 70 = 90.
    if (alignToBand_) {
        const qreal w = it.rect.width();
        if (alignment_ & Qt::AlignRight)
            it.rect.moveLeft(ctx.bandRect.right() - w);
        else if (alignment_ & Qt::AlignHCenter)
            it.rect.moveLeft(ctx.bandRect.left() + (ctx.bandRect.width() - w) / 2);
        else
            it.rect.moveLeft(ctx.bandRect.left());
    }
    it.text = text;
    it.font = font_;
    it.color = color_;
    it.background = background_;
    it.alignment = int(alignment_ | Qt::AlignTop);
    it.wordWrap = wordWrap_;
    it.sysData = sysDataKind();
    // The label's own text, without what the print handler may have made of it.
    it.sysPrefix = text_;
    out.append(it);
}

// ---- DataText

DataText::DataText(Band* band, const QString& name, const QString& field, const QString& picture)
    : Label(band, name), field_(field), picture_(picture) {}

// A source bound to this text wins over the report's. With no source or no field name the text is
// empty, though the print handler still receives it and may fill it in.
QString DataText::printedText(const PrintContext& ctx) {
    RowSource* src = source_ ? source_ : ctx.source;
    if (!src || field_.isEmpty())
        return {};
    if (picture_.isEmpty())
        return src->displayText(field_);
    return core::formatValue(src->value(field_), picture_);
}

// ---- SysData

SysData::SysData(Band* band, const QString& name, SysDataKind kind, const QString& prefix)
    : Label(band, name, prefix), kind_(kind) {}

// Date and time are taken from the context, not from the clock, so a preparation that runs past
// midnight keeps one date.
QString SysData::printedText(const PrintContext& ctx) {
    switch (kind_) {
    case SysDataKind::Date:
        return text() + core::dateText(ctx.now.date());
    case SysDataKind::DateTime:
        return text() + core::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), ctx.now);
    default:
        return text(); // completed once the page count is known
    }
}

// ---- Sum

Sum::Sum(Band* band, const QString& name, const QString& field, const QString& picture, bool reset)
    : Label(band, name), field_(field), picture_(picture), reset_(reset) {}

// A value that does not convert to a number adds 0. Rows of 10 and 20 leave 30 in sum_ for the
// band that prints the total.
void Sum::rowProcessed(RowSource* reportSource) {
    RowSource* src = source_ ? source_ : reportSource;
    if (src)
        sum_ += src->value(field_).toDouble();
}

// Clearing waits until the band has printed, since printedText only reads sum_ and may be called
// more than once for the same band.
void Sum::bandPrinted() {
    if (reset_)
        sum_ = 0;
}

QString Sum::printedText(const PrintContext&) {
    return core::formatValue(QVariant(sum_), picture_);
}

// ---- Shape

Shape::Shape(Band* band, const QString& name, ShapeKind kind) : Element(band, name), kind_(kind) {}

void Shape::print(const PrintContext& ctx, QList<DisplayItem>& out) {
    const DisplayItem base = baseItem(DisplayItem::Kind::Rect, ctx);
    const QRectF r = base.rect;
    // Each line is a copy of the base item, so it keeps the element's name, band and clip; only
    // the kind, the ends and the pen differ.
    auto line = [&](QPointF a, QPointF b, bool dotted) {
        DisplayItem it = base;
        it.kind = DisplayItem::Kind::Line;
        it.line = QLineF(a, b);
        it.pen = pen_;
        if (dotted)
            it.pen.setStyle(Qt::DotLine);
        out.append(it);
    };
    // Rules run through the middle of the element, not along an edge: at the default height of 17
    // the line lies 8.5 below the top. Any dotted edge makes the whole rule dotted.
    if (kind_ == HorizontalLine) {
        line(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()), dotted_ != Qt::Edges());
        return;
    }
    if (kind_ == VerticalLine) {
        line(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()), dotted_ != Qt::Edges());
        return;
    }
    // The fill goes into the list before the edges and has no pen of its own, because the outline
    // may cover only some sides or be dotted on some of them.
    if (brush_.style() != Qt::NoBrush) {
        DisplayItem it = base;
        it.brush = brush_;
        it.pen = Qt::NoPen;
        out.append(it);
    }
    if (pen_.style() == Qt::NoPen)
        return;
    // Each edge drawn on the rectangle's border, half the pen inside.
    const qreal h = pen_.widthF() / 2;
    // With a pen 2 wide, a rectangle from 0 to 100 gets its lines at 1 and 99, so the strokes end
    // exactly at 0 and 100.
    const QRectF e = r.adjusted(h, h, -h, -h);
    if (edges_ & Qt::TopEdge)
        line(e.topLeft(), e.topRight(), dotted_ & Qt::TopEdge);
    if (edges_ & Qt::BottomEdge)
        line(e.bottomLeft(), e.bottomRight(), dotted_ & Qt::BottomEdge);
    if (edges_ & Qt::LeftEdge)
        line(e.topLeft(), e.bottomLeft(), dotted_ & Qt::LeftEdge);
    if (edges_ & Qt::RightEdge)
        line(e.topRight(), e.bottomRight(), dotted_ & Qt::RightEdge);
}

// ---- Image

Image::Image(Band* band, const QString& name) : Element(band, name) {}

bool Image::load(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, such as a photo's rotation, and must be set
    // before read.
    reader.setAutoTransform(true);
    QImage img = reader.read();
    image_ = img;
    return !img.isNull();
}

namespace {
// The picture in shades of grey; a transparent part stays transparent (a plain grey conversion
// would turn it black) so that what lies behind still shows, as it does in colour.
QImage imageEnGris(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    // This format holds one QRgb per pixel with colour not multiplied by alpha, which the cast
    // below relies on. scanLine detaches the copy, so the caller's picture keeps its colours.
    QImage gris = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < gris.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(gris.scanLine(y));
        for (int x = 0; x < gris.width(); ++x) {
            const int v = qGray(ligne[x]);
            ligne[x] = qRgba(v, v, v, qAlpha(ligne[x]));
        }
    }
    return gris;
}
} // namespace

void Image::print(const PrintContext& ctx, QList<DisplayItem>& out) {
    if (image_.isNull())
        return;
    DisplayItem it = baseItem(DisplayItem::Kind::Image, ctx);
    it.image = greyscale_ ? imageEnGris(image_) : image_;
    if (keepAspect_) {
        // A 200 by 100 picture in a 50 by 50 element becomes 50 by 25; centred, it starts 12.5
        // below the top. Without keepAspect_, centered_ has no effect.
        const QSizeF s = QSizeF(image_.size()).scaled(it.rect.size(), Qt::KeepAspectRatio);
        const QPointF at =
            centered_ ? it.rect.center() - QPointF(s.width() / 2, s.height() / 2) : it.rect.topLeft();
        it.rect = QRectF(at, s);
    }
    out.append(it);
}

// ---- RichText

RichText::RichText(Band* band, const QString& name, const QString& field)
    : Element(band, name), field_(field), font_(reportFont(QStringLiteral("Arial"), 8)) {}

void RichText::setFont(const QFont& f) {
    font_ = substituted(f);
}

// A field name takes precedence over html_, even when there is no source to read it from; the
// result is then empty.
QString RichText::currentHtml(const PrintContext& ctx) const {
    if (!field_.isEmpty()) {
        RowSource* src = source_ ? source_ : ctx.source;
        return src ? toHtml(src->value(field_).toString()) : QString();
    }
    return toHtml(html_);
}

qreal RichText::contentHeight(const QString& html) const {
    // The heights laid out so far, by text, width and font: a preparation asks twice for each
    // rich text, and a run of many documents lays out the same designations and footers again
    // and again. The layout depends on nothing else.
    thread_local QHash<QString, qreal> hauteurs;
    // Seventeen digits identify the width exactly, and the separator keeps font, width and text
    // from running into each other. Any new setting that affects the layout must join this key, or
    // stale heights would be returned.
    const QString cle = font_.key() + QChar(0x1f) + QString::number(width(), 'g', 17) + QChar(0x1f) + html;
    if (const auto i = hauteurs.constFind(cle); i != hauteurs.cend())
        return *i;
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(const_cast<QImage*>(&measureDevice()));
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font_);
    doc.setHtml(html);
    doc.setTextWidth(width());
    const qreal h = doc.size().height();
    // Bounds the memory by dropping the whole cache; later calls simply lay the texts out again.
    if (hauteurs.size() >= 4096)
        hauteurs.clear();
    hauteurs.insert(cle, h);
    return h;
}

qreal RichText::printedHeight(const PrintContext& ctx) {
    if (!autoStretch_)
        return height();
    return std::max(height(), std::ceil(contentHeight(currentHtml(ctx))));
}

qreal RichText::breakBefore(const PrintContext& ctx, qreal y) {
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(const_cast<QImage*>(&measureDevice()));
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font_);
    doc.setHtml(currentHtml(ctx));
    doc.setTextWidth(width());
    // The bottom of the last line that ends above y, the lines laid out as print draws them.
    qreal best = top();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF r = doc.documentLayout()->blockBoundingRect(block);
        QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            // Line positions are relative to their block, so the block's offset and the element's
            // top are added to reach band coordinates.
            const qreal bottom = top() + r.top() + layout->lineAt(i).rect().bottom();
            if (bottom <= y + 0.01)
                best = std::max(best, bottom);
        }
    }
    return best;
}

void RichText::print(const PrintContext& ctx, QList<DisplayItem>& out) {
    DisplayItem it = baseItem(DisplayItem::Kind::RichText, ctx);
    it.html = currentHtml(ctx);
    it.font = font_;
    it.blackAndWhite = blackAndWhite_;
    if (autoStretch_)
        it.rect.setHeight(printedHeight(ctx));
    out.append(it);
}

} // namespace rpt
