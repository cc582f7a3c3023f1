#pragma once
#include <QLayout>
#include <QList>

// A row of controls that wraps onto a new row when the window is too narrow for it, so that a
// list keeps every button on a small screen without scrolling sideways. Items keep their size
// hints; an item added with `aDroite` sits at the right end of the last row when there is room.
class DispositionFluide : public QLayout {
public:
    explicit DispositionFluide(QWidget* parent = nullptr, int espaceH = 6, int espaceV = 4);
    ~DispositionFluide() override;

    void addItem(QLayoutItem* item) override;
    // The control placed at the right end of its row (the window's "Fermer").
    void AjouterADroite(QWidget* w);

    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int disposer(const QRect& rect, bool appliquer) const;

    QList<QLayoutItem*> items_;
    QLayoutItem* aDroite_ = nullptr;
    int espaceH_, espaceV_;
};
