#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TClientDataSet;
class TDataSet;
class TSQuery;

// The payment of one invoice (or contract): the checks and the choice of "Encaisser le paiement de
// la facture" and the recording of the receipt, the invoice's new state, the credit notes used, a
// credit note for an over-payment, a discount or an early-payment discount, the tourist tax, the
// loyalty points and the bank commission, in one transaction.

// The payment being entered: the row of the central module's CdsRecette, as its caller filled it
// and the screen changed its date, mode, treasury post and amount.
struct RecetteSaisie {
    int exercice = 0;
    int id = 0;
    int ordre = 0; // ORDER_ID: the receipt row takes the next one
    QString typeDf;
    QString cliCode;
    QString cliRaisoc;
    QString dfNum;
    QString nature;
    QString reference;
    QString paiement;
    QString banque;
    QString detail;
    QString typeRecette; // RC_TYP_REC
    QString remFid;
    QString entite;
    QString numBdcClient;
    QDate date;
    double montant = 0;      // RC_MONTANT, the amount entered
    double reste = 0;        // DF_RESTE, the rest to pay less the client's credit
    double totalFacture = 0; // MNT_TOT_FACT
    double avoir = 0;        // MNT_AVOIR, the client's credit when the invoice applies credit notes
};
RecetteSaisie LireRecette(const TDataSet& cdsRecette);

// One credit note of the client chosen for the payment (a ticked row of CdsAvoir).
struct AvoirChoisi {
    QString numFacture; // the invoice it was issued against
    QString numAvoir;
    double aRegler = 0; // what is left of it
};

// What "Encaisser" decides from the amounts. Cases 1 to 11 of the recording (CasEnregistrement).
struct DecisionEncaissement {
    int cas = 0;
    double remise = 0;             // case 8: the discount that closes the gap
    double taux = 0;               // case 11: the early-payment rate, in percent
    double avoir = 0;              // case 10: the credit note of the over-payment
    double plafond = 0;            // cases 3 and 6: the credit notes used up to it
    std::optional<double> montant; // case 6: the amount that replaces the one entered
    bool operator==(const DecisionEncaissement&) const = default;
};

// The amounts of the decision: A the amount entered, E the amount expected in money (the rest and
// the client's credit), Q the credit notes ticked (counted only when the invoice applies credit
// notes), R the rest the payment and the credit notes cover, read from the database at the moment.
struct MontantsEncaissement {
    double montant = 0;       // A
    double reste = 0;         // DF_RESTE
    double avoir = 0;         // MNT_AVOIR
    double credit = 0;        // Q
    double aCouvrir = 0;      // R
    bool avoirChoisi = false; // a credit note is ticked
};

// The answers the decision asks for: the dialogs of an amount too small (0 "Corriger", 1 partial
// payment, 2 discount, 3 early-payment discount) and too large (0 "Corriger", 2 credit note).
struct QuestionsEncaissement {
    std::function<int()> ecartInferieur;
    std::function<int()> ecartSuperieur;
    // The question of an amount above what is due once the credit notes are deducted; the
    // one-invoice screen's wording when unset.
    std::function<bool()> excedentAvoirs = {};
};
// The choices of those dialogs.
inline constexpr int kChoixCorriger = 0;
inline constexpr int kChoixPaiementPartiel = 1;
inline constexpr int kChoixRemise = 2;
inline constexpr int kChoixEscompte = 3;
inline constexpr int kChoixAvoir = 2;

// The case and its amounts, or nothing when the user stays on the screen (a "Corriger", a refused
// choice, shown in the error box, or a "no" to the over-amount question). Never more than is due
// is recorded but by case 10's credit note: an amount above the rest with credit notes ticked
// uses only the credit notes that the rest still needs.
std::optional<DecisionEncaissement> DeciderEncaissement(const MontantsEncaissement& m,
                                                        const QuestionsEncaissement& questions);

// The payment of the invoice of CdsRecette, over the central module's CdsRecette and CdsAvoir,
// which the screen shows. Each attempt prepares its rows on this object's own queries and writes
// them in one transaction: a failed attempt leaves nothing pending for the next one.
// The rules of the invoices of the multi-invoice payment, which write the same rows: no
// disbursement receipt, the first order number, the receipt numbered inside its transaction, the
// refund rows under the payment's reference, loyalty points from the amount cashed, and no
// commission of the payment mode (the payment's own is typed).
struct ReglesAssistant {
    QString referenceRemboursement;
};

class TEncaissementFacture : public QObject {
    Q_OBJECT
public:
    // seulReglement: the payment is cashed alone; false: the invoice's deposit was cashed just
    // before, and its pending rows (the central module's QrFactureAC and QrNewRecette) are written
    // with this payment.
    TEncaissementFacture(TClientDataSet& cdsRecette, TClientDataSet& cdsAvoir, bool seulReglement,
                         QObject* parent = nullptr);
    // One invoice of the multi-invoice payment, its receipt given.
    TEncaissementFacture(const RecetteSaisie& recette, const ReglesAssistant& regles,
                         QObject* parent = nullptr);
    ~TEncaissementFacture() override;

    TClientDataSet& CdsRecette() const { return *recette_; }
    TClientDataSet& CdsAvoir() const { return *avoirs_; }
    bool SeulReglement() const { return seul_; }
    // The receipt's identifier (once written, for the multi-invoice payment's receipts).
    int IdRecette() const { return r_.id; }

    // On show: the invoice read, CdsAvoir rebuilt from the client's open credit notes, all
    // unticked.
    void Preparer();
    // The credit notes can be chosen: the list has rows and the invoice does not refuse them
    // (AVOIR_DEVIS other than "F").
    bool AvoirsSelectionnables() const;

    // "Encaisser": the checks, the decision, the recording. Returns the amount cashed when the
    // payment is recorded; nothing when the screen stays, focusing the control named in
    // ControleAFocaliser (a message shown, or a question answered "no"). A database error while
    // writing goes on to the caller, nothing of the payment stored.
    std::optional<double> Encaisser(const QuestionsEncaissement& questions);
    QString ControleAFocaliser() const { return focus_; }

    // The credit-note number typed when credit notes are numbered by hand, or when the next
    // number cannot be computed; empty when the dialog was left.
    std::function<QString()> SaisieNumAvoir;

    // The recording operations, in the order each case runs them (Enregistrer), then the one
    // transaction of ValiderPaiement.
    void GenererPaiement(double credit);
    void GenererRemise(double montant);
    void GenererEscompte(double taux);
    void GenererAvoir(double montant);
    void MajFacture();
    void MajValidationFacture();
    void MajFactureAvoirGlobal(const std::vector<AvoirChoisi>& avoirs);
    void MajFactureAvoirPartiel(const std::vector<AvoirChoisi>& avoirs, double plafond);
    void ValiderPaiement(int casEnregistrement);
    // The operations of the decision's case, then ValiderPaiement; the payment record's amount is
    // first replaced when the decision says so.
    void Enregistrer(const DecisionEncaissement& decision, const std::vector<AvoirChoisi>& avoirs);

    // The ticked credit notes of CdsAvoir, in list order.
    std::vector<AvoirChoisi> AvoirsChoisis() const;

private:
    void creerRequetes();
    void reinitialiser();
    void numeroterRecette();
    TSQuery& facture();
    void marquerReglee(TSQuery& facture);
    void taxeReglee(TSQuery& taxes, const QString& num, const QString& type);
    void ligneRemboursement(const AvoirChoisi& a, double montant);
    void avoirReglee(const QString& numAvoir, bool solde);
    int pointsFidelite(double montant) const;

    TClientDataSet* recette_ = nullptr;
    TClientDataSet* avoirs_ = nullptr;
    bool seul_ = true;
    RecetteSaisie r_;
    std::optional<ReglesAssistant> assistant_;
    QString focus_;
    std::optional<double> escompte_; // the total an early-payment discount fixed
    TSQuery* QrNewRecette;
    TSQuery* QrFacture;
    TSQuery* QrFactureOpt;
    TSQuery* QrTaxeSejour;
    TSQuery* QrTaxeSejourAV;
    TSQuery* QrCliAvoir;
    TSQuery* QrFactureAV;
    TSQuery* QrNouvelAvoir;
    TSQuery* QrLigneDF;
    TSQuery* QrNewAchat;
    TSQuery* QrFidClient;
    TSQuery* QrFidClientTemp;
    TSQuery* QrRechCommission;
};

// The client's credit notes not used up (CLI_AVOIR, DF_RBT "F") copied into the payment's
// CdsAvoir, all unticked; the invoices' and the deposits' cash-in show them.
void RemplirAvoirsOuverts(TClientDataSet& avoirs, const QString& cliCode);

// A text as the rich text of a document line (Qt HTML), made in memory.
QString DesignationRiche(const QString& texte);
