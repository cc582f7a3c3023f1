#pragma once
#include "catalogue/core/MEcoPart.h"
#include "catalogue/core/ProceduresTarif.h"
#include "common/core/UCommun.h" // NomFichierSur
#include "platform/context/ApplicationContext.h"
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class TClientDataSet;
class TDataSet;
class TField;
class TSDataSource;
class TSQuery;
class TSUpdateSQL;

// Pages of the article editor, by their index in its pager AdvPrincipale.
inline constexpr int kPageArtGeneral = 0;
inline constexpr int kPageArtTarifs = 1;
inline constexpr int kPageArtFournisseur = 2;
inline constexpr int kPageArtStock = 3;
inline constexpr int kPageArtImage = 4;
inline constexpr int kPageArtServPers = 5;
inline constexpr int kPageArtFamille = 6;
// The same pages by name, as a refused check names them (EchecControle::page).
inline const QString kPageGeneral = QStringLiteral("PageGeneral");
inline const QString kPageTarifs = QStringLiteral("PageTarifs");
inline const QString kPageFournisseur = QStringLiteral("PageFournisseur");
inline const QString kPageStock = QStringLiteral("PageStock");
inline const QString kPageImage = QStringLiteral("PageImage");
inline const QString kPageServPers = QStringLiteral("PageServPers");
inline const QString kPageFamille = QStringLiteral("PageFamille");
// The pager index of a page name; -1 for an unknown name.
int IndexPageArticle(const QString& page);

// Component names of the article editor's controls that a refused check focuses.
inline const QString kEdCodeArticle = QStringLiteral("EdCodeArticle");
inline const QString kEdLibCourt = QStringLiteral("EdLibCourt");
inline const QString kCbTypeArt = QStringLiteral("CbTypeArt");
inline const QString kEdPrixAchat = QStringLiteral("EdPrixAchat");
inline const QString kChkServPers = QStringLiteral("ChkServPers");
inline const QString kCbIntervenant = QStringLiteral("CbIntervenant");
inline const QString kRgUniteSAP = QStringLiteral("RgUniteSAP");
inline const QString kEdNbHeuresForfait = QStringLiteral("EdNbHeuresForfait");
inline const QString kEdCodeNature = QStringLiteral("EdCodeNature");
inline const QString kEdCodeActivite = QStringLiteral("EdCodeActivite");
// ... and of the tariff window's.
inline const QString kEdLibTarif = QStringLiteral("EdLibTarif");
inline const QString kEdPrixForfait = QStringLiteral("EdPrixForfait");

// The code of a new article until its first save.
inline const QString kCodeArticleTempo = QStringLiteral("TEMPO_9999");
// The colour of a positive net margin in the tariff window (otherwise red).
inline constexpr unsigned kCouleurMargePositive = 0x4F9D00;

// What the article editor offers the module while it is open (TMdArticles::Editeur set):
// the values it holds outside the record, and the way to take the user to a control.
class TEditeurArticle {
public:
    virtual ~TEditeurArticle() = default;
    // The code typed in the code box (not bound: written into ART_CODE at save).
    virtual QString CodeSaisi() const = 0;
    // The initial quantity typed on the stock page (not bound).
    virtual double QuantiteStockInitiale() const = 0;
    // The personal-services unit the article had when the editor opened (0 when it was none).
    virtual int UniteSAPInitiale() const = 0;
    // Shows the page (a kPage… name) and focuses the control (a component name), either empty
    // to change nothing.
    virtual void MontrerControle(const QString& page, const QString& controle) = 0;
    // The modal result back to none, so that the editor stays open.
    virtual void AnnulerResultatModal() {}
    // The controls follow the record again (scroll, cancel, type, stock flag).
    virtual void ActualiserControles() {}
    // The tariff navigation and buttons follow the tariffs again.
    virtual void ActualiserTarifs() {}
    // The personal-services activity box and its help button enabled or not.
    virtual void ActiverActiviteSAP(bool actif) { (void)actif; }
};

// What the tariff window offers the module while it is open (TMdArticles::FenetreTarif set).
class TFenetreTarif {
public:
    virtual ~TFenetreTarif() = default;
    virtual void FocusControle(const QString& controle) = 0;
    // The flat-price box enabled or not (disabled on a new tariff).
    virtual void ActiverForfait(bool actif) { (void)actif; }
    // The net-margin label and value in green (positive) or red.
    virtual void CouleurMargeNette(bool positive) { (void)positive; }
};

// The article data module: the current article of TblArticles and its tariffs (TblArtTarif),
// the tariff computations through the database's three procedures, the checks before an
// article or a tariff is posted, and the save of the article, its tariffs and its stock
// initialisation row in one transaction (posting TblArticles is the save). Its creator (the
// article list, a line editor that creates an article) owns it and gives it to the windows it
// opens: the editor, the tariff window and the calculator.
class TMdArticles : public QObject {
    Q_OBJECT
public:
    explicit TMdArticles(QObject* parent = nullptr);
    ~TMdArticles() override;

    // --- the article and its tariffs
    // Articles left-joined with their tariffs, one row per article and tariff; the WHERE slot is
    // filled by OuvrirArticles. Cached updates write the article columns to ARTICLES, keyed by the
    // old ART_CODE. MNT_ECO_PART is a look-up on QREcoPart.
    TSQuery* TblArticles;
    TSUpdateSQL* UpdArticles;
    // The tariffs of :ART_CODE by ART_TAR_ID; cached updates keyed by the old ART_CODE, ART_TAR_ID.
    TSQuery* TblArtTarif;
    TSUpdateSQL* UpdArtTarif;
    // The "Initialisation Stock" entries of :ART_CODE, highest ID first; cached updates by ID.
    TSQuery* TblDetailStock;
    TSUpdateSQL* UpdDetailStock;
    // The articles and tariffs of the all-articles report (WHERE slot as TblArticles).
    TSQuery* TblArticlesEdition;
    TSDataSource* DsArticles;
    TSDataSource* DsArtTarif;
    TSDataSource* DsDetailStock;
    TSDataSource* DsArticlesEdition;

    // --- look-ups
    TSQuery* QrTypeArt;           // DIF_LIB of PARAMS for 'TYPE_ART'
    TSQuery* QREcoPart;           // CODE, LIBELLE, MONTANT of ECO_PART
    TSQuery* QrFournisseur;       // FOU_CODE, FOU_RAISOC by code
    TSQuery* QrIntervenant;       // INT_CODE, PRENOM_NOM
    TSQuery* QrUnite;             // CODE, LIBELLE of UNITE by code
    TSQuery* QrFamille;           // FAMILLE by CODE_FAMILLE
    TSQuery* QrSousFamille;       // SOUS_FAMILLE of :CODE_FAMILLE
    TSQuery* QrRechFamille;       // the family :CODE_FAMILLE
    TSQuery* QrRechEcoPart;       // the eco-participation :CODE
    TSQuery* QrTestArticle;       // the article :ART_CODE, if any
    TSQuery* QrSAPRechActivite;   // SAP_ACTIVITES of :CODE_REF_NATURE
    TSQuery* QrSAPRechNature;     // SAP_ACTIVITES of :ACTIVITE
    TSQuery* QrRechParamSP;       // the SERV_PERS settings row
    TSQuery* QrRechInterventions; // INTERVENTIONS of :ART_CODE
    TSDataSource* DsTypeArt;
    TSDataSource* DsEcoPart;
    TSDataSource* DsFournisseur;
    TSDataSource* DsIntervenant;
    TSDataSource* DsUnite;
    TSDataSource* DsFamille;
    TSDataSource* DsSousFamille;

    // --- statistics sets
    TSQuery* QrDetailVente; // ARTICLE_DETAIL of :ART_CODE, invoices and credit notes
    TSQuery* QrArticles;    // every article code
    TSQuery* QrTmpArticles; // TMP_ARTICLES by ART_CODE
    TSQuery* QrLibArticle;  // the short label of :ART_CODE
    TClientDataSet* CdsDetailVente;
    TClientDataSet* CdsArtVentesAnn;
    TClientDataSet* CdsCalculMarge;
    TSDataSource* DsDetailVente;
    TSDataSource* DsArtVentesAnn;
    TSDataSource* DsCalculMarge;

    // --- the windows working on the module, while they are open (null otherwise)
    TEditeurArticle* Editeur = nullptr;
    TFenetreTarif* FenetreTarif = nullptr;
    // The list's buttons after a scroll or a cancel of TblArticles; the yearly-sales window's
    // after a cancel of CdsArtVentesAnn.
    std::function<void()> ActualiserListe;
    std::function<void()> ActualiserVentesAnnuelles;

    // --- opening
    // (Re)opens TblArticles with a WHERE fragment of the window's own fixed text (values only
    // through :NAME parameters given in params; never typed text) on its first row.
    void OuvrirArticles(const QString& where = QString(), const QVariantMap& params = {});
    // The same for TblArticlesEdition.
    void OuvrirArticlesEdition(const QString& where = QString(), const QVariantMap& params = {});
    // (Re)opens TblArtTarif on the current article's code.
    void OuvrirTarifs();
    // (Re)opens the editor's look-ups.
    void OuvrirListes();

    // --- operations of the Part's interface
    // The activity of a personal-services nature code: set when SAP_ACTIVITES has exactly one row
    // for it; none for an empty code, no row or several.
    std::optional<QString> ChargerActiviteSAP(const QString& codeNature);
    // Writes the editor's code into ART_CODE of the article and of every tariff row.
    void AppliquerCodeArticle();
    void AppliquerCodeArticle(const QString& code);
    // Recomputes every tariff row of the article (after its price, eco-participation or type).
    void MajTarifsArticle();
    void CalculTarifDepuisPrixRevient();
    void CalculTarifDepuisMarge();
    void CalculTarifDepuisPrixBrut();
    void CalculTarifDepuisPrixNet();
    // The next tariff number of the article (ID_TARIF).
    int NumIdTarif();
    // The next tariff number the module gives a new tariff.
    int ProchainIdTarif() const { return FNumTarif; }

    // --- the checks, headless: each gives nothing (passed) or the refusal with its page and
    // control; the questions are asked through the message boxes.
    Controle ControleArticle();
    Controle ControleTarif();

    // --- list operations
    // The article is used somewhere (RECH_UTIL_ART).
    bool ArticleUtilise(const QString& code);
    // Refuses with its message when the article is used, else deletes it (SUPP_ARTICLES); true
    // when deleted.
    bool SupprimerArticle(const QString& code);
    void ActiverArticle(const QString& code, bool actif);
    // DUPLIQUER_ARTICLE; refuses a code already taken ("L'article saisi existe déjà…").
    bool DupliquerArticle(const QString& ancien, const QString& nouveau);
    // Recomputes the tariffs of every article on the server (MAJ_TARIF_ARTICLES), and the margins
    // (MAJ_MARGES_ARTICLES), by the three-decimals and one-price settings.
    void RecalculerTarifs();
    void RecalculerMarges();
    // The stock level and virtual stock of an article (STOCK_ARTICLE).
    struct NiveauStock {
        double stock = 0;
        double virtuel = 0;
    };
    NiveauStock StockArticle(const QString& code);
    // The code already names an article.
    bool CodeExiste(const QString& code);

    // --- pictures: files in "Images Articles" of the user's data folder
    // The folder, created when missing.
    static QString DossierImages();
    // The picture file of an article code (made safe, inside the folder); a new article gets a
    // unique temporary name, renamed at save.
    QString FichierImageArticle(const QString& code) const;
    // Copies a picture chosen by the user into the folder under a unique temporary name and sets
    // ART_CHEM_IMAGE to it; the save renames it to the article's file, a cancel removes it.
    // Returns the path written (the editor shrinks that file).
    QString EnregistrerImageArticle(const QString& source);

    // --- dataset events
    void TblArticlesNewRecord(TDataSet& ds);
    void TblArticlesBeforePost(TDataSet& ds);
    void TblArticlesAfterPost(TDataSet& ds);
    void TblArtTarifAfterOpen(TDataSet& ds);
    void TblArtTarifNewRecord(TDataSet& ds);
    void TblArtTarifBeforePost(TDataSet& ds);
    void TblArtTarifAfterPost(TDataSet& ds);
    void CdsArtVentesAnnNewRecord(TDataSet& ds);

    // The save of the article, its tariffs and the stock initialisation row in one transaction;
    // on a failure everything is rolled back and the cached changes stay pending.
    void Enregistrer();
    // Drops the pending changes of the article, its tariffs and its initialisation row.
    void AnnulerSaisie();

private:
    using Sorties = ElementsTarif;
    void brancherEvenements();
    // The tariff procedures on the article and the tariff being edited (ART_CALCUL_PRIX from the
    // gross price and the gross margin, ART_CALCUL_MARGE from the gross price, ART_MARGE_BRUTE from
    // the net price), which then stays in edit mode.
    Sorties calculPrix(double pxBrut, double margeBrut);
    Sorties calculMarge(double prixBrut);
    Sorties calculMargeBrute(double prixNet);
    EntreesTarif entreesTarif() const;
    void apresCalcul();
    void ecrireCommun(const Sorties& sorties);
    double prixUnitaire() const;
    double mntEcoPart() const;
    QString biens() const;
    int precisionPrix() const;
    void typeArtChange(TField& champ);
    void familleChange(TField& champ);
    void natureSAPChange(TField& champ);
    void activiteSAPChange(TField& champ);
    void libCourtChange(TField& champ);
    void initialisationStock();
    void refuser(const EchecControle& echec);

    int FNumTarif = 1;
    QString FImageTemporaire; // the picture of a new article, until its save
};

// The type of a new article by the company's activity code: "Biens", "Services", or empty
// (mixed codes and unknown codes).
QString TypeArticleActivite(int activite);
