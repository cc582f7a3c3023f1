#include "sales/ui/FSelDateAccept.h"

#include "common/ui/PlannerDatePicker.h"
#include "sales/core/DateDocument.h"

namespace {
TDialogueSaisie::Options optionsDateAccept(const QString& type) {
    const TextesDateDocument t = TextesSelectDateAccept(type);
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmSelDateAccept");
    o.titre = QStringLiteral("Sélection de la date");
    o.entete = t.entete;
    o.libelle = t.libelle.isEmpty() ? QStringLiteral("Date") : t.libelle;
    o.nomEntete = "LblEntete";
    o.nomLibelle = "LblDate";
    o.bulleValider = QStringLiteral("Valider la date");
    o.bulleAnnuler = QStringLiteral("Annuler");
    o.annuler = true;
    o.caseFermeture = true;
    o.largeur = 480;
    return o;
}
} // namespace

TFrmSelDateAccept::TFrmSelDateAccept(const QString& type, QWidget* parent)
    : TDialogueSaisie(optionsDateAccept(type), parent), type_(type) {
    EdDateDebut = ChampDate(QStringLiteral("Sélectionner la date"));
    PlacerChamp(EdDateDebut);
}

Controle TFrmSelDateAccept::Verifier() {
    const std::optional<QDate> date = DateSaisie(EdDateDebut);
    if (Controle echec = ControleDateAcceptation(type_, date))
        return echec;
    date_ = *date;
    return std::nullopt;
}

std::optional<QDate> SelectDateAccept(const QString& type, QWidget* parent) {
    TFrmSelDateAccept fenetre(type, parent);
    if (fenetre.exec() != QDialog::Accepted)
        return std::nullopt;
    return fenetre.Date();
}
