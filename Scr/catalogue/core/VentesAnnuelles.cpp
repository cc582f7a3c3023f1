#include "catalogue/core/VentesAnnuelles.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Catalogue.h"
#include "platform/data/ClientDataSet.h"

namespace {

const char* const kMesures[] = {"QTE", "MONTANT", "PANIER"};

} // namespace

QString ColonneMois(int mois, const QString& mesure) {
    return QStringLiteral("M%1%2").arg(mois).arg(mesure);
}

int MoisStatistiques(const QDate& debutExercice, const QDate& aujourdhui) {
    if (debutExercice.year() < aujourdhui.year())
        return 12;
    if (debutExercice.year() == aujourdhui.year())
        return aujourdhui.month();
    return 0;
}

void PreparerVentesAnnuelles(TClientDataSet& cds) {
    if (cds.Active()) {
        cds.EmptyDataSet();
    } else {
        if (cds.FieldCount() == 0) {
            cds.CreateField(QStringLiteral("ART_CODE"), TFieldType::ftString, 15);
            cds.CreateField(QStringLiteral("ART_LIBCOURT"), TFieldType::ftString, 100);
            for (const char* mesure : kMesures)
                for (int m = 1; m <= 12; ++m)
                    cds.CreateField(ColonneMois(m, QString::fromLatin1(mesure)), TFieldType::ftFloat);
            for (const char* total :
                 {"TOTAL_QTE", "TOTAL_MNT", "TOTAL_PANIER", "AVG_QTE", "AVG_MNT", "AVG_PANIER"})
                cds.CreateField(QString::fromLatin1(total), TFieldType::ftFloat);
        }
        cds.CreateDataSet();
    }
    bool index = false;
    for (const TIndexDef& d : cds.IndexDefs())
        index = index || d.Name == u"Article";
    if (!index)
        cds.AddIndex(QStringLiteral("Article"), QStringLiteral("ART_CODE"));
    cds.SetIndexName(QStringLiteral("Article"));
}

void RemplirVentesAnnuelles(TClientDataSet& cds, int mois) {
    // The short label read with the rows (empty for a code no longer in ARTICLES), instead of one
    // look-up per row.
    TSQuery qr;
    qr.SetDatabaseName(kNomBasePrincipale);
    qr.SetSQL(QStringLiteral("SELECT T.ART_CODE, T.MOIS, T.QTE, T.SOMME, T.AVG_PRIX, A.ART_LIBCOURT "
                             "FROM TMP_ARTICLES T LEFT JOIN ARTICLES A ON A.ART_CODE = T.ART_CODE "
                             "ORDER BY T.ART_CODE"));
    qr.Open();
    // Filled in the order of the rows, which is the code's, without keeping the index sorted at
    // each post; the index comes back at the end.
    cds.DisableControls();
    struct Reprise {
        TClientDataSet& cds;
        QString index;
        ~Reprise() {
            cds.SetIndexName(index);
            cds.First();
            cds.EnableControls();
        }
    } reprise{cds, cds.IndexName()};
    cds.SetIndexName(QString());
    TField& code = cds.FieldByName(QStringLiteral("ART_CODE"));
    TField& totalQte = cds.FieldByName(QStringLiteral("TOTAL_QTE"));
    TField& totalMnt = cds.FieldByName(QStringLiteral("TOTAL_MNT"));
    for (qr.First(); !qr.Eof(); qr.Next()) {
        const QString article = qr.FieldByName(QStringLiteral("ART_CODE")).AsString();
        // The rows come by code: an article's rows follow one another, so a code other than the
        // current row's is a new row (no search through the table for each one).
        if (!cds.IsEmpty() && code.AsString() == article) {
            cds.Edit();
        } else {
            cds.Append();
            code.SetValue(article);
            cds.FieldByName(QStringLiteral("ART_LIBCOURT"))
                .SetValue(qr.FieldByName(QStringLiteral("ART_LIBCOURT")).AsString());
            for (const char* mesure : kMesures)
                for (int m = 1; m <= 12; ++m)
                    cds.FieldByName(ColonneMois(m, QString::fromLatin1(mesure))).SetValue(0.0);
            totalQte.SetValue(0.0);
            totalMnt.SetValue(0.0);
        }
        const double qte = qr.FieldByName(QStringLiteral("QTE")).AsFloat();
        const double somme = qr.FieldByName(QStringLiteral("SOMME")).AsFloat();
        const double tq = totalQte.AsFloat() + qte;
        const double tm = totalMnt.AsFloat() + somme;
        totalQte.SetValue(tq);
        totalMnt.SetValue(tm);
        cds.FieldByName(QStringLiteral("TOTAL_PANIER")).SetValue(tq > 0 ? tm / tq : 0.0);
        cds.FieldByName(QStringLiteral("AVG_QTE")).SetValue(arrondi(tq / mois, 2));
        cds.FieldByName(QStringLiteral("AVG_MNT")).SetValue(arrondi(tm / mois, 2));
        cds.FieldByName(QStringLiteral("AVG_PANIER")).SetValue(tq > 0 ? arrondi(tm / tq, 2) : 0.0);
        const int m = qr.FieldByName(QStringLiteral("MOIS")).AsInteger();
        if (m >= 1 && m <= 12) {
            cds.FieldByName(ColonneMois(m, QStringLiteral("QTE"))).SetValue(qte);
            cds.FieldByName(ColonneMois(m, QStringLiteral("MONTANT"))).SetValue(somme);
            cds.FieldByName(ColonneMois(m, QStringLiteral("PANIER")))
                .SetValue(qr.FieldByName(QStringLiteral("AVG_PRIX")).AsFloat());
        }
        cds.Post();
    }
}

bool CalculerVentesAnnuelles(TClientDataSet& cds, const QDate& debutExercice, const QDate& aujourdhui) {
    const int mois = MoisStatistiques(debutExercice, aujourdhui);
    if (mois == 0) {
        MessageDlgErreur(QStringLiteral("Calcul des statistiques mensuelles impossible, la date de début de "
                                        "l'exercice en cours est supérieur à la date du jour"));
        return false;
    }
    // An empty code fills the detail of every article in one statement.
    Bdd::ARTICLES_DETAIL({.ART_CODE = QString()});
    Bdd::ARTICLES_VENTES_ANNUELLES({.ANNEE_CALCUL = debutExercice.year()});
    PreparerVentesAnnuelles(cds);
    RemplirVentesAnnuelles(cds, mois);
    return true;
}
