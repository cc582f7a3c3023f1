#include "sales/ui/FSelectionDateFactAC.h"

#include "common/ui/PlannerDatePicker.h"
#include "sales/core/DateDocument.h"

namespace {
TDialogueSaisie::Options optionsDateAcompte() {
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmSelectionDateFactAC");
    o.titre = QStringLiteral("Sélection de la date");
    o.entete = QStringLiteral("Sélection <B>de la date de la facture d'acompte</B><P align=\"center\"></P>");
    o.libelle = QStringLiteral("Date de la facture d'acompte");
    o.nomEntete = "LblSelection";
    o.nomLibelle = "LblDateFact";
    o.bulleValider = QStringLiteral("Valider la date de la facture d'acompte");
    return o;
}
} // namespace

TFrmSelectionDateFactAC::TFrmSelectionDateFactAC(QWidget* parent)
    : TDialogueSaisie(optionsDateAcompte(), parent) {
    EdDateDebut = ChampDate(QStringLiteral("Sélectionner la date de la facture d'acompte"));
    PlacerChamp(EdDateDebut);
}

Controle TFrmSelectionDateFactAC::Verifier() {
    const std::optional<QDate> date = DateSaisie(EdDateDebut);
    if (Controle echec = ControleDateAcompte(date))
        return echec;
    date_ = *date;
    return std::nullopt;
}

std::optional<QDate> SelectDateFactAC(const QString&, QWidget* parent) {
    TFrmSelectionDateFactAC fenetre(parent);
    if (fenetre.exec() != QDialog::Accepted)
        return std::nullopt;
    return fenetre.Date();
}
