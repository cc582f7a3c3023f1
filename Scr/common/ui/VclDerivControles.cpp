#include "common/ui/VclDerivControles.h"

#include "platform/ui/FieldBinder.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

TSPanel::TSPanel(QWidget* parent) : QWidget(parent) {
    resize(65, 65);
}

void TSPanel::setPen(const QPen& pen) {
    pen_ = pen;
    update();
}

void TSPanel::setBrush(const QBrush& brush) {
    brush_ = brush;
    update();
}

void TSPanel::setShape(TPanelType shape) {
    if (shape == shape_)
        return;
    shape_ = shape;
    update();
}

QRect TSPanel::Figure(const QSize& size, int penWidth) {
    const int extra = penWidth != 0 ? 1 : 0;
    return QRect(penWidth / 2, penWidth / 2, size.width() - penWidth + extra,
                 size.height() - penWidth + extra);
}

void TSPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(pen_);
    p.setBrush(brush_);
    const QRect r = Figure(size(), pen_.width());
    if (shape_ == TPanelType::stRectangle) {
        p.drawRect(r);
    } else {
        // the corner ellipse is a quarter of the smaller side in both directions
        const qreal radius = std::min(r.width(), r.height()) / 4.0 / 2.0;
        p.drawRoundedRect(r, radius, radius);
    }
}

TSLabel::TSLabel(QWidget* parent) : QLabel(parent) {}

void TSLabel::setAShadeRightBottom(const QColor& c) {
    if (c == shadeRB_)
        return;
    shadeRB_ = c;
    update();
}

void TSLabel::setAShadeLeftTop(const QColor& c) {
    if (ltSet_ || c == shadeLT_)
        return; // white is forced while AShadeLTSet is on
    shadeLT_ = c;
    update();
}

void TSLabel::setAHShadeOffSet(int v) {
    if (v == hOffset_)
        return;
    hOffset_ = v;
    update();
}

void TSLabel::setAVShadeOffSet(int v) {
    if (v == vOffset_)
        return;
    vOffset_ = v;
    update();
}

void TSLabel::setAShadeLTSet(bool on) {
    if (on && !ltSet_) {
        keptLT_ = shadeLT_;
        shadeLT_ = Qt::white;
    } else if (!on && ltSet_) {
        shadeLT_ = keptLT_;
    }
    ltSet_ = on;
    update();
}

void TSLabel::setAStyle3D(T3DEffect s) {
    if (s == style_)
        return;
    style_ = s;
    update();
}

QList<TSLabel::Trace> TSLabel::Ombres() const {
    const QColor first = style_ == T3DEffect::Resit3d ? shadeLT_ : shadeRB_;
    const QColor second = style_ == T3DEffect::Resit3d ? shadeRB_ : shadeLT_;
    switch (style_) {
    case T3DEffect::Resit3d:
    case T3DEffect::Raised3d:
        return {{QPoint(1, 1), first}, {QPoint(-1, -1), second}};
    case T3DEffect::Shadowed3d:
        return {{QPoint(hOffset_, vOffset_), first}};
    case T3DEffect::Normal3d:
        break;
    }
    return {};
}

QString TSLabel::HintEffectif() const {
    if (!toolTip().isEmpty())
        return toolTip();
    const QString caption = text().isEmpty() ? QStringLiteral(" ") : text();
    if (QFontMetrics(font()).horizontalAdvance(caption) >= contentsRect().width())
        return text();
    return {};
}

void TSLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (autoFillBackground())
        p.fillRect(rect(), palette().color(backgroundRole()));
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs |
                      (text().contains(QLatin1Char('&')) ? Qt::TextShowMnemonic : 0);
    const QRect r = contentsRect();
    for (const Trace& t : Ombres()) {
        p.setPen(t.colour);
        p.drawText(r.translated(t.offset), flags, text());
    }
    p.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                         : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(r, flags, text());
}

bool TSLabel::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ToolTip: {
        const QString hint = HintEffectif();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), hint, this);
        return true;
    }
    case QEvent::Enter:
        if (HotTrack && isEnabled() && !hot_) {
            keptFont_ = font();
            setFont(HotTrackFont);
            hot_ = true;
        }
        break;
    case QEvent::Leave:
        if (hot_) {
            setFont(keptFont_);
            hot_ = false;
        }
        break;
    default:
        break;
    }
    return QLabel::event(e);
}

TSDBText::TSDBText(QWidget* parent) : QLabel(parent) {}

void TSDBText::SetDataField(TDataSource* source, const QString& fieldName) {
    FieldBinder::Bind(this, source, fieldName);
}
