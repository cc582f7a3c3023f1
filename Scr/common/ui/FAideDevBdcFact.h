#pragma once
#include "common/ui/FAideBase.h"

// The length of the document numbers the look-ups search (that of the invoices: 8, 13 or 15).
int LongueurNumeroDocument();

// The quote, order and invoice look-up "Aide devis", for one document type.
class TFrmAideDevBdcFact : public TFrmAideDocument {
    Q_OBJECT
public:
    // type: "DV", "BC" or "FA"
    explicit TFrmAideDevBdcFact(const QString& type, QWidget* parent = nullptr);
};

// Shows the look-up of the documents of the type; on "Valider" the number and reference.
std::optional<TChoixDocument> SelectDevBdcFact(const QString& type);
