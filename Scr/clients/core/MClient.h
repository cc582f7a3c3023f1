#pragma once
#include "clients/core/CodeClientTire.h"
#include "clients/core/ListeClients.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/ControlesSaisie.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TClientDataSet;
class TDataSet;
class TField;
class TSDataSource;
class TSQuery;
class TSUpdateSQL;

// Pages of the client card that the entry checks bring to front.
inline const QString kPageGeneral = QStringLiteral("AdvGeneral");
inline const QString kPageComplements = QStringLiteral("AdvComplements");
inline const QString kPageAdresseFact = QStringLiteral("AdvAdresseFact");
inline const QString kPageAdrLivraison = QStringLiteral("AdvAdrLivraison");
inline const QString kPageCliSAP = QStringLiteral("AdvCliSAP");

// Controls of the contact entry dialog (TFrmSaisieContact) that the contact checks focus.
inline const QString kCtrlContactCivilite = QStringLiteral("RgCivilite");
inline const QString kCtrlContactInterlocuteur = QStringLiteral("EdInterlocuteur");
inline const QString kCtrlContactMail = QStringLiteral("EdMail");
inline const QString kCtrlContactPrefTel = QStringLiteral("EdPrefTel");
inline const QString kCtrlContactTel = QStringLiteral("EdTel");
inline const QString kCtrlContactPrefPort = QStringLiteral("EdPrefPort");
inline const QString kCtrlContactPort = QStringLiteral("EdPort");
inline const QString kCtrlContactEnvoiFact = QStringLiteral("CbEnvoiFact");

// What the client data module asks of a window while it is open: bring one of its pages to
// front (by the page's component name; empty: the page stays) and focus one of its controls (by
// the control's component name). The card and the contact entry dialog implement it.
class IFenetreClient {
public:
    virtual ~IFenetreClient() = default;
    virtual void MontrerControle(const QString& page, const QString& controle) = 0;
};

// What the entry checks read on the card besides the datasets, and what the birth-country rule
// switches on it.
class ICarteClient : public IFenetreClient {
public:
    // The personal-services title radio group CbxCivilite: -1 nothing chosen, 0 "Mme", 1 "M.".
    virtual int CiviliteSAP() const = 0;
    // The birth-commune label, entry and help button.
    virtual void ActiverCommuneNaissance(bool actif) = 0;
};

// The client data module: one client at a time with its satellite rows (addresses, phones,
// contacts, personal-services row, note, follow-ups), the look-up lists of the client screens,
// the rules of the client record (values of a new client, its code, the one-transaction save,
// deletion, change of code), the entry checks and the history figures.
//
// The client list window creates it and owns it; the card, the contact dialog and the history
// windows work on that instance, which their openers pass them. Every dataset is on the principal connection;
// those written use cached updates and are written only by the save (posting TblClient), in one transaction.
//
// A satellite dataset is opened for the current client by OuvrirSatellites(); the card puts
// TblClient in insert (Insert) or edit (Edit) state, then its save calls EnregistrerClient().
class TMdClient : public QObject {
    Q_OBJECT
public:
    explicit TMdClient(QObject* parent = nullptr);
    ~TMdClient() override;

    // --- the client and its satellites (cached updates, written by the save)
    // CLIENT with LIB_CIV (CIVILITES), CLI_CP and CLI_VILLE (head office), NB_DOC, RAPPEL and
    // INSCRIT (the client list's query, ListeClients.h); every client by code until FiltreClients().
    TSQuery* TblClient;
    TSUpdateSQL* UpdClient;  // the CLIENT columns only
    TSQuery* TblCliAdrSiege; // CLI_ADR_SIEGE of :CLI_CODE
    TSUpdateSQL* UpdCliAdrSiege;
    TSQuery* TblCliAdr; // CLI_ADR (delivery) of :CLI_CODE
    TSUpdateSQL* UpdCliAdr;
    TSQuery* TblCliAdrFact; // CLI_ADR_FACT (invoicing) of :CLI_CODE
    TSUpdateSQL* UpdCliAdrFact;
    TSQuery* TblCliTel; // CLI_TEL of :CLI_CODE
    TSUpdateSQL* UpdCliTel;
    TSQuery* TblContactCli; // CONTACT_CLIENT of :CLI_CODE, by CLI_INTERLOCUTEUR
    TSUpdateSQL* UpdContactCli;
    TSQuery* TblcliSAP; // CLI_SAP of :CLI_CODE (the companion's status columns read only)
    TSUpdateSQL* UpdCliSAP;
    TSQuery* TblSuiviNote; // CLI_NOTES of :CLI_CODE
    TSUpdateSQL* UpdSuiviNote;
    // CLI_SUIV of :CLI_CODE with STATUT.STATUT and SUIVI.SUIVI, newest ID first; each change is
    // written at once in a transaction of its own (EnregistrerSuivi).
    TSQuery* TblSuiviCli;
    TSUpdateSQL* UpdCliSuivi;
    TSQuery* TblMailClient; // MAIL_CLIENT of :CLI_CODE, read only
    // DOCUMENTS of :CLI_CODE with the full path CHEMIN_COMPLET, newest ID first; filter slot "%s".
    TSQuery* QrDocuments;
    TSUpdateSQL* UpdDocuments;
    // FID_CLIENT of :CLI_CODE by ID_EXERCICE, then ID_RECETTE descending.
    TSQuery* QrFidClient;
    TSUpdateSQL* UpdFidClient;

    // --- look-ups (read only)
    TSQuery* QrCatJur;          // CIVILITES by CODE_CIV
    TSQuery* QrTypePaiement;    // TYPE_PAIEMENT by CODE
    TSQuery* QrProspect;        // PROSPECT by LIBELLE
    TSQuery* QrOrigine;         // ORIGINE_CLIENT by ORIGINE
    TSQuery* QrPays;            // PAYS by LIB_PAYS
    TSQuery* QrCodePostaux;     // CODE_POSTAUX (filter slot "%s")
    TSQuery* QrRechCP;          // CODE_POSTAUX (filter slot "%s")
    TSQuery* QrListeVille;      // CODE_POSTAUX (filter slot "%s")
    TSQuery* QrTypeClient;      // PARAMS of ZON_CODE "TYPE_CLIENT"
    TSQuery* QrStatut;          // STATUT by ID
    TSQuery* QrTypeSuivi;       // SUIVI by ID
    TSQuery* QrUnite;           // UNITE by CODE
    TSQuery* QrSAPPaysNaiss;    // SAP_REF_PAYS_NAISS by ORDRE_AFFICHAGE
    TSQuery* QrSAPCommuneNaiss; // SAP_COMMUNE by LIBELLE_COMMUNE
    TSQuery* QrSAPLettreVoie;   // SAP_LETTRE_VOIE by CODE
    TSQuery* QrSAPTypeVoie;     // SAP_REF_CODE_VOIES by LIBELLE
    TSQuery* QrEntreprise;      // the company row
    // E-mail addresses of the contacts of :CLI_CODE with ENVOI_FACT = "T".
    TSQuery* QrClientMail;
    // The contacts of :CLI_CODE with display texts (empty values "Non renseigné", labelled
    // E_MAIL_AFF, TEL_AFF, FAX_AFF, PORT_AFF, FONCTION_AFF, and TELPHONIE), by contact name.
    TSQuery* QrContactClient;

    // --- documents of the history window (read only)
    TSQuery* TblFactures;    // FACTDEV by :DF_NUM, :DF_TYPE
    TSQuery* TblLigDF;       // LIGNE_DF by :DF_NUM, :DF_TYPE
    TSQuery* TblFactOpt;     // FACTOPT by :DF_NUM, :DF_TYPE
    TSQuery* TblTaxeSejour;  // TAXE_SEJOUR by :DF_NUM, :DF_TYPE, with MNT_TOTAL
    TSQuery* QrFactureAC;    // FACTACT by :DF_NUM
    TSQuery* QrClient2;      // CLIENT with its invoicing address by :CLI_CODE
    TSQuery* QrAvoirRbt_Edt; // CLI_AVOIR by :DF_AVOIR

    // --- in-memory print rows of the follow-up and note reports
    TClientDataSet* CdsImpSuivi;
    TClientDataSet* CdsImpNotes;

    // --- history figures: made and filled by HistoriqueClient and ChargerArticlesClient
    // (null until their first run; they keep their rows until the next run).
    TClientDataSet* CdsFactClient = nullptr;
    TClientDataSet* CdsTablBord = nullptr;
    TClientDataSet* CdsArticleClient = nullptr;
    TClientDataSet* CdsArticleClientFFE = nullptr;
    TSQuery* QrFacture = nullptr;
    TSQuery* QrFactAct = nullptr;

    TSDataSource* DsClient;
    TSDataSource* DsCliAdrSiege;
    TSDataSource* DsCliAdr;
    TSDataSource* DsCliAdrFact;
    TSDataSource* DsCliTel;
    TSDataSource* DsContactCli;
    TSDataSource* DscliSAP;
    TSDataSource* DsSuiviNote;
    TSDataSource* DsSuiviCli;

    // --- windows reached while they are open (null otherwise)
    ICarteClient* Carte = nullptr;           // the client card
    IFenetreClient* SaisieContact = nullptr; // the contact entry dialog
    // The list window's buttons, after a cancel or a move of the current client.
    std::function<void()> RafraichirListe;
    // The card's contact buttons, after a contact scroll or cancel.
    std::function<void()> RafraichirContacts;
    // The card's loyalty display, after a scroll of the loyalty rows.
    std::function<void()> RafraichirFidelite;
    // The code of a new client typed by hand (manual client codes): the proposal (the prefix)
    // and the code length; an empty answer cancels the new client. Unset: nothing is asked and
    // the new client is refused.
    std::function<QString(const QString& proposition, int longueurMax)> SaisieCodeClient =
        DialogueCodeClient();
    // The client-code dialog of the windows, registered at start-up by the sales documents'
    // windows (sales/ui/InstallationVentes.h): each module made afterwards takes it.
    static std::function<QString(const QString& proposition, int longueurMax)>& DialogueCodeClient();

    // --- the record
    // Reopens TblClient on the list's search entries and order, on the current client when it is
    // still listed.
    void FiltreClients(const TFiltreClients& filtre, const TTriClients& tri = {});
    // The filter slot of QrDocuments: "" or conditions joined to the client's ("AND D.TYPE_DOC =
    // :TYPE_DOC") whose parameters take the values given; reopens it on the current client.
    void FiltreDocuments(const QString& condition, const QVariantMap& valeurs = {});
    // Opens every satellite dataset on the current client of TblClient (or on the new code while
    // it is inserted) and sets the personal-services flag from its row.
    void OuvrirSatellites();
    // The rows the current client lacks (head office, delivery, invoicing, phones, personal
    // services), inserted with their defaults; the satellites must be open.
    void CompleterSatellites();
    // The card's save: the entry checks (their failure aborts silently, everything kept), then the
    // satellite rows in edit or insert are posted and last the client row, which writes all in
    // one transaction. A database failure rolls everything back, keeps every change pending and
    // raises again.
    void EnregistrerClient();
    // Drops every pending change of the client and its satellites (the card's "Annuler").
    void AnnulerClient();
    // The card's personal-services option off at save time: the row is removed with the save,
    // unless the companion program registered the client (an URSSAF identifier), whose row is
    // kept with ACTIF "F".
    void RetirerCliSAP();

    // The personal-services row is in use and saved with the client.
    bool CliSapActif() const { return FCliSapActif; }
    void SetCliSapActif(bool actif) { FCliSapActif = actif; }

    // --- entry checks
    // The checks before a client is saved, in their order: the first failure shows its message,
    // brings the card's page and control forward and aborts silently (EAbort).
    void ControleSaisieClient();
    // The same checks giving the failure instead of showing it (the messages, page and control);
    // the duplicate searches ask their confirmation themselves (a "no" is a failure without
    // messages), and a missing name-check library has already shown its message.
    Controle ControleClient();
    // The checks of the contact row before it is posted (the before-post of TblContactCli).
    Controle ControleContact();
    // True when the birth country of that label needs no birth commune.
    bool PaysSansCommune(const QString& libelle);

    // --- deletion and change of code (started by the list window)
    // Documents, deposit invoices, contracts or receipts name the client: it is kept.
    static bool ClientUtilise(const QString& code);
    // A client of the file has that code.
    static bool CodeClientExiste(const QString& code);
    // Deletes the current client of TblClient: confirmation when OPE_CONF_SUPP is on; refused
    // with its message when documents, deposit invoices, contracts or receipts name the client.
    // True when the client was deleted (the list is reopened).
    bool SupprimerClient();
    // The checks and the renumbering of "Valider" of the code-change window: the failure (message
    // and control) or, once MOD_CODE_CLI has run, nothing after the information box.
    Controle ValiderNouveauCodeClient(const QString& ancienCode, const QString& nouveauCode);

    // --- history figures (defined with the history, MClientHistorique*.cpp)
    // Over the period, the client's documents and deposit invoices in CdsFactClient and the
    // dashboard figures in CdsTablBord; false (information box) when there is none. solde takes
    // the client's balance when there is a history.
    bool HistoriqueClient(const QString& codeClient, const QDateTime& debut, const QDateTime& fin,
                          bool nonRegleesSeules, double& solde);
    // The articles bought by the current client, then the articles window.
    void ChargerArticlesClient();

    // --- handlers (named after the component and its event)
    void TblClientNewRecord(TDataSet& ds);
    void TblClientAfterPost(TDataSet& ds);
    void TblClientAfterScroll(TDataSet& ds);
    void TblClientAfterCancel(TDataSet& ds);
    void TblContactCliBeforePost(TDataSet& ds);

signals:
    // A new client's automatic code was taken on another workstation meanwhile and the client was
    // saved under the next free code (the message has been shown).
    void CodeClientReattribue(const QString& ancien, const QString& nouveau);

private:
    void creerComposants();
    void brancherRegles();
    QString codeCourant() const;
    void valeursSatellite(TDataSet& ds);
    void valeursAdresse(TDataSet& ds, bool livraison);
    void valeursAdresseFact(TDataSet& ds);
    void valeursContact(TDataSet& ds);
    void valeursSAP(TDataSet& ds);
    void lireCliSapActif();
    void marquerClientModifie();
    void copierSiege(const QString& colonne);
    void categorieChangee(TField& codCiv);
    void controlerPaysNaissance(TField& champ);
    void controlerCommuneNaissance(TField& champ);
    QList<TDataSet*> satellites() const;
    QList<TDataSet*> aEcrire() const;
    void ecrire();
    void changerCodeCache(const QString& nouveau);
    // One procedure call in a transaction of its own.
    void executerDansTransaction(const std::function<void()>& appel);
    void montrer(const EchecControle& echec);
    void poserLibellesControles();
    Controle controleSAP();
    Controle rechercheDoublons();

    bool FCliSapActif = false;
    TCodeClientTire FCodeTire;    // a drawn code taken meanwhile elsewhere gives way
    bool FEnregistrement = false; // the save runs: satellites leave the client row alone
};

// The outside name checks of the personal-services data, by the name-check library beside the
// program (libNorvalis.so), loaded for each call and released after it. False when the library
// refuses the text, lacks the export, or is missing: then its message is shown and the
// application is asked to terminate.
bool ControleNomSAP(const QString& texte);
bool ControlePrenomSAP(const QString& texte);
bool ControleTelSAP(const QString& texte);
bool ControleMailSAP(const QString& texte);
// The library's absolute path (in the context's norvalisFolder when it is set).
QString CheminNorvalis();
