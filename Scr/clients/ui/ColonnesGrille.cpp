#include "clients/ui/ColonnesGrille.h"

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
    const int date = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + marge;
    int total = 0;
    for (int c = 0; c < grille->model()->columnCount(); ++c) {
        if (grille->isColumnHidden(c))
            continue;
        const QString titre = grille->model()->headerData(c, Qt::Horizontal).toString();
        int largeur = std::max(grille->columnWidth(c), fmEntete.horizontalAdvance(titre) + marge);
        const QVariant exemple =
            grille->model()->rowCount() > 0 ? grille->model()->index(0, c).data() : QVariant();
        if (exemple.toString().size() == 10 && exemple.toString().count(u'/') == 2)
            largeur = std::max(largeur, date);
        grille->setColumnWidth(c, largeur);
        total += largeur;
    }
    return total;
}
