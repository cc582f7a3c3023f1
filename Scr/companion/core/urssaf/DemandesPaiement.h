#pragma once
#include "companion/core/urssaf/MDdePaiement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class TClientUrssaf;

// The rules of the payment-request window (TFrmDdePaiement) over its data module TMdDdePaiement:
// the list with its filters and its order, the opening refresh of the requests not sent, the
// edit record of one request (creation, loading, its ten rows), the reads that fill a row, the
// save, the recalculation ("Rafraichir"), the deletion, the history's identifier fix and the
// sending. A request whose invoice the URSSAF holds (status 10 or more) keeps that invoice's
// stored row whatever is done on the page: it is never rewritten, removed nor sent again.

// The list's choices: every request, the paid ones (status 70), the others.
enum class StatutsListe { Toutes, Payees, NonPayees };
struct FiltresDemandes {
    StatutsListe statuts = StatutsListe::Toutes;
    QString client;   // a part of the client's code or URSSAF identifier
    QString nomUsage; // a part of the client's usage name
    QString prenoms;  // a part of the first names on the request
};
// The WHERE of the list statement and its parameters: every text matched literally, whatever
// its case and accents; a box of blanks adds nothing.
struct ClauseListe {
    QString where;
    QVariantMap parametres;
};
ClauseListe ClauseRequete(const FiltresDemandes& filtres);
// The order of a column of the list (an unknown field orders by request number).
QString OrdreColonne(const QString& champ, bool descendant);
// The list's own order: newest request first, its invoices in row order.
inline const QString kOrdreDemandes = QStringLiteral(" ORDER BY S.ID DESC, S.ORDER_ID");

// The mode of the detail page.
enum class ModeDemande { Creation, Modification, Visualisation };

// The approval number of an invoice line (COMPLEMENT2 of its detail): "SIR" and the cooperative's
// SIRET for a business invoicing as a member of a cooperative, "SAP" and the worker's SIREN for an
// association whose workers carry their own, else "SAP" and the business's SIREN. A refusal shows
// its error box and ends with a silent abort.
QString NumeroSAP(const QString& numFacture, const QString& artCode, const QString& type, int dfLig);

class TDemandesPaiement : public IFacturesDemande {
public:
    explicit TDemandesPaiement(TMdDdePaiement& md);

    TMdDdePaiement& Md() { return md_; }

    // The focus into a row's invoice box, which the window gives.
    std::function<void(int emplacement)> Focus;

    // --- the list
    // The list again, with its filters and an order (kOrdreDemandes by default), on its first row
    // or, when `cle` is given, on that request row.
    void Recherche(const FiltresDemandes& filtres, const QString& ordre = kOrdreDemandes,
                   std::optional<std::pair<int, int>> cle = std::nullopt);
    const FiltresDemandes& Filtres() const { return filtres_; }
    // The list read again as it was, back on the row (ID, ORDER_ID) when it is still there.
    void Relire(std::optional<std::pair<int, int>> cle = std::nullopt);
    // The requests not yet sent (status below 10) take their invoice's date and service period
    // as they are now (an invoice gone: no dates), in one statement.
    static void RafraichirOuverture();

    // --- the reads of an invoice (a row's look-ups)
    void RechercheDateMinDateMax(const QString& numFacture, QDate& debut, QDate& fin) override;
    double CalculMontantFact(const QString& numFacture, const QString& type) override;
    double RechercheAcompteVerse(const QString& numFacture) override;
    QDate RechercheDateAcompteVerse(const QString& numFacture) override;
    void FocusNumFacture(int emplacement) override;
    // The date of an invoice of the request's client; invalid when there is none.
    QDate RechercherDateFacture(const QString& numFacture);

    // --- the checks of "CREER"
    // The client has an URSSAF identifier.
    static bool ClientInscrit(const QString& cliCode);
    // The client has an unpaid, uncancelled invoice in no request.
    bool FacturesOuvertes(const QString& cliCode);

    // --- the edit record
    // A new request of the client: its names, row 1 in use with status 1 "Création".
    void NouvelleDemande(const QString& cliCode);
    // The stored request loaded into the record, each invoice in the row of its ORDER_ID; the
    // number of rows shown (the highest used).
    int ChargerDemande(int id);
    // The ten rows emptied, row 1 in use; their statuses kept.
    void Initialiser();
    // A row's status code and whether it is in use.
    int CodeStatut(int n) const;
    bool EnUsage(int n) const;
    QString NumFacture(int n) const;

    // "Ajouter une ligne": one more row shown (its count given back); at ten rows, the message.
    int AjouterLigne(int nbLignes);
    // "Supprimer une ligne": the last row shown emptied and hidden; at one row, or when the URSSAF
    // holds its invoice, the message.
    int RetirerDerniereLigne(int nbLignes);
    // A row's clear button: its invoice taken out and the later rows moved up; refused when the
    // URSSAF holds its invoice.
    int SupprimerLigne(int r, int nbLignes);
    // An invoice chosen in the picker put into row n: the slot check, then its date and names.
    void RemplirLigne(int n, const QString& numFacture, const QDate& dateFacture, const QString& cliCode);

    // --- writing
    // "Enregistrer": the rows of the request written in one transaction, a new request under the
    // next number, a stored one in place of its rows not yet held by the URSSAF (their sending
    // date kept). Nothing for a request shown only. The request's number, or 0 when nothing was
    // written; the row (ID, ORDER_ID) written last in *derniere.
    int Enregistrer(ModeDemande mode, int idModif, std::pair<int, int>* derniere = nullptr);
    // "Rafraichir": every row not yet held by the URSSAF recomputed from its invoice as it is now
    // and rewritten, all in one transaction.
    void Rafraichir(int idModif);
    // The history page's "Rafraichir": the list row shown takes the newest request identifier
    // that the URSSAF's answers about its invoice give, when it has none.
    void CorrigerIdentifiantHistorique();
    // "SUPPRIMER" after its question: refused while any invoice of the request is held by the
    // URSSAF, else the request and its lines removed.
    void Supprimer();

    // --- sending ("TRANSMETTRE DEMANDE", after the window's own checks)
    // The checks of the list, of the credentials, of the token and of the selected row's
    // client, the choice between the selected request and all those not sent, and the sending:
    // one token for the run, one call per request. True when something was sent (the list to
    // read again).
    struct SortieEnvoi {
        // The processing-results window of a run: the title and the log, modal.
        std::function<void(const QString& titre, const QString& fichier)> resultats;
    };
    bool Transmettre(TClientUrssaf& client, const SortieEnvoi& sortie);

private:
    struct LigneDetail;
    struct Ecriture;
    Ecriture Construire(int n, bool relireAcompte);
    void Ajouter(int id, const Ecriture& e, const QVariant& envoi);
    void Deplacer(int id, int de, int vers);
    void ViderEmplacement(int n, int codeStatut, const QString& statut);
    void CopierEmplacement(int de, int vers);

    TMdDdePaiement& md_;
    FiltresDemandes filtres_;
    QString ordre_ = kOrdreDemandes;
};
