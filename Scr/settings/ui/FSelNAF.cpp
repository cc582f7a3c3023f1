/*
 * Runs a modal choice over the CODE_NAF rows, configured by a fixed set of options, and hands the
 * chosen code and label back through the caller's two strings.
 */
#include "settings/ui/FSelNAF.h"

#include "common/core/QrSigma.h"

#include <memory>

namespace {
TFrmChoixLigne::Options options() {
    TFrmChoixLigne::Options o;
    o.nom = QStringLiteral("FrmSelNAF");
    o.titre = QStringLiteral("Sélectionner le code NAF");
    o.taille = {956, 562};
    o.sql = QStringLiteral("SELECT CODE, LIBELLE FROM CODE_NAF");
    // The label takes what the window gives beyond the designed widths.
    o.colonnes = {{QStringLiteral("CODE"), QStringLiteral("NAF"), {}, 121},
                  {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 732}};
    o.tailleNavigation = {};
    return o;
}
} // namespace

TFrmSelNAF::TFrmSelNAF(QWidget* parent) : TFrmChoixLigne(options(), parent) {}

// Returns false on cancel, leaving both strings as the caller passed them.
bool RechercheCodeNAF(QString& code, QString& libelle) {
    auto frm = std::make_unique<TFrmSelNAF>();
    if (frm->exec() != QDialog::Accepted)
        return false;
    // Accepting without a chosen row still returns true but empties both strings, so true alone
    // does not mean a code was found.
    const bool ligne = frm->Choisie();
    code = ligne ? frm->QrSelect->FieldByName(QStringLiteral("CODE")).AsString() : QString();
    libelle = ligne ? frm->QrSelect->FieldByName(QStringLiteral("LIBELLE")).AsString() : QString();
    return true;
}
