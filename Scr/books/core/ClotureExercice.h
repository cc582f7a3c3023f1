#pragma once
#include <QDate>
#include <QString>

// The closing of a fiscal year, and the regeneration of its files: the PDF of every paid document
// of the year into the folder of its type (invoices, deposit invoices, credit notes on invoices,
// credit notes on deposits), then the expense, revenue and treasury books of the year into the
// results folder; the closing then marks the year closed. The steps report to the waiting window
// through IAttenteCloture; the layouts are the windows' (IEditionsCloture).

enum class EtapeCloture { Factures, Acomptes, AvoirsFactures, AvoirsAcomptes, Achats, Recettes, Tresorerie };

class IAttenteCloture {
public:
    virtual ~IAttenteCloture() = default;
    // Before the work: a step with nothing to write (no document, or no layout yet) is greyed.
    virtual void Preparer(EtapeCloture etape, bool rien) = 0;
    virtual void Progression(EtapeCloture etape, int pourcent) = 0;
    virtual void Terminee(EtapeCloture etape) = 0;
};

class IEditionsCloture {
public:
    virtual ~IEditionsCloture() = default;
    // Whether the layout of a step is there (the deposits', the credit notes' and the expense
    // book's come with their own subsystems).
    virtual bool Disponible(EtapeCloture etape) const = 0;
    // One document's PDF. facture: the invoice a deposit belongs to.
    virtual void Document(EtapeCloture etape, const QString& numero, const QString& facture,
                          const QString& client) = 0;
    virtual void Livre(EtapeCloture etape, const QDate& debut, const QDate& fin) = 0;
};

struct BilanCloture {
    int documents = 0;      // PDF files of documents written
    int sansMiseEnPage = 0; // paid documents whose layout is not there yet
    bool livreAchats = false;
    // The end message's additions for what could not be written.
    QString Complement() const;
};

// The documents of the year still drafts (invoices, credit notes, deposit invoices), and the
// validated invoices waiting for payment.
int DocumentsNonValides(int exercice);
int FacturesEnAttente(int exercice);
// Makes every draft of the year final (VALID_FACT).
void ValiderDocumentsExercice(int exercice);

inline const QString kClotureImpossible =
    QStringLiteral("La cloture de l'exercice est impossible, des factures sont en attente de règlement");

// Writes the files of the year: every paid document, then the three books.
BilanCloture GenererDocumentsExercice(int exercice, const QDate& debut, const QDate& fin,
                                      IAttenteCloture& attente, IEditionsCloture& editions);

// Marks the year closed in one statement that counts again the drafts and the invoices waiting
// for payment: another workstation may have added one since the checks. False (and nothing
// written) when it did.
bool MarquerExerciceCloture(int exercice);

// While it lives the PDF printer of the print settings is off, so that every file of the closing
// is written by the program itself (never one dialog per document); both settings come back
// whatever happens.
class ImprimantePdfSuspendue {
public:
    ImprimantePdfSuspendue();
    ~ImprimantePdfSuspendue();
    ImprimantePdfSuspendue(const ImprimantePdfSuspendue&) = delete;
    ImprimantePdfSuspendue& operator=(const ImprimantePdfSuspendue&) = delete;

private:
    QString nom_;
    bool util_ = false;
};
