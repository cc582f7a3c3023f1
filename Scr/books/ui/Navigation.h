#pragma once
#include "platform/ui/DatasetTableModel.h"

#include <functional>
#include <vector>

class QPushButton;
class QTableView;
class QWidget;
class TDataSet;

// The read-only grid of a books list, named DbgExercice, one row chosen at a time, the last
// column taking the width left.
QTableView* CreerGrilleListe(QWidget* parent, TDataSource* source,
                             std::vector<DatasetTableModel::Column> colonnes);
// The grid columns of a period's number and dates.
std::vector<DatasetTableModel::Column> ColonnesExercice();

// The four navigation buttons of the books' lists, named BtnFirst, BtnPrec, BtnSuiv and BtnLast.
struct BoutonsNavigation {
    QPushButton* first = nullptr;
    QPushButton* prec = nullptr;
    QPushButton* suiv = nullptr;
    QPushButton* last = nullptr;

    // Made in parent; each moves the dataset, then calls apres.
    static BoutonsNavigation Creer(QWidget* parent, TDataSet* ds, const std::function<void()>& apres);
    // By the dataset's position: all disabled on an empty list, first and previous on the first
    // row, next and last past the last row.
    void Etat(const TDataSet& ds) const;
};
