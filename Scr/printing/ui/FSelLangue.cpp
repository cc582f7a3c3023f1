/*
 * Sets up the generic row chooser as the language dialog: slOptions supplies its query, columns
 * and sizes, and the constructor renames and captions the inherited buttons. SelectLangue runs it
 * modally and reads the chosen row.
 */
#include "printing/ui/FSelLangue.h"

#include "common/core/QrSigma.h"

#include <QPushButton>
#include <memory>

namespace {
TFrmChoixLigne::Options slOptions() {
    TFrmChoixLigne::Options o;
    o.nom = QStringLiteral("FrmSelLangue");
    o.titre = QStringLiteral("Choix de la langue");
    o.taille = {416, 327};
    o.sql = QStringLiteral("SELECT CODE_LANG, LIBELLE_LANG FROM LANGUAGE");
    o.colonnes = {{QStringLiteral("CODE_LANG"), QStringLiteral("Code"), {}, 54},
                  {QStringLiteral("LIBELLE_LANG"), QStringLiteral("Libellé"), {}, 260}};
    o.tailleBoutons = {100, 34};
    o.tabulationValider = true;
    return o;
}
} // namespace

TFrmSelLangue::TFrmSelLangue(QWidget* parent) : TFrmChoixLigne(slOptions(), parent), BtnOk(BtnValider) {
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setToolTip(QStringLiteral("Valider votre sélection"));
    BtnAnnuler->setToolTip(QStringLiteral("Annuler"));
    const std::array<QString, 4> bulles = BoutonsNavigation::BullesEnregistrement();
    const std::array<QPushButton*, 4> boutons = Navigation.Boutons();
    // Tooltip i goes to button i, so both arrays must keep the same order.
    for (size_t i = 0; i < boutons.size(); ++i)
        boutons[i]->setToolTip(bulles[i]);
}

bool SelectLangue(QString& codeLangue) {
    auto frm = std::make_unique<TFrmSelLangue>();
    frm->exec();
    if (!frm->Choisie())
        return false;
    // The chosen row is the query's current one, read while frm still exists; codeLangue is
    // written at no earlier point.
    codeLangue = frm->QrSelect->FieldByName(QStringLiteral("CODE_LANG")).AsString();
    return true;
}
