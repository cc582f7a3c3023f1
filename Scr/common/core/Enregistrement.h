#pragma once
#include "platform/context/ApplicationContext.h"
#include "platform/data/Dataset.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class TSDataBase;

// The one-transaction save of several datasets with cached updates, the cancel of their changes,
// and the French wording of a failed row update.

// An update error was reported during the current save (set by the update-error handlers from
// the result of ErreurMiseAJour).
inline bool& WErreurMiseAJour = AppContext.commun.WErreurMiseAJour;

// Writes the cached updates of the active datasets, in list order, in one transaction of
// database, committed through TSDataBase::Commit. Returns false when an update error was
// reported and its row skipped: the rows written are committed and leave the change logs, the
// skipped rows stay pending so that a corrected save writes them (and only them). Any exception
// rolls back through TSDataBase::Rollback and reaches the caller; then every change log stays
// whole, rows applied before the failure included, so that the next save writes them again.
bool Enregistrer(TSDataBase& database, const QList<TDataSet*>& datasets);

// Work of the caller's own inside the save's transaction: avant before the datasets are written,
// apres after them, both before the commit. An exception of either rolls the whole transaction
// back as a failed row does.
struct EtapesEnregistrement {
    std::function<void()> avant;
    std::function<void()> apres;
};
bool Enregistrer(TSDataBase& database, const QList<TDataSet*>& datasets, const EtapesEnregistrement& etapes);

// A lock conflict with another workstation: a row, or the stock of an article (a movement takes
// the article's stock lock, db/procedures/75_stock.sql), held by a transaction not yet ended.
// The save that met it can be tried again once that transaction ends.
bool ConflitVerrou(const std::exception& e);

// Runs a save that another workstation may hold up for a moment (the saves that write stock
// movements): on a lock conflict the save has rolled itself back, whole, and it runs again, up
// to kEssaisVerrou times kAttenteVerrouMs apart; then the error box tells "Enregistrement
// verrouillé par un autre poste" and a silent abort ends it, nothing written and every change
// still pending. Meanwhile a lock conflict met by a row is not told (ErreurMiseAJour lets it go
// on as it is). Any other failure reaches the caller at once.
inline constexpr int kEssaisVerrou = 5;
inline constexpr int kAttenteVerrouMs = 200;
void EnregistrerAvecReessais(const std::function<void()>& enregistrer);

// Throws away the cached updates of the active datasets (queries and client datasets); when a
// query was among them and its connection is inside a transaction, rolls that back without
// BeforeCommit.
void Annuler(const QList<TDataSet*>& datasets);

// Shows the French message of a failed row update in the standard error dialog and sets action
// to skip (a lock conflict met inside EnregistrerAvecReessais: nothing shown, and action set to
// fail, so that the save is tried again): duplicate key (with the key fields' new values), lock conflict,
// procedure exception or check (the server's text), any other engine error, or a row changed or deleted on
// another workstation (with the key fields' old values). Other errors leave action as it is. Always true.
// keyFields: the key field names of query, in order.
bool ErreurMiseAJour(const EDatabaseError& error, TUpdateAction& action, TDataSet& query,
                     const QStringList& keyFields);

// The name and the text of an exception a stored procedure raised, without the engine's lines
// around them ("exception N", "At procedure …"); none for any other failure.
struct ExceptionProcedure {
    QString nom, texte;
};
std::optional<ExceptionProcedure> ExceptionDeProcedure(const std::exception& e);
// A failure in the user's words: the text of an exception a stored procedure raised, without the
// engine's lines around it ("exception N", its name, "At procedure …"); any other failure of the
// database "la base de données a refusé l'opération"; an error of the program its own message.
QString TexteRefusBase(const std::exception& e);
// "label : value  -  label : value" for the key fields, from their new or their old values.
QString TexteCleMiseAJour(TDataSet& query, const QStringList& keyFields, bool oldValues);
