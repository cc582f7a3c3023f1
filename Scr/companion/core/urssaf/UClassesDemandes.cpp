/*
 * Sends payment requests to the URSSAF and stores its answers, so that an invoice of unknown
 * outcome is looked for before it can be sent twice. Envoyer reads the request's invoices, clears
 * up those still awaiting confirmation, marks the rest, posts them and sorts the HTTP result into
 * accepted, refused or unknown. The mark is lifted only when the request never left or was refused
 * whole. ReadJSONDP then treats a 200 answer element by element. Single and mass sending share
 * this path and differ in their log and boxes.
 */
#include "companion/core/urssaf/ModuleUrssaf.h"
#include "companion/core/urssaf/UClasses.h"

#include "common/core/LogTaches.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesSysteme.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/DbTypes.h"
#include "platform/os/Clock.h"

#include <exception>

using namespace appel_urssaf;
using json_urssaf::Analyser;
using json_urssaf::TexteCompact;
using json_urssaf::TexteIndente;
using json_urssaf::ValeurSansGuillemets;

namespace {

// One sentence per invoice, joined with <BR> for the message box; the callers that write to the
// log replace it with a line feed.
QString nonConfirme(const QStringList& numeros) {
    QStringList lignes;
    for (const QString& n : numeros)
        lignes << QStringLiteral(
                      "L'Urssaf n'a pas confirmé la réception de la demande de paiement de la facture "
                      "N° ") +
                      n + QStringLiteral(", elle sera vérifiée auprès de l'Urssaf avant tout nouvel envoi");
    return lignes.join(QStringLiteral("<BR>"));
}

// An error list of the API: an array of objects, each with a "code".
bool listeErreurs(const Json& j) {
    // An empty array is not an error list, so a 500 answered with [] counts as an unknown outcome
    // and not as a refusal.
    if (!j.is_array() || j.empty())
        return false;
    for (const Json& e : j)
        if (!e.is_object() || !e.contains("code"))
            return false;
    return true;
}

QString texteMembre(const Json& o, const char* membre) {
    return o.is_object() && o.contains(membre) ? json_urssaf::TexteJson(o.at(membre)) : QString();
}

} // namespace

// Opens a log of its own and drops the result, since Envoyer has already told the user the outcome
// in its boxes.
void TClientUrssaf::EnvoiDdePaiement(JetonOperation& jeton, const QString& idClient,
                                     const QDate& dateNaissance, int demande) {
    Envoyer(jeton, idClient, dateNaissance, demande, Envoi::Seul,
            NouveauJournal(NomsLogTaches::EnvoiDemandes));
}

bool TClientUrssaf::EnvoiDdePaiementMasse(JetonOperation& jeton, const QString& idClient,
                                          const QString& fichierLog, const QDate& dateNaissance,
                                          int demande) {
    return Envoyer(jeton, idClient, dateNaissance, demande, Envoi::Masse, fichierLog);
}

bool TClientUrssaf::Envoyer(JetonOperation& jeton, const QString& idClient, const QDate& dateNaissance,
                            int demande, Envoi mode, const QString& fichierLog) {
    // Checked before any read or mark, so a refusal here leaves the request as it was.
    if (processExists(QStringLiteral("Brevalis_ME.exe")))
        Refuser(
            QStringLiteral("Vous devez fermer l'application de gestion avant de transmettre une demande de "
                           "paiement"));
    QList<FactureDemande> factures = module_.LireDemande(demande);
    // Nothing to send counts as success, so an empty request does not show as a failure in a mass
    // run.
    if (factures.isEmpty())
        return true;
    for (const FactureDemande& f : factures) {
        // Compared after rounding to two decimals: 0.004 counts as zero, 0.01 does not. One such
        // invoice stops the whole request before anything is marked or sent.
        if (arrondi(f.mntFactureTTC, 2) == 0) {
            MessageDlgErreur(
                QStringLiteral("La facture N°") + f.numFacture +
                QStringLiteral(" a été modifiée, dans la page suivante, cliquez sur le bouton "
                               "\"Rafraichir\" puis sur le bouton \"Enregistrer\" avant de transmettre "
                               "à nouveau votre demande de paiement"));
            if (fenetres_.modifierDemande)
                fenetres_.modifierDemande();
            // Aborts even after the modify window has run, because the invoices read above may no
            // longer match the stored ones. The user starts the sending again.
            throw EAbort();
        }
    }
    // Never sent twice: an invoice sent without a confirmation is first looked for at the URSSAF,
    // which gives its identifier when it holds it.
    bool relire = false;
    for (const FactureDemande& f : factures) {
        if (f.EnAttenteConfirmation()) {
            ObtenirDdePaiementNumFact(jeton, f.numFacture);
            relire = true;
        }
    }
    // The search stores the identifier through the module and not in this list, so the list is
    // read again; without that, an invoice just found would be sent a second time.
    if (relire)
        factures = module_.LireDemande(demande);
    QList<FactureDemande> aEnvoyer;
    QList<int> ordres;
    QStringList numeros;
    for (const FactureDemande& f : factures) {
        // An identifier means the URSSAF already holds the request. With three invoices of which
        // one has an identifier, the message carries the other two.
        if (!f.idDemandePaiement.trimmed().isEmpty())
            continue;
        aEnvoyer << f;
        ordres << f.orderId;
        numeros << f.numFacture;
    }
    if (aEnvoyer.isEmpty())
        return true;
    // The list cannot be empty here, since aEnvoyer was filled from it and is not empty.
    const QString cliCode = factures.first().cliCode;
    const Json message =
        MessageDemande(idClient, dateNaissance, aEnvoyer,
                       module_.RechercherDateActivationCompteClient(idClient), Clock::today());
    // This same text is the body posted and the one kept in each history row, so the history shows
    // what was really sent.
    const QString indente = TexteIndente(message);
    if (mode == Envoi::Seul) {
        EnTeteJournal(fichierLog, QStringLiteral(" DEBUT DU TRAITEMENT D'ENVOI DE LA DEMANDE DE PAIEMENT"));
        LogLineArticle(fichierLog, TexteCompact(message));
    }
    // Must come before the call: if the program stops while waiting for the answer, the stored
    // mark is what makes the next attempt ask the URSSAF first.
    module_.MarquerEnvoi(demande, ordres, Clock::now());
    ReponseUrssaf r;
    try {
        // The address is built inside the try, so a host setting that is refused also ends in the
        // catch below and not as a stray exception.
        r = Appeler(reglages_, "POST", reglages_.UrlApi(chemins_urssaf::DemandePaiement), jeton,
                    EntetesEnvoiDemande(), indente.toUtf8());
    } catch (const HttpsClient::Error& e) {
        // Once the request has left, a lost answer proves nothing, so the mark stays. Refuser does
        // not return: the mark is lifted below only when nothing was sent.
        if (e.sent())
            Refuser(nonConfirme(numeros));
        module_.AnnulerMarque(demande, ordres);
        Refuser(MessageTransport(e.timedOut()));
    }
    Json j;
    // Kept as a flag and not refused at once, because the status decides what an unreadable body
    // means.
    const bool json = Analyser(r.corps, j);
    const QString numero = numeros.first();
    if (r.statut == 200) {
        // A 200 without a readable array may still have created the request, so the invoices stay
        // marked. Single sending stops with a box, a mass run logs it and goes on to its next
        // request.
        if (!json || !j.is_array()) {
            if (mode == Envoi::Seul)
                Refuser(nonConfirme(numeros));
            LogLineArticle(fichierLog,
                           nonConfirme(numeros).replace(QStringLiteral("<BR>"), QStringLiteral("\n")));
            return false;
        }
        const bool ok = ReadJSONDP(jeton, j, cliCode, r.raison, indente, fichierLog, r.statut);
        if (mode == Envoi::Masse) {
            // The success lines are written only when every element was accepted; with one refusal
            // among three invoices, none of the three gets its line.
            if (ok)
                for (const QString& n : numeros)
                    LogLineArticle(fichierLog, QStringLiteral("Demande de paiement pour la facture N° ") + n +
                                                   QStringLiteral(" a été envoyée avec succès"));
        } else if (ok) {
            MessageDlgInfo(
                QStringLiteral("Votre demande de paiement a été envoyée avec succès, votre client va être "
                               "averti de votre demande par l'URSSAF"));
        } else if (MessageDlgInfoAsk(
                       QStringLiteral(
                           "Le service API Urssaf indique des erreurs, voulez-vous les visualiser"),
                       QString()) &&
                   fenetres_.memoImport) {
            fenetres_.memoImport(
                QStringLiteral(
                    "Erreur(s) rencontrée(s) lors de la transmission de votre demande de paiement"),
                fichierLog);
        }
        return ok;
    }
    // Tells a reasoned refusal from a server failure. A 500 with a list of coded errors lifts the
    // mark and is reported below; a 503 without one leaves the outcome unknown and the mark in
    // place.
    const bool erreurs = json && listeErreurs(j);
    // 512 is the security refusal: the request was turned away before any processing.
    if (r.statut >= 500 && r.statut != 512 && !erreurs) {
        // Perhaps received: it stays marked, and is looked for before it is sent again.
        if (mode == Envoi::Seul)
            Refuser(nonConfirme(numeros));
        LogLineArticle(fichierLog,
                       nonConfirme(numeros).replace(QStringLiteral("<BR>"), QStringLiteral("\n")));
        return false;
    }
    // Refused whole: nothing was made of it at the URSSAF.
    module_.AnnulerMarque(demande, ordres);
    // Comes after the mark is lifted, because it ends the action on 401, 403, 429 or 512 and the
    // invoices would otherwise stay marked as awaiting confirmation.
    RefuserSiInterdit(r.statut, QStringLiteral("faire une demande de paiement"), mode == Envoi::Masse);
    // A 500 reaches this switch only with an error list; the others returned above.
    switch (r.statut) {
    case 400:
    case 500:
        if (mode == Envoi::Masse) {
            LogLineArticle(fichierLog,
                           QStringLiteral("Erreur technique de la demande de paiement pour la facture "
                                          "N° ") +
                               numero + QStringLiteral(" est en erreur, Statut retour Urssaf : ") +
                               QString::number(r.statut));
            return false;
        }
        if (!json)
            return false;
        if (erreurs) {
            LogLineArticle(fichierLog, QStringLiteral("Numéro facture : ") + numero);
            for (const Json& e : j)
                JournaliserErreur(fichierLog, e, Lecteur::Paiement);
        }
        if (MessageDlgInfoAsk(
                QStringLiteral("Le service API Urssaf indique des erreurs, voulez-vous les visualiser"),
                QString()) &&
            fenetres_.memoImport)
            fenetres_.memoImport(
                QStringLiteral(
                    "Erreur(s) rencontrée(s) lors de la transmission de votre demande de paiement"),
                fichierLog);
        return false;
    default:
        return false;
    }
}

// Stores each element as an accepted row, a refused row or both, and returns true only if all were
// accepted. Duplicates are set aside and searched once the rest is stored.
bool TClientUrssaf::ReadJSONDP(JetonOperation& jeton, const Json& reponse, const QString& cliCode,
                               const QString& raison, const QString& messageEnvoye, const QString& fichierLog,
                               long statut) {
    if (!reponse.is_array())
        Refuser(MessageIllisible());
    // An empty array starts as false: no invoice was confirmed, and all keep their mark.
    bool tous = !reponse.empty();
    // The answer stored together, a failure keeping what was stored before it; the invoices the
    // URSSAF holds already are looked for by their number once it is stored.
    QStringList doublons;
    // Carries a failure out of the EnLot work without letting it cross EnLot, which thus sees a
    // normal end and keeps the elements already stored.
    std::exception_ptr erreur;
    module_.EnLot([&] {
        for (const Json& element : reponse) {
            try {
                // Called on the spot, so that the return for a duplicate leaves this element only
                // and the loop goes on.
                [&] {
                    const QString idDp = ValeurSansGuillemets(element, "idDemandePaiement");
                    const QString num = ValeurSansGuillemets(element, "numFactureTiers");
                    const QString st = ValeurSansGuillemets(element, "statut");
                    // A missing "errors" member reads as an empty array, the same as no error.
                    const Json erreursElt = element.is_object() && element.contains("errors")
                                                ? element.at("errors")
                                                : Json::array();
                    const bool avecErreurs = erreursElt.is_array() && !erreursElt.empty();
                    // The duplicate concerns its own element: the elements after it are read as usual.
                    bool doublon = false;
                    if (avecErreurs) {
                        bool premiere = true;
                        for (const Json& e : erreursElt) {
                            if (!premiere)
                                LogLineArticle(fichierLog, QString());
                            premiere = false;
                            LogLineArticle(fichierLog, QStringLiteral("Numéro facture : ") + num);
                            if (JournaliserErreur(fichierLog, e, Lecteur::Paiement) ==
                                QLatin1String("ERR_FACTURE_DOUBLON"))
                                doublon = true;
                        }
                    }
                    if (doublon) {
                        // No history row and no status are written for a duplicate: the search by
                        // number below brings the identifier and status the URSSAF already holds.
                        doublons << num;
                        tous = false;
                        return;
                    }
                    LigneDemandeRetour l;
                    l.idClient = cliCode;
                    l.numFactureTiers = num;
                    l.dataSend = messageEnvoye;
                    l.statutRetour = int(statut);
                    l.statutRetourLib = raison;
                    bool numerique = false;
                    const int code = st.toInt(&numerique);
                    bool accepte = false;
                    // Acceptance needs both an identifier and a numeric status. "10" passes and
                    // also validates the invoice; a text such as "ABC" goes to the refusal branch.
                    if (!idDp.isEmpty() && numerique) {
                        l.idDemandeDePaiement = idDp;
                        l.statut = st;
                        l.dateRetour = Clock::now();
                        // Each history row has its number: the table is keyed by it alone.
                        l.id = module_.ID_SAP_DP_RETOUR(cliCode);
                        module_.InsererDemandeRetour(l);
                        const QString lib = module_.RechercheLibStatutDemandeDP(code);
                        // The identifier alone is not enough: the invoice counts as accepted only
                        // if this update reports success.
                        accepte = module_.Maj_DP_Client(cliCode, num, idDp, lib, st, Clock::now());
                        if (st == QLatin1String("10"))
                            module_.MAJ_Facture_Validation(idDp);
                    }
                    // Also taken after the acceptance branch when an element has an identifier, a
                    // numeric status and errors: it then gets two history rows, and the refusal,
                    // written last, sets the final status "2".
                    if (avecErreurs || (!idDp.isEmpty() && !numerique)) {
                        // Only the last error goes into the row, though all were logged. Without
                        // errors, the non-numeric status itself serves as the code: "ABC" is
                        // stored as errCode "ABC".
                        const Json derniere =
                            avecErreurs ? erreursElt.back() : Json::object({{"code", st.toStdString()}});
                        // Copied to keep the client, invoice and sent text; the identifier is
                        // cleared in the history row only, and still goes to Maj_DP_Client.
                        LigneDemandeRetour refus = l;
                        refus.idDemandeDePaiement.clear();
                        refus.statut = QStringLiteral("2");
                        refus.errCode = texteMembre(derniere, "code");
                        refus.errMessage = texteMembre(derniere, "message");
                        refus.errDescription = texteMembre(derniere, "description");
                        refus.dateRetour = Clock::now();
                        // A fresh number is needed, since the copy may carry the one already used
                        // by the accepted row.
                        refus.id = module_.ID_SAP_DP_RETOUR(cliCode);
                        module_.InsererDemandeRetour(refus);
                        // An identifier given with the refusal is kept: the request exists at the URSSAF.
                        module_.Maj_DP_Client(cliCode, num, idDp, module_.RechercheLibStatutDemandeDP(2),
                                              QStringLiteral("2"), Clock::now());
                        accepte = false;
                    } else if (idDp.isEmpty()) {
                        // Neither identifier nor error: the invoice stays marked, looked for before it is
                        // sent again.
                        LogLineArticle(fichierLog, nonConfirme({num}));
                    }
                    // One element not accepted makes the result false for good, but the later ones
                    // are still stored.
                    tous = tous && accepte;
                }();
            } catch (...) {
                // what was stored before it stays stored
                erreur = std::current_exception();
                // Ends the work at the failing element; those after it are not read, and their
                // invoices keep their mark.
                return;
            }
        }
    });
    // Run outside EnLot because each search is a web call of its own. Finding the invoice does not
    // change the result, already false since the duplicate was met.
    for (const QString& num : doublons) {
        AttenteGuard attente(TFenetreAttente::Chargement,
                             QStringLiteral("Obtention des informations de votre demande de paiement..."));
        ObtenirDdePaiementNumFact(jeton, num);
    }
    // Raised again only now, so the stored elements are kept and the duplicates searched before
    // the caller learns of the failure.
    if (erreur)
        std::rethrow_exception(erreur);
    return tous;
}
