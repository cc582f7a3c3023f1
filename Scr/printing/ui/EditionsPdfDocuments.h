#pragma once
#include "printing/ui/FEdition.h" // EditionConstruite

#include <QString>
#include <functional>

class QObject;
class TDataSet;

// The PDF layouts of the document types whose layouts belong to their own subsystems (deposit
// invoices "AC", credit notes "AV", credit notes on a deposit "AA"), for the callers that write
// many documents at once (the batch of a year). The subsystem that draws a type registers its
// builder at start-up; until then that type's documents are not written.

// What such a layout is built on, open and positioned on the document; what a type does not
// read stays null.
struct TDonneesEditionPdf {
    QString DfType, DfNum;
    // AC: the invoice the deposit belongs to; AV: the credit note (FACTDEV); AA: the credit note
    // on the deposit (FACTDEV).
    TDataSet* Entete = nullptr;
    // AC: the deposit alone (FACTACT with its invoice's CLI_RAISOC, ENTITE_RAISOC, NUM_BDC_CLIENT).
    TDataSet* Acompte = nullptr;
    // AV: its options, its tourist tax with the total MNT_TOTAL.
    TDataSet* Options = nullptr;
    TDataSet* TaxeSejour = nullptr;
    // AV, AA: the refunds of :DF_AVOIR (the layout may open it again for its own number).
    TDataSet* Remboursements = nullptr;
    bool NoirEtBlanc = false;
};
// The credit notes' lines are in the central module's CdsLigFact, on its index "Ligne".
using ConstructeurEditionPdf =
    std::function<EditionConstruite(QObject* owner, const TDonneesEditionPdf& donnees)>;

// Registers (an empty builder removes) the PDF layout of a type.
void EnregistrerEditionPdf(const QString& dfType, ConstructeurEditionPdf constructeur);
bool EditionPdfDisponible(const QString& dfType);
// The layout of the document's type; none when the type has no builder.
EditionConstruite CreerEditionPdf(QObject* owner, const TDonneesEditionPdf& donnees);
