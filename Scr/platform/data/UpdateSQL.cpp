#include "platform/data/UpdateSQL.h"

#include "platform/data/Field.h"
#include "platform/data/Query.h"

TUpdateSQL::TUpdateSQL(QObject* parent) : QObject(parent) {}
TUpdateSQL::~TUpdateSQL() = default;

TQuery& TUpdateSQL::Query(TUpdateKind kind) {
    std::unique_ptr<TQuery>& q = queries_[int(kind)];
    if (!q)
        q = std::make_unique<TQuery>();
    // The statement runs on the connection of the dataset it writes.
    if (auto* owner = qobject_cast<TDBDataSet*>(dataSet_))
        q->SetDatabaseName(owner->DatabaseName());
    return *q;
}

QString TUpdateSQL::InsertSQL() const {
    return queries_[int(TUpdateKind::ukInsert)] ? queries_[int(TUpdateKind::ukInsert)]->SQL() : QString();
}
QString TUpdateSQL::ModifySQL() const {
    return queries_[int(TUpdateKind::ukModify)] ? queries_[int(TUpdateKind::ukModify)]->SQL() : QString();
}
QString TUpdateSQL::DeleteSQL() const {
    return queries_[int(TUpdateKind::ukDelete)] ? queries_[int(TUpdateKind::ukDelete)]->SQL() : QString();
}
void TUpdateSQL::SetInsertSQL(const QString& sql) {
    Query(TUpdateKind::ukInsert).SetSQL(sql);
}
void TUpdateSQL::SetModifySQL(const QString& sql) {
    table_.clear();
    Query(TUpdateKind::ukModify).SetSQL(sql);
}
void TUpdateSQL::SetColonnes(const QString& table, const QStringList& cles, const QStringList& colonnes) {
    table_ = table;
    cles_ = cles;
    colonnes_ = colonnes;
}

namespace {
// The columns whose value read is compared with the stored one before a change is written.
bool usComparable(TFieldType t) {
    return t == TFieldType::ftString || isFloatType(t) || isIntegerType(t) || t == TFieldType::ftBoolean;
}
} // namespace

bool TUpdateSQL::preparerModification() {
    QStringList affectations, conditions;
    for (const QString& k : cles_)
        conditions << k + QStringLiteral(" IS NOT DISTINCT FROM :OLD_") + k;
    for (const QString& c : colonnes_) {
        const TField* f = dataSet_->FindField(c);
        if (!f || f->Value() == f->OldValue())
            continue;
        affectations << c + QStringLiteral(" = :") + c;
        if (usComparable(f->DataType()) && !cles_.contains(c, Qt::CaseInsensitive))
            conditions << c + QStringLiteral(" IS NOT DISTINCT FROM :OLD_") + c;
    }
    if (affectations.isEmpty())
        return false;
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(table_, affectations.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND ")));
    TQuery& q = Query(TUpdateKind::ukModify);
    if (q.SQL() != sql)
        q.SetSQL(sql);
    return true;
}
void TUpdateSQL::SetDeleteSQL(const QString& sql) {
    Query(TUpdateKind::ukDelete).SetSQL(sql);
}

void TUpdateSQL::SetParams(TUpdateKind kind) {
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("L'objet de mise à jour n'est lié à aucune requête"));
    TParams& params = Query(kind).Params();
    for (int i = 0; i < params.Count(); ++i) {
        TParam& p = params[i];
        QString name = p.Name();
        const bool old = name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        if (old)
            name = name.mid(4);
        // A parameter that names no field is left as it is.
        if (TField* f = dataSet_->FindField(name))
            p.SetValue(old ? f->OldValue() : f->Value());
    }
}

void TUpdateSQL::ExecSQL(TUpdateKind kind) {
    TQuery& q = Query(kind);
    if (q.SQL().trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Aucune instruction de mise à jour pour cette opération"));
    q.ExecSQL();
    // Modify and delete find their row by its old key: none found means another workstation
    // changed or deleted it.
    if (kind != TUpdateKind::ukInsert && q.RowsAffected() == 0)
        throw EDatabaseError(kMiseAJourEchouee);
}

void TUpdateSQL::Apply(TUpdateKind kind) {
    if (kind == TUpdateKind::ukModify && !table_.isEmpty() && dataSet_ && !preparerModification())
        return;
    SetParams(kind);
    ExecSQL(kind);
}
