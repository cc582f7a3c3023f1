#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TClientDataSet;

// The cash-in of one deposit invoice ("Encaisser le paiement de l'acompte") over the central
// module's pending receipt (CdsRecette, prepared by TMdFactures::ReglerAcompte) and the client's
// open credit notes (CdsAvoir). One transaction writes the deposit paid (made when it does not
// exist yet, its number taken there), the receipt (its identifier taken there), the invoice paid
// when the payment completes it, the credit notes used with one expense row each, the invoice's
// requested deposit again, and the bank commission behind a savepoint; a failure leaves nothing
// written and nothing pending.

// The component names a refused check focuses.
inline const QString kEdDatePaiement = QStringLiteral("EdDatePaiement");
inline const QString kEdModePaiementAC = QStringLiteral("EdModePaiement");
inline const QString kEdBanqueAC = QStringLiteral("EdBanque");
inline const QString kEdRcMontant = QStringLiteral("EdRcMontant");

// A credit note chosen and what is used of it.
struct UsageAvoir {
    QString numFacture;
    QString numAvoir;
    double utilise = 0;
    bool solde = false; // used up
    bool operator==(const UsageAvoir&) const = default;
};
// The credit notes used for an amount (their open amounts in list order): all in full when the
// amount is S (their total) or more, or negative; else in list order until the amount is used
// up, the last one in part.
struct AvoirOuvert {
    QString numFacture;
    QString numAvoir;
    double aRegler = 0;
};
std::vector<UsageAvoir> RepartirAvoirs(const std::vector<AvoirOuvert>& choisis, double montant);

class TEncaissementAcompte {
public:
    // seul: the deposit is cashed alone and written here; false: the invoice's payment follows
    // in the same cash-in and writes the deposit's rows with its own (the central QrFactureAC and
    // QrNewRecette left pending), and credit notes are taken by that payment.
    TEncaissementAcompte(TClientDataSet& recette, TClientDataSet& avoirs, bool seul);

    // On show: CdsAvoir rebuilt from the client's open credit notes, all unticked.
    void Preparer();
    bool AvoirsSelectionnables() const;

    struct Questions {
        // The date outside the fiscal year: go on?
        std::function<bool()> horsExercice;
        // The payment completes the invoice, which becomes paid: go on?
        std::function<bool()> factureReglee;
    };
    // "Encaisser": the checks, then the recording. The amount cashed when recorded; nothing when
    // the window stays (a message shown, the control named by ControleAFocaliser).
    std::optional<double> Encaisser(const Questions& q);
    QString ControleAFocaliser() const { return focus_; }
    // The deposit number written (a new deposit's number is decided inside the transaction).
    QString NumeroAcompte() const { return numero_; }

    // "Annuler": the pending receipt thrown away.
    void AbandonnerRecette();

private:
    std::optional<double> refuser(const QString& message, const QString& controle);
    void ecrire(double montant, const std::vector<UsageAvoir>& usages, bool factureReglee);

    TClientDataSet* recette_;
    TClientDataSet* avoirs_;
    bool seul_;
    QString focus_;
    QString numero_;
};
