#pragma once
#include <QString>

class TClientDataSet;

// The fields of an in-memory dataset from their definition, "NAME:TYPE" separated by ";": S<n>
// text of n characters, I integer, SI small integer, F float, D date, DT date-time, M memo,
// B blob; a trailing "*" marks a calculated field. A malformed definition is a database error.
void CreerChampsMemoire(TClientDataSet& cds, const QString& definitions);
