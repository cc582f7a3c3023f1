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

// Base of the data modules of the small reference lists (units, families, bank names,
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
    // What the post does once the checks pass, before the row is posted (a module's own).
    virtual void ControleAccepte(TDataSet& ds) { (void)ds; }

protected:
    // sql: the list's text; cles: the key columns ("A;B"), the old values addressing the row.
    TMdReference(const char* nomModule, const char* nomRequete, const QString& sql, const char* table,
                 const char* cles, QObject* parent);
    // True when the query (its parameters bound) finds a row.
    static bool Existe(const QString& sql, const QVariantMap& parametres);
    static bool EnCreation(const TDataSet& ds);
    // A refused check: its messages in the error box, its control focused, then the silent abort.
    // Nothing when it passed.
    void AppliquerControle(const Controle& refus) const;
    // Writes the pending change of the list in one transaction; a module whose save writes other
    // datasets with it, or work of its own, gives its own. A failure rolls the transaction back
    // and leaves every change pending for another try.
    virtual void Ecrire();
};
