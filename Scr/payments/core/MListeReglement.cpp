#include "payments/core/MListeReglement.h"

#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "settings/core/ComposantsModule.h"

namespace {
// Both halves read the tourist tax's row whatever the setting, as the list always showed it; the
// paid figures are those of CALCUL_MONTANT_REGLE (the document's receipts and its deposits').
const char* const kSqlAttente = R"(
SELECT X.*, X.DF_MONTANT - X.DF_DEJA_REGLE AS DF_RESTE FROM (
  SELECT F.DF_NUM, F.DF_TYPE, CAST('Facture' AS VARCHAR(13)) AS DF_TYPE_LIB, F.DF_REF, F.DF_DATE,
         F.CLI_CODE, F.CLI_RAISOC,
         ARRONDI(COALESCE(FACTDEV_NET(F.DF_NUM, F.DF_TYPE), 0) + COALESCE((SELECT SUM(
           COALESCE(T.MNT_TOT_TS, 0) + COALESCE(T.MNT_TAXE_ADITIONNELLE, 0)) FROM TAXE_SEJOUR T
           WHERE T.DF_NUM = F.DF_NUM AND T.DF_TYPE = F.DF_TYPE), 0), 2) AS DF_MONTANT,
         ARRONDI(RECU_DOCUMENT(F.DF_NUM) + RECU_ACOMPTES(F.DF_NUM), 2) AS DF_DEJA_REGLE,
         F.DF_ACOMPTE, F.REM_FID, F.ENTITE_RAISOC, F.NUM_BDC_CLIENT
  FROM FACTDEV F
  WHERE F.DF_TYPE = 'FA' AND F.ID_EXERCICE <= :ID_EXERCICE AND F.DF_REGLEE = 'F' AND F.DF_VALIDE = 'T'
    AND F.DF_ANNULEE = 'F' %s
  UNION ALL
  SELECT A.DF_NUM, CAST('AC' AS VARCHAR(2)), CAST('Acompte' AS VARCHAR(13)),
         CAST('Facture acompte sur facture N° ' || A.DF_FACT_ASS AS VARCHAR(100)), A.DF_DATE_ACT,
         F.CLI_CODE, F.CLI_RAISOC,
         ARRONDI(COALESCE(A.DF_MONTANT, 0) + COALESCE((SELECT SUM(
           COALESCE(T.MNT_TOT_TS, 0) + COALESCE(T.MNT_TAXE_ADITIONNELLE, 0)) FROM TAXE_SEJOUR T
           WHERE T.DF_NUM = A.DF_NUM AND T.DF_TYPE = 'AC'), 0), 2),
         ARRONDI(RECU_DOCUMENT(A.DF_NUM) + RECU_ACOMPTES(A.DF_NUM), 2),
         CAST(0 AS DOUBLE PRECISION), CAST('F' AS VARCHAR(1)), F.ENTITE_RAISOC, F.NUM_BDC_CLIENT
  FROM FACTACT A JOIN FACTDEV F ON F.DF_NUM = A.DF_FACT_ASS AND F.DF_TYPE = 'FA'
  WHERE A.DF_REGLEE = 'F' AND A.DF_VALIDE = 'T' AND A.DF_ANNULEE = 'F' AND F.DF_ANNULEE = 'F'
    AND F.DF_REGLEE = 'F' %s
) X ORDER BY X.DF_DATE, X.DF_NUM)";
} // namespace

QString LibelleTypeReglement(const QString& type) {
    if (type == QLatin1String("FA"))
        return QStringLiteral("Facture");
    if (type == QLatin1String("AV"))
        return QStringLiteral("Avoir");
    if (type == QLatin1String("AC"))
        return QStringLiteral("Acompte");
    if (type == QLatin1String("AA"))
        return QStringLiteral("Avoir Acompte");
    return {};
}

TMdListeReglement::TMdListeReglement(QObject* parent) : QObject(parent) {
    TblFactures = CreerRequete(this, "TblFactures", QString());
    DsFactures = CreerSource(this, "DsFactures", TblFactures);
}

TMdListeReglement::Totaux TMdListeReglement::OuvrirAttente(int exercice, const QString& entite) {
    const bool toutes = entite.isEmpty() || entite == QLatin1String("TOUTES");
    // The entity is a bound value: a name with an apostrophe filters as typed.
    const QString filtre = toutes ? QString() : QStringLiteral(" AND F.ENTITE_RAISOC = :ENTITE");
    TSQuery& q = *TblFactures;
    q.Close();
    q.SetSQL(QString::fromUtf8(kSqlAttente).replace(QLatin1String("%s"), filtre));
    q.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(exercice);
    if (!toutes)
        q.ParamByName(QStringLiteral("ENTITE")).SetAsString(entite);
    q.Open();
    const QString format = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    for (const char* c : {"DF_MONTANT", "DF_DEJA_REGLE", "DF_RESTE"})
        q.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(format);
    Totaux t;
    for (q.First(); !q.Eof(); q.Next()) {
        t.montant += q.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat();
        t.regle += q.FieldByName(QStringLiteral("DF_DEJA_REGLE")).AsFloat();
        t.reste += q.FieldByName(QStringLiteral("DF_RESTE")).AsFloat();
    }
    t = {arrondi(t.montant, 2), arrondi(t.regle, 2), arrondi(t.reste, 2)};
    q.First();
    return t;
}
