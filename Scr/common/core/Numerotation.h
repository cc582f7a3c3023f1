#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of document numbers and new codes, apart from the queries that find the numbers
// already used (the central data module runs those).

// A numbering pattern with its placeholders "AAAA" (year) and "MM" (month) replaced.
QString DeveloppeModeleNumero(const QString& modele, const QDate& date);
// Width of the counter that follows the expanded pattern: the number is five characters
// longer than the pattern as stored, the counter starting after the last hyphen.
int LargeurCompteurNumero(const QString& modele, const QString& developpe);
// The next number after the ones found (all starting with the expanded pattern); nullopt when
// one of them has no integer after its last hyphen (the caller then asks for manual entry).
std::optional<QString> NumeroSuivant(const QString& modele, const QDate& date, const QStringList& existants);

// Next client code: prefix + counter of (length − prefix length) digits; the first one is
// premierNumero. Codes whose counter part is not an integer are passed over.
QString CodeClientSuivant(const QString& prefixe, int longueurCode, int premierNumero,
                          const QStringList& existants);
// Next worker code: "IN" + five digits.
QString CodeIntervenantSuivant(const QStringList& existants);
