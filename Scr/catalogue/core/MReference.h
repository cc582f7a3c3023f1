#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// Base of the data modules of the catalogue's small reference lists (units, families,
// sub-families, eco-participation codes): one query of the table with cached updates. Posting
// it is the save: its before-post runs the table's checks (a refusal shows its message, focuses
// the editor's box and aborts silently), its after-post writes the row in one transaction.
class TMdReference : public QObject {
    Q_OBJECT
public:
    TSQuery* Tbl;
    TSDataSource* Ds;

    // Where a refused check takes the user: the editor focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;

    // Reopens the list on its first row.
    void Ouvrir();
    // The editor's save, whatever state the row is in: an edited row is posted (checks and
    // write); a row whose write failed earlier is written again.
    void Enregistrer();
    // Deletes the current row and writes the deletion; on a failure the row comes back.
    void SupprimerLigne();
    // The checks of the row being edited; nothing when it passes. Reads, writes nothing.
    virtual Controle Controler(TDataSet& ds) = 0;

protected:
    // sql: the list's text; cles: the key columns ("A;B"), the old values addressing the row.
    TMdReference(const char* nomModule, const char* nomRequete, const QString& sql, const char* table,
                 const char* cles, QObject* parent);
    // True when the query (its parameters bound) finds a row.
    static bool Existe(const QString& sql, const QVariantMap& parametres);
    static bool EnCreation(const TDataSet& ds);

private:
    void ecrire();
};
