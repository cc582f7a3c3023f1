#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QSize>
#include <QString>
#include <vector>

class QPushButton;
class QTableView;
class TSDataSource;
class TSQuery;

// Base of the dialogs that pick one row of a list (the open periods, the NAF codes…): the
// read-only grid of the dialog's own query, the navigation bar under it, "Annuler" and "Valider".
// The query is read again each time the dialog shows, the grid then has the focus. "Valider", a
// double click or Enter on the grid accept; "Annuler" and Escape cancel. The caller reads the
// chosen row from QrSelect after an accepted exec (Choisie tells whether there is one).
class TFrmChoixLigne : public TForm {
    Q_OBJECT
public:
    struct Options {
        QString nom;   // the object name, FrmSelExercice…
        QString titre; // the caption
        QSize taille;  // the dialog's fixed size
        QString sql;   // the query's text
        std::vector<DatasetTableModel::Column> colonnes;
        // The navigation buttons' fixed size, and that of "Annuler" and "Valider" (empty: the
        // buttons' own).
        QSize tailleNavigation = {40, 30};
        QSize tailleBoutons;
        // The tab order goes from the grid to "Valider", then "Annuler".
        bool tabulationValider = false;
    };
    TFrmChoixLigne(const Options& options, QWidget* parent);
    ~TFrmChoixLigne() override;

    // An accepted dialog on a list with rows: QrSelect is on the row chosen.
    bool Choisie() const;

    TSQuery* QrSelect;
    TSDataSource* DsSelect;
    QTableView* DbgExercice;
    BoutonsNavigation Navigation;
    QPushButton* BtnAnnuler;
    QPushButton* BtnValider;

protected:
    void showEvent(QShowEvent* e) override;
};
