#include "books/core/StatRecette.h"

#include "books/core/LivreRecettes.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace {
const QString kSqlStatRecettes = QStringLiteral(
    "SELECT R.ID_EXERCICE, R.RC_DATE, R.ID, R.RC_MONTANT, R.RC_TYP_REC, T.LIB_TYP_REC, R.RC_NATURE, "
    "C.CLI_CODE, C.CLI_RAISOC, E.DT_DEB_EX, E.DT_FIN_EX, R.TYPE_DF, R.DF_NUM "
    "FROM RECETTE R LEFT OUTER JOIN CLIENT C ON R.RC_CLI_CODE = C.CLI_CODE "
    "JOIN TYPE_RECETTE T ON R.RC_TYP_REC = T.CODE_TYP_REC JOIN EXERCICES E ON R.ID_EXERCICE = E.ID "
    "WHERE 1 = 1 %1 ORDER BY R.ID_EXERCICE, R.RC_DATE, R.RC_MONTANT, R.ID");
// The credit notes of the documents, each once, in the order they were recorded.
const QString kSqlStatAvoirs = QStringLiteral(
    "SELECT A.ID_EXERCICE, A.ID, A.DF_NUM, A.DF_NUM_AV, A.AC_DATE, A.AC_MONTANT, E.DT_DEB_EX, E.DT_FIN_EX "
    "FROM ACHAT A JOIN EXERCICES E ON A.ID_EXERCICE = E.ID "
    "WHERE A.AC_TYPE_DEP = 'AVOIR' AND COALESCE(A.DF_NUM, '') <> '' ORDER BY A.ID_EXERCICE, A.ID");

const QString kSansClientCode = QStringLiteral("0000000");
const QString kSansClientNom = QStringLiteral("Non précisé");

QString stTexte(TSQuery& q, const char* c) {
    return q.FieldByName(QString::fromLatin1(c)).AsString();
}
QDate stDate(TSQuery& q, const char* c) {
    return q.FieldByName(QString::fromLatin1(c)).Value().toDate();
}
} // namespace

StatRecette CalculerStatRecette(const FiltreStatRecette& f) {
    StatRecette s;
    QString conditions;
    if (!f.typeRecette.isEmpty())
        conditions += QStringLiteral(" AND R.RC_TYP_REC = :RC_TYPE_REC");
    if (!f.client.isEmpty())
        conditions += QStringLiteral(" AND R.RC_CLI_CODE = :CLI_CODE");
    if (f.entite != QLatin1String("TOUTES"))
        conditions += QStringLiteral(" AND R.ENTITE_RAISOC = :ENTITE_RAISOC");
    TSQuery q;
    q.SetSQL(kSqlStatRecettes.arg(conditions));
    if (!f.typeRecette.isEmpty())
        q.ParamByName(QStringLiteral("RC_TYPE_REC")).SetValue(f.typeRecette);
    if (!f.client.isEmpty())
        q.ParamByName(QStringLiteral("CLI_CODE")).SetValue(f.client);
    if (f.entite != QLatin1String("TOUTES"))
        q.ParamByName(QStringLiteral("ENTITE_RAISOC")).SetValue(f.entite);
    q.Open();

    struct Avoir {
        int exercice;
        QString numAv;
        QDate date, du, au;
        double montant;
    };
    QMultiHash<QString, Avoir> avoirs;
    {
        TSQuery a;
        a.SetSQL(kSqlStatAvoirs);
        a.Open();
        for (; !a.Eof(); a.Next())
            avoirs.insert(stTexte(a, "DF_NUM"),
                          Avoir{a.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(),
                                stTexte(a, "DF_NUM_AV"), stDate(a, "AC_DATE"), stDate(a, "DT_DEB_EX"),
                                stDate(a, "DT_FIN_EX"),
                                a.FieldByName(QStringLiteral("AC_MONTANT")).AsFloat()});
    }
    QSet<QString> documentsCredites;
    const bool tousTypes = f.typeRecette.isEmpty(), tousClients = f.client.isEmpty();
    for (; !q.Eof(); q.Next()) {
        LigneStatRecette l;
        l.exercice = q.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger();
        l.date = stDate(q, "RC_DATE");
        l.periodeDu = stDate(q, "DT_DEB_EX");
        l.periodeAu = stDate(q, "DT_FIN_EX");
        l.nature = stTexte(q, "RC_NATURE").left(60);
        l.id = q.FieldByName(QStringLiteral("ID")).AsInteger();
        l.montant = q.FieldByName(QStringLiteral("RC_MONTANT")).AsFloat();
        l.codeType = stTexte(q, "RC_TYP_REC");
        l.libelleType = stTexte(q, "LIB_TYP_REC");
        const QString code = stTexte(q, "CLI_CODE"), nom = stTexte(q, "CLI_RAISOC");
        if (!tousClients) {
            l.cliCode = f.client;
            l.cliRaisoc = f.raisonClient;
        } else if (tousTypes && code.isEmpty()) {
            l.cliCode = kSansClientCode;
            l.cliRaisoc = kSansClientNom;
        } else {
            l.cliCode = code;
            l.cliRaisoc = nom;
        }
        s.lignes << l;
        s.total += l.montant;

        const QString typeDf = stTexte(q, "TYPE_DF"), dfNum = stTexte(q, "DF_NUM");
        if ((typeDf != QLatin1String("FA") && typeDf != QLatin1String("AC")) || dfNum.isEmpty() ||
            documentsCredites.contains(dfNum))
            continue;
        documentsCredites.insert(dfNum);
        QList<Avoir> duDocument = avoirs.values(dfNum);
        std::reverse(duDocument.begin(), duDocument.end()); // QMultiHash gives the latest first
        for (const Avoir& a : duDocument) {
            LigneStatRecette av;
            av.exercice = a.exercice;
            av.date = a.date;
            av.periodeDu = a.du;
            av.periodeAu = a.au;
            av.nature =
                QStringLiteral("Avoir du règlement N° %1 - Avoir N°%2").arg(l.id).arg(a.numAv).left(60);
            av.id = l.id;
            av.montant = -a.montant;
            av.codeType = QStringLiteral("AVOIR");
            av.libelleType = QStringLiteral("Avoir");
            // the receipt's client, "Non précisé" when it has none
            const bool sansClient = tousClients && code.isEmpty();
            av.cliCode = sansClient ? kSansClientCode : l.cliCode;
            av.cliRaisoc = sansClient ? kSansClientNom : l.cliRaisoc;
            s.lignes << av;
            s.total -= a.montant;
        }
    }
    std::stable_sort(s.lignes.begin(), s.lignes.end(),
                     [](const LigneStatRecette& a, const LigneStatRecette& b) {
                         return std::tie(a.exercice, a.date, a.codeType, a.cliCode) <
                                std::tie(b.exercice, b.date, b.codeType, b.cliCode);
                     });
    s.initial = MontantInitialLivre(WDtDebEx, WDtFinEx, f.entite);
    return s;
}
