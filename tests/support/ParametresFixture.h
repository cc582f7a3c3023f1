#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

// Settings rows for the tests of the settings windows, written through the principal connection
// (a central data module must be open on the test's database).

// A trader selling goods and services (ACTIVITE 21) whose every settings record passes the
// general settings window's checks: company "Atelier Lune" in Paris, registered, with its
// general settings, numbering, print settings, personal-services and loyalty rows, one initial
// turnover row of 2024 at 0 and one trading entity of the company's name.
void EcrireParametresValides();

// Runs one statement with its parameters bound.
void ExecuterSql(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametres = {});
// The first column of the first row of a query, null when none.
QVariant ValeurSql(const QString& sql,
                   std::initializer_list<std::pair<const char*, QVariant>> parametres = {});
// A client (code, a company name, no address) and its contacts, each a name and an address.
void EcrireClientContacts(const QString& code, const QList<std::pair<QString, QString>>& contacts);
// Every row of the tables, each column written out, sorted: two calls give the same text exactly
// when the tables hold the same rows.
QString ContenuTables(const QStringList& tables);
