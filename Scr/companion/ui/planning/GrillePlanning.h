#pragma once
#include "companion/core/planning/MPlanning.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <optional>

// The planner's grid: one column a day side by side, 48 rows of 30 minutes from 0:00 to 24:00
// (8:00 to 20:00 drawn as working hours), the appointments and occurrences as items in their
// colour, white text on a dark one, the recurrence mark on an occurrence, a delete button on each.
// A click selects an item; dragging it moves it by half-hours, dragging its lower edge resizes it;
// dragging over empty cells of a day selects a span of time.
class TGrillePlanning : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHauteurEntete = 40;
    static constexpr int kLargeurHeures = 52;
    static constexpr int kHauteurCase = 22;
    static constexpr int kCases = 48;

    explicit TGrillePlanning(QWidget* parent = nullptr);

    void setJours(const QDate& premier, int jours);
    QDate Premier() const { return premier_; }
    int Jours() const { return jours_; }
    void setItems(const QList<ItemPlanning>& items);
    const QList<ItemPlanning>& Items() const { return items_; }

    // The item selected (its own start and end for an occurrence); none.
    std::optional<ItemPlanning> ItemSelectionne() const;
    void SelectionnerItem(const QString& cle, const QDateTime& debut);
    // The span of time selected on the empty cells of one day; none.
    std::optional<std::pair<QDateTime, QDateTime>> SelectionCellules() const;
    void SelectionnerCellules(const QDate& jour, int premiereCase, int derniereCase);

    // The vertical position of 8:00, where the grid opens.
    int PositionHuitHeures() const { return kHauteurEntete + 16 * kHauteurCase; }
    // Where an item lies on the grid (tests and the pointer).
    QRect RectItem(int index) const;
    QRect RectSuppression(int index) const;
    QPoint PointCase(const QDate& jour, int c) const;

    QSize sizeHint() const override;

signals:
    void ItemChoisi();
    void ItemDoubleClic();
    // An item moved or resized: its occurrence's start before the move, its new start and end.
    void ItemDeplace(const ItemPlanning& item, const QDateTime& debut, const QDateTime& fin);
    void SupprimerItem();
    void CellulesDoubleClic();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int colonne(int x) const;
    int caseA(int y) const;
    double largeurJour() const;
    int indexA(const QPoint& p) const;
    void disposer();

    QDate premier_;
    int jours_ = 7;
    QList<ItemPlanning> items_;
    // per item: its day, its lane and the number of lanes of its group
    struct Place {
        int jour = -1, voie = 0, voies = 1;
        int debutCase = 0, finCase = 0;
    };
    QList<Place> places_;
    int choisi_ = -1;
    int selJour_ = -1, selDebut_ = -1, selFin_ = -1;
    enum class Geste { Aucun, Selection, Deplacement, Taille } geste_ = Geste::Aucun;
    QPoint depart_;
    int decalageCases_ = 0;
};

// The Windows colour value as a colour.
QColor CouleurWindows(int valeur);
int ValeurWindows(const QColor& c);
