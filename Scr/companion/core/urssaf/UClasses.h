#pragma once
#include "companion/core/urssaf/AppelUrssaf.h"
#include "companion/core/urssaf/MessagesUrssaf.h"
#include "companion/core/urssaf/ReglagesUrssaf.h"

#include <QDate>
#include <QString>
#include <functional>

class IModuleUrssaf;
struct EtatInscription;
class TClientDataSet;
class TDataSet;

// The web calls of the companion (the helper unit of the URSSAF immediate advance): the three
// token routines, the registration and the status of a client, the payment requests and their
// search. Each call is synchronous; a refusal shows its error box and ends the user's action
// with a silent abort (EAbort), leaving stored what was stored before. The answers are stored
// through the module given, and the calls go to the hosts of the installation settings.

// The windows a call opens, which the window layer gives; empty, nothing opens.
struct FenetresUrssaf {
    // TFrmMemoImport: the title and the task log, modal.
    std::function<void(const QString& titre, const QString& fichier)> memoImport;
    // The payment-request window's modify action, run on a request whose invoice has changed.
    std::function<void()> modifierDemande;
};

// One status refresh run: its log, the count of the clients whose state changed, and the count of
// the states it wrote (an answer that repeats the stored state writes nothing).
struct RafraichissementStatuts {
    QString fichierLog;
    int xCompteurMajCompte = 0;
    int ecritures = 0;
};

// Makes the work list of the request identifiers to search (the central module's CdsIdDP): ID,
// the URSSAF's identifier, and TRAITE, "T" once searched.
void CreerListeIdDP(TClientDataSet& cds);

class TClientUrssaf {
public:
    explicit TClientUrssaf(IModuleUrssaf& module, FenetresUrssaf fenetres = {});

    // --- tokens: the access token, or a text that begins with "Erreur".
    QString accestoken(const QString& clientId, const QString& clientSecret);
    QString accestokenTDAE(const QString& clientId, const QString& clientSecret);
    QString accestokeninsee();
    // The token of an operation on the user's credentials of SERV_PERS (its sealed secret opened
    // in memory for this call only), renewed once when a call meets a 401. Empty client id:
    // the caller's message. A secret that cannot be opened gives its own message.
    struct JetonServPers {
        bool clientIdVide = false;
        QString erreur; // begins with "Erreur" when no token was obtained
        std::unique_ptr<JetonOperation> jeton;
    };
    JetonServPers JetonUrssaf();
    // The token, or the refusal told in the error box and an abort: sansIdentifiant when no
    // client-id is set, the call's error followed by suite when no token came.
    std::unique_ptr<JetonOperation> JetonUrssafOuAbandon(const QString& sansIdentifiant,
                                                         const QString& suite);

    // --- registration and status
    // The client's URSSAF identifier once registered and stored, else "".
    QString incrireclient(JetonOperation& jeton, const DonneesInscription& donnees);
    void ReadJSON(const Json& reponse, const QString& cliCode, const QString& raison,
                  const QString& messageEnvoye, const QString& fichierLog, long statut);
    // stocke: the client's registration as stored, when the caller read it: an answer that
    // repeats it is not written again.
    void ObtenirStatutClient(JetonOperation& jeton, const QString& idClient, const QString& etatAvant,
                             RafraichissementStatuts& run, const QString& cliCode,
                             const EtatInscription* stocke = nullptr);
    void ObtenirStatutClientPrincipale(JetonOperation& jeton, const QString& idClient,
                                       const QString& etatAvant, RafraichissementStatuts& run,
                                       const QString& cliCode, const EtatInscription* stocke = nullptr);
    // idDemande: the identifier asked, for an answer that does not repeat it.
    void ReadJSONStatutClient(const Json& reponse, const QString& etatAvant, RafraichissementStatuts& run,
                              const QString& idDemande = QString(), const EtatInscription* stocke = nullptr);
    QString RechercherDateActivationCompteClient(const QString& idClient);

    // --- payment requests
    // One request with its own log and boxes.
    void EnvoiDdePaiement(JetonOperation& jeton, const QString& idClient, const QDate& dateNaissance,
                          int demande);
    // One request of a sending run, in the run's log: true when every invoice sent was accepted.
    bool EnvoiDdePaiementMasse(JetonOperation& jeton, const QString& idClient, const QString& fichierLog,
                               const QDate& dateNaissance, int demande);
    // True when every element of the answer was accepted.
    bool ReadJSONDP(JetonOperation& jeton, const Json& reponse, const QString& cliCode, const QString& raison,
                    const QString& messageEnvoye, const QString& fichierLog, long statut);

    // --- search
    // One search of the period with the next ten identifiers of the work list (ID, TRAITE "F"),
    // marked "T"; the trace mode sends the period alone.
    void ObtenirDdePaiement(JetonOperation& jeton, const QDate& debut, const QDate& fin, bool trace,
                            TDataSet& cdsIdDP);
    // The request of one invoice number, its identifier and status stored: true when found,
    // false when the URSSAF has none.
    bool ObtenirDdePaiementNumFact(JetonOperation& jeton, const QString& numFacture);
    void ReadJSONOP(const Json& reponse, const QString& raison, const QString& messageEnvoye,
                    const QString& fichierLog, long statut, bool parFacture);

    // --- INSEE: the communes of a name at a date ("*": every date), the overseas collectivities
    // or not, written into SAP_RECHINSEE (RechercheInsee.h); 404 and 500 end with their texts.
    void RechercheCodeInsee(JetonOperation& jeton, const QString& date, const QString& filtreNom,
                            bool outreMer);

private:
    enum class Envoi { Seul, Masse };
    bool Envoyer(JetonOperation& jeton, const QString& idClient, const QDate& dateNaissance, int demande,
                 Envoi mode, const QString& fichierLog);
    QString JetonClientCredentials(const QString& url, const QString& id, const QString& secret, bool scope,
                                   const QString& erreurLecture);
    bool RechercheParFacture(JetonOperation& jeton, const QString& numFacture, bool silencieuxSiAbsente);
    void Statut(JetonOperation& jeton, const QString& idClient, const QString& etatAvant,
                RafraichissementStatuts& run, const QString& cliCode, bool principale,
                const EtatInscription* stocke);
    // SAP_MAJ_STATUT_CLIENT, unless the stored state is that one already.
    void EcrireStatut(const QString& idClient, const QString& etat, const QString& code,
                      const QString& message, const std::optional<QDateTime>& date,
                      RafraichissementStatuts& run, const EtatInscription* stocke);
    [[noreturn]] void Refuser(const QString& message);
    // 429 and the security statuses (401, 403, 512) end the action with their texts.
    void RefuserSiInterdit(long statut, const QString& action, bool prefixeSecurite = false);
    // One call with the operation's token; a transport failure, or a host the settings refuse,
    // ends the action with its text.
    ReponseUrssaf AppelerSinonRefuser(JetonOperation& jeton, const QByteArray& methode,
                                      const std::function<QString()>& url, const QList<QByteArray>& entetes,
                                      const QByteArray& corps);

    IModuleUrssaf& module_;
    FenetresUrssaf fenetres_;
    ReglagesUrssaf reglages_;
};
