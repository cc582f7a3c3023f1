#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// The export of the client file and the addresses of a mailing.
//
// The export of the client file as a text file with separated fields: Windows-1252 without a
// byte-order mark, lines ending in CR LF, a title line of the 33 client columns, then one line
// per client with its head-office, invoicing and delivery addresses and, after them, seven
// fields for each of its contacts.

// The text in Windows-1252; a character the code page lacks becomes "?".
QByteArray EnWindows1252(const QString& texte);
// The field as written: as stored, or between double quotes (those inside doubled) when it holds
// the separator, a double quote or a line break, so that no value shifts the fields after it.
QString ChampCsv(const QString& valeur, QChar separateur);

// Writes the file for the clients of codes, in that order (the list's, as filtered): created, or
// emptied when it exists. Each client's rows are read from the database. On a failure the lines
// written stay in the file and a std::runtime_error (its text French, in UTF-8, ready to show)
// or the database error is raised.
void ExporterFichierClient(const QStringList& codes, const QString& chemin, QChar separateur);

// The e-mail addresses of the contacts of the clients of codes that have one: clients in the
// order given, each client's contacts by name.
QStringList AdressesContacts(const QStringList& codes);
