#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <QObject>
#include <QString>

class TDataSet;
class TField;
class TSDataSource;
class TSQuery;

// The steps of the first-run wizard, by the names of their pages (the refused checks name the
// page they keep the user on).
inline const QString kEtape1 = QStringLiteral("TFrmParamEcran1");
inline const QString kEtape2 = QStringLiteral("TFrmParam_Ecran_1bis");
inline const QString kEtape3 = QStringLiteral("TFrmParamEcran2");
inline const QString kEtape4 = QStringLiteral("TFrmParamEcran4");
inline const QString kEtape6 = QStringLiteral("TFrmParamEcran6");

// What the start-date check of the company record does to the step-2 window: it reads the
// activity choice and switches the SSI controls (the box, and the year with its label).
class IEtapeUrssaf {
public:
    virtual ~IEtapeUrssaf() = default;
    virtual bool ProfessionLiberale() const = 0;
    virtual void ActiverSSI(bool caseSsi, bool annee) = 0;
};

// The unbound controls of step 2 that its checks read.
struct EtatEtapeUrssaf {
    CasesActivite cases; // CbxRSIBiens, CbxRSIServ, CbxRSIAL, CbxCIPAVBiens, CbxCIPAVAL, CbxEntDOM
    int periode = -1;    // RgPeriode: 0 quarterly, 1 monthly, -1 none
};

// The unbound controls of step 4 that its checks read.
struct EtatEtapeOptions {
    int rgPrefCli = -1;      // RgPrefCli: 5, 6 or 7 characters (0, 1, 2), -1 none
    bool motDePasse = false; // CbxAppMdp
    QString nouveau, confirmation;
};

// The data module of the first-run wizard: the company record and the first settings of a new
// installation, every one with cached updates, nothing written before the save of step 4. A
// table already holding a row keeps it (the wizard edits it); an empty one gets a new row with
// the defaults of a new installation. Destroyed unsaved (the wizard left), it drops its changes
// and the contribution profile's pending work with them.
class TMdParamEcran : public QObject {
    Q_OBJECT
public:
    explicit TMdParamEcran(QObject* parent = nullptr);
    ~TMdParamEcran() override;

    TSQuery* TblEntreprise;
    TSQuery* QrPrefixe;
    TSQuery* QrParamGene;
    TSQuery* QrServPers;
    TSQuery* QrExercice;
    TSQuery* TblParam_Edt;
    TSQuery* QrParamTailleLogo;
    TSQuery* QrParamMEP;
    TSQuery* QrParamImp;
    TSQuery* QrAccre;
    TSQuery* QrPeriode;
    TSQuery* QrRechCP;      // postcodes starting with :CODE_POSTAL
    TSQuery* QrListeVille;  // towns starting with :VILLE, or of the postcodes starting with :CODE_POSTAL
    TSQuery* QrCodePostaux; // postcodes of the towns starting with :VILLE
    TSQuery* QrTestCodeNAF; // the CODE_NAF row of :CODE
    TSDataSource* DsEntreprise;
    TSDataSource* DsPrefixe;
    TSDataSource* DsParamGene;
    TSDataSource* DsServPers;
    TSDataSource* DsParam_Edt;
    TSDataSource* DsParamTailleLogo;
    TSDataSource* DsListeVille;
    TSDataSource* DsCodePostaux;

    void SetEtapeUrssaf(IEtapeUrssaf* etape) { etapeUrssaf_ = etape; }

    // Step 1's creation: the company, numbering, general and personal-services records.
    void Ouvrir();
    // Step 1 passed: the print settings posted into the cache, the page layout read, the logo
    // size opened (a new row when the table is empty).
    void OuvrirEditions();

    // The postcode and town look-ups of step 1: the rows whose column starts with the text in
    // upper case, escaped (LIKE-free prefix match).
    int ChercherCodePostal(const QString& cp);
    int ChercherVille(const QString& ville);

    // The checks of each step; a passed check may have written the record (the activity code,
    // the sealed secret, the password's digest).
    Controle ControleEtape1();
    Controle ControleEtape2(const EtatEtapeUrssaf& etat);
    Controle ControleEtape3(const QString& secretSaisi);
    Controle ControleEtape4(const EtatEtapeOptions& etat);

    // The first fiscal year of the set-up: from 1 January of the year of `aujourdhui`, or from
    // the start of the activity when later, to 31 December of the year it starts in.
    static std::pair<QDate, QDate> PremierExercice(const QDate& aujourdhui, const QDate& debutActivite);

    // Step 4's "Terminer" once its checks passed: the first fiscal year (periode as step 2's
    // RgPeriode), then every record, the contribution profile, the VAT thresholds and the
    // loyalty row in one transaction, then the settings objects read again from what was saved.
    // False when it failed: its message shown, nothing written, every change still pending for
    // another try.
    bool Enregistrer(int periode);
    bool Enregistre() const { return enregistre_; }

    // Handlers of the company record.
    void TblEntrepriseNewRecord(TDataSet& ds);
    void QrPrefixeNewRecord(TDataSet& ds);
    void QrParamGeneNewRecord(TDataSet& ds);
    void QrServPersNewRecord(TDataSet& ds);
    void TblParam_EdtNewRecord(TDataSet& ds);
    void QrParamTailleLogoNewRecord(TDataSet& ds);
    void QrExerciceNewRecord(TDataSet& ds);
    void QrParamMEPNewRecord(TDataSet& ds);
    void QrParamImpNewRecord(TDataSet& ds);
    void TblEntrepriseENT_CPValidate(TField& champ);
    void TblEntrepriseDT_DEBUT_ACTValidate(TField& champ);

private:
    QList<TDataSet*> datasetsEnregistres() const;
    void rafraichirObjets();
    void mettreEnEdition(TDataSet& ds);

    IEtapeUrssaf* etapeUrssaf_ = nullptr;
    bool exerciceAjoute_ = false;
    bool enregistre_ = false;
};

// Opens a dataset and puts its first row in edit, or a new row when the table is empty.
void OuvrirEnEdition(TDataSet& ds);
