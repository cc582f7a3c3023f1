#include "books/core/LivreRecettes.h"

#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"

namespace {
// %1–%3: the receipts' conditions; %4: inside the credit notes' join to their invoice; %5–%7: the
// credit notes' conditions. Only the fixed texts below fill them.
const char* const kModele =
    "SELECT R.ID_EXERCICE, R.ID, SUM(COALESCE(RC_MONTANT,0)) AS \"SUM\", R.RC_DATE, R.RC_DETAIL, R.RC_REF, "
    "R.RC_NATURE, RC_CLI_CODE, E.DT_DEB_EX, E.DT_FIN_EX, E.ID AS ID_1, R.DF_NUM, R.RC_POINTE, C.CLI_RAISOC, "
    "R.RC_PAIEMENT, R.RBA_NOM, R.RC_NUM_PIECE, R.RC_TYP_REC, TYPE_DF, R.ORDER_ID, R.RC_MONTANT, "
    "R.ENTITE_RAISOC, LIBELLE_MODE_PAIEMENT(R.RC_PAIEMENT) AS LIB_PAIEMENT, "
    "COALESCE((SELECT COUNT(1) FROM DOCUMENTS S2 WHERE S2.ID_EXERCICE = R.ID_EXERCICE AND S2.ID_RECETTE = "
    "R.ID),0) AS NB_DOC "
    "FROM RECETTE R LEFT OUTER JOIN CLIENT C ON R.RC_CLI_CODE = C.CLI_CODE, EXERCICES E, TYPE_RECETTE T "
    "WHERE R.RC_DATE >= :DATE_DEB_EX AND R.RC_DATE < :DATE_FIN_EX AND R.ID_EXERCICE = E.ID "
    "AND T.CODE_TYP_REC = R.RC_TYP_REC AND RC_TYP_REC NOT IN ('GAINSDIV', 'PERTE') %1 %2 %3 "
    "GROUP BY 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 "
    "UNION "
    "SELECT A.ID_EXERCICE, A.ID, SUM(COALESCE(AC_MONTANT,0))*(-1), A.AC_DATE, A.AC_DETAIL, A.AC_REF, "
    "A.AC_NATURE, F.CLI_CODE, E.DT_DEB_EX, E.DT_FIN_EX, E.ID, A.DF_NUM, A.AC_POINTE, F.CLI_RAISOC, "
    "A.AC_PAIEMENT, A.RBA_NOM, A.AC_NUM_PIECE, 'AVOIR', 'AV', 0, A.AC_MONTANT, A.ENTITE_RAISOC, "
    "LIBELLE_MODE_PAIEMENT(A.AC_PAIEMENT), COALESCE((SELECT COUNT(1) FROM DOCUMENTS S2 WHERE S2.ID_EXERCICE "
    "= A.ID_EXERCICE AND S2.ID_RECETTE = "
    "A.ID),0) "
    "FROM ACHAT A LEFT OUTER JOIN FACTDEV F ON A.DF_NUM = F.DF_NUM AND A.ID_EXERCICE = F.ID_EXERCICE %4, "
    "EXERCICES E "
    "WHERE A.AC_DATE >= :DATE_DEB_EX AND A.AC_DATE < :DATE_FIN_EX AND A.ID_EXERCICE = E.ID "
    "AND A.AC_TYPE_DEP = 'AVOIR' %5 %6 %7 "
    "GROUP BY 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 "
    // A revenue book is kept day by day: receipts and credit notes mixed by their date, in the order
    // they were entered within a day.
    "ORDER BY 4, 2, 18";

bool toutes(const QString& entite) {
    return entite.isEmpty() || entite == QLatin1String("TOUTES");
}
} // namespace

QString SqlLivreRecettes(const FiltreLivreRecettes& f) {
    const bool entite = !toutes(f.entite);
    const bool client = !f.recherche.trimmed().isEmpty();
    const auto si = [](bool c, const char* texte) { return c ? QString::fromLatin1(texte) : QString(); };
    const auto nom = [client](const char* colonne) {
        return client ? QStringLiteral("AND ") +
                            ConditionMotif(QString::fromLatin1(colonne), QStringLiteral("RECHERCHE"))
                      : QString();
    };
    return QString::fromLatin1(kModele).arg(
        si(entite, "AND R.ENTITE_RAISOC = CAST(:ENTITE_RAISOC AS VARCHAR(64))"), nom("C.CLI_RAISOC"),
        si(f.horsDebours, "AND R.RC_TYP_REC != 'DEBOURS'"), si(f.horsDebours, "AND F.DF_DEBOURS = 'F'"),
        // A null refund number is no refund: instalments and contribution payments leave it so.
        QStringLiteral("AND (COALESCE(A.DF_NUM_RBT, '') = '' OR A.DF_NUM_RBT LIKE 'AC%')"),
        si(entite, "AND A.ENTITE_RAISOC = CAST(:ENTITE_RAISOC AS VARCHAR(64))"), nom("F.CLI_RAISOC"));
}

void PreparerLivreRecettes(TSQuery& q, const FiltreLivreRecettes& f) {
    q.Close();
    q.SetSQL(SqlLivreRecettes(f));
    q.ParamByName(QStringLiteral("DATE_DEB_EX")).SetValue(QDateTime(f.debut, QTime(0, 0)));
    // The end day whole: a row stamped with an hour on it belongs to the range.
    q.ParamByName(QStringLiteral("DATE_FIN_EX")).SetValue(QDateTime(f.fin.addDays(1), QTime(0, 0)));
    if (!toutes(f.entite))
        q.ParamByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(f.entite);
    if (!f.recherche.trimmed().isEmpty())
        q.ParamByName(QStringLiteral("RECHERCHE")).SetAsString(MotifCommencePar(f.recherche));
}

double MontantInitialLivre(const QDate& debut, const QDate& fin, const QString& entite) {
    const auto r = Bdd::CALCUL_CA_INIT({.DATE_DEB = QDateTime(debut, QTime(0, 0)),
                                        .DATE_FIN = QDateTime(fin, QTime(0, 0)),
                                        .ENTITE_RAISOC = toutes(entite) ? QStringLiteral("TOUTES") : entite});
    return r.MNT_CA_INIT_BIENS + r.MNT_CA_INIT_SERV;
}

double SommeLivre(TDataSet& livre) {
    double somme = 0;
    if (!livre.Active())
        return somme;
    livre.DisableControls();
    livre.First();
    while (!livre.Eof()) {
        somme += livre.FieldByName(kChampSomme).AsFloat();
        livre.Next();
    }
    livre.First();
    livre.EnableControls();
    return somme;
}
