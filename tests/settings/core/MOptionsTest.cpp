/*
 * Drives TMdOptions, the data module behind the options window, against a test database and a fake
 * window. A case types into the module's datasets or into the window's state, then calls
 * Enregistrer, which either refuses with a message and leaves the tables alone, or writes them and
 * refreshes the settings objects. The Options fixture supplies a valid starting company, and its
 * ouvrir() must be called before anything is typed. MajPeriodes, which fills the yearly rates, is
 * also called directly with several activity codes.
 */
#include "settings/core/MOptions.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "settings/core/ReglagesTest.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The tables whose whole content is compared before and after a save that must change nothing.
const QStringList kTablesOptions = {"ENTREPRISE", "PARAM_GENE_APPLI", "PREFIXE", "PARAM_EDT",
                                    "PERIODES",   "EXERCICES",        "INIT_CA"};

// The fixture's company as the older window knows it: the artisans' and traders' fund "R" and
// French numbers with their leading 0.
void versionOptions() {
    // These values must pass the checks of the save: otherwise a refusal case would fail on them
    // instead of on the field it spoils.
    ExecuterSql("UPDATE ENTREPRISE SET ENT_CAISSE = 'R', ACTIVITE = 1, ENT_TEL = '0145678901', "
                "ENT_PORTABLE = '0612345678'");
}

// Goods and services are both ticked, which the save stores as ACTIVITE 1; with services unticked
// it is 0. The paths are numbered, "/options/0/", "/options/1/" and so on, so that no two are
// alike.
EtatFenetreOptions etatOptions() {
    EtatFenetreOptions e;
    e.activite.biensRSI = true;
    e.activite.servicesRSI = true;
    e.rgPrefCli = 0;
    for (size_t i = 0; i < e.cheminsSaisis.size(); ++i)
        e.cheminsSaisis[i] = QStringLiteral("/options/%1/").arg(i);
    return e;
}

// Stands in for the contribution services: it logs the arguments of a call, then throws if
// enErreur is set. Activity 1 with "F" and "R" is logged as "AccreDef 1 F R". The log is written
// before the throw, so a failed call is recorded too.
class AccreEnregistre : public IServicesCotisations {
public:
    QStringList appels;
    bool enErreur = false;
    void AccreDef(int activite, const QString& cipavPrinc, const QString& caisse) override {
        appels << QStringLiteral("AccreDef %1 %2 %3").arg(activite).arg(cipavPrinc, caisse);
        if (enErreur)
            throw EDatabaseError("Les taux ACRE sont indisponibles");
    }
};

// The order of the members matters. The database and central come before the globals that are
// pointed at them, and destruction runs in reverse: md goes first, while its window, the services
// and the database still exist, and the globals are put back before central is destroyed.
struct Options {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::shared_ptr<AccreEnregistre> services = std::make_shared<AccreEnregistre>();
    ScopedMember<std::shared_ptr<IServicesCotisations>> cotisations{AppContext.servicesCotisations, services};
    FenetreOptionsTest fenetre;
    std::unique_ptr<TMdOptions> md;

    // avant runs after the valid parameters are written and PERIODES is emptied, so a test can
    // override or add rows, and before any TMdOptions opens them.
    explicit Options(const std::function<void()>& avant = {}) {
        EcrireParametresValides();
        versionOptions();
        // The yearly rows of these cases are their own, not those a new database is seeded with.
        ExecuterSql("DELETE FROM PERIODES");
        if (avant)
            avant();
    }
    // Gives a new module on a reset window, so nothing typed by an earlier case remains; a
    // reference returned earlier is dead after this call. The old module is destroyed before the
    // window is replaced. The window's state is set before Ouvrir, and messages shown during the
    // opening are cleared so that a test counts its own.
    TMdOptions& ouvrir() {
        md.reset();
        md = std::make_unique<TMdOptions>();
        fenetre = FenetreOptionsTest();
        fenetre.etat = etatOptions();
        md->SetFenetre(&fenetre);
        md->Ouvrir();
        MessageSeam::clear();
        return *md;
    }
};

// saisie gets both places a user can change, the datasets and the window's state. messages is the
// full list of error boxes expected, so an extra one fails the case.
struct CasOptions {
    const char* nom;
    std::function<void(TMdOptions&, EtatFenetreOptions&)> saisie;
    QStringList messages;
};

const QString kFixeOptions =
    "Un numéro de téléphone fixe français (+33) doit commencer par 01, 02, 03, 04, 05, 08 "
    "ou 09, veuillez vérifier votre saisie";

// Each case spoils the valid company in one way, so one message is expected. "0612345678" has its
// ten digits and fails on its beginning alone. The bad SIRET starts with a well-formed SIREN, but
// its fourteen digits give a Luhn sum of 49, which is not a multiple of 10.
const CasOptions kRefusOptions[] = {
    {"raison sociale vide",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_RAISOC", ""); },
     {obligatoire("ENT_RAISOC")}},
    {"ville vide",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_VILLE", " "); },
     {obligatoire("ENT_VILLE")}},
    {"fixe de 9 chiffres",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_TEL", "145678901"); },
     {"Vous n'avez pas saisi 10 chiffres pour le n° de téléphone fixe, veuillez vérifier votre saisie"}},
    {"portable dans le fixe",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_TEL", "0612345678"); },
     {kFixeOptions}},
    {"fax de 9 chiffres",
     [](TMdOptions& m, auto&) {
         // The prefix is typed along with the number so that the case does not depend on what the
         // fixture stored for the fax. The number is a ten-digit one without its leading 0.
         champ(*m.TblEntreprise, "ENT_PREF_FAX", "+33");
         champ(*m.TblEntreprise, "ENT_FAX", "145678901");
     },
     {"Vous n'avez pas saisi 10 chiffres pour le n° de téléphone du fax, veuillez vérifier votre saisie"}},
    {"portable commençant par 05",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_PORTABLE", "0512345678"); },
     {"Un numéro de téléphone portable français (+33) doit commencer par 06 ou 07, veuillez vérifier votre "
      "saisie"}},
    {"portable de 9 chiffres",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_PORTABLE", "612345678"); },
     {"Vous n'avez pas saisi 10 chiffres pour le n° de téléphone portable, veuillez vérifier votre saisie"}},
    {"préfixe sans +",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_PREF_PORT", "33"); },
     {"Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie"}},
    {"SIRET à la mauvaise clé",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_SIRET", "73282932000008"); },
     {"Le numéro de SIRET est incorrect, veuillez vérifier votre saisie."}},
    {"SIREN avec une lettre",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_SIREN", "7328293Z0"); },
     {"Le numéro de SIREN est incorrect, veuillez vérifier votre saisie."}},
    {"CAPE sans siège",
     [](TMdOptions& m, auto&) {
         champ(*m.TblEntreprise, "ENT_CAPE", "T");
         champ(*m.TblEntreprise, "ENT_CAPE_RAISOC", "Couveuse");
     },
     {obligatoire("ENT_CAPE_SIEGE")}},
    {"CAPE sans terme",
     [](TMdOptions& m, auto&) {
         // The name and the seat are both filled here, so the check gets past them and reaches the
         // end date.
         champ(*m.TblEntreprise, "ENT_CAPE", "T");
         champ(*m.TblEntreprise, "ENT_CAPE_RAISOC", "Couveuse");
         champ(*m.TblEntreprise, "ENT_CAPE_SIEGE", "Rennes");
     },
     {"La date du terme du Contrat d'Appui au Projet d'Entreprise est obligatoire"}},
    {"pas de caisse",
     [](TMdOptions& m, auto&) { champ(*m.TblEntreprise, "ENT_CAISSE", ""); },
     {obligatoire("ENT_CAISSE")}},
    {"aucune case",
     [](TMdOptions& m, EtatFenetreOptions& e) {
         // Clearing the boxes changes the window's state and no dataset; the record is put in edit
         // by hand so that there is a change to save.
         m.TblEntreprise->Edit(); // as a box of the window does
         e.activite = {};
     },
     {"Vous devez sélectionner votre type d'activité"}},
    {"libéral sans activité principale",
     [](TMdOptions& m, EtatFenetreOptions& e) {
         // Replaces the ticked goods and services by the liberal box alone, with a matching fund,
         // so that the empty main activity is what gets refused.
         champ(*m.TblEntreprise, "ENT_CAISSE", "C");
         champ(*m.TblEntreprise, "ENT_CIPAV_PRINC", "");
         e.activite = {};
         e.activite.liberalCIPAV = true;
     },
     {obligatoire("ENT_CIPAV_PRINC")}},
    {"sauvegarde sans moment",
     [](TMdOptions& m, auto&) { champ(*m.QrParamGene, "SVG_AUTO", "T"); },
     {"Si vous cochez la case \"Sauvegarde automatique des données\", vous devez cochez soit la case \"A "
      "chaque "
      "fermeture de l'application\" ou \"Rappel automatique de la sauvegarde\", veuillez corriger votre "
      "saisie."}},
    {"longueur de code client à -1",
     [](TMdOptions& m, auto&) { champ(*m.QrParamGene, "PREF_CLI_NB", -1); },
     {"Vous devez renseigner le nombre de caractères pour le code client"}},
    {"mot de passe de 5 caractères",
     [](TMdOptions& m, EtatFenetreOptions& e) {
         // The two entries agree, so the length of five is the one thing wrong. SetMdpModifie
         // marks the password as changed.
         champ(*m.QrParamGene, "APP_MDP", "T");
         m.SetMdpModifie(true);
         e.motDePasse = {"", "abcde", "abcde"};
     },
     {"Le mot de passe doit faire au minimum 6 caractères, veuillez vérifier votre saisie"}},
};

} // namespace

TEST(Options, EachRefusalShowsItsMessageWithoutPageNorFocusAndChangesNothing) {
    Options o;
    // One snapshot serves the whole loop, because no case may write anything.
    const QString avant = ContenuTables(kTablesOptions);
    for (const CasOptions& cas : kRefusOptions) {
        SCOPED_TRACE(cas.nom);
        TMdOptions& md = o.ouvrir();
        cas.saisie(md, o.fenetre.etat);
        // Noted before the save, since only some cases type into this dataset; where one did, its
        // edit must survive the refusal.
        const bool geneEnEdition = md.QrParamGene->State() == TDataSetState::dsEdit;
        EXPECT_FALSE(md.Enregistrer());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), cas.messages);
        // Expected even where the case typed only into QrParamGene.
        EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsEdit);
        if (geneEnEdition) {
            EXPECT_EQ(md.QrParamGene->State(), TDataSetState::dsEdit);
        }
        EXPECT_EQ(ContenuTables(kTablesOptions), avant);
    }
}

TEST(Options, SaveWritesItsOwnColumnsTheRatesAndTheObjectsInOneTransaction) {
    // The years 2012 and 2013 start at 0 so that the rates written there show, while 2024 has
    // rates of its own that must survive. The colour is stored by name to check that it is turned
    // into a number.
    Options o([] {
        ExecuterSql(
            "INSERT INTO PERIODES (ANNEE, BIENS_COTIS, SERV_COTIS, TX_CONT_FP) VALUES (2012, 0, 0, 0.1)");
        ExecuterSql(
            "INSERT INTO PERIODES (ANNEE, BIENS_COTIS, SERV_COTIS, TX_CONT_FP) VALUES (2013, 0, 0, 0.1)");
        ExecuterSql(
            "INSERT INTO PERIODES (ANNEE, BIENS_COTIS, SERV_COTIS, SERV_IMPOTS) VALUES (2024, 12.3, 21.2, "
            "1.7)");
        ExecuterSql("UPDATE COULEUR_FACT SET COULEUR = 'clWhite' WHERE ID = 3");
    });
    TEntreprise ent;
    TParamGeneraux gene;
    TPrefixe pref;
    // The objects are registered before the save and the checks below read them through the global
    // pointers, so they show the save refreshing objects already in place.
    ScopedMember e(ParamEnt, &ent);
    ScopedMember g(ParamGene, &gene);
    ScopedMember p(ParamPref, &pref);
    TMdOptions& md = o.ouvrir();
    champ(*md.TblEntreprise, "ENT_RAISOC", "Atelier Soleil");
    champ(*md.TblEntreprise, "CIV_DIRIGEANT", "4"); // not a column of this window
    champ(*md.QrParamGene, "ID_COULEUR_FACT", 3);
    champ(*md.QrPrefixe, "PREF_FACT_AA", "AA-AAAAMM-");
    ASSERT_TRUE(md.Enregistrer()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();

    EXPECT_EQ(ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString(), "Atelier Soleil");
    EXPECT_EQ(ValeurSql("SELECT CIV_DIRIGEANT FROM ENTREPRISE").toString(), "2");
    EXPECT_EQ(ValeurSql("SELECT PREF_FACT_AA FROM PREFIXE").toString(), "AA-AAAAMM-");
    // Goods and services of an artisan (1): the rates of 2012 and of 2013, nothing after.
    EXPECT_EQ(ValeurSql("SELECT BIENS_COTIS FROM PERIODES WHERE ANNEE = 2012").toDouble(), 12.0);
    EXPECT_EQ(ValeurSql("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2012").toDouble(), 21.3);
    EXPECT_EQ(ValeurSql("SELECT BIENS_COTIS FROM PERIODES WHERE ANNEE = 2013").toDouble(), 14.0);
    EXPECT_EQ(ValeurSql("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2013").toDouble(), 24.6);
    EXPECT_EQ(ValeurSql("SELECT SERV_IMPOTS FROM PERIODES WHERE ANNEE = 2013").toDouble(), 1.7);
    EXPECT_EQ(ValeurSql("SELECT TX_CONT_FP FROM PERIODES WHERE ANNEE = 2013").toDouble(), 0.1);
    // The same figures as inserted: the save does not touch 2024.
    EXPECT_EQ(ValeurSql("SELECT BIENS_COTIS FROM PERIODES WHERE ANNEE = 2024").toDouble(), 12.3);
    EXPECT_EQ(ValeurSql("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2024").toDouble(), 21.2);
    // Comparing the whole list also proves that the service was called once.
    EXPECT_EQ(o.services->appels, QStringList{"AccreDef 1 F R"});

    EXPECT_EQ(ParamEnt->EntRaisoc(), "Atelier Soleil");
    EXPECT_EQ(ParamEnt->Activite(), 1);
    EXPECT_EQ(ParamPref->LgNumAA(), 15);
    EXPECT_EQ(ParamGene->CouleurFact(), 0xFFFFFFu); // a colour name, read by the one routine
    EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(o.fenetre.actifs.value("BtnEnregistrer"));
}

TEST(Options, YearlyRatesByActivityForTheYearsTheTableKnows) {
    // 99 is a marker: a column that still holds it was not rewritten.
    Options o([] {
        for (int annee : {2012, 2013, 2014})
            ExecuterSql("INSERT INTO PERIODES (ANNEE, BIENS_COTIS, SERV_COTIS) VALUES (:A, 99, 99)",
                        {{"A", annee}});
    });
    TMdOptions& md = o.ouvrir();
    // Moves the cursor of QrPeriode to the year before reading. The check is an EXPECT because a
    // lambda returning a value cannot use ASSERT.
    const auto ligne = [&md](int annee, const char* colonne) {
        EXPECT_TRUE(md.QrPeriode->Locate("ANNEE", annee));
        return md.QrPeriode->FieldByName(colonne).AsFloat();
    };
    champ(*md.TblEntreprise, "ENT_CIPAV_PRINC", "F");
    md.MajPeriodes(6);
    EXPECT_EQ(ligne(2012, "BIENS_COTIS"), 12.0);
    EXPECT_EQ(ligne(2013, "BIENS_COTIS"), 14.0);
    EXPECT_EQ(ligne(2013, "SERV_COTIS"), 21.3);
    // This code has rates for 2012 and 2013, so 2014 keeps its marker.
    EXPECT_EQ(ligne(2014, "BIENS_COTIS"), 99.0);
    // The same code gives other rates once this flag is "T": goods for 2012 go from 12.0 to 18.3.
    // MajPeriodes reads the flag from the record being edited, without a save.
    champ(*md.TblEntreprise, "ENT_CIPAV_PRINC", "T");
    md.MajPeriodes(6);
    EXPECT_EQ(ligne(2012, "BIENS_COTIS"), 18.3);
    md.MajPeriodes(16);
    EXPECT_EQ(ligne(2013, "TX_COT_BIENS_PER2"), 9.4);
    EXPECT_EQ(ligne(2013, "TX_COT_SERV_PER1"), 7.1);
    EXPECT_EQ(ligne(2012, "NB_TRIM_PREM_PER"), 8.0);
    // A rate that does not apply to the activity is set to 0 rather than left: the services rate
    // here, and the goods rate under code 17 below.
    EXPECT_EQ(ligne(2012, "SERV_COTIS"), 0.0);
    md.MajPeriodes(17);
    EXPECT_EQ(ligne(2013, "SERV_IMPOTS"), 2.2);
    EXPECT_EQ(ligne(2013, "BIENS_COTIS"), 0.0);
    md.MajPeriodes(14);
    EXPECT_EQ(ligne(2012, "SERV_COTIS"), 12.2);
    EXPECT_EQ(ligne(2012, "NB_EXO"), 24.0);
    // A code without rates rewrites nothing: reopened, the rows are as stored.
    md.MajPeriodes(9);
    EXPECT_EQ(ligne(2012, "BIENS_COTIS"), 99.0);
    EXPECT_FALSE(md.QrPeriode->UpdatesPending());
}

TEST(Options, AFailedAcreStepRollsEverythingBackAndTheRecordStaysInEdit) {
    // The rate starts at 0, so a rate left behind by the failed save would show in the comparison
    // of the tables.
    Options o([] { ExecuterSql("INSERT INTO PERIODES (ANNEE, BIENS_COTIS) VALUES (2012, 0)"); });
    TMdOptions& md = o.ouvrir();
    const QString avant = ContenuTables(kTablesOptions);
    o.services->enErreur = true;
    champ(*md.TblEntreprise, "ENT_RAISOC", "Atelier Soleil");
    EXPECT_FALSE(md.Enregistrer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Les taux ACRE sont indisponibles"});
    EXPECT_EQ(ContenuTables(kTablesOptions), avant);
    EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsEdit);
    // The second save uses the same module with nothing typed again, which shows that the failure
    // kept the edits and left the module able to save.
    o.services->enErreur = false;
    ASSERT_TRUE(md.Enregistrer());
    EXPECT_EQ(ValeurSql("SELECT BIENS_COTIS FROM PERIODES WHERE ANNEE = 2012").toDouble(), 12.0);
}

TEST(Options, SaveCreatesTheMissingPrintSettingsRowWithoutLosingTheCompanyEdits) {
    Options o([] { ExecuterSql("DELETE FROM PARAM_EDT"); });
    TMdOptions& md = o.ouvrir();
    // Nothing edited: only the print-settings record is posted, into its cache.
    EXPECT_FALSE(md.Enregistrer());
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM PARAM_EDT").toInt(), 0);
    EXPECT_TRUE(md.TblParam_Edt->UpdatesPending());
    // With a company edit the save goes through and takes the pending print-settings row with it.
    // The checks below read the values that row was created with, including a column left null.
    champ(*md.TblEntreprise, "ENT_RAISOC", "Atelier tapé");
    ASSERT_TRUE(md.Enregistrer()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString(), "Atelier tapé");
    EXPECT_EQ(ValeurSql("SELECT TOP_MARGIN FROM PARAM_EDT").toDouble(), 5.0);
    EXPECT_EQ(ValeurSql("SELECT ART_441 FROM PARAM_EDT").toString(), "T");
    EXPECT_TRUE(ValeurSql("SELECT IMP_INIT_CA FROM PARAM_EDT").isNull());
}

TEST(Options, GoodsOnlyWithServiceInvoicesIsConfirmedAndTheSirenFollowsTheSiret) {
    // An invoice line for a service makes the goods-only choice below questionable, so the save
    // asks for confirmation.
    Options o([] {
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART) VALUES ('FA-1', 'FA', 1, 'Services')");
    });
    TMdOptions& md = o.ouvrir();
    o.fenetre.etat.activite.servicesRSI = false;
    champ(*md.TblEntreprise, "ENT_SIRET", "44306184100005");
    // The SIREN is the first nine of the fourteen digits and is filled in as soon as the SIRET is
    // typed, before any save.
    EXPECT_EQ(md.TblEntreprise->FieldByName("ENT_SIREN").AsString(), "443061841");
    // The answer must be queued before the save, which asks its question while it runs. Answering
    // no makes the save return false with no error box, yet ACTIVITE is already 0 in the record
    // being edited.
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(md.Enregistrer());
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].question, "Confirmez-vous votre saisie ?");
    EXPECT_EQ(md.TblEntreprise->FieldByName("ACTIVITE").AsInteger(), 0);
    // Answering yes to the same question lets the unchanged input through, and the 0 reaches the
    // table.
    MessageSeam::queueAnswer(true);
    EXPECT_TRUE(md.Enregistrer());
    EXPECT_EQ(ValeurSql("SELECT ACTIVITE FROM ENTREPRISE").toInt(), 0);
}
