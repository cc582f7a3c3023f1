#pragma once
#include <QString>
#include <functional>

class QObject;
class TDataSet;
class TSDataSource;
class TSQuery;

// The components of the settings data modules, made in code and owned by their module, each
// named after its component and bound to the principal connection.

TSQuery* CreerRequete(QObject* module, const char* nom, const QString& sql);
// A query with cached updates and its update object ("Upd" and the name without "Qr" or "Tbl"),
// writing every column of the table or the columns named ("A;B"), rows found by the keys. A row
// the server refuses is reported in French and the whole save is rolled back.
TSQuery* CreerRequeteCache(QObject* module, const char* nom, const QString& sql, const char* table,
                           const char* cles, const char* colonnes = nullptr);
TSDataSource* CreerSource(QObject* module, const char* nom, TDataSet* ds);

// The three queries of the postcode reference behind an address's postcode and town look-up:
// QrRechCP (postcodes starting with :CODE_POSTAL), QrListeVille (towns starting with :VILLE of
// the postcodes starting with :CODE_POSTAL) and QrCodePostaux (postcodes of the towns starting
// with :VILLE).
struct RequetesCP {
    TSQuery* QrRechCP;
    TSQuery* QrListeVille;
    TSQuery* QrCodePostaux;
};
RequetesCP CreerRequetesCP(QObject* module);

// The save of a settings module once its company record is posted: `ecrire` posts the other
// records and writes everything in one transaction (true when written), with `enCours` set
// meanwhile so that no record puts the company record back into edit. On a failure the company
// record is put back into edit with every change still pending: a silent abort goes on as it is,
// any other error is shown in the error box and then ends in a silent abort.
bool EnregistrerModule(TDataSet& entreprise, bool& enCours, const std::function<bool()>& ecrire);
