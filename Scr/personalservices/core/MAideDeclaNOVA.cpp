#include "personalservices/core/MAideDeclaNOVA.h"

#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"

#include <QDate>
#include <QDateTime>

namespace {

// The receipts of the year that count, by month.
const QString kRecettes = QStringLiteral(
    "FROM RECETTE R WHERE R.TYPE_DF IN ('FA', 'AC') AND R.RC_DATE >= :DEBUT AND R.RC_DATE < :FIN");
// The documents cashed in each month, once each: an invoice paid by two cheques in one month has
// not billed its hours twice, and the declaration must not say so.
const QString kDocumentsMois = QStringLiteral(
    "(SELECT DISTINCT EXTRACT(MONTH FROM R.RC_DATE) AS MOIS, R.DF_NUM "
    "FROM RECETTE R WHERE R.TYPE_DF IN ('FA', 'AC') AND R.RC_DATE >= :DEBUT AND R.RC_DATE < :FIN) X");

template <class F> void Parcourir(const QString& sql, int annee, F&& ligne) {
    TSQuery q;
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("DEBUT")).SetValue(QDateTime(QDate(annee, 1, 1), QTime(0, 0)));
    q.ParamByName(QStringLiteral("FIN")).SetValue(QDateTime(QDate(annee + 1, 1, 1), QTime(0, 0)));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const int mois = q.FieldByName(QStringLiteral("MOIS")).AsInteger();
        if (mois >= 1 && mois <= 12)
            ligne(mois - 1, q);
    }
}

} // namespace

std::array<ChiffresNOVA, 12> ChiffresAnneeNOVA(int annee) {
    std::array<ChiffresNOVA, 12> c{};
    Parcourir(
        QStringLiteral("SELECT EXTRACT(MONTH FROM R.RC_DATE) AS MOIS, COUNT(DISTINCT R.RC_CLI_CODE) AS NB, "
                       "SUM(R.RC_MONTANT) AS MONTANT ") +
            kRecettes + QStringLiteral(" GROUP BY 1"),
        annee, [&c](int m, TSQuery& q) {
            c[m].clients = q.FieldByName(QStringLiteral("NB")).AsInteger();
            c[m].chiffreAffaires = q.FieldByName(QStringLiteral("MONTANT")).AsFloat();
        });
    Parcourir(QStringLiteral(
                  "SELECT X.MOIS, SUM(CASE I.UNIT_J_H WHEN 0 THEN I.INT_DUREE WHEN 1 THEN I.INT_DUREE * 8 "
                  "WHEN 2 THEN A.NB_HEURES_FORFAIT * I.INT_DUREE ELSE 0 END) AS HEURES FROM ") +
                  kDocumentsMois +
                  QStringLiteral(" JOIN INTERVENTIONS I ON I.DF_NUM = X.DF_NUM "
                                 "JOIN ARTICLES A ON A.ART_CODE = I.ART_CODE AND A.SAP_CODE_NATURE <> '270' "
                                 "GROUP BY X.MOIS"),
              annee,
              [&c](int m, TSQuery& q) { c[m].heures = q.FieldByName(QStringLiteral("HEURES")).AsFloat(); });
    Parcourir(QStringLiteral("SELECT X.MOIS, COUNT(DISTINCT I.INT_CODE) AS NB FROM ") + kDocumentsMois +
                  QStringLiteral(" JOIN INTERVENTIONS I ON I.DF_NUM = X.DF_NUM GROUP BY X.MOIS"),
              annee, [&c](int m, TSQuery& q) {
                  c[m].intervenants = q.FieldByName(QStringLiteral("NB")).AsInteger();
              });
    return c;
}

QString TexteNombreNOVA(double valeur) {
    return core::formatFloat(QStringLiteral("### ##0;-### ##0;-"), arrondi(valeur, 0));
}

QString TexteMontantNOVA(double valeur) {
    return core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;-"), valeur);
}
