#include "payments/core/MListeAttVal.h"

#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "settings/core/ComposantsModule.h"

namespace {
// An invoice shows its total, a deposit invoice its stored amount, both with their tourist tax.
const char* const kSqlAttVal = R"(
SELECT X.* FROM (
  SELECT F.DF_NUM, F.DF_TYPE, CAST('Facture' AS VARCHAR(13)) AS DF_TYPE_LIB, F.DF_REF, F.DF_DATE,
         F.CLI_RAISOC,
         ARRONDI(COALESCE(FACTDEV_NET(F.DF_NUM, F.DF_TYPE), 0) + COALESCE((SELECT SUM(
           COALESCE(T.MNT_TOT_TS, 0) + COALESCE(T.MNT_TAXE_ADITIONNELLE, 0)) FROM TAXE_SEJOUR T
           WHERE T.DF_NUM = F.DF_NUM AND T.DF_TYPE = F.DF_TYPE), 0), 2) AS DF_MONTANT,
         F.CLI_CODE, F.REM_FID
  FROM FACTDEV F
  WHERE F.DF_TYPE = 'FA' AND F.ID_EXERCICE <= :ID_EXERCICE AND F.DF_REGLEE = 'F' AND F.DF_VALIDE = 'F'
    AND F.DF_ANNULEE = 'F' %1
  UNION ALL
  SELECT A.DF_NUM, CAST('AC' AS VARCHAR(2)), CAST('Acompte' AS VARCHAR(13)),
         CAST('Facture acompte sur facture N° ' || A.DF_FACT_ASS AS VARCHAR(100)), A.DF_DATE_ACT,
         F.CLI_RAISOC,
         ARRONDI(COALESCE(A.DF_MONTANT, 0) + COALESCE((SELECT SUM(
           COALESCE(T.MNT_TOT_TS, 0) + COALESCE(T.MNT_TAXE_ADITIONNELLE, 0)) FROM TAXE_SEJOUR T
           WHERE T.DF_NUM = A.DF_NUM AND T.DF_TYPE = 'AC'), 0), 2),
         F.CLI_CODE, CAST('F' AS VARCHAR(1))
  FROM FACTACT A JOIN FACTDEV F ON F.DF_NUM = A.DF_FACT_ASS AND F.DF_TYPE = 'FA'
  WHERE A.DF_REGLEE = 'F' AND A.DF_VALIDE = 'F' AND A.DF_ANNULEE = 'F' AND F.DF_ANNULEE = 'F'
    AND F.DF_REGLEE = 'F' %1
) X ORDER BY X.DF_DATE, X.DF_NUM)";
} // namespace

TMdListeAttVal::TMdListeAttVal(QObject* parent) : QObject(parent) {
    TblFactures = CreerRequete(this, "TblFactures", QString());
    DsFactures = CreerSource(this, "DsFactures", TblFactures);
}

double TMdListeAttVal::Charger(int exercice, const QString& entite) {
    // The entity is a bound value: a name with an apostrophe filters as typed.
    const bool toutes = entite.isEmpty() || entite == QLatin1String("TOUTES");
    TSQuery& q = *TblFactures;
    q.Close();
    q.SetSQL(QString::fromUtf8(kSqlAttVal).arg(toutes ? QString() : QStringLiteral(" AND F.ENTITE_RAISOC = :ENTITE")));
    q.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(exercice);
    if (!toutes)
        q.ParamByName(QStringLiteral("ENTITE")).SetAsString(entite);
    q.Open();
    q.FieldByName(QStringLiteral("DF_MONTANT")).SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    double total = 0;
    for (q.First(); !q.Eof(); q.Next())
        total += q.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat();
    q.First();
    return arrondi(total, 2);
}
