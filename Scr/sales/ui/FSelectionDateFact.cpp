#include "sales/ui/FSelectionDateFact.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/PlannerDatePicker.h"
#include "sales/core/DateDocument.h"

namespace {
TDialogueSaisie::Options optionsDateFact(const QString& type, Programme programme) {
    const TextesDateDocument t = TextesSelectDateFact(type, programme);
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmSelectionDateFact");
    o.titre = QStringLiteral("Sélection de la date");
    o.entete = t.entete;
    o.libelle = t.libelle.isEmpty() ? QStringLiteral("Date") : t.libelle;
    o.nomEntete = "LblSelection";
    o.nomLibelle = "LblDateFact";
    o.bulleValider = QStringLiteral("Valider la sélection de la date");
    o.bulleAnnuler = QStringLiteral("Annuler");
    o.annuler = true;
    return o;
}
} // namespace

TFrmSelectionDateFact::TFrmSelectionDateFact(const QString& type, Programme programme, QWidget* parent)
    : TDialogueSaisie(optionsDateFact(type, programme), parent), type_(type) {
    EdDateDebut = ChampDate(QStringLiteral("Sélectionner la date"));
    PlacerChamp(EdDateDebut);
}

Controle TFrmSelectionDateFact::Verifier() {
    const std::optional<QDate> date = DateSaisie(EdDateDebut);
    if (Controle echec = ControleDateDocument(type_, date, WDtDebEx, WDtFinEx))
        return echec;
    date_ = *date;
    return std::nullopt;
}

std::optional<QDate> SelectDateFact(const QString& type, QWidget* parent, Programme programme) {
    TFrmSelectionDateFact fenetre(type, programme, parent);
    if (fenetre.exec() != QDialog::Accepted)
        return std::nullopt;
    return fenetre.Date();
}
