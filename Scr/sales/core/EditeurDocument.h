#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

class TMdFactures;

// The rules of the sales document editor (TFrmAjoutModFactures_Light) that need no window: how
// the window is set up for a document type and state (tables of data), which line actions are
// open, the totals panel's figures, and the line actions on the in-memory lines (delete, move,
// duplicate) that keep DF_LIG = DF_NB_LIG = 1..n with the interventions following their line.

namespace EditeurDocument {

// --- the line grid's columns, in order: ART_CODE, DESIGNATION, TYPE_ART, ART_QTE, ART_UNITE,
// ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, DF_MNT_LIG_TTC
inline constexpr int kNombreColonnes = 10;
using LargeursColonnes = std::array<int, kNombreColonnes>;
// By the company's activity code (ACTIVITE): goods or services alone hide the goods/services
// column, mixed activities narrow the designation; any other code (-1 without a company) keeps
// the widths as designed.
LargeursColonnes LargeursActivite(int activite);

// --- LblFdP: what the options amount beside it holds (carriage, file fees, tourist tax).
QString LibelleOptions(bool fraisPort, bool fraisDossier, bool taxeSejour);

// --- what the window shows for a document type ("FA", "DV", "BC", "AV"; a contract "CO" takes
// the invoice's set-up with its own texts, a deposit credit note "AA" the credit note's).
enum class JeuBoutons { Facture, Devis, Commande, Avoir };
struct PresentationType {
    JeuBoutons jeu = JeuBoutons::Facture;
    // Add, modify, delete, up, down.
    std::array<QString, 5> libellesLignes;
    QString titre;             // the window's caption
    QString libelleNumero;     // LblFactDev
    QString libelleEcheance;   // LblEcheance; empty: the due date is hidden
    QString bulleEcheance;     // EdDateEcheance's hint, when it has one
    bool acompteForce = false; // CbxAcompteForce
    bool acompte = false;      // LblAcompteDemande, EdAcompte, SLabel4
    bool debours = false;      // CbxDebours
    bool avoirDevis = false;   // CbxAvoirDevis
    bool modePaiement = false; // LblModePaiement, EdModePaiement
    QString libelleModePaiement;
    bool relances = false; // the three reminder labels and their dates
    bool etats = false;    // CbxFactureFinalisee, CbxRgltEffectue
    QString libelleFinalisee;
    bool versement = false; // PnlVersement
    QString libelleVersement;
    bool panneauAvoir = false;   // PnlAvoir
    bool avoirRembourse = false; // PnlAvoirRembourse
    QString libelleARegler;      // LblARegler
    bool finaliser = false;      // BtnFinaliser, caption "Valider"
    bool encaisser = false;      // BtnEncaisser
    QString libelleEncaisser;
    bool avoirEtAcomptes = false; // BtnAvoir, BtnFactAC
};
const PresentationType& Presentation(const QString& type);

// --- which line actions are open, by the line count, the current line's rank and the mode.
struct ActionsLignes {
    bool creer = false;
    bool modifier = false;
    bool supprimer = false;
    bool monter = false;
    bool descendre = false;
};
ActionsLignes EtatActionsLignes(int nombreLignes, int rangCourant, bool consultation);

// --- the state panel's texts
// The caption of CbxRgltEffectue: before payment by type; once paid, a credit note lists its
// refunds (or its refund mode), an invoice its payment mode ("Déduction d'avoir " without any
// receipt); empty for quotes and orders.
struct Reglement {
    QString type;
    bool reglee = false;
    QDate dateReglee;
    QString modePaiement;       // DF_TYPE_PAIEMENT
    QStringList remboursements; // DF_NUM_RBT of the credit note's refunds, in their order
    int recettes = 0;           // the invoice's receipts of the year
};
QString LibelleReglement(const Reglement& r);
// LblAnnulation and whether it shows with EdAnnulation (DF_FA_AV_ASS).
struct Annulation {
    QString texte; // empty: hidden
    bool numero = false;
};
Annulation LibelleAnnulation(const QString& type, bool annulee, bool reglee, const QDate& dateReglee,
                             const QString& documentAssocie);

// --- the totals panel, formatted as it shows
struct Totaux {
    QString totalHT;        // HCMntTotHT
    QString options;        // LblMntFactOpt
    QString ecoPart;        // LblEcoPart
    QString total;          // HCMntTot, "Total net de taxes"
    QString verse;          // HCVersement
    QString avoir;          // HCAvoir
    QString aRegler;        // HCARegler
    QString avoirRembourse; // HCAvoirRembourse
};
Totaux CalculerTotaux(const TMdFactures& md);

// --- line actions on CdsLigFactAff (the current line) and CdsInterventions. Each renumbers with
// the line set's events and bound controls held off, and leaves the cursor on the line acted on.
// The module's running totals are the line set's, so nothing else needs moving.
void SupprimerLigne(TMdFactures& md);
// False when the line is already first (last): nothing changes.
bool MonterLigne(TMdFactures& md);
bool DescendreLigne(TMdFactures& md);
// A new line with the current line's values (not its interventions), left in insert for the line
// dialog; the fields' rules (price look-up, amounts) do not run on the copy. False, after its
// message, without a line to copy.
bool DupliquerLigne(TMdFactures& md);

// --- the client
// A stored client chosen for the document ("Sélection Client"): its civility, name and addresses
// (the main address copied as billing address when it has no other), its payment mode with an
// invoice's due date from its payment term (CalculDateEcheance; the document date without one),
// the global discount reset and the client's standing discount offered, a quote's or an order's
// default deposit. False, after its message, when no client has that code.
bool AppliquerClient(TMdFactures& md, const QString& code);
// The question of a client's standing discount, by document type.
QString QuestionRemiseClient(const QString& type);

} // namespace EditeurDocument
