#pragma once
#include "platform/context/ApplicationContext.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

class TSDataBase;
class TSQuery;
class TSStoredProc;
class TClientDataSet;
class TDataSource;

// clang-format off
// The shared queries of the central data module, created on first use. Each name is the
// component's name; its text and, for the cached ones, the table its update object writes are
// in the module's query table.
#define BRV_MD_REQUETES(X) \
    X(QrExercice) X(QrRechExercice) X(QrEXInitCA) X(QrEntreprise) \
    X(QrParamGene) X(QrParamGeneSR) X(QrParamGeneAppli) X(QrPrefixe) \
    X(QrPrefixe2) X(QrRechPref) X(QrImpression) X(TblParamMessagerie) \
    X(QrLanguage) X(QrRechLangue) X(QrRechParamSP) X(QrEntite) \
    X(QrListeEntites) X(QrRechEntites) X(QrTypeArt) X(QrLiens) \
    X(QrRechIndexSiteWeb) X(QrFacture) X(QrFactureAss) X(QrFactureAV) \
    X(QrFactureAC) X(QrFactureAC2) X(QrFactureOpt) X(QrLigneDF) \
    X(QrTaxeSejour) X(QrTaxeSejourAV) X(QrFactures) X(QrFacturesDV) \
    X(QrFactValid) X(QrFactValidAcpt) X(QrListeDevis) X(QrListeBdC) \
    X(QrRechFacture) X(QrRechRemise) X(QrRechEscompte) X(QrRechRem) \
    X(QrRechUnite) X(QrRechRensArtDF) X(QrRechRensArtCF) X(QrRechServPers) \
    X(QrRechAcompte) X(QrRechLienDevFact) X(QrRechLienDevBdC) X(QrRelance) \
    X(QrTypePaiementFact) X(QrTypePaiementFActAC) X(QrTypePaiementCli) X(TblFactures) \
    X(TblClient) X(QrClient) X(QrRechClient) X(QrRechClientAdr) \
    X(QrRechClientAdrSiege) X(TblContactCli) X(QrCliAvoir) X(QrCliAvoir_2) \
    X(QrClientProspect) X(QrRechNbClient) X(TblRechPrgFid) X(QrRechCatJur) \
    X(QrFournisseur) X(QrFouAdr) X(QrRechNbIntervenant) X(QrRechNbFact) \
    X(QrNewRecette) X(QrRecetteEcart) X(QrRecette) X(QrDeValidRec) \
    X(QrRgltRecette) X(QrRechRgltNAff) X(QrNewAchat) X(TblAchat) \
    X(QrAchats) X(QrTotalAchat) X(QrERecette) X(QrTotalRecette) \
    X(QrBanque) X(QrBanqueEdt_2) X(QrBanqueEdt) X(QrCptBqe) \
    X(QrPaiement) X(QrRechCommission) X(QrControleCoherence) X(TblBdc) \
    X(QrLigBdcFour) X(TblBdcLIV) X(QrArtPU) X(QrRechUniteCF) \
    X(QrRechRemCF) X(TblEcheancier) X(TblContrats_Facture) X(QrRechContrat) \
    X(QrRechDateFactContrat) X(QrRechTypeContrat) X(QrPeriodiciteCONTRAT) X(QrRechRensArtCO) \
    X(QrRechUniteCO) X(QrRechRemCO) X(QrPeriode) X(QrPeriode2) \
    X(QrPeriodes) X(QrValeurCA) X(QrContFormPro) X(QrAccre) \
    X(QrSeuilsTVA) X(QrRetraite) X(QrRgltCharges) X(QrRechRgltChrg) \
    X(TblInitCA) X(QrCalcCA) X(QrTopClients) X(QrTopVentes) \
    X(QrTopEcheance) X(QrNbClient) X(QrNbClients) X(QrNbArticles) \
    X(QrNbProduits) X(QrNbPrestations) X(QrNbDevis) X(QrNbBdC) \
    X(QrNbFactures) X(QrNotes) X(QrClientNote) X(QrAlerteStock) \
    X(QrAlerteStock2) X(QrRechStock) X(QrFidClient) X(QrFidClientTemp) \
    X(QrRechCA) X(QrRechCA2016) X(QrRechCA2017) X(QrRechCA2018) \
    X(QrRechCA2019) X(QrRechCA2020) X(QrRechCA2021) X(QrRechCA2022) \
    X(QrRechCA2023) X(QrSeuilExercice) X(TblResto) X(QrFicRestoSupp) \
    X(QrImprimante)

// The in-memory datasets of the module, each with its data source Ds<name without Cds>.
#define BRV_MD_CDS(X) \
    X(CdsLigFact) X(CdsFactures) X(CdsFacturesDV) X(CdsFacturesDVFAImp) \
    X(CdsListeDevis) X(CdsFactValid) X(CdsAvoir) X(CdsRecette) \
    X(CdsRgltRecette) X(CdsTaxeSejour) X(CdsClientAttestation) X(CdsImpSelNote) \
    X(CdsLigContrat) X(CdsSauvegarde) X(CdsMaRetraite) X(CdsTablBord)
// clang-format on

// The main program's central data module: the connection DbFactDev, the shared queries and
// in-memory datasets, the stored-procedure calls and the small operations that wrap them.
class TMdBaseFactDev : public QObject {
    Q_OBJECT
public:
    // Opens DbFactDev at the configured database location. A failure shows the connection
    // message (or, when a server's sealed password cannot be read, the secret's own message),
    // sets the start-up's stop flag and ends with a silent abort.
    explicit TMdBaseFactDev(QObject* parent = nullptr);
    ~TMdBaseFactDev() override;

    TSDataBase& DbFactDev() const { return *dbFactDev_; }
    // The connections to an older edition's database that the import uses ("brvmev.gdb" and
    // "brvmea.gdb"), not principal; created on first use and never opened here.
    TSDataBase& DbBrvMEV();
    TSDataBase& DbBrvMEA();

    // Net total excluding VAT of the document being worked on; set by whoever computes document
    // totals before the discount and loyalty operations, which read it.
    double MontantHTDocument = 0;

#define BRV_MD_DECL_REQUETE(nom) TSQuery& nom();
    BRV_MD_REQUETES(BRV_MD_DECL_REQUETE)
#undef BRV_MD_DECL_REQUETE
#define BRV_MD_DECL_CDS(nom) TClientDataSet& nom();
    BRV_MD_CDS(BRV_MD_DECL_CDS)
#undef BRV_MD_DECL_CDS
    // The data source of an in-memory dataset ("DsLigFact" for CdsLigFact).
    TDataSource& DataSourceOf(TClientDataSet& cds);
    TDataSource& DsTypeArt();
    // The designed text of a shared query, with its "%s" slots, that the users who fill the
    // slots start from (the query itself opens with its slots empty).
    static QString TexteConcu(const QString& nomRequete);

    // The stored-procedure component of that name, pointed at the procedure: every call names
    // its procedure, so a component shared by two operations never runs the other's.
    TSStoredProc& Sp(const QString& composant, const QString& procedure);
    // The stored-procedure component of that name, pointed at the procedure it was designed for.
    TSStoredProc& Sp(const QString& composant);
    // Unprepare, prepare, set the inputs by name, execute; the component keeps the outputs.
    TSStoredProc& Executer(const QString& composant, const QString& procedure,
                           std::initializer_list<std::pair<const char*, QVariant>> entrees);

    // Wrappers of the stored procedures.
    double Calcul_CA_Init(const QDate& debut, const QDate& fin);
    double Calcul_CA_Init_Dep(const QDate& debut, const QDate& fin);
    void Calcul_Points_Fid_FA_Reglee(const QString& cliCode, const QString& dfNum, int& pointsAcquis,
                                     int& pointsFa, int& total);
    int NbPointsDroits(const QString& cliCode, const QString& dfNum);
    int NbFacturesDroits(const QString& cliCode, const QString& dfNum);
    double Calcul_Remise(const QString& dfNum, const QString& dfType);
    double Calcul_Remise_Contrat(const QString& dfNumCo);
    double Stock_Rech_BdC(const QString& dfNum, const QString& artCode);
    bool Rech_Fact_Debours_Acpt(const QString& numFact);
    bool Rech_Fact_Debours(const QString& numFact);
    double Calcul_Montant_HT_BdC(const QString& dfNum, const QString& dfType);
    double Calcul_Montant_Contrat_Hors_Rem(const QString& dfNumCo);
    double Calcul_Montant_Fact_Hors_Rem(const QString& dfNum, const QString& dfType);
    double Calcul_Montant_HT(const QString& dfNum, const QString& dfType);
    double Calcul_Montant_HT_Contrat(const QString& dfNumCo);
    double Mnt_Avoir_Client(const QString& cliCode, const QString& numFact);
    int Clot_Exe_Rech_Fact_NV(int exercice);
    int Clot_Exe_Fact_NR(int exercice);
    void Coherence_Facture();
    void Coherence_Contrat();
    int Rech_Nb_Devis_Fact(const QString& numDevis);
    void Dupli_Devis(const QString& numDevis, const QString& numFact, int exercice);
    void Dupli_Devis_BdC(const QString& numDevis, const QString& numBdc, int exercice);
    int Num_Tache();
    int ID_Suivi();
    int ID_Lien_Dev_Fact();
    int ID_Lien_Dev_BdC();
    int ID_Achat();
    void ID_Recette(int& x);
    void ID_Rec_Enca(int idRecette, int& y);
    void Mnt_Perte_Gains(const QString& numFact, double& mntPerte, double& mntGain);
    void Rec_FDP_FDD(const QString& numFact, double& mntFdp, double& mntFdd);
    double Mnt_Avoir_Remb(const QString& numFact);
    void Mdp_Client(const QString& cliCode, QString& x);
    double Calcul_Montant_Fact(const QString& dfNum, const QString& dfType);
    double Calcul_Montant_Regle(const QString& dfNum);
    double Mnt_Regle_Edt_HAcpt(const QString& numFact);
    double Mnt_Regle_Acpte_Edt(const QString& numFact);
    bool Supp_Avoir(const QString& numFact);
    void Mise_A_Jour_Devis(const QString& numDevis, bool facture);
    void Purge_Tmp_TB();

    // Loyalty and discounts.
    bool ClientFidelite(const QString& cliCode, const QString& flag, const QString& codeCiv);
    double CalculMontantRemise(const QString& typeRemise, QString fraisDossierFlag, QString fraisPortFlag,
                               double escompte, double fraisPort, double fraisDossier, double valeurRemise);
    double CalculRemiseFidelite(const QString& typeRemiseDoc, const QString& typeRemiseFid, double valeurFid,
                                double escompte, double fraisPort, double fraisDossier,
                                double valeurRemiseDoc);
    double CalculMontantFidelite(const QString& cliCode, const QString& typeRemiseDoc, double escompte,
                                 double fraisPort, double fraisDossier, double valeurRemiseDoc);
    void RemiseFidelite(const QString& cliCode, const QString& dfNum, const QString& typeRemiseDoc,
                        double valeurRemiseDoc, const QString& dfType, QString& typeRemise,
                        double& valeurRemise);
    void CalculPointsFidelite(const QString& cliCode, const QString& dfNum, double montant,
                              const QString& typeRemiseDoc, double valeurRemiseDoc, const QString& dfType,
                              QString& typeRemise, double& valeurRemise, bool& acquis, int& pointsDocument,
                              int& pointsDetenus);
    // The points a document of that net amount brings under rule 1 (nbPoints per montant),
    // rounded to the nearest integer (a half to the even neighbour) or truncated.
    static int PointsFideliteDocument(int nbPoints, double montant, double net, bool arrondir);
    // Whether the reward is earned: rgCalcul 0 counts this document's points with those held, 1
    // only the points held before it.
    static bool RecompenseFideliteAcquise(int rgCalcul, int detenus, int pointsDocument, int seuil);
    double AvoirDisponible(const QString& utiliseAvoir, const QString& reglee, const QString& dfNum,
                           const QString& cliCode);

    // Next numbers of the document types, and new codes.
    QString Num_Fact(const QString& typeDoc, const QDate& dateDoc);
    QString Num_Fact_AV(const QDate& dateDoc);
    QString Num_Fact_AA(const QDate& dateDoc);
    QString Num_Fact_AC(const QDate& dateDoc);
    QString Num_BdC_Fou(const QDate& dateDoc);
    QString NouveauCodeClient();
    QString NouveauCodeIntervenant();

    // Enables the save and cancel buttons while the data source's dataset is being edited.
    static void EtatBoutons(TDataSource& source, QObject* boutonEnregistrer, QObject* boutonAnnuler);

    // Whether the window that allocates waiting payments is open (the allocated-amount check of
    // CdsRgltRecette applies only then).
    bool FenetreRgltAAffecterOuverte = false;

private:
    TSQuery& requete(const char* nom);
    TClientDataSet& clientDataSet(const char* nom);
    TSStoredProc& procedure(const QString& composant);
    TSDataBase& baseImport(const QString& composant, const QString& nomBase);
    void definirClientDataSet(const QString& nom, TClientDataSet& cds);
    QString prochainNumero(const QString& colonneModele, const QString& table, const QString& colonneNumero,
                           const QString& condition, const QDate& dateDoc, const QString& messageErreur);
    int nombreLimiteFidelite() const;

    std::unique_ptr<TSDataBase> dbFactDev_;
    QHash<QString, QObject*> composants_;
};

// The one instance, created by the start-up sequence; a member of the application context.
inline TMdBaseFactDev*& MdBaseFactDev = AppContext.MdBaseFactDev;

// Globals of the program shared with the start-up sequence and the period choice (members of the
// application context).
inline int& WExercice = AppContext.WExercice; // current fiscal year (ID of EXERCICES), 0 when none is chosen
inline QDate& WDtDebEx = AppContext.WDtDebEx; // its start
inline QDate& WDtFinEx = AppContext.WDtFinEx; // its end
inline QString& WTypeDoc = AppContext.WTypeDoc;    // current document type, set by the document openers
inline bool& WArretAppli = AppContext.WArretAppli; // the start-up must stop
