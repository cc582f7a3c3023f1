/*
 * Asks the URSSAF for the state of payment requests, by period and identifiers or by invoice
 * number, and applies the answer to the database. Both searches post to the same address and give
 * a readable 200 answer to ReadJSONOP, which stores the statuses in one batch and then carries out
 * the cancellations and payments they imply. The period search consumes a work list made by
 * CreerListeIdDP, at most ten rows at a time, so a longer list takes several calls.
 */
#include "companion/core/urssaf/ModuleUrssaf.h"
#include "companion/core/urssaf/UClasses.h"

#include "platform/data/ClientDataSet.h"

#include "common/core/LogTaches.h"
#include "common/core/MessageDlg.h"
#include "common/core/ServicesSysteme.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbTypes.h"
#include "platform/os/Clock.h"

#include <exception>
#include <optional>

using namespace appel_urssaf;
using json_urssaf::Analyser;
using json_urssaf::TexteCompact;
using json_urssaf::TexteIndente;
using json_urssaf::Valeur;
using json_urssaf::ValeurSansGuillemets;

namespace {

const QString kActionSuivi = QStringLiteral("faire une demande de suivi de vos demandes de paiement");
const QString kTitreSuivi =
    QStringLiteral("Erreur(s) rencontrée(s) lors de l'obtention du statut des demandes de paiement");

// Lets the caller read nested members without testing each level: a missing, null or non-object
// member gives an empty object, as "infoRejet": null does. The static object matters because a
// reference is returned; a local one would be gone by then. The result is valid as long as o is.
const Json& membreObjet(const Json& o, const char* nom) {
    static const Json vide = Json::object();
    if (!o.is_object())
        return vide;
    const auto it = o.find(nom);
    return it != o.end() && it->is_object() ? *it : vide;
}

} // namespace

// TRAITE must be set to "F" when a row is added: ObtenirDdePaiement passes over rows holding
// anything else.
void CreerListeIdDP(TClientDataSet& cds) {
    cds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftString, 50);
    cds.FieldDefs().Add(QStringLiteral("TRAITE"), TFieldType::ftString, 1);
    cds.CreateDataSet();
}

// Without trace, the search covers the next untreated identifiers of cdsIdDP. With trace, the list
// is neither read nor marked and no identifier is given to the message.
void TClientUrssaf::ObtenirDdePaiement(JetonOperation& jeton, const QDate& debut, const QDate& fin,
                                       bool trace, TDataSet& cdsIdDP) {
    if (processExists(QStringLiteral("Brevalis_ME.exe")))
        Refuser(QStringLiteral("Vous devez fermer l'application de gestion avant de lancer la mise à jour du "
                               "statut des demandes de paiement"));
    const QString fichier = NouveauJournal(NomsLogTaches::SearchDemandes);
    QStringList ids;
    if (!trace) {
        cdsIdDP.First();
        // Each call starts again from the first row and relies on TRAITE to skip what was already
        // taken. With 23 rows at "F", three calls take 10, 10 and 3.
        while (!cdsIdDP.Eof() && ids.size() < 10) {
            if (cdsIdDP.FieldByName(QStringLiteral("TRAITE")).AsString() == QLatin1String("F")) {
                ids << cdsIdDP.FieldByName(QStringLiteral("ID")).AsString();
                // Marked before the request is sent, so the next call moves on to other rows even
                // when this one ends in EAbort.
                cdsIdDP.Edit();
                cdsIdDP.FieldByName(QStringLiteral("TRAITE")).SetAsString(QStringLiteral("T"));
                cdsIdDP.Post();
            }
            cdsIdDP.Next();
        }
    }
    const Json message = MessageRecherchePeriode(debut, fin, ids, trace);
    // The same indented text is logged and sent, so the log shows the body exactly as posted.
    const QString indente = TexteIndente(message);
    LogLineArticle(fichier, indente);
    const ReponseUrssaf r = AppelerSinonRefuser(
        jeton, "POST", [this] { return reglages_.UrlApi(chemins_urssaf::Rechercher); }, EntetesRecherche(),
        indente.toUtf8());
    if (trace)
        LogLineArticle(fichier, TexteCompact(message));
    Json j;
    RefuserSiInterdit(r.statut, kActionSuivi);
    switch (r.statut) {
    case 200:
        if (!Analyser(r.corps, j))
            Refuser(MessageIllisible());
        ReadJSONOP(j, r.raison, indente, fichier, r.statut, false);
        return;
    case 400:
        Refuser(QStringLiteral("Le service API Urssaf indique une erreur : Aucunes données pour la période "
                               "concenée, veuillez modifier les dates de sélection."));
    case 500:
        if (Analyser(r.corps, j) &&
            MessageDlgInfoAsk(
                QStringLiteral("Le service API Urssaf indique des erreurs, voulez-vous les visualiser"),
                QString()) &&
            fenetres_.memoImport)
            fenetres_.memoImport(kTitreSuivi, fichier);
        return;
    default:
        return;
    }
}

// True means the URSSAF holds a request for the invoice, and its status has been handed to
// ReadJSONOP; false means it holds none. When this cannot be known the method throws, so false can
// be read as a real absence.
bool TClientUrssaf::ObtenirDdePaiementNumFact(JetonOperation& jeton, const QString& numFacture) {
    const QString fichier = NouveauJournal(NomsLogTaches::SearchDemandes);
    const QString indente = TexteIndente(MessageRechercheFacture(numFacture));
    const ReponseUrssaf r = AppelerSinonRefuser(
        jeton, "POST", [this] { return reglages_.UrlApi(chemins_urssaf::Rechercher); }, EntetesRecherche(),
        indente.toUtf8());
    Json j;
    RefuserSiInterdit(r.statut, kActionSuivi);
    switch (r.statut) {
    case 200: {
        if (!Analyser(r.corps, j))
            Refuser(MessageIllisible());
        // One branch is a temporary, so the expression yields a copy whose life the const
        // reference extends. A missing, non-array or empty list returns false here, before
        // ReadJSONOP, which would refuse the first two as unreadable.
        const Json& liste = j.is_object() && j.contains("infoDemandePaiements") ? j.at("infoDemandePaiements")
                                                                                : Json::array();
        if (!liste.is_array() || liste.empty())
            return false;
        ReadJSONOP(j, r.raison, indente, fichier, r.statut, true);
        return true;
    }
    case 400:
        // The URSSAF has no request of that invoice.
        return false;
    default:
        // Whether the URSSAF holds the invoice stays unknown: nothing may be sent meanwhile.
        if (r.statut == 500 && Analyser(r.corps, j) &&
            MessageDlgInfoAsk(
                QStringLiteral("Le service API Urssaf indique des erreurs, voulez-vous les visualiser"),
                QString()) &&
            fenetres_.memoImport)
            fenetres_.memoImport(kTitreSuivi, fichier);
        // Reached for each status left to the default case, whether or not the errors were shown.
        // Since Refuser throws, the function needs no return after it.
        Refuser(QStringLiteral("La demande de paiement de la facture N° ") + numFacture +
                QStringLiteral(
                    " n'a pas pu être vérifiée auprès de l'Urssaf, veuillez réessayer ultérieurement"));
    }
}

// Works in two passes. Inside EnLot each element has its status stored, with the validation of its
// invoice where it applies; after it, the requests kept in suites are cancelled or paid.
// parFacture selects which update of the module stores the status.
void TClientUrssaf::ReadJSONOP(const Json& reponse, const QString& raison, const QString& messageEnvoye,
                               const QString& fichierLog, long statut, bool parFacture) {
    (void)raison;
    (void)messageEnvoye;
    (void)statut;
    if (!reponse.is_object() || !reponse.contains("infoDemandePaiements") ||
        !reponse.at("infoDemandePaiements").is_array())
        Refuser(MessageIllisible());
    // The statuses of the answer stored together, the invoices validated with them; the
    // cancellations and payments, which ask their own questions and write in transactions of
    // their own, once the statuses are stored.
    QList<MajDdePaiement> suites;
    // Holds the first exception of the batch. It is caught inside the callback, which then returns
    // normally, so EnLot does not see the failure and the second pass can still run.
    std::exception_ptr erreur;
    module_.EnLot([&] {
        for (const Json& o : reponse.at("infoDemandePaiements")) {
            try {
                // The inner function gives each element its own return: an unreadable status
                // leaves this function and the loop goes on, whereas the return in the catch
                // leaves the whole batch callback.
                [&] {
                    const QString id = ValeurSansGuillemets(o, "idDemandePaiement");
                    const Json& st = membreObjet(o, "statut");
                    const QString code = Valeur(st, "code");
                    const QString libelle = Valeur(st, "libelle");
                    const Json& dp = membreObjet(o, "demandePaiement");
                    const Json& rejet = membreObjet(o, "infoRejet");
                    const Json& virement = membreObjet(o, "infoVirement");
                    MajDdePaiement m;
                    m.idDdePaiement = id;
                    m.libStatut = libelle;
                    m.codeRejet = Valeur(rejet, "code");
                    m.commRejet = Valeur(rejet, "commentaire");
                    m.factureTiers = Valeur(dp, "numFactureTiers");
                    m.idClient = Valeur(dp, "idClient");
                    // The type is tested because get<double> throws on a string. A quoted amount
                    // such as "120.5" therefore counts as 0, and is logged as 0 since the member
                    // is present.
                    const bool montant =
                        virement.contains("mntVirement") && virement.at("mntVirement").is_number();
                    m.mntVirement = montant ? virement.at("mntVirement").get<double>() : 0;
                    m.dateVirement = ExtraireDateJSON(Valeur(virement, "dateVirement"));
                    m.dateMaJ = Clock::now();
                    LogLineArticle(fichierLog, id);
                    if (!m.factureTiers.isEmpty())
                        LogLineArticle(fichierLog, m.factureTiers);
                    if (virement.contains("mntVirement"))
                        LogLineArticle(fichierLog,
                                       core::formatFloat(QStringLiteral("### ##0.00"), m.mntVirement));
                    bool numerique = false;
                    // "70" gives 70, while an empty or non-numeric code leaves numerique false.
                    // That request is then logged and skipped before any write, so it keeps its
                    // stored status.
                    m.statut = code.toInt(&numerique);
                    if (!numerique) {
                        LogLineArticle(fichierLog,
                                       QStringLiteral("Statut illisible pour la demande de paiement ") + id);
                        return;
                    }
                    if (parFacture)
                        module_.MAJ_Dde_Paiement_Facture(m);
                    else
                        module_.MAJ_Dde_Paiement(m);
                    // Comes after the status write, so a request whose write throws is neither
                    // validated nor added to suites.
                    switch (m.statut) {
                    case 10:
                    case 20:
                    case 30:
                    case 50:
                        module_.MAJ_Facture_Validation(id);
                        break;
                    // Put off until the batch is over: 40 and 110 lead to a cancellation, 70 to a
                    // payment. m is local to this element, so the list keeps a copy.
                    case 40:
                    case 110:
                    case 70:
                        suites << m;
                        break;
                    default:
                        break; // 60, and the statuses after a payment (111, 112, 113, 120, 260, 270): their
                               // label only
                    }
                }();
            } catch (...) {
                // what was stored before it stays stored
                erreur = std::current_exception();
                return;
            }
        }
    });
    // Empty means not asked yet, which differs from an answer of false. CalculAuto is called at
    // the first status 70 and its answer reused: with 40, 70, 70 there is one cancellation and one
    // call, then two payments if it said true. If it said false, the payments are passed over and
    // the cancellations still run.
    std::optional<bool> calculAuto;
    for (const MajDdePaiement& m : suites) {
        if (m.statut != 70) {
            module_.Maj_Facture_Annulation(m.idDdePaiement);
            continue;
        }
        if (!calculAuto)
            calculAuto = module_.CalculAuto();
        if (!*calculAuto)
            continue;
        // A payment needs its transfer date. Without a valid one the invoice is left as it is and
        // the log says why; the status itself was already stored in the batch.
        if (m.dateVirement.isValid())
            module_.MAJ_Facture_Payee(m.idDdePaiement, m.dateVirement, m.mntVirement);
        else
            LogLineArticle(fichierLog,
                           QStringLiteral("La demande de paiement ") + m.idDdePaiement +
                               QStringLiteral(" est payée sans date de virement : la facture N° ") +
                               m.factureTiers +
                               QStringLiteral(" sera réglée lorsque l'Urssaf donnera cette date"));
    }
    // Raised at the very end, so that requests stored before the failure also get their
    // cancellation or payment. The caller still learns that the rest of the answer was not
    // treated.
    if (erreur)
        std::rethrow_exception(erreur);
}
