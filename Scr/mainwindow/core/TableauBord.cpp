#include "mainwindow/core/TableauBord.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Cotisations.h"
#include "mainwindow/core/EstimationCharges.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"

#include <vector>

namespace {

TClientDataSet& cdsTablBord() {
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsTablBord"));
    if (!cds.Active())
        cds.CreateDataSet();
    else
        cds.EmptyDataSet();
    return cds;
}

int g_relevesOuverts = 0;
qint64 g_dernierReleve = 0;

// The figures read during the refresh under way, by span and entity: the gauges, the view and
// the pension line ask for the same fiscal year.
struct FiguresLues {
    QDate debut, fin;
    QString entite;
    Bdd::TABLEAU_BORD_FILTRE_Sorties figures;
    // Only the cashed figures (ExecEncaisseTableauBord), not the whole dashboard.
    bool encaisseSeul = false;
};
std::vector<FiguresLues> g_figuresLues;

void marquerReleve(const QVariant& numero) {
    ValeurParametree(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'RELEVE_MOUVEMENTS', "
                                    "CAST(:N AS VARCHAR(20))) FROM RDB$DATABASE"),
                     {{QStringLiteral("N"), numero}});
}

} // namespace

ReleveTableauBord::ReleveTableauBord() {
    if (g_relevesOuverts++ > 0 || !MdBaseFactDev)
        return;
    try {
        marquerReleve(++g_dernierReleve);
        premier_ = true;
    } catch (const std::exception&) {
        // Without the keeping, every part reads the database itself: slower, the same figures.
    }
}

ReleveTableauBord::~ReleveTableauBord() {
    if (--g_relevesOuverts == 0)
        g_figuresLues.clear();
    if (!premier_)
        return;
    try {
        marquerReleve(QVariant());
        ExecuterParametree(QStringLiteral("DELETE FROM MOUVEMENTS_CA_LIGNES"), {});
        ExecuterParametree(QStringLiteral("DELETE FROM MOUVEMENTS_CA_PLAGES"), {});
    } catch (const std::exception&) {
        // A refresh that follows drops them; the session's mark is the refresh's only.
    }
}

Bdd::TABLEAU_BORD_FILTRE_Sorties ExecTableauBord(const QDate& debut, const QDate& fin,
                                                 const QString& entite) {
    const QString e = entite.isEmpty() ? QStringLiteral("TOUTES") : entite;
    if (g_relevesOuverts > 0)
        for (const FiguresLues& l : g_figuresLues)
            if (l.debut == debut && l.fin == fin && l.entite == e && !l.encaisseSeul)
                return l.figures;
    const QDateTime d = WallClock(debut), f = WallClock(fin);
    const Bdd::TABLEAU_BORD_FILTRE_Sorties figures =
        e == QLatin1String("TOUTES")
            ? Bdd::TABLEAU_BORD({.DATE_DEB = d, .DATE_FIN = f})
            : Bdd::TABLEAU_BORD_ENTITE({.DATE_DEB = d, .DATE_FIN = f, .ENTITE_RAISOC = e});
    if (g_relevesOuverts > 0)
        g_figuresLues.push_back({debut, fin, e, figures});
    return figures;
}

Bdd::TABLEAU_BORD_FILTRE_Sorties ExecEncaisseTableauBord(const QDate& debut, const QDate& fin,
                                                         const QString& entite) {
    const QString e = entite.isEmpty() ? QStringLiteral("TOUTES") : entite;
    if (g_relevesOuverts > 0)
        for (const FiguresLues& l : g_figuresLues)
            if (l.debut == debut && l.fin == fin && l.entite == e)
                return l.figures;
    const QDateTime d = WallClock(debut), f = WallClock(fin);
    Bdd::TABLEAU_BORD_FILTRE_Sorties o;
    // TABLEAU_BORD_FILTRE's own statement and sums, so that each figure is the procedure's to the bit.
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT IIF(M.GROUPE IN ('PP', 'ACPT'), 'PP', IIF(M.GROUPE LIKE 'AVOIR%', 'AVOIR', "
        "M.GROUPE)) AS G, COUNT(DISTINCT M.DF_NUM) AS NB_DOC, COUNT(*) AS NB_LIG, "
        "SUM(M.BIENS) AS B, SUM(M.SERV) AS S FROM MOUVEMENTS_CA(:D, :F, :E, NULL) M GROUP BY 1"));
    q.ParamByName(QStringLiteral("D")).SetAsDateTime(d);
    q.ParamByName(QStringLiteral("F")).SetAsDateTime(f);
    q.ParamByName(QStringLiteral("E")).SetAsString(e);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString g = q.FieldByName(QStringLiteral("G")).AsString().trimmed();
        const int nbDoc = q.FieldByName(QStringLiteral("NB_DOC")).AsInteger();
        const double b = q.FieldByName(QStringLiteral("B")).AsFloat();
        const double s = q.FieldByName(QStringLiteral("S")).AsFloat();
        if (g == QLatin1String("REGLEE")) {
            o.FACT_REGLEE = nbDoc;
            o.MNT_BIENS_REGLEE = b;
            o.MNT_SERV_REGLEE = s;
        } else if (g == QLatin1String("PP")) {
            o.ACPT_PP = nbDoc;
            o.ACPT_PP_BIENS = b;
            o.ACPT_PP_SERV = s;
        } else if (g == QLatin1String("NAFF")) {
            o.NBR_MNT_NON_AFFECTE = q.FieldByName(QStringLiteral("NB_LIG")).AsInteger();
            o.MNT_RGLT_NON_AFFECTE_BIENS = b;
            o.MNT_RGLT_NON_AFFECTE_SERVICES = s;
        } else if (g == QLatin1String("AVOIR")) {
            o.AVOIR_RBT = nbDoc;
            o.AVOIR_RBT_BIENS = b;
            o.AVOIR_RBT_SERV = s;
        }
    }
    o.MNT_FACT_REGLEE = o.MNT_BIENS_REGLEE + o.MNT_SERV_REGLEE;
    o.ACPT_PP_MNT = o.ACPT_PP_BIENS + o.ACPT_PP_SERV;
    o.MNT_RGLT_NON_AFFECTE = o.MNT_RGLT_NON_AFFECTE_BIENS + o.MNT_RGLT_NON_AFFECTE_SERVICES;
    o.MNT_AVOIR_RBT = o.AVOIR_RBT_BIENS + o.AVOIR_RBT_SERV;
    o.MNT_RBT = o.MNT_AVOIR_RBT;
    const auto init = Bdd::CALCUL_CA_INIT({.DATE_DEB = d, .DATE_FIN = f, .ENTITE_RAISOC = e});
    o.MNT_CA_INIT_BIENS = init.MNT_CA_INIT_BIENS;
    o.MNT_CA_INIT_SERV = init.MNT_CA_INIT_SERV;
    o.MNT_CA = o.MNT_FACT_REGLEE + o.MNT_RGLT_NON_AFFECTE + o.ACPT_PP_MNT + o.MNT_CA_INIT_BIENS +
               o.MNT_CA_INIT_SERV - o.MNT_AVOIR_RBT;
    if (g_relevesOuverts > 0)
        g_figuresLues.push_back({debut, fin, e, o, true});
    return o;
}

void RemplirLigneTableauBord(TDataSet& ligne, const Bdd::TABLEAU_BORD_FILTRE_Sorties& o) {
    auto set = [&](const char* champ, double v) {
        ligne.FieldByName(QString::fromLatin1(champ)).SetAsFloat(v);
    };
    auto nb = [&](const char* champ, double v) {
        ligne.FieldByName(QString::fromLatin1(champ)).SetAsInteger(int(v));
    };
    auto lu = [&](const char* champ) { return ligne.FieldByName(QString::fromLatin1(champ)).AsFloat(); };
    auto r2 = [](double v) { return arrondi(v, 2); };

    nb("FACT_BROU", o.FACT_BROU);
    nb("FACT_VAL", o.FACT_VAL);
    nb("FACT_REGLEE", o.FACT_REGLEE + o.NB_CA_INIT_FACT);
    nb("FACTURES", lu("FACT_BROU") + lu("FACT_VAL") + lu("FACT_REGLEE"));
    nb("DEVIS", o.DEVIS);
    nb("BDC", o.BDC);
    nb("NB_AVOIR_RBT", o.AVOIR_RBT);
    nb("NB_AVOIR_NRBT", o.AVOIR_NRBT);
    set("MNT_DEVIS", o.MNT_DEVIS);
    set("MNT_BDC", o.MNT_BDC);
    set("MNT_FACT_BROU", o.MNT_FACT_BROU);
    set("MNT_FACT_VAL", o.MNT_FACT_VAL);
    set("MNT_FACT_REGLEE",
        r2(o.MNT_FACT_REGLEE + o.MNT_RGLT_NON_AFFECTE + o.MNT_CA_INIT_BIENS + o.MNT_CA_INIT_SERV));
    nb("MNT_NBR_FACT", o.FACT_BROU + o.DEVIS + o.BDC + o.FACT_VAL + o.AVOIR_NRBT);
    nb("MNT_NBR_FACT_R", o.FACT_REGLEE + o.NBR_MNT_NON_AFFECTE + o.NB_CA_INIT_FACT + o.ACPT_PP);
    set("MNT_TOT_FACT", r2(o.MNT_DEVIS + o.MNT_BDC + o.MNT_FACT_BROU + o.MNT_FACT_VAL - o.AVOIR_PP_MNT));
    set("MNT_TOT_FACT_R", r2(o.MNT_FACT_REGLEE + o.MNT_RGLT_NON_AFFECTE + o.ACPT_PP_MNT +
                             o.MNT_CA_INIT_BIENS + o.MNT_CA_INIT_SERV - o.MNT_AVOIR_RBT));
    set("PANIER_MOYEN", lu("FACT_REGLEE") != 0 ? r2(lu("MNT_TOT_FACT_R") / lu("FACT_REGLEE")) : 0);
    set("MNT_BIENS_DEVIS", r2(o.MNT_BIENS_DEVIS));
    set("MNT_SERV_DEVIS", r2(o.MNT_SERV_DEVIS));
    set("MNT_BIENS_BDC", r2(o.MNT_BIENS_BDC));
    set("MNT_SERV_BDC", r2(o.MNT_SERV_BDC));
    set("MNT_BIENS_BROU", r2(o.MNT_BIENS_BROU));
    set("MNT_SERV_BROU", r2(o.MNT_SERV_BROU));
    set("MNT_BIENS_VAL", r2(o.MNT_BIENS_VAL));
    set("MNT_SERV_VAL", r2(o.MNT_SERV_VAL));
    set("MNT_BIENS_REGLEE", r2(o.MNT_BIENS_REGLEE + o.MNT_RGLT_NON_AFFECTE_BIENS + o.MNT_CA_INIT_BIENS));
    set("MNT_SERV_REGLEE", r2(o.MNT_SERV_REGLEE + o.MNT_RGLT_NON_AFFECTE_SERVICES + o.MNT_CA_INIT_SERV));
    set("MNT_TOT_BIENS",
        r2(o.MNT_BIENS_VAL + o.MNT_BIENS_BROU + o.MNT_BIENS_DEVIS + o.MNT_BIENS_BDC - o.AVOIR_PP_BIENS));
    set("MNT_TOT_BIENS_R", r2(o.MNT_BIENS_REGLEE + o.MNT_RGLT_NON_AFFECTE_BIENS + o.ACPT_PP_BIENS +
                              o.MNT_CA_INIT_BIENS - o.AVOIR_RBT_BIENS));
    set("MNT_TOT_SERV",
        r2(o.MNT_SERV_VAL + o.MNT_SERV_BROU + o.MNT_SERV_DEVIS + o.MNT_SERV_BDC - o.AVOIR_PP_SERV));
    set("MNT_TOT_SERV_R", r2(o.MNT_SERV_REGLEE + o.ACPT_PP_SERV + o.MNT_RGLT_NON_AFFECTE_SERVICES +
                             o.MNT_CA_INIT_SERV - o.AVOIR_RBT_SERV));
    set("MNT_GAINS", r2(o.MNT_GAINS));
    set("MNT_PERTE", r2(o.MNT_PERTE));
    set("MNT_TOT_GAINS", r2(o.MNT_GAINS));
    set("MNT_TOT_PERTE", r2(o.MNT_PERTE));
    set("MNT_ACHAT", r2(o.MNT_ACHAT + o.MNT_CA_INIT_DEP));
    set("MNT_AUT_REC", r2(o.MNT_AUT_REC));
    set("MNT_AVOIR_RBT", r2(o.MNT_AVOIR_RBT));
    set("MNT_AVOIR_NRBT", r2(o.AVOIR_PP_MNT));
    set("MNT_ENCOURS_FACT", r2(lu("MNT_FACT_VAL") - lu("MNT_AVOIR_NRBT")));
    set("MNT_CA", r2(lu("MNT_TOT_FACT_R")));
    set("AVOIR_RBT_BIENS", r2(o.AVOIR_RBT_BIENS));
    set("AVOIR_RBT_SERV", r2(o.AVOIR_RBT_SERV));
    nb("ACPT_PP", o.ACPT_PP);
    set("ACPT_PP_BIENS", r2(o.ACPT_PP_BIENS));
    set("ACPT_PP_MNT", r2(o.ACPT_PP_MNT));
    set("ACPT_PP_SERV", r2(o.ACPT_PP_SERV));
    set("AVOIR_PP_BIENS", r2(o.AVOIR_PP_BIENS));
    set("AVOIR_PP_SERV", r2(o.AVOIR_PP_SERV));
    // Losses are stored positive like gains: the balance takes them off.
    set("GAINS_PERTES", r2(lu("MNT_TOT_GAINS") - lu("MNT_TOT_PERTE")));
    set("MNT_TS_DEVIS", r2(o.MNT_TS_DEVIS));
    set("MNT_TS_BDC", r2(o.MNT_TS_BDC));
    set("MNT_TS_FA_ATT_VAL", r2(o.MNT_TS_FA_ATT_VAL));
    set("MNT_TS_FA_ATT_PAI", r2(o.MNT_TS_FA_ATT_PAI));
    set("MNT_TS_FA_REGLEE", r2(o.MNT_TS_FA_REGLEE));
    set("MNT_TS_AV_NRBT", r2(o.MNT_TS_AV_NRBT));
    set("MNT_TS_AV_RBT", r2(o.MNT_TS_AV_RBT));
    set("MNT_TS_PREV",
        r2(o.MNT_TS_BDC + o.MNT_TS_DEVIS + o.MNT_TS_FA_ATT_VAL + o.MNT_TS_FA_ATT_PAI - o.MNT_TS_AV_NRBT));
    set("MNT_TS_RGLT", r2(o.MNT_TS_FA_REGLEE - o.MNT_TS_AV_RBT));
}

void AfficherSyntheseTableauBord(const QDate& debut, const QDate& fin, const QString& entite) {
    TClientDataSet& cds = cdsTablBord();
    const auto figures = ExecTableauBord(debut, fin, entite);
    cds.Append();
    RemplirLigneTableauBord(cds, figures);
    cds.Post();
}

void ViderTableauBord() {
    TClientDataSet& cds = cdsTablBord();
    cds.Append();
    for (TField* f : cds.Fields())
        f->SetAsFloat(0);
    cds.Post();
}

bool TableauBordAlimente() {
    TSQuery& docs = MdBaseFactDev->Requete(QStringLiteral("TblFactures"));
    docs.Close();
    docs.Open();
    if (docs.FieldByName(QStringLiteral("NB_FACTDEV")).AsInteger() > 0 ||
        docs.FieldByName(QStringLiteral("NB_FACTACT")).AsInteger() > 0)
        return true;
    TSQuery& achat = MdBaseFactDev->Requete(QStringLiteral("TblAchat"));
    achat.Close();
    achat.ParamByName(QStringLiteral("ID_EXERCICE")).SetValue(WExercice);
    achat.Open();
    if (!achat.IsEmpty())
        return true;
    TSQuery& init = MdBaseFactDev->Requete(QStringLiteral("TblInitCA"));
    init.Close();
    init.ParamByName(QStringLiteral("ANNEE")).SetValue(WDtDebEx.isValid() ? WDtDebEx.year() : 0);
    init.Open();
    return !init.IsEmpty();
}

void CalculTableauBord(const QString& vue, const QDate& debut, const QDate& fin, const QString& entite) {
    if (!TableauBordAlimente()) {
        ViderTableauBord();
        return;
    }
    MdBaseFactDev->Purge_Tmp_TB();
    AfficherSyntheseTableauBord(debut, fin, entite);
    MdBaseFactDev->Purge_Tmp_TB();
    CalculPeriodesCharges(vue, debut, fin);
    MdBaseFactDev->Purge_Tmp_TB();
}
