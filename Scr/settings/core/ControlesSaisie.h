#pragma once
#include "common/core/ServicesCotisations.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDataSet;
class TField;
class TSQuery;

// The checks the two settings windows share before a save, and the form of their failures. Each
// check reads the datasets (and what the window tells of its unbound controls) and gives either
// nothing (passed) or the failure; the data modules show it and abort the post silently.

// A refused save: the messages of the error box, in order (none after a "no" to a question),
// and where the window takes the user: the page it shows and the control it focuses, each empty
// when it does not change.
struct EchecControle {
    QStringList messages;
    QString page;
    QString controle;
    bool operator==(const EchecControle&) const = default;
};
using Controle = std::optional<EchecControle>;

// The designation editor a refused line or article focuses: the sales documents' line dialog and
// the article editor name theirs alike.
inline const QString kEdDesignation = QStringLiteral("EdDesignation");

Controle Refus(const QStringList& messages, const QString& page = {}, const QString& controle = {});
Controle Refus(const QString& message, const QString& page = {}, const QString& controle = {});
// The same failure without its place: the older options window changes no page and focuses nothing.
Controle SansPlace(Controle controle);

// A refused check shown: its messages in the error box, its control focused through montrer, then
// the silent abort. Nothing when it passed.
void AppliquerControle(const Controle& refus, const std::function<void(const QString& controle)>& montrer);

// Empty once its leading and trailing blanks are removed.
bool Vierge(const QString& texte);
// A required field, as the required-field routines test it (their trimming included): the
// failure shows "Le champ "<B>label</B>" est obligatoire", then the messages of suite.
Controle ChampTexteRequis(TField& champ, const QString& page = {}, const QString& controle = {},
                          const QStringList& suite = {});
Controle ChampNumRequis(TField& champ, const QString& page = {}, const QString& controle = {});

inline const QString kConfirmez = QStringLiteral("Confirmez-vous votre saisie ?");

// Page names of the settings window the shared checks send the user to.
inline const QString kPageCoord = QStringLiteral("AdvCoord");
inline const QString kPageImmatriculation = QStringLiteral("AdvImmatriculation");
inline const QString kPageActivite = QStringLiteral("AdvActivite");
inline const QString kPageNumerotation = QStringLiteral("AdvNumerotation");
inline const QString kPageMDP = QStringLiteral("AdvMDP");
inline const QString kPageSvgRest = QStringLiteral("AdvSvgRest");

// Trading name, address lines, postcode and town of the company record; the postcode and town
// are focused in the control named (the edit, or the pick list shown in its place).
Controle ControleRaisonSocialeAdresse(TDataSet& entreprise, const QString& controleCP,
                                      const QString& controleVille);

// One telephone number of the company record with its prefix: the prefix, when given, starts
// with "+"; with the prefix "+33" the number has `longueur` characters and begins with one of
// `debuts`.
struct RegleTelephone {
    const char* colonnePrefixe;
    const char* colonneNumero;
    QString controlePrefixe; // empty: a wrong prefix changes no page nor focus
    QString controleNumero;
    int longueur;
    QStringList debuts;
    QString messageLongueur;
    QString messageDebut;
    // The refusal of a prefix without "+"; empty: the telephone's.
    QString messagePrefixe = {};
};
// Before its checks the number is written back as NumeroTelephone gives it.
Controle ControleTelephone(TDataSet& entreprise, const RegleTelephone& regle);
// A telephone number as the user types it, without its blanks, dots and dashes ("04 78 12 34 56"
// is "0478123456").
QString NumeroTelephone(const QString& saisi);
// The e-mail address of the company record, when given.
Controle ControleMail(TDataSet& entreprise);

// SIRET, SIREN and NAF of a company already registered (EN_COURS_IMMAT_SIRET = "F"), with the
// reference lookup of the NAF code through qrTestCodeNAF and its question; a "yes" marks the code
// as accepted (NAF_FORCER), a "no" stops.
Controle ControleImmatriculation(TDataSet& entreprise, TSQuery& qrTestCodeNAF);

// The activity codes of ACTIVITE, by what the window's boxes say. Families of the codes: goods
// only, services or liberal activity without goods, and the mixed ones.
enum class FamilleActivite { BiensSeuls, SansBiens, Mixte };
FamilleActivite FamilleCode(int activite);
// The boxes of the activity detail (goods, services, liberal of the artisans' and traders'
// group; goods, liberal of the liberal professions' group) and the overseas box, as the
// contributions' services take them (the regulated-profession and SSI states play no part here).
using CasesActivite = EtatsActivite;
// The settings window's code for the fund "A", "T" or "C" (regulated profession and SSI
// attachment as stored); the previous code for goods, services and liberal together or for any
// other fund; none when no box of the fund's group is ticked.
std::optional<int> CodeActivite(const QString& caisse, const CasesActivite& cases,
                                const QString& profReglementee, const QString& ssi, int precedent);
// The older options window's code: fund "R" (artisans and traders) or any other (liberal
// professions); the previous code for goods, services and liberal together; none when no box of
// the fund's group is ticked.
std::optional<int> CodeActiviteOptions(const QString& caisse, const CasesActivite& cases, int precedent);

// Invoices already made that the new activity leaves out: for goods only, invoices with services
// (REC_FACT_SERV), for no goods, invoices with goods (REC_FACT_BIENS); when there are, the user
// confirms or the save stops (on page and controle). The procedure's own errors reach the caller.
Controle ConfirmerFacturesExistantes(FamilleActivite famille, const QString& page = {},
                                     const QString& controle = {});

// The client-code settings of the general settings record: a prefix when prefixes are on, a
// length of at least 5, then PREF_CLI_NB from the length radio (item 0, 1, 2: 5, 6, 7; any other
// item leaves it), and prefix plus first number within that length.
Controle ControlePrefixeClient(TDataSet& generaux, int indexRgPrefCli);

// The three password edits of the password page.
struct SaisieMotDePasse {
    QString ancien;
    QString nouveau;
    QString confirmation;
};
// A new application password (APP_MDP = "T"): the old one is asked when a password is stored and
// checked against the digest loaded at start-up; then PWD := the digest of the new one (never
// the password itself).
Controle ControleNouveauMotDePasse(TDataSet& generaux, const SaisieMotDePasse& saisie);

// The automatic backup options of the general settings record.
Controle ControleSauvegarde(TDataSet& generaux);

// The first fiscal year ends before it starts (an empty date being the zero date).
bool PremierExerciceInverse(const TDataSet& exercices);
// A date of the fiscal years shown and typed as a day: "DD/MM/YYYY", empty for no date; a text
// that is no date raises and leaves the field as it was.
void LierDateJour(TField& champ);
// The SIREN taken from a SIRET the check accepts (the empty SIRET included); a refused SIRET
// leaves it for the save's check.
void SirenDuSiret(TField& siret);

// The Alsace and Moselle flags of the company record from its postcode (67, 68; 57), each
// cleared when the postcode leaves its departments.
void DrapeauxAlsaceMoselle(TField& codePostal);
// A start of activity typed into the company record: the exemption question (from 2019) or the
// ACRE question sets ACCRE; a liberal profession (ENT_CAISSE "C") started in 2018 or later is
// attached to the SSI from that year. activerSSI switches the SSI box and its year (with its label).
void QuestionsDebutActivite(TField& debut, const std::function<void(bool caseSsi, bool annee)>& activerSSI);

// The defaults of a new company record and of a new print-settings record; the older options
// window sets fewer of them and gives the telephone prefixes "+33".
void ValeursNouvelleEntreprise(TDataSet& entreprise, bool fenetreOptions);
void ValeursNouveauParamEdt(TDataSet& paramEdt, bool fenetreOptions);
