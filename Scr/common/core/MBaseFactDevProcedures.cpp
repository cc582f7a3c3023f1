// The stored-procedure components of the central data module, each with the procedure it runs,
// and the operations that wrap them.
#include "common/core/MBaseFactDev.h"
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "settings/core/TParamFidelite.h"

#include <QHash>
#include <vector>

namespace {
// In the module's order. Two components may share a procedure.
const DefProcedureMd kProceduresMd[] = {
    {"SpIdRecette", "ID_RECETTE"},
    {"SPIdRec_Order", "ID_REC_ENCA"},
    {"SpTabBord", "TABLEAU_BORD", "TABLEAU_BORD_ENTITE"},
    {"SpValidFact", "VALID_FACT"},
    {"SpPurgeTmpTB", "PURGE_TMP_TB"},
    {"SpRgltChrg", "RGLT_CHRG"},
    {"SpRgltChrgMAJ", "RGLT_CHRG_MAJ"},
    {"SpCharges_Impots", "CHARGES_IMPOTS"},
    {"SpDatePremRglt", "DATE_PREM_RGLT"},
    {"SpPurge", "PURGE_DATA"},
    {"SpIdAchat", "ID_ACHAT"},
    {"SpRecClient", "REC_CLIENT"},
    {"SpMntFact", "CALCUL_MONTANT_FACT"},
    {"SpMntRegle", "CALCUL_MONTANT_REGLE"},
    {"SpSuppDevis", "SUPP_DEVIS"},
    {"SpMdpClient", "MDP_CLIENT"},
    {"SpMntRembFac", "MNT_AVOIR_REMB"},
    {"SpMnt_Perte_Gains", "MNT_PERTE_GAINS"},
    {"Sp_Mnt_Acpt_Rglt_Edt", "MNT_REGLE_ACPTE_EDT"},
    {"SpMnt_Biens_Serv_Edt", "MNT_BIENS_SERV_EDT"},
    {"SpMntRegleHorsAcpte", "MNT_REGLE_EDT_HACPT"},
    {"SpSuppAvoir", "SUPP_AVOIR"},
    {"SPMiseAJourDevis", "MISE_A_JOUR_DEVIS"},
    {"Sp_Rec_FDP_FDD", "REC_FDP_FDD"},
    {"SpFormPro", "CHARGES_CONT_FORM"},
    {"SpDupliDevis", "DUPLI_DEVIS"},
    {"SpNumTache", "NUM_TACHE"},
    {"SP_IdLienDevFact", "ID_LIEN_DEV_FACT"},
    {"SPNbDevisPourFacture", "RECH_NB_DEVIS_FACT"},
    {"SPCoherenceFacture", "COHERENCE_FACTURE"},
    {"SpCharges_Impots_ACPT", "CHARGES_IMPOTS_ACOMPTE"},
    {"SpSuppFact", "SUPP_FACT"},
    {"SpCharge_Impots_Avoir_Acpt", "CHARGES_IMPOTS_AVOIR_ACPT"},
    {"SpClotExeFactNV", "CLOT_EXE_FACT_NV"},
    {"SpClotExeFactNR", "CLOT_EXE_FACT_NR"},
    {"SpCotExeRechFactNV", "CLOT_EXE_RECH_FACT_NV"},
    {"SpAvoirClient", "MNT_AVOIR_CLIENT"},
    {"SpClientAvoirAV", "MNT_AVOIR_CLIENT_AV"},
    // Each caller points it at the paid amount it reads, which stays set until the next one.
    {"SpMntPaye", "MNT_REGLE", "MNT_REGLE_DEBOURS;MNT_REGLE_AFF;MNT_REGLE_AVOIR"},
    {"SpCharges_Impots_avoir_fact", "CHARGES_IMPOTS_AVOIR_FACT"},
    {"Sp_Charges_Impots_PP", "CHARGES_IMPOTS_PP"},
    {"SpMntServRglt", "MNT_BIENS_SERV_RGLT"},
    {"SpMontantHT", "CALCUL_MONTANT_HT"},
    {"SpOrdreLigFact", "ORDRE_LIG_FACT"},
    {"SpCalculCA", "TABLEAU_BORD"},
    {"SpNumExercice", "NUM_EXERCICE"},
    {"SpPurgeData", "PURGE_DATA"},
    {"SpCreationFacture", "CREATION_FACTURE"},
    {"SpMontantHT_BDC", "CALCUL_MONTANT_HT_BDC"},
    {"SpDateSuivRglt", "DATE_RGLT_SUIV"},
    {"SpTauxAccre", "ACCRE_DEF"},
    {"SpModNumFact", "MOD_NUM_FACT"},
    {"SpStockRechBdc", "STOCK_RECH_BDC"},
    {"SpIdSuivi", "ID_SUIVI"},
    {"SpRechFactDebours", "REC_FACT_DEBOURS"},
    {"SpRechFactDeboursAcpt", "REC_FACT_DEBOURS_ACPT"},
    {"SpCreerLigneDevis", "CREER_LIGNE_DEVIS"},
    {"SpSuppBdC", "SUPP_BDC"},
    {"SpInsertEcheance", "AJOUT_ECHEANCE"},
    {"SpCalculRemiseLigne", "CALCUL_REMISE"},
    {"SpMontantHTHorsRem", "CALCUL_MONTANT_FACT_HORS_REM"},
    {"SpMntBiensServ", "MNT_BIENS_SERV"},
    {"SpDupliDevisBdC", "DUPLI_DEVIS_2"},
    {"Sp_IdLienDevBdC", "ID_LIEN_DEV_BDC"},
    {"SpControleCoherence", "CONTROLE_RECETTE"},
    {"SpTaux", "ACCRE_TX"},
    {"SpTauxFP", "CONT_FORM_TX"},
    {"SpAccreDates", "ACCRE_DATES"},
    {"SpCalculFID", "CALCUL_POINTS_FID"},
    {"SpCalculFIDFA", "CALCUL_POINTS_FID_FA_REGLEE"},
    {"SpSuppListeImp", "SUPP_LISTE_IMPRIMANTE"},
    {"SpAddImprimante", "ADD_IMPRIMANTE"},
    {"SpMajValeurCA", "MAJ_VALEUR_CA"},
    {"SpSuppStock", "SUPP_STOCK"},
    {"SpSuppContrat", "SUPP_CONTRAT"},
    {"SpModNumContrat", "MOD_NUM_CONTRAT"},
    {"SpMontantHTContrat", "CALCUL_MONTANT_HT_CONTRAT"},
    {"SpCalculRemiseLigneCO", "CALCUL_REMISE_CONTRAT"},
    {"SpMontantHTHorsRemCO", "CALCUL_MONTANT_CONTRAT_HORS_REM"},
    {"SpCalculerCommission", "CALCULER_COMMISSION"},
    {"SpCoherenceContrat", "COHERENCE_CONTRAT"},
    {"SpInitCA", "CALCUL_CA_INIT"},
    {"SpReinitCA", "CALCUL_CA_REINIT"},
    {"SpInitCADep", "CALCUL_CA_INIT_DEP"},
    {"SpCalculInitCADep", "CALCUL_CA_INIT_DEP"},
    {"SpCalculInitCA", "CALCUL_CA_INIT"},
    {"SpCharges_Impots_Rglt_NAff", "CHARGES_IMPOTS_RGLT_NAFF"},
    {"SpContFormSSI", "CONT_FORM_SSI"},
    {"SpContratEnFacture", "CONTRAT_EN_FACTURE"},
    {"SpCloreContrat", "CLORE_CONTRAT"},
    {"SpTauxACCRE_2020", "ACCRE_DEF_2020"},
    {"SpAccreDates_2020", "ACCRE_DATES_2020"},
    {"SPDeleteFacture", "DELETE_FACTURE"},
    {"SpDateDom", "CALCUL_DATE_DOM"},
    {"SpMajMontant", "MAJ_MONTANT"},
    {"SpDesaffecterRglt", "DESAFFECTER_RGLT"},
};

} // namespace

const DefProcedureMd* DefinitionProcedureMd(const QString& composant) {
    static const QHash<QString, const DefProcedureMd*> index = [] {
        QHash<QString, const DefProcedureMd*> h;
        for (const auto& d : kProceduresMd)
            h.insert(QString::fromLatin1(d.composant), &d);
        return h;
    }();
    return index.value(composant, nullptr);
}

QString ProcedureComposantMd(const QString& composant) {
    const DefProcedureMd* def = DefinitionProcedureMd(composant);
    return def ? QString::fromLatin1(def->procedure) : QString();
}

QStringList ProceduresComposantMd(const DefProcedureMd& def) {
    QStringList l{QString::fromLatin1(def.procedure)};
    if (def.autres)
        l << QString::fromLatin1(def.autres).split(QLatin1Char(';'));
    return l;
}

QStringList NomsComposantsSpMd() {
    QStringList l;
    for (const auto& d : kProceduresMd)
        l << QString::fromLatin1(d.composant);
    return l;
}

namespace {
double mdSortie(TSStoredProc& sp, const char* nom) {
    return sp.ParamByName(QString::fromLatin1(nom)).AsFloat();
}
// Amounts the wrappers give rounded to the cent.
double mdSortieArrondie(TSStoredProc& sp, const char* nom) {
    return arrondi(mdSortie(sp, nom), 2);
}
int mdSortieEntier(TSStoredProc& sp, const char* nom) {
    return sp.ParamByName(QString::fromLatin1(nom)).AsInteger();
}
bool mdSortieVrai(TSStoredProc& sp, const char* nom) {
    return sp.ParamByName(QString::fromLatin1(nom)).AsString() == QLatin1String("T");
}
} // namespace

double TMdBaseFactDev::Calcul_CA_Init(const QDate& debut, const QDate& fin) {
    auto& sp = Executer(QStringLiteral("SpCalculInitCA"),
                        {{"DATE_DEB", debut}, {"DATE_FIN", fin}, {"ENTITE_RAISOC", RaisonSocialeMd()}});
    return mdSortie(sp, "MNT_CA_INIT_BIENS") + mdSortie(sp, "MNT_CA_INIT_SERV");
}

double TMdBaseFactDev::Calcul_CA_Init_Dep(const QDate& debut, const QDate& fin) {
    auto& sp = Executer(QStringLiteral("SpCalculInitCADep"), {{"DATE_DEB", debut}, {"DATE_FIN", fin}});
    return mdSortie(sp, "MNT_CA_INIT_DEP");
}

PointsFidFAReglee TMdBaseFactDev::Calcul_Points_Fid_FA_Reglee(const QString& cliCode, const QString& dfNum) {
    auto& sp = Executer(QStringLiteral("SpCalculFIDFA"), {{"CLI_CODE", cliCode}, {"DF_NUM", dfNum}});
    PointsFidFAReglee r;
    r.pointsAcquis = mdSortieEntier(sp, "POINTS_ACQUIS");
    r.pointsFa = mdSortieEntier(sp, "POINTS_FA");
    r.total = r.pointsAcquis + r.pointsFa;
    return r;
}

TSStoredProc& TMdBaseFactDev::calculPointsFid(const QString& cliCode, const QString& dfNum) {
    std::vector<EntreeProcedureMd> entrees{{"CLI_CODE", cliCode}, {"DF_NUM", dfNum}};
    // The number of invoices of rule 2 when it is active, else no limit under rule 1, else unset.
    const TParamFidelite* f = ParamFid;
    if (f->FidActif2())
        entrees.emplace_back("NOMBRE_LIMIT", f->FidNbFactures2());
    else if (f->FidActif1())
        entrees.emplace_back("NOMBRE_LIMIT", 9999);
    return executer(Sp(QStringLiteral("SpCalculFID")), entrees);
}

int TMdBaseFactDev::NbPointsDroits(const QString& cliCode, const QString& dfNum) {
    auto& sp = calculPointsFid(cliCode, dfNum);
    if (mdSortieEntier(sp, "NB_FACTURES_TOTAL") < 1)
        return 0;
    return mdSortieEntier(sp, "NB_POINTS_DROITS");
}

int TMdBaseFactDev::NbFacturesDroits(const QString& cliCode, const QString& dfNum) {
    return mdSortieEntier(calculPointsFid(cliCode, dfNum), "NB_FACTURES_DROITS");
}

double TMdBaseFactDev::Calcul_Remise(const QString& dfNum, const QString& dfType) {
    auto& sp = Executer(QStringLiteral("SpCalculRemiseLigne"), {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}});
    return mdSortieArrondie(sp, "MONTANT_REM");
}

double TMdBaseFactDev::Calcul_Remise_Contrat(const QString& dfNumCo) {
    auto& sp = Executer(QStringLiteral("SpCalculRemiseLigneCO"), {{"DF_NUM_CO", dfNumCo}});
    return mdSortieArrondie(sp, "MONTANT_REM");
}

double TMdBaseFactDev::Stock_Rech_BdC(const QString& dfNum, const QString& artCode) {
    auto& sp = Executer(QStringLiteral("SpStockRechBdc"), {{"DF_NUM", dfNum}, {"ART_CODE", artCode}});
    return mdSortieArrondie(sp, "RECEPTION");
}

bool TMdBaseFactDev::Rech_Fact_Debours_Acpt(const QString& numFact) {
    return mdSortieVrai(Executer(QStringLiteral("SpRechFactDeboursAcpt"), {{"NUM_FACT", numFact}}),
                        "RESULTAT");
}

bool TMdBaseFactDev::Rech_Fact_Debours(const QString& numFact) {
    return mdSortieVrai(Executer(QStringLiteral("SpRechFactDebours"), {{"NUM_FACT", numFact}}), "RESULTAT");
}

double TMdBaseFactDev::Calcul_Montant_HT_BdC(const QString& dfNum, const QString& dfType) {
    return mdSortieArrondie(
        Executer(QStringLiteral("SpMontantHT_BDC"), {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}}), "MONTANT_HT");
}

double TMdBaseFactDev::Calcul_Montant_Contrat_Hors_Rem(const QString& dfNumCo) {
    return mdSortieArrondie(Executer(QStringLiteral("SpMontantHTHorsRemCO"), {{"DF_NUM_CO", dfNumCo}}),
                            "MONTANT");
}

double TMdBaseFactDev::Calcul_Montant_Fact_Hors_Rem(const QString& dfNum, const QString& dfType) {
    return mdSortieArrondie(
        Executer(QStringLiteral("SpMontantHTHorsRem"), {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}}), "MONTANT");
}

double TMdBaseFactDev::Calcul_Montant_HT(const QString& dfNum, const QString& dfType) {
    return mdSortieArrondie(Executer(QStringLiteral("SpMontantHT"), {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}}),
                            "MONTANT_HT");
}

double TMdBaseFactDev::Calcul_Montant_HT_Contrat(const QString& dfNumCo) {
    return mdSortieArrondie(Executer(QStringLiteral("SpMontantHTContrat"), {{"DF_NUM_CO", dfNumCo}}),
                            "MONTANT_HT");
}

double TMdBaseFactDev::Mnt_Avoir_Client(const QString& cliCode, const QString& numFact) {
    return mdSortie(Executer(QStringLiteral("SpAvoirClient"), {{"CLI_CODE", cliCode}, {"NUM_FACT", numFact}}),
                    "MONTANT");
}

int TMdBaseFactDev::Clot_Exe_Rech_Fact_NV(int exercice) {
    return mdSortieEntier(Executer(QStringLiteral("SpCotExeRechFactNV"), {{"EXERCICE", exercice}}), "X");
}

int TMdBaseFactDev::Clot_Exe_Fact_NR(int exercice) {
    return mdSortieEntier(Executer(QStringLiteral("SpClotExeFactNR"), {{"EXERCICE", exercice}}), "X");
}

void TMdBaseFactDev::Coherence_Facture() {
    Executer(QStringLiteral("SPCoherenceFacture"));
}

void TMdBaseFactDev::Coherence_Contrat() {
    Executer(QStringLiteral("SpCoherenceContrat"));
}

int TMdBaseFactDev::Rech_Nb_Devis_Fact(const QString& numDevis) {
    return mdSortieEntier(Executer(QStringLiteral("SPNbDevisPourFacture"), {{"NUM_DEVIS", numDevis}}), "X");
}

void TMdBaseFactDev::Dupli_Devis(const QString& numDevis, const QString& numFact, int exercice) {
    Executer(QStringLiteral("SpDupliDevis"),
             {{"NUM_DEVIS", numDevis}, {"NUM_FACT", numFact}, {"EXERCICE", exercice}});
}

void TMdBaseFactDev::Dupli_Devis_BdC(const QString& numDevis, const QString& numBdc, int exercice) {
    Executer(QStringLiteral("SpDupliDevisBdC"),
             {{"NUM_DEVIS", numDevis}, {"NUM_BDC", numBdc}, {"EXERCICE", exercice}});
}

int TMdBaseFactDev::Num_Tache() {
    return mdSortieEntier(Executer(QStringLiteral("SpNumTache")), "X");
}
int TMdBaseFactDev::ID_Suivi() {
    return mdSortieEntier(Executer(QStringLiteral("SpIdSuivi")), "X");
}
int TMdBaseFactDev::ID_Lien_Dev_Fact() {
    return mdSortieEntier(Executer(QStringLiteral("SP_IdLienDevFact")), "X");
}
int TMdBaseFactDev::ID_Lien_Dev_BdC() {
    return mdSortieEntier(Executer(QStringLiteral("Sp_IdLienDevBdC")), "X");
}
int TMdBaseFactDev::ID_Achat() {
    return mdSortieEntier(Executer(QStringLiteral("SpIdAchat"), {{"ID_EXERCICE", WExercice}}), "X");
}
int TMdBaseFactDev::ID_Recette() {
    return mdSortieEntier(Executer(QStringLiteral("SpIdRecette"), {{"ID_EXERCICE", WExercice}}), "X");
}
int TMdBaseFactDev::ID_Rec_Enca(int idRecette) {
    return mdSortieEntier(
        Executer(QStringLiteral("SPIdRec_Order"), {{"ID_EXERCICE", WExercice}, {"ID_RECETTE", idRecette}}),
        "Y");
}

PertesGains TMdBaseFactDev::Mnt_Perte_Gains(const QString& numFact) {
    auto& sp =
        Executer(QStringLiteral("SpMnt_Perte_Gains"), {{"EXERCICE", WExercice}, {"NUM_FACT", numFact}});
    return {mdSortie(sp, "MNT_PERTE"), mdSortie(sp, "MNT_GAIN")};
}

FraisPortDossier TMdBaseFactDev::Rec_FDP_FDD(const QString& numFact) {
    auto& sp = Executer(QStringLiteral("Sp_Rec_FDP_FDD"), {{"NUM_FACT", numFact}});
    return {mdSortie(sp, "MNT_FDP"), mdSortie(sp, "MNT_FDD")};
}

double TMdBaseFactDev::Mnt_Avoir_Remb(const QString& numFact) {
    return mdSortieArrondie(Executer(QStringLiteral("SpMntRembFac"), {{"NUM_FACT", numFact}}), "MONTANT");
}

QString TMdBaseFactDev::Mdp_Client(const QString& cliCode) {
    return Executer(QStringLiteral("SpMdpClient"), {{"CLI_CODE", cliCode}})
        .ParamByName(QStringLiteral("X"))
        .AsString();
}

double TMdBaseFactDev::Calcul_Montant_Fact(const QString& dfNum, const QString& dfType) {
    return mdSortie(Executer(QStringLiteral("SpMntFact"), {{"DF_NUM", dfNum}, {"DF_TYPE", dfType}}),
                    "MONTANT");
}

double TMdBaseFactDev::Calcul_Montant_Regle(const QString& dfNum) {
    return mdSortie(Executer(QStringLiteral("SpMntRegle"), {{"DF_NUM", dfNum}}), "MONTANT");
}

double TMdBaseFactDev::Mnt_Regle_Edt_HAcpt(const QString& numFact) {
    return mdSortie(Executer(QStringLiteral("SpMntRegleHorsAcpte"), {{"NUM_FACT", numFact}}), "MONTANT");
}

double TMdBaseFactDev::Mnt_Regle_Acpte_Edt(const QString& numFact) {
    return mdSortie(
        Executer(QStringLiteral("Sp_Mnt_Acpt_Rglt_Edt"), {{"EXERCICE", WExercice}, {"NUM_FACT", numFact}}),
        "ACOMPTE");
}

bool TMdBaseFactDev::Supp_Avoir(const QString& numFact) {
    return mdSortieVrai(Executer(QStringLiteral("SpSuppAvoir"), {{"NUM_FACT", numFact}}), "SUPP_POSSIBLE");
}

void TMdBaseFactDev::Mise_A_Jour_Devis(const QString& numDevis, bool facture) {
    Executer(QStringLiteral("SPMiseAJourDevis"),
             {{"NUM_DEVIS", numDevis}, {"FACTURE", facture ? QStringLiteral("T") : QStringLiteral("F")}});
}

void TMdBaseFactDev::Purge_Tmp_TB() {
    Executer(QStringLiteral("SpPurgeTmpTB"));
}
