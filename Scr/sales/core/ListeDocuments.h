#pragma once
#include <QString>
#include <QVariantMap>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The rules of the sales document list (TFrmFactures) that need no window, as tables: how the
// window is set up for a document type, its grids' columns and their widths by the length of the
// numbers, which commands the selected document's state opens, the state boxes' couplings, the
// filter of the list (every typed value a bound parameter) and the rows' colours. The window
// applies them to its controls.

namespace ListeDocuments {

// --- set-up by type ("DV", "BC", "FA", "AV")
struct ChampsRecherche {
    int gaucheNumero, largeurNumero, gaucheNom, largeurNom, gaucheReference, largeurReference;
};
struct PresentationListe {
    QString titre;                // the window's caption
    QString grille;               // the grid shown: "DbgFD", "DbgDevis" or "DbgBdC"
    bool facturer = false;        // BtnFacturer, LblFacturer "Créer facture"
    QString libelleConfirmer;     // LblConfirmer
    QString bulleConfirmer;       // BtnConfirmer's hint
    QString bulleRefus;           // BtnRefus's hint (the quote's is the form's)
    bool corriger = false;        // BtnCorriger, LblCorriger
    bool avoir = false;           // BtnAvoir, LblAvoir
    bool relance = false;         // BtnImpRelance, LblImpRelance
    bool imprimer = true;         // BtnImprimer, LblImprimer
    bool nonReglees = false;      // CbxFacturesNonReglees
    bool recherche = true;        // PnlRecherche and the five state boxes
    std::array<QString, 4> cases; // CbxToutesLesFactures, CbxFacturesReglees, …Validees, …Annulees
    int gaucheValidees = -1;      // the left of the third and fourth boxes; -1: the form's
    int gaucheAnnulees = -1;
    ChampsRecherche champs{};
};
const PresentationListe& Presentation(const QString& type);
inline const QString kLibelleNonReglees = QStringLiteral("Afficher les factures non réglées");
// The search panel's height, which the credit-note list gives away.
inline constexpr int kHauteurRecherche = 35;

// --- the grids' columns, in order (the form's widths)
struct ColonneListe {
    QString champ;
    QString titre;
    int largeur;
    bool droite = false; // amounts and counts
    bool coche = false;  // a "T"/"F" flag shown as a check box
};
std::vector<ColonneListe> Colonnes(const QString& grille);

// --- the layout by the length of the type's numbers (8, 13 or 15; nothing for any other)
struct Disposition {
    int longueurNumero;              // EdRechNum's length limit
    ChampsRecherche champs;          // the number field at 5, each next one 5 pixels right
    std::map<QString, int> largeurs; // column field -> width
    bool focusNumero = false;        // the number field takes the focus
};
std::optional<Disposition> ReglerColonnes(const QString& type, int longueur, bool reference);
// The length of the type's numbers in the settings (15 for a manual numbering).
int LongueurNumero(const QString& type);

// --- the commands by the selected document's state (MajBoutons)
enum class Commande {
    Modifier,
    Visualiser,
    Supprimer,
    Confirmer,
    Facturer,
    Refus,
    Corriger,
    Avoir,
    Encaisser,
    Imprimer,
    Relance,
    Mail,
    Documents,
    Dupliquer,
    ModifierNumero,
    ModifierClient
};
// What a case sets of a command (its button with its label and action); unset: left as it was.
struct EtatCommande {
    std::optional<bool> visible;
    std::optional<bool> actif;
};
using EtatsCommandes = std::map<Commande, EtatCommande>;
struct EtatLigne {
    bool vide = true;
    QString valide, reglee, annulee; // DF_VALIDE, DF_REGLEE, DF_ANNULEE
};
// avoirPossible: the credit-note rule of a validated invoice (MajBoutonAvoir), asked only then.
EtatsCommandes MajBoutons(const QString& type, const EtatLigne& ligne,
                          const std::function<bool()>& avoirPossible);

// --- the state boxes
enum Case { Toutes = 0, Reglees, Validees, Annulees, NonReglees, NombreCases };
struct Cases {
    std::array<bool, NombreCases> coche{true, false, false, false, false};
    std::array<bool, NombreCases> actif{true, false, false, false, false};
};
// The couplings of a click on one box (its new tick already in `cases`), for the document list;
// an invoice's "annulées" ticks "validées", a quote's or an order's unticks it.
void CliquerCase(Cases& cases, Case c, bool facture);
// The same for the list of invoices between two dates.
void CliquerCasePeriode(Cases& cases, Case c);

// --- the list's filter: the conditions on the list's row X and the values they bind
struct Recherche {
    QString numero, nom, reference; // the search fields as typed
    QString entite = QStringLiteral("TOUTES");
};
struct Filtre {
    QString condition;
    QVariantMap valeurs;
};
Filtre FiltreListe(const QString& type, const Cases& cases, const Recherche& recherche);
// The list of invoices between two dates: the date condition's parenthesis closed, the paid in
// the period added when asked, the states, the entity.
Filtre FiltrePeriode(const Cases& cases, bool regleesPeriode, const QString& entite);
// That list: the invoices and credit notes with their civility, dated from :DATE_DEB to :DATE_FIN,
// its filter at %s (which closes the date condition), the latest first.
inline const QString kSqlDatesFactures =
    QStringLiteral("SELECT F.*, C.* FROM FACTDEV F LEFT JOIN CIVILITES C ON F.COD_CIV = C.CODE_CIV "
                   "WHERE F.DF_TYPE IN ('FA', 'AV') AND (F.DF_DATE BETWEEN :DATE_DEB AND :DATE_FIN %s ORDER "
                   "BY F.DF_DATE DESC");

// The duplication window's search (the period's dates bound apart): the number and the name
// contained, case ignored; the type ("DV", "BC", "FA"; empty: the three); the entity.
struct RechercheDuplication {
    QString numero, type, nom;
    QString entite = QStringLiteral("TOUTES");
};
Filtre FiltreDuplication(const RechercheDuplication& recherche);
// The documents of the period, from the start to the day after the end, its filter at %s.
inline const QString kSqlSelDupliDoc =
    QStringLiteral("SELECT * FROM FACTDEV WHERE DF_DATE BETWEEN :DATE_DEB AND :DATE_FIN %s ORDER BY DF_NUM");
// "Etes vous certain de vouloir dupliquer le devis N° … ?" (the order, the invoice).
QString QuestionDuplication(const QString& type, const QString& numero);
// The shown name of a type in that window: "Devis", "Facture", "Bon de commande".
QString LibelleTypeDuplication(const QString& type);
// The list of the credit notes on deposits: the credit note's number, the deposit's number and
// the client's code contained, case ignored for the last two.
Filtre FiltreAvoirsAcompte(const QString& numero, const QString& acompte, const QString& client);

// The buttons of the list of the credit notes on deposits, by its current row: a draft may be
// deleted, refunded and renumbered; a validated one deleted while unpaid, refunded and renumbered
// while neither paid nor its deposit cancelled. Nothing on an empty list.
struct BoutonsAvoirAcompte {
    bool imprimer = false, rembourser = false, supprimer = false, modifierNumero = false;
};
BoutonsAvoirAcompte EtatBoutonsAvoirAcompte(bool vide, const QString& valide, const QString& reglee,
                                            const QString& annulee);

// --- the rows' colours (TColor values, 0x00BBGGRR; nothing: the window's text)
struct StyleLigne {
    std::optional<unsigned> couleur;
    bool barre = false; // italic and struck out
};
inline constexpr unsigned kVertValide = 5217536;    // validated, not paid
inline constexpr unsigned kRoseBrouillon = 9310951; // draft; an accepted quote
inline constexpr unsigned kBleuAnnule = 10246680;   // cancelled or refused
inline constexpr unsigned kValideAvoirAcompte = 4643788;
StyleLigne Style(const QString& grille, const QString& valide, const QString& reglee, const QString& annulee);
// The list of the credit notes on deposits.
StyleLigne StyleAvoirAcompte(const QString& valide, const QString& reglee, const QString& annulee);

// The record kind of a type in the attached documents' tables: FA 3, DV 1, BC 2, AV and AA 8,
// CO 30, any other 0.
int GenreDocument(const QString& type);

} // namespace ListeDocuments
