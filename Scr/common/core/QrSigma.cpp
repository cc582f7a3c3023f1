/*
 * Adds the program's own checks to the query hooks and builds the SQL that writes a table's rows
 * back. Each "before" hook does its work first and then calls the base one, so a refused right
 * stops the operation by an exception before the base hook runs. The update object drops its
 * prepared statement after each use.
 */
#include "common/core/QrSigma.h"

#include "common/core/MessageDlg.h"
#include "common/core/VclDeriv.h"
#include "platform/data/Database.h"

TQrCustomSigma::TQrCustomSigma(QObject* parent) : TQuery(parent) {}

bool TQrCustomSigma::ControleDroit(quint8 droit, const QString& refus) const {
    // With a mask of 5 (1 + 4), opening and editing pass while inserting and deleting are refused.
    if (droits_ & droit)
        return true;
    MessageDlgStandard(refus);
    return false;
}

void TQrCustomSigma::ExigerDroit(quint8 droit, const QString& refus) const {
    if (!ControleDroit(droit, refus))
        throw EAbort();
}

void TQrCustomSigma::DoBeforeOpen() {
    ExigerDroit(DroitOuvrir, QStringLiteral("Vous ne pouvez pas exécuter"));
    // The first open connection flagged principal serves the query, whatever name it was given.
    for (TDatabase* db : Session::Databases()) {
        auto* sdb = qobject_cast<TSDataBase*>(db);
        // The cast gives null for connections of another class. When none is flagged, the query
        // keeps the database name it had.
        if (sdb && sdb->DatabasePrincipal()) {
            SetDatabaseName(sdb->DatabaseName());
            break;
        }
    }
    TQuery::DoBeforeOpen();
}

void TQrCustomSigma::DoBeforeInsert() {
    ExigerDroit(DroitCreer, QStringLiteral("Vous n'êtes pas autorisé à créer"));
    TQuery::DoBeforeInsert();
}

void TQrCustomSigma::DoBeforeEdit() {
    ExigerDroit(DroitModifier, QStringLiteral("Vous n'êtes pas autorisé à modifier"));
    TQuery::DoBeforeEdit();
}

void TQrCustomSigma::DoBeforeDelete() {
    ExigerDroit(DroitSupprimer, QStringLiteral("Vous n'êtes pas autorisé à supprimer"));
    TQuery::DoBeforeDelete();
}

void TQrCustomSigma::DoBeforePost() {
    if (controlNull_) {
        for (TField* f : Fields()) {
            // Only writable fields stored in the table are filled; a value already entered is
            // never replaced.
            if (!f->IsNull() || f->ReadOnly() || f->FieldKind() != TFieldKind::fkData)
                continue;
            const TFieldType t = f->DataType();
            QVariant value;
            if (isFloatType(t))
                value = 0.0;
            else if (isIntegerType(t))
                value = 0;
            else if (t == TFieldType::ftString)
                value = QStringLiteral("");
            else if (t == TFieldType::ftBoolean)
                value = false;
            else
                continue; // dates, times, memos and blobs stay null
            // The handlers would see a value nobody typed: they are put back whatever happens.
            THandlerGuard guard;
            // This must come before SetValue, or the field's handlers would run on the filler
            // value. The guard lasts one turn of the loop, so they are attached again before the
            // base hook.
            guard.DetachFieldEvents(*f);
            f->SetValue(value);
        }
    }
    TQuery::DoBeforePost();
}

void TQrCustomSigma::DoAfterOpen() {
    TQuery::DoAfterOpen();
    if (IsEmpty())
        DoAfterScroll();
}

void TSUpdateSQL::Apply(TUpdateKind kind) {
    TUpdateSQL::Apply(kind);
    // If the apply throws, this line is not reached.
    Query(kind).UnPrepare();
}

void GenererMiseAJour(TUpdateSQL& maj, const QString& databaseName, const QString& table,
                      const QStringList& cles, const QStringList& colonnesImposees) {
    QStringList colonnes = colonnesImposees;
    // The catalogue is read only when the caller names no columns. The table name is compared
    // exactly, so it must be spelt as the catalogue stores it.
    if (colonnes.isEmpty()) {
        TQuery q;
        q.SetDatabaseName(databaseName);
        q.SetSQL(
            QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                           ":T ORDER BY RDB$FIELD_POSITION"));
        q.ParamByName(QStringLiteral("T")).SetAsString(table);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            colonnes << q.Fields()[0]->AsString();
        q.Close();
    }
    QStringList noms, valeurs, affectations, conditions;
    for (const QString& c : colonnes) {
        noms << c;
        valeurs << QLatin1Char(':') + c;
        // For table T with columns ID and NOM, the update sets "ID = :ID, NOM = :NOM".
        affectations << c + QStringLiteral(" = :") + c;
    }
    // With a plain "=", a NULL key would compare as unknown and its row would not be found. The
    // key list must hold at least one column, since the WHERE has no other content.
    for (const QString& k : cles)
        conditions << k + QStringLiteral(" IS NOT DISTINCT FROM :OLD_") + k;
    const QString where = conditions.join(QStringLiteral(" AND "));
    maj.SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, noms.join(QStringLiteral(", ")), valeurs.join(QStringLiteral(", "))));
    maj.SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(table, affectations.join(QStringLiteral(", ")), where));
    maj.SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
    maj.SetKeyFields(cles);
    // A row is modified through its changed columns, each checked against the value read.
    maj.SetColonnes(table, cles, colonnes);
}
