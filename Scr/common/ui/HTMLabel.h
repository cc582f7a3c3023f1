#pragma once
#include <QLabel>
#include <QString>

class QFont;

// Turns the mark-up of the program's texts (<B>, <I>, <BR>, <FONT color size face>, <P align>,
// <IND x>) into Qt rich text. Anything that is not one of these tags is shown as written.
// <IND x="n"> moves the rest of the line to n pixels from the line's start, measured in `font`.
QString MarkupToRichText(const QString& markup, const QFont& font);
QString MarkupToRichText(const QString& markup);

// A label showing a mark-up text (the HTML label of the forms).
class THTMLabel : public QLabel {
    Q_OBJECT
public:
    explicit THTMLabel(QWidget* parent = nullptr);
    void setHTMLText(const QString& markup);
    const QString& HTMLText() const { return markup_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    QString markup_;
};
