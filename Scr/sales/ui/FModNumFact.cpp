/*
 * Replaces the number of an existing document through a dialog showing the current number above
 * the new one. ModifNumFact runs it, and Verifier does the work: it checks the text, renumbers in
 * the database and lets the dialog close only when both succeed. The renumbering is therefore
 * already done when exec returns.
 */
#include "sales/ui/FModNumFact.h"

#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "platform/data/DbTypes.h"
#include "sales/core/NumeroDocument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Built by a free function because the base class needs its options before the dialog's own
// members exist.
TDialogueSaisie::Options optionsModNumFact(const QString& type) {
    const TextesModifNumero t = TextesModifNumFact(type);
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmModNumFact");
    o.titre = t.titre;
    o.entete = t.entete;
    o.libelle = QStringLiteral("Nouveau numéro");
    o.bulleValider = QStringLiteral("Valider le nouveau numéro");
    o.bulleAnnuler = QStringLiteral("Annuler");
    o.annuler = true;
    o.caseFermeture = true;
    return o;
}
} // namespace

TFrmModNumFact::TFrmModNumFact(const QString& type, const QString& numeroActuel, QWidget* parent)
    : TDialogueSaisie(optionsModNumFact(type), parent), type_(type), ancien_(numeroActuel) {
    EdAncCode = new QLabel(numeroActuel, this);
    EdAncCode->setObjectName(QStringLiteral("EdAncCode"));
    EdAncCode->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EdNumFact = ChampTexte("EdNumFact", 15, QStringLiteral("Saisir le nouveau numéro"));
    // The current number above the new one, in the field's place.
    auto* champs = new QWidget(this);
    auto* v = new QVBoxLayout(champs);
    v->setContentsMargins(0, 0, 0, 0);
    auto* actuel = new QHBoxLayout;
    actuel->addWidget(new QLabel(QStringLiteral("Numéro actuel"), champs));
    actuel->addWidget(EdAncCode, 1);
    v->addLayout(actuel);
    v->addWidget(EdNumFact);
    EdNumFact->setParent(champs);
    PlacerChamp(champs);
    // Focus given to the dialog or to the container ends up in the field for the new number.
    setFocusProxy(EdNumFact);
    champs->setFocusProxy(EdNumFact);
}

Controle TFrmModNumFact::Verifier() {
    const QString nouveau = EdNumFact->text().trimmed();
    // A refusal by the check returns before the database is asked to change anything.
    if (Controle echec = ControleNouveauNumero(type_, nouveau))
        return echec;
    // The procedure's own refusal (a number taken meanwhile) keeps the dialog open.
    QString message;
    try {
        message = RenumeroterDocument(type_, ancien_, nouveau);
    } catch (const EDatabaseError& e) {
        return Refus(e.message(), {}, kEdNumFact);
    }
    // Kept only after the renumbering has succeeded, so NouveauNumero stays empty after a refusal.
    nouveau_ = nouveau;
    MessageDlgInfo(message);
    return std::nullopt;
}

std::optional<QString> ModifNumFact(const QString& type, const QString& numeroActuel, QWidget* parent) {
    TFrmModNumFact fenetre(type, numeroActuel, parent);
    if (fenetre.exec() != QDialog::Accepted)
        return std::nullopt;
    // The number returned is the trimmed one that was written, not the raw text of the field.
    return fenetre.NouveauNumero();
}
