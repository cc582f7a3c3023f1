/*
 * Gives IModuleUrssaf its database side. TClientUrssaf works through that interface: it reads a
 * request's invoices, marks them before the web call, then stores the answer's rows and statuses
 * here. The marks and the stored identifiers decide whether an invoice may be sent again, so they
 * have to agree with what the URSSAF may have received.
 */
#pragma once
#include "companion/core/urssaf/ModuleUrssaf.h"

// The web client's reads and writes on the shared database (the principal connection), each
// write in a transaction of its own.
class TModuleUrssafBase : public IModuleUrssaf {
public:
    IdentifiantsApi IdentifiantsServPers() override;

    int ID_SAP_RETOUR(const QString& cliCode) override;
    // Asked for just before each InsererDemandeRetour, because the caller puts the result in the
    // row's id.
    int ID_SAP_DP_RETOUR(const QString& cliCode) override;
    bool Maj_ID_Client_URSSAF(const QString& cliCode, const QString& idClient) override;
    // For an accepted invoice ReadJSONDP takes this result as the acceptance itself, so false
    // makes the whole sending count as not accepted.
    bool Maj_DP_Client(const QString& cliCode, const QString& numFactureTiers,
                       const QString& idDemandePaiement, const QString& libStatutDemande,
                       const QString& statutDemande, const QDateTime& dateEnvoiDP) override;
    QString RechercheLibStatutDemandeDP(int statut) override;
    void MAJ_Facture_Validation(const QString& idDdePaiement) override;
    void MAJ_Facture_Payee(const QString& idDdePaiement, const QDate& dateVirement,
                           double mntVirement) override;
    void Maj_Facture_Annulation(const QString& idDemandePaiement) override;
    void MAJ_Dde_Paiement(const MajDdePaiement& m) override;
    void MAJ_Dde_Paiement_Facture(const MajDdePaiement& m) override;

    void InsererInscriptionRetour(const QList<LigneInscriptionRetour>& lignes) override;
    void InsererDemandeRetour(const LigneDemandeRetour& ligne) override;

    void MajStatutClient(const QString& idClient, const QString& etat, const QString& code,
                         const QString& message, const std::optional<QDateTime>& dateDp) override;
    void DesinscrireClient(const QString& cliCode) override;
    std::optional<ClientInscrit> ClientParIdentifiant(const QString& idClient) override;
    QString RechercherDateActivationCompteClient(const QString& idClient) override;
    bool CalculAuto() override;
    bool CompteKO() override;
    std::optional<EtatInscription> EtatClient(const QString& cliCode) override;
    QList<EtatInscription> ClientsInscrits() override;

    QList<FactureDemande> LireDemande(int id) override;
    // ReadJSONDP stores a whole answer inside one call of this.
    void EnLot(const std::function<void()>& travail) override;
    void MarquerEnvoi(int id, const QList<int>& orderIds, const QDateTime& moment) override;
    // Undoes MarquerEnvoi, for a request that was not sent or was refused whole.
    void AnnulerMarque(int id, const QList<int>& orderIds) override;
};
