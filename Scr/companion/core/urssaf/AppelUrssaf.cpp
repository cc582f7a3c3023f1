#include "companion/core/urssaf/AppelUrssaf.h"

#include "common/core/LogTaches.h"
#include "companion/core/urssaf/ReglagesUrssaf.h"
#include "platform/core/DatePicture.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"

#include <QHash>

JetonOperation::JetonOperation(QString valeur, std::function<QString()> renouveler)
    : valeur_(std::move(valeur)), renouveler_(std::move(renouveler)) {}

bool JetonOperation::Renouveler() {
    if (!renouveler_)
        return false;
    const QString nouveau = renouveler_();
    renouveler_ = nullptr;
    if (nouveau.startsWith(QLatin1String("Erreur")))
        return false;
    valeur_ = nouveau;
    return true;
}

namespace appel_urssaf {

namespace {

QByteArray entete(const char* nom, const char* valeur) {
    return QByteArray(nom) + ": " + valeur;
}

// The explanation lines of the known codes; `quotes` false for the lines written as they stand.
struct Explication {
    QStringList lignes;
    bool inscription = false, paiement = false;
    bool pointFinalInscription = false; // the registration reader ends the second line with "."
    bool entreGuillemets = true;
};

const QHash<QString, Explication>& Explications() {
    static const QHash<QString, Explication> table = [] {
        QHash<QString, Explication> t;
        const auto paiement = [&t](const char* code, QStringList lignes) {
            t.insert(QLatin1String(code), {std::move(lignes), false, true, false, true});
        };
        paiement("ERR_DATE_FUTUR",
                 {QStringLiteral("La date de début et/ou de fin de la période d'emploi sont dans le futur, "
                                 "veuillez corriger votre facture")});
        paiement("ERR_DATE_PAIEMENT_AVANT_EXP",
                 {QStringLiteral(
                     "La date de début et/ou de fin de la période d'emploi sont antérieures à la date "
                     "de début de la mise en production (14 juin 2022), veuillez corriger votre facture")});
        const QStringList moisUnique = {QStringLiteral(
            "La date de début et/ou de fin de la période d'emploi sont sur 2 mois calendaires, les "
            "dates de prestation doivent être sur le même mois), veuillez corriger votre facture")};
        // The spelling of the older documentation and the published one.
        paiement("ERR_PERIODE_EMPLOI_MOINS_NON_UNIQUE", moisUnique);
        paiement("ERR_PERIODE_EMPLOI_MOIS_NON_UNIQUE", moisUnique);
        paiement(
            "ERR_TOTAL_PRESTATIONS",
            {QStringLiteral("Sélectionnez votre demande de paiement, cliquez sur le bouton \"Modifier\" puis "
                            "dans le détail de la demande, cliquez sur le bouton \"Rafraichir\". Terniner en "
                            "cliquant sur le bouton \"Enregistrer\" puis transmettez à nouveau la demande de "
                            "paiement")});
        paiement(
            "ERR_CODE_NATURE",
            {QStringLiteral("L'absence du code nature indique que vous n'avez pas paramétré vos prestations "
                            "dans l'application comme étant des prestations de services à la personne.")});
        paiement(
            "ERR_PARTICULIER_INCONNU",
            {QStringLiteral("Votre client n'a pas activé son compte ou l'activation n'a pas encore été prise "
                            "en compte par l'Urssaf")});
        paiement(
            "ERR_LIEN_PARTICULIER_PRESTATAIRE",
            {QStringLiteral("Les dates de prestations indiquées dans la facture sont antérieures à la date "
                            "d'activation du compte de votre client,veuillez corriger votre facture.")});
        const auto deux = [&t](const char* code, QStringList lignes) {
            t.insert(QLatin1String(code), {std::move(lignes), true, true, true, true});
        };
        deux("ERR_DGFIP_R2P_INCONNU",
             {QStringLiteral(
                  "Les données saisies \"Civilité\", \"Nom de naissance\", \"Nom d'usage\", \"Prénom(s)\", "
                  "\"Date de naissance\", \"Pays de naissance\" et \"Commune de naissance\" n'ont pas permis "
                  "aux services fiscaux d'identifier votre client particulier."),
              QStringLiteral(
                  "Vérifier les données avec votre client ou demander lui de contacter son centre des "
                  "impôts afin qu'il puisse vous indiquer les éléments par lesquels il est connu de "
                  "l'administration fiscale")});
        const QStringList impotPart = {
            QStringLiteral(
                "Aucune période taxée n'est retournée pour votre client après appel à l'API DGFiP "
                "\"ImpotPart\". Votre client ne peut pas avoir accès à l'avance immédiate de crédit "
                "d'impôt pour la période."),
            QStringLiteral(
                "Rééssayer d'inscrire votre client après le 1er août de cette année ou après le 1er "
                "janvier de l'année prochaine")};
        deux("ERR_DGFIP_IMPOPART_INCONNU", impotPart);
        deux("ERR_DGFIP_IMPOTPART_INCONNU", impotPart);
        const QString contact = QStringLiteral("Vérifiez avec votre client si le numéro de téléphone ou le "
                                               "mail n'ont pas déjà été utilisé pour une "
                                               "autre inscription au service de l'avance immédiate");
        t.insert(QStringLiteral("ERR_CONTACT"), {{contact}, true, true, false, true});
        t.insert(QStringLiteral("ERR_APPEL_BACO"), {{contact}, true, false, false, true});
        t.insert(QStringLiteral("ERR_APPEL_BACB"),
                 {{QStringLiteral(
                      "Vérifiez que l'IBAN et le BIC saisis correspondent à ce qui vous a été fourni par "
                      "votre client. Si votre client vous a fourni son IBAN/BIC de manière manuscrite, "
                      "demandez=lui de vous fournir un IBAN/BIC émis par sa banque")},
                  true,
                  false,
                  false,
                  true});
        t.insert(
            QStringLiteral("ERR_FACTURE_DOUBLON"),
            {{QStringLiteral(
                  "Cette erreur se produit lorsque lors de la première transmission de la facture, "
                  "l'API Tiers de prestation n'a pas fourni à l'application l'identifiant de la "
                  "demande de paiement"),
              QStringLiteral(
                  "Cependant, votre facture a été correctement envoyée à votre client particulier. "
                  "L'API Tiers de prestation permet dans sa version de juillet 2023 permet de "
                  "récupérer l'identifiant de la demande de paiement sur la base du numéro de "
                  "facture."),
              QStringLiteral("Votre facture a été mise à jour avec l'identifiant de la demande récupérée "
                             "auprès l'Urssaf.")},
             false,
             true,
             false,
             false});
        return t;
    }();
    return table;
}

QString membreJson(const Json& erreur, const char* membre) {
    if (!erreur.is_object() || !erreur.contains(membre))
        return QStringLiteral("null");
    return json_urssaf::TexteJson(erreur.at(membre));
}

} // namespace

QList<QByteArray> EntetesInscription() {
    return {entete("Content-Type", "application/json"), entete("Accept", "application/json")};
}

QList<QByteArray> EntetesEnvoiDemande() {
    return {entete("Accept", "application/json"), entete("Content-Type", "application/json"),
            entete("Accept-Charset", kAcceptCharset)};
}

QList<QByteArray> EntetesRecherche() {
    return {entete("Content-Type", "application/json"), entete("Accept", kAcceptLarge),
            entete("Accept-Charset", kAcceptCharset)};
}

QList<QByteArray> EntetesInsee() {
    return {entete("Accept", "application/json")};
}

ReponseUrssaf Appeler(const ReglagesUrssaf& reglages, const QByteArray& methode, const QString& url,
                      JetonOperation& jeton, const QList<QByteArray>& entetes, const QByteArray& corps) {
    for (;;) {
        HttpsClient::Request q;
        q.method = methode;
        q.url = url;
        q.headers = {"Authorization: Bearer " + jeton.Valeur().toUtf8()};
        q.headers += entetes;
        q.body = corps;
        const HttpsClient::Response r = HttpsClient::exchange(q, reglages.connexion);
        if (r.status == 401 && jeton.Renouveler())
            continue;
        return {r.status, QString::fromUtf8(r.reason), r.body};
    }
}

QString MessageSecurite(long statut, const QString& action, bool prefixeSecurite) {
    return (prefixeSecurite ? QStringLiteral("Le service API Urssaf indique une erreur de sécurité : ")
                            : QStringLiteral("Le service API Urssaf indique une erreur : ")) +
           QString::number(statut) + QStringLiteral(" - erreur de sécurité, vous n'êtes pas autorisé à ") +
           action + QStringLiteral(", si le problème persiste contactez l'Urssaf");
}

QString Message429() {
    return QStringLiteral("Le service API Urssaf indique une erreur : 429 - trop de connexions, veuillez "
                          "réessayer ultérieurement");
}

QString MessageIllisible() {
    return QStringLiteral(
        "La réponse de l'API Tiers de prestation est illisible, veuillez réessayer ultérieurement");
}

QString MessageTransport(bool delaiDepasse) {
    return delaiDepasse
               ? QStringLiteral("L'API Tiers de prestation n'a pas répondu dans le délai imparti, "
                                "veuillez réessayer ultérieurement")
               : QStringLiteral("Connexion impossible à l'API Tiers de prestation, veuillez vérifier "
                                "votre connexion internet");
}

QString NouveauJournal(const char* tache) {
    return NomLogTache(QLatin1String(tache));
}

void EnTeteJournal(const QString& fichier, const QString& titre) {
    const QString tirets(75, QLatin1Char('-'));
    LogLineArticle(fichier, tirets);
    LogLineArticle(fichier,
                   core::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Clock::now()) + titre);
    LogLineArticle(fichier, tirets);
}

QString JournaliserErreur(const QString& fichier, const Json& erreur, Lecteur lecteur) {
    const QString code = membreJson(erreur, "code");
    LogLineArticle(fichier, code);
    LogLineArticle(fichier, membreJson(erreur, "message"));
    LogLineArticle(fichier, membreJson(erreur, "description"));
    const QString nu = QString(code).remove(QLatin1Char('"'));
    const auto it = Explications().constFind(nu);
    if (it == Explications().constEnd())
        return nu;
    const bool inscription = lecteur == Lecteur::Inscription;
    if (inscription ? !it->inscription : !it->paiement)
        return nu;
    for (qsizetype i = 0; i < it->lignes.size(); ++i) {
        QString ligne = it->lignes.at(i);
        if (inscription && it->pointFinalInscription && i == 1)
            ligne += QLatin1Char('.');
        LogLineArticle(fichier, it->entreGuillemets ? QLatin1Char('"') + ligne + QLatin1Char('"') : ligne);
    }
    return nu;
}

} // namespace appel_urssaf
