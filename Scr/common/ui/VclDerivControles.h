#pragma once
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPen>
#include <QWidget>

class TDataSource;

enum class TPanelType { stRectangle, stRoundRect };
enum class T3DEffect { Normal3d, Resit3d, Raised3d, Shadowed3d };
enum class TAffichage { taNone, taMonetaire };

// A panel drawn as a rectangle or a rounded rectangle with its own pen and brush.
class TSPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSPanel(QWidget* parent = nullptr);
    const QPen& Pen() const { return pen_; }
    void setPen(const QPen& pen);
    const QBrush& Brush() const { return brush_; }
    void setBrush(const QBrush& brush);
    TPanelType Shape() const { return shape_; }
    void setShape(TPanelType shape);
    // The figure drawn for a panel of this size and pen width.
    static QRect Figure(const QSize& size, int penWidth);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPen pen_;
    QBrush brush_{Qt::white};
    TPanelType shape_ = TPanelType::stRectangle;
};

// A label with a 3D or shadow effect, hot tracking, and its whole caption as tooltip when cut.
class TSLabel : public QLabel {
    Q_OBJECT
public:
    explicit TSLabel(QWidget* parent = nullptr);

    QColor AShadeRightBottom() const { return shadeRB_; }
    void setAShadeRightBottom(const QColor& c);
    QColor AShadeLeftTop() const { return shadeLT_; }
    void setAShadeLeftTop(const QColor& c);
    int AHShadeOffSet() const { return hOffset_; }
    void setAHShadeOffSet(int v);
    int AVShadeOffSet() const { return vOffset_; }
    void setAVShadeOffSet(int v);
    bool AShadeLTSet() const { return ltSet_; }
    void setAShadeLTSet(bool on);
    T3DEffect AStyle3D() const { return style_; }
    void setAStyle3D(T3DEffect s);
    bool HotTrack = false;
    QFont HotTrackFont;
    TAffichage TypeAffichage = TAffichage::taNone;

    struct Trace {
        QPoint offset;
        QColor colour;
    };
    // The copies of the caption drawn under the caption itself, in drawing order.
    QList<Trace> Ombres() const;
    // The tooltip shown: the label's own, or the whole caption when it is cut by the label's width.
    QString HintEffectif() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    QColor shadeRB_{0x80, 0x80, 0x80};
    QColor shadeLT_{Qt::white};
    QColor keptLT_{Qt::white};
    int hOffset_ = 5;
    int vOffset_ = -5;
    bool ltSet_ = true;
    T3DEffect style_ = T3DEffect::Normal3d;
    QFont keptFont_;
    bool hot_ = false;
};

// A label showing one field of the dataset behind a data source.
class TSDBText : public QLabel {
    Q_OBJECT
public:
    explicit TSDBText(QWidget* parent = nullptr);
    void SetDataField(TDataSource* source, const QString& fieldName);
    TAffichage TypeAffichage = TAffichage::taNone;
};
