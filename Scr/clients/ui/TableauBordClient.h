#pragma once

class QGridLayout;
class QLabel;
class QString;
class QWidget;
class TDataSet;

// The dashboard figures of a client's history as the history window and the client card show
// them: ten rows of labels, each named "Db" followed by its field, under the column headings
// "Nombre", "Montant", "Biens", "Services", "Profits divers", "Pertes diverses", "Taxe de Séjour".
void ConstruireTableauBordClient(QWidget* cadre, QGridLayout* grille);
// Writes the figures row into the labels of the panel (empty texts without a row).
void AfficherTableauBordClient(QWidget* cadre, const TDataSet& tableau);
// The label of one figure of the panel, by its field name.
QLabel* FigureTableauBordClient(const QWidget* cadre, const QString& champ);
