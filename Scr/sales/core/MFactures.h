#pragma once
#include "clients/core/CodeClientTire.h"
#include "common/core/MontantsDocument.h"
#include "sales/core/ContexteDocument.h"
#include "settings/core/ControlesSaisie.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

class TClientDataSet;
class TDataSet;
class TDataSource;
class TField;
class TSQuery;

// The number of a document until the save that gives it its own.
inline const QString kNumTemporaire = QStringLiteral("NUM_TEMPORAIRE");

// Component names of the editor's and the dialogs' controls that a refused check focuses.
inline const QString kEdReference = QStringLiteral("EdReference");
inline const QString kEdAideEntite = QStringLiteral("EdAideEntite");
inline const QString kEdDateEcheance = QStringLiteral("EdDateEcheance");
inline const QString kEdArtCode = QStringLiteral("EdArtCode");
inline const QString kEdTypeArt = QStringLiteral("EdTypeArt");
inline const QString kEdArtQte = QStringLiteral("EdArtQte");
inline const QString kEdArtQteSP = QStringLiteral("EdArtQteSP");
inline const QString kEdArtPU = QStringLiteral("EdArtPU");
inline const QString kEdArtPUSP = QStringLiteral("EdArtPU2");
inline const QString kEdRemiseLigne = QStringLiteral("EdRemiseLigne");
inline const QString kRgCivilite = QStringLiteral("RgCivilite");
inline const QString kEdInterlocuteur = QStringLiteral("EdInterlocuteur");
inline const QString kEdMail = QStringLiteral("EdMail");
inline const QString kEdPrefTel = QStringLiteral("EdPrefTel");
inline const QString kEdTel = QStringLiteral("EdTel");
inline const QString kEdPrefPort = QStringLiteral("EdPrefPort");
inline const QString kEdPort = QStringLiteral("EdPort");

// The data module of the sales documents: one document of FACTDEV at a time (quote, order,
// invoice, credit note…) with its lines, options, tourist tax, interventions, the contacts of a
// client typed in it, its deposit invoices and credit links, the rules of each (defaults, checks,
// amounts) and the save that writes them all in one transaction; besides, the look-ups and
// copies that the list, the editor and their dialogs read.
//
// The list window makes it and owns it (a few other windows make their own); the windows that
// work on the document reach it through their opener and register in its context
// (ContexteDocument.h), which is how the module tells them what changed. Every dataset is on the
// principal connection and made on first use; those of the document keep their changes in a
// cache until the save.
//
// A document's life: OuvrirListe, then CreerDocument, ModifierDocument or VisualiserDocument (the
// hand-over to the editor, which loads the lines into CdsLigFactAff); the editor changes the
// in-memory lines and the cached rows, then Enregistrer posts the header, whose save writes
// everything in one transaction, gives a new document its number inside it, and has the server
// compute the stored totals.
// The order of the document list: a program-built expression on its row X, then the number.
struct OrdreListe {
    QString expression = QStringLiteral("X.DF_NUM");
    bool descendant = true;
};

class TMdFactures : public QObject {
    Q_OBJECT
public:
    explicit TMdFactures(QObject* parent = nullptr);
    ~TMdFactures() override;

    ContexteDocument& Contexte() { return contexte_; }

    // --- the document and what is saved with it
    TSQuery& TblFactures();     // FACTDEV: the list of the type, the current row the document
    TSQuery& TblLigDF();        // LIGNE_DF of :DF_NUM, :DF_TYPE by DF_NB_LIG
    TSQuery& TblFactOpt();      // FACTOPT of :DF_NUM, :DF_TYPE
    TSQuery& TblTaxeSejour();   // TAXE_SEJOUR of :ID_EXERCICE, :DF_NUM, :DF_TYPE
    TSQuery& TblIntervention(); // INTERVENTIONS of :DF_NUM, :DF_TYPE by INT_CODE
    TSQuery& TblContactCli();   // CONTACT_CLIENT
    TSQuery& QrCliAvoir_3();    // CLI_AVOIR
    TSQuery& QrRechFactAC();    // FACTACT of :DF_FACT_ASS
    // In memory: the lines the editor changes, their interventions, the contacts of a client
    // typed in the document, the contract chosen for a quote.
    TClientDataSet& CdsLigFactAff();
    TClientDataSet& CdsInterventions();
    TClientDataSet& CdsContactCli();
    TClientDataSet& CdsContrat();
    // Any component of the module by its name (QrArticle, QrClient, CdsRbtAvoir…), made on first
    // use; an unknown name is a database error.
    TSQuery& Requete(const QString& nom);
    TClientDataSet& Cds(const QString& nom);
    // The data source of that name (DsFactures, DsLigFactAff…).
    TDataSource& Source(const QString& nom);
    // Every query and in-memory dataset the module defines.
    static QStringList NomsComposants();

    // --- opening (the list)
    // Reopens the list of the current type (WTypeDoc) of a fiscal year, with the documents of
    // typeRecettes paid in [debut, fin]; condition: "" or program-built conditions on the row X
    // ("AND X.CLI_CODE = :CLI") whose parameters take valeurs.
    // ordre: the column the list is sorted on;
    // dernieres > 0: only that many rows, the last ones of that order (the list's end shown at
    // once, however long it is).
    void OuvrirListe(int exercice, const QString& typeRecettes, const QDate& debut, const QDate& fin,
                     const QString& condition = {}, const QVariantMap& valeurs = {},
                     const OrdreListe& ordre = {}, int dernieres = 0);
    // The hand-overs to the editor: the mode flags, the list row (inserted, put in edit or left),
    // the lines and interventions, the options and the tourist tax of the row.
    void CreerDocument();
    void ModifierDocument();
    void VisualiserDocument();
    // The lines of the current document into CdsLigFactAff and its interventions into
    // CdsInterventions, the plain designations made from the rich ones.
    void ChargerLignesDocument();
    // Those of another document (the quote or order a document is made from), under their own
    // number and type; the save writes them under the document's.
    void ChargerLignesDocument(const QString& num, const QString& type);
    // The options and (when managed) the tourist tax of the current document.
    void OuvrirOptionsEtTaxe();

    // --- amounts of the current document (MontantsDocument.h)
    double MntFactHT() const;    // the lines after their own discounts
    double TotalEcoPart() const; // the lines' eco-participation
    MontantsDocument Montants() const;
    double MontantRegle(const QString& numero, const QString& debours) const;
    double MontantVerse() const;
    double MontantOptions() const;
    double MontantBrutFacture() const;
    double MontantNetFacture() const;
    double MontantTotalFacture() const;
    double MontantARembourser() const;
    double MontantARegler() const;
    // What was paid on the current document and what is left to pay, read together: each figure
    // is a query of the server, and the editor shows them all at every change.
    struct SoldeDocument {
        double verse = 0;     // MontantVerse
        double avoir = 0;     // the client's credit the document may use
        double rembourse = 0; // refunded on the document's credit notes
        double aRegler = 0;   // MontantARegler
    };
    SoldeDocument Solde() const;
    double MontantFacture(const QString& numero, const QString& type) const;
    // MNT_REMISE from the global discount, then the totals and the automatic deposit.
    void CalculRemise();
    void ChangerTypeRemise();

    // --- lines and interventions
    // A line's amounts are calculated fields of CdsLigFactAff (DF_MNT_HT_REMISE, DF_MNT_REMISE,
    // DF_MNT_LIG_TTC) and the totals are the line set's, so nothing needs moving when a line
    // changes. MajTotalLignes tells the editor the current line or the line count changed.
    void MajTotalLignes();
    void SupprimerInterventionsLigne();
    void CreerInterventionLigne(const QString& intervenant, int unite);
    void DetailPrestationsLigne();

    // --- deposit invoice of the invoice (kept in QrRechFactAC until the save)
    void CreerAcompteSurFacture(double montant);

    // --- the save
    // The in-memory lines and their interventions into the stored ones, which are rewritten whole:
    // the editor's save runs it before Enregistrer. A personal-services line needs a worker, its
    // dates and a duration: the refusal, when one fails (the lines written so far stay in the
    // cache and are written again by the next call).
    Controle EcrireLignesDocument();
    // The save writes the client datasets too (QrClient…, TblContactCli) when the document
    // creates its client.
    void SetNouveauClient(bool nouveau) { nouveauClient_ = nouveau; }
    bool NouveauClient() const { return nouveauClient_; }
    // The new client's code, drawn or typed; a drawn code taken meanwhile on another workstation
    // gives way to the next free one (the client queries are watched for it).
    TCodeClientTire& CodeClientTire() { return codeClientTire_; }
    // The rows waiting to be written that name the client ancien (the document, the new client's
    // rows and contacts, a deposit invoice, a credit, the interventions) name nouveau instead;
    // the document is left in edit for the next save.
    void ChangerCodeClient(const QString& ancien, const QString& nouveau);
    // The validation changed the document's deposit invoices: the short save writes them.
    void SetAcomptesValides(bool valides) { acomptesValides_ = valides; }
    // A number the user typed for the new document (manual numbering); the save checks it again.
    void NumeroSaisi(const QString& numero);
    // Work to run inside the save's transaction, after every row is written (a stored procedure
    // whose effect belongs to the document: SUPP_DEVIS of its quote…); dropped after a commit,
    // kept for the next save after a failure.
    void AppelerALEnregistrement(std::function<void()> appel);
    // Posts the header, which saves the document; or, when it is posted already and a save
    // failed, writes the pending changes again. A refused check or row aborts silently after its
    // message, a database error raises; then nothing is written and every change stays pending.
    void Enregistrer();

    // --- what the list and the editor do to the current document (MFacturesValidation.cpp,
    // MFacturesReglements.cpp, MFacturesDuplication.cpp)
    // The validation of the current document (its lines loaded in CdsLigFactAff): every question
    // first (the confirmation, the deletion of its quote or order, each stocked article, the
    // deposit invoice's date and number), then one save writes the source's deletion, the stock
    // rows, the deposit invoice and DF_VALIDE. False, and nothing changed, when the user declined
    // or a number was not given; a failed save raises, everything cancelled.
    bool ValiderFacture();
    // The draft invoice validated before its cash-in: its stock out (each article asked) and
    // DF_VALIDE in one save, so that a payment cancelled afterwards never moves the stock again.
    // False, and nothing changed, when the save refused it.
    bool ValiderAvantEncaissement();
    // The correction of a validated invoice: its stock back in (each article asked) and DF_VALIDE
    // "F" in one save, its payments released in it too when desaffecter (DESAFFECTER_RGLT); a
    // failed save raises with nothing changed. False when the save refused it.
    bool DevaliderFacture(bool desaffecter);
    // The stock movement of the stocked articles of the in-memory lines, out of stock (an invoice)
    // or back in (a credit note, a correction), each article asked: the rows wait in
    // TblDetailStock's cache for the document's save. A document moves an article once: out
    // while its movement out stands, back in only what went out.
    void MouvementStock(bool sortie);
    // The receipt of the current invoice (FA) or contract (CO) prepared in the central module's
    // CdsRecette, then (unless sansDialogue) the invoice payment dialog.
    void ReglerFacture(int idRecette, int ordre, double acompte, bool seul, bool sansDialogue);
    // The receipt of a deposit invoice of the invoice numFacture (a new deposit number asked when
    // none is given and none is waiting); with afficher, the amount the deposit dialog cashed.
    // Nothing, when a new deposit number is not given.
    std::optional<double> ReglerAcompte(int idRecette, int ordre, bool seul, const QString& numAcompte,
                                        const QString& numFacture, const QString& cliCode,
                                        const QString& raisonSociale, const QString& reference,
                                        const QString& modePaiement, const QString& banque, double montant,
                                        const QDate& date, bool afficher);
    // The refund of the current credit note: CdsRbtAvoir prepared, the refund window, then, after
    // a saved refund and once per credit note, the restock question. True when saved.
    bool RembourserAvoir(int idRemboursement, double montant);
    // The save of the refund window (its "Enregistrer"): the refusal of a missing field or an
    // excessive amount, or nothing once the expense, the credit note's state, the associated
    // invoice's link (unless avoirAcompte), the client's credit and the tourist tax are written
    // in one transaction.
    Controle EnregistrerRemboursement(bool avoirAcompte);
    // The copy of a quote, order or invoice (its datasets opened on the source) as a new draft of
    // the year `exercice` dated `date`, numbered at its save; false when the number was not given.
    bool DupliquerDocument(const QString& source, const QString& type, int exercice, const QDate& date);
    // Every change waiting in the module's caches thrown away, the work waiting for the save too.
    void AnnulerModifications();
    // The numbering's lock for a transaction that takes automatic numbers itself (the list's
    // commands); a French error when another workstation keeps it too long.
    void VerrouillerNumerotation();

    // --- handlers (named after the component and its event)
    void TblFacturesNewRecord(TDataSet& ds);
    void TblFacturesBeforePost(TDataSet& ds);
    void TblFacturesAfterPost(TDataSet& ds);
    void TblFacturesBeforeDelete(TDataSet& ds);
    void TblFacturesAfterDelete(TDataSet& ds);
    void CdsLigFactAffNewRecord(TDataSet& ds);
    void CdsLigFactAffBeforePost(TDataSet& ds);
    void CdsLigFactAffCalcFields(TDataSet& ds);

    // --- the checks, giving the failure instead of showing it (the handlers above show it)
    Controle ControleDocument();
    Controle ControleLigne();
    Controle ControleContact();

private:
    struct DefComposant;
    TSQuery& requete(const QString& nom, bool regles);
    // The document record, made already (the amounts read it).
    const TSQuery& document() const;
    void brancherDocument(TSQuery& q);
    void brancherLignes(TClientDataSet& cds);
    void brancherInterventions(TClientDataSet& cds);
    void brancherOptions(TSQuery& q);
    void brancherTaxeSejour(TSQuery& q);
    void brancherContacts(TClientDataSet& cds);
    void champsDocument(TDataSet& ds);
    void mettreDocumentEnSaisie();
    void montrer(const EchecControle& echec, IFenetreDocument* fenetre);
    QString type() const;

    // header field rules (MFactures.cpp)
    void dateChangee(TField& f);
    void typePaiementChange(TField& f);
    void acompteChange(TField& f);
    void etatDocumentChange();
    void remiseChangee();
    // lines (MFacturesLignes.cpp)
    void articleChange(TField& f);
    void tarifChange(TField& f);
    void prixOuQuantiteChange(TField& f, bool quantite);
    void typeRemiseLigneChange(TField& f);
    void prixTarif(TDataSet& ligne, TDataSet& tarif);
    bool ligneOuverte() const;
    // amounts (MFacturesMontants.cpp)
    EntreesMontants entreesMontants() const;
    double fideliteDocument(const EntreesMontants& e) const;
    void acompteAutomatique();
    // options and tourist tax (MFacturesOptions.cpp)
    void optionsChangees();
    // the save (MFacturesEnregistrement.cpp)
    void ecrireDocument();
    void ecrireSuppression();
    QList<TDataSet*> aEcrire() const;
    void numeroterEtEcrire();
    QString numeroDocument(const QString& numeroInitial);
    void remplacerNumero(const QString& ancien, const QString& nouveau);
    void verrouillerNumerotation();
    void verifierAcomptes();
    // validation (MFacturesValidation.cpp)
    bool acompteValidation();
    // The validated document keeps the chronological order of its numbering: refused otherwise
    // (false), or dated today after the user's "Oui", the record put in edit.
    bool dateChronologique();
    // preparer (the questions and the cached rows of the validation; false: given up), then
    // DF_VALIDE and the save; everything thrown away on a refusal or a failure.
    bool ecrireValidation(const std::function<bool()>& preparer);

    ContexteDocument contexte_;
    QHash<QString, QObject*> composants_;
    bool nouveauClient_ = false;
    TCodeClientTire codeClientTire_;
    bool acomptesValides_ = false;
    bool enregistrement_ = false;  // the save runs: its own edits put nothing back in edit
    QString numeroSaisi_;          // typed for the new document, checked again inside the save
    QSet<QString> acomptesSaisis_; // deposit numbers typed by the user
    std::vector<std::function<void()>> appels_;
    QStringList messagesApresEnregistrement_;
};
