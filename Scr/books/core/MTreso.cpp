#include "books/core/MTreso.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/ComposantsModule.h"

#include <QMap>
#include <algorithm>

namespace {
const QString kSqlTresoBanques =
    QStringLiteral("SELECT RBA_NOM, RBA_LIB, SOLDE_INITIAL FROM BANQUE ORDER BY RBA_NOM");
const QString kSqlTresoBanque = QStringLiteral(
    "SELECT RBA_NOM, RBA_LIB, SOLDE_INITIAL FROM BANQUE WHERE RBA_NOM = CAST(:RBA_NOM AS VARCHAR(20))");
// Before the day: every receipt type, expenses without a refund number (null or empty).
const QString kSqlSousRecetteAnt = QStringLiteral("(SELECT COALESCE(SUM(RC_MONTANT), 0) FROM RECETTE "
                                                  "WHERE RBA_NOM = :RBA_NOM AND RC_DATE < :DATE_DEBUT) + "
                                                  "(SELECT COALESCE(SUM(VIR_MONTANT), 0) FROM VIREMENT WHERE "
                                                  "RBA_NOM_CRED = :RBA_NOM AND DATE_VIR < :DATE_DEBUT)");
const QString kSqlSousDepenseAnt = QStringLiteral("(SELECT COALESCE(SUM(AC_MONTANT), 0) FROM ACHAT WHERE "
                                                  "RBA_NOM = :RBA_NOM AND AC_DATE < :DATE_DEBUT "
                                                  "AND COALESCE(DF_NUM_RBT, '') = '') + "
                                                  "(SELECT COALESCE(SUM(VIR_MONTANT), 0) FROM VIREMENT WHERE "
                                                  "RBA_NOM_DEB = :RBA_NOM AND DATE_VIR < :DATE_DEBUT)");
const QString kSqlRecetteAnt = QStringLiteral("SELECT %1 AS RECETTE FROM RDB$DATABASE").arg(kSqlSousRecetteAnt);
const QString kSqlDepenseAnt = QStringLiteral("SELECT %1 AS DEPENSE FROM RDB$DATABASE").arg(kSqlSousDepenseAnt);
// Both in one statement, for the opening balance of an account.
const QString kSqlSoldeAnt = QStringLiteral("SELECT %1 AS RECETTE, %2 AS DEPENSE FROM RDB$DATABASE")
                                 .arg(kSqlSousRecetteAnt, kSqlSousDepenseAnt);
// Every account with its sums before the day, in one statement for "Tous".
const QString kSqlTresoBanquesAnt =
    QStringLiteral("SELECT B.RBA_NOM, B.RBA_LIB, B.SOLDE_INITIAL, %1 AS RECETTE, %2 AS DEPENSE FROM BANQUE B "
                   "ORDER BY B.RBA_NOM")
        .arg(QString(kSqlSousRecetteAnt).replace(QStringLiteral(":RBA_NOM"), QStringLiteral("B.RBA_NOM")),
             QString(kSqlSousDepenseAnt).replace(QStringLiteral(":RBA_NOM"), QStringLiteral("B.RBA_NOM")));
// The period's movements of one post; "GAINSDIV" and "PERTE" stay out of the list (they count in
// the opening balance). The end day is whole whatever the hour of a row.
const QString kSqlRecDep = QStringLiteral(
    "SELECT EXTRACT(MONTH FROM RC_DATE) AS MOIS, EXTRACT(YEAR FROM RC_DATE) AS ANNEE, ID, RBA_NOM, "
    "RC_MONTANT, "
    "'R' AS SENS, RC_DATE, RC_NATURE FROM RECETTE WHERE RBA_NOM = :RBA_NOM AND RC_DATE >= :DATEDEB AND "
    "RC_DATE < "
    ":DATEFIN AND RC_TYP_REC NOT IN ('GAINSDIV', 'PERTE') "
    "UNION ALL SELECT EXTRACT(MONTH FROM AC_DATE), EXTRACT(YEAR FROM AC_DATE), ID, RBA_NOM, AC_MONTANT, 'A', "
    "AC_DATE, "
    "AC_NATURE FROM ACHAT WHERE RBA_NOM = :RBA_NOM AND AC_DATE >= :DATEDEB AND AC_DATE < :DATEFIN AND "
    "COALESCE(DF_NUM_RBT, '') = '' "
    "UNION ALL SELECT EXTRACT(MONTH FROM DATE_VIR), EXTRACT(YEAR FROM DATE_VIR), ID_VIREMENT, RBA_NOM_CRED, "
    "VIR_MONTANT, 'R', DATE_VIR, VIR_NATURE FROM VIREMENT WHERE RBA_NOM_CRED = :RBA_NOM AND DATE_VIR >= "
    ":DATEDEB AND "
    "DATE_VIR < :DATEFIN "
    "UNION ALL SELECT EXTRACT(MONTH FROM DATE_VIR), EXTRACT(YEAR FROM DATE_VIR), ID_VIREMENT, RBA_NOM_DEB, "
    "VIR_MONTANT, 'A', DATE_VIR, VIR_NATURE FROM VIREMENT WHERE RBA_NOM_DEB = :RBA_NOM AND DATE_VIR >= "
    ":DATEDEB AND "
    "DATE_VIR < :DATEFIN "
    "ORDER BY 2, 1, 7, 3");

QDateTime tresoMinuit(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

void tresoOuvrir(TSQuery& q, const QString& sql, const QString& compte, const QDate& date) {
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("RBA_NOM")).SetAsString(compte);
    q.ParamByName(QStringLiteral("DATE_DEBUT")).SetValue(tresoMinuit(date));
    q.Open();
}

double tresoSomme(const QString& sql, const QString& colonne, const QString& compte, const QDate& date) {
    TSQuery q;
    tresoOuvrir(q, sql, compte, date);
    return arrondi(q.FieldByName(colonne).AsFloat(), 2);
}
} // namespace

double RecetteAnterieure(const QString& compte, const QDate& date) {
    return tresoSomme(kSqlRecetteAnt, QStringLiteral("RECETTE"), compte, date);
}

double DepenseAnterieure(const QString& compte, const QDate& date) {
    return tresoSomme(kSqlDepenseAnt, QStringLiteral("DEPENSE"), compte, date);
}

namespace {
// The opening balance from a row holding the sums before the day, RECETTE and DEPENSE.
double tresoSoldeLu(const TDataSet& q, double soldeInitial) {
    const double recettes = arrondi(q.FieldByName(QStringLiteral("RECETTE")).AsFloat(), 2);
    const double depenses = arrondi(q.FieldByName(QStringLiteral("DEPENSE")).AsFloat(), 2);
    return arrondi(recettes + soldeInitial - depenses, 2);
}

struct CompteOuvert {
    QString nom, libelle;
    double initial, ouverture;
};

// Every account in name order with its balance at the start of the day, in one statement.
QList<CompteOuvert> tresoComptesAu(const QDate& date) {
    TSQuery q;
    q.SetSQL(kSqlTresoBanquesAnt);
    q.ParamByName(QStringLiteral("DATE_DEBUT")).SetValue(tresoMinuit(date));
    q.Open();
    QList<CompteOuvert> comptes;
    for (; !q.Eof(); q.Next()) {
        const double initial = q.FieldByName(QStringLiteral("SOLDE_INITIAL")).AsFloat();
        comptes << CompteOuvert{TexteChamp(q, "RBA_NOM"), TexteChamp(q, "RBA_LIB"), initial, tresoSoldeLu(q, initial)};
    }
    return comptes;
}
} // namespace

double SoldeCompteAu(const QString& compte, double soldeInitial, const QDate& date) {
    TSQuery q;
    tresoOuvrir(q, kSqlSoldeAnt, compte, date);
    return tresoSoldeLu(q, soldeInitial);
}

TMdTreso::TMdTreso(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdTreso"));
    QrBanque = CreerRequete(this, "QrBanque", kSqlTresoBanques);
    QrRechBanque = CreerRequete(this, "QrRechBanque", kSqlTresoBanque);
    QrRecDep = CreerRequete(this, "QrRecDep", kSqlRecDep);
    CdsTreso = new TClientDataSet;
    CdsTreso->setObjectName(QStringLiteral("CdsTreso"));
    CdsTreso->CreateField(QStringLiteral("ANNEE"), TFieldType::ftInteger);
    CdsTreso->CreateField(QStringLiteral("RBA_NOM"), TFieldType::ftString, 20);
    CdsTreso->CreateField(QStringLiteral("RBA_LIB"), TFieldType::ftString, 30);
    CdsTreso->CreateField(QStringLiteral("RC_DATE"), TFieldType::ftDate);
    CdsTreso->CreateField(QStringLiteral("RECETTE"), TFieldType::ftFloat);
    CdsTreso->CreateField(QStringLiteral("DEPENSE"), TFieldType::ftFloat);
    CdsTreso->CreateField(QStringLiteral("SOLDE"), TFieldType::ftFloat);
    CdsTreso->CreateField(QStringLiteral("CLI_CODE"), TFieldType::ftString, 7);
    CdsTreso->CreateField(QStringLiteral("CLI_RAISOC"), TFieldType::ftString, 60);
    CdsTreso->CreateField(QStringLiteral("RC_NATURE"), TFieldType::ftString, 60);
    CdsTreso->CreateField(QStringLiteral("MOIS"), TFieldType::ftInteger);
    CdsTreso->CreateField(QStringLiteral("MOIS_LIB"), TFieldType::ftString, 20);
    CdsTreso->CreateField(QStringLiteral("MOIS_LIBAN"), TFieldType::ftString, 7);
    CdsTreso->CreateField(QStringLiteral("NUM_BANQUE"), TFieldType::ftInteger);
    CdsTreso->CreateField(QStringLiteral("ID"), TFieldType::ftInteger);
    CdsTreso->AddIndex(QStringLiteral("Treso"), QStringLiteral("RBA_NOM;MOIS_LIBAN;RC_DATE;ID"));
    CdsTreso->CreateDataSet();
    CdsTreso->SetIndexName(QStringLiteral("Treso"));
    DsTreso = CreerSource(this, "DsTreso", CdsTreso);
}

TMdTreso::~TMdTreso() {
    delete CdsTreso;
}

QString TMdTreso::MoisLiban(int annee, int mois) {
    return QStringLiteral("%1-%2").arg(annee).arg(mois, 2, 10, QLatin1Char('0'));
}

void TMdTreso::Construire(const QString& compte, const QDate& debut, const QDate& fin) {
    CdsTreso->EmptyDataSet();
    TotalRecettesCompte = TotalDepensesCompte = TotalRecettes = TotalDepenses = 0;
    soldeFinal_ = 0;
    CdsTreso->DisableControls();
    // Rows appended in arrival order, sorted once at the end: under its index every post would
    // sort the whole view again.
    CdsTreso->SetIndexName(QString());
    if (compte == QLatin1String("Tous")) {
        int numero = 0;
        for (const CompteOuvert& c : tresoComptesAu(debut))
            ajouterCompte(c.nom, c.libelle, c.ouverture, ++numero, debut, fin);
    } else {
        QrRechBanque->Close();
        QrRechBanque->ParamByName(QStringLiteral("RBA_NOM")).SetAsString(compte);
        QrRechBanque->Open();
        if (!QrRechBanque->IsEmpty())
            ajouterCompte(TexteChamp(*QrRechBanque, "RBA_NOM"), TexteChamp(*QrRechBanque, "RBA_LIB"),
                          SoldeCompteAu(compte, QrRechBanque->FieldByName(QStringLiteral("SOLDE_INITIAL")).AsFloat(),
                                        debut),
                          1, debut, fin);
    }
    CdsTreso->SetIndexName(QStringLiteral("Treso"));
    CdsTreso->First();
    CdsTreso->EnableControls();
}

void TMdTreso::ajouterCompte(const QString& compte, const QString& libelle, double ouverture, int numero,
                             const QDate& debut, const QDate& fin) {
    const auto ligne = [&](int id, int annee, int mois, const QDate& date, double recette, double depense,
                           double solde, const QString& nature) {
        CdsTreso->Append();
        EcrireChamp(*CdsTreso, "ID", id);
        EcrireChamp(*CdsTreso, "ANNEE", annee);
        EcrireChamp(*CdsTreso, "MOIS", mois);
        EcrireChamp(*CdsTreso, "MOIS_LIB", LibelleMois(mois));
        EcrireChamp(*CdsTreso, "MOIS_LIBAN", MoisLiban(annee, mois));
        EcrireChamp(*CdsTreso, "NUM_BANQUE", numero);
        EcrireChamp(*CdsTreso, "RBA_NOM", compte);
        EcrireChamp(*CdsTreso, "RBA_LIB", libelle);
        EcrireChamp(*CdsTreso, "RC_DATE", date);
        EcrireChamp(*CdsTreso, "RECETTE", recette);
        EcrireChamp(*CdsTreso, "DEPENSE", depense);
        EcrireChamp(*CdsTreso, "SOLDE", solde);
        EcrireChamp(*CdsTreso, "RC_NATURE", nature.left(60));
        CdsTreso->Post();
        soldeFinal_ = solde;
    };
    double solde = ouverture;
    if (solde > 0) {
        TotalRecettesCompte = solde;
        TotalDepensesCompte = 0;
        ligne(1, debut.year(), debut.month(), debut, solde, 0, solde,
              QStringLiteral("Solde du compte au ") + debut.toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        TotalDepensesCompte = -solde + 0.0;
        TotalRecettesCompte = 0;
        ligne(1, debut.year(), debut.month(), debut, 0, TotalDepensesCompte, solde,
              QStringLiteral("Solde du compte au ") + debut.toString(QStringLiteral("dd/MM/yyyy")));
    }
    TotalRecettes = arrondi(TotalRecettes + TotalRecettesCompte, 2);
    TotalDepenses = arrondi(TotalDepenses + TotalDepensesCompte, 2);

    QrRecDep->Close();
    QrRecDep->ParamByName(QStringLiteral("RBA_NOM")).SetAsString(compte);
    QrRecDep->ParamByName(QStringLiteral("DATEDEB")).SetValue(tresoMinuit(debut));
    QrRecDep->ParamByName(QStringLiteral("DATEFIN")).SetValue(tresoMinuit(fin.addDays(1)));
    QrRecDep->Open();
    int id = 1;
    for (; !QrRecDep->Eof(); QrRecDep->Next()) {
        const double montant = QrRecDep->FieldByName(QStringLiteral("RC_MONTANT")).AsFloat();
        const bool recette = TexteChamp(*QrRecDep, "SENS") == QLatin1String("R");
        if (recette) {
            solde = arrondi(solde + montant, 2);
            TotalRecettesCompte = arrondi(TotalRecettesCompte + montant, 2);
            TotalRecettes = arrondi(TotalRecettes + montant, 2);
        } else {
            solde = arrondi(solde - montant, 2);
            TotalDepensesCompte = arrondi(TotalDepensesCompte + montant, 2);
            TotalDepenses = arrondi(TotalDepenses + montant, 2);
        }
        ligne(++id, QrRecDep->FieldByName(QStringLiteral("ANNEE")).AsInteger(),
              QrRecDep->FieldByName(QStringLiteral("MOIS")).AsInteger(),
              QrRecDep->FieldByName(QStringLiteral("RC_DATE")).AsDateTime().date(), recette ? montant : 0,
              recette ? 0 : montant, solde, TexteChamp(*QrRecDep, "RC_NATURE"));
    }
    QrRecDep->Close();
}

QList<PointTreso> SoldesJournaliers(double ouverture, const QList<std::pair<QDate, double>>& mouvements,
                                    const QDate& debut, const QDate& fin) {
    QList<PointTreso> points{{debut, arrondi(ouverture, 2)}};
    double solde = ouverture;
    for (const auto& [date, montant] : mouvements) {
        solde = arrondi(solde + montant, 2);
        if (points.last().date == date)
            points.last().solde = solde;
        else
            points << PointTreso{date, solde};
    }
    if (points.last().date != fin)
        points << PointTreso{fin, solde};
    return points;
}

GraphTreso ConstruireGraphTreso(TMdTreso& md, const QString& compte, const QDate& debut, const QDate& fin) {
    GraphTreso g;
    const auto serie = [&md, &debut, &fin](const QString& nom, const QString& libelle, double ouverture) {
        SerieTreso s;
        s.titre = nom + QStringLiteral(" - ") + libelle;
        md.QrRecDep->Close();
        md.QrRecDep->ParamByName(QStringLiteral("RBA_NOM")).SetAsString(nom);
        md.QrRecDep->ParamByName(QStringLiteral("DATEDEB")).SetValue(tresoMinuit(debut));
        md.QrRecDep->ParamByName(QStringLiteral("DATEFIN")).SetValue(tresoMinuit(fin.addDays(1)));
        md.QrRecDep->Open();
        QList<std::pair<QDate, double>> mouvements;
        for (; !md.QrRecDep->Eof(); md.QrRecDep->Next()) {
            const double m = arrondi(md.QrRecDep->FieldByName(QStringLiteral("RC_MONTANT")).AsFloat(), 2);
            mouvements << std::pair{md.QrRecDep->FieldByName(QStringLiteral("RC_DATE")).AsDateTime().date(),
                                    TexteChamp(*md.QrRecDep, "SENS") == QLatin1String("R") ? m : -m};
        }
        md.QrRecDep->Close();
        s.points = SoldesJournaliers(ouverture, mouvements, debut, fin);
        return s;
    };
    if (compte == QLatin1String("Tous")) {
        QList<SerieTreso> comptes;
        for (const CompteOuvert& c : tresoComptesAu(debut))
            comptes << serie(c.nom, c.libelle, c.ouverture);
        // The sum, day by day, of each post's balance at the end of that day.
        QMap<QDate, double> jours;
        for (const SerieTreso& s : comptes)
            for (const PointTreso& p : s.points)
                jours.insert(p.date, 0);
        for (const SerieTreso& s : comptes) {
            int i = 0;
            for (auto it = jours.begin(); it != jours.end(); ++it) {
                while (i + 1 < s.points.size() && s.points[i + 1].date <= it.key())
                    ++i;
                it.value() = arrondi(it.value() + s.points[i].solde, 2);
            }
        }
        SerieTreso cumul;
        cumul.titre = QStringLiteral("Cumul");
        if (jours.isEmpty())
            cumul.points = SoldesJournaliers(0, {}, debut, fin);
        for (auto it = jours.cbegin(); it != jours.cend(); ++it)
            cumul.points << PointTreso{it.key(), it.value()};
        g.series << cumul << comptes;
    } else {
        md.QrRechBanque->Close();
        md.QrRechBanque->ParamByName(QStringLiteral("RBA_NOM")).SetAsString(compte);
        md.QrRechBanque->Open();
        if (!md.QrRechBanque->IsEmpty())
            g.series << serie(TexteChamp(*md.QrRechBanque, "RBA_NOM"), TexteChamp(*md.QrRechBanque, "RBA_LIB"),
                              SoldeCompteAu(compte, md.QrRechBanque->FieldByName(QStringLiteral("SOLDE_INITIAL")).AsFloat(),
                                            debut));
    }
    bool premier = true;
    for (const SerieTreso& s : g.series)
        for (const PointTreso& p : s.points) {
            g.mini = premier ? p.solde : std::min(g.mini, p.solde);
            g.maxi = premier ? p.solde : std::max(g.maxi, p.solde);
            premier = false;
        }
    return g;
}
