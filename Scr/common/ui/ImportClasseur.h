#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

// What the windows importing a workbook share: the choice of the file, the boxes of the column
// numbers, the sheet shown in a grid and the buttons under it.

// "Sélection du fichier": a workbook (.xlsx or .xls) asked in the work folder, through the
// application's seam when it has one; empty when the user cancels.
QString ChoisirClasseurImport(QWidget* parent);

// The box holding a field's column number in the sheet (1 for the first column, 0 for none). A
// negative number may be typed: it is told ("La valeur ne peut être inférieure à 0, veuillez
// vérifier votre saisie.") and set back to 0.
QSpinBox* BoiteColonneImport(QWidget* parent, const QString& nom);

// The sheet in the grid, one sheet row per grid row, as many columns as its longest row.
void AfficherFeuilleImport(QTableWidget* grille, const QVector<QStringList>& feuille);

// The row under the grid: the note of the required fields, then "Importer" and "Fermer" (which
// closes the window).
struct BasImport {
    QHBoxLayout* rangee = nullptr;
    QPushButton* importer = nullptr;
    QPushButton* fermer = nullptr;
};
BasImport CreerBasImport(QDialog* fenetre, const QString& note);
