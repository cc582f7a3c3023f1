#include "books/core/ChiffreAffaires.h"

#include "common/core/UPaiCom1.h"
#include "contributions/core/CombinaisonCotisations.h"
#include "common/core/QrSigma.h"

#include <QHash>
#include <algorithm>

namespace {
// The end day whole, whatever the hour of a row.
void caPeriode(TSQuery& q, const QString& sql, const QDate& debut, const QDate& fin) {
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(debut, QTime(0, 0)));
    q.ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(fin.addDays(1), QTime(0, 0)));
    q.Open();
}

QString caTexte(TSQuery& q, const char* champ) {
    return q.FieldByName(QString::fromLatin1(champ)).AsString();
}
double caNombre(TSQuery& q, const char* champ) {
    return q.FieldByName(QString::fromLatin1(champ)).AsFloat();
}

void caClasser(ClassementCA& c) {
    std::stable_sort(c.lignes.begin(), c.lignes.end(),
                     [](const LigneCA& a, const LigneCA& b) { return a.montant > b.montant; });
    for (LigneCA& l : c.lignes)
        l.pourcentage = PartDuTotal(l.montant, c.total);
}

const QString kFiltreRecettes =
    QStringLiteral("R.RC_DATE >= :DATE_DEB AND R.RC_DATE < :DATE_FIN AND R.RC_TYP_REC NOT IN ('GAINSDIV', "
                   "'PERTE')");

double caTotalRecettes(const QDate& debut, const QDate& fin) {
    TSQuery q;
    caPeriode(q, QStringLiteral("SELECT COALESCE(SUM(R.RC_MONTANT), 0) AS TOTAL FROM RECETTE R WHERE ") +
                     kFiltreRecettes,
              debut, fin);
    return caNombre(q, "TOTAL");
}

const QString kNonRenseignee = QStringLiteral("Non renseignée");
} // namespace

double PartDuTotal(double montant, double total) {
    if (total == 0)
        return 0;
    return arrondi(montant * 100 / total, 2);
}

ClassementCA CAParClient(const QDate& debut, const QDate& fin) {
    ClassementCA c;
    c.total = caTotalRecettes(debut, fin);
    // A client's invoices of the period, counted once per client in one pass.
    QHash<QString, int> factures;
    {
        TSQuery q;
        caPeriode(q,
                  QStringLiteral("SELECT F.CLI_CODE, COUNT(1) AS NB FROM FACTDEV F WHERE F.DF_TYPE = 'FA' "
                                 "AND F.DF_DATE >= :DATE_DEB AND F.DF_DATE < :DATE_FIN GROUP BY F.CLI_CODE"),
                  debut, fin);
        for (; !q.Eof(); q.Next())
            factures.insert(caTexte(q, "CLI_CODE"), int(caNombre(q, "NB")));
    }
    TSQuery q;
    caPeriode(q,
              QStringLiteral("SELECT COALESCE(R.RC_CLI_CODE, '') AS CLI_CODE, MAX(C.CLI_RAISOC) AS CLI_RAISOC, "
                             "SUM(R.RC_MONTANT) AS MONTANT FROM RECETTE R LEFT JOIN CLIENT C ON C.CLI_CODE = "
                             "R.RC_CLI_CODE WHERE ") +
                  kFiltreRecettes + QStringLiteral(" GROUP BY 1"),
              debut, fin);
    for (; !q.Eof(); q.Next()) {
        LigneCA l;
        const QString code = caTexte(q, "CLI_CODE");
        l.libelle = code + QStringLiteral(" - ") + caTexte(q, "CLI_RAISOC");
        l.montant = caNombre(q, "MONTANT");
        l.nombre = code.isEmpty() ? 0 : factures.value(code);
        c.lignes << l;
    }
    caClasser(c);
    return c;
}

ClassementCA CAParModePaiement(const QDate& debut, const QDate& fin) {
    ClassementCA c;
    c.total = caTotalRecettes(debut, fin);
    TSQuery q;
    caPeriode(q,
              QStringLiteral("SELECT R.RC_PAIEMENT, P.LIBELLE, SUM(R.RC_MONTANT) AS MONTANT, COUNT(1) AS NB "
                             "FROM RECETTE R JOIN TYPE_PAIEMENT P ON R.RC_PAIEMENT = P.CODE WHERE ") +
                  kFiltreRecettes + QStringLiteral(" GROUP BY R.RC_PAIEMENT, P.LIBELLE"),
              debut, fin);
    for (; !q.Eof(); q.Next()) {
        LigneCA l;
        l.libelle = caTexte(q, "RC_PAIEMENT") + QStringLiteral(" - ") + caTexte(q, "LIBELLE");
        l.montant = caNombre(q, "MONTANT");
        l.nombre = int(caNombre(q, "NB"));
        c.lignes << l;
    }
    caClasser(c);
    return c;
}

ClassementCA CAParArticle(const QDate& debut, const QDate& fin, GenreCA genre) {
    ClassementCA c;
    // One pass over the period's lines, grouped by the kind's key and the article type; the
    // labels come with them.
    QString cle, libelles, jointures;
    switch (genre) {
    case GenreCA::Article:
        cle = QStringLiteral("D.ART_CODE");
        libelles = QStringLiteral("MAX(A.ART_LIBCOURT) AS LIB_ART, CAST(NULL AS VARCHAR(7)) AS FAMILLE, "
                                  "CAST(NULL AS VARCHAR(40)) AS LIB_FAM, CAST(NULL AS VARCHAR(7)) AS "
                                  "SOUS_FAMILLE, CAST(NULL AS VARCHAR(40)) AS LIB_SOUS_FAM");
        jointures = QStringLiteral(" LEFT JOIN ARTICLES A ON A.ART_CODE = D.ART_CODE");
        break;
    case GenreCA::Famille:
        cle = QStringLiteral("D.FAMILLE");
        libelles = QStringLiteral("CAST(NULL AS VARCHAR(30)) AS LIB_ART, D.FAMILLE, MAX(F.LIB_FAM) AS LIB_FAM, "
                                  "CAST(NULL AS VARCHAR(7)) AS SOUS_FAMILLE, CAST(NULL AS VARCHAR(40)) AS "
                                  "LIB_SOUS_FAM");
        jointures = QStringLiteral(" LEFT JOIN FAMILLE F ON F.CODE_FAMILLE = D.FAMILLE");
        break;
    case GenreCA::FamilleSousFamille:
    case GenreCA::SousFamille:
        cle = QStringLiteral("D.FAMILLE, D.SOUS_FAMILLE");
        libelles = QStringLiteral("CAST(NULL AS VARCHAR(30)) AS LIB_ART, D.FAMILLE, MAX(F.LIB_FAM) AS LIB_FAM, "
                                  "D.SOUS_FAMILLE, MAX(S.LIB_SOUS_FAM) AS LIB_SOUS_FAM");
        jointures = QStringLiteral(" LEFT JOIN FAMILLE F ON F.CODE_FAMILLE = D.FAMILLE LEFT JOIN SOUS_FAMILLE "
                                   "S ON S.CODE_FAMILLE = D.FAMILLE AND S.CODE_SOUS_FAMILLE = D.SOUS_FAMILLE");
        break;
    }
    const QString selectionCle = genre == GenreCA::Article ? QStringLiteral("D.ART_CODE, ") : QString();
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT %1%2, D.TYPE_ART, SUM(D.ART_QTE) AS QTE, SUM(D.DF_MONTANT) AS MONTANT "
                            "FROM ARTICLES_DETAIL_PERIODE(:DATE_DEB, :DATE_FIN) D%3 GROUP BY %4, D.TYPE_ART "
                            "ORDER BY D.TYPE_ART")
                 .arg(selectionCle, libelles, jointures, cle));
    q.ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(debut, QTime(0, 0)));
    q.ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(fin, QTime(0, 0)));
    q.Open();
    QHash<QString, int> index;
    for (; !q.Eof(); q.Next()) {
        const QString artCode = genre == GenreCA::Article ? caTexte(q, "ART_CODE") : QString();
        const QString famille = caTexte(q, "FAMILLE"), sousFamille = caTexte(q, "SOUS_FAMILLE");
        QString cleLigne;
        switch (genre) {
        case GenreCA::Article: cleLigne = artCode; break;
        case GenreCA::Famille: cleLigne = famille; break;
        case GenreCA::FamilleSousFamille: cleLigne = famille + QChar(0x1F) + sousFamille; break;
        // the lines without sub-family make one row, whatever their family
        case GenreCA::SousFamille: cleLigne = sousFamille.isEmpty() ? QString() : famille + QChar(0x1F) + sousFamille; break;
        }
        auto it = index.constFind(cleLigne);
        if (it == index.constEnd()) {
            LigneCA l;
            const QString libFamille =
                famille.isEmpty() ? kNonRenseignee : famille + QStringLiteral(" - ") + caTexte(q, "LIB_FAM");
            const QString libSousFamille = sousFamille.isEmpty() ? kNonRenseignee
                                                                 : sousFamille + QStringLiteral(" - ") +
                                                                       caTexte(q, "LIB_SOUS_FAM");
            switch (genre) {
            case GenreCA::Article:
                l.artCode = artCode;
                l.libelle = artCode.isEmpty() ? QStringLiteral("Non Renseigné")
                                              : artCode + QStringLiteral(" - ") + caTexte(q, "LIB_ART");
                break;
            case GenreCA::Famille:
                l.famille = libFamille;
                l.libelle = libFamille;
                break;
            case GenreCA::FamilleSousFamille:
                l.famille = libFamille;
                l.sousFamille = libSousFamille;
                l.libelle = libFamille;
                break;
            case GenreCA::SousFamille:
                l.sousFamille = libSousFamille;
                l.libelle = libSousFamille;
                break;
            }
            it = index.insert(cleLigne, int(c.lignes.size()));
            c.lignes << l;
        }
        LigneCA& l = c.lignes[*it];
        l.montant += caNombre(q, "MONTANT");
        l.qte += caNombre(q, "QTE");
        l.typeArt = caTexte(q, "TYPE_ART");
        c.total += caNombre(q, "MONTANT");
    }
    caClasser(c);
    return c;
}

QList<CAMois> CAParMois(const QDate& debut, const QDate& fin, const QString& entite) {
    QList<CAMois> mois;
    if (!debut.isValid() || !fin.isValid() || fin < debut)
        return mois;
    for (QDate m(debut.year(), debut.month(), 1); m <= fin; m = m.addMonths(1)) {
        const MontantsADeclarer a = CalculerMontantsADeclarer(m, m.addMonths(1).addDays(-1), entite);
        mois << CAMois{m.toString(QStringLiteral("MM/yyyy")), a.caBiens, a.caServices, a.caBiens + a.caServices};
    }
    return mois;
}
