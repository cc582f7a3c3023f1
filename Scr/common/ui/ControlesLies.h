#pragma once
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;
class TDataSource;
class TDBAdvEdit;
class TSDBLookupComboBox;

// The data-aware controls of the settings windows, built the same way in each.
namespace ControlesLies {
TDBAdvEdit* edit(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne);
// A check box on a flag column ("T"/"F"). Its enabled state is the window's own (the page rules
// switch boxes on and off), not the dataset's.
QCheckBox* caseLiee(QWidget* parent, const char* nom, const QString& texte, TDataSource* ds,
                    const char* colonne);
QCheckBox* caseLibre(QWidget* parent, const char* nom, const QString& texte);
// A footer: rich text, kept as Qt rich text in its column; older plain texts are shown as such.
QTextEdit* texteRiche(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne);
// The same binding for an editor made elsewhere (the footer editor's own text).
void lierTexteRiche(QTextEdit* texte, TDataSource* ds, const char* colonne);
QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte);
QLabel* libelle(QWidget* parent, const char* nom, const QString& texte = {});
// An amount shown right-aligned, largeur wide at least.
QLabel* montant(QWidget* parent, const char* nom, int largeur);
// A look-up on the column of ds, its values the key column of source, its texts the column texte
// of source (the key itself when none), largeur wide.
TSDBLookupComboBox* liste(QWidget* parent, const char* nom, TDataSource* source, const char* cle,
                          TDataSource* ds, const char* colonne, int largeur, const char* texte = nullptr);
// The look-up of a payment mode: stored by its code (CODE of source), shown by its label
// (LIBELLE).
TSDBLookupComboBox* listeModePaiement(QWidget* parent, const char* nom, TDataSource* source, TDataSource* ds,
                                      const char* colonne, int largeur);
} // namespace ControlesLies
