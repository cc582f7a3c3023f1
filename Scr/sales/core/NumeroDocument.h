#pragma once
#include <QString>

// The refusal of a number typed for a new document of a type (FA, DV, BC, AV, AA, AC, CO, CF)
// when a document already holds it, whatever that document's type: the text names the kind of
// the document found ("Un numéro de facture identique existe déjà, …"); empty when the number is
// free. The deposit invoices, the contracts and the supplier orders hold numbers too.
QString NumeroDejaUtilise(const QString& type, const QString& numero);
