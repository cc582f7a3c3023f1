/*
 * Registers a client with the URSSAF API and follows the state of that registration, turning each
 * HTTP answer into database writes through module_, log lines and dialogs. incrireclient posts the
 * registration, then either stores the identifier received or hands the returned errors to
 * ReadJSON. The two ObtenirStatutClient entry points share Statut, whose readable answers pass
 * through ReadJSONStatutClient to EcrireStatut, where unchanged states are dropped. Refusals go
 * through Refuser, which leaves by an exception, so the code after such a call does not run. The
 * run object gathers the counters and the log file name of a whole refresh.
 */
#include "companion/core/urssaf/ModuleUrssaf.h"
#include "companion/core/urssaf/UClasses.h"

#include "common/core/LogTaches.h"
#include "common/core/MessageDlg.h"
#include "platform/data/DbTypes.h"
#include "platform/os/Clock.h"

#include <QUrl>

using namespace appel_urssaf;
using json_urssaf::Analyser;
using json_urssaf::TexteIndente;
using json_urssaf::Valeur;

// Does not return: EAbort follows the dialog. Callers depend on it, since several of them have no
// return or break after the call; in Statut, status 500 would otherwise run on into the next case.
void TClientUrssaf::Refuser(const QString& message) {
    MessageDlgErreur(message);
    throw EAbort();
}

// Has to run before the switch on the status, which has no case of its own for these codes. With
// 403 the caller is left by EAbort; with 200, 400 or 500 nothing happens here and the switch
// decides.
void TClientUrssaf::RefuserSiInterdit(long statut, const QString& action, bool prefixeSecurite) {
    if (statut == 429)
        Refuser(Message429());
    if (statut == 401 || statut == 403 || statut == 512)
        Refuser(MessageSecurite(statut, action, prefixeSecurite));
}

// The address comes as a function and not as a string because building it can itself raise
// HttpsClient::Error. Called inside the try, it gives the user the same transport message as a
// failed exchange. Exceptions of other types pass through unchanged.
ReponseUrssaf TClientUrssaf::AppelerSinonRefuser(JetonOperation& jeton, const QByteArray& methode,
                                                 const std::function<QString()>& url,
                                                 const QList<QByteArray>& entetes, const QByteArray& corps) {
    try {
        return Appeler(reglages_, methode, url(), jeton, entetes, corps);
    } catch (const HttpsClient::Error& e) {
        Refuser(MessageTransport(e.timedOut()));
    }
}

// Returns the identifier given by the URSSAF, or an empty string when the registration was not
// obtained or the identifier could not be stored. Refusals leave by EAbort instead, so a caller
// has both outcomes to handle.
QString TClientUrssaf::incrireclient(JetonOperation& jeton, const DonneesInscription& donnees) {
    // Tested before the log is created and before anything is sent, so a refused street number
    // leaves no trace.
    if (!NumeroVoieValide(donnees.numeroVoie))
        Refuser(
            QStringLiteral("Le numéro de la voie ne doit comporter que des chiffres, veuillez vérifier votre "
                           "saisie"));
    const QString fichier = NouveauJournal(NomsLogTaches::InscriptionClient);
    const QByteArray corps = TexteIndente(MessageInscription(donnees)).toUtf8();
    // What is kept of the message (history row, log) never holds the whole bank details.
    const QString copie = TexteIndente(MessageInscriptionMasque(donnees));
    // The request is logged before the call, so the log still shows what was asked when the call
    // ends in EAbort.
    EnTeteJournal(fichier, QStringLiteral(" DEBUT DU TRAITEMENT D'INSCRIPTION DU CLIENTS"));
    LogLineArticle(fichier, copie);
    const ReponseUrssaf r = AppelerSinonRefuser(
        jeton, "POST", [this] { return reglages_.UrlApi(chemins_urssaf::Particulier); }, EntetesInscription(),
        corps);
    Json j;
    RefuserSiInterdit(r.statut, QStringLiteral("faire une inscription client"));
    switch (r.statut) {
    case 200: {
        // An answer that is not JSON and one without idClient both give an empty id here, and are
        // refused alike. The trimming serves the test alone: the identifier is stored and returned
        // as received.
        const QString id = Analyser(r.corps, j) ? Valeur(j, "idClient") : QString();
        if (id.trimmed().isEmpty())
            Refuser(MessageIllisible());
        // The identifier first: a history row that could not be written must not lose it.
        if (!module_.Maj_ID_Client_URSSAF(donnees.cliCode, id))
            return {};
        // A success gives a single history row, without the order number and error texts that
        // ReadJSON fills in for its rows.
        LigneInscriptionRetour ligne;
        ligne.cliCode = donnees.cliCode;
        ligne.id = module_.ID_SAP_RETOUR(donnees.cliCode);
        ligne.date = Clock::now();
        ligne.dataSend = copie;
        ligne.statutRetour = 200;
        ligne.statutRetourLib = r.raison;
        module_.InsererInscriptionRetour({ligne});
        MessageDlgInfo(
            QStringLiteral("L'inscription de votre client a été réalisée avec succès, vous pouvez "
                           "l'informer qu'il va recevoir un courriel pour valider son inscription"));
        return id;
    }
    // Both codes are expected to carry a JSON array of errors. ReadJSON runs before the question
    // is put, because the window opened by memoImport shows the log file, which must already hold
    // the errors.
    case 400:
    case 500:
        if (!Analyser(r.corps, j))
            return {};
        ReadJSON(j, donnees.cliCode, r.raison, copie, fichier, r.statut);
        if (MessageDlgInfoAsk(
                QStringLiteral("Le service API URSSAF indique des erreurs, voulez-vous les visualiser"),
                QString()) &&
            fenetres_.memoImport)
            fenetres_.memoImport(
                QStringLiteral("Erreur(s) rencontrée(s) lors de l'inscription de votre client"), fichier);
        return {};
    default:
        return {};
    }
}

// Writes one history row per error of the array, then the same errors to the log. The rows share
// id and moment and are told apart by orderId, which starts at 1: two errors give rows 1 and 2. An
// answer that is not an array is refused before anything is written.
void TClientUrssaf::ReadJSON(const Json& reponse, const QString& cliCode, const QString& raison,
                             const QString& messageEnvoye, const QString& fichierLog, long statut) {
    if (!reponse.is_array())
        Refuser(MessageIllisible());
    const int id = module_.ID_SAP_RETOUR(cliCode);
    // Read once, outside the loop, so that the rows of one answer carry exactly the same date.
    const QDateTime moment = Clock::now();
    QList<LigneInscriptionRetour> lignes;
    int ordre = 0;
    for (const Json& erreur : reponse) {
        LigneInscriptionRetour l;
        l.cliCode = cliCode;
        l.id = id;
        l.orderId = ++ordre;
        l.date = moment;
        l.dataSend = messageEnvoye;
        l.statutRetour = int(statut);
        l.statutRetourLib = raison;
        // An element that is not an object, or lacks the member, gives an empty text instead of an
        // exception: its row is still written and the numbering keeps following the array.
        const auto texte = [&erreur](const char* membre) {
            return erreur.is_object() && erreur.contains(membre) ? json_urssaf::TexteJson(erreur.at(membre))
                                                                 : QString();
        };
        l.codeMessageErreur = texte("code");
        l.messageErreur = texte("message");
        l.description = texte("description");
        lignes << l;
    }
    // All the rows go in one call, before the log is touched; if it throws, the errors are not
    // logged either.
    module_.InsererInscriptionRetour(lignes);
    for (const Json& erreur : reponse)
        JournaliserErreur(fichierLog, erreur, Lecteur::Inscription);
}

// Variant where a 400 answer is recorded as a KO state of the account. cliCode has no effect on
// this path.
void TClientUrssaf::ObtenirStatutClient(JetonOperation& jeton, const QString& idClient,
                                        const QString& etatAvant, RafraichissementStatuts& run,
                                        const QString& cliCode, const EtatInscription* stocke) {
    Statut(jeton, idClient, etatAvant, run, cliCode, false, stocke);
}

// Variant where a 400 answer deregisters the client cliCode and tells the user so.
void TClientUrssaf::ObtenirStatutClientPrincipale(JetonOperation& jeton, const QString& idClient,
                                                  const QString& etatAvant, RafraichissementStatuts& run,
                                                  const QString& cliCode, const EtatInscription* stocke) {
    Statut(jeton, idClient, etatAvant, run, cliCode, true, stocke);
}

void TClientUrssaf::Statut(JetonOperation& jeton, const QString& idClient, const QString& etatAvant,
                           RafraichissementStatuts& run, const QString& cliCode, bool principale,
                           const EtatInscription* stocke) {
    // The stored identifier is a value of the query, never a part of the address.
    const ReponseUrssaf r =
        AppelerSinonRefuser(jeton, "GET",
                            [&] {
                                // Percent-encoding leaves ASCII characters alone, so the Latin-1
                                // conversion loses nothing. An identifier "A B" is sent as
                                // "A%20B", and an "&" inside it cannot start another parameter.
                                return reglages_.UrlApi(chemins_urssaf::Particulier) +
                                       QStringLiteral("?idClient=") +
                                       QString::fromLatin1(QUrl::toPercentEncoding(idClient.trimmed()));
                            },
                            EntetesRecherche(), {});
    RefuserSiInterdit(r.statut, QStringLiteral("faire une demande de suivi de vos demandes de paiement"));
    switch (r.statut) {
    case 200: {
        Json j;
        if (!Analyser(r.corps, j))
            Refuser(MessageIllisible());
        ReadJSONStatutClient(j, etatAvant, run, idClient, stocke);
        return;
    }
    // Taken as an account the API does not know. The main variant writes through
    // DesinscrireClient, outside EcrireStatut, and so has to count its write itself. The other
    // goes through EcrireStatut, which skips and does not count a KO already stored in the same
    // form.
    case 400:
        if (principale) {
            module_.DesinscrireClient(cliCode);
            ++run.ecritures;
            MessageDlgInfo(
                QStringLiteral("Votre client N°") + cliCode +
                QStringLiteral(" s'est désinscrit du service de l'avance immédiate de crédit d'impôt, "
                               "pour continuer à réaliser des prestations pour son compte, vous devrez "
                               "le réinscrire"));
        } else {
            EcrireStatut(idClient, QStringLiteral("KO"), QStringLiteral("PARTICULIER_INCONNU"),
                         QStringLiteral("Erreur compte particulier"), std::nullopt, run, stocke);
        }
        return;
    case 500:
        Refuser(QStringLiteral("Le service API Urssaf indique une erreur technique."));
    default:
        return;
    }
}

// Reads the state out of the answer, works out the activation moment, logs a change of state and
// passes the whole to EcrireStatut. The shape is checked first because the reads below take
// "statut" to be an object.
void TClientUrssaf::ReadJSONStatutClient(const Json& reponse, const QString& etatAvant,
                                         RafraichissementStatuts& run, const QString& idDemande,
                                         const EtatInscription* stocke) {
    if (!reponse.is_object() || !reponse.contains("statut") || !reponse.at("statut").is_object())
        Refuser(MessageIllisible());
    // The identifier in the answer wins; the one asked for serves when the answer has none, so
    // that the write still has a target.
    QString id = Valeur(reponse, "idClient");
    if (id.trimmed().isEmpty())
        id = idDemande;
    const Json& statut = reponse.at("statut");
    const QString etat = Valeur(statut, "etat");
    const QString code = Valeur(statut, "code");
    const QString description = Valeur(statut, "description");
    std::optional<QDateTime> activation;
    // The moment is found inside the free text of the description, around its first slash. In
    // "Compte le 05/03/2024 14:07:09" the slash is at index 12, so the 19 characters from index 10
    // are taken: the first ten give the date, the eight from position 11 the time. With no slash,
    // indexOf gives -1 and the moment stays empty.
    if (etat == QLatin1String("OK")) {
        const qsizetype barre = description.indexOf(QLatin1Char('/'));
        if (barre >= 2) {
            // The civil moment, carried as the data layer carries timestamps.
            const QString texte = description.mid(barre - 2, 19);
            const QDate d = QDate::fromString(texte.left(10), QStringLiteral("dd/MM/yyyy"));
            const QTime t = QTime::fromString(texte.mid(11, 8), QStringLiteral("HH:mm:ss"));
            // Date, time and full length must all hold: a description cut short gives no moment at
            // all, not a date with a made-up time.
            if (d.isValid() && t.isValid() && texte.size() == 19)
                activation = QDateTime(d, t, Qt::UTC);
        }
    }
    // Counts changes of etat against etatAvant, which is not the same as ecritures: a new code or
    // message under the same etat is written without being counted here. The client is looked up
    // for the log line alone, and one not found leaves blanks in it.
    if (etat != etatAvant) {
        ++run.xCompteurMajCompte;
        const std::optional<ClientInscrit> c = module_.ClientParIdentifiant(id);
        LogLineArticle(run.fichierLog, QStringLiteral("Client : ") + (c ? c->cliCode : QString()) +
                                           QLatin1Char(' ') + (c ? c->prenoms : QString()) +
                                           QLatin1Char(' ') + (c ? c->nomUsage : QString()) +
                                           QStringLiteral(" - Statut avant mise à jour : ") + etatAvant +
                                           QStringLiteral(" - Statut après mise à jour : ") + etat);
    }
    // The stored state describes the client that was asked for. If the answer names another
    // identifier, comparing with it would be meaningless, so null is passed and the write takes
    // place.
    EcrireStatut(id, etat, code, description, activation, run,
                 stocke && stocke->idClient == id ? stocke : nullptr);
}

// Writes the state unless stocke shows that it is already held; a null stocke forces the write.
// ecritures therefore counts real writes, not answers received.
void TClientUrssaf::EcrireStatut(const QString& idClient, const QString& etat, const QString& code,
                                 const QString& message, const std::optional<QDateTime>& date,
                                 RafraichissementStatuts& run, const EtatInscription* stocke) {
    // What the procedure would write, compared with what it holds: an account still activated
    // whose answer has no moment keeps the one stored.
    const auto memeMoment = [&] {
        // Without a new moment, OK matches whatever date is stored, while another state matches
        // only if no date is stored. A KO after an activation dated 05/03/2024 is thus written,
        // even with the same code and message.
        if (!date)
            return etat == QLatin1String("OK") || !stocke->date;
        // Date and time are compared separately so that the digits alone count: comparing the
        // QDateTime values would also bring in their time zones.
        return stocke->date && stocke->date->date() == date->date() && stocke->date->time() == date->time();
    };
    // The new texts are cut to 2, 20 and 230 characters for the comparison. Without that, a
    // 300-character message held as its first 230 would look changed at each refresh and be
    // written again.
    if (stocke && stocke->etat == etat.left(2) && stocke->code == code.left(20) &&
        stocke->message == message.left(230) && memeMoment())
        return;
    module_.MajStatutClient(idClient, etat, code, message, date);
    ++run.ecritures;
}

QString TClientUrssaf::RechercherDateActivationCompteClient(const QString& idClient) {
    return module_.RechercherDateActivationCompteClient(idClient);
}
