#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A group of exclusive choices with a caption, read and set by the index of its item (-1: none).
// Each choice is a radio button named after the group and its index ("RgPrefCli_2"). Click tells
// the user's choice; setting the index from the program tells nothing.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& nom, const QString& titre, const QStringList& items, QWidget* parent = nullptr,
                int colonnes = 1);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const;
    QString ItemText(int index) const;
    QRadioButton* Item(int index) const;

signals:
    void Click(int index);

private:
    QButtonGroup* groupe_;
};
