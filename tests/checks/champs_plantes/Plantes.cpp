// Read by check_field_names_test.py, never built: each field name of the first function is
// known, each of the second is a misspelling the check must report.
#include "platform/data/Dataset.h"

void Connus(TDataSet& ds, TClientDataSet& cds, const QString& n) {
    ds.FieldByName(QStringLiteral("DF_NUM"));               // a column
    ds.FieldByName(QStringLiteral("MNT_FACT_REGLEE"));      // a procedure output
    ds.FieldByName("ENTITE_RAISOC");                        // a column of a view
    ds.FieldByName(QStringLiteral("TOTAL_PLANTE"));         // the alias below
    ds.FieldByName(QStringLiteral("CHAMP_PLANTE"));         // declared below with its type
    ds.FieldByName(QStringLiteral("BIENS_TX_COT_") + n);    // a prefix
    ds.FieldByName(QStringLiteral("VAL_%1_TRIM").arg(1));   // a pattern
    cds.CreateField(QStringLiteral("CHAMP_PLANTE"), TFieldType::ftFloat);
    (void)"SELECT SUM(DF_MONTANT) AS TOTAL_PLANTE FROM FACTDEV";
}

void Inconnus(TDataSet& ds, const QString& n) {
    ds.FieldByName(QStringLiteral("DF_NUMM"));
    ds.FindField(QStringLiteral("MNT_FACT_REGLE"));
    ds.FieldByName(QStringLiteral("BIENS_TX_COTT_") + n);
    ds.FieldByName(QStringLiteral("VAL_%1_TRIMM").arg(1));
}
