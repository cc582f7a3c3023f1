#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// What the web client reads and writes in the database: the routines of the companion's central
// module that store an URSSAF answer (TMdBaseFactDev), the answer tables, the account state of a
// registered client and the rows of a payment request. The readers of the answers work through
// this interface alone, so that one answer gives the same rows whoever stores them.

// One row of SAP_INSCLI_RETOUR.
struct LigneInscriptionRetour {
    QString cliCode;
    int id = 0;
    int orderId = 1;
    QDateTime date;
    QString dataSend; // the message sent, bank details masked
    int statutRetour = 0;
    QString statutRetourLib;
    QString codeMessageErreur, messageErreur, description; // JSON texts, double quotes kept
};

// One row of SAP_DDE_PAIEMENT_RETOUR.
struct LigneDemandeRetour {
    int id = 0;
    QString idClient; // the client code
    QString idDemandeDePaiement;
    QString numFactureTiers;
    QString statut;
    QString errCode, errMessage, errDescription; // JSON texts, double quotes kept
    QString dataSend;
    int statutRetour = 0;
    QString statutRetourLib;
    QDateTime dateRetour;
};

// The arguments of MAJ_Dde_Paiement and MAJ_Dde_Paiement_Facture.
struct MajDdePaiement {
    QString idDdePaiement, libStatut, codeRejet, commRejet, factureTiers, idClient;
    int statut = 0;
    double mntVirement = 0;
    QDate dateVirement; // invalid: none
    QDateTime dateMaJ;
};

// A service line of an invoice of a request (SAP_DDE_PAIEMENT_DETAIL_2).
struct LigneDetailDemande {
    QString codeActivite, codeNature, unite, complement1, complement2;
    double quantite = 0, mntUnitaireTTC = 0, mntPrestationTTC = 0, mntPrestationHT = 0;
};

// One invoice of a request (SAP_DDE_PAIEMENT) with its service lines.
struct FactureDemande {
    int id = 0, orderId = 0;
    QString cliCode, numFacture, idDemandePaiement;
    QDate dateFacture, dateDebutEmploi, dateFinEmploi, dateVersementAcompte;
    double mntAcompte = 0, mntFactureTTC = 0, mntFactureHT = 0;
    int statut = 1;
    QDateTime dateEnvoi; // invalid: never sent
    QList<LigneDetailDemande> lignes;

    // Marked as sent and never confirmed: the URSSAF may hold it although no answer came back.
    bool EnAttenteConfirmation() const {
        return idDemandePaiement.trimmed().isEmpty() && dateEnvoi.isValid() && statut == 1;
    }
};

// The registered client of an URSSAF identifier.
struct ClientInscrit {
    QString cliCode, prenoms, nomUsage;
};

// A client's registration as stored: its URSSAF identifier and account state (STATUT_DP), with the
// state's code, description and activation moment.
struct EtatInscription {
    QString cliCode, idClient, etat;
    QString code = {}, message = {};
    std::optional<QDateTime> date = {};
};

// The user's API credentials of SERV_PERS, the secret as stored (sealed).
struct IdentifiantsApi {
    QString clientId, secretScelle;
};

class IModuleUrssaf {
public:
    virtual ~IModuleUrssaf() = default;

    virtual IdentifiantsApi IdentifiantsServPers() = 0;

    // The central module's routines, with their own error boxes (Maj_… then give false, the
    // MAJ_Facture_… and MAJ_Dde_… routines swallow their failure).
    virtual int ID_SAP_RETOUR(const QString& cliCode) = 0;
    virtual int ID_SAP_DP_RETOUR(const QString& cliCode) = 0;
    virtual bool Maj_ID_Client_URSSAF(const QString& cliCode, const QString& idClient) = 0;
    virtual bool Maj_DP_Client(const QString& cliCode, const QString& numFactureTiers,
                               const QString& idDemandePaiement, const QString& libStatutDemande,
                               const QString& statutDemande, const QDateTime& dateEnvoiDP) = 0;
    virtual QString RechercheLibStatutDemandeDP(int statut) = 0;
    virtual void MAJ_Facture_Validation(const QString& idDdePaiement) = 0;
    // Records the transfer once, whatever the number of calls for the same request.
    virtual void MAJ_Facture_Payee(const QString& idDdePaiement, const QDate& dateVirement,
                                   double mntVirement) = 0;
    virtual void Maj_Facture_Annulation(const QString& idDemandePaiement) = 0;
    virtual void MAJ_Dde_Paiement(const MajDdePaiement& m) = 0;
    virtual void MAJ_Dde_Paiement_Facture(const MajDdePaiement& m) = 0;

    // The answer tables: the rows of one answer in one transaction.
    virtual void InsererInscriptionRetour(const QList<LigneInscriptionRetour>& lignes) = 0;
    virtual void InsererDemandeRetour(const LigneDemandeRetour& ligne) = 0;

    // The account state (SAP_MAJ_STATUT_CLIENT, SAP_MAJ_STATUT_CLIENT_DESINS).
    virtual void MajStatutClient(const QString& idClient, const QString& etat, const QString& code,
                                 const QString& message, const std::optional<QDateTime>& dateDp) = 0;
    virtual void DesinscrireClient(const QString& cliCode) = 0;
    virtual std::optional<ClientInscrit> ClientParIdentifiant(const QString& idClient) = 0;
    // DATE_DP of the client of that identifier, short date then long time when not midnight;
    // empty when no client has it.
    virtual QString RechercherDateActivationCompteClient(const QString& idClient) = 0;
    // SAP_PARAM.SAP_CALCUL_AUTO is "T".
    virtual bool CalculAuto() = 0;
    // SAP_PARAM.SAP_COMPTE_KO is "T": the refreshes leave the activated accounts alone.
    virtual bool CompteKO() = 0;
    // The client's row of CLI_SAP, read again; nothing when it has none.
    virtual std::optional<EtatInscription> EtatClient(const QString& cliCode) = 0;
    // The clients of CLI_SAP that have an URSSAF identifier, by code.
    virtual QList<EtatInscription> ClientsInscrits() = 0;

    // The stores of one answer together (one transaction of the database, each part of it under
    // a savepoint of its own, so that a failed part undoes itself alone): travail run at once.
    virtual void EnLot(const std::function<void()>& travail) { travail(); }

    // The invoices of a request, by ORDER_ID, with their service lines.
    virtual QList<FactureDemande> LireDemande(int id) = 0;
    // Before a sending, in a commit of its own: the rows without identifier get the moment as
    // DATE_ENVOI_DEMANDE and status 1, the mark of a sending not yet confirmed.
    virtual void MarquerEnvoi(int id, const QList<int>& orderIds, const QDateTime& moment) = 0;
    // The sending did not leave, or was refused whole: the mark goes.
    virtual void AnnulerMarque(int id, const QList<int>& orderIds) = 0;
};
