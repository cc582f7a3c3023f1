/*
 * Computes the result of a period by filling two lists, receipts and expenses, from stored
 * procedures and queries on RECETTE, ACHAT and RGLT_CHARGES. The totals are then summed from those
 * lists, so a line counts as soon as it is listed, except the "GAINSDIV" amounts, which are taken
 * back out. The queries share the DATE_DEB and DATE_FIN parameters, bound by resPeriode as a range
 * whose end is excluded.
 */
#include "books/core/Resultat.h"

#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Cotisations.h"

namespace {
// A credit note goes to the first type of its document's receipts in the range but the sundry
// gains and losses, once. %1: the condition on the receipts' types.
const QString kSqlRecettes = QStringLiteral(
    "SELECT M.RC_TYP_REC, M.RC_TYP_REC || ' - ' || COALESCE(D.LIB_TYP_REC, '') AS TYPE_REC, SUM(M.MONTANT) "
    "AS MONTANT "
    "FROM (SELECT R.RC_TYP_REC, COALESCE(R.RC_MONTANT, 0) AS MONTANT FROM RECETTE R "
    "      WHERE R.RC_DATE >= :DATE_DEB AND R.RC_DATE < :DATE_FIN %1 "
    "      UNION ALL "
    "      SELECT (SELECT MIN(R2.RC_TYP_REC) FROM RECETTE R2 WHERE R2.DF_NUM = A.DF_NUM AND R2.ID_EXERCICE = "
    "              A.ID_EXERCICE AND R2.RC_DATE >= :DATE_DEB AND R2.RC_DATE < :DATE_FIN AND R2.RC_TYP_REC "
    "NOT IN "
    "              ('GAINSDIV', 'PERTE')), -COALESCE(A.AC_MONTANT, 0) FROM ACHAT A "
    "      WHERE A.AC_TYPE_DEP = 'AVOIR' AND COALESCE(A.DF_NUM_RBT, '') = '' AND EXISTS (SELECT 1 FROM "
    "RECETTE R3 "
    "            WHERE R3.DF_NUM = A.DF_NUM AND R3.ID_EXERCICE = A.ID_EXERCICE AND R3.RC_DATE >= :DATE_DEB "
    "AND "
    "            R3.RC_DATE < :DATE_FIN AND R3.RC_TYP_REC NOT IN ('GAINSDIV', 'PERTE'))) M "
    "JOIN TYPE_RECETTE D ON D.CODE_TYP_REC = M.RC_TYP_REC "
    "GROUP BY 1, 2 ORDER BY 2");
// "AVOIR" is left out because kSqlRecettes already deducts credit notes from the receipts; the
// contribution types are left out because their amounts come from RGLT_CHARGES. Counting them here
// too would double them.
const QString kSqlDepenses = QStringLiteral(
    "SELECT A.AC_TYPE_DEP || ' - ' || COALESCE(D.LIB_TYP_DEP, '') AS TYPE_DEP, SUM(A.AC_MONTANT) AS MONTANT "
    "FROM ACHAT A JOIN TYPE_DEPENSE D ON A.AC_TYPE_DEP = D.CODE_TYP_DEP "
    "WHERE A.AC_DATE >= :DATE_DEB AND A.AC_DATE < :DATE_FIN "
    "AND A.AC_TYPE_DEP NOT IN ('AVOIR', 'CHRGES SOC', 'CONT FORM', 'TAXE_FC') "
    "GROUP BY 1 ORDER BY 1");
// A declared period must lie wholly within the range: for 1 January to 31 March, one running from
// 15 March to 15 April is not counted.
const QString kSqlChargesDeclarees = QStringLiteral(
    "SELECT SUM(MNT_CHARGES) AS CHARGES_SOC, SUM(MNT_CONT_FP) AS CONT_FP, SUM(MNT_FRAIS_CHAMBRE) AS FC "
    "FROM RGLT_CHARGES WHERE PERIODE_DU >= :DATE_DEB AND PERIODE_DU < :DATE_FIN "
    "AND PERIODE_AU >= :DATE_DEB AND PERIODE_AU < :DATE_FIN");
// Here the payment date alone decides, whatever period the contribution covers. The column names
// match those of kSqlChargesDeclarees, so the same reading loop serves both.
const QString kSqlChargesPayees = QStringLiteral(
    "SELECT SUM(MNT_CHARGES) AS CHARGES_SOC, SUM(MNT_CONT_FP) AS CONT_FP, SUM(MNT_FRAIS_CHAMBRE) AS FC "
    "FROM RGLT_CHARGES WHERE DATE_RGLT >= :DATE_DEB AND DATE_RGLT < :DATE_FIN");

// Both bounds are midnights. With fin on 31 March, DATE_FIN is 1 April 00:00 and the queries test
// "<", so a row of 31 March at 18:30 is in and one of 1 April at 00:00 is out.
void resPeriode(TSQuery& q, const QString& sql, const QDate& debut, const QDate& fin) {
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(debut, QTime(0, 0)));
    // The end day whole, whatever the hour of a row.
    q.ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(fin.addDays(1), QTime(0, 0)));
    q.Open();
}
} // namespace

// The totals are unrounded sums of doubles; rounding the difference to two decimals removes binary
// residues, so 1000.10 less 999.90 gives 0.20.
double TResultat::net() const {
    return arrondi(totalRecettes - totalDepenses, 2);
}

TResultat CalculerResultat(const QDate& debut, const QDate& fin, bool estimees, VueResultat vue) {
    TResultat r;
    const QDateTime deb(debut, QTime(0, 0)), fn(fin, QTime(0, 0));
    const QString toutes = QStringLiteral("TOUTES");
    const auto ca = Bdd::CALCUL_CA_INIT({.DATE_DEB = deb, .DATE_FIN = fn, .ENTITE_RAISOC = toutes});
    const double initial = ca.MNT_CA_INIT_BIENS + ca.MNT_CA_INIT_SERV;
    const double initialDep =
        Bdd::CALCUL_CA_INIT_DEP({.DATE_DEB = deb, .DATE_FIN = fn, .ENTITE_RAISOC = toutes}).MNT_CA_INIT_DEP;
    if (initial > 0)
        r.recettes << LigneResultat{QStringLiteral("C.A. initial"), initial};
    TSQuery recettes;
    const bool fenetre = vue == VueResultat::Fenetre;
    // The filter replaces %1 in the receipts' half of the query only; the credit notes' half skips
    // both sundry types in either view. A document with receipts of 100 in type A and 50 in type B
    // and a credit note of 30 thus gives A 70 and B 50.
    resPeriode(recettes,
               kSqlRecettes.arg(fenetre ? QString()
                                        : QStringLiteral("AND R.RC_TYP_REC NOT IN ('GAINSDIV', 'PERTE')")),
               debut, fin);
    // Sundry gains stay visible in the list but not in the total: with sales of 1000 and
    // "GAINSDIV" of 20, the lines add up to 1020 and totalRecettes ends at 1000. In the report
    // view the query returns no such row and this stays 0.
    double nonCompte = 0;
    for (; !recettes.Eof(); recettes.Next()) {
        const LigneResultat l{recettes.FieldByName(QStringLiteral("TYPE_REC")).AsString(),
                              recettes.FieldByName(QStringLiteral("MONTANT")).AsFloat()};
        r.recettes << l;
        if (recettes.FieldByName(QStringLiteral("RC_TYP_REC")).AsString() == QLatin1String("GAINSDIV"))
            nonCompte += l.montant;
    }
    const bool sansRecette = recettes.IsEmpty();

    if (initialDep > 0)
        r.depenses << LigneResultat{QStringLiteral("Montant Dépenses initiales"), initialDep};
    TSQuery depenses;
    resPeriode(depenses, kSqlDepenses, debut, fin);
    bool sansDepense = depenses.IsEmpty();
    for (; !depenses.Eof(); depenses.Next())
        r.depenses << LigneResultat{depenses.FieldByName(QStringLiteral("TYPE_DEP")).AsString(),
                                    depenses.FieldByName(QStringLiteral("MONTANT")).AsFloat()};
    TSQuery charges;
    resPeriode(charges, estimees ? kSqlChargesDeclarees : kSqlChargesPayees, debut, fin);
    // Sums without GROUP BY give one row even when nothing matches, so IsEmpty could not tell that
    // there are no contributions; each amount is tested instead. One above zero adds its line and
    // is enough to make the expenses not empty.
    for (const auto& [colonne, libelle] :
         {std::pair{"CHARGES_SOC", "CHRGES SOC"}, std::pair{"CONT_FP", "CONT FORM"},
          std::pair{"FC", "FRAIS CHAM"}}) {
        const double m = charges.FieldByName(QString::fromLatin1(colonne)).AsFloat();
        if (m > 0) {
            r.depenses << LigneResultat{QString::fromLatin1(libelle), m};
            sansDepense = false;
        }
    }
    for (const LigneResultat& l : r.recettes)
        r.totalRecettes += l.montant;
    r.totalRecettes -= nonCompte;
    for (const LigneResultat& l : r.depenses)
        r.totalDepenses += l.montant;
    // Uses the flags gathered on the way rather than the totals, since receipts and credit notes
    // that cancel out to 0 are still activity to show.
    r.vide = sansDepense && sansRecette && initial == 0;
    return r;
}
