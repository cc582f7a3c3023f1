#pragma once
#include "companion/core/urssaf/ModuleUrssaf.h"

#include <QHash>
#include <QStringList>

// The web client's database side kept in memory: what the readers store, in the order they store
// it (journal), and the invoices of the requests as the sending reads and marks them.
class ModuleMemoire : public IModuleUrssaf {
public:
    IdentifiantsApi identifiants;
    QStringList journal;
    QList<LigneInscriptionRetour> inscriptions;
    QList<LigneDemandeRetour> retours;
    QHash<int, QList<FactureDemande>> demandes;
    struct Etat {
        QString etat, code, message;
        std::optional<QDateTime> date;
    };
    QHash<QString, Etat> etats;            // by URSSAF identifier
    QHash<QString, ClientInscrit> clients; // by URSSAF identifier
    QHash<QString, QString> activations;   // by URSSAF identifier
    bool calculAuto = true;
    bool compteKO = false;
    QList<EtatInscription> inscrits; // CLI_SAP, by code; their states follow `etats`
    bool refuserIdentifiant = false;
    int prochainRetour = 1;

    IdentifiantsApi IdentifiantsServPers() override { return identifiants; }
    int ID_SAP_RETOUR(const QString&) override { return prochainRetour++; }
    int ID_SAP_DP_RETOUR(const QString&) override { return prochainRetour++; }
    bool Maj_ID_Client_URSSAF(const QString& cliCode, const QString& idClient) override {
        journal << QStringLiteral("identifiant %1 %2").arg(cliCode, idClient);
        return !refuserIdentifiant;
    }
    bool Maj_DP_Client(const QString& cliCode, const QString& num, const QString& idDp, const QString& lib,
                       const QString& statut, const QDateTime&) override {
        journal << QStringLiteral("demande %1 %2 [%3] %4 %5").arg(cliCode, num, idDp, statut, lib);
        for (auto& factures : demandes)
            for (FactureDemande& f : factures)
                if (f.numFacture == num) {
                    f.idDemandePaiement = idDp;
                    f.statut = statut.toInt();
                }
        return true;
    }
    QString RechercheLibStatutDemandeDP(int statut) override {
        switch (statut) {
        case 2:
            return QStringLiteral("Refusée à la transmission");
        case 10:
            return QStringLiteral("Intégrée");
        default:
            return QStringLiteral("Statut %1").arg(statut);
        }
    }
    void MAJ_Facture_Validation(const QString& id) override { journal << QStringLiteral("validation ") + id; }
    void MAJ_Facture_Payee(const QString& id, const QDate& date, double mnt) override {
        journal << QStringLiteral("payee %1 %2 %3").arg(id, date.toString(Qt::ISODate)).arg(mnt);
    }
    void Maj_Facture_Annulation(const QString& id) override { journal << QStringLiteral("annulation ") + id; }
    void MAJ_Dde_Paiement(const MajDdePaiement& m) override { maj(QStringLiteral("maj"), m); }
    void MAJ_Dde_Paiement_Facture(const MajDdePaiement& m) override { maj(QStringLiteral("maj facture"), m); }
    void InsererInscriptionRetour(const QList<LigneInscriptionRetour>& lignes) override {
        journal << QStringLiteral("historique inscription %1").arg(lignes.size());
        inscriptions += lignes;
    }
    void InsererDemandeRetour(const LigneDemandeRetour& l) override {
        journal << QStringLiteral("historique demande %1 %2").arg(l.numFactureTiers, l.statut);
        retours << l;
    }
    void MajStatutClient(const QString& id, const QString& etat, const QString& code, const QString& message,
                         const std::optional<QDateTime>& date) override {
        journal << QStringLiteral("statut %1 %2 %3").arg(id, etat, code);
        etats[id] = {etat, code, message, date};
    }
    void DesinscrireClient(const QString& cliCode) override {
        journal << QStringLiteral("desinscrit ") + cliCode;
    }
    std::optional<ClientInscrit> ClientParIdentifiant(const QString& id) override {
        if (!clients.contains(id))
            return std::nullopt;
        return clients.value(id);
    }
    QString RechercherDateActivationCompteClient(const QString& id) override { return activations.value(id); }
    bool CalculAuto() override { return calculAuto; }
    bool CompteKO() override { return compteKO; }
    std::optional<EtatInscription> EtatClient(const QString& cliCode) override {
        for (EtatInscription e : inscrits)
            if (e.cliCode == cliCode)
                return actuel(e);
        return std::nullopt;
    }
    QList<EtatInscription> ClientsInscrits() override {
        QList<EtatInscription> l;
        for (const EtatInscription& e : inscrits)
            if (!e.idClient.isEmpty())
                l << actuel(e);
        return l;
    }
    QList<FactureDemande> LireDemande(int id) override { return demandes.value(id); }
    void MarquerEnvoi(int id, const QList<int>& ordres, const QDateTime& moment) override {
        for (FactureDemande& f : demandes[id])
            if (ordres.contains(f.orderId) && f.idDemandePaiement.isEmpty()) {
                f.dateEnvoi = moment;
                f.statut = 1;
            }
    }
    void AnnulerMarque(int id, const QList<int>& ordres) override {
        for (FactureDemande& f : demandes[id])
            if (ordres.contains(f.orderId) && f.idDemandePaiement.isEmpty() && f.statut == 1)
                f.dateEnvoi = QDateTime();
    }

private:
    EtatInscription actuel(EtatInscription e) const {
        if (etats.contains(e.idClient)) {
            const Etat& s = etats[e.idClient];
            e.etat = s.etat;
            e.code = s.code;
            e.message = s.message;
            e.date = s.date;
        }
        return e;
    }
    void maj(const QString& quoi, const MajDdePaiement& m) {
        journal << QStringLiteral("%1 %2 %3 %4").arg(quoi, m.factureTiers, m.idDdePaiement).arg(m.statut);
        for (auto& factures : demandes)
            for (FactureDemande& f : factures)
                if (f.numFacture == m.factureTiers) {
                    if (f.idDemandePaiement.isEmpty())
                        f.idDemandePaiement = m.idDdePaiement;
                    f.statut = m.statut;
                }
    }
};
