#pragma once
#include "common/core/Enregistrement.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class TClientDataSet;
class TDataSet;
class TField;
class TSDataSource;
class TSQuery;

// The payment requests' data (TMdDdePaiement), which every payment-request screen uses: the
// request list and the rows a save writes, the edit record of one request with its ten invoice
// slots and the check of an invoice typed into a slot, the lines of an invoice with their net
// amounts, the searches of invoices and the history of the URSSAF's answers.

// The number of invoice slots of a request.
inline constexpr int kEmplacementsDemande = 10;
// The first status of the URSSAF's: from it on a row is known to the URSSAF and read only.
inline constexpr int kStatutConnuUrssaf = 10;

// The window's reads of an invoice that the slot check uses (TFrmDdePaiement), and its focus.
class IFacturesDemande {
public:
    virtual ~IFacturesDemande() = default;
    // The first and last service days of the invoice.
    virtual void RechercheDateMinDateMax(const QString& numFacture, QDate& debut, QDate& fin) = 0;
    virtual double CalculMontantFact(const QString& numFacture, const QString& type) = 0;
    virtual double RechercheAcompteVerse(const QString& numFacture) = 0;
    // The date of the deposit paid; invalid when none.
    virtual QDate RechercheDateAcompteVerse(const QString& numFacture) = 0;
    // The focus into the invoice-number box of the slot (EdNumFact_n).
    virtual void FocusNumFacture(int emplacement) = 0;
};

// The invoice's global discount rate W, in percent, from its header: the document discount
// (type "A", "M" or "P", value R), the loyalty discount when it applies (type U, value F), and
// for the amount discounts the invoice's amount excluding tax H, asked only when needed. An
// invoice whose H is 0 has no rate for an amount discount: 0.
double TauxRemiseGlobale(const QString& typeRemise, double remise, bool fidelite, const QString& typeFidelite,
                         double remiseFidelite, const std::function<double()>& montantHT);

// A line's net amount after its own discount and its share of the global ones, and the
// discount that makes: nothing for a discount type other than "A", "M" or "P".
struct MontantsLigneDemande {
    std::optional<double> htRemise, remise;
};
MontantsLigneDemande MontantsLigne(const QString& typeRemise, double quantite, double prixUnitaire,
                                   double remise, double montantLigne, double tauxGlobal);

// The text of a slot date: empty for none and for the zero date 30/12/1899, else "dd/mm/yyyy".
QString TexteDateEmplacement(const TField& f);

// Whether the unknown-invoice message of a slot takes the focus to its number box.
bool FocusApresFactureInconnue(int emplacement);

// The caption and image of the list's modify action: "MODIFIER" (6) while the request may be
// modified, else "VISUALISER" (28).
struct ActionModifier {
    QString libelle;
    int image;
};
ActionModifier ActionModifierDemande(bool modifiable);

class TMdDdePaiement : public QObject {
    Q_OBJECT
public:
    explicit TMdDdePaiement(QObject* parent = nullptr);

    TSQuery* TblDdePaiement;       // the request list and the rows a save writes (cached)
    TSQuery* TblDdePaiementDetail; // the service lines of the requests (cached)
    TClientDataSet* CdsDdePaiement;
    TSQuery* TblLigneDF;       // the lines of one document, with their net amounts
    TSQuery* TblFactures;      // the header of one document
    TSQuery* TblFacturesFID;   // the same, for its loyalty data
    TSQuery* TblInterventions; // DATE_MIN and DATE_MAX of an article's interventions
    TSQuery* QrRechFacture;
    TSQuery* QrRechFactDDE;
    TSQuery* QrRechFactureOuv;
    TSQuery* QrRechCliSAP;
    TSQuery* QrCCCliSAP;
    TSQuery* QrSAPDdePaiementRetour;
    TSQuery* QrLibStatut;
    TSDataSource* DsDdePaiement;
    TSDataSource* DsCdsDdePaiement;
    TSDataSource* DsSAPDdePaiementRetour;

    void SetFactures(IFacturesDemande* factures) { factures_ = factures; }
    // Told after every move in the request list and after a cancelled edit of it.
    std::function<void(const ActionModifier&)> OnModeModifier;

    // The list statement: the request rows with the client's usage name, then `suite` (the
    // filter and order the window puts in place of the statement's last line).
    static QString SqlListe(const QString& suite);
    void OuvrirListe(const QString& suite, const QVariantMap& parametres = {});
    // The service lines of one request, ready to be written.
    void OuvrirDetail(int id);
    // The header of the invoice, then its lines with their net amounts.
    void LireLignes(const QString& numFacture, const QString& type);
    // The earliest and latest intervention of an article of the document (nulls when none).
    void LireInterventions(const QString& numFacture, const QString& type, const QString& artCode);
    // The unpaid, uncancelled invoices of the client in no request yet.
    void OuvrirFacturesOuvertes(const QString& cliCode);
    void LireCliSAP(const QString& cliCode);
    // The URSSAF's answers about an invoice, the newest first.
    void LireHistorique(const QString& numFacture);

    // The stored procedures.
    static int ProchainIdDemande();
    static void SupprimerDemande(int id);
    static void SupprimerFactureDemande(int id, int ordre);
    static bool ModificationPossible(int id);
    static double MontantFacture(const QString& numFacture, const QString& type);
    static double MontantHT(const QString& numFacture, const QString& type);
    static double MontantPaye(const QString& numFacture);
    // The date of the deposit paid on the invoice; nothing when none was found.
    static std::optional<QDate> DateAcompteVerse(const QString& numFacture);

    // Writes the cached changes of the request rows, then of their service lines, in one
    // transaction (with the caller's steps before and after them); on any failure everything is
    // rolled back, the changes stay pending and the error reaches the caller.
    void ValiderDdePaiement(const EtapesEnregistrement& etapes = {});

private:
    void CreerEnregistrement();
    void ControlerEmplacement(int n, TField& f);
    void CalculerLigne(TDataSet& ligne);

    IFacturesDemande* factures_ = nullptr;
    double tauxGlobal_ = 0;
};
