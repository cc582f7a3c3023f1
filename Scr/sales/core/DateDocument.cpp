#include "sales/core/DateDocument.h"

namespace {
QString texteDate(const char* texte) {
    return QString::fromUtf8(texte);
}

const QString kFinEntete = QStringLiteral("<P align=\"center\"></P>");

struct TexteDate {
    const char* type;
    const char* enteteME;
    const char* enteteSAP;
    const char* libelle;
    const char* obligatoire;
};
const TexteDate kDatesDocument[] = {
    {"FA", "Sélection <B>de la date de la facture</B>", "Sélection de la date de la facture",
     "Date de la facture", "La date de facture est obligatoire, veuillez vérifier votre saisie"},
    {"DV", "Sélection <B>de la date du devis</B>", "Sélection de la date du devis", "Date du devis",
     "La date du devis est obligatoire, veuillez vérifier votre saisie"},
    {"AV", "Sélection <B>de la date de l'avoir</B>", "Sélection de la date de l'avoir", "Date de l'avoir",
     "La date de l'avoir est obligatoire, veuillez vérifier votre saisie"},
    {"AA", "Sélection <B>de la date de l'avoir d'acompte</B>", "Sélection de la date de l'avoir d'acompte",
     "Date de l'avoir", "La date de l'avoir est obligatoire, veuillez vérifier votre saisie"},
    {"AC", "Sélection <B>de la date de l'acompte</B>", "Sélection de la date de l'acompte",
     "Date de l'acompte", "La date de l'acompte est obligatoire, veuillez vérifier votre saisie"},
    {"BC", "Sélection <B>de la date du bon de commande</B>", "Sélection de la date du bon de commande",
     "Date du BdC", "La date du bon de commande est obligatoire, veuillez vérifier votre saisie"},
};

const TexteDate kDatesAcceptation[] = {
    {"DV", "Sélection de la date <B>d'acceptation du devis</B>", nullptr, "Date d'acceptation du devis",
     "La date d'acceptation du devis est obligatoire, veuillez vérifier votre saisie"},
    {"BC", "Sélection de la date <B>d'acceptation du bon de commande</B>", nullptr,
     "Date d'acceptation du BdC",
     "La date d'acceptation du bon de commande est obligatoire, veuillez vérifier votre saisie"},
    {"CF", "Sélection de la date <B>d'envoi du bon de commande fournisseur</B>", nullptr,
     "Date d'envoi du BdC au fournisseur",
     "La date d'envoi du bon de commande fournisseur est obligatoire, veuillez vérifier votre saisie"},
    {"RT", "Sélection de la date <B>de réception des articles du bon de commande fournisseur</B>", nullptr,
     "Date de réception des articles du BdC fournisseur",
     "La date de réception des articles de la commande fournisseur est obligatoire, veuillez vérifier votre "
     "saisie"},
};

template <std::size_t N> const TexteDate* chercher(const TexteDate (&table)[N], const QString& type) {
    for (const TexteDate& t : table)
        if (type == QLatin1String(t.type))
            return &t;
    return nullptr;
}

QString jour(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

TextesDateDocument TextesSelectDateFact(const QString& type, Programme programme) {
    const TexteDate* t = chercher(kDatesDocument, type);
    if (!t)
        return {};
    if (programme == Programme::BrevalisSAP)
        return {texteDate(t->enteteSAP), texteDate(t->libelle)};
    return {texteDate(t->enteteME) + kFinEntete, texteDate(t->libelle)};
}

Controle ControleDateDocument(const QString& type, const std::optional<QDate>& date,
                              const QDate& debutExercice, const QDate& finExercice) {
    if (!date || !date->isValid()) {
        // A type without message has nothing to tell: the dialog simply stays open.
        const TexteDate* t = chercher(kDatesDocument, type);
        return Refus(t ? QStringList{texteDate(t->obligatoire)} : QStringList{}, {}, kEdDateDebut);
    }
    if (type == QLatin1String("FA") && (*date < debutExercice || *date > finExercice))
        return Refus(texteDate("La date de la facture doit être comprise entre le ") + jour(debutExercice) +
                         texteDate(" et le ") + jour(finExercice) +
                         texteDate(" veuillez vérifier votre saisie"),
                     {}, kEdDateDebut);
    return std::nullopt;
}

Controle ControleDateAcompte(const std::optional<QDate>& date) {
    if (!date || !date->isValid())
        return Refus(texteDate("La date de l'acompte est obligatoire, veuillez vérifier votre saisie"), {},
                     kEdDateDebut);
    return std::nullopt;
}

TextesDateDocument TextesSelectDateAccept(const QString& type) {
    const TexteDate* t = chercher(kDatesAcceptation, type);
    if (!t)
        return {};
    return {texteDate(t->enteteME) + kFinEntete, texteDate(t->libelle)};
}

Controle ControleDateAcceptation(const QString& type, const std::optional<QDate>& date) {
    if (date && date->isValid())
        return std::nullopt;
    const TexteDate* t = chercher(kDatesAcceptation, type);
    return Refus(t ? QStringList{texteDate(t->obligatoire)} : QStringList{}, {}, kEdDateDebut);
}
