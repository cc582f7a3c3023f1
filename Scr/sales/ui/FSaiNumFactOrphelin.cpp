/*
 * Asks for an invoice number in a one-field modal dialog and returns it trimmed, or an empty text
 * when the dialog is not accepted.
 */
#include "sales/ui/FSaiNumFactOrphelin.h"

#include "common/ui/AdvEdit.h"
#include "sales/core/NumeroDocument.h"

namespace {
TDialogueSaisie::Options optionsOrphelin() {
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmSaiNumFactOrphelin");
    o.titre = QStringLiteral("Saisir le N° de la facture");
    o.entete = QStringLiteral("Saisir le numéro <B>de la facture</B>");
    o.bulleValider = QStringLiteral("Valider le numéro de la facture");
    return o;
}
} // namespace

TFrmSaiNumFactOrphelin::TFrmSaiNumFactOrphelin(QWidget* parent) : TDialogueSaisie(optionsOrphelin(), parent) {
    EdNumFact =
        ChampTexte("EdNumFact", 15, QStringLiteral("Saisir le N° de la facture (15 caractères maximum)"));
    PlacerChamp(EdNumFact);
}

// The check receives the text as typed; once it passes, the trimmed text is kept, so " F12 " gives
// "F12". An empty optional means accepted.
Controle TFrmSaiNumFactOrphelin::Verifier() {
    if (Controle echec = ControleNumeroOrphelin(EdNumFact->text()))
        return echec;
    numero_ = EdNumFact->text().trimmed();
    return std::nullopt;
}

QString SaisieNumFactOrphelin(QWidget* parent) {
    TFrmSaiNumFactOrphelin fenetre(parent);
    return fenetre.exec() == QDialog::Accepted ? fenetre.Numero() : QString();
}
