#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TDataSet;
class TMdFactures;

// The commands of the sales document list (TFrmFactures) on its selected document, without
// windows: the window asks the questions, dates and typed numbers first, then runs the command,
// which writes in one transaction and takes its automatic numbers inside it. The dialogs the
// commands and the document module need are registered at start-up by the sales windows.

struct DialoguesListe {
    // The acceptance date of a quote or an order (SelectDateAccept); nothing when cancelled.
    std::function<std::optional<QDate>(const QString& type)> SelectDateAccept;
    // The date of a new document of the type (SelectDateFact); nothing when cancelled.
    std::function<std::optional<QDate>(const QString& type)> SelectDateFact;
    // The renumbering dialog (ModifNumFact): the new number once the document is renumbered.
    std::function<std::optional<QString>(const QString& type, const QString& numero)> ModifNumFact;
    // "Sélection Client": the code chosen.
    std::function<std::optional<QString>()> SelectClient;
    // "Confirmation" of a correction: 0 "Corriger", 1 "Annuler".
    std::function<int()> ConfirmCorrection;
    // "Sélection de la relance": 0, 1 or 2.
    std::function<std::optional<int>()> ChoixRelance;
    // The date of a copy (SelectDateFactDuplication).
    std::function<std::optional<QDate>(const QString& type)> SelectDateFactDuplication;
    // The refund window (SaisieRbtAvoir) on the module's CdsRbtAvoir: true when saved.
    // avoirAcompte: a credit note on a deposit, whose invoice is not touched.
    std::function<bool(TMdFactures& md, bool avoirAcompte)> SaisieRbtAvoir;
};
DialoguesListe& DialoguesListeFenetres();

// Work of a command in one transaction of the principal connection, rolled back as a whole.
void EnUneTransaction(const std::function<void()>& travail);

// --- the number of a new document, asked before a command's transaction
// Typed (the type's numbering is manual, or its next number cannot be computed), or left to the
// transaction (saisi empty), which takes the next one under the numbering's lock.
struct NumeroNouveau {
    QString type;
    QDate date;
    QString saisi;
};
// Nothing when the number had to be typed and was not.
std::optional<NumeroNouveau> DemanderNumero(TMdFactures& md, const QString& type, const QDate& date);
// The same with the number dialog given (the documents made from another record than a sales
// document: a contract's term invoice and its deposits).
std::optional<NumeroNouveau> DemanderNumero(const std::function<QString(const QString& type)>& saisie,
                                            const QString& type, const QDate& date);
// Inside the transaction: the typed number when no document holds it, else the next one free;
// pris, the numbers this transaction took already. A number taken raises a French error.
QString AttribuerNumero(const NumeroNouveau& n, QStringList& pris);

// --- stock
// The origin of the last stock movement of a document ("Facture", "Avoir facture"…), empty
// without one.
QString DernierMouvementStock(const QString& numero);
// The document's articles were put back in stock already (RESTOCKER refuses a second time).
bool DejaRestocke(const QString& numero);

// --- what the buttons need
// The credit-note rule of a validated invoice (MajBoutonAvoir): no receipt this year and not
// cancelled, or paid and naming no credit note; and no credit note made for part of it.
bool AvoirPossible(TMdFactures& md);
// The entity selectors' items: "TOUTES", then (documents multi-entity) the company and the
// entities by name.
QStringList EntitesListe();

// --- quotes and orders
// Accepted on the date (DF_VALIDE "T", DF_REGLEE "T", DF_ANNULEE "F"): the list row's short save.
void AccepterDocument(TMdFactures& md, const QDate& date);
// Refused (DF_VALIDE "F", DF_REGLEE "F", DF_ANNULEE "T", no date), and its links to invoices
// removed when asked, in one transaction. The invoices stay.
void RefuserDocument(TMdFactures& md, bool supprimerLiens);
// The invoices made from the quote or order (LIEN_DEV_FACT).
QStringList FacturesDuDevis(TMdFactures& md, const QString& numDevis);

// The invoice made from the selected quote or order: every answer given, then one transaction
// marks the source invoiced, creates the invoice (its lines copied, its deposit invoice when one
// is asked) and links it. The new invoice's number.
struct CreationFacture {
    QDate date;           // the invoice's
    NumeroNouveau numero; // the invoice's
    bool acompte = false; // a deposit invoice is made
    NumeroNouveau numeroAcompte;
    bool fidelite = false; // the acceptance passes the loyalty data, the invoicing the tourist tax
};
QString CreerFactureDepuisDevis(TMdFactures& md, const CreationFacture& c);
// Inside a transaction: the deposit invoice made with an invoice takes the date asked for it.
void DaterFactureAcompte(const QString& numero, const QDate& date);

// --- credit notes
// The credit notes of the selected invoice: those of its deposit invoices (AVOIR_FACT_AA for an
// unpaid deposit, AVOIR_FACT_AC for a paid one), the stock back in, then the invoice's own
// (AVOIR_FACT when paid, ANNUL_FACT when not), all in one transaction.
struct AvoirAcompte {
    QString numero; // the deposit invoice's
    bool paye = false;
    QDate date;
    NumeroNouveau avoir;
};
struct AvoirFacture {
    bool reglee = false;
    QDate date;
    NumeroNouveau avoir;
    bool restocker = false;
    std::vector<AvoirAcompte> acomptes;
};
void CreerAvoirFacture(TMdFactures& md, const AvoirFacture& a);
// The lines of the invoice (LIGNE_DF) whose article is stock-managed.
bool ArticlesStockes(TMdFactures& md, const QString& numero);

// --- cash-in (the list's "Encaisser" and the editor's)
// The client's payments waiting for their allocation (receipts of TEMPO, TEMPO_ACPT).
double ReglementsEnAttente(const QString& cliCode);
enum class Encaissement {
    Abandonne,   // the kind of cash-in not chosen
    Affectation, // the waiting payments given to the allocation window, nothing else
    Traite       // the kind chosen: paid, cancelled in a dialog, or a draft left unvalidated
};
// The cash-in of the current invoice (its lines loaded): the waiting payments offered first, then
// the kind of cash-in (the deposit only while its dialog is there); a draft invoice is validated
// first, its stock out and its state in one save, then the payment dialogs of the payments
// subsystem (ServicesReglements) write the receipts.
Encaissement EncaisserFactureCourante(TMdFactures& md);
// The client's waiting payments offered to the current invoice, and on "Oui" handed to the
// allocation window; true then. The cash-in asks it first; a validation asks it too, so that
// the payments a correction released come back to the invoice.
bool AffecterReglementsEnAttente(TMdFactures& md);

// --- deletion, renumbering, client
// A paid deposit invoice of the invoice (an invoice is cancelled by a credit note, refused then).
bool AcomptePaye(const QString& numFacture);
// The quote (SUPP_DEVIS), the order (SUPP_BDC) or the credit note (SUPP_FACT) deleted.
void SupprimerDocument(const QString& type, const QString& numero);
// The document moved to another client (MOD_CLIENT_FACTURE).
void ChangerClientDocument(const QString& numero, const QString& type, const QString& cliCode);

// --- correction
// Why the selected invoice cannot be corrected (a payment request sent to URSSAF, a credit note
// on one of its deposits or on itself), empty when it can.
QString RefusCorrection(TMdFactures& md);
// A payment request sent to URSSAF names the document (never, while the table is absent).
bool DemandePaiementUrssaf(const QString& numero, const QString& cliCode);

// --- exports and reminders
QStringList EntetesExportLignes();
// One row of the lines' export, for a line of TblLigDF (its designation's plain text).
QStringList LigneExportLignes(const TDataSet& ligne, const QString& numero);
QStringList EntetesExportFactures();
// One row of the period list's export: a credit note's amount negative, the paid amount from the
// server.
QStringList LigneExportFactures(const TDataSet& document);
// The reminder kept in the history (VALIDE_RELANCE), with its note in the task list.
void HistoriserRelance(const QString& numero, const QString& raisonSociale, bool mail, int niveau);
// The subject of a document mailed from the list.
QString SujetMailDocument(const QString& type, const QString& numero, const QString& reference);
// The subject of a reminder mailed, by its level (1, 2, 3).
QString SujetMailRelance(const QString& numero, const QString& reference, int niveau);

// --- the duplication window
// The copy made by the server (DUPLIQUER_FACTURE) of the quote, order or invoice numero of the
// fiscal year exercice, as a draft of the current year dated n.date, its number taken inside the
// copy's transaction. The new number.
QString DupliquerSurServeur(TMdFactures& md, const QString& numero, const QString& type, int exercice,
                            const NumeroNouveau& n);

// --- the credit notes on deposits
// The refund record of a credit note on a deposit (a row of its list: DF_NUM, AC, CLI_CODE…) in
// md's CdsRbtAvoir, emptied first, under the next expense identifier of the year.
void PreparerRemboursementAA(TMdFactures& md, const TDataSet& avoir);

// --- the editor's refund of its credit note ("Rembourser l'avoir")
// A draft is validated by the refund, asked first; then CdsRbtAvoir emptied, the invoice picker
// on the paid and validated invoices, and the refund of what is left to refund
// (TMdFactures::RembourserAvoir). True when the refund was saved.
bool RembourserAvoirCourant(TMdFactures& md);
