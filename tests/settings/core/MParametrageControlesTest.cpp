/*
 * Drives the save of the settings data module end to end and checks what the user would see and
 * what reaches the database. Reglages writes valid rows once, and its ouvrir rebuilds the module
 * on them with a fresh window state; a test then spoils or changes a few values, calls Enregistrer
 * and compares the messages, the page and control asked for, the dataset states and the table
 * contents. Refusals are listed in kRefus. Questions to the user are answered through MessageSeam,
 * whose answers must be queued before the save that asks them. The last test leaves the module
 * aside and checks the activity code functions directly.
 */
#include "common/core/LEA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/ControlesSaisie.h"
#include "settings/core/MParametrage.h"
#include "settings/core/ReglagesTest.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The tables a refused save must leave as they were.
const QStringList kTablesParametres = {"ENTREPRISE", "PARAM_GENE_APPLI", "PREFIXE",  "PARAM_EDT", "SERV_PERS",
                                       "CAPE",       "PARAM_FIDELITE",   "INIT_CA",  "PERIODES",  "PARAM_IK",
                                       "ENTITE",     "COULEUR_FACT",     "EXERCICES"};

// Appends and posts one distance bracket at a fixed rate of 0.4, as the cases using it vary only
// the bounds. The refusal test expects PARAM_IK to read the same after these rows were posted and
// the save refused, so posting here must not by itself change what ContenuTables reads.
void ligneIK(TMdParametrage& md, double de, double a) {
    md.QrParamIK->Append();
    md.QrParamIK->FieldByName("IND_DE").SetAsFloat(de);
    md.QrParamIK->FieldByName("IND_A").SetAsFloat(a);
    md.QrParamIK->FieldByName("MONTANT_KM").SetAsFloat(0.4);
    md.QrParamIK->Post();
}

// Turns the allowance on with method 1, the setting under which the cases below expect brackets to
// be checked for a start at 0 and for holes. With method 0 the same kind of faulty bracket is
// accepted, as a case in EdgeCasesThatPass shows.
void baremeParKm(TMdParametrage& md) {
    champ(*md.QrParamGene, "PARAM_IK", "T");
    champ(*md.QrParamGene, "METHODE_PARAM_IK", 1);
}

// One settings test: its database with the fixture's rows, the central data module, and the
// settings data module opened for a window whose unbound controls are a plain state.
struct Reglages {
    // Member order matters here: C++ builds these from top to bottom and destroys them in reverse.
    // The database therefore exists before the modules and outlives them, central exists before
    // its address is handed to module, and md goes first, while the window it points to is still
    // alive.
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    FenetreParametrageTest fenetre;
    std::unique_ptr<TMdParametrage> md;

    // The body runs once all members are built, so the database is there to receive the rows. They
    // are written once per Reglages and not per ouvrir, so whatever a successful save changes is
    // still there at the next opening.
    Reglages() { EcrireParametresValides(); }
    // Gives a newly opened module over the current database content, with valid window state.
    // Change r.fenetre.etat after this call, not before, because it is replaced here. References
    // from an earlier call dangle, since the module they named is destroyed.
    TMdParametrage& ouvrir() {
        // Without this, make_unique would build the new module while the old one still existed,
        // and the window would be overwritten while the old module still pointed to it.
        md.reset();
        md = std::make_unique<TMdParametrage>();
        // A new window also empties the page and control noted during the previous case; otherwise
        // a refusal that moves nowhere could seem to have moved.
        fenetre = FenetreParametrageTest();
        fenetre.etat = EtatFenetreValide();
        md->SetFenetre(&fenetre);
        md->Ouvrir();
        // Drops anything shown while opening, so that a test counts just the messages of its own
        // save.
        MessageSeam::clear();
        return *md;
    }
};

// One refused save. The entry function starts from a valid form and spoils it just enough to reach
// a single check; the remaining fields are what the user must then see.
struct CasRefus {
    const char* nom;
    // Takes the window state as well as the module because some checks depend on controls bound to
    // no field: activity boxes, typed passwords, or which of two controls is visible.
    std::function<void(TMdParametrage&, EtatFenetreParametrage&)> saisie;
    // The complete list in order of display, compared as a whole, so an extra message fails the
    // case too. Two entries expect two messages for one refusal.
    QStringList messages;
    // Page and control the window is asked to show; both are empty when the refusal moves nowhere.
    QString page;
    QString controle;
};

// Shared by the telephone and fax prefix cases, which expect the same wording but a different
// outcome for the page and control.
const QString kPrefixe =
    "Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie";
// Shared by the telephone and fax cases: both numbers are expected to follow the same rule on the
// first digit.
const QString kFixe = "Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, "
                      "veuillez vérifier votre saisie";

// Each entry gets its own ouvrir, and a refused save leaves the tables alone, so the entries do
// not depend on their order. When adding one, fill in whatever the checks met earlier demand, or
// their message will appear instead of the one intended.
const CasRefus kRefus[] = {
    {"raison sociale vide",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_RAISOC", "   "); },
     {obligatoire("Raison Sociale")},
     "AdvCoord",
     "EdRaisoc"},
    {"adresse en blancs",
     [](TMdParametrage& m, auto&) {
         // Blanks count as empty in both lines. The place name would be enough on its own, as the
         // first case of EdgeCasesThatPass shows, so this refusal also relies on the fixture
         // leaving it empty.
         champ(*m.TblEntreprise, "ENT_ADR1", "  ");
         champ(*m.TblEntreprise, "ENT_ADR2", " ");
     },
     {"Vous devez renseigner soit une des deux lignes d'adresse ou le lieu dit, veuillez vérifier votre "
      "saisie"},
     "AdvCoord",
     "EdEntAdr1"},
    {"code postal vide, liste affichée",
     [](TMdParametrage& m, EtatFenetreParametrage& e) {
         // With the edit hidden, the focus must go to the list standing in for it, EdListCP, since
         // a hidden control could not take it.
         champ(*m.TblEntreprise, "ENT_CP", "");
         e.edEntCPVisible = false;
     },
     {obligatoire("Code Postal")},
     "AdvCoord",
     "EdListCP"},
    {"ville vide",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_VILLE", ""); },
     {obligatoire("Ville")},
     "AdvCoord",
     "EdEntVille"},
    {"adresse de facturation sans ligne",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_ADR_F", "T"); },
     {"Vous devez renseigner soit une des deux lignes d'adresse ou le lieu dit de l'adresse de facturation, "
      "veuillez vérifier votre saisie"},
     "AdvCoord",
     "EdEntAdr1Fact"},
    {"adresse de facturation sans code postal",
     [](TMdParametrage& m, auto&) {
         // The place name satisfies the address rule tested in the previous case, so the check
         // moves on to the missing postcode.
         champ(*m.TblEntreprise, "ENT_ADR_F", "T");
         champ(*m.TblEntreprise, "ENT_LIEU_DIT_FACT", "Les Bordes");
     },
     {obligatoire("Code Postal adresse facturation")},
     "AdvCoord",
     "EdEntCPFact"},
    {"préfixe sans +, numéro vide: ni page ni contrôle",
     [](TMdParametrage& m, auto&) {
         // The prefix is checked even when there is no number to go with it: "33" lacks the + and
         // the save is refused. The fax prefix case below does expect its page and control, so the
         // two must not be treated alike.
         champ(*m.TblEntreprise, "ENT_PREF_TEL", "33");
         champ(*m.TblEntreprise, "ENT_TEL", "");
     },
     {kPrefixe},
     "",
     ""},
    {"fixe +33 de 10 chiffres",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_TEL", "0145678901"); },
     {"Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 (France), "
      "veuillez "
      "vérifier votre saisie"},
     "AdvCoord",
     "EdEntTel"},
    {"un portable dans le fixe",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_TEL", "612345678"); },
     {kFixe},
     "AdvCoord",
     "EdEntTel"},
    {"préfixe de fax sans +",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_PREF_FAX", "0033"); },
     {kPrefixe},
     "AdvCoord",
     "EdCliPRefFax"},
    {"fax commençant par 7",
     [](TMdParametrage& m, auto&) {
         // The prefix is set to +33 so that the French rules apply. The number has the required 9
         // digits, which leaves its first digit, 7, as the sole reason for refusal.
         champ(*m.TblEntreprise, "ENT_PREF_FAX", "+33");
         champ(*m.TblEntreprise, "ENT_FAX", "712345678");
     },
     {kFixe},
     "AdvCoord",
     "EdCliFax"},
    {"portable de 8 chiffres",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_PORTABLE", "61234567"); },
     {"Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est +33 (France), "
      "veuillez "
      "vérifier votre saisie"},
     "AdvCoord",
     "EdEntPort"},
    {"portable commençant par 5",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_PORTABLE", "512345678"); },
     {"Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, veuillez vérifier votre "
      "saisie"},
     "AdvCoord",
     "EdEntPort"},
    {"e-mail sans domaine",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_MAIL", "contact@lune"); },
     {"Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie"},
     "AdvCoord",
     "EdEntMail"},
    {"SIRET vide",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_SIRET", ""); },
     {obligatoire("SIRET")},
     "AdvImmatriculation",
     "EdSIRET"},
    {"SIRET trop court",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_SIRET", "7328293200000"); },
     {"Le numéro de SIRET doit faire 14 caractères"},
     "AdvImmatriculation",
     "EdSIRET"},
    {"SIRET à la mauvaise clé",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_SIRET", "73282932000008"); },
     {"Le numéro de SIRET est incorrect, veuillez vérifier votre saisie."},
     "AdvImmatriculation",
     "EdSIRET"},
    {"SIREN de 8 caractères",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_SIREN", "73282932"); },
     {"Le numéro de SIREN doit faire 9 caractères"},
     "AdvImmatriculation",
     "EdSIREN"},
    {"SIREN avec une lettre",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_SIREN", "73282932A"); },
     {"Le numéro de SIREN est incorrect, veuillez vérifier votre saisie."},
     "AdvImmatriculation",
     "EdSIREN"},
    {"NAF vide",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_NAF", ""); },
     {obligatoire("NAF / APE")},
     "AdvImmatriculation",
     "EdNAF"},
    {"NAF de 4 caractères",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_NAF", "6201"); },
     {"Le code NAF doit faire 5 caractères"},
     "AdvImmatriculation",
     "EdNAF"},
    {"inscrit RCS sans numéro",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_RCS", "T"); },
     {"Le numéro d'immatriculation au registre du commerce et des sociétés (RCS) est obligatoire si vous "
      "cochez "
      "la case \"Inscrit au Registre du commerce et des sociétés...\", veuillez vérifier votre saisie"},
     "AdvImmatriculation",
     "EdNumRCS"},
    {"inscrit RM sans numéro",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_RM", "T"); },
     {"Le numéro d'immatriculation au répertoire des métiers (RM) est obligatoire si vous cochez la case "
      "\"Inscrit au répertoire des métiers...\", veuillez vérifier votre saisie"},
     "AdvImmatriculation",
     "EdNumRM"},
    {"formateur sans numéro",
     [](TMdParametrage& m, auto&) {
         // The number is two blanks rather than empty, to show that blanks do not satisfy the
         // requirement.
         champ(*m.TblEntreprise, "ENT_FORMATEUR", "T");
         champ(*m.TblEntreprise, "NUM_FORMATEUR", "  ");
     },
     {"Le numéro de déclaration d'activité est obligatoire si vous cochez la case \"Formateur\", veuillez "
      "vérifier votre saisie"},
     "AdvImmatriculation",
     "EdNumFormateur"},
    {"pas de caisse",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_CAISSE", ""); },
     {obligatoire("ENT_CAISSE"), "Vous devez renseigner votre activité"},
     "AdvActivite",
     "RGEntCaisse"},
    {"commerçant sans détail",
     [](TMdParametrage&, EtatFenetreParametrage& e) { e.activite = {}; },
     {"Vous devez préciser le détail de votre activité"},
     "AdvActivite",
     "GBRSI"},
    {"libéral sans détail",
     [](TMdParametrage& m, EtatFenetreParametrage& e) {
         // Fund "C" reads the second group of boxes, so the control expected is GBCIPAV, where the
         // previous case, with the fixture's fund, expects GBRSI for the same empty boxes.
         champ(*m.TblEntreprise, "ENT_CAISSE", "C");
         e.activite = {};
     },
     {"Vous devez préciser le détail de votre activité"},
     "AdvActivite",
     "GBCIPAV"},
    {"libéral sans activité principale",
     [](TMdParametrage& m, EtatFenetreParametrage& e) {
         // One liberal box is ticked so that the missing detail is not what stops the save. The
         // unanswered main activity question then gives two messages, the general mandatory one
         // first.
         champ(*m.TblEntreprise, "ENT_CAISSE", "C");
         champ(*m.TblEntreprise, "ENT_CIPAV_PRINC", "");
         e.activite = {};
         e.activite.liberalCIPAV = true;
     },
     {obligatoire("ENT_CIPAV_PRINC"), "Vous devez préciser s'il s'agit ou non de votre activité principale"},
     "AdvActivite",
     "RGCIPAVActivitePrinc"},
    {"SSI sans année",
     [](TMdParametrage& m, auto&) {
         // A year of 0 stands for no year: it gets the "obligatoire" message, not the one about
         // years before 2018.
         champ(*m.TblEntreprise, "SSI", "T");
         champ(*m.TblEntreprise, "ANNEE_SSI", 0);
     },
     {"L'année de rattachement à la SSI est obligatoire, Veuillez vérifier votre saisie"},
     "AdvActivite",
     "EdAnneeRattachementSSI"},
    {"SSI en 2017",
     [](TMdParametrage& m, auto&) {
         // The last year refused; 2018, the first accepted, is among the passing cases.
         champ(*m.TblEntreprise, "SSI", "T");
         champ(*m.TblEntreprise, "ANNEE_SSI", 2017);
     },
     {"L'année de rattachement à la SSI ne peut être antérieur à 2018, veuillez vérifier votre saisie"},
     "AdvActivite",
     "EdAnneeRattachementSSI"},
    {"RC PRO sans assureur",
     [](TMdParametrage& m, auto&) { champ(*m.TblEntreprise, "ENT_ASS_PRO", "T"); },
     {"La raison sociale de l'assureur lorsque vous déclarez posséder une RC PRO est obligatoire, veuillez "
      "vérifier votre saisie"},
     "AdvAssurance",
     "EdAssRaisoc"},
    {"RC PRO sans couverture",
     [](TMdParametrage& m, auto&) {
         // Insurer, address and contract number are all filled in so that the geographical cover
         // is the one item left to complain about.
         champ(*m.TblEntreprise, "ENT_ASS_PRO", "T");
         champ(*m.TblEntreprise, "ENT_ASS_RAISOC", "Mutuelle");
         champ(*m.TblEntreprise, "ENT_ASS_ADR", "Niort");
         champ(*m.TblEntreprise, "ENT_ASS_NUMCONTRAT", "C-12");
     },
     {"La couverture géographique du contrat d'assurance lorsque vous déclarez posséder une RC PRO est "
      "obligatoire, veuillez vérifier votre saisie"},
     "AdvAssurance",
     "EdAssCouvContrat"},
    {"préfixe client en blancs",
     [](TMdParametrage& m, auto&) { champ(*m.QrParamGene, "PREF_CLI_VAL", " "); },
     {"Si vous cochez la case \"Préfixer le code client\", vous devez saisir un préfixe, veuillez vérifier "
      "votre "
      "saisie"},
     "AdvNumerotation",
     "EdPrefCodCli"},
    {"longueur 4 stockée, la liste montrant 7",
     [](TMdParametrage& m, EtatFenetreParametrage& e) {
         // The stored length and the list position disagree. The save must not quietly keep either
         // one: it answers as if no length had been chosen.
         champ(*m.QrParamGene, "PREF_CLI_NB", 4);
         e.rgPrefCli = 2;
     },
     {"Vous devez renseigner le nombre de caractères pour le code client"},
     "AdvNumerotation",
     "RgPrefCli"},
    {"CL et 1000 dans 5 caractères",
     [](TMdParametrage& m, auto&) { champ(*m.QrParamGene, "NUM_DEP_CLI", 1000); },
     {"Les formats sélectionnés sont incorrects pour le préfixe client sont incorrects, veuillez vérifier "
      "votre "
      "saisie"},
     "AdvNumerotation",
     "RgPrefCli"},
    {"couleur perso. des devis sans couleur",
     [](TMdParametrage& m, auto&) { champ(*m.QrParamGene, "ID_COULEUR_DEV", 6); },
     {"Si vous sélectionnez \"Perso.\" pour la couleur de vos devis, vous devez sélectionner une couleur via "
      "le "
      "bouton de sélection"},
     "AdvLogo",
     "AdvSelColorDV"},
    {"couleur perso. des commandes fournisseurs sans couleur",
     [](TMdParametrage& m, auto&) { champ(*m.QrParamGene, "ID_COULEUR_BDC_FOU", 11); },
     {"Si vous sélectionnez \"Perso.\" pour la couleur de vos bons de commandes fournisseurs, vous devez "
      "sélectionner une couleur via le bouton de sélection"},
     "AdvLogo",
     "AdvSelColorCF"},
    {"CAPE sans adresse",
     [](TMdParametrage& m, auto&) {
         // Appended but not posted, so the record is still being inserted when the save is
         // refused. The test then checks that it stays in that state, with the user's entry not
         // lost.
         m.QrCAPE->Append();
         m.QrCAPE->FieldByName("CAPE_RAISOC").SetAsString("Réseau Entreprendre");
         m.QrCAPE->FieldByName("CAPE_UTIL").SetAsString("T");
     },
     {"L'adresse de l'entreprise du Contrat d'Appui est obligatoire"},
     "AdvCAPE",
     "EdCAPEAdr1"},
    {"CAPE sans date de fin, commune en liste",
     [](TMdParametrage& m, EtatFenetreParametrage& e) {
         // Everything but the town is given, so the name and address checks pass and the town is
         // what gets reported.
         m.QrCAPE->Append();
         // Naming std::pair in the first element is enough: the list's element type is deduced
         // from it and the bare braces after it convert to that type. Removing it would break the
         // deduction.
         for (auto [c, v] : {std::pair{"CAPE_RAISOC", "Réseau"},
                             {"CAPE_UTIL", "T"},
                             {"CAPE_LIEU_DIT", "Le Bourg"},
                             {"CAPE_CP", "35000"},
                             {"CAPE_VILLE", ""}})
             m.QrCAPE->FieldByName(c).SetAsString(v);
         // As with the company postcode, hiding the edit sends the focus to the list shown in its
         // place.
         e.edCAPEVilleVisible = false;
     },
     {"La commune de l'entreprise du Contrat d'Appui est obligatoire"},
     "AdvCAPE",
     "EdCAPEListeVille"},
    {"client-id de 35 caractères",
     [](TMdParametrage& m, auto&) {
         // One character short of the 36 expected, the closest wrong length from below.
         champ(*m.QrServPers, "SP_CONNEXION_URSSAF", "T");
         champ(*m.QrServPers, "CLIENT_ID", QString(35, 'a'));
     },
     {"Le nombre de caractère du client-id saisi est incorrect (36 caractères attendus), veuillez vérifier "
      "votre "
      "saisie"},
     "AdvSP",
     "EdClientID"},
    {"client-secret tapé de 35 caractères",
     [](TMdParametrage& m, auto&) {
         // The identifier has its full 36 characters so that the secret is reached. The secret
         // goes through SaisirClientSecret and not through a dataset field, unlike the other
         // values of this page.
         champ(*m.QrServPers, "SP_CONNEXION_URSSAF", "T");
         champ(*m.QrServPers, "CLIENT_ID", QString(36, 'a'));
         m.SaisirClientSecret(QString(35, 's'));
     },
     {"Le nombre de caractère du client-secret saisi est incorrect (36 caractères attendus), veuillez "
      "vérifier "
      "votre saisie"},
     "AdvSP",
     "EdClientSecret"},
    {"client-secret jamais saisi",
     [](TMdParametrage& m, auto&) {
         // SaisirClientSecret is not called and the fixture is expected to hold no secret, so the
         // message speaks of a missing secret instead of a wrong length.
         champ(*m.QrServPers, "SP_CONNEXION_URSSAF", "T");
         champ(*m.QrServPers, "CLIENT_ID", QString(36, 'a'));
     },
     {"Vous devez renseigner votre client-secret fourni par l'URSSAF lorsque vous cochez la case "
      "\"Identifiants de "
      "connexion au service URSSAF pour l'avance au crédit d'impôt immédiat\""},
     "AdvSP",
     "EdClientSecret"},
    {"déclaration sans numéro",
     [](TMdParametrage& m, auto&) { champ(*m.QrServPers, "SP_AGR_SIMPLE", "T"); },
     {"Le numéro de déclaration est obligatoire si vous cochez la case \"Déclaration\""},
     "AdvSP",
     "EdNumAgrSimple"},
    {"agrément sans date",
     [](TMdParametrage& m, auto&) {
         // The approval number is present, leaving the date as the first thing missing.
         champ(*m.QrServPers, "SP_AGR_QUALITE", "T");
         champ(*m.QrServPers, "SP_NUM_AGR_QUALITE", "SAP-1");
     },
     {"Le date d'obtention de l'agrément est obligatoire si vous cochez la case \"Agrément\""},
     "AdvSP",
     "EdSPDateQualite"},
    {"mot de passe de 5 caractères",
     [](TMdParametrage& m, EtatFenetreParametrage& e) {
         // SetMdpModifie marks the password page as touched. The three strings are the old
         // password, the new one and its confirmation; the old one may stay empty here, whereas
         // the password test below, with a digest already stored, has it refused.
         champ(*m.QrParamGene, "APP_MDP", "T");
         m.SetMdpModifie(true);
         e.motDePasse = {"", "abcde", "abcde"};
     },
     {"Le mot de passe doit faire au minimum 6 caractères, veuillez vérifier votre saisie"},
     "AdvMDP",
     "EdNewMdp"},
    {"confirmation différente",
     [](TMdParametrage& m, EtatFenetreParametrage& e) {
         // Six characters meet the minimum exactly, so the length check passes. The two entries
         // differ only in the case of the last letter, which must be enough to refuse them.
         champ(*m.QrParamGene, "APP_MDP", "T");
         m.SetMdpModifie(true);
         e.motDePasse = {"", "abcdef", "abcdeF"};
     },
     {"Les deux mots de passe (nouveau et confirmation) ne sont pas identiques, veuillez vérifier votre "
      "saisie"},
     "AdvMDP",
     "EdConfMdp"},
    {"rappel de sauvegarde sans délai",
     [](TMdParametrage& m, auto&) {
         // A reminder is chosen, so the rule of the next case, that one of the two moments must be
         // ticked, is met and the missing number of days is reported.
         champ(*m.QrParamGene, "SVG_AUTO", "T");
         champ(*m.QrParamGene, "SVG_AUTO_RAPPEL", "T");
     },
     {obligatoire("SVG_AUTO_NB_JOURS")},
     "AdvSvgRest",
     "EdNbJours"},
    {"sauvegarde automatique sans moment",
     [](TMdParametrage& m, auto&) { champ(*m.QrParamGene, "SVG_AUTO", "T"); },
     {"Si vous cochez la case \"Sauvegarde automatique des données\", vous devez cochez soit la case \"A "
      "chaque "
      "fermeture de l'application\" ou \"Rappel automatique de la sauvegarde\", veuillez corriger votre "
      "saisie."},
     "AdvSvgRest",
     "CbxSvgRappel"},
    {"marge haute à 0",
     [](TMdParametrage& m, auto&) { champ(*m.TblParam_Edt, "TOP_MARGIN", 0.0); },
     {obligatoire("TOP_MARGIN")},
     "AdvEditionGeneral",
     "EdTopMargin"},
    {"barème ne démarrant pas à 0",
     [](TMdParametrage& m, auto&) {
         // A single bracket from 1 to 9.99 has no neighbour to leave a hole with, so only the
         // missing start at 0 can be reported.
         baremeParKm(m);
         ligneIK(m, 1, 9.99);
     },
     {"Vous n'avez pas d'intervalle démarrant à 0 kmVeuillez vérifier votre saisie"},
     "AdvIK",
     ""},
    {"barème avec un trou",
     [](TMdParametrage& m, auto&) {
         // The brackets are added in reverse order, so the check cannot rely on the order of
         // entry. Sorted, they run 0 to 9.99 and then 10.5 to 20; the hole announced goes from
         // 9.99 + 0.01 = 10 to 10.5 - 0.01 = 10.49.
         baremeParKm(m);
         ligneIK(m, 10.5, 20);
         ligneIK(m, 0, 9.99);
     },
     {"Vous n'avez pas défini d'intervalle entre 10 Kms et 10,49 Kms Veuillez vérifier votre saisie"},
     "AdvIK",
     ""},
    {"les deux programmes de fidélité",
     [](TMdParametrage& m, auto&) {
         champ(*m.QrParamFidelite, "FID_ACTIF_1", "T");
         champ(*m.QrParamFidelite, "FID_ACTIF_2", "T");
     },
     {"Vous ne pouvez pas mettre en oeuvre les 2 programmes fidelité simultanément"},
     "AdvFidelite",
     "CbxFidActif1"},
    {"0,4 € par point",
     [](TMdParametrage& m, auto&) {
         // Start date and number of points are filled in so that the amount is reached. 0.4 is not
         // zero, yet it is expected to be answered as a missing amount.
         champ(*m.QrParamFidelite, "FID_ACTIF_1", "T");
         champ(*m.QrParamFidelite, "FID_DATE_DEBUT_1", QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
         champ(*m.QrParamFidelite, "FID_NB_POINTS_1", 1);
         champ(*m.QrParamFidelite, "FID_MONTANT_1", 0.4);
     },
     {"Le montant par rapport au(x) point(s) est obligatoire"},
     "AdvFidelite",
     "EdFidMontant1"},
};

} // namespace

// Runs all of kRefus against one database. The reference content is read once before the loop, so
// a write by any refused save would also fail the cases after it.
TEST(ParametrageControles, EachRefusalShowsItsMessagePageAndControlAndChangesNothing) {
    Reglages r;
    const QString avant = ContenuTables(kTablesParametres);
    for (const CasRefus& cas : kRefus) {
        SCOPED_TRACE(cas.nom);
        TMdParametrage& md = r.ouvrir();
        cas.saisie(md, r.fenetre.etat);
        // Read after the entry, because the first case alters this very field.
        const QString raisoc = md.TblEntreprise->FieldByName("ENT_RAISOC").AsString();
        const QList<TDataSet*> autres = {md.QrParamGene, md.QrServPers,   md.QrParamFidelite,
                                         md.QrCAPE,      md.TblParam_Edt, md.QrParamIK};
        // States are noted after the entry and before the save: some cases leave a dataset in edit
        // or insert, others leave it untouched.
        QList<TDataSetState> etats;
        for (TDataSet* ds : autres)
            etats << ds->State();
        EXPECT_FALSE(md.Enregistrer());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), cas.messages);
        EXPECT_EQ(r.fenetre.page, cas.page);
        EXPECT_EQ(r.fenetre.controle, cas.controle);
        // Nothing was posted: every record stays as it was, in edit with what was typed.
        EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsEdit);
        // The save trims the text even when it refuses: in the first case "   " comes back as "".
        // Hence the comparison with the trimmed value.
        EXPECT_EQ(md.TblEntreprise->FieldByName("ENT_RAISOC").AsString(), raisoc.trimmed());
        for (qsizetype i = 0; i < autres.size(); ++i) {
            // Datasets that were merely browsing are left out: the test makes no demand on their
            // state after a refusal. Those holding an entry must keep it open.
            if (etats[i] != TDataSetState::dsBrowse) {
                EXPECT_EQ(autres[i]->State(), etats[i]) << autres[i]->Name().toStdString();
            }
        }
        EXPECT_EQ(ContenuTables(kTablesParametres), avant);
    }
}

// Values just on the accepted side of the rules. These saves succeed on one database whose fixture
// is written once, so each case starts from what the earlier ones stored; keep that in mind when
// adding or moving one. For the client code, the prefix CL and the number 100 make 2 + 3 = 5
// characters and fit, while 1000 makes 6 and is refused above.
TEST(ParametrageControles, EdgeCasesThatPass) {
    Reglages r;
    const std::pair<const char*, std::function<void(TMdParametrage&)>> cas[] = {
        {"le lieu-dit seul",
         [](TMdParametrage& m) {
             champ(*m.TblEntreprise, "ENT_ADR1", "");
             champ(*m.TblEntreprise, "ENT_LIEU_DIT", "La Grange");
         }},
        {"un fixe belge de 10 chiffres",
         [](TMdParametrage& m) {
             // Ten digits starting with 0 would break the rules for +33; they pass because those
             // rules are tied to that prefix.
             champ(*m.TblEntreprise, "ENT_PREF_TEL", "+32");
             champ(*m.TblEntreprise, "ENT_TEL", "0245678901");
         }},
        {"immatriculation en cours sans SIRET ni NAF",
         [](TMdParametrage& m) {
             // Registration in progress lifts the requirement on both codes, each of which is
             // refused when empty in kRefus.
             champ(*m.TblEntreprise, "EN_COURS_IMMAT_SIRET", "T");
             champ(*m.TblEntreprise, "ENT_SIRET", "");
             champ(*m.TblEntreprise, "ENT_NAF", "");
         }},
        {"SSI en 2018",
         [](TMdParametrage& m) {
             champ(*m.TblEntreprise, "SSI", "T");
             champ(*m.TblEntreprise, "ANNEE_SSI", 2018);
         }},
        {"CL et 100 dans 5 caractères", [](TMdParametrage& m) { champ(*m.QrParamGene, "NUM_DEP_CLI", 100); }},
        {"barème qui se chevauche",
         [](TMdParametrage& m) {
             // The stretch from 10 to 20 is covered twice. Overlaps are accepted; it is holes that
             // are refused.
             baremeParKm(m);
             ligneIK(m, 0, 20);
             ligneIK(m, 10, 30);
         }},
        {"barème continu",
         [](TMdParametrage& m) {
             // Brackets count as continuous when each starts 0.01 above the end of the one before:
             // 9.99 then 10, 19.99 then 20.
             baremeParKm(m);
             ligneIK(m, 0, 9.99);
             ligneIK(m, 10, 19.99);
             ligneIK(m, 20, 1000);
         }},
        {"barème troué avec la facturation au km",
         [](TMdParametrage& m) {
             // A lone bracket from 5 to 9 does not start at 0, but method 0 does not use the
             // brackets check, so it must not block the save.
             champ(*m.QrParamGene, "PARAM_IK", "T");
             champ(*m.QrParamGene, "METHODE_PARAM_IK", 0);
             ligneIK(m, 5, 9);
         }},
    };
    for (const auto& [nom, saisie] : cas) {
        SCOPED_TRACE(nom);
        TMdParametrage& md = r.ouvrir();
        saisie(md);
        EXPECT_TRUE(md.Enregistrer());
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
            << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
        // A successful save closes the edit, where a refused one leaves the record in dsEdit.
        EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsBrowse);
    }
}

// An unknown NAF code is a question, not an error: "no" refuses the save, "yes" stores it with
// NAF_FORCER at "T". The test follows that mark through refusal, acceptance, an unrelated change
// and a new code.
TEST(ParametrageControles, UnknownNafCodeAskedUntilAcceptedThenOnlyWhenChanged) {
    Reglages r;
    TMdParametrage& md = r.ouvrir();
    champ(*md.TblEntreprise, "ENT_NAF", "9999Z");
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(md.Enregistrer());
    // ASSERT rather than EXPECT, since the next lines index the list and must not run if it is
    // empty.
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text,
              "Le code NAF saisi est inconnu du référentiel contenu dans BREVALIS");
    EXPECT_EQ(MessageSeam::shown()[0].question, "Confirmez vous votre saisie ?");
    EXPECT_EQ(r.fenetre.controle, "EdNAF");
    EXPECT_EQ(md.TblEntreprise->FieldByName("NAF_FORCER").AsString(), "F");

    MessageSeam::queueAnswer(true);
    EXPECT_TRUE(md.Enregistrer());
    // Read from the table, not the record, to prove that the acceptance was stored.
    EXPECT_EQ(ValeurSql("SELECT NAF_FORCER FROM ENTREPRISE").toString(), "T");
    // Accepted once: not asked again while the code stays.
    MessageSeam::clear();
    champ(*md.TblEntreprise, "ENT_MAIL", "bonjour@lune.fr");
    EXPECT_TRUE(md.Enregistrer());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    // Changed to another unknown code and refused: the mark goes back to "F" in the record.
    champ(*md.TblEntreprise, "ENT_NAF", "9998Z");
    // The mark was "T" for the previous code. Accepting one unknown code must not carry over to
    // another, so the question comes back.
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(md.Enregistrer());
    EXPECT_EQ(md.TblEntreprise->FieldByName("NAF_FORCER").AsString(), "F");
}

// Services exist both in the initial turnover and in an invoice line, and the user unticks
// services. Each trace raises its own question, turnover first, and a "no" to either refuses the
// save.
TEST(ParametrageControles, InitialTurnoverAndInvoicesOfTheSideLeftOutAreConfirmed) {
    Reglages r;
    // Both rows are written before the reference content is read and before the module opens, so
    // they belong to the starting point and not to the changes looked for.
    ExecuterSql("UPDATE INIT_CA SET SERV_03 = 120.5");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART) VALUES ('FA-1', 'FA', 1, 'Services')");
    const QString avant = ContenuTables(kTablesParametres);
    TMdParametrage& md = r.ouvrir();
    r.fenetre.etat.activite.servicesRSI = false; // goods only: 20

    // A single answer is enough: "no" to the first question stops the save before the second is
    // asked.
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(md.Enregistrer());
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text,
              "Vous avez déclaré des prestations de services dans le CA initial, si vous "
              "cochez uniquement la vente de marchandises, votre comptabilité sera "
              "incohérente");
    EXPECT_EQ(r.fenetre.page, "AdvActivite");
    EXPECT_EQ(r.fenetre.controle, "RGEntCaisse");

    // "Oui" to the turnover, "Non" to the invoices: still refused, and the turnover untouched.
    MessageSeam::clear();
    // Answers are used in the order queued: this one goes to the turnover question, the next to
    // the invoices.
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(md.Enregistrer());
    ASSERT_EQ(MessageSeam::shown().size(), 2);
    EXPECT_EQ(MessageSeam::shown()[1].text,
              "Une ou plusieurs factures avec des prestations de services existent, si "
              "vous cochez uniquement la vente de marchandises, votre comptabilité "
              "sera incohérente");
    EXPECT_EQ(ContenuTables(kTablesParametres), avant);
    // The new code is already in the open record although the tables are unchanged: the save works
    // it out before asking its questions.
    EXPECT_EQ(md.TblEntreprise->FieldByName("ACTIVITE").AsInteger(), 20);
}

// Goes through the password checks in turn, then two changes and a switch-off on the same open
// module. SetMdpModifie is called once, and the mark still holds for the later saves.
TEST(ParametrageControles, OldPasswordCheckedAgainstTheOneInForceThenOnlyItsDigestStored) {
    Reglages r;
    // The column holds the digest as text, which HexToHash reads back below. It is set before
    // opening so that the module finds a password in force.
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET APP_MDP = 'T', PWD = :P",
                {{"P", HashToString(HashStr("ancien1"))}});
    TMdParametrage& md = r.ouvrir();
    md.SetMdpModifie(true);
    // Each row passes the checks of the rows before it and fails on the next one. "Ancien1"
    // differs from the stored password only by its capital, so the comparison is case sensitive.
    const std::pair<SaisieMotDePasse, QString> refus[] = {
        {{"", "nouveau1", "nouveau1"}, "La saisie de l'ancien mot de passe est obligatoire"},
        {{"Ancien1", "nouveau1", "nouveau1"},
         "L'ancien mot de passe saisi est incorrect, veuillez vérifier votre saisie"},
        {{"ancien1", "", ""}, "La saisie du nouveau mot de passe est obligatoire"},
        {{"ancien1", "nouveau1", ""}, "La saisie de la confirmation du mot de passe est obligatoire"},
    };
    for (const auto& [saisie, message] : refus) {
        r.fenetre.etat.motDePasse = saisie;
        MessageSeam::clear();
        EXPECT_FALSE(md.Enregistrer());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{message});
    }
    r.fenetre.etat.motDePasse = {"ancien1", "nouveau1", "nouveau1"};
    EXPECT_TRUE(md.Enregistrer());
    const QString stocke = ValeurSql("SELECT PWD FROM PARAM_GENE_APPLI").toString();
    EXPECT_FALSE(stocke.contains("nouveau1"));
    EXPECT_TRUE(HashEqual("nouveau1", HexToHash(stocke)));
    // A second change in the same showing asks for the password now in force.
    champ(*md.QrParamGene, "APP_MDP", "T");
    // The old password given is the one stored a moment ago; the module must compare with that,
    // not with the digest it found when opening.
    r.fenetre.etat.motDePasse = {"nouveau1", "troisieme", "troisieme"};
    EXPECT_TRUE(md.Enregistrer());
    EXPECT_TRUE(HashEqual("troisieme", HexToHash(ValeurSql("SELECT PWD FROM PARAM_GENE_APPLI").toString())));
    // Switched off with the page touched: the digest is cleared.
    champ(*md.QrParamGene, "APP_MDP", "F");
    EXPECT_TRUE(md.Enregistrer());
    EXPECT_EQ(ValeurSql("SELECT PWD FROM PARAM_GENE_APPLI").toString(), "");
}

// The expected codes add up from parts. Boxes give 0 to 4 in the first group and 5 to 7 in the
// second; dom adds 10 and fund "T" adds 20. So "T" with liberal and dom is 4 + 10 + 20 = 34. For
// fund "C", a regulated liberal activity adds 40, as in 6 + 10 + 40 = 56, and liberal alone with
// neither flag gives 7 + 60 = 67.
TEST(ParametrageControles, ActivityCodesByFundBoxesAndSituation) {
    struct Cas {
        QString caisse;
        CasesActivite cases;
        QString reglementee, ssi;
        // Empty when no box is ticked, so that "nothing chosen" cannot be mistaken for code 0,
        // which is a real one.
        std::optional<int> code;
    };
    CasesActivite b{true, false, false, false, false, false};
    CasesActivite bs{true, true, false, false, false, false};
    CasesActivite bl{true, false, true, false, false, false};
    CasesActivite s{false, true, true, false, false, false}; // services, liberal ignored
    CasesActivite l{false, false, true, false, false, false};
    // No code covers these three boxes together, so the functions hand back their last argument,
    // 99 here.
    CasesActivite tout{true, true, true, false, false, false};
    CasesActivite cb{false, false, false, true, false, false};
    CasesActivite cbl{false, false, false, true, true, false};
    CasesActivite cl{false, false, false, false, true, false};
    // Works on a copy, so the shared box sets above stay without dom.
    auto dom = [](CasesActivite c) {
        c.dom = true;
        return c;
    };
    const Cas cas[] = {
        {"A", b, "F", "F", 0},
        {"A", bs, "F", "F", 1},
        {"A", bl, "F", "F", 2},
        {"A", s, "F", "F", 3},
        {"A", l, "F", "F", 4},
        {"A", dom(bs), "F", "F", 11},
        {"T", b, "F", "F", 20},
        {"T", dom(l), "F", "F", 34},
        {"T", tout, "F", "F", 99},
        {"T", {}, "F", "F", std::nullopt},
        {"C", dom(cb), "F", "F", 15},
        {"C", dom(cbl), "T", "F", 56},
        {"C", cl, "T", "F", 47},
        {"C", cb, "F", "T", 5},
        {"C", cbl, "F", "T", 6},
        {"C", cl, "F", "F", 67},
        {"C", {}, "F", "F", std::nullopt},
        {"X", {}, "F", "F", 99},
    };
    // The last argument, 99, comes back for an unlisted combination or an unknown fund; "X" with
    // no box gives 99 and not an empty result, so the fund is looked at first. The fund and boxes
    // are printed on failure to identify the row.
    for (const Cas& c : cas)
        EXPECT_EQ(CodeActivite(c.caisse, c.cases, c.reglementee, c.ssi, 99), c.code)
            << c.caisse.toStdString() << " " << c.cases.biensRSI << c.cases.servicesRSI << c.cases.liberalRSI
            << c.cases.biensCIPAV << c.cases.liberalCIPAV << c.cases.dom;
    // The older window: fund "R" on the first group, any other fund on the second.
    EXPECT_EQ(CodeActiviteOptions("R", dom(bl), 99), 12);
    EXPECT_EQ(CodeActiviteOptions("R", tout, 99), 99);
    // This function takes no regulated or SSI flag, so liberal alone stays at 7 where CodeActivite
    // gives 67.
    EXPECT_EQ(CodeActiviteOptions("C", cl, 99), 7);
    EXPECT_EQ(CodeActiviteOptions("C", dom(cbl), 99), 16);
    EXPECT_EQ(CodeActiviteOptions("R", {}, 99), std::nullopt);
    // In these three examples the family follows the units digit, whatever the tens: 5 is goods
    // only, 7 is without goods, 1 is mixed.
    EXPECT_EQ(FamilleCode(65), FamilleActivite::BiensSeuls);
    EXPECT_EQ(FamilleCode(57), FamilleActivite::SansBiens);
    EXPECT_EQ(FamilleCode(21), FamilleActivite::Mixte);
}
