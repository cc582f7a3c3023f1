#pragma once
#include <QString>

// The state of a sales document, read from its three flags of FACTDEV (DF_VALIDE, DF_REGLEE,
// DF_ANNULEE, each "T" or "F"), one small type per kind of document.

// Invoices, credit notes and contracts: a draft until validated, then no longer modifiable.
enum class EtatFacture { Brouillon, Validee, Reglee, Annulee };
// Quotes and customer orders: saved and in progress, accepted (on DF_DATE_REGLEE) or refused.
enum class EtatDevis { EnCours, Accepte, Refuse };

// Cancelled wins over paid, paid over validated.
EtatFacture LireEtatFacture(const QString& valide, const QString& reglee, const QString& annulee);
// Refused wins over accepted.
EtatDevis LireEtatDevis(const QString& reglee, const QString& annulee);

// The kind of a document type: "DV" and "BC" are quotes and orders, the others invoices.
bool TypeDevisOuCommande(const QString& type);
