#include "purchases/core/LivreAchats.h"

#include "common/core/AccesChamps.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"
#include "settings/objects/TEntreprise.h"

namespace {
// %1, %3: the entity's condition; %2, %4: the name search. Only the fixed texts below fill them.
const char* const kModeleDepenses =
    "SELECT A.ID_EXERCICE, A.ID, A.AC_DATE, A.AC_TYPE_DEP, CAST(A.AC_REF AS VARCHAR(50)) AS AC_REF, "
    "A.AC_FOU_CODE, A.AC_NATURE, A.RBA_NOM, A.AC_PAIEMENT, A.AC_NUM_PIECE, A.AC_MONTANT, A.AC_POINTE, "
    "A.AC_DETAIL, A.DF_NUM, A.DF_NUM_AV, A.DF_NUM_RBT, A.GEN_AUTO_ECH, A.ID_ECHEANCE, A.ENTITE_RAISOC, "
    "E.DT_DEB_EX, E.DT_FIN_EX, CAST(F.FOU_RAISOC AS VARCHAR(60)) AS TIERS, CAST('A' AS VARCHAR(1)) AS "
    "ORIGINE, "
    "(SELECT COUNT(1) FROM DOCUMENTS D WHERE D.ID_EXERCICE = A.ID_EXERCICE AND D.ID_ACHAT = A.ID) AS NB_DOC "
    "FROM ACHAT A JOIN EXERCICES E ON E.ID = A.ID_EXERCICE "
    "LEFT OUTER JOIN FOURNISSEUR F ON F.FOU_CODE = A.AC_FOU_CODE "
    "WHERE A.AC_DATE >= :DATE_DEB AND A.AC_DATE < :DATE_APRES AND COALESCE(A.AC_TYPE_DEP, '') <> 'AVOIR' %1 "
    "%2 "
    "UNION ALL "
    "SELECT R.ID_EXERCICE, R.ID, R.RC_DATE, R.RC_TYP_REC, R.RC_REF, R.RC_CLI_CODE, R.RC_NATURE, R.RBA_NOM, "
    "R.RC_PAIEMENT, R.RC_NUM_PIECE, -R.RC_MONTANT, R.RC_POINTE, R.RC_DETAIL, R.DF_NUM, "
    "CAST('' AS VARCHAR(15)), CAST('' AS VARCHAR(15)), CAST('' AS VARCHAR(1)), 0, R.ENTITE_RAISOC, "
    "E.DT_DEB_EX, E.DT_FIN_EX, CAST(C.CLI_RAISOC AS VARCHAR(60)), CAST('R' AS VARCHAR(1)), "
    "(SELECT COUNT(1) FROM DOCUMENTS D WHERE D.ID_EXERCICE = R.ID_EXERCICE AND D.ID_RECETTE = R.ID) "
    "FROM RECETTE R JOIN EXERCICES E ON E.ID = R.ID_EXERCICE "
    "LEFT OUTER JOIN CLIENT C ON C.CLI_CODE = R.RC_CLI_CODE "
    "WHERE R.RC_DATE >= :DATE_DEB AND R.RC_DATE < :DATE_APRES AND R.RC_TYP_REC NOT IN ('PERTE', 'DEBOURS') "
    "AND EXISTS (SELECT 1 FROM TYPE_DEPENSE T WHERE T.CODE_TYP_DEP = R.RC_TYP_REC) %3 %4 "
    "ORDER BY 3 DESC, 2 DESC";

const char* const kModeleLivre =
    "SELECT A.ID_EXERCICE, A.ID, A.AC_DATE, A.AC_REF, A.AC_NATURE, A.AC_MONTANT, A.AC_PAIEMENT, "
    "A.AC_FOU_CODE, "
    "A.ENTITE_RAISOC, F.FOU_RAISOC, LIBELLE_MODE_PAIEMENT(A.AC_PAIEMENT) AS LIBELLE "
    "FROM ACHAT A LEFT OUTER JOIN FOURNISSEUR F ON F.FOU_CODE = A.AC_FOU_CODE "
    "WHERE A.AC_DATE >= :DATE_DEB AND A.AC_DATE < :DATE_APRES AND COALESCE(A.AC_TYPE_DEP, '') <> 'AVOIR' %1 "
    "%2 "
    "ORDER BY A.AC_DATE, A.ID";

const char* const kModeleStat =
    "SELECT A.ID_EXERCICE AS EXERCICE, A.AC_TYPE_DEP AS CODE_TYPE_DEP, T.LIB_TYP_DEP AS LIB_TYPE_DEP, "
    "A.AC_MONTANT AS MONTANT, A.AC_NATURE AS NATURE, A.ID, "
    "CAST(IIF(F.FOU_CODE IS NULL, '0000000', F.FOU_CODE) AS VARCHAR(7)) AS FOU_CODE, "
    "CAST(IIF(F.FOU_CODE IS NULL, 'Non précisé', F.FOU_RAISOC) AS VARCHAR(60)) AS FOU_RAISOC, "
    "E.DT_DEB_EX AS PERIODE_DU, E.DT_FIN_EX AS PERIODE_AU, A.AC_DATE "
    "FROM ACHAT A JOIN EXERCICES E ON E.ID = A.ID_EXERCICE "
    "JOIN TYPE_DEPENSE T ON T.CODE_TYP_DEP = A.AC_TYPE_DEP "
    "LEFT OUTER JOIN FOURNISSEUR F ON F.FOU_CODE = A.AC_FOU_CODE "
    "WHERE A.AC_TYPE_DEP <> 'AVOIR' AND COALESCE(A.DF_NUM_RBT, '') = '' %1 %2 "
    "ORDER BY 1, 2, 7, A.AC_DATE, A.AC_MONTANT, A.ID";

bool toutesEntites(const QString& entite) {
    return entite.trimmed().isEmpty() || entite == QLatin1String("TOUTES");
}

// The entity's condition on the rows of alias a: the company's name also takes the rows that
// carry no entity, as the dashboard counts them.
QString conditionEntiteDepense(const QString& entite, const char* a) {
    if (toutesEntites(entite))
        return {};
    const QString col = QString::fromLatin1(a) + QStringLiteral(".ENTITE_RAISOC");
    if (ParamEnt && entite == ParamEnt->EntRaisoc())
        return QStringLiteral("AND (%1 = CAST(:ENTITE_RAISOC AS VARCHAR(64)) OR COALESCE(%1, '') = '')")
            .arg(col);
    return QStringLiteral("AND %1 = CAST(:ENTITE_RAISOC AS VARCHAR(64))").arg(col);
}

QString conditionNomDepense(const QString& recherche, const char* colonne) {
    if (recherche.trimmed().isEmpty())
        return {};
    return QStringLiteral("AND ") + ConditionMotif(QString::fromLatin1(colonne), QStringLiteral("MOTIF"));
}

void lierPeriodeDepense(TSQuery& q, const FiltreDepenses& f) {
    q.ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(f.debut, QTime(0, 0)));
    // The end day whole: a row stamped with an hour on it belongs to the range.
    q.ParamByName(QStringLiteral("DATE_APRES")).SetValue(QDateTime(f.fin.addDays(1), QTime(0, 0)));
    if (!toutesEntites(f.entite))
        q.ParamByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(f.entite);
}
} // namespace

QString SqlDepenses(const FiltreDepenses& f) {
    return QString::fromLatin1(kModeleDepenses)
        .arg(conditionEntiteDepense(f.entite, "A"), conditionNomDepense(f.recherche, "F.FOU_RAISOC"),
             conditionEntiteDepense(f.entite, "R"), conditionNomDepense(f.recherche, "C.CLI_RAISOC"));
}

void PreparerDepenses(TSQuery& q, const FiltreDepenses& f) {
    q.Close();
    q.SetSQL(SqlDepenses(f));
    lierPeriodeDepense(q, f);
    if (!f.recherche.trimmed().isEmpty())
        q.ParamByName(QStringLiteral("MOTIF")).SetAsString(MotifContient(f.recherche));
}

bool LigneRecette(const TDataSet& ds) {
    return TexteChamp(ds, "ORIGINE") == QLatin1String("R");
}

QString SqlLivreAchats(const FiltreDepenses& f) {
    return QString::fromLatin1(kModeleLivre)
        .arg(conditionEntiteDepense(f.entite, "A"), conditionNomDepense(f.recherche, "F.FOU_RAISOC"));
}

void PreparerLivreAchats(TSQuery& q, const FiltreDepenses& f) {
    q.Close();
    q.SetSQL(SqlLivreAchats(f));
    lierPeriodeDepense(q, f);
    if (!f.recherche.trimmed().isEmpty())
        q.ParamByName(QStringLiteral("MOTIF")).SetAsString(MotifCommencePar(f.recherche));
}

double MontantInitialDepenses(const QDate& debut, const QDate& fin, const QString& entite) {
    return Bdd::CALCUL_CA_INIT_DEP(
               {.DATE_DEB = QDateTime(debut, QTime(0, 0)),
                .DATE_FIN = QDateTime(fin, QTime(0, 0)),
                .ENTITE_RAISOC = toutesEntites(entite) ? QStringLiteral("TOUTES") : entite})
        .MNT_CA_INIT_DEP;
}

double SommeDepenses(TDataSet& ds) {
    double somme = 0;
    if (!ds.Active())
        return somme;
    ds.DisableControls();
    ds.First();
    for (; !ds.Eof(); ds.Next())
        somme += ds.FieldByName(QStringLiteral("AC_MONTANT")).AsFloat();
    ds.First();
    ds.EnableControls();
    return somme;
}

void PreparerStatAchats(TSQuery& q, const FiltreStatAchats& f) {
    q.Close();
    q.SetSQL(QString::fromUtf8(kModeleStat)
                 .arg(f.type.isEmpty() ? QString()
                                       : QStringLiteral("AND A.AC_TYPE_DEP = CAST(:TYPE AS VARCHAR(10))"),
                      f.fournisseur.isEmpty()
                          ? QString()
                          : QStringLiteral("AND A.AC_FOU_CODE = CAST(:FOU_CODE AS VARCHAR(7))")));
    if (!f.type.isEmpty())
        q.ParamByName(QStringLiteral("TYPE")).SetAsString(f.type);
    if (!f.fournisseur.isEmpty())
        q.ParamByName(QStringLiteral("FOU_CODE")).SetAsString(f.fournisseur);
}

double MontantInitialStatAchats(const FiltreStatAchats& f) {
    if (!f.type.isEmpty() || !f.fournisseur.isEmpty())
        return 0;
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT MIN(DT_DEB_EX) AS DEB, MAX(DT_FIN_EX) AS FIN FROM EXERCICES"));
    q.Open();
    if (q.FieldByName(QStringLiteral("DEB")).IsNull())
        return 0;
    return MontantInitialDepenses(q.FieldByName(QStringLiteral("DEB")).AsDateTime().date(),
                                  q.FieldByName(QStringLiteral("FIN")).AsDateTime().date(),
                                  QStringLiteral("TOUTES"));
}
