/*
 * Asks for the date of a copied document in a small modal dialog whose words depend on the
 * document type. The type code picks one set of texts, from which the base dialog's options are
 * built before the window exists; the code is also kept in type_ to word a refusal later.
 * SelectDateFactDuplication runs the dialog and hands back the date that Verifier stored, or
 * nothing when it is not accepted.
 */
#include "sales/ui/FSelectionDateFactDuplication.h"

#include "common/ui/PlannerDatePicker.h"

namespace {

struct TextesDuplication {
    const char* quoi;
    const char* libelle;
    const char* refus;
};

// "DV" gives the quote texts and "BC" the order texts; any other code, an empty one included,
// falls through to the invoice texts.
TextesDuplication textesDuplication(const QString& type) {
    if (type == QLatin1String("DV"))
        return {"du devis", "Date du devis",
                "La date du devis est obligatoire, veuillez vérifier votre saisie"};
    if (type == QLatin1String("BC"))
        return {"du bon de commande", "Date du BdC",
                "La date du bon de commande est obligatoire, veuillez vérifier votre saisie"};
    return {"de la facture", "Date de la facture",
            "La date de facture est obligatoire, veuillez vérifier votre saisie"};
}

TDialogueSaisie::Options optionsDuplication(const QString& type) {
    const TextesDuplication t = textesDuplication(type);
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmSelectionDateFactDuplication");
    o.titre = QStringLiteral("Sélection de la date");
    o.entete = QStringLiteral("Sélection <B>de la date %1</B><P align=\"center\"></P>")
                   .arg(QString::fromUtf8(t.quoi));
    o.libelle = QString::fromUtf8(t.libelle);
    o.nomEntete = "LblSelection";
    o.nomLibelle = "LblDateFact";
    o.bulleValider = QStringLiteral("Valider la sélection de la date");
    o.bulleAnnuler = QStringLiteral("Annuler");
    o.annuler = true;
    return o;
}

} // namespace

TFrmSelectionDateFactDuplication::TFrmSelectionDateFactDuplication(const QString& type, QWidget* parent)
    : TDialogueSaisie(optionsDuplication(type), parent), type_(type) {
    EdDateDebut = ChampDate(QStringLiteral("Sélectionner la date"));
    PlacerChamp(EdDateDebut);
}

Controle TFrmSelectionDateFactDuplication::Verifier() {
    const std::optional<QDate> date = DateSaisie(EdDateDebut);
    if (!date)
        return Refus(QString::fromUtf8(textesDuplication(type_).refus), {}, QStringLiteral("EdDateDebut"));
    // Reached only when the field gave a date, so a refusal leaves date_ as it was.
    date_ = *date;
    return std::nullopt;
}

std::optional<QDate> SelectDateFactDuplication(const QString& type, QWidget* parent) {
    TFrmSelectionDateFactDuplication fenetre(type, parent);
    if (fenetre.exec() != QDialog::Accepted)
        return std::nullopt;
    return fenetre.Date();
}
