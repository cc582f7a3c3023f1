#pragma once
#include "common/ui/Navigation.h"
#include "companion/ui/FenetreCompagnon.h"

class QTableView;
class TSDataSource;
class TSQuery;

// The base of the companion's look-ups (the clients, the invoices of a request, the services,
// the birth country and commune): the grid "DbgListe" over "QrSelect", whose text each look-up
// gives, with its four navigation buttons; "VALIDER" (or a double click, or Enter in the grid)
// accepts when the list has a row, "ANNULER" and Escape leave with cancel.
namespace sap {
class TFrmSelection_Aide : public TFenetreCompagnon {
    Q_OBJECT
public:
    explicit TFrmSelection_Aide(QWidget* parent = nullptr);

    QAction* ActAnnuler = nullptr;
    QAction* ActValider = nullptr;
    TSQuery* QrSelect = nullptr;
    TSDataSource* DsSelect = nullptr;
    QTableView* DbgListe = nullptr;
    BoutonsNavigation Navigation;

    // The grid's columns (every field of QrSelect when none).
    void Colonnes(std::vector<DatasetTableModel::Column> colonnes);
    void ActionMajBoutons();

    virtual void ActAnnulerExecute();
    virtual void ActValiderExecute();
};
} // namespace sap
