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
const QString kSqlRecetteAnt =
    QStringLiteral("SELECT %1 AS RECETTE FROM RDB$DATABASE").arg(kSqlSousRecetteAnt);
const QString kSqlDepenseAnt =
    QStringLiteral("SELECT %1 AS DEPENSE FROM RDB$DATABASE").arg(kSqlSousDepenseAnt);
// Both in one statement, for the opening balance of an account.
const QString kSqlSoldeAnt = QStringLiteral("SELECT %1 AS RECETTE, %2 AS DEPENSE FROM RDB$DATABASE")
                                 .arg(kSqlSousRecetteAnt, kSqlSousDepenseAnt);
// Every account with its sums before the day, in one statement for "Tous".
const QString kSqlTresoBanquesAnt =
    QStringLiteral("SELECT B.RBA_NOM, B.RBA_LIB, B.SOLDE_INITIAL, %1 AS RECETTE, %2 AS DEPENSE FROM BANQUE B "
                   "ORDER BY B.RBA_NOM")
        .arg(QString(kSqlSousRecetteAnt).replace(QStringLiteral(":RBA_NOM"), QStringLiteral("B.RBA_NOM")),
             QString(kSqlSousDepenseAnt).replace(QStringLiteral(":RBA_NOM"), QStringLiteral("B.RBA_NOM")));
// The period's movements of every post, each with its post (RBA_NOM) and the table it comes from
// (SOURCE): every movement the opening balance counts, sundry gains ("GAINSDIV") and losses
// ("PERTE") included, so that a book's closing balance is the next period's opening balance and
// the post's balance as it stands. A receipt below zero (a loss is stored so) is money out. The end day is
// whole whatever the hour of a row. %1, %2, %3 and %4: the condition on the post of the receipts, the
// expenses, the credited and the debited transfers.
const QString kSqlMouvements = QStringLiteral(
    "SELECT EXTRACT(MONTH FROM RC_DATE) AS MOIS, EXTRACT(YEAR FROM RC_DATE) AS ANNEE, ID, RBA_NOM, "
    "ABS(RC_MONTANT) AS RC_MONTANT, IIF(RC_MONTANT < 0, 'A', 'R') AS SENS, RC_DATE, RC_NATURE, 1 AS SOURCE "
    "FROM RECETTE WHERE %1 RC_DATE >= :DATEDEB AND "
    "RC_DATE < :DATEFIN "
    "UNION ALL SELECT EXTRACT(MONTH FROM AC_DATE), EXTRACT(YEAR FROM AC_DATE), ID, RBA_NOM, AC_MONTANT, 'A', "
    "AC_DATE, AC_NATURE, 2 FROM ACHAT WHERE %2 AC_DATE >= :DATEDEB AND AC_DATE < :DATEFIN AND "
    "COALESCE(DF_NUM_RBT, '') = '' "
    "UNION ALL SELECT EXTRACT(MONTH FROM DATE_VIR), EXTRACT(YEAR FROM DATE_VIR), ID_VIREMENT, RBA_NOM_CRED, "
    "VIR_MONTANT, 'R', DATE_VIR, VIR_NATURE, 3 FROM VIREMENT WHERE %3 DATE_VIR >= :DATEDEB AND "
    "DATE_VIR < :DATEFIN "
    "UNION ALL SELECT EXTRACT(MONTH FROM DATE_VIR), EXTRACT(YEAR FROM DATE_VIR), ID_VIREMENT, RBA_NOM_DEB, "
    "VIR_MONTANT, 'A', DATE_VIR, VIR_NATURE, 4 FROM VIREMENT WHERE %4 DATE_VIR >= :DATEDEB AND "
    "DATE_VIR < :DATEFIN");
// One post's, in the order of its running balance: by year, month, day and row, rows alike in
// these by their table.
const QString kSqlRecDep =
    kSqlMouvements.arg(QStringLiteral("RBA_NOM = :RBA_NOM AND"), QStringLiteral("RBA_NOM = :RBA_NOM AND"),
                       QStringLiteral("RBA_NOM_CRED = :RBA_NOM AND"),
                       QStringLiteral("RBA_NOM_DEB = :RBA_NOM AND")) +
    QStringLiteral(" ORDER BY 2, 1, 7, 3, 9");
// The whole book of "Tous" in one statement: each post in name order, first its row with the sums
// before the day (RANG 0), then its movements (RANG 1) in the order of one post's. One reading
// in place of one for the balances and one for each post.
const QString kSqlTresoTous =
    QStringLiteral(
        "SELECT B.RBA_NOM, 0 AS RANG, B.RBA_LIB, B.SOLDE_INITIAL, %1 AS RECETTE, %2 AS DEPENSE, "
        "CAST(NULL AS SMALLINT) AS MOIS, CAST(NULL AS SMALLINT) AS ANNEE, CAST(NULL AS INTEGER) AS ID, "
        "CAST(NULL AS DOUBLE PRECISION) AS RC_MONTANT, CAST(NULL AS CHAR(1)) AS SENS, "
        "CAST(NULL AS TIMESTAMP) AS RC_DATE, CAST(NULL AS VARCHAR(60)) AS RC_NATURE, 0 AS SOURCE FROM BANQUE "
        "B "
        "UNION ALL SELECT M.RBA_NOM, 1, NULL, NULL, NULL, NULL, M.MOIS, M.ANNEE, M.ID, M.RC_MONTANT, M.SENS, "
        "M.RC_DATE, M.RC_NATURE, M.SOURCE FROM (%3) M WHERE EXISTS (SELECT 1 FROM BANQUE P WHERE P.RBA_NOM = "
        "M.RBA_NOM) ORDER BY 1, 2, 8, 7, 12, 9, 14")
        .arg(QString(kSqlSousRecetteAnt).replace(QStringLiteral(":RBA_NOM"), QStringLiteral("B.RBA_NOM")),
             QString(kSqlSousDepenseAnt).replace(QStringLiteral(":RBA_NOM"), QStringLiteral("B.RBA_NOM")),
             kSqlMouvements.arg(QString(), QString(), QString(), QString()));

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

// Every account in name order with its balance at the start of the day, in one statement: the
// module's own, prepared once (preparing it took more than the movements' reading).
QList<CompteOuvert> tresoComptesAu(TSQuery& q, const QDate& date) {
    q.Close();
    q.ParamByName(QStringLiteral("DATE_DEBUT")).SetValue(tresoMinuit(date));
    q.Open();
    QList<CompteOuvert> comptes;
    for (; !q.Eof(); q.Next()) {
        const double initial = q.FieldByName(QStringLiteral("SOLDE_INITIAL")).AsFloat();
        comptes << CompteOuvert{TexteChamp(q, "RBA_NOM"), TexteChamp(q, "RBA_LIB"), initial,
                                tresoSoldeLu(q, initial)};
    }
    q.Close();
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
    QrSoldesAnt = CreerRequete(this, "QrSoldesAnt", kSqlTresoBanquesAnt);
    QrTresoTous = CreerRequete(this, "QrTresoTous", kSqlTresoTous);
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
        TSQuery& q = *QrTresoTous;
        q.Close();
        q.ParamByName(QStringLiteral("DATE_DEBUT")).SetValue(tresoMinuit(debut));
        q.ParamByName(QStringLiteral("DATEDEB")).SetValue(tresoMinuit(debut));
        q.ParamByName(QStringLiteral("DATEFIN")).SetValue(tresoMinuit(fin.addDays(1)));
        q.Open();
        CompteTreso c;
        for (; !q.Eof(); q.Next()) {
            if (q.FieldByName(QStringLiteral("RANG")).AsInteger() == 0) {
                const double initial = q.FieldByName(QStringLiteral("SOLDE_INITIAL")).AsFloat();
                c = CompteTreso{TexteChamp(q, "RBA_NOM"), TexteChamp(q, "RBA_LIB"), c.numero + 1};
                ouvrirCompte(c, tresoSoldeLu(q, initial), debut);
            } else {
                ajouterMouvement(c, q);
            }
        }
        q.Close();
    } else {
        QrRechBanque->Close();
        QrRechBanque->ParamByName(QStringLiteral("RBA_NOM")).SetAsString(compte);
        QrRechBanque->Open();
        if (!QrRechBanque->IsEmpty()) {
            CompteTreso c{TexteChamp(*QrRechBanque, "RBA_NOM"), TexteChamp(*QrRechBanque, "RBA_LIB"), 1};
            ouvrirCompte(c,
                         SoldeCompteAu(compte,
                                       QrRechBanque->FieldByName(QStringLiteral("SOLDE_INITIAL")).AsFloat(),
                                       debut),
                         debut);
            QrRecDep->Close();
            QrRecDep->ParamByName(QStringLiteral("RBA_NOM")).SetAsString(c.nom);
            QrRecDep->ParamByName(QStringLiteral("DATEDEB")).SetValue(tresoMinuit(debut));
            QrRecDep->ParamByName(QStringLiteral("DATEFIN")).SetValue(tresoMinuit(fin.addDays(1)));
            QrRecDep->Open();
            for (; !QrRecDep->Eof(); QrRecDep->Next())
                ajouterMouvement(c, *QrRecDep);
            QrRecDep->Close();
        }
    }
    CdsTreso->SetIndexName(QStringLiteral("Treso"));
    CdsTreso->First();
    CdsTreso->EnableControls();
}

void TMdTreso::ligne(const CompteTreso& c, int annee, int mois, const QDate& date, double recette,
                     double depense, const QString& nature) {
    CdsTreso->Append();
    EcrireChamp(*CdsTreso, "ID", c.id);
    EcrireChamp(*CdsTreso, "ANNEE", annee);
    EcrireChamp(*CdsTreso, "MOIS", mois);
    EcrireChamp(*CdsTreso, "MOIS_LIB", LibelleMois(mois));
    EcrireChamp(*CdsTreso, "MOIS_LIBAN", MoisLiban(annee, mois));
    EcrireChamp(*CdsTreso, "NUM_BANQUE", c.numero);
    EcrireChamp(*CdsTreso, "RBA_NOM", c.nom);
    EcrireChamp(*CdsTreso, "RBA_LIB", c.libelle);
    EcrireChamp(*CdsTreso, "RC_DATE", date);
    EcrireChamp(*CdsTreso, "RECETTE", recette);
    EcrireChamp(*CdsTreso, "DEPENSE", depense);
    EcrireChamp(*CdsTreso, "SOLDE", c.solde);
    EcrireChamp(*CdsTreso, "RC_NATURE", nature.left(60));
    CdsTreso->Post();
    soldeFinal_ = c.solde;
}

void TMdTreso::ouvrirCompte(CompteTreso& c, double ouverture, const QDate& debut) {
    c.solde = ouverture;
    c.id = 1;
    if (c.solde > 0) {
        TotalRecettesCompte = c.solde;
        TotalDepensesCompte = 0;
    } else {
        TotalDepensesCompte = -c.solde + 0.0;
        TotalRecettesCompte = 0;
    }
    ligne(c, debut.year(), debut.month(), debut, TotalRecettesCompte, TotalDepensesCompte,
          QStringLiteral("Solde du compte au ") + debut.toString(QStringLiteral("dd/MM/yyyy")));
    TotalRecettes = arrondi(TotalRecettes + TotalRecettesCompte, 2);
    TotalDepenses = arrondi(TotalDepenses + TotalDepensesCompte, 2);
}

void TMdTreso::ajouterMouvement(CompteTreso& c, const TDataSet& q) {
    const double montant = q.FieldByName(QStringLiteral("RC_MONTANT")).AsFloat();
    const bool recette = TexteChamp(q, "SENS") == QLatin1String("R");
    if (recette) {
        c.solde = arrondi(c.solde + montant, 2);
        TotalRecettesCompte = arrondi(TotalRecettesCompte + montant, 2);
        TotalRecettes = arrondi(TotalRecettes + montant, 2);
    } else {
        c.solde = arrondi(c.solde - montant, 2);
        TotalDepensesCompte = arrondi(TotalDepensesCompte + montant, 2);
        TotalDepenses = arrondi(TotalDepenses + montant, 2);
    }
    ++c.id;
    ligne(c, q.FieldByName(QStringLiteral("ANNEE")).AsInteger(),
          q.FieldByName(QStringLiteral("MOIS")).AsInteger(),
          q.FieldByName(QStringLiteral("RC_DATE")).AsDateTime().date(), recette ? montant : 0,
          recette ? 0 : montant, TexteChamp(q, "RC_NATURE"));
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
        for (const CompteOuvert& c : tresoComptesAu(*md.QrSoldesAnt, debut))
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
            g.series << serie(
                TexteChamp(*md.QrRechBanque, "RBA_NOM"), TexteChamp(*md.QrRechBanque, "RBA_LIB"),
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
