#pragma once
#include "platform/context/ApplicationContext.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class TMarqueOuverture;
class TSDataBase;
class TSQuery;
class TSStoredProc;
class TClientDataSet;
class TDataSet;
class TDataSource;
namespace Bdd {
struct CALCUL_POINTS_FID_Sorties;
}

// Results of the stored-procedure calls that give several values.
struct PointsFidFAReglee {
    int pointsAcquis = 0;
    int pointsFa = 0;
    int total = 0; // their sum
};
struct PertesGains {
    double mntPerte = 0;
    double mntGain = 0;
};
struct FraisPortDossier {
    double mntFdp = 0; // carriage
    double mntFdd = 0; // file fees
};
// A discount type ("A", "M", "P") and its value.
struct RemiseMd {
    QString type;
    double valeur = 0;
};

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

    // The shared query of that name (QrFacture, TblClient…), created on first use from its
    // definition in the module's domain files (MBaseFactDevDocuments.cpp…). An unknown name is a
    // database error.
    TSQuery& Requete(const QString& nom);
    // The in-memory dataset of that name (CdsLigFact…), created empty on first use with its data
    // source (DsLigFact).
    TClientDataSet& Cds(const QString& nom);
    // The data source the module gives a dataset: each in-memory dataset's, and DsTypeArt for
    // QrTypeArt.
    TDataSource& DataSourceOf(TDataSet& ds);
    // The designed text of a shared query, with its "%s" slots, that the users who fill the
    // slots start from (the query itself opens with its slots empty).
    static QString TexteConcu(const QString& nomRequete);

    // The stored-procedure component of that name, pointed at its procedure (the component table
    // of MBaseFactDevProcedures.cpp names it), for a control or a report that reads a procedure
    // as a dataset. A call runs its procedure through the typed call (db/procedures/<Family>.h).
    TSStoredProc& Sp(const QString& composant);
    // A component whose procedure each caller chooses (SpMntPaye), pointed at one of its
    // procedures; any other procedure, or a component that runs one only, is a database error.
    TSStoredProc& Sp(const QString& composant, const QString& procedure);

    // Wrappers of the stored procedures.
    double Calcul_CA_Init(const QDate& debut, const QDate& fin);
    double Calcul_CA_Init_Dep(const QDate& debut, const QDate& fin);
    PointsFidFAReglee Calcul_Points_Fid_FA_Reglee(const QString& cliCode, const QString& dfNum);
    int NbPointsDroits(const QString& cliCode, const QString& dfNum);
    // CALCUL_POINTS_FID for a client and a document, with the limit of the active rule.
    static Bdd::CALCUL_POINTS_FID_Sorties Calcul_Points_Fid(const QString& cliCode, const QString& dfNum);
    // The invoices that count at most for the points held (NOMBRE_LIMIT), under the active rule.
    static std::optional<int> LimiteFacturesFidelite();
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
    int ID_Recette();
    int ID_Rec_Enca(int idRecette);
    PertesGains Mnt_Perte_Gains(const QString& numFact);
    FraisPortDossier Rec_FDP_FDD(const QString& numFact);
    double Mnt_Avoir_Remb(const QString& numFact);
    QString Mdp_Client(const QString& cliCode);
    double Calcul_Montant_Fact(const QString& dfNum, const QString& dfType);
    double Calcul_Montant_Regle(const QString& dfNum);
    double Mnt_Regle_Edt_HAcpt(const QString& numFact);
    double Mnt_Regle_Acpte_Edt(const QString& numFact);
    bool Supp_Avoir(const QString& numFact);
    void Mise_A_Jour_Devis(const QString& numDevis, bool facture);
    void Purge_Tmp_TB();

    // Loyalty and discounts.
    bool ClientFidelite(const QString& cliCode, const QString& flag, const QString& codeCiv);
    // The amounts of the document being worked on, whose lines total (HT, after the lines' own
    // discounts) the caller gives; the rules are those of MontantsDocument.h. An empty fee flag
    // ("T" the fees are discounted too, "F" they are not) takes the general setting.
    // The global discount R.
    double CalculMontantRemise(double totalLignes, const QString& typeRemise, const QString& fraisDossierFlag,
                               const QString& fraisPortFlag, double escompte, double fraisPort,
                               double fraisDossier, double valeurRemise);
    // The loyalty discount recorded on a paid document: its type and value on the loyalty base;
    // 0 without an active rule.
    double CalculRemiseFidelite(double totalLignes, const QString& typeRemiseDoc,
                                const QString& typeRemiseFid, double valeurFid, double escompte,
                                double fraisPort, double fraisDossier, double valeurRemiseDoc,
                                const QString& fraisDossierFlag = QString(),
                                const QString& fraisPortFlag = QString());
    // The reward of the first active rule on an unpaid document, for a client in the programme.
    double CalculMontantFidelite(const QString& cliCode, double totalLignes, const QString& typeRemiseDoc,
                                 double escompte, double fraisPort, double fraisDossier,
                                 double valeurRemiseDoc, const QString& fraisDossierFlag = QString(),
                                 const QString& fraisPortFlag = QString());
    // The document's own discount combined with the active rule's reward; nothing for a document
    // discount type other than "A", "M" and "P" under an active rule (the caller keeps its own).
    std::optional<RemiseMd> RemiseFidelite(const QString& cliCode, const QString& dfNum,
                                           const QString& typeRemiseDoc, double valeurRemiseDoc,
                                           const QString& dfType);
    // Its outputs stay as the caller had them on the paths that decide nothing about them (a
    // discount, or the document's points), and the net amount of rule 1 reads the discount as it
    // then stands: so they are in-out.
    void CalculPointsFidelite(const QString& cliCode, const QString& dfNum, double montant,
                              const QString& typeRemiseDoc, double valeurRemiseDoc, const QString& dfType,
                              QString& typeRemise, double& valeurRemise, bool& acquis, int& pointsDocument,
                              int& pointsDetenus);
    // The points a document of that net amount brings under rule 1 (nbPoints per montant),
    // rounded to the nearest integer (a half away from zero, as arrondi) or truncated.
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
    // The next number of a type (FA, DV, BC, AV, AA, AC, CO, CF) for a date, the numbers enAttente
    // (given in the caller's pending rows) counted as taken; nothing, and no message, when it
    // cannot be computed (a number of the pattern whose counter is not an integer): the caller
    // tells MessageNumeroImpossible and asks for the number by hand.
    std::optional<QString> NumeroSuivantType(const QString& type, const QDate& dateDoc,
                                             const QStringList& enAttente = {});
    static QString MessageNumeroImpossible(const QString& type);
    // The next free client code; dejaPris: codes met taken though not seen in the table yet (a
    // client not committed on another workstation).
    QString NouveauCodeClient(const QStringList& dejaPris = {});
    QString NouveauCodeIntervenant();

    // The lines of one document (LIGNE_DF of its number and type) into CdsLigFact as the layouts
    // print them, each with its amounts after its own discount: the set is made with its indexes
    // "Ligne" (DF_NB_LIG) and "Biens" (TYP_ART, DF_NB_LIG) when they are missing, and emptied
    // first. The current index stays: the layouts' chooser makes its own current.
    void ChargerLignesEdition(const QString& dfNum, const QString& dfType);
    // A contract's lines (LIGNE_CO) into CdsLigFact, as a layout prints them.
    void ChargerLignesContratEdition(const QString& dfNumCo);

    // Enables the save and cancel buttons while the data source's dataset is being edited.
    static void EtatBoutons(TDataSource& source, QObject* boutonEnregistrer, QObject* boutonAnnuler);

    // Whether the window that allocates waiting payments is open (the allocated-amount check of
    // CdsRgltRecette applies only then).
    bool FenetreRgltAAffecterOuverte = false;

    // The lines total of the supplier order being worked on, after the lines' own discounts: kept
    // by the order's module as its lines change, read by its payment's checks and its layout.
    double FTotalLignes = 0;

private:
    TSStoredProc& procedure(const QString& composant);
    TSDataBase& baseImport(const QString& composant, const QString& nomBase);
    TDataSource& creerSource(const QString& nom, TDataSet& ds);
    std::optional<QString> numeroSuivant(const QString& colonneModele, const QString& table,
                                         const QString& colonneNumero, const QString& condition,
                                         const QDate& dateDoc, const QStringList& enAttente);
    QString prochainNumero(const QString& colonneModele, const QString& table, const QString& colonneNumero,
                           const QString& condition, const QDate& dateDoc, const QString& messageErreur);

    // This process's mark on the local database, removed once the connection is closed.
    std::unique_ptr<TMarqueOuverture> marque_;
    std::unique_ptr<TSDataBase> dbFactDev_;
    QHash<QString, QObject*> composants_;
    QHash<const TDataSet*, TDataSource*> sources_;
};

// The one instance, created by the start-up sequence; a member of the application context.
inline TMdBaseFactDev*& MdBaseFactDev = AppContext.commun.MdBaseFactDev;

// Globals of the program shared with the start-up sequence and the period choice (members of the
// application context).
inline int& WExercice =
    AppContext.livres.WExercice; // current fiscal year (ID of EXERCICES), 0 when none is chosen
inline QDate& WDtDebEx = AppContext.livres.WDtDebEx;   // its start
inline QDate& WDtFinEx = AppContext.livres.WDtFinEx;   // its end
inline QString& WTypeDoc = AppContext.commun.WTypeDoc; // current document type, set by the document openers
inline bool& WArretAppli = AppContext.commun.WArretAppli; // the start-up must stop
// What the print actions hand the layouts (the reminder print of the document list sets one of
// the three reminder flags and clears them after the output).
inline bool& WDuplicata = AppContext.impression.WDuplicata;
inline bool& WPremiereRelance = AppContext.impression.WPremiereRelance;
inline bool& WSecondeRelance = AppContext.impression.WSecondeRelance;
inline bool& WDerniereRelance = AppContext.impression.WDerniereRelance;
inline int& WNbPages = AppContext.impression.WNbPages; // page count of the last counting preparation

// The refusal of a credit-note use above what is left to refund on the client's credit notes.
QString MessageAvoirSuperieurRestant();
