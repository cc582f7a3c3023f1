#pragma once
#include <QString>

class QComboBox;
class QLineEdit;

// Types a text over what the box shows, as the user types: key by key (the box's own filters
// apply), the accented letters, which the test keyboard does not have, inserted; an empty text
// clears the box.
void taper(QLineEdit* e, const QString& texte);

// Picks the item of that text as the user does, the list's activation told; a text not in the
// list fails the test.
void choisir(QComboBox* c, const QString& texte);
// The same with the mouse, as a user does: the box clicked, its list shown, the item clicked.
void choisirALaSouris(QComboBox* c, const QString& texte);
