#pragma once
#include "platform/report/PreparedReport.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPen>
#include <functional>

namespace rpt {

class Band;
class Report;
class RowSource;

// What an element sees while its band prints.
struct PrintContext {
    RowSource* source = nullptr; // the report's row source
    QPointF origin;              // the band's top left corner on the page
    QRectF bandRect;             // the band's area on the page
    qreal pageWidth = 0;         // controls may run into the side margins, as on paper
    QString bandName;
    int pageNumber = 0;
    QDateTime now; // the moment the preparation started (the print date)
};

// A control of a band, placed in report units (96 per inch) from its band's top left corner.
// Removing it destroys it: every QPointer to it becomes empty, and it never prints again for the
// life of the report.
class Element : public QObject {
    Q_OBJECT
public:
    Element(Band* band, const QString& name);
    Band* band() const;
    Report* report() const;

    qreal left() const { return left_; }
    qreal top() const { return top_; }
    qreal width() const { return width_; }
    qreal height() const { return height_; }
    qreal bottom() const { return top_ + height_; }
    void setLeft(qreal v) { left_ = v; }
    void setTop(qreal v) { top_ = v; }
    void setWidth(qreal v) { width_ = v; }
    void setHeight(qreal v) { height_ = v; }
    void setGeometry(qreal left, qreal top, qreal width, qreal height);

    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    void remove();

    // The height the element needs on this row (its own height unless it stretches).
    virtual qreal printedHeight(const PrintContext& ctx);
    // Where its band may be cut at or above y (band coordinates) without cutting a line of this
    // element in two; the element's top when it has no lines to keep whole.
    virtual qreal breakBefore(const PrintContext& ctx, qreal y);
    virtual void print(const PrintContext& ctx, QList<DisplayItem>& out) = 0;
    // Called once per detail row, before the detail band prints (sums accumulate here).
    virtual void rowProcessed(RowSource*) {}
    // Called after its band printed.
    virtual void bandPrinted() {}

protected:
    DisplayItem baseItem(DisplayItem::Kind kind, const PrintContext& ctx) const;

private:
    qreal left_ = 0, top_ = 0, width_ = 65, height_ = 17;
    bool visible_ = true;
};

// A text in a font, colour and alignment; transparent or on a background. With auto-size the
// width follows the text each time the text or the font is set (the left edge stays for a
// left-aligned text, the right edge for a right-aligned one, the centre for a centred one).
// With "align to band" the element is placed across the band by its alignment.
class Label : public Element {
    Q_OBJECT
public:
    Label(Band* band, const QString& name, const QString& text = {});

    QString text() const { return text_; }
    void setText(const QString& text);
    QFont font() const { return font_; }
    void setFont(const QFont& font); // the family is substituted (see ReportFonts.h)
    QColor color() const { return color_; }
    void setColor(const QColor& c) { color_ = c; }
    QColor background() const { return background_; }
    void setBackground(const QColor& c) { background_ = c; }
    bool isTransparent() const { return !background_.isValid(); }
    void setTransparent(bool t) {
        if (t)
            background_ = QColor();
    }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment a);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w) { wordWrap_ = w; }
    // With auto-stretch a word-wrapped text that needs more lines than designed grows downwards,
    // and its band with it.
    bool autoStretch() const { return autoStretch_; }
    void setAutoStretch(bool a) { autoStretch_ = a; }
    bool alignToBand() const { return alignToBand_; }
    void setAlignToBand(bool a) { alignToBand_ = a; }
    // Receives the text about to print and may replace it.
    void setOnPrint(std::function<void(QString&)> handler) { onPrint_ = std::move(handler); }

    // Width and height of a text in this label's font, in report units.
    QSizeF textSize(const QString& text) const;
    void adjustWidth();

    qreal printedHeight(const PrintContext& ctx) override;
    void print(const PrintContext& ctx, QList<DisplayItem>& out) override;

protected:
    virtual QString printedText(const PrintContext& ctx);
    virtual SysDataKind sysDataKind() const { return SysDataKind::None; }

private:
    // The text that prints on this row, after the print event.
    QString finalText(const PrintContext& ctx);
    // The height of the text wrapped at the element's width, in report units.
    qreal wrappedHeight(const QString& text) const;

    QString text_;
    QFont font_;
    QColor color_ = Qt::black;
    QColor background_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool autoStretch_ = false;
    bool alignToBand_ = false;
    std::function<void(QString&)> onPrint_;
};

// A field of the current row: through its own picture (platform/core pictures) when it has
// one, else the field's display text as its row source gives it. The source is the report's
// row source unless the text is bound to another one.
class DataText : public Label {
    Q_OBJECT
public:
    DataText(Band* band, const QString& name, const QString& field = {}, const QString& picture = {});
    QString field() const { return field_; }
    void setField(const QString& f) { field_ = f; }
    QString picture() const { return picture_; }
    void setPicture(const QString& p) { picture_ = p; }
    RowSource* source() const { return source_; }
    // Binds the text to another source (nullptr: back to the report's row source).
    void setSource(RowSource* s) { source_ = s; }
    void bind(RowSource* s, const QString& field) {
        source_ = s;
        field_ = field;
    }

protected:
    QString printedText(const PrintContext& ctx) override;

private:
    QString field_, picture_;
    RowSource* source_ = nullptr;
};

// System data: the page number, the page count, "n / m", the print date; the label's own text
// is printed before it ("/ " and the page count).
class SysData : public Label {
    Q_OBJECT
public:
    SysData(Band* band, const QString& name, SysDataKind kind, const QString& prefix = {});
    SysDataKind kind() const { return kind_; }
    void setKind(SysDataKind k) { kind_ = k; }

protected:
    QString printedText(const PrintContext& ctx) override;
    SysDataKind sysDataKind() const override { return kind_; }

private:
    SysDataKind kind_;
};

// The sum of a field over the detail rows, printed through a picture; with reset, it starts
// again from 0 after each print of its band (a group footer).
class Sum : public Label {
    Q_OBJECT
public:
    Sum(Band* band, const QString& name, const QString& field, const QString& picture = {},
        bool reset = true);
    double value() const { return sum_; }
    void setSource(RowSource* s) { source_ = s; }
    void reset() { sum_ = 0; }
    void rowProcessed(RowSource* reportSource) override;
    void bandPrinted() override;

protected:
    QString printedText(const PrintContext& ctx) override;

private:
    QString field_, picture_;
    bool reset_;
    RowSource* source_ = nullptr;
    double sum_ = 0;
};

// Rectangles (filled with a brush, outlined on chosen edges, each edge solid or dotted) and
// horizontal or vertical rules.
class Shape : public Element {
    Q_OBJECT
public:
    enum ShapeKind { Rectangle, HorizontalLine, VerticalLine };
    Shape(Band* band, const QString& name, ShapeKind kind = Rectangle);
    ShapeKind shapeKind() const { return kind_; }
    void setShapeKind(ShapeKind k) { kind_ = k; }
    QPen pen() const { return pen_; }
    void setPen(const QPen& p) { pen_ = p; }
    QBrush brush() const { return brush_; }
    void setBrush(const QBrush& b) { brush_ = b; }
    Qt::Edges edges() const { return edges_; }
    void setEdges(Qt::Edges e) { edges_ = e; }
    Qt::Edges dottedEdges() const { return dotted_; }
    void setDottedEdges(Qt::Edges e) { dotted_ = e; }

    void print(const PrintContext& ctx, QList<DisplayItem>& out) override;

private:
    ShapeKind kind_;
    QPen pen_ = QPen(Qt::black, 1);
    QBrush brush_ = Qt::NoBrush;
    Qt::Edges edges_ = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge;
    Qt::Edges dotted_;
};

// A JPEG or PNG picture, stretched into the element (or kept in proportion, at the element's top
// left or centred in it); in greyscale when asked (the black-and-white twins of the stamps).
class Image : public Element {
    Q_OBJECT
public:
    Image(Band* band, const QString& name);
    void setImage(const QImage& img) { image_ = img; }
    QImage image() const { return image_; }
    bool load(const QString& path); // false and no picture when the file cannot be read
    bool greyscale() const { return greyscale_; }
    void setGreyscale(bool g) { greyscale_ = g; }
    void setKeepAspect(bool k) { keepAspect_ = k; }
    void setCentered(bool c) { centered_ = c; }

    void print(const PrintContext& ctx, QList<DisplayItem>& out) override;

private:
    QImage image_;
    bool greyscale_ = false;
    bool keepAspect_ = false;
    bool centered_ = false;
};

// A formatted text (Qt rich text, HTML, or RTF as the older editions stored it; plain text is
// printed as such), given directly or read from a field; it stretches its band when it needs more height than
// designed, and prints all black in black-and-white mode.
class RichText : public Element {
    Q_OBJECT
public:
    RichText(Band* band, const QString& name, const QString& field = {});
    void setHtml(const QString& html) { html_ = html; }
    QString html() const { return html_; }
    void bind(RowSource* s, const QString& field) {
        source_ = s;
        field_ = field;
    }
    void setField(const QString& f) { field_ = f; }
    QString field() const { return field_; }
    void setFont(const QFont& f);
    QFont font() const { return font_; }
    void setAutoStretch(bool a) { autoStretch_ = a; }
    bool autoStretch() const { return autoStretch_; }
    void setBlackAndWhite(bool b) { blackAndWhite_ = b; }
    bool blackAndWhite() const { return blackAndWhite_; }

    // The height the text takes at the element's width, in report units.
    qreal contentHeight(const QString& html) const;
    qreal printedHeight(const PrintContext& ctx) override;
    qreal breakBefore(const PrintContext& ctx, qreal y) override;
    void print(const PrintContext& ctx, QList<DisplayItem>& out) override;

private:
    QString currentHtml(const PrintContext& ctx) const;
    QString html_, field_;
    RowSource* source_ = nullptr;
    QFont font_;
    bool autoStretch_ = true;
    bool blackAndWhite_ = false;
};

// The HTML of a text that may be plain, HTML or RTF.
QString toHtml(const QString& text);

// A paint device at 96 dots per inch, on which texts are measured in report units.
const QImage& measureDevice();

} // namespace rpt
