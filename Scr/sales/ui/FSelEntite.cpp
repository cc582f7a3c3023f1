#include "sales/ui/FSelEntite.h"

#include "common/core/QrSigma.h"

#include <memory>

namespace {
TFrmChoixLigne::Options optionsEntite() {
    TFrmChoixLigne::Options o;
    o.nom = QStringLiteral("FrmSelEntite");
    o.titre = QStringLiteral("Sélectionner l'entité");
    o.taille = {460, 340};
    o.sql = QStringLiteral("SELECT ENTITE_RAISOC FROM ENTITE ORDER BY ENTITE_RAISOC");
    o.colonnes = {{QStringLiteral("ENTITE_RAISOC"), QStringLiteral("Entité"), {}, 400}};
    o.tailleBoutons = {100, 34};
    o.tabulationValider = true;
    return o;
}
} // namespace

TFrmSelEntite::TFrmSelEntite(QWidget* parent) : TFrmChoixLigne(optionsEntite(), parent) {}

std::optional<QString> SelectEntite(QWidget* parent) {
    auto frm = std::make_unique<TFrmSelEntite>(parent);
    frm->exec();
    // "Valider" on an empty list chooses nothing: the callers keep their entity.
    if (!frm->Choisie())
        return std::nullopt;
    return frm->QrSelect->FieldByName(QStringLiteral("ENTITE_RAISOC")).AsString();
}
