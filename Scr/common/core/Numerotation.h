#pragma once
#include "platform/context/ApplicationContext.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of document numbers and new codes, apart from the queries that find the numbers
// already used (the central data module runs those).

// True when the numbers of the type are typed by hand (its pattern is "Manuelle"): the callers
// then ask the user for the number instead of computing the next one. Set by the numbering
// settings (TPrefixe) when they are read and by whoever saves them. Members of the application
// context.
inline bool& WSaisieManuelleFA = AppContext.commun.WSaisieManuelleFA;
inline bool& WSaisieManuelleDV = AppContext.commun.WSaisieManuelleDV;
inline bool& WSaisieManuelleAC = AppContext.commun.WSaisieManuelleAC;
inline bool& WSaisieManuelleAV = AppContext.commun.WSaisieManuelleAV;
inline bool& WSaisieManuelleAA = AppContext.commun.WSaisieManuelleAA;
inline bool& WSaisieManuelleBC = AppContext.commun.WSaisieManuelleBC;
inline bool& WSaisieManuelleCF = AppContext.commun.WSaisieManuelleCF;
inline bool& WSaisieManuelleCO = AppContext.commun.WSaisieManuelleCO;
// True when client codes are typed by hand; set with the general settings (TParamGeneraux).
inline bool& WSaisieManuelleCli = AppContext.commun.WSaisieManuelleCli;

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
