#include "common/core/Enregistrement.h"

#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/core/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/Query.h"
#include "platform/os/EspaceDisque.h"

#include <QThread>
#include <QtDebug>

namespace {
// The saves of EnregistrerAvecReessais running (one inside another counts once).
int enReessai = 0;

// The database's disk full: the engine's words ("I/O error during write … No space left on
// device") become the user's, naming the database file.
void enFrancaisSiDisquePlein(TSDataBase& database, const std::exception_ptr& erreur) {
    try {
        std::rethrow_exception(erreur);
    } catch (const EDBEngineError& e) {
        if (DisquePlein(e.message())) {
            qWarning().noquote() << e.message();
            throw EDatabaseError(MessageDisquePlein(database.Location()));
        }
    } catch (...) {
    }
}
} // namespace

bool Enregistrer(TSDataBase& database, const QList<TDataSet*>& datasets) {
    return Enregistrer(database, datasets, {});
}

bool Enregistrer(TSDataBase& database, const QList<TDataSet*>& datasets, const EtapesEnregistrement& etapes) {
    WErreurMiseAJour = false;
    RepeindreFenetreActive();
    HourglassGuard hourglass; // put back whatever happens
    database.StartTransaction();
    try {
        if (etapes.avant)
            etapes.avant();
        for (TDataSet* ds : datasets)
            if (ds && ds->Active())
                ds->ApplyUpdates();
        if (etapes.apres)
            etapes.apres();
        database.Commit();
    } catch (...) {
        try {
            if (database.InTransaction())
                database.Rollback();
        } catch (const std::exception& e) {
            // The first failure is the one the caller must see (BeforeCommit may raise again).
            const auto* dbError = dynamic_cast<const EDatabaseError*>(&e);
            qWarning() << "Enregistrer: rollback failed too:" << (dbError ? dbError->message() : e.what());
        }
        // Nothing was written: every change is pending again for the next save.
        for (TDataSet* ds : datasets)
            if (ds && ds->Active())
                ds->ResetAppliedUpdates();
        enFrancaisSiDisquePlein(database, std::current_exception());
        throw;
    }
    // The rows written are in the database now: they leave the change logs, skipped rows stay.
    for (TDataSet* ds : datasets)
        if (ds && ds->Active())
            ds->CommitUpdates();
    return !WErreurMiseAJour;
}

bool ConflitVerrou(const std::exception& e) {
    const auto* moteur = dynamic_cast<const EDBEngineError*>(&e);
    if (!moteur)
        return false;
    if (FbDriver::classify(*moteur) == FbDriver::FbErrorKind::LockConflict)
        return true;
    // The stock lock of an article that another transaction is making at that very moment.
    return moteur->message().contains(QStringLiteral("STOCK_VERROUILLE")) ||
           moteur->message().contains(QStringLiteral("Enregistrement verrouillé par un autre poste"));
}

void EnregistrerAvecReessais(const std::function<void()>& enregistrer) {
    ++enReessai;
    const struct Fin {
        ~Fin() { --enReessai; }
    } fin;
    for (int essai = 1;; ++essai) {
        try {
            enregistrer();
            return;
        } catch (const std::exception& e) {
            if (!ConflitVerrou(e))
                throw;
            if (essai >= kEssaisVerrou) {
                MessageDlgErreur(QStringLiteral("Enregistrement verrouillé par un autre poste"));
                throw EAbort();
            }
        }
        QThread::msleep(kAttenteVerrouMs);
    }
}

void Annuler(const QList<TDataSet*>& datasets) {
    TDBDataSet* lastQuery = nullptr;
    for (TDataSet* ds : datasets) {
        if (!ds || !ds->Active())
            continue;
        auto* query = qobject_cast<TDBDataSet*>(ds);
        if (!query && !qobject_cast<TClientDataSet*>(ds))
            continue;
        ds->CancelUpdates();
        ds->RevertRecord();
        if (query)
            lastQuery = query;
    }
    if (!lastQuery)
        return;
    if (TDatabase* db = Session::FindDatabase(lastQuery->DatabaseName()); db && db->InTransaction())
        db->TDatabase::Rollback();
}

QString TexteCleMiseAJour(TDataSet& query, const QStringList& keyFields, bool oldValues) {
    QStringList parts;
    for (const QString& name : keyFields) {
        const TField& f = query.FieldByName(name);
        const QString value = oldValues ? f.OldAsString() : f.AsString();
        parts.append(f.DisplayLabel() + QStringLiteral(" : ") + value);
    }
    return parts.join(QStringLiteral("  -  "));
}

bool ErreurMiseAJour(const EDatabaseError& error, TUpdateAction& action, TDataSet& query,
                     const QStringList& keyFields) {
    try {
        if (enReessai > 0 && ConflitVerrou(error)) {
            action = TUpdateAction::uaFail;
            return true;
        }
        if (const auto* engine = dynamic_cast<const EDBEngineError*>(&error);
            engine && DisquePlein(engine->message())) {
            // Nothing more can be written: the whole save fails, told once by its caller.
            action = TUpdateAction::uaFail;
            return true;
        }
        if (const auto* engine = dynamic_cast<const EDBEngineError*>(&error)) {
            switch (FbDriver::classify(*engine)) {
            case FbDriver::FbErrorKind::DuplicateKey:
                MessageDlgStandard(
                    QStringLiteral(
                        "La création de l'enregistrement suivant a échoué car le code saisi existe déjà") +
                    QStringLiteral("\n\n") + TexteCleMiseAJour(query, keyFields, false));
                break;
            case FbDriver::FbErrorKind::LockConflict:
                MessageDlgStandard(QStringLiteral("Enregistrement verrouillé par un autre poste"));
                break;
            case FbDriver::FbErrorKind::Exception:
            case FbDriver::FbErrorKind::Check:
                MessageDlgStandard(FbDriver::exceptionText(*engine).value_or(engine->message()));
                break;
            case FbDriver::FbErrorKind::Other:
                MessageDlgStandard(QStringLiteral("La mise à jour a échoué"));
                break;
            }
            action = TUpdateAction::uaSkip;
        } else if (error.message() == kMiseAJourEchouee ||
                   error.message() == QStringLiteral("Echec de la mise à jour")) {
            MessageDlgStandard(
                QStringLiteral("La mise à jour de l'enregistrement suivant a échoué du fait d'une "
                               "utilisation sur un autre poste") +
                QStringLiteral("\n\n") + TexteCleMiseAJour(query, keyFields, true));
            action = TUpdateAction::uaSkip;
        }
    } catch (const EDatabaseError& e) {
        // A key field name that the dataset lacks: the row is still skipped, with the plain text.
        qWarning() << "ErreurMiseAJour:" << e.message();
        MessageDlgStandard(QStringLiteral("La mise à jour a échoué"));
        action = TUpdateAction::uaSkip;
    }
    return true;
}

std::optional<ExceptionProcedure> ExceptionDeProcedure(const std::exception& e) {
    const auto* moteur = dynamic_cast<const EDBEngineError*>(&e);
    if (!moteur || FbDriver::classify(*moteur) != FbDriver::FbErrorKind::Exception)
        return std::nullopt;
    // "exception N", "-NAME", "-text", "-At procedure …"
    const QStringList lignes = moteur->message().split(QLatin1Char('\n'));
    if (lignes.size() < 3)
        return std::nullopt;
    return ExceptionProcedure{lignes.at(1).mid(1).trimmed(), lignes.at(2).mid(1).trimmed()};
}

QString TexteRefusBase(const std::exception& e) {
    if (const auto procedure = ExceptionDeProcedure(e); procedure && !procedure->texte.isEmpty())
        return procedure->texte;
    if (dynamic_cast<const EDBEngineError*>(&e))
        return QStringLiteral("la base de données a refusé l'opération");
    if (const auto* base = dynamic_cast<const EDatabaseError*>(&e))
        return base->message();
    return QString::fromUtf8(e.what());
}
