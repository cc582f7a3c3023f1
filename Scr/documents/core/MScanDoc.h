#pragma once
#include "documents/core/MDocuments.h"

// The scanning windows' defaults, the first row of PARAM_SCAN (0 each when it has none).
struct ParametresScan {
    int dpi = 0;
    int intent = 0;   // 0 colour, 1 grey levels
    int scanArea = 0; // 0 the whole bed, 1 partial
};
ParametresScan LireParametresScan(TSQuery& qrParamScan);

// TMdScanDoc (MScanDoc): the attachment row of "Scanner un document", for the record of the
// calling screen, with the scanning defaults and the document types.
class TMdScanDoc : public TMdDocumentsBase {
    Q_OBJECT
public:
    TMdScanDoc(const QString& chemin, const RattachementDocument& r, QObject* parent = nullptr);

    TSQuery* QrParamScan;

    // Reads the rows again (none: the module only enters one) and inserts the caller's row.
    void NouveauDocument();

private:
    QString chemin_;
    RattachementDocument r_;
};

// The file name a scan is written under: the name typed made safe for the file system, ".pdf"
// added unless the name holds it already (as typed: "facture.PDF" gives "facture.PDF.pdf").
QString NomFichierScan(const QString& saisi);
