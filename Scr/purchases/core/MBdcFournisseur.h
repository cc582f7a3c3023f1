#pragma once
#include "common/core/MontantsDocument.h"
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TClientDataSet;
class TDataSet;
class TField;
class TSDataSource;
class TSQuery;

// Component names of the supplier-order windows that a refused check focuses.
namespace ControlesBdc {
inline const QString EdDateFacture = QStringLiteral("EdDateFacture");
inline const QString EdReference = QStringLiteral("EdReference");
inline const QString RgLivraison = QStringLiteral("RgLivraison");
inline const QString DbgFactDev = QStringLiteral("DbgFactDev");
// The line editor.
inline const QString EdArtCode = QStringLiteral("EdArtCode");
inline const QString Rve = QStringLiteral("rve");
inline const QString EdArtQte = QStringLiteral("EdArtQte");
inline const QString EdArtPU = QStringLiteral("EdArtPU");
// The delivery-address dialog.
inline const QString EdCliRaisoc = QStringLiteral("EdCliRaisoc");
inline const QString EdAdresseLig1 = QStringLiteral("EdAdresseLig1");
inline const QString EdCodePostal = QStringLiteral("EdCodePostal");
inline const QString EdVille = QStringLiteral("EdVille");
// The payment window.
inline const QString EdAcDate = QStringLiteral("EdAcDate");
inline const QString CbTypeDepense = QStringLiteral("CbTypeDepense");
inline const QString EdAcRef = QStringLiteral("EdAcRef");
inline const QString EdAcNature = QStringLiteral("EdAcNature");
inline const QString CbBanque = QStringLiteral("CbBanque");
inline const QString CbPaiement = QStringLiteral("CbPaiement");
inline const QString EdAcMontant = QStringLiteral("EdAcMontant");
} // namespace ControlesBdc

inline const QString kNumTemporaire = QStringLiteral("NUM_TEMPORAIRE");

// The dialogs the order rules ask for, registered by the windows at start-up; unset, no number is
// typed (a manual numbering then stops the save).
struct DialoguesBdc {
    // The number of a new order typed by the user; empty when the dialog was left.
    std::function<QString(const QString& type)> SaisieNumFact;
};
DialoguesBdc& DialoguesBdcFenetres();

// What the windows open on an order are told: each is set by the window while it is open.
struct ObservateursBdc {
    std::function<void()> AfficherTotaux;                // the editor's "Total" and "Net à payer"
    std::function<void()> EtatLignes;                    // the editor's line and navigation buttons
    std::function<void(::TypeRemise)> MontrerTypeRemise; // the global discount input and its unit
    std::function<void(bool)> RemiseLigne;               // the line editor's discount input
    std::function<void()> ActualiserDesignation;         // the line editor's rich text
    std::function<void()> MajBoutons;                    // the list's actions
    std::function<void(const QString&)> MontrerControle;
};

// One supplier order (type "CF") being worked on: its header (FOU_BDC, listed for a period), its
// stored lines (LIGNE_CF) and the copy the editor works on (CdsLigFactAff), its delivery address
// (BDC_LIV), its payment (ACHAT) and the supplier's mail contacts (CdsFouMail). Every change stays
// in memory until the header is saved: then the payment, the lines, the address and the header go
// in one transaction, and in it the stock follows what the saved order says was received
// (ENTRER_STOCK_BDC). A save that meets another workstation's stock lock is tried again.
class TMdBdcFournisseur : public QObject {
    Q_OBJECT
public:
    explicit TMdBdcFournisseur(QObject* parent = nullptr);
    ~TMdBdcFournisseur() override;

    TSQuery* TblBdc;
    TSQuery* TblLigCF;
    TClientDataSet* CdsLigFactAff;
    TSQuery* TblBdcLIV;
    TSQuery* TblAchat;
    TClientDataSet* CdsFouMail;
    TSQuery* QrArticle;  // the article :ART_CODE of the supplier :FOU_CODE
    TSQuery* QrArticle2; // the articles of the supplier :FOU_CODE
    TSQuery* QrFournisseur;
    TSQuery* QrFouAdr;
    TSQuery* QrCliAdr;
    TSQuery* QrFouMail; // the contacts of :FOU_CODE with a mail address
    TSQuery* QrRechDejaRegle;
    TSQuery* QrPays;
    TSQuery* QrRechCP;
    TSQuery* QrListeVille;
    TSQuery* QrCodePostaux;
    TSQuery* QrUnite;
    TSQuery* QrTypeRemise;
    TSQuery* QrTypeArt;
    TSQuery* QrTypePaiement;
    TSQuery* QrTypDepense;
    TSQuery* QrBanque;
    TSDataSource* DsBdc;
    TSDataSource* DsLigFactAff;
    TSDataSource* DsBdcLIV;
    TSDataSource* DsAchat;
    TSDataSource* DsFouMail;
    TSDataSource* DsPays;
    TSDataSource* DsListeVille;
    TSDataSource* DsCodePostaux;
    TSDataSource* DsUnite;
    TSDataSource* DsTypeRemise;
    TSDataSource* DsTypeArt;
    TSDataSource* DsTypePaiement;
    TSDataSource* DsTypDepense;
    TSDataSource* DsBanque;

    ObservateursBdc Observateurs;
    // The list opened the editor for viewing only: changes of lines put nothing in edit.
    bool FVisualisation = false;

    // --- the list
    // Reopens the orders dated from debut to fin (whole days) under extra conditions bound by
    // their parameters, newest first.
    void OuvrirListe(const QDate& debut, const QDate& fin, const QStringList& conditions = {},
                     const QVariantMap& parametres = {});
    // The list's search boxes: the number as typed, the supplier's name and the reference in any
    // case, each a literal substring.
    void Filtrer(const QDate& debut, const QDate& fin, const QString& numero, const QString& nom,
                 const QString& reference);
    // Reopens the list on the current order.
    void Rafraichir();
    QString NumeroCourant() const;

    // --- an order opened in the editor
    // The stored lines of the current order into the editor's line set, each with its received
    // quantity as loaded (OLD_ART_NB_RECU) and its plain designation.
    void ChargerLignesBdc();
    // ChargerLignesBdc, then the delivery address: a new one for a new order (or an order without
    // one), the stored one in edit otherwise.
    void PreparerEdition(bool creation);
    // The running lines total (TMdBaseFactDev::FTotalLignes): the nets of the editor's lines.
    double TotalLignes() const;
    void MajTotalLignes();
    // The lines total less the global discount.
    double MontantNetBdc() const;
    // The net of the current line after its own discount; 0 without a quantity and a price.
    double CalculerMontantLigne() const;

    // The supplier chosen for the order: its name, category and address copied. Refused once the
    // order has lines (ControleChangementFournisseur, asked before the picker too); a supplier gone
    // is told and nothing copied.
    Controle ControleChangementFournisseur() const;
    Controle ChoisirFournisseur(const QString& fouCode);
    // The delivery choice: "E" the company, "C" the client cliCode (none chosen: the address
    // emptied), "S" the supplier's address, "A" another address (emptied for the dialog).
    void ChoisirLivraison(const QString& choix, const std::optional<QString>& cliCode = std::nullopt);
    // The delivery-address dialog: the checks of "Valider", and "Effacer Adresse".
    Controle ControleAdresseLivraison();
    void EffacerAdresseLivraison();

    // The line actions' refusals by the order's state; nothing when allowed.
    enum class ActionLigne { Ajout, Modification, Suppression };
    Controle ControleActionLigne(ActionLigne action) const;
    // Whether the order's supplier has articles.
    bool FournisseurAArticles();
    // Deletes the current line: its net leaves the total and the lines are numbered again.
    void SupprimerLigne();
    // Moves the current line up (-1) or down (+1) by one position; nothing at either end.
    void DeplacerLigne(int sens);
    // The least quantity the current line may be given: what it has received.
    double QuantiteRecueLigne() const;
    // The line editor's "Enregistrer": the quantity typed not below recue, what the line had
    // received when the editor opened.
    Controle ControleQuantiteLigne(double recue) const;

    // --- receptions (the editor's)
    // A total reception: every line received in full, the order stamped with the date; the stock
    // follows at the save.
    void ReceptionTotale(const QDate& date);
    // A partial reception of the received quantities typed in the line set: the lines above
    // their ordered quantity are refused and put back; false when none changed.
    bool ReceptionPartielle(const QDate& date);
    // The received quantities typed in the line set put back as loaded.
    void AnnulerReception();
    // Records whether the next save follows a reception, and its date (to the minute); the save
    // enters the stock whatever, dated with it when given.
    void EntrerStockReception(bool entree, const QDateTime& date);
    // A partial-reception dialog's "Valider": a line above its ordered quantity is refused.
    Controle ControleQuantitesRecues();

    // The editor's "Envoyé": the order stamped sent on that date, written by the next save.
    void MarquerEnvoye(const QDate& dateEnvoi);

    // --- the save
    // The header's checks: the date within the fiscal year, the reference, a line, a delivery.
    Controle ControleBdc();
    // The editor's "Enregistrer": the date, the number of a new order (a silent abort, nothing
    // written, when the number dialog was left), the lines written back, the full-reception stamp, the
    // address and the header posted with their checks and the save transaction. A refusal shows
    // its message and ends in a silent abort, everything still pending.
    bool EnregistrerBdc();
    // The header saved without its editor checks (the list's changes of state, the payment).
    void PosterSansControle();
    // Drops every pending change of the order.
    void AnnulerBdc();
    // Whether anything of the order waits to be saved.
    bool ModificationsEnCours() const;

    // --- the list's commands on the current order
    void Confirmer(const QDate& dateEnvoi);
    Controle ControleAnnulation() const;
    void AnnulerCommande();
    Controle ControleRenumerotation() const;
    Controle ControleSuppression() const;
    void Supprimer();
    // A total reception from the list: refused before the sending date.
    Controle ReceptionTotaleListe(const QDate& date);
    // A partial reception from the list, of the quantities typed in the line set.
    void ReceptionPartielleListe(const QDate& date);
    void RestaurerQuantitesRecues();
    // A copy of the order numbered anew and saved at once, which becomes the current order; false
    // when the number dialog was left.
    bool DupliquerBdc(const QString& numeroSource);
    // The order's contacts with a mail address (CdsFouMail), ticked by their ENVOI_BDC.
    int ChargerAdressesMail();

    // --- the payment
    // A new payment row of the order's net amount (a never-saved order is numbered first: false
    // when the number dialog was left).
    bool NouveauReglement();
    Controle ControleReglement();
    // The checks, then the payment and the order stamped paid saved together.
    void EnregistrerReglement();
    void AnnulerReglement();

    // --- the print lines of the order's layout (the central module's CdsLigFact)
    void ChargerLignesEdition();

    // The B2B workbook of the lines: the supplier's references and the quantities (texts in the
    // user's decimal form), with the titles first when asked; the file written in folder.
    QString ExporterB2B(const QString& dossier, bool titres, const QDateTime& moment,
                        const std::function<void(int fait, int total)>& progression = {});

private:
    void brancherEntete();
    void brancherLignes();
    void brancherErreurs();
    void nouvelleLigne(TDataSet& ds);
    void avantPostLigne(TDataSet& ds);
    void articleChange(TField& f);
    void quantiteChange(TField& f);
    void typeRemiseLigneValide(TField& f);
    void remiseGlobaleChange();
    void typeRemiseGlobaleChange();
    void mettreEnteteEnSaisie();
    double prixArticle(double prixAchat) const;
    bool trouverArticle(const QString& code);
    void ecrire();
    // The editor's lines written back into the stored ones, each numbered by its rank; true when
    // every line is received in full.
    bool ecrireLignes();
    bool numeroter();
    void changerNumeroCache(const QString& nouveau);
    QStringList numerosPris() const;
    QList<TDataSet*> aEcrire() const;

    QString modele_;
    bool FEnregistrement = false;
    bool FSansControle = false;
    bool FSansRegles = false; // the field rules are off while a row is copied
    bool FNumeroAutomatique = false;
    bool FNumeroPris = false;
    bool FIdAchatPris = false;
    bool FNumeroSaisiPris = false;
    QList<int> FIdsPris;
    QStringList FNumerosPris;
    bool FEntreeStock = false;
    QDateTime FDateReception;
    int FLigneSuivante = 1;
};
