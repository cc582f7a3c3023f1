#include "common/core/MBaseFactDev.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDevRequetes.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/ParamEditeur.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/SecretStore.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamFidelite.h"

namespace {
// One row saved at once in its own transaction, as the period and training-rate tables are.
void mdEnregistrerLigne(TSDataBase& db, TDataSet& ds, bool signalerErreur) {
    db.StartTransaction();
    try {
        ds.ApplyUpdates();
        db.Commit();
        ds.CommitUpdates();
    } catch (...) {
        db.Rollback();
        if (signalerErreur)
            throw;
    }
}

// The update object of a cached query: "Upd" and the query's name without its "Qr" or "Tbl"
// prefix (UpdEntreprise, UpdFactureAV, UpdBdc), the periods' one being UpdPeriode.
QString mdNomMiseAJour(const QString& requete) {
    if (requete == QLatin1String("QrPeriodes"))
        return QStringLiteral("UpdPeriode");
    const qsizetype prefixe = requete.startsWith(QLatin1String("Tbl")) ? 3 : 2;
    return QStringLiteral("Upd") + requete.mid(prefixe);
}

// The company name the documents carry; empty without the company record.
QString mdRaisonSociale() {
    return ParamEnt ? ParamEnt->EntRaisoc() : QString();
}

QString mdMessageConnexion() {
    // The blanks after "à" before "l'application" and between "Brevalis" and "à" do not break.
    return QStringLiteral(
               "Impossible d'accéder à\u00A0l'application, redémarrez votre ordinateur, si le problème "
               "persiste contactez Brevalis\u00A0à ") +
           AdresseContactBrevalis();
}
} // namespace

TMdBaseFactDev::TMdBaseFactDev(QObject* parent)
    : QObject(parent), dbFactDev_(std::make_unique<TSDataBase>()) {
    setObjectName(QStringLiteral("MdBaseFactDev"));
    try {
        OuvrirBasePrincipale(*dbFactDev_);
    } catch (const SecretStore::ESecretError& e) {
        // The server's password cannot be read here (its key file lost or broken): the message
        // says how to get it back, which the connection message would not.
        MessageDlgErreur(e.message().toHtmlEscaped());
        WArretAppli = true;
        throw EAbort();
    } catch (const EDatabaseError&) {
        MessageDlgErreur(mdMessageConnexion());
        WArretAppli = true;
        throw EAbort();
    }
}

TMdBaseFactDev::~TMdBaseFactDev() {
    // Datasets first: they hold statements on the connection.
    qDeleteAll(composants_);
    composants_.clear();
    if (dbFactDev_->Connected())
        dbFactDev_->Close();
}

TSDataBase& TMdBaseFactDev::baseImport(const QString& composant, const QString& nomBase) {
    if (QObject* o = composants_.value(composant))
        return *static_cast<TSDataBase*>(o);
    auto* db = new TSDataBase(this);
    db->setObjectName(composant);
    db->SetDatabaseName(nomBase);
    db->SetDatabasePrincipal(false);
    composants_.insert(composant, db);
    return *db;
}

TSDataBase& TMdBaseFactDev::DbBrvMEV() {
    return baseImport(QStringLiteral("DbBrvMEV"), QStringLiteral("brvmev.gdb"));
}

TSDataBase& TMdBaseFactDev::DbBrvMEA() {
    return baseImport(QStringLiteral("DbBrvMEA"), QStringLiteral("brvmea.gdb"));
}

TSQuery& TMdBaseFactDev::requete(const char* nomC) {
    const QString nom = QString::fromLatin1(nomC);
    if (QObject* o = composants_.value(nom))
        return *static_cast<TSQuery*>(o);
    const DefRequeteMd* def = DefinitionRequeteMd(nom);
    if (!def)
        throw EDatabaseError(QStringLiteral("Requête inconnue : ") + nom);
    auto* q = new TSQuery(this);
    q->setObjectName(nom);
    q->SetDatabaseName(kNomBasePrincipale);
    // A "%s" slot is empty until a user puts a program-built condition in it.
    q->SetSQL(QString::fromUtf8(def->sql).replace(QLatin1String("%s"), QString()));
    if (def->tableMaj) {
        q->SetCachedUpdates(true);
        auto* maj = new TSUpdateSQL(q);
        maj->setObjectName(mdNomMiseAJour(nom));
        GenererMiseAJour(*maj, dbFactDev_->DatabaseName(), QString::fromLatin1(def->tableMaj),
                         SplitFieldNames(QString::fromLatin1(def->cles)),
                         def->colonnesMaj ? SplitFieldNames(QString::fromLatin1(def->colonnesMaj))
                                          : QStringList());
        q->SetUpdateObject(maj);
    }
    if (nom == QLatin1String("QrPeriodes")) {
        q->OnNewRecord = [](TDataSet& ds) { ds.FieldByName(QStringLiteral("VALEUR_CA")).SetAsInteger(2); };
        q->AfterPost = [this](TDataSet& ds) { mdEnregistrerLigne(*dbFactDev_, ds, true); };
    } else if (nom == QLatin1String("QrContFormPro")) {
        q->AfterPost = [this](TDataSet& ds) { mdEnregistrerLigne(*dbFactDev_, ds, true); };
    } else if (nom == QLatin1String("QrFicRestoSupp")) {
        q->AfterDelete = [this](TDataSet& ds) { mdEnregistrerLigne(*dbFactDev_, ds, false); };
    } else if (nom == QLatin1String("QrFactureAC")) {
        q->OnNewRecord = [](TDataSet& ds) {
            for (const char* c : {"DF_NUM", "DF_FACT_ASS", "CLI_CODE", "BANQUE", "DF_MODE_PAIEMENT",
                                  "DF_AC_AV_ASS", "TYPE_ART", "DESCRIPTION", "NUM_BDC_CLIENT"})
                ds.FieldByName(QString::fromLatin1(c)).SetAsString(QString());
            ds.FieldByName(QStringLiteral("DF_MONTANT")).SetAsFloat(0);
            ds.FieldByName(QStringLiteral("DF_DATE_ACT")).Clear();
            ds.FieldByName(QStringLiteral("RECETTE_ID")).SetAsInteger(0);
            for (const char* c : {"DF_REGLEE", "DF_VALIDE", "DF_ANNULEE"})
                ds.FieldByName(QString::fromLatin1(c)).SetAsString(QStringLiteral("F"));
            ds.FieldByName(QStringLiteral("CREATION")).SetAsString(QStringLiteral("A"));
            ds.FieldByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(WExercice);
            ds.FieldByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(mdRaisonSociale());
        };
    }
    composants_.insert(nom, q);
    return *q;
}

#define BRV_MD_DEF_REQUETE(nom)                                                                              \
    TSQuery& TMdBaseFactDev::nom() {                                                                         \
        return requete(#nom);                                                                                \
    }
BRV_MD_REQUETES(BRV_MD_DEF_REQUETE)
#undef BRV_MD_DEF_REQUETE

TDataSource& TMdBaseFactDev::DsTypeArt() {
    const QString nom = QStringLiteral("DsTypeArt");
    if (QObject* o = composants_.value(nom))
        return *static_cast<TDataSource*>(o);
    auto* ds = new TSDataSource(this);
    ds->setObjectName(nom);
    ds->SetDataSet(&QrTypeArt());
    composants_.insert(nom, ds);
    return *ds;
}

TSStoredProc& TMdBaseFactDev::procedure(const QString& composant) {
    if (QObject* o = composants_.value(composant))
        return *static_cast<TSStoredProc*>(o);
    auto* sp = new TSStoredProc(this);
    sp->setObjectName(composant);
    sp->SetDatabaseName(kNomBasePrincipale);
    composants_.insert(composant, sp);
    return *sp;
}

TSStoredProc& TMdBaseFactDev::Sp(const QString& composant, const QString& nomProcedure) {
    TSStoredProc& sp = procedure(composant);
    if (sp.StoredProcName() != nomProcedure) {
        sp.UnPrepare();
        sp.SetStoredProcName(nomProcedure);
    }
    return sp;
}

TSStoredProc& TMdBaseFactDev::Sp(const QString& composant) {
    const QString nomProcedure = ProcedureComposantMd(composant);
    if (nomProcedure.isEmpty())
        throw EDatabaseError(QStringLiteral("Procédure stockée inconnue : ") + composant);
    return Sp(composant, nomProcedure);
}

QString TMdBaseFactDev::TexteConcu(const QString& nomRequete) {
    const DefRequeteMd* def = DefinitionRequeteMd(nomRequete);
    return def ? QString::fromUtf8(def->sql) : QString();
}

TSStoredProc& TMdBaseFactDev::Executer(const QString& composant, const QString& nomProcedure,
                                       std::initializer_list<std::pair<const char*, QVariant>> entrees) {
    TSStoredProc& sp = Sp(composant, nomProcedure);
    sp.UnPrepare();
    sp.Prepare();
    for (const auto& [nom, valeur] : entrees)
        sp.ParamByName(QString::fromLatin1(nom)).SetValue(valeur);
    sp.ExecProc();
    return sp;
}

namespace {
double mdSortie(TSStoredProc& sp, const char* nom) {
    return sp.ParamByName(QString::fromLatin1(nom)).AsFloat();
}
int mdSortieEntier(TSStoredProc& sp, const char* nom) {
    return sp.ParamByName(QString::fromLatin1(nom)).AsInteger();
}
bool mdSortieVrai(TSStoredProc& sp, const char* nom) {
    return sp.ParamByName(QString::fromLatin1(nom)).AsString() == QLatin1String("T");
}
} // namespace

double TMdBaseFactDev::Calcul_CA_Init(const QDate& debut, const QDate& fin) {
    auto& sp = Executer(QStringLiteral("SpCalculInitCA"), QStringLiteral("CALCUL_CA_INIT"),
                        {{"DATE_DEB", debut}, {"DATE_FIN", fin}, {"ENTITE_RAISOC", mdRaisonSociale()}});
    return mdSortie(sp, "MNT_CA_INIT_BIENS") + mdSortie(sp, "MNT_CA_INIT_SERV");
}

double TMdBaseFactDev::Calcul_CA_Init_Dep(const QDate& debut, const QDate& fin) {
    auto& sp = Executer(QStringLiteral("SpCalculInitCADep"), QStringLiteral("CALCUL_CA_INIT_DEP"),
                        {{"DATE_DEB", debut}, {"DATE_FIN", fin}});
    return mdSortie(sp, "MNT_CA_INIT_DEP");
}

void TMdBaseFactDev::Calcul_Points_Fid_FA_Reglee(const QString& cliCode, const QString& dfNum,
                                                 int& pointsAcquis, int& pointsFa, int& total) {
    auto& sp = Executer(QStringLiteral("SpCalculFIDFA"), QStringLiteral("CALCUL_POINTS_FID_FA_REGLEE"),
                        {{"CLI_CODE", cliCode}, {"DF_NUM", dfNum}});
    pointsAcquis = mdSortieEntier(sp, "POINTS_ACQUIS");
    pointsFa = mdSortieEntier(sp, "POINTS_FA");
    total = pointsAcquis + pointsFa;
}

int TMdBaseFactDev::nombreLimiteFidelite() const {
    const TParamFidelite* f = ParamFid;
    if (f && f->FidActif2())
        return f->FidNbFactures2();
    if (f && f->FidActif1())
        return 9999;
    return -1; // left unset
}

namespace {
TSStoredProc& mdCalculPointsFid(TMdBaseFactDev& md, const QString& cliCode, const QString& dfNum,
                                int limite) {
    TSStoredProc& sp = md.Sp(QStringLiteral("SpCalculFID"), QStringLiteral("CALCUL_POINTS_FID"));
    sp.UnPrepare();
    sp.Prepare();
    sp.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    sp.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    if (limite >= 0)
        sp.ParamByName(QStringLiteral("NOMBRE_LIMIT")).SetAsInteger(limite);
    sp.ExecProc();
    return sp;
}
} // namespace

int TMdBaseFactDev::NbPointsDroits(const QString& cliCode, const QString& dfNum) {
    auto& sp = mdCalculPointsFid(*this, cliCode, dfNum, nombreLimiteFidelite());
    if (mdSortieEntier(sp, "NB_FACTURES_TOTAL") < 1)
        return 0;
    return mdSortieEntier(sp, "NB_POINTS_DROITS");
}

int TMdBaseFactDev::NbFacturesDroits(const QString& cliCode, const QString& dfNum) {
    auto& sp = mdCalculPointsFid(*this, cliCode, dfNum, nombreLimiteFidelite());
    return mdSortieEntier(sp, "NB_FACTURES_DROITS");
}

double TMdBaseFactDev::Calcul_Remise(const QString& dfNum, const QString& dfType) {
    auto& sp = Executer(QStringLiteral("SpCalculRemiseLigne"), QStringLiteral("CALCUL_REMISE"),
                        {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}});
    return arrondi(mdSortie(sp, "MONTANT_REM"), 2);
}

double TMdBaseFactDev::Calcul_Remise_Contrat(const QString& dfNumCo) {
    auto& sp = Executer(QStringLiteral("SpCalculRemiseLigneCO"), QStringLiteral("CALCUL_REMISE_CONTRAT"),
                        {{"DF_NUM_CO", dfNumCo}});
    return arrondi(mdSortie(sp, "MONTANT_REM"), 2);
}

double TMdBaseFactDev::Stock_Rech_BdC(const QString& dfNum, const QString& artCode) {
    auto& sp = Executer(QStringLiteral("SpStockRechBdc"), QStringLiteral("STOCK_RECH_BDC"),
                        {{"DF_NUM", dfNum}, {"ART_CODE", artCode}});
    return arrondi(mdSortie(sp, "RECEPTION"), 2);
}

bool TMdBaseFactDev::Rech_Fact_Debours_Acpt(const QString& numFact) {
    return mdSortieVrai(Executer(QStringLiteral("SpRechFactDeboursAcpt"),
                                 QStringLiteral("REC_FACT_DEBOURS_ACPT"), {{"NUM_FACT", numFact}}),
                        "RESULTAT");
}

bool TMdBaseFactDev::Rech_Fact_Debours(const QString& numFact) {
    return mdSortieVrai(Executer(QStringLiteral("SpRechFactDebours"), QStringLiteral("REC_FACT_DEBOURS"),
                                 {{"NUM_FACT", numFact}}),
                        "RESULTAT");
}

double TMdBaseFactDev::Calcul_Montant_HT_BdC(const QString& dfNum, const QString& dfType) {
    return arrondi(
        mdSortie(Executer(QStringLiteral("SpMontantHT_BDC"), QStringLiteral("CALCUL_MONTANT_HT_BDC"),
                          {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}}),
                 "MONTANT_HT"),
        2);
}

double TMdBaseFactDev::Calcul_Montant_Contrat_Hors_Rem(const QString& dfNumCo) {
    return arrondi(
        mdSortie(Executer(QStringLiteral("SpMontantHTHorsRemCO"),
                          QStringLiteral("CALCUL_MONTANT_CONTRAT_HORS_REM"), {{"DF_NUM_CO", dfNumCo}}),
                 "MONTANT"),
        2);
}

double TMdBaseFactDev::Calcul_Montant_Fact_Hors_Rem(const QString& dfNum, const QString& dfType) {
    return arrondi(mdSortie(Executer(QStringLiteral("SpMontantHTHorsRem"),
                                     QStringLiteral("CALCUL_MONTANT_FACT_HORS_REM"),
                                     {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}}),
                            "MONTANT"),
                   2);
}

double TMdBaseFactDev::Calcul_Montant_HT(const QString& dfNum, const QString& dfType) {
    return arrondi(mdSortie(Executer(QStringLiteral("SpMontantHT"), QStringLiteral("CALCUL_MONTANT_HT"),
                                     {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}}),
                            "MONTANT_HT"),
                   2);
}

double TMdBaseFactDev::Calcul_Montant_HT_Contrat(const QString& dfNumCo) {
    return arrondi(mdSortie(Executer(QStringLiteral("SpMontantHTContrat"),
                                     QStringLiteral("CALCUL_MONTANT_HT_CONTRAT"), {{"DF_NUM_CO", dfNumCo}}),
                            "MONTANT_HT"),
                   2);
}

double TMdBaseFactDev::Mnt_Avoir_Client(const QString& cliCode, const QString& numFact) {
    return mdSortie(Executer(QStringLiteral("SpAvoirClient"), QStringLiteral("MNT_AVOIR_CLIENT"),
                             {{"CLI_CODE", cliCode}, {"NUM_FACT", numFact}}),
                    "MONTANT");
}

int TMdBaseFactDev::Clot_Exe_Rech_Fact_NV(int exercice) {
    return mdSortieEntier(Executer(QStringLiteral("SpCotExeRechFactNV"),
                                   QStringLiteral("CLOT_EXE_RECH_FACT_NV"), {{"EXERCICE", exercice}}),
                          "X");
}

int TMdBaseFactDev::Clot_Exe_Fact_NR(int exercice) {
    return mdSortieEntier(Executer(QStringLiteral("SpClotExeFactNR"), QStringLiteral("CLOT_EXE_FACT_NR"),
                                   {{"EXERCICE", exercice}}),
                          "X");
}

void TMdBaseFactDev::Coherence_Facture() {
    Executer(QStringLiteral("SPCoherenceFacture"), QStringLiteral("COHERENCE_FACTURE"), {});
}

void TMdBaseFactDev::Coherence_Contrat() {
    Executer(QStringLiteral("SpCoherenceContrat"), QStringLiteral("COHERENCE_CONTRAT"), {});
}

int TMdBaseFactDev::Rech_Nb_Devis_Fact(const QString& numDevis) {
    return mdSortieEntier(Executer(QStringLiteral("SPNbDevisPourFacture"),
                                   QStringLiteral("RECH_NB_DEVIS_FACT"), {{"NUM_DEVIS", numDevis}}),
                          "X");
}

void TMdBaseFactDev::Dupli_Devis(const QString& numDevis, const QString& numFact, int exercice) {
    Executer(QStringLiteral("SpDupliDevis"), QStringLiteral("DUPLI_DEVIS"),
             {{"NUM_DEVIS", numDevis}, {"NUM_FACT", numFact}, {"EXERCICE", exercice}});
}

void TMdBaseFactDev::Dupli_Devis_BdC(const QString& numDevis, const QString& numBdc, int exercice) {
    Executer(QStringLiteral("SpDupliDevisBdC"), QStringLiteral("DUPLI_DEVIS_2"),
             {{"NUM_DEVIS", numDevis}, {"NUM_BDC", numBdc}, {"EXERCICE", exercice}});
}

int TMdBaseFactDev::Num_Tache() {
    return mdSortieEntier(Executer(QStringLiteral("SpNumTache"), QStringLiteral("NUM_TACHE"), {}), "X");
}
int TMdBaseFactDev::ID_Suivi() {
    return mdSortieEntier(Executer(QStringLiteral("SpIdSuivi"), QStringLiteral("ID_SUIVI"), {}), "X");
}
int TMdBaseFactDev::ID_Lien_Dev_Fact() {
    return mdSortieEntier(
        Executer(QStringLiteral("SP_IdLienDevFact"), QStringLiteral("ID_LIEN_DEV_FACT"), {}), "X");
}
int TMdBaseFactDev::ID_Lien_Dev_BdC() {
    return mdSortieEntier(Executer(QStringLiteral("Sp_IdLienDevBdC"), QStringLiteral("ID_LIEN_DEV_BDC"), {}),
                          "X");
}
int TMdBaseFactDev::ID_Achat() {
    return mdSortieEntier(
        Executer(QStringLiteral("SpIdAchat"), QStringLiteral("ID_ACHAT"), {{"ID_EXERCICE", WExercice}}), "X");
}
void TMdBaseFactDev::ID_Recette(int& x) {
    x = mdSortieEntier(
        Executer(QStringLiteral("SpIdRecette"), QStringLiteral("ID_RECETTE"), {{"ID_EXERCICE", WExercice}}),
        "X");
}
void TMdBaseFactDev::ID_Rec_Enca(int idRecette, int& y) {
    y = mdSortieEntier(Executer(QStringLiteral("SPIdRec_Order"), QStringLiteral("ID_REC_ENCA"),
                                {{"ID_EXERCICE", WExercice}, {"ID_RECETTE", idRecette}}),
                       "Y");
}

void TMdBaseFactDev::Mnt_Perte_Gains(const QString& numFact, double& mntPerte, double& mntGain) {
    auto& sp = Executer(QStringLiteral("SpMnt_Perte_Gains"), QStringLiteral("MNT_PERTE_GAINS"),
                        {{"EXERCICE", WExercice}, {"NUM_FACT", numFact}});
    mntPerte = mdSortie(sp, "MNT_PERTE");
    mntGain = mdSortie(sp, "MNT_GAIN");
}

void TMdBaseFactDev::Rec_FDP_FDD(const QString& numFact, double& mntFdp, double& mntFdd) {
    auto& sp =
        Executer(QStringLiteral("Sp_Rec_FDP_FDD"), QStringLiteral("REC_FDP_FDD"), {{"NUM_FACT", numFact}});
    mntFdp = mdSortie(sp, "MNT_FDP");
    mntFdd = mdSortie(sp, "MNT_FDD");
}

double TMdBaseFactDev::Mnt_Avoir_Remb(const QString& numFact) {
    return arrondi(mdSortie(Executer(QStringLiteral("SpMntRembFac"), QStringLiteral("MNT_AVOIR_REMB"),
                                     {{"NUM_FACT", numFact}}),
                            "MONTANT"),
                   2);
}

void TMdBaseFactDev::Mdp_Client(const QString& cliCode, QString& x) {
    x = Executer(QStringLiteral("SpMdpClient"), QStringLiteral("MDP_CLIENT"), {{"CLI_CODE", cliCode}})
            .ParamByName(QStringLiteral("X"))
            .AsString();
}

double TMdBaseFactDev::Calcul_Montant_Fact(const QString& dfNum, const QString& dfType) {
    return mdSortie(Executer(QStringLiteral("SpMntFact"), QStringLiteral("CALCUL_MONTANT_FACT"),
                             {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}}),
                    "MONTANT");
}

double TMdBaseFactDev::Calcul_Montant_Regle(const QString& dfNum) {
    return mdSortie(
        Executer(QStringLiteral("SpMntRegle"), QStringLiteral("CALCUL_MONTANT_REGLE"), {{"DF_NUM", dfNum}}),
        "MONTANT");
}

double TMdBaseFactDev::Mnt_Regle_Edt_HAcpt(const QString& numFact) {
    return mdSortie(Executer(QStringLiteral("SpMntRegleHorsAcpte"), QStringLiteral("MNT_REGLE_EDT_HACPT"),
                             {{"NUM_FACT", numFact}}),
                    "MONTANT");
}

double TMdBaseFactDev::Mnt_Regle_Acpte_Edt(const QString& numFact) {
    return mdSortie(Executer(QStringLiteral("Sp_Mnt_Acpt_Rglt_Edt"), QStringLiteral("MNT_REGLE_ACPTE_EDT"),
                             {{"EXERCICE", WExercice}, {"NUM_FACT", numFact}}),
                    "ACOMPTE");
}

bool TMdBaseFactDev::Supp_Avoir(const QString& numFact) {
    return mdSortieVrai(
        Executer(QStringLiteral("SpSuppAvoir"), QStringLiteral("SUPP_AVOIR"), {{"NUM_FACT", numFact}}),
        "SUPP_POSSIBLE");
}

void TMdBaseFactDev::Mise_A_Jour_Devis(const QString& numDevis, bool facture) {
    Executer(QStringLiteral("SPMiseAJourDevis"), QStringLiteral("MISE_A_JOUR_DEVIS"),
             {{"NUM_DEVIS", numDevis}, {"FACTURE", facture ? QStringLiteral("T") : QStringLiteral("F")}});
}

void TMdBaseFactDev::Purge_Tmp_TB() {
    Executer(QStringLiteral("SpPurgeTmpTB"), QStringLiteral("PURGE_TMP_TB"), {});
}

void TMdBaseFactDev::EtatBoutons(TDataSource& source, QObject* boutonEnregistrer, QObject* boutonAnnuler) {
    const TDataSet* ds = source.DataSet();
    const bool edition =
        ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
    // The buttons' "enabled" property: the module sets it without knowing the widgets.
    if (boutonEnregistrer)
        boutonEnregistrer->setProperty("enabled", edition);
    if (boutonAnnuler)
        boutonAnnuler->setProperty("enabled", edition);
}
