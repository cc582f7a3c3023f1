#pragma once
#include "common/ui/ApercuEtats.h"

#include <memory>

class QObject;
class TDataSet;
class TDocumentEdition;
class TFrmEFactureAV;
class TFrmEFactures_AC;
class TFrmEFactureAA;
class TFrmEFactureAE5;
class TMdBaseFactDev;
class TSQuery;

// What a layout of the other documents is built for: paper and preview, or a PDF (the look the
// PDF settings choose), or the PDF of a batch (always the PDF twin).
enum class SortieAutre { Impression, Pdf, PdfLot };

// One credit note read again for an output: the sales document read again (header, options,
// tourist tax, client; its lines in CdsLigFact) and its refund query (MNT_REMBOURSE of its
// CLI_AVOIR rows).
class TAvoirEdition {
public:
    TAvoirEdition(const TDocumentApercu& document, TMdBaseFactDev& central);
    ~TAvoirEdition();
    TAvoirEdition(const TAvoirEdition&) = delete;
    TAvoirEdition& operator=(const TAvoirEdition&) = delete;

    const TDocumentEdition& Document() const { return *document_; }
    TDataSet& Remboursement() const;
    QString Numero() const;

private:
    std::unique_ptr<TDocumentEdition> document_;
    std::unique_ptr<TSQuery> remboursement_;
};

// The credit note's layout for that output: the print form, the PDF twin, or the print form's
// PDF look when the settings ask a PDF to look like the paper print.
std::unique_ptr<TFrmEFactureAV> CreerEditionAvoir(SortieAutre sortie, const TAvoirEdition& avoir, bool noirEtBlanc,
                                                  QObject* owner = nullptr);

// One deposit invoice read again for an output: the deposit (FACTACT with the client's name,
// from its invoice or else from the client's file, and the client's civility code COD_CIV) and the
// invoice it belongs to (FACTDEV "FA"; no row for a deposit of its own).
class TAcompteEdition {
public:
    explicit TAcompteEdition(const QString& numero);
    ~TAcompteEdition();
    TAcompteEdition(const TAcompteEdition&) = delete;
    TAcompteEdition& operator=(const TAcompteEdition&) = delete;

    TDataSet& Acompte() const;
    TDataSet& Facture() const;
    QString Numero() const { return numero_; }

private:
    QString numero_;
    std::unique_ptr<TSQuery> acompte_, facture_;
};

// The deposit invoice's layout for that output, chosen as the credit note's is.
std::unique_ptr<TFrmEFactures_AC> CreerEditionAcompte(SortieAutre sortie, const TAcompteEdition& acompte,
                                                      bool noirEtBlanc, QObject* owner = nullptr);

// One credit note on a deposit read again for an output: its row (FACTDEV "AA") and its refund
// query (MNT_REMBOURSE of its CLI_AVOIR rows).
class TAvoirAcompteEdition {
public:
    explicit TAvoirAcompteEdition(const QString& numero);
    ~TAvoirAcompteEdition();
    TAvoirAcompteEdition(const TAvoirAcompteEdition&) = delete;
    TAvoirAcompteEdition& operator=(const TAvoirAcompteEdition&) = delete;

    TDataSet& Entete() const;
    TDataSet& Remboursement() const;
    QString Numero() const { return numero_; }

private:
    QString numero_;
    std::unique_ptr<TSQuery> entete_, remboursement_;
};

// The credit note on a deposit's layout for that output, chosen as the credit note's is.
std::unique_ptr<TFrmEFactureAA> CreerEditionAvoirAcompte(SortieAutre sortie, const TAvoirAcompteEdition& avoir,
                                                         bool noirEtBlanc, QObject* owner = nullptr);

// One contract read again for an output: its row (CONTRATS), its options (FACTOPT "CO"), its
// client (CLIENT, parameter CLI_CODE) and its lines in the central module's CdsLigFact. A
// contract that no longer exists raises EDatabaseError with its French message.
class TContratImpression {
public:
    explicit TContratImpression(const QString& numero);
    ~TContratImpression();
    TContratImpression(const TContratImpression&) = delete;
    TContratImpression& operator=(const TContratImpression&) = delete;

    TDataSet& Entete() const;
    TDataSet& Options() const;
    TDataSet& Client() const;
    QString Numero() const { return numero_; }

private:
    QString numero_;
    std::unique_ptr<TSQuery> entete_, options_, client_;
};

// The contract's layout for that output, chosen as the credit note's is.
std::unique_ptr<TFrmEFactureAE5> CreerEditionContrat(SortieAutre sortie, const TContratImpression& contrat,
                                                     bool noirEtBlanc, QObject* owner = nullptr);

// Registers the outputs of the credit notes "AV" (common/ui/ApercuEtats.h): the preview, the
// print, the PDF, the mail to the client's contacts and the print choice, each on the document
// read again.
// The deposit invoices "AC" and the credit notes on a deposit "AA" have the same outputs, the
// duplicate offered on a paid deposit and on a refunded credit note. The contracts "CO" have the
// same outputs, without duplicate.
void InstallerSortiesAutresDocuments();
