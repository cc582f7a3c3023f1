/*
 * Asks for a document number and returns it trimmed. Verifier checks the text against the document
 * type and the programme, and keeps it only if accepted; SaisieNumFact reads it once the dialog
 * has closed.
 */
#include "sales/ui/FNumFact.h"

#include "common/ui/AdvEdit.h"
#include "sales/core/NumeroDocument.h"

namespace {
TDialogueSaisie::Options optionsNumFact(const QString& type, Programme programme) {
    const TextesSaisieNumero t = TextesSaisieNumFact(type, programme);
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmNumFact");
    o.titre = t.titre;
    o.entete = t.entete;
    // Other programmes keep the default label of the options.
    if (programme == Programme::BrevalisSAP)
        o.libelle = QStringLiteral("Numéro *");
    o.bulleValider = QStringLiteral("Valider la modification du N° de facture");
    return o;
}
} // namespace

TFrmNumFact::TFrmNumFact(const QString& type, Programme programme, QWidget* parent)
    : TDialogueSaisie(optionsNumFact(type, programme), parent), type_(type), programme_(programme) {
    EdNumFact = ChampTexte("EdNumFact", 15, QStringLiteral("Saisir le Numéro"));
    PlacerChamp(EdNumFact);
}

Controle TFrmNumFact::Verifier() {
    const QString numero = EdNumFact->text().trimmed();
    if (Controle echec = ControleNumeroSaisi(type_, numero, programme_))
        return echec;
    // Stored for Numero, so the caller gets exactly the text that passed the check.
    numero_ = numero;
    return std::nullopt;
}

QString SaisieNumFact(const QString& type, QWidget* parent, Programme programme) {
    TFrmNumFact fenetre(type, programme, parent);
    // An empty string tells the caller that the dialog was not accepted.
    return fenetre.exec() == QDialog::Accepted ? fenetre.Numero() : QString();
}
