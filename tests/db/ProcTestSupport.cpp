#include "ProcTestSupport.h"

#include "platform/data/FirebirdDriver.h"

#include <gtest/gtest.h>

namespace {

void procBind(FbDriver::FbStatement& st, const QVariantMap& params) {
    for (auto it = params.begin(); it != params.end(); ++it)
        st.setParam(it.key(), it.value());
}

} // namespace

ProcDb::ProcDb() : db_(tdb_.attach()) {}

ProcDb::~ProcDb() = default;

void ProcDb::exec(const QString& sql) {
    db_->executeSql(sql);
}

void ProcDb::exec(const QString& sql, const QVariantMap& params) {
    auto st = db_->prepare(sql);
    procBind(*st, params);
    st->execute();
}

QVariant ProcDb::scalar(const QString& sql, const QVariantMap& params) {
    const auto all = rows(sql, params);
    if (all.empty() || all.front().empty())
        return {};
    return all.front().front();
}

std::vector<std::vector<QVariant>> ProcDb::rows(const QString& sql, const QVariantMap& params) {
    auto st = db_->prepare(sql);
    procBind(*st, params);
    st->open();
    std::vector<std::vector<QVariant>> out;
    std::vector<QVariant> row(st->columns().size());
    while (st->fetch(row.data()))
        out.push_back(row);
    return out;
}

QVariantMap ProcDb::call(const QString& procedure, const QVariantMap& inputs) {
    QStringList names;
    for (const auto& r :
         rows(QStringLiteral("SELECT TRIM(P.RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS P "
                             "WHERE P.RDB$PROCEDURE_NAME = :N AND P.RDB$PARAMETER_TYPE = 0 "
                             "ORDER BY P.RDB$PARAMETER_NUMBER"),
              {{QStringLiteral("N"), procedure.toUpper()}}))
        names << r.front().toString();
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        if (!names.contains(it.key(), Qt::CaseInsensitive))
            ADD_FAILURE() << procedure.toStdString() << " has no input " << it.key().toStdString();
    QString sql = QStringLiteral("EXECUTE PROCEDURE ") + procedure;
    if (!names.isEmpty()) {
        QStringList marks;
        for (const QString& n : names)
            marks << QLatin1Char(':') + n;
        sql += QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    auto st = db_->prepare(sql);
    for (const QString& n : names)
        st->setParam(n, inputs.value(n));
    std::vector<QVariant> out;
    st->execute(&out);
    QVariantMap result;
    for (size_t i = 0; i < st->columns().size() && i < out.size(); ++i)
        result.insert(st->columns()[i].name, out[i]);
    return result;
}
