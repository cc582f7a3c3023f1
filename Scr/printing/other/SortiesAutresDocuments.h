#pragma once
#include "common/ui/ApercuEtats.h"

#include <memory>

class QObject;
class TDataSet;
class TDocumentEdition;
class TFrmEFactureAV;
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

// Registers the outputs of the credit notes "AV" (common/ui/ApercuEtats.h): the preview, the
// print, the PDF, the mail to the client's contacts and the print choice, each on the document
// read again.
void InstallerSortiesAutresDocuments();
