#pragma once
#include "sales/core/CommandesListe.h"
#include "sales/core/EnregistrementDocument.h"
#include "sales/core/ListeDocuments.h"
#include "sales/core/MFactures.h"
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class TDataSet;
class TSDataSource;
class TSQuery;

// The deposit invoices ("facture d'acompte", FACTACT, type "AC"): the record being worked on,
// the year's list, the invoices that can take one, and the rules of the list's commands. Every
// change is written in one transaction, and an invoice's requested deposit (FACTDEV.DF_ACOMPTE)
// is always the sum of its deposits not cancelled, recomputed in the same transaction
// (MAJ_ACOMPTE_FACTURE).

// "NUM_TEMPO" in DF_FACT_ASS: the deposit belongs to no invoice (shown as an empty text).
inline const QString kSansFacture = QStringLiteral("NUM_TEMPO");
QString TexteFactureAssociee(const QString& dfFactAss);

// The component names of the editors that a refused check focuses (with EdAcompte,
// EdDateFacture and EdTypeArt of the sales documents).
inline const QString kEdModePaiement = QStringLiteral("EdModePaiement");
inline const QString kEdBanque = QStringLiteral("EdBanque");
inline const QString kEdDescription = QStringLiteral("EdDescription");

// The state of a deposit, read from its flags.
struct EtatAcompte {
    bool valide = false;
    bool reglee = false;
    bool annulee = false;
    bool avoir = false;   // DF_AC_AV_ASS not empty
    bool libre = false;   // CREATION "M": made stand-alone
    bool attache = false; // DF_FACT_ASS names an invoice
};
EtatAcompte LireEtatAcompte(const TDataSet& ds);

// The list's buttons for the current deposit (none on an empty list).
struct BoutonsAcompte {
    bool valider = false, corriger = false, modifier = false, modifierVisible = true, visualiser = false,
         visualiserVisible = false, modifierNumero = false, encaisser = false, avoir = false,
         supprimer = false, imprimer = false;
    bool operator==(const BoutonsAcompte&) const = default;
};
BoutonsAcompte EtatBoutonsAcompte(const std::optional<EtatAcompte>& courant);
// The row's colour: paid black, validated green, draft red; cancelled blue, italic, struck out.
inline constexpr unsigned kRougeBrouillonAcompte = 255;
ListeDocuments::StyleLigne StyleAcompte(const QString& valide, const QString& reglee, const QString& annulee);

// The attach and detach buttons of the deposits of an invoice: only a deposit made stand-alone
// moves, attached when it belongs to none, detached when it belongs to one.
struct BoutonsRattachement {
    bool lier = false;
    bool detacher = false;
    bool operator==(const BoutonsRattachement&) const = default;
};
BoutonsRattachement EtatRattachement(const std::optional<EtatAcompte>& courant);

// The search of the list: each box applied when not blank, every text a literal substring (bound,
// its wildcards escaped); the client's code and name ignore case.
struct RechercheAcomptes {
    QString numero, facture, client, raisonSociale;
};
ListeDocuments::Filtre FiltreAcomptes(const RechercheAcomptes& r);

// The split of a deposit by the company's activity: "Biens", "Services", or empty for the mixed
// activities (the user chooses); nothing for a code of no class.
std::optional<QString> TypeArtActivite(int activite);
bool ActiviteMixte(int activite);

// The invoice a deposit is attached to, as its picker gives it.
struct FactureAcompte {
    QString numero, cliCode, raisonSociale, entite, numBdcClient;
};

class TMdFactures_AC : public QObject {
    Q_OBJECT
public:
    explicit TMdFactures_AC(QObject* parent = nullptr);

    // The deposit being worked on (FACTACT with the client's name CLI_RAISOC), cached.
    TSQuery* QrFactureAC;
    TSDataSource* DsFactureAC;
    // The list: the deposits of the current fiscal year, by number descending.
    TSQuery* TblFactureAC;
    TSDataSource* DsTblFactureAC;
    // The invoices that can take a deposit (FA, unpaid, not cancelled).
    TSQuery* QrRechFact;
    TSQuery* QrTypePaiement;
    TSDataSource* DsTypePaiement;
    TSQuery* QrBanque;
    TSDataSource* DsBanque;
    TSQuery* QrTypeArt;
    TSDataSource* DsTypeArt;

    // --- opening
    void OuvrirListe(const RechercheAcomptes& r = {}, const QString& numero = {});
    // QrFactureAC on one deposit; false when it is not there.
    bool OuvrirAcompte(const QString& numero);
    // QrFactureAC on the deposits of an invoice of the client, and (avecLibres) the client's
    // deposits attached to no invoice.
    void OuvrirAcomptesFacture(const QString& cliCode, const QString& facture, bool avecLibres);
    void OuvrirListesChoix();

    // --- creation (the list's "Créer"): the number shown is asked first; the save takes it, or
    // the next free one when another workstation took it meanwhile.
    bool FacturesDisponibles();
    bool AcompteNonRegle(const QString& facture);
    // A deposit of the invoice, or (facture empty) a stand-alone one of the client, inserted in
    // QrFactureAC with its date and number; nothing inserted when the number was not given.
    bool NouvelAcompte(const std::optional<FactureAcompte>& facture, const QString& cliCode,
                       const QString& raisonSociale, const QDate& date,
                       const std::function<QString(const QString& type)>& saisieNumero);

    // --- the editors' save
    // The checks of the attached (libre false) or stand-alone editor, in the editor's order.
    Controle ControleAcompte(bool libre) const;
    // The deposit written in one transaction with the sums of the invoices it left or joined. A
    // check refused: its message, the control focused (MontrerControle), silent abort; a
    // database error: everything rolled back, the change still pending, the error raised.
    void Enregistrer(bool libre);
    // The change thrown away.
    void Annuler();
    std::function<void(const QString& controle)> MontrerControle;
    // The deposit number given at the save when the one shown was taken meanwhile (empty else).
    QString NumeroRemplace() const { return numeroRemplace_; }

    // --- attach and detach (the deposits of an invoice)
    // The current deposit of QrFactureAC attached to (facture) or detached from (kSansFacture) an
    // invoice, and both invoices' sums, in one transaction. The invoice's new requested deposit.
    double Rattacher(const QString& facture);

private:
    void ouvrir(TSQuery& q, const QString& condition, const QVariantMap& valeurs);

    std::optional<NumeroNouveau> numero_;
    QString numeroRemplace_;
};

// --- the list's commands, each on a stored deposit, each in one transaction

// The sum of the deposits not cancelled of an invoice, as the database keeps it.
double SommeAcomptesFacture(const QString& facture);
// DF_VALIDE "T" (and, with the invoice's own validation given, inside its save).
void ValiderAcompte(const QString& numero);
// The invoice of a deposit and its state; nothing when it has none.
struct FactureDeLAcompte {
    QString numero;
    bool valide = false;
    bool reglee = false;
    QDate date;
};
std::optional<FactureDeLAcompte> FactureAssociee(const QString& numeroAcompte);
// Back to draft; with desaffecter, the payments of its invoice and deposits released
// (DESAFFECTER_RGLT) in the same transaction.
void DevaliderAcompte(const QString& numero, const QString& facture, bool desaffecter);
// The credit note of a deposit: AVOIR_FACT_AC when paid (the client keeps it as credit), else
// AVOIR_FACT_AA (a cancellation); its number given or taken inside the transaction; the
// invoice's sum follows. The credit note's number.
QString AvoirAcompte(const QString& numero, const QDate& date, const NumeroNouveau& numeroAvoir);
// Why a deposit cannot be deleted, empty when it can (then it is cancelled by a credit note).
QString RefusSuppressionAcompte(const EtatAcompte& e);

// --- what the deposit windows ask of the sales documents' module (TMdFactures)
// The invoice numero as the module's current document (TblFactures), its lines loaded; an
// invoice of no row when numero names none.
void OuvrirFactureModule(TMdFactures& md, const QString& numero);
// The draft invoice of a deposit validated as the sales list validates it (its stock, its own
// questions) and the deposit with it, in the invoice's save. False, nothing changed, when the
// user gave it up.
bool ValiderFactureEtAcompte(TMdFactures& md, const QString& facture, const QString& acompte);
// The deposit's receipt prepared in the central module's CdsRecette (TMdFactures::ReglerAcompte
// on the invoice of the deposit, opened first unless the module holds it already: the sales
// editor's), then (afficher) the cash-in window: the amount cashed.
struct AcompteAEncaisser {
    QString numero, facture, cliCode, raisonSociale, mode, banque;
    double montant = 0;
    QDate date;
};
std::optional<double> PreparerEncaissementAcompte(TMdFactures& md, const AcompteAEncaisser& a, bool afficher,
                                                  bool factureOuverte = false);
AcompteAEncaisser AcompteCourant(const TDataSet& ds);
