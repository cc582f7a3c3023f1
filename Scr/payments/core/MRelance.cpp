#include "payments/core/MRelance.h"

#include "common/core/MotifRecherche.h"
#include "settings/core/ComposantsModule.h"

namespace {
// The reminders are of invoices: the join takes the type too, so that a quote sharing a number
// never doubles a row.
const char* const kSqlRelance = R"(
SELECT R.*, F.CLI_CODE, F.CLI_RAISOC, F.DF_MONTANT, F.DF_DATE
FROM RELANCE R
JOIN FACTDEV F ON F.DF_NUM = R.DF_NUM AND F.DF_TYPE = 'FA'
WHERE F.DF_REGLEE = 'F'%1
ORDER BY R.DATE_RELANCE, R.DF_NUM, R.NUMERO_ENVOI)";
} // namespace

TMdRelance::TMdRelance(QObject* parent) : QObject(parent) {
    TblRelance = CreerRequete(this, "TblRelance", QString());
    DsRelance = CreerSource(this, "DsRelance", TblRelance);
}

void TMdRelance::Filtrer(const QString& numero, const QString& client) {
    const QString num = numero.trimmed();
    const QString cli = client.trimmed();
    QString filtre;
    if (!num.isEmpty())
        filtre +=
            QStringLiteral(" AND ") + ConditionMotif(QStringLiteral("R.DF_NUM"), QStringLiteral("RECH_NUM"));
    if (!cli.isEmpty())
        filtre += QStringLiteral(" AND ") +
                  ConditionMotif(QStringLiteral("F.CLI_CODE"), QStringLiteral("RECH_CLI"));
    TSQuery& q = *TblRelance;
    q.Close();
    q.SetSQL(QString::fromUtf8(kSqlRelance).arg(filtre));
    if (!num.isEmpty())
        q.ParamByName(QStringLiteral("RECH_NUM")).SetAsString(MotifCommencePar(num));
    if (!cli.isEmpty())
        q.ParamByName(QStringLiteral("RECH_CLI")).SetAsString(MotifContient(cli));
    q.Open();
    if (TField* f = q.FindField(QStringLiteral("DF_MONTANT")))
        f->SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
    q.First();
}
