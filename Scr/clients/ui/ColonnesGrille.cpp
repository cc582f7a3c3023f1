/*
 * Widens the visible columns of a table to fit their titles and dates, without narrowing one, and
 * returns their total width; the table must already have its model.
 */
#include "clients/ui/ColonnesGrille.h"

#include "platform/ui/DatasetTableModel.h"

#include "platform/ui/DatasetTableModel.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

int ElargirColonnes(QTableView* grille) {
    QHeaderView* entete = grille->horizontalHeader();
    const QFontMetrics fmEntete(entete->font());
    const QFontMetrics fm(grille->font());
    const int marge = 14;
    // Width of a sample date in the cells' font, which may differ from the header's.
    const int date = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + marge;
    int total = 0;
    for (int c = 0; c < grille->model()->columnCount(); ++c) {
        // Hidden columns keep their width and stay out of the total.
        if (grille->isColumnHidden(c))
            continue;
        const QString titre = grille->model()->headerData(c, Qt::Horizontal).toString();
        int largeur = std::max(grille->columnWidth(c), fmEntete.horizontalAdvance(titre) + marge);
        // With another kind of model the cast gives null, and the column is fitted to its title
        // alone.
        const auto* modele = qobject_cast<const DatasetTableModel*>(grille->model());
        const TField* champ = modele ? modele->FieldAt(c) : nullptr;
        if (champ && (champ->DataType() == TFieldType::ftDate || champ->DataType() == TFieldType::ftDateTime))
            largeur = std::max(largeur, date);
        grille->setColumnWidth(c, largeur);
        total += largeur;
    }
    return total;
}
