/*
 * Derives the state of the four buttons from the dataset's position, without moving it.
 */
#include "common/ui/EtatNavigation.h"

#include "platform/data/Dataset.h"

#include <QPushButton>

void EtatNavigation(const TDataSet* ds, QPushButton* first, QPushButton* prec, QPushButton* suiv,
                    QPushButton* last) {
    const bool vide = !ds || !ds->Active() || ds->IsEmpty();
    const bool premier = !vide && ds->RecNo() <= 1;
    // With 50 rows read, row 50 is the last only if no more can be fetched.
    const bool dernier =
        !vide && (ds->Eof() || (!ds->CanFetchMore() && ds->RecNo() >= ds->DisplayRowCount()));
    first->setEnabled(!vide && !premier);
    prec->setEnabled(!vide && !premier);
    suiv->setEnabled(!vide && !dernier);
    last->setEnabled(!vide && !dernier);
}
