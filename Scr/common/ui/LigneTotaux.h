#pragma once
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QTableView;

// The totals row under a grid: each total stands under its own column, at the column's width,
// and follows it as the columns are resized, hidden or scrolled; the caption ("Totaux") sits just
// left of the first total shown. A total is found by the field its column shows.
class LigneTotaux : public QWidget {
    Q_OBJECT
public:
    LigneTotaux(QTableView* grille, const QString& libelle, QWidget* parent);

    // Shows the label (taken into the row) under the column of that field.
    void Ajouter(QLabel* total, const QString& champ);
    QLabel* Libelle() const { return libelle_; }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void placer();
    int colonne(const QString& champ) const;

    QTableView* grille_;
    QLabel* libelle_;
    std::vector<std::pair<QLabel*, QString>> totaux_;
};
