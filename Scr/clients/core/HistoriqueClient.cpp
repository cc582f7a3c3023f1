#include "clients/core/HistoriqueClient.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Catalogue.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Montants.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "settings/core/ComposantsModule.h"

#include <initializer_list>

namespace {

const QString kAucunHistorique = QStringLiteral("Aucun historique pour ce client");
const QString kFormatNombre = QStringLiteral("### ##0;-### ##0;-");
const QString kFormatMontant = QStringLiteral("### ##0.00;-### ##0.00;-");
const QString kFormatMontantDoc = QStringLiteral("### ##0.00;-### ##0.00;0.00");

// A document touches the period by its date, its payment date, a receipt or one of its deposits
// raised or paid in it; every bound is a whole day (the end day included).
const char* const kSqlFacture =
    "SELECT F.DF_NUM, F.DF_TYPE, F.DF_DATE, F.DF_REF, F.DF_DATE_REGLEE, F.DF_TYPE_REMISE, F.DF_REMISE, "
    "F.DF_ACOMPTE, F.DF_REGLEE, F.DF_VALIDE, F.DF_MONTANT, F.ID_EXERCICE, F.RECETTE_ID, F.DF_ANNULEE "
    "FROM FACTDEV F "
    "WHERE F.CLI_CODE = :CLI_CODE AND F.DF_TYPE IN ('FA', 'DV', 'AA', 'AV', 'BC') "
    "AND ((F.DF_DATE >= :DEB1 AND F.DF_DATE < :FIN1) "
    "OR (F.DF_DATE_REGLEE >= :DEB2 AND F.DF_DATE_REGLEE < :FIN2) "
    "OR EXISTS (SELECT 1 FROM RECETTE R WHERE R.DF_NUM = F.DF_NUM AND R.RC_DATE >= :DEB3 AND R.RC_DATE < "
    ":FIN3) "
    "OR EXISTS (SELECT 1 FROM FACTACT A WHERE A.DF_FACT_ASS = F.DF_NUM "
    "AND ((A.DF_DATE_ACT >= :DEB4 AND A.DF_DATE_ACT < :FIN4) "
    "OR (A.DF_DATE_REGLEE >= :DEB5 AND A.DF_DATE_REGLEE < :FIN5)))) "
    "ORDER BY F.DF_DATE, F.DF_NUM";

// The query selects the deposit's own year, else that of its invoice, so that its preview finds
// the invoice's header.
const char* const kSqlFactAct =
    "SELECT A.DF_NUM, A.DF_DATE_ACT, A.DF_DATE_REGLEE, A.DF_REGLEE, A.DF_VALIDE, A.DF_MONTANT, A.DF_ANNULEE, "
    "A.DF_FACT_ASS, COALESCE(A.ID_EXERCICE, (SELECT FIRST 1 F.ID_EXERCICE FROM FACTDEV F "
    "WHERE F.DF_NUM = A.DF_FACT_ASS AND F.DF_TYPE = 'FA')) AS ID_EXERCICE "
    "FROM FACTACT A WHERE A.CLI_CODE = :CLI_CODE AND A.DF_DATE_ACT >= :DEB AND A.DF_DATE_ACT < :FIN "
    "ORDER BY A.DF_DATE_ACT, A.DF_NUM";

const char* const kSqlArtClient =
    "SELECT A.ART_CODE, A.DF_TYPE, A.DF_MNT_TOT, A.ART_QUANTITE, A.MNT_BRUT, A.ART_REMISE, A.MNT_REMISE_GLO, "
    "A.ART_MNT_ESC, A.NOMBRE_FACT, A.NOMBRE_AVOIR, (SELECT R.ART_LIBCOURT FROM ARTICLES R "
    "WHERE R.ART_CODE = A.ART_CODE) AS ART_LIBCOURT, (SELECT COUNT(*) FROM ARTICLES R "
    "WHERE R.ART_CODE = A.ART_CODE) AS CONNU "
    "FROM ART_CLIENT A WHERE A.CLI_CODE = :CLI_CODE ORDER BY A.ART_CODE, A.DF_TYPE";

const char* const kSqlArtClientFFE =
    "SELECT A.DF_TYPE, A.MNT_FDP, A.MNT_FDD, A.MNT_ESCOMPTE, A.DF_MNT_TOT_REM, A.NB_FACT "
    "FROM ART_CLIENT_FFE A WHERE A.CLI_CODE = :CLI_CODE ORDER BY A.DF_TYPE";

const char* const kSqlSolde = "SELECT SOLDE_CLIENT_PERIODE(:CLI_CODE, :DEB, :FIN) FROM RDB$DATABASE";

// The history's counts and amounts of the dashboard row, as the card and the window show them.
const char* const kNombresTablBord[] = {
    "DEVIS",         "BDC",          "FACT_BROU",    "FACT_VAL",       "FACT_REGLEE",        "ACPT_PP",
    "NB_AVOIR_NRBT", "NB_AVOIR_RBT", "MNT_NBR_FACT", "MNT_NBR_FACT_R", "NBR_MNT_NON_AFFECTE"};
const char* const kMontantsTablBord[] = {
    "MNT_DEVIS",           "MNT_BIENS_DEVIS",   "MNT_SERV_DEVIS",   "MNT_TS_DEVIS",    "MNT_BDC",
    "MNT_BIENS_BDC",       "MNT_SERV_BDC",      "MNT_TS_BDC",       "MNT_FACT_BROU",   "MNT_BIENS_BROU",
    "MNT_SERV_BROU",       "MNT_TS_FA_ATT_VAL", "MNT_FACT_VAL",     "MNT_BIENS_VAL",   "MNT_SERV_VAL",
    "MNT_TS_FA_ATT_PAI",   "MNT_FACT_REGLEE",   "MNT_BIENS_REGLEE", "MNT_SERV_REGLEE", "MNT_GAINS",
    "MNT_PERTE",           "MNT_TS_FA_REGLEE",  "ACPT_PP_MNT",      "ACPT_PP_BIENS",   "ACPT_PP_SERV",
    "MNT_AVOIR_NRBT",      "AVOIR_PP_BIENS",    "AVOIR_PP_SERV",    "MNT_TS_AV_NRBT",  "MNT_TOT_FACT_R",
    "MNT_TOT_BIENS_R",     "MNT_TOT_SERV_R",    "MNT_TOT_GAINS",    "MNT_TOT_PERTE",   "MNT_TS_RGLT",
    "MNT_AVOIR_RBT",       "AVOIR_RBT_BIENS",   "AVOIR_RBT_SERV",   "MNT_TS_AV_RBT",   "MNT_TOT_FACT",
    "MNT_TOT_BIENS",       "MNT_TOT_SERV",      "MNT_TS_PREV",      "MNT_CA",          "GAINS_PERTES",
    "MNT_RGLT_NON_AFFECTE"};

QString nom(const char* n) {
    return QString::fromLatin1(n);
}

TClientDataSet* creerCds(QObject* parent, const char* nomCds) {
    auto* cds = new TClientDataSet(parent);
    cds->setObjectName(nom(nomCds));
    return cds;
}

// A dataset's fields are declared once; later computations only empty it.
bool aCreer(TClientDataSet& cds) {
    if (cds.Active()) {
        cds.EmptyDataSet();
        return false;
    }
    return cds.FieldCount() == 0;
}

void champ(TClientDataSet& cds, const char* n, TFieldType type, const QString& format = {}, int taille = 0) {
    TField& f = cds.CreateField(nom(n), type, taille);
    if (!format.isEmpty())
        f.SetDisplayFormat(format);
}

void preparerFactClient(TClientDataSet& cds) {
    if (aCreer(cds)) {
        champ(cds, "DF_NUM", TFieldType::ftString, {}, 15);
        champ(cds, "DF_TYPE", TFieldType::ftString, {}, 2);
        champ(cds, "TYPE_DF", TFieldType::ftString, {}, 20);
        champ(cds, "DF_REFERENCE", TFieldType::ftString, {}, 100);
        champ(cds, "DF_DATE", TFieldType::ftDateTime, QStringLiteral("dd/mm/yyyy"));
        champ(cds, "DF_VALIDEE", TFieldType::ftString, {}, 1);
        champ(cds, "DF_REGLEE", TFieldType::ftString, {}, 1);
        champ(cds, "DF_ANNULEE", TFieldType::ftString, {}, 1);
        champ(cds, "DF_DATE_REGLEE", TFieldType::ftDateTime, QStringLiteral("dd/mm/yyyy"));
        champ(cds, "DF_MONTANT", TFieldType::ftFloat, kFormatMontantDoc);
        champ(cds, "DF_MONTANT_REGLE", TFieldType::ftFloat, kFormatMontantDoc);
        champ(cds, "ID_EXERCICE", TFieldType::ftInteger);
        cds.AddIndex(QStringLiteral("Date"), QStringLiteral("DF_DATE"));
    }
    if (!cds.Active())
        cds.CreateDataSet();
    cds.SetIndexName(QStringLiteral("Date"));
}

void preparerTablBord(TClientDataSet& cds) {
    if (aCreer(cds)) {
        for (const char* n : kNombresTablBord)
            champ(cds, n, TFieldType::ftInteger, kFormatNombre);
        for (const char* n : kMontantsTablBord)
            champ(cds, n, TFieldType::ftFloat, kFormatMontant);
    }
    if (!cds.Active())
        cds.CreateDataSet();
}

void preparerArticles(TClientDataSet& cds) {
    if (aCreer(cds)) {
        champ(cds, "ART_CODE", TFieldType::ftString, {}, 15);
        champ(cds, "ART_LIBCOURT", TFieldType::ftString, {}, 100);
        for (const char* n : {"DF_MNT_TOT", "MNT_BRUT", "ART_REMISE", "MNT_REMISE_GLO", "MNT_ESCOMPTE"})
            champ(cds, n, TFieldType::ftFloat, kFormatMontantDoc);
        champ(cds, "ART_QTE", TFieldType::ftFloat, QStringLiteral("### ##0.##;-### ##0.##;0"));
        for (const char* n : {"ART_PU_MOYEN", "ART_PU_MIN", "ART_PU_MAX"})
            champ(cds, n, TFieldType::ftFloat, kFormatMontantDoc);
        champ(cds, "NOMBRE_FACT", TFieldType::ftInteger);
        champ(cds, "NOMBRE_AVOIR", TFieldType::ftInteger);
        cds.AddIndex(QStringLiteral("Article"), QStringLiteral("ART_CODE"));
    }
    if (!cds.Active())
        cds.CreateDataSet();
    cds.SetIndexName(QStringLiteral("Article"));
}

void preparerArticlesFFE(TClientDataSet& cds) {
    if (aCreer(cds)) {
        for (const char* n : {"MNT_FDP", "MNT_FDD", "MNT_ESCOMPTE", "DF_MNT_TOT_REM", "PANIER_MOYEN"})
            champ(cds, n, TFieldType::ftFloat, kFormatMontantDoc);
        champ(cds, "NBR_FACT", TFieldType::ftInteger);
        champ(cds, "NBR_AVOIR", TFieldType::ftInteger);
        champ(cds, "DATE_PREM_FACT", TFieldType::ftDateTime, QStringLiteral("dd/mm/yyyy"));
        champ(cds, "DATE_DERN_FACT", TFieldType::ftDateTime, QStringLiteral("dd/mm/yyyy"));
    }
    if (!cds.Active())
        cds.CreateDataSet();
}

QString typeEnMots(const QString& type) {
    if (type == u"FA")
        return QStringLiteral("Facture");
    if (type == u"DV")
        return QStringLiteral("Devis");
    if (type == u"AV")
        return QStringLiteral("Avoir");
    if (type == u"AA")
        return QStringLiteral("Avoir d'acompte");
    if (type == u"BC")
        return QStringLiteral("Bon de commande");
    return QString();
}

// Older editions wrote an unpaid document's payment date as the zero of their date type.
QVariant dateReglement(const TField& f) {
    if (f.IsNull())
        return QVariant();
    const QDateTime d = f.AsDateTime();
    if (!d.isValid() || d.date() <= QDate(1899, 12, 30))
        return QVariant();
    return d;
}

// Kept by the unpaid-only choice: awaiting payment, neither paid nor a draft.
bool attentePaiement(const TField& reglee, const TField& validee) {
    return reglee.AsString() != u"T" && validee.AsString() != u"F";
}

void lierPeriode(TSQuery& q, std::initializer_list<const char*> suffixes, const QDateTime& debut,
                 const QDateTime& fin) {
    const QDateTime deb = WallClock(debut.date());
    const QDateTime apres = WallClock(fin.date().addDays(1));
    for (const char* s : suffixes) {
        q.ParamByName(QStringLiteral("DEB") + nom(s)).SetValue(deb);
        q.ParamByName(QStringLiteral("FIN") + nom(s)).SetValue(apres);
    }
}

} // namespace

QDateTime DebutHistoriqueComplet() {
    return WallClock(QDate(2009, 1, 1));
}

THistoriqueClient::THistoriqueClient(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("HistoriqueClient"));
    CdsFactClient = creerCds(this, "CdsFactClient");
    CdsTablBord = creerCds(this, "CdsTablBord");
    CdsArticleClient = creerCds(this, "CdsArticleClient");
    CdsArticleClientFFE = creerCds(this, "CdsArticleClientFFE");
    QrFacture = CreerRequete(this, "QrFacture", nom(kSqlFacture));
    QrFactAct = CreerRequete(this, "QrFactAct", nom(kSqlFactAct));
    QrArtClient = CreerRequete(this, "QrArtClient", nom(kSqlArtClient));
    QrArtClientFFE = CreerRequete(this, "QrArtClientFFE", nom(kSqlArtClientFFE));
    QrSolde = CreerRequete(this, "QrSolde", nom(kSqlSolde));
}

std::optional<double> THistoriqueClient::HistoriqueClient(const QString& cliCode, const QDateTime& debut,
                                                          const QDateTime& fin, bool nonReglees) {
    QrFactAct->Close();
    QrFactAct->ParamByName(QStringLiteral("CLI_CODE")).SetValue(cliCode);
    lierPeriode(*QrFactAct, {""}, debut, fin);
    QrFactAct->Open();
    QrFacture->Close();
    QrFacture->ParamByName(QStringLiteral("CLI_CODE")).SetValue(cliCode);
    lierPeriode(*QrFacture, {"1", "2", "3", "4", "5"}, debut, fin);
    QrFacture->Open();

    const bool vide = QrFactAct->IsEmpty() && QrFacture->IsEmpty();
    preparerTablBord(*CdsTablBord);
    preparerFactClient(*CdsFactClient);
    if (vide) {
        MessageDlgInfo(kAucunHistorique);
        return std::nullopt;
    }

    CdsFactClient->DisableControls();
    struct Reactiver {
        TClientDataSet* cds;
        ~Reactiver() { cds->EnableControls(); }
    } reactiver{CdsFactClient};
    AjouterDocuments(nonReglees);
    AjouterAcomptes(nonReglees);
    CdsFactClient->First();

    MdBaseFactDev->Purge_Tmp_TB();
    RemplirTableauBord(cliCode, debut, fin, nonReglees);

    QrSolde->Close();
    QrSolde->ParamByName(QStringLiteral("CLI_CODE")).SetValue(cliCode);
    QrSolde->ParamByName(QStringLiteral("DEB")).SetValue(WallClock(debut.date()));
    QrSolde->ParamByName(QStringLiteral("FIN")).SetValue(WallClock(fin.date()));
    QrSolde->Open();
    const double solde = arrondi(QrSolde->Field(0).AsFloat(), 2);
    QrSolde->Close();
    return solde;
}

void THistoriqueClient::AjouterDocuments(bool nonReglees) {
    TSQuery& q = *QrFacture;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString type = q.FieldByName(QStringLiteral("DF_TYPE")).AsString();
        if (nonReglees && (type != u"FA" || !attentePaiement(q.FieldByName(QStringLiteral("DF_REGLEE")),
                                                             q.FieldByName(QStringLiteral("DF_VALIDE")))))
            continue;
        const QString num = q.FieldByName(QStringLiteral("DF_NUM")).AsString();
        const double montant = Bdd::CALCUL_MONTANT_FACT({.DF_NUM = num, .DF_TYPE = type}).MONTANT +
                               Bdd::MNT_TAXE_SEJOUR({.NUM_FACT = num, .DF_TYPE = type}).MNT_TAXE_SEJOUR;
        const double regle =
            type == u"AA"
                ? Bdd::CALCUL_MONTANT_REGLE_ACPT({.DF_NUM = num, .DF_TYPE = QStringLiteral("AA")}).MONTANT
                : Bdd::CALCUL_MONTANT_REGLE_HCLIENT({.DF_NUM = num, .DF_TYPE = type}).MONTANT;
        TClientDataSet& c = *CdsFactClient;
        c.Append();
        c.FieldByName(QStringLiteral("ID_EXERCICE"))
            .SetValue(q.FieldByName(QStringLiteral("ID_EXERCICE")).Value());
        c.FieldByName(QStringLiteral("DF_NUM")).SetAsString(num);
        c.FieldByName(QStringLiteral("DF_TYPE")).SetAsString(type);
        c.FieldByName(QStringLiteral("DF_REFERENCE"))
            .SetValue(q.FieldByName(QStringLiteral("DF_REF")).Value());
        c.FieldByName(QStringLiteral("DF_DATE")).SetValue(q.FieldByName(QStringLiteral("DF_DATE")).Value());
        c.FieldByName(QStringLiteral("DF_VALIDEE"))
            .SetValue(q.FieldByName(QStringLiteral("DF_VALIDE")).Value());
        c.FieldByName(QStringLiteral("DF_REGLEE"))
            .SetValue(q.FieldByName(QStringLiteral("DF_REGLEE")).Value());
        c.FieldByName(QStringLiteral("DF_ANNULEE"))
            .SetValue(q.FieldByName(QStringLiteral("DF_ANNULEE")).Value());
        c.FieldByName(QStringLiteral("TYPE_DF")).SetAsString(typeEnMots(type));
        c.FieldByName(QStringLiteral("DF_DATE_REGLEE"))
            .SetValue(dateReglement(q.FieldByName(QStringLiteral("DF_DATE_REGLEE"))));
        c.FieldByName(QStringLiteral("DF_MONTANT")).SetAsFloat(montant);
        c.FieldByName(QStringLiteral("DF_MONTANT_REGLE")).SetAsFloat(regle);
        c.Post();
    }
}

void THistoriqueClient::AjouterAcomptes(bool nonReglees) {
    TSQuery& q = *QrFactAct;
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        if (nonReglees && !attentePaiement(q.FieldByName(QStringLiteral("DF_REGLEE")),
                                           q.FieldByName(QStringLiteral("DF_VALIDE"))))
            continue;
        const QString num = q.FieldByName(QStringLiteral("DF_NUM")).AsString();
        TClientDataSet& c = *CdsFactClient;
        c.Append();
        c.FieldByName(QStringLiteral("DF_NUM")).SetAsString(num);
        c.FieldByName(QStringLiteral("DF_TYPE")).SetAsString(QStringLiteral("AC"));
        c.FieldByName(QStringLiteral("DF_REFERENCE"))
            .SetAsString(QStringLiteral("Acompte facture N°") +
                         q.FieldByName(QStringLiteral("DF_FACT_ASS")).AsString());
        c.FieldByName(QStringLiteral("DF_DATE"))
            .SetValue(q.FieldByName(QStringLiteral("DF_DATE_ACT")).Value());
        c.FieldByName(QStringLiteral("DF_VALIDEE"))
            .SetValue(q.FieldByName(QStringLiteral("DF_VALIDE")).Value());
        c.FieldByName(QStringLiteral("DF_REGLEE"))
            .SetValue(q.FieldByName(QStringLiteral("DF_REGLEE")).Value());
        c.FieldByName(QStringLiteral("DF_ANNULEE"))
            .SetValue(q.FieldByName(QStringLiteral("DF_ANNULEE")).Value());
        c.FieldByName(QStringLiteral("TYPE_DF")).SetAsString(QStringLiteral("Acompte"));
        c.FieldByName(QStringLiteral("DF_DATE_REGLEE"))
            .SetValue(dateReglement(q.FieldByName(QStringLiteral("DF_DATE_REGLEE"))));
        c.FieldByName(QStringLiteral("DF_MONTANT"))
            .SetAsFloat(q.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat());
        c.FieldByName(QStringLiteral("DF_MONTANT_REGLE"))
            .SetAsFloat(
                Bdd::CALCUL_MONTANT_REGLE_ACPT({.DF_NUM = num, .DF_TYPE = QStringLiteral("AC")}).MONTANT);
        c.FieldByName(QStringLiteral("ID_EXERCICE"))
            .SetValue(q.FieldByName(QStringLiteral("ID_EXERCICE")).Value());
        c.Post();
    }
}

void THistoriqueClient::RemplirTableauBord(const QString& cliCode, const QDateTime& debut,
                                           const QDateTime& fin, bool nonReglees) {
    const auto o = Bdd::TABLEAU_BORD_CLIENT(
        {.CLI_CODE = cliCode, .DATE_DEB = WallClock(debut.date()), .DATE_FIN = WallClock(fin.date())});
    const auto r = [](double v) { return arrondi(v, 2); };

    TClientDataSet& t = *CdsTablBord;
    t.Append();
    const auto ecrire = [&t](const char* champ, const QVariant& v) { t.FieldByName(nom(champ)).SetValue(v); };
    for (const char* c : kNombresTablBord)
        if (qstrcmp(c, "NBR_MNT_NON_AFFECTE") != 0)
            ecrire(c, 0);
    for (const char* c : kMontantsTablBord)
        if (qstrcmp(c, "MNT_RGLT_NON_AFFECTE") != 0)
            ecrire(c, 0.0);
    const auto stocke = [&t](const char* champ) { return t.FieldByName(nom(champ)).AsFloat(); };

    if (nonReglees) {
        ecrire("FACT_VAL", o.FACT_VAL);
        ecrire("NB_AVOIR_NRBT", o.AVOIR_NRBT);
        ecrire("MNT_NBR_FACT", o.FACT_VAL + o.AVOIR_NRBT);
        ecrire("MNT_FACT_VAL", r(o.MNT_FACT_VAL));
        ecrire("MNT_BIENS_VAL", r(o.MNT_BIENS_VAL));
        ecrire("MNT_SERV_VAL", r(o.MNT_SERV_VAL));
        ecrire("AVOIR_PP_BIENS", r(o.AVOIR_PP_BIENS));
        ecrire("AVOIR_PP_SERV", r(o.AVOIR_PP_SERV));
        ecrire("MNT_AVOIR_NRBT", r(o.AVOIR_PP_MNT));
        ecrire("MNT_TOT_FACT", r(o.MNT_FACT_VAL - o.AVOIR_PP_MNT));
        ecrire("MNT_TOT_BIENS", r(o.MNT_BIENS_VAL - o.AVOIR_PP_BIENS));
        ecrire("MNT_TOT_SERV", r(o.MNT_SERV_VAL - o.AVOIR_PP_SERV));
        t.Post();
        return;
    }

    ecrire("FACT_BROU", o.FACT_BROU);
    ecrire("FACT_VAL", o.FACT_VAL);
    ecrire("FACT_REGLEE", o.FACT_REGLEE);
    ecrire("DEVIS", o.DEVIS);
    ecrire("BDC", o.BDC);
    ecrire("ACPT_PP", o.ACPT_PP);
    ecrire("NB_AVOIR_RBT", o.AVOIR_RBT);
    ecrire("NB_AVOIR_NRBT", o.AVOIR_NRBT);
    for (const auto& [champ, montant] :
         std::initializer_list<std::pair<const char*, double>>{{"MNT_DEVIS", o.MNT_DEVIS},
                                                               {"MNT_BDC", o.MNT_BDC},
                                                               {"MNT_FACT_BROU", o.MNT_FACT_BROU},
                                                               {"MNT_FACT_VAL", o.MNT_FACT_VAL},
                                                               {"MNT_FACT_REGLEE", o.MNT_FACT_REGLEE},
                                                               {"MNT_BIENS_DEVIS", o.MNT_BIENS_DEVIS},
                                                               {"MNT_SERV_DEVIS", o.MNT_SERV_DEVIS},
                                                               {"MNT_BIENS_BDC", o.MNT_BIENS_BDC},
                                                               {"MNT_SERV_BDC", o.MNT_SERV_BDC},
                                                               {"MNT_BIENS_BROU", o.MNT_BIENS_BROU},
                                                               {"MNT_SERV_BROU", o.MNT_SERV_BROU},
                                                               {"MNT_BIENS_VAL", o.MNT_BIENS_VAL},
                                                               {"MNT_SERV_VAL", o.MNT_SERV_VAL},
                                                               {"MNT_BIENS_REGLEE", o.MNT_BIENS_REGLEE},
                                                               {"MNT_SERV_REGLEE", o.MNT_SERV_REGLEE},
                                                               {"MNT_GAINS", o.MNT_GAINS},
                                                               {"MNT_PERTE", o.MNT_PERTE},
                                                               {"MNT_AVOIR_RBT", o.MNT_AVOIR_RBT},
                                                               {"AVOIR_RBT_BIENS", o.AVOIR_RBT_BIENS},
                                                               {"AVOIR_RBT_SERV", o.AVOIR_RBT_SERV},
                                                               {"ACPT_PP_MNT", o.ACPT_PP_MNT},
                                                               {"ACPT_PP_BIENS", o.ACPT_PP_BIENS},
                                                               {"ACPT_PP_SERV", o.ACPT_PP_SERV},
                                                               {"AVOIR_PP_BIENS", o.AVOIR_PP_BIENS},
                                                               {"AVOIR_PP_SERV", o.AVOIR_PP_SERV},
                                                               {"MNT_TS_DEVIS", o.MNT_TS_DEVIS},
                                                               {"MNT_TS_BDC", o.MNT_TS_BDC},
                                                               {"MNT_TS_FA_ATT_VAL", o.MNT_TS_FA_ATT_VAL},
                                                               {"MNT_TS_FA_ATT_PAI", o.MNT_TS_FA_ATT_PAI},
                                                               {"MNT_TS_FA_REGLEE", o.MNT_TS_FA_REGLEE},
                                                               {"MNT_TS_AV_NRBT", o.MNT_TS_AV_NRBT},
                                                               {"MNT_TS_AV_RBT", o.MNT_TS_AV_RBT}})
        ecrire(champ, r(montant));
    ecrire("MNT_AVOIR_NRBT", r(o.AVOIR_PP_MNT));
    ecrire("MNT_TOT_GAINS", r(o.MNT_GAINS));
    ecrire("MNT_TOT_PERTE", r(o.MNT_PERTE));
    ecrire("MNT_NBR_FACT", o.FACT_BROU + o.DEVIS + o.BDC + o.FACT_VAL + o.AVOIR_NRBT);
    ecrire("MNT_NBR_FACT_R", o.FACT_REGLEE + o.ACPT_PP);
    ecrire("MNT_TOT_FACT", r(o.MNT_DEVIS + o.MNT_BDC + o.MNT_FACT_BROU + o.MNT_FACT_VAL - o.AVOIR_PP_MNT));
    ecrire("MNT_TOT_FACT_R", r(o.MNT_FACT_REGLEE + o.ACPT_PP_MNT - o.MNT_AVOIR_RBT));
    ecrire("MNT_TOT_BIENS",
           r(o.MNT_BIENS_VAL + o.MNT_BIENS_BROU + o.MNT_BIENS_DEVIS + o.MNT_BIENS_BDC - o.AVOIR_PP_BIENS));
    ecrire("MNT_TOT_SERV",
           r(o.MNT_SERV_VAL + o.MNT_SERV_BROU + o.MNT_SERV_DEVIS + o.MNT_SERV_BDC - o.AVOIR_PP_SERV));
    ecrire("MNT_TOT_BIENS_R", r(o.MNT_BIENS_REGLEE + o.ACPT_PP_BIENS - o.AVOIR_RBT_BIENS));
    ecrire("MNT_TOT_SERV_R", r(o.MNT_SERV_REGLEE + o.ACPT_PP_SERV - o.AVOIR_RBT_SERV));
    ecrire("MNT_CA", r(stocke("MNT_TOT_FACT_R")));
    // The database gives the losses as a positive amount: the net of the two is their difference.
    ecrire("GAINS_PERTES", r(stocke("MNT_TOT_GAINS") - stocke("MNT_TOT_PERTE")));
    ecrire("MNT_TS_PREV",
           r(o.MNT_TS_BDC + o.MNT_TS_DEVIS + o.MNT_TS_FA_ATT_VAL + o.MNT_TS_FA_ATT_PAI - o.MNT_TS_AV_NRBT));
    ecrire("MNT_TS_RGLT", r(o.MNT_TS_FA_REGLEE - o.MNT_TS_AV_RBT));
    t.Post();
}

bool THistoriqueClient::ChargerArticlesClient(const QString& cliCode) {
    preparerArticles(*CdsArticleClient);
    for (const char* type : {"FA", "AV"}) {
        Bdd::ARTICLES_CLIENT({.CLI_CODE = cliCode, .DF_TYPE = nom(type)});
    }

    TClientDataSet& a = *CdsArticleClient;
    TSQuery& q = *QrArtClient;
    q.Close();
    q.ParamByName(QStringLiteral("CLI_CODE")).SetValue(cliCode);
    q.Open();
    static const std::pair<const char*, const char*> kSommes[] = {
        {"DF_MNT_TOT", "DF_MNT_TOT"},   {"ART_QUANTITE", "ART_QTE"},          {"MNT_BRUT", "MNT_BRUT"},
        {"ART_REMISE", "ART_REMISE"},   {"MNT_REMISE_GLO", "MNT_REMISE_GLO"}, {"ART_MNT_ESC", "MNT_ESCOMPTE"},
        {"NOMBRE_FACT", "NOMBRE_FACT"}, {"NOMBRE_AVOIR", "NOMBRE_AVOIR"}};
    for (q.First(); !q.Eof(); q.Next()) {
        const QString code = q.FieldByName(QStringLiteral("ART_CODE")).AsString();
        const bool connu = a.Locate(QStringLiteral("ART_CODE"), code);
        if (connu)
            a.Edit();
        else
            a.Append();
        for (const auto& [source, cible] : kSommes) {
            TField& f = a.FieldByName(nom(cible));
            const double valeur = q.FieldByName(nom(source)).AsFloat();
            if (f.DataType() == TFieldType::ftInteger)
                f.SetAsInteger((connu ? f.AsInteger() : 0) + int(valeur));
            else
                f.SetAsFloat(arrondi((connu ? f.AsFloat() : 0) + valeur, 3));
        }
        a.FieldByName(QStringLiteral("ART_CODE")).SetAsString(code);
        QString libelle;
        if (code.trimmed().isEmpty())
            libelle = QStringLiteral("Référence article non renseignée");
        else if (q.FieldByName(QStringLiteral("CONNU")).AsInteger() == 0)
            libelle = QStringLiteral("Référence non trouvée dans le fichier Articles");
        else
            libelle = q.FieldByName(QStringLiteral("ART_LIBCOURT")).AsString();
        a.FieldByName(QStringLiteral("ART_LIBCOURT")).SetAsString(libelle);
        a.Post();
    }
    q.Close();
    a.First();

    preparerArticlesFFE(*CdsArticleClientFFE);
    TClientDataSet& s = *CdsArticleClientFFE;
    TSQuery& qf = *QrArtClientFFE;
    qf.Close();
    qf.ParamByName(QStringLiteral("CLI_CODE")).SetValue(cliCode);
    qf.Open();
    for (qf.First(); !qf.Eof(); qf.Next()) {
        const QString type = qf.FieldByName(QStringLiteral("DF_TYPE")).AsString();
        if (s.IsEmpty()) {
            s.Append();
            for (const char* c : {"MNT_FDP", "MNT_FDD", "MNT_ESCOMPTE", "DF_MNT_TOT_REM"})
                s.FieldByName(nom(c)).SetAsFloat(0);
            s.FieldByName(QStringLiteral("NBR_FACT")).SetAsInteger(0);
            s.FieldByName(QStringLiteral("NBR_AVOIR")).SetAsInteger(0);
        } else {
            s.First();
            s.Edit();
        }
        const double signe = type == u"FA" ? 1 : type == u"AV" ? -1 : 0;
        for (const char* c : {"MNT_FDP", "MNT_FDD", "MNT_ESCOMPTE", "DF_MNT_TOT_REM"}) {
            TField& f = s.FieldByName(nom(c));
            f.SetAsFloat(arrondi(f.AsFloat() + signe * qf.FieldByName(nom(c)).AsFloat(), 2));
        }
        const int nb = qf.FieldByName(QStringLiteral("NB_FACT")).AsInteger();
        if (type == u"FA")
            s.FieldByName(QStringLiteral("NBR_FACT"))
                .SetAsInteger(s.FieldByName(QStringLiteral("NBR_FACT")).AsInteger() + nb);
        else if (type == u"AV")
            s.FieldByName(QStringLiteral("NBR_AVOIR"))
                .SetAsInteger(s.FieldByName(QStringLiteral("NBR_AVOIR")).AsInteger() + nb);
        s.Post();
    }
    qf.Close();

    if (a.IsEmpty()) {
        MessageDlgErreur(kAucunHistorique);
        return false;
    }
    return true;
}

void THistoriqueClient::PreparerLignesApercu(const QString& dfNum, const QString& dfType) {
    MdBaseFactDev->ChargerLignesEdition(dfNum, dfType);
}
