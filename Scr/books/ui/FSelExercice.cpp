/*
 * Lets the user pick an accounting period from those not closed. The dialog is the generic row
 * chooser driven by a set of options, and SelectExercice runs it and copies the chosen row out.
 */
#include "books/ui/FSelExercice.h"
#include "books/ui/ColonnesExercice.h"

#include "common/core/QrSigma.h"

#include <memory>

namespace {
TFrmChoixLigne::Options options() {
    TFrmChoixLigne::Options o;
    o.nom = QStringLiteral("FrmSelExercice");
    o.titre = QStringLiteral("Sélection de l'exercice");
    o.taille = {520, 340};
    o.sql = QStringLiteral("Select * From Exercices\nWhere EX_Cloture = 'F'");
    o.colonnes = ColonnesExercice();
    o.tailleBoutons = {100, 34};
    o.tabulationValider = true;
    return o;
}
} // namespace

TFrmSelExercice::TFrmSelExercice(QWidget* parent) : TFrmChoixLigne(options(), parent) {}

bool SelectExercice(int& id, QDate& debut, QDate& fin) {
    auto frm = std::make_unique<TFrmSelExercice>();
    frm->exec();
    // "Valider" on an empty list chooses nothing.
    if (!frm->Choisie())
        return false;
    // The values come from the query's current row, so they are read while the dialog still
    // exists.
    id = frm->QrSelect->FieldByName(QStringLiteral("ID")).AsInteger();
    debut = frm->QrSelect->FieldByName(QStringLiteral("DT_DEB_EX")).AsDate();
    fin = frm->QrSelect->FieldByName(QStringLiteral("DT_FIN_EX")).AsDate();
    return true;
}
