#pragma once
#include <QString>

class QComboBox;
class QWidget;
class TAdvEdit;

// The pick lists and number fields of the contract windows, which work on a contract held in
// memory rather than on bound datasets.

// A list of codes with their labels, read by a query of two columns (code, label); an empty
// first item when vide, for a value not chosen yet.
void RemplirListeCodes(QComboBox* liste, const QString& sql, bool vide);
QString CodeListe(const QComboBox* liste);
// Shows the item of the code, or of the label it may be stored as; a value the list does not
// hold gets an item of its own; the empty item for no value.
void ChoisirCode(QComboBox* liste, const QString& code);
// After a quick add (a payment mode, a unit…): reads the list again and shows the item it gained,
// which is returned; the current item stays, and an empty code comes back, when it gained none.
QString RemplirListeNouveau(QComboBox* liste, const QString& sql, bool vide);

// A field typing a decimal number (',' or '.') of at most decimales decimals.
TAdvEdit* ChampNombre(QWidget* parent, const char* nom, int decimales, int largeur = 90);
// The number typed; 0 for an empty or unreadable text.
double NombreChamp(const TAdvEdit* champ);
void EcrireNombre(TAdvEdit* champ, double valeur, int decimales);

// Cuts the signals of the window's controls to the window. Called first in a window's destructor:
// the controls outlive the window's own members and a field losing its focus while they are
// deleted would run a handler on members already gone.
void DetacherControles(QObject* fenetre);
