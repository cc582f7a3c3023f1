#pragma once
#include <QString>

// The refusal of a number typed for a new document of a type (FA, DV, BC, AV, AA, AC, CO, CF)
// when a document already holds it, whatever that document's type: the text names the kind of
// the document found ("Un numéro de facture identique existe déjà, …"); empty when the number is
// free. The deposit invoices, the contracts and the supplier orders hold numbers too.
QString NumeroDejaUtilise(const QString& type, const QString& numero);

// Whether the documents of a type are numbered by hand (its numbering pattern is "Manuelle"):
// FA, DV, BC, AV, AA, AC, CF and CO each have their flag; any other type is numbered automatically.
bool NumerotationManuelle(const QString& type);
