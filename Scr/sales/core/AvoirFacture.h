#pragma once
#include <QDateTime>
#include <QString>

class TMdFactures;

// A new credit note built from an invoice of the database: the invoice's lines offered for
// refund, its fees and tourist tax, then the credit note filled with what was chosen. Everything
// stays in the module's caches under "NUM_TEMPORAIRE" until the save numbers and writes it.

// What the invoice offers: its global discount (shown by the line picker) and its fees; whether
// it has a tourist tax.
struct FactureOrigineAvoir {
    QString typeRemise;   // DF_TYPE_REMISE
    double remise = 0;    // the percentage for "P", else the amount MNT_REMISE
    double fraisPort = 0; // DF_FRAIS_PORT of its options
    double fraisDossier = 0;
    bool taxeSejour = false;
};

// What the line picker gave back: the lines are those ticked (SELECTED "T") in CdsLigFact.
struct ChoixAvoir {
    bool lignes = false; // the picker closed with OK
    bool rembourserPort = false;
    double fraisPort = 0;
    bool rembourserDossier = false;
    double fraisDossier = 0;
};

// The invoice's lines into the central module's CdsLigFact (its "Ligne" index active), each
// unticked with its net amount after its own discount; its tourist tax into CdsTaxeSejour.
FactureOrigineAvoir PreparerAvoir(TMdFactures& md, const QString& facture);

// The credit note filled from the invoice: the ticked lines renumbered from 1 in the invoice's
// order (none unless choix.lignes), its options with the fees refunded, its tourist tax when the
// invoice had one, and the header (client, addresses, discount, reference, link to the invoice).
void RemplirAvoir(TMdFactures& md, const QString& facture, const FactureOrigineAvoir& origine,
                  const ChoixAvoir& choix);

// The reference a credit note made from that invoice takes.
QString ReferenceAvoir(const QString& facture);

// --- the credit note of a whole invoice, from its editor ("Avoir")

// Whether a line of the invoice is of a stock-managed article.
bool StockGereDansFacture(const QString& facture);

struct AvoirTotal {
    QString facture;
    bool reglee = false; // a paid invoice's credit note (AVOIR_FACT), else a cancelling one (ANNUL_FACT)
    QDateTime date;      // the credit note's date
    QString numeroSaisi; // typed by hand, or empty for the next number of the date
    bool restocker = false;
    QString type; // the invoice's type, for the stock movement
};
// The credit note written in one transaction: its number taken under the numbering lock, the
// articles put back in stock when asked (RESTOCKER), then AVOIR_FACT or ANNUL_FACT. A failure
// writes nothing and reaches the caller. Returns the credit note's number.
QString CreerAvoirTotal(const AvoirTotal& avoir);
