#include "setup/core/MParamEcran.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "contributions/core/CotisationsRegles.h"
#include "platform/os/SecretStore.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "setup/core/PrecisionActivite.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

const QStringList kTables = {"ENTREPRISE", "PREFIXE",   "PARAM_GENE_APPLI",  "SERV_PERS",
                             "EXERCICES",  "PARAM_EDT", "PARAM_TAILLE_LOGO", "PARAM_FIDELITE",
                             "SEUILS_TVA", "PERIODES",  "PARAM_MEP_EDT",     "IMPRESSION"};

void ecrire(TDataSet& ds, const char* colonne, const QVariant& v) {
    ds.FieldByName(QString::fromLatin1(colonne)).SetValue(v);
}

// A new installation: an empty database with its settings objects, the contributions' rules.
struct Installation {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    Installation() {
        CreerObjetsParametres();
        InstallerCotisationsRegles();
        MessageSeam::clear();
    }
};

// The typed answers of a trader selling services in Paris, valid for every step.
void remplir(TMdParamEcran& md) {
    TDataSet& e = *md.TblEntreprise;
    ecrire(e, "ENT_RAISOC", "Atelier Lune EI");
    ecrire(e, "ENT_ADR1", "3 rue des Lilas");
    ecrire(e, "ENT_CP", "75001");
    ecrire(e, "ENT_VILLE", "PARIS");
    ecrire(e, "ENT_PREF_TEL", "+33");
    ecrire(e, "ENT_TEL", "145678901");
    ecrire(e, "ENT_MAIL", "contact@lune.fr");
    ecrire(e, "ENT_SIRET", "73282932000074");
    ecrire(e, "ENT_NAF", "9602A");
    ecrire(e, "DT_DEBUT_ACT", QDateTime(QDate(2023, 3, 1), QTime(0, 0)));
    ecrire(e, "ENT_CAISSE", "T");
}

EtatEtapeUrssaf servicesSeuls() {
    EtatEtapeUrssaf etat;
    etat.cases.servicesRSI = true;
    etat.periode = 0;
    return etat;
}

EtatEtapeOptions options() {
    EtatEtapeOptions o;
    o.rgPrefCli = 0;
    return o;
}

// Runs the four steps' checks; the message of the first refusal, if any.
QString parcourir(TMdParamEcran& md) {
    if (auto c = md.ControleEtape1())
        return c->messages.join("|");
    md.OuvrirEditions();
    if (auto c = md.ControleEtape2(servicesSeuls()))
        return c->messages.join("|");
    if (auto c = md.ControleEtape3(QString()))
        return c->messages.join("|");
    if (auto c = md.ControleEtape4(options()))
        return c->messages.join("|");
    return {};
}

int compte(const char* table) {
    return ValeurSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
}

} // namespace

TEST(ParamEcran, FromAnEmptyDatabaseOneSaveWritesTheDefaultsAndWhatWasTyped) {
    Installation inst;
    const int seuilsAvant = compte("SEUILS_TVA");
    TMdParamEcran md;
    md.Ouvrir();
    remplir(md);
    EXPECT_EQ(md.TblEntreprise->FieldByName("ENT_SIREN").AsString(), "732829320"); // from the SIRET
    ASSERT_EQ(parcourir(md), "");
    EXPECT_EQ(compte("ENTREPRISE"), 0); // nothing before "Terminer"
    ASSERT_TRUE(md.Enregistrer(1)) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();

    EXPECT_EQ(ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString(), "Atelier Lune EI");
    EXPECT_EQ(ValeurSql("SELECT ACTIVITE FROM ENTREPRISE").toInt(), 23);
    EXPECT_EQ(ValeurSql("SELECT CIV_DIRIGEANT FROM ENTREPRISE").toString(), "-1");
    EXPECT_EQ(ValeurSql("SELECT ANNEE_SSI FROM ENTREPRISE").toInt(), 2019);
    EXPECT_EQ(ValeurSql("SELECT CAST(DATE_DEB_ACCRE AS DATE) FROM ENTREPRISE").toDate(), QDate(2023, 3, 1));
    EXPECT_EQ(ValeurSql("SELECT PREF_FACT FROM PREFIXE").toString(), "FA-AAAA-");
    EXPECT_EQ(ValeurSql("SELECT PREF_CLI_NB FROM PARAM_GENE_APPLI").toInt(), 5);
    EXPECT_EQ(ValeurSql("SELECT FONT_NAME FROM PARAM_GENE_APPLI").toString(), "Arial");
    EXPECT_EQ(ValeurSql("SELECT SERV_PERS FROM SERV_PERS").toString(), "F");
    EXPECT_EQ(ValeurSql("SELECT LOGO_WIDTH FROM PARAM_TAILLE_LOGO").toInt(), 150);
    EXPECT_EQ(ValeurSql("SELECT TOP_MARGIN FROM PARAM_EDT").toDouble(), 5.0);
    EXPECT_EQ(compte("EXERCICES"), 1);
    EXPECT_EQ(ValeurSql("SELECT PER_CALC FROM EXERCICES").toString(), "M");
    EXPECT_EQ(compte("PARAM_FIDELITE"), 1);
    EXPECT_EQ(ValeurSql("SELECT FID_MODE_CALC_1 FROM PARAM_FIDELITE").toInt(), -1);
    EXPECT_EQ(compte("PARAM_MEP_EDT"), 0);
    EXPECT_EQ(compte("IMPRESSION"), 0);
    EXPECT_GE(compte("SEUILS_TVA"), std::max(seuilsAvant, 1));
    EXPECT_GT(compte("PERIODES"), 0);

    // The objects hold what the next start reads.
    EXPECT_EQ(ParamEnt->EntRaisoc(), TEntreprise().EntRaisoc());
    EXPECT_EQ(ParamEnt->Activite(), 23);
    EXPECT_EQ(ParamPref->LgNumFA(), 13);
    EXPECT_FALSE(WSaisieManuelleFA);
    EXPECT_EQ(ParamGene->PrefCliNb(), 5);
    EXPECT_EQ(ParamFid->FidModeCalc1(), -1);
}

TEST(ParamEcran, RowsAlreadyInPrefixeAndGeneralSettingsAreKept) {
    Installation inst;
    ExecuterSql("INSERT INTO PREFIXE (ID, PREF_FACT, PREF_DEV) VALUES (1, 'Manuelle', 'D-')");
    ExecuterSql("INSERT INTO PARAM_GENE_APPLI (ID, NUM_DEP_CLI, FONT_NAME) VALUES (1, 7, 'Verdana')");
    TMdParamEcran md;
    md.Ouvrir();
    remplir(md);
    ASSERT_EQ(parcourir(md), "");
    ASSERT_TRUE(md.Enregistrer(0));
    EXPECT_EQ(compte("PREFIXE"), 1);
    EXPECT_EQ(ValeurSql("SELECT PREF_FACT FROM PREFIXE").toString(), "Manuelle");
    EXPECT_EQ(ValeurSql("SELECT FONT_NAME FROM PARAM_GENE_APPLI").toString(), "Verdana");
    EXPECT_EQ(ParamPref->LgNumFA(), 15);
    EXPECT_TRUE(WSaisieManuelleFA);
}

TEST(ParamEcran, AFailedSaveLeavesEveryTableAsItWasAndTheRetryWritesItAllOnce) {
    Installation inst;
    ExecuterSql("CREATE EXCEPTION E_TEST_LOGO 'logo refusé'");
    ExecuterSql("CREATE TRIGGER T_TEST_LOGO FOR PARAM_TAILLE_LOGO BEFORE INSERT AS BEGIN "
                "EXCEPTION E_TEST_LOGO; END");
    const QString avant = ContenuTables(kTables);
    TMdParamEcran md;
    md.Ouvrir();
    remplir(md);
    ASSERT_EQ(parcourir(md), "");
    MessageSeam::clear();
    EXPECT_FALSE(md.Enregistrer(0));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur,
                              "Une erreur s'est produite lors de l'enregistrement de vos données"));
    EXPECT_EQ(ContenuTables(kTables), avant);
    EXPECT_EQ(ParamEnt->EntRaisoc(), "");

    ExecuterSql("DROP TRIGGER T_TEST_LOGO");
    ASSERT_TRUE(md.Enregistrer(0)) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(compte("ENTREPRISE"), 1);
    EXPECT_EQ(compte("EXERCICES"), 1);
    EXPECT_EQ(compte("PARAM_TAILLE_LOGO"), 1);
    EXPECT_EQ(ParamEnt->EntRaisoc(), "Atelier Lune EI");
}

TEST(ParamEcran, LeavingBeforeTheSaveWritesNothing) {
    Installation inst;
    const QString avant = ContenuTables(kTables);
    {
        TMdParamEcran md;
        md.Ouvrir();
        remplir(md);
        ASSERT_EQ(parcourir(md), "");
    }
    EXPECT_EQ(ContenuTables(kTables), avant);
    EXPECT_FALSE(MdBaseFactDev->Requete("QrPeriodes").UpdatesPending());
}

TEST(ParamEcran, RefusalsOfEachStepWithTheirMessageAndControl) {
    struct Cas {
        const char* colonne;
        QVariant valeur;
        const char* message;
        const char* controle;
    };
    const QString fixe9 =
        "Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
        "(France), veuillez vérifier votre saisie";
    const Cas cas[] = {
        {"ENT_RAISOC", " ", "Le champ \"<B>Raison Sociale</B>\" est obligatoire", "EdRaisoc"},
        {"ENT_ADR1", "",
         "Vous devez renseigner soit une des deux lignes d'adresse ou le lieu dit, veuillez "
         "vérifier votre saisie",
         "EdEntAdr1"},
        {"ENT_PREF_TEL", "33",
         "Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre "
         "saisie",
         "EdCliPRefTel"},
        {"ENT_TEL", "01 23 45 67 89", "", "EdEntTel"},
        {"ENT_TEL", "012345678",
         "Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou "
         "9, veuillez vérifier votre saisie",
         "EdEntTel"},
        {"ENT_MAIL", "contact@lune",
         "Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier "
         "votre saisie",
         "EdEntMail"},
        {"ENT_SIRET", "73282932000075", "Le numéro de SIRET est incorrect, veuillez vérifier votre saisie",
         "EdSIRET"},
        {"ENT_NAF", "960", "Le code NAF doit faire 5 caractères", "EdNAF"},
        {"ENT_RM", "T",
         "Le numéro d'immatriculation au répertoire des métiers (RM) est obligatoire si vous cochez "
         "la case \"Inscrit au répertoire des métiers...\", veuillez vérifier votre saisie",
         "EdNumRM"},
    };
    for (const Cas& c : cas) {
        Installation inst;
        TMdParamEcran md;
        md.Ouvrir();
        remplir(md);
        ecrire(*md.TblEntreprise, c.colonne, c.valeur);
        Controle r = md.ControleEtape1();
        if (!r) {
            md.OuvrirEditions();
            r = md.ControleEtape2(servicesSeuls());
        }
        ASSERT_TRUE(r) << c.colonne;
        const QString attendu = QString::fromUtf8(c.message).isEmpty() ? fixe9 : QString::fromUtf8(c.message);
        EXPECT_EQ(r->messages, QStringList{attendu}) << c.colonne;
        EXPECT_EQ(r->controle, c.controle) << c.colonne;
    }
}

TEST(ParamEcran, StepThreeMeasuresTheSecretAsTypedAndStoresItSealed) {
    Installation inst;
    TMdParamEcran md;
    md.Ouvrir();
    ecrire(*md.QrServPers, "SP_CONNEXION_URSSAF", "T");
    ecrire(*md.QrServPers, "CLIENT_ID", QString(35, 'c'));
    auto r = md.ControleEtape3(QString(36, 's'));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->messages[0],
              "Le nombre de caractère du client-id saisi est incorrect (36 caractères attendus), "
              "veuillez vérifier votre saisie");
    ecrire(*md.QrServPers, "CLIENT_ID", QString(35, 'c') + " ");
    r = md.ControleEtape3(QString(35, 's'));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->controle, "EdClientSecret");
    EXPECT_FALSE(md.ControleEtape3(QString(36, 's')));
    const QString stocke = md.QrServPers->FieldByName("CLIENT_SECRET").AsString();
    EXPECT_TRUE(SecretStore::isSealed(stocke));
    EXPECT_EQ(SecretStore::unseal(stocke), QString(36, 's'));
}

TEST(ParamEcran, StepFourClientCodeBackupAndPasswordRefusals) {
    Installation inst;
    TMdParamEcran md;
    md.Ouvrir();
    TDataSet& g = *md.QrParamGene;
    EtatEtapeOptions o;
    EXPECT_EQ(md.ControleEtape4(o)->controle, "RgPrefCli");
    o.rgPrefCli = 0;
    ecrire(g, "PREF_CLI", "T");
    ecrire(g, "PREF_CLI_VAL", "CL");
    ecrire(g, "NUM_DEP_CLI", 10000);
    EXPECT_TRUE(md.ControleEtape4(o)->messages[0].startsWith("Les formats sélectionnés"));
    ecrire(g, "NUM_DEP_CLI", 1);
    EXPECT_FALSE(md.ControleEtape4(o));
    ecrire(g, "SVG_AUTO_FERME", "F");
    EXPECT_TRUE(
        md.ControleEtape4(o)->messages[0].startsWith("Si vous cochez la case \"Sauvegarde automatique"));
    ecrire(g, "SVG_AUTO", "F");
    o.motDePasse = true;
    o.nouveau = "abcde";
    EXPECT_EQ(md.ControleEtape4(o)->messages[0],
              "Le mot de passe doit faire au minimum 6 caractères, veuillez vérifier votre saisie");
    o.nouveau = "abcdef";
    o.confirmation = "abcdeg";
    EXPECT_EQ(md.ControleEtape4(o)->controle, "EdConfMdp");
    o.confirmation = "abcdef";
    EXPECT_FALSE(md.ControleEtape4(o));
    EXPECT_NE(g.FieldByName("PWD").AsString(), "abcdef");
    EXPECT_TRUE(g.FieldByName("PWD").AsString().startsWith("$argon2id$"));
}

TEST(ParamEcran, PostcodesSetAndClearTheRegionalFlags) {
    Installation inst;
    TMdParamEcran md;
    md.Ouvrir();
    TDataSet& e = *md.TblEntreprise;
    const std::tuple<const char*, const char*, const char*> cas[] = {
        {"67500", "T", "F"}, {"75001", "F", "F"}, {"57000", "F", "T"}, {"2A004", "F", "F"}};
    for (const auto& [cp, alsace, moselle] : cas) {
        ecrire(e, "ENT_CP", cp);
        EXPECT_EQ(e.FieldByName("ENT_ALSACE").AsString(), alsace) << cp;
        EXPECT_EQ(e.FieldByName("ENT_MOSELLE").AsString(), moselle) << cp;
    }
    EXPECT_EQ(md.ChercherCodePostal("75001"), 1);
    EXPECT_GT(md.ChercherCodePostal("13"), 1);
}

TEST(ParamEcran, FirstFiscalYear) {
    const QDate aujourdhui(2024, 5, 10);
    const std::tuple<QDate, QDate, QDate> cas[] = {
        {QDate(2024, 6, 15), QDate(2024, 6, 15), QDate(2024, 12, 31)},
        {QDate(2019, 2, 1), QDate(2024, 1, 1), QDate(2024, 12, 31)},
        // An activity starting next year opens its own year.
        {QDate(2025, 3, 1), QDate(2025, 3, 1), QDate(2025, 12, 31)},
    };
    for (const auto& [debutAct, debut, fin] : cas)
        EXPECT_EQ(TMdParamEcran::PremierExercice(aujourdhui, debutAct), std::make_pair(debut, fin))
            << debutAct.toString().toStdString();
}

TEST(PrecisionActivite, TheChoiceGivesTheFundsCodeAndRegionalFlags) {
    struct Cas {
        int code;
        const char* dom;
        const char* cp;
        ChoixCaisse choix;
        int attendu;
        const char* alsace;
    };
    const Cas cas[] = {{11, "T", "97200", ChoixCaisse::Commercant, 31, "F"},
                       {2, "F", "68100", ChoixCaisse::Artisan, 2, "T"},
                       {45, "F", "75001", ChoixCaisse::Artisan, 45, "F"}};
    for (const Cas& c : cas) {
        Installation inst;
        EcrireParametresValides();
        ExecuterSql("UPDATE ENTREPRISE SET ENT_CAISSE = 'R', ACTIVITE = :A, ENT_DOM = :D, ENT_CP = :C",
                    {{"A", c.code}, {"D", c.dom}, {"C", c.cp}});
        ASSERT_TRUE(EnregistrerPrecisionActivite(c.choix));
        EXPECT_EQ(ValeurSql("SELECT ACTIVITE FROM ENTREPRISE").toInt(), c.attendu) << c.code;
        EXPECT_EQ(ValeurSql("SELECT ENT_CAISSE FROM ENTREPRISE").toString(),
                  c.choix == ChoixCaisse::Artisan ? "A" : "T");
        EXPECT_EQ(ValeurSql("SELECT ENT_ALSACE FROM ENTREPRISE").toString(), c.alsace) << c.code;
    }
    Installation inst;
    EcrireParametresValides();
    ExecuterSql("UPDATE ENTREPRISE SET ENT_CAISSE = 'R'");
    EXPECT_FALSE(EnregistrerPrecisionActivite(ChoixCaisse::Aucun));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Vous devez sélectionner votre activité"});
    EXPECT_EQ(ValeurSql("SELECT ENT_CAISSE FROM ENTREPRISE").toString(), "R");
}
