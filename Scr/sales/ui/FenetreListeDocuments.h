#pragma once
#include <QString>
#include <functional>

class QLabel;
class QTableView;
class QTimer;
class QWidget;
class TAdvEdit;
class TDataSet;

// The pieces the document lists share: their title, their search fields that filter a moment
// after the typing stops, their read-only grid, and the renumbering and printing of the document
// on the list's current row.
namespace FenetreListeDocuments {

// The title LblTitre in the lists' title style.
QLabel* TitreListe(QWidget* parent, const QString& texte);

// A label named nom (the buddy of pour, if given).
QLabel* Libelle(QWidget* parent, const char* nom, const QString& texte, QWidget* pour = nullptr);

// The single-shot timer of the search fields: filtrer runs under the error net 200 ms after the
// last key.
QTimer* DelaiRecherche(QWidget* fenetre, std::function<void()> filtrer);

// A search field named nom, at most longueur characters, largeur wide, "Rechercher" shown while
// empty; each key starts delai again.
TAdvEdit* ChampRecherche(QWidget* parent, QTimer* delai, const char* nom, int longueur, const QString& bulle,
                         int largeur);

// The read-only grid named nom: whole rows, one at a time, no row header, rows 22 high, the last
// column taking the width left.
QTableView* GrilleListe(QWidget* parent, const char* nom);

// The renumbering of the draft of type on the list's current row: refus shown for a validated
// one; refiltrer called on the new number once renumbered.
void ModifierNumero(const TDataSet& liste, const QString& type, const QString& refus,
                    const std::function<void(const QString&)>& refiltrer);

// The print choice of the document of type on the list's current row (its number and client).
void ImprimerDocument(QWidget* fenetre, const TDataSet& liste, const QString& type);

} // namespace FenetreListeDocuments
