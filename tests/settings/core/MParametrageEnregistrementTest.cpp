/*
 * Drives the settings module's save from edited datasets to its last effects, on a test database.
 * Each test builds one Sauvegarde, which writes valid rows, runs the test's own SQL, loads the
 * settings objects, publishes them through the Param globals and opens the module. A test then
 * edits fields, calls Enregistrer and compares what the save touches: the tables, the objects in
 * memory, the stored folders and the calls recorded by the contributions' services. Messages pass
 * through MessageSeam, so an answer has to be queued before the call that asks for it, and the
 * texts shown are read afterwards.
 */
#include "common/core/MBaseFactDev.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/MParametrage.h"
#include "settings/core/ReglagesTest.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The tables that the failed save is compared on, before and after. A table that is not in this
// list escapes the comparison, so one newly written by the save belongs here too.
const QStringList kTables = {"ENTREPRISE", "PARAM_GENE_APPLI", "PREFIXE", "PARAM_EDT", "SERV_PERS",
                             "CAPE",       "PARAM_FIDELITE",   "INIT_CA", "PERIODES",  "PARAM_IK",
                             "ENTITE",     "COULEUR_FACT",     "LANGUAGE"};

// The contributions as the settings save sees them: every call recorded; the profile's pending
// work is a PERIODES row written when it is applied, so that a rollback shows.
class ServicesEnregistres : public IServicesCotisations {
public:
    // Kept in order of arrival, so that a test can compare the whole sequence of calls and not
    // just the presence of one.
    QStringList appels;
    QList<ProfilCotisations> profils;
    QString entrepriseVueEnAppliquant;
    // Makes SeuilsTvaDefaut throw. The save calls it after AppliquerProfilCotisations, so the
    // error arrives when the datasets and the PERIODES row are already written and have to be
    // undone.
    bool seuilsEnErreur = false;

    void MajProfilCotisations(const ProfilCotisations& p) override {
        appels << "MajProfilCotisations";
        profils << p;
    }
    void AppliquerProfilCotisations() override {
        appels << "AppliquerProfilCotisations";
        // Read by SQL and not from a dataset, so that the value shows what has reached the
        // database at this moment of the save.
        entrepriseVueEnAppliquant = ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString();
        // MATCHING (ANNEE) makes a second save update the 2030 row instead of adding another. A
        // count of 1 is therefore no sign of a rollback; the comparison of the tables' contents
        // is.
        ExecuterSql(
            "UPDATE OR INSERT INTO PERIODES (ANNEE, BIENS_COTIS) VALUES (2030, 12.3) MATCHING (ANNEE)");
    }
    void AbandonnerProfilCotisations() override { appels << "AbandonnerProfilCotisations"; }
    void SeuilsTvaDefaut() override {
        appels << "SeuilsTvaDefaut";
        // The call is recorded before the throw, so a failed attempt leaves its name in the list
        // as well.
        if (seuilsEnErreur)
            throw EDatabaseError("Les seuils de TVA sont indisponibles");
    }
    void AccreDef(int activite, const QString& cipavPrinc, const QString& caisse) override {
        // The three arguments become part of the recorded text: activity 21 with "F" and "T" gives
        // "AccreDef 21 F T", which lets one string comparison check the call and its values.
        appels << QStringLiteral("AccreDef %1 %2 %3").arg(activite).arg(cipavPrinc, caisse);
    }
};

// One save test: the fixture's rows, the central data module, the settings objects read from
// the database as the start-up makes them, the contributions' services, and the settings module.
struct Sauvegarde {
    // Members are built from top to bottom and destroyed in reverse. The database stands first so
    // that it outlives the module and the objects, and central stands before the ScopedMember that
    // takes its address.
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::shared_ptr<ServicesEnregistres> services = std::make_shared<ServicesEnregistres>();
    ScopedMember<std::shared_ptr<IServicesCotisations>> cotisations{AppContext.servicesCotisations, services};
    std::unique_ptr<TEntreprise> ent;
    std::unique_ptr<TParamGeneraux> gene;
    std::unique_ptr<TPrefixe> pref;
    std::unique_ptr<TParamEdt> edt;
    std::unique_ptr<TChemins> chemins;
    FenetreParametrageTest fenetre;
    std::unique_ptr<TMdParametrage> md;

    explicit Sauvegarde(const std::function<void()>& avant = {}) {
        EcrireParametresValides();
        // Runs after the valid rows, so that it can update them, and before the objects are built,
        // so that they load the result.
        if (avant)
            avant();
        ent = std::make_unique<TEntreprise>();
        gene = std::make_unique<TParamGeneraux>();
        pref = std::make_unique<TPrefixe>();
        edt = std::make_unique<TParamEdt>();
        chemins = std::make_unique<TChemins>();
        // The globals are plain pointers to objects owned by this struct, and they are set before
        // the module is created and opened.
        ParamEnt = ent.get();
        ParamGene = gene.get();
        ParamPref = pref.get();
        ParamEdt = edt.get();
        ParamChem = chemins.get();
        fenetre.etat = EtatFenetreValide();
        // Each folder carries its own index, so two folders swapped by the save would show: entry
        // 0 is "/docs/0/" (Devis), entry 10 "/docs/10/" (Exports Excel) and entry 11 "/docs/11/"
        // (Contrats).
        for (size_t i = 0; i < fenetre.etat.cheminsSaisis.size(); ++i)
            fenetre.etat.cheminsSaisis[i] = QStringLiteral("/docs/%1/").arg(i);
        md = std::make_unique<TMdParametrage>();
        md->SetFenetre(&fenetre);
        md->Ouvrir();
        // Drops what the opening may have shown, so that the tests read only the messages of their
        // own actions.
        MessageSeam::clear();
    }
    ~Sauvegarde() {
        // The module goes first, while the globals still point to live objects. The unique_ptr
        // members free these objects only after this body, when the globals are already null.
        md.reset();
        ParamEnt = nullptr;
        ParamGene = nullptr;
        ParamPref = nullptr;
        ParamEdt = nullptr;
        ParamChem = nullptr;
    }
};

int compte(const QString& sql) {
    return ValeurSql(sql).toInt();
}

} // namespace

TEST(ParametrageEnregistrement, OneTransactionWritesEveryDatasetThenTheProceduresThenTheObjectsAreRefreshed) {
    Sauvegarde s;
    {
        // Gives the Chemins section a first key, because without that section the save leaves the
        // user settings alone. The last checks find "/ancien/" replaced and the keys that were not
        // there added.
        auto reg = UserSettings::open();
        reg->setValue("Chemins/Devis", "/ancien/");
    }
    TMdParametrage& md = *s.md;
    champ(*md.TblEntreprise, "ENT_RAISOC", "Atelier Soleil");
    champ(*md.QrPrefixe, "PREF_FACT", "Manuelle");
    champ(*md.QrPrefixe, "PREF_DEV", "DV-AAAA-");
    champ(*md.QrParamGene, "ID_COULEUR_FACT", 3);
    champ(*md.QrParamGene, "ID_COULEUR_DEV", 42); // no such colour row
    champ(*md.QrParamGene, "PARAM_IK", "T");
    champ(*md.QrParamGene, "METHODE_PARAM_IK", 2);
    // The second interval starts 0.01 after the end of the first (10, then 10.01), which the check
    // of the scale takes as no gap.
    for (auto [de, a] : {std::pair{0.0, 10.0}, {10.01, 50.0}}) {
        md.QrParamIK->Append();
        md.QrParamIK->FieldByName("IND_DE").SetAsFloat(de);
        md.QrParamIK->FieldByName("IND_A").SetAsFloat(a);
        md.QrParamIK->Post();
    }
    md.ChoisirPolice("Verdana");
    EXPECT_EQ(ParamGene->FontName(), "Arial"); // the font in memory changes with the save
    // The footer heights come from the window's state, not from a dataset field; the save itself
    // has to carry them into the DOC_HEIGHT columns of PREFIXE.
    s.fenetre.etat.hauteurPiedFact = 120;
    s.fenetre.etat.hauteurPiedContrat = 80;

    // Enregistrer only returns false on failure, so the error texts shown are printed to tell the
    // cause.
    ASSERT_TRUE(md.Enregistrer()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();

    EXPECT_EQ(ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString(), "Atelier Soleil");
    // The company name is repeated in ENTITE and INIT_CA, and a rename has to reach both along
    // with ENTREPRISE.
    EXPECT_EQ(ValeurSql("SELECT ENTITE_RAISOC FROM ENTITE").toString(), "Atelier Soleil");
    EXPECT_EQ(ValeurSql("SELECT ENTITE_RAISOC FROM INIT_CA").toString(), "Atelier Soleil");
    EXPECT_EQ(ValeurSql("SELECT PREF_FACT FROM PREFIXE").toString(), "Manuelle");
    EXPECT_EQ(ValeurSql("SELECT DOC_HEIGHT_FACT FROM PREFIXE").toInt(), 120);
    EXPECT_EQ(ValeurSql("SELECT DOC_HEIGHT_CONTRAT FROM PREFIXE").toInt(), 80);
    EXPECT_EQ(ValeurSql("SELECT CIV_DIRIGEANT FROM ENTREPRISE").toString(), "2");
    EXPECT_EQ(compte("SELECT COUNT(*) FROM PARAM_IK WHERE IND_FORF = 'T'"),
              2); // new rows of a lump-sum scale
    EXPECT_EQ(ValeurSql("SELECT BIENS_COTIS FROM PERIODES WHERE ANNEE = 2030").toDouble(), 12.3);
    // The profile's work is written after the datasets, in the same transaction.
    EXPECT_EQ(s.services->entrepriseVueEnAppliquant, "Atelier Soleil");
    // The whole order counts. AbandonnerProfilCotisations closes a successful save and does not
    // appear after a failed one.
    EXPECT_EQ(s.services->appels,
              QStringList({"MajProfilCotisations", "AppliquerProfilCotisations", "SeuilsTvaDefaut",
                           "AccreDef 21 F T", "AbandonnerProfilCotisations"}));
    ASSERT_EQ(s.services->profils.size(), 1);
    EXPECT_EQ(s.services->profils[0].activite, 21);
    EXPECT_EQ(s.services->profils[0].caisse, "T");
    EXPECT_EQ(s.services->profils[0].dateDebAccre.date(), QDate(2020, 1, 15));

    EXPECT_EQ(ParamEnt->EntRaisoc(), "Atelier Soleil");
    // "Manuelle" gives the fixed length 15 and turns manual entry on. "DV-AAAA-" has 8 characters,
    // and the expected 13 is these plus 5.
    EXPECT_EQ(ParamPref->LgNumFA(), 15);
    EXPECT_TRUE(WSaisieManuelleFA);
    EXPECT_EQ(ParamPref->LgNumDV(), 13);
    EXPECT_FALSE(WSaisieManuelleDV);
    // Identifier 3 is looked up in COULEUR_FACT; 42 has no row there, so the quote colour falls
    // back to the grey 0xE4E3E2.
    EXPECT_EQ(ParamGene->CouleurFact(), 0x00D6F0D6u);
    EXPECT_EQ(ParamGene->CouleurDev(), 0xE4E3E2u);
    EXPECT_EQ(ParamGene->FontName(), "Verdana");
    EXPECT_TRUE(ParamGene->ParamIk());
    EXPECT_EQ(ParamGene->MethodeParamIk(), 2);
    // Plain paper: the company's own mentions (CGA "F"), not those of PARAM_EDT ("T").
    EXPECT_FALSE(ParamEdt->MembreCga());
    EXPECT_EQ(ParamChem->WChemContrat(), "/docs/11/");
    auto reg = UserSettings::open();
    EXPECT_EQ(reg->value("Chemins/Devis").toString(), "/docs/0/");
    EXPECT_EQ(reg->value("Chemins/Contrats").toString(), "/docs/11/");
    EXPECT_EQ(reg->value("Chemins/Exports Excel").toString(), "/docs/10/");

    EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(s.fenetre.actifs.value("BtnEnregistrer"));
    EXPECT_FALSE(md.QrParamIK->UpdatesPending());
}

// The same save as above but with no key created first: ParamChem takes the folders of the window,
// while nothing appears under Chemins.
TEST(ParametrageEnregistrement, WithoutAFoldersSectionTheFoldersGoToTheObjectOnly) {
    Sauvegarde s;
    champ(*s.md->TblEntreprise, "ENT_MAIL", "bonjour@lune.fr");
    ASSERT_TRUE(s.md->Enregistrer());
    EXPECT_EQ(ParamChem->WChemDevis(), "/docs/0/");
    auto reg = UserSettings::open();
    reg->beginGroup("Chemins");
    EXPECT_TRUE(reg->childKeys().isEmpty());
}

TEST(ParametrageEnregistrement, RenamingTwiceInOneShowingLeavesNoRowUnderEitherOldName) {
    Sauvegarde s;
    TMdParametrage& md = *s.md;
    for (const char* nom : {"Atelier B", "Atelier C"}) {
        champ(*md.TblEntreprise, "ENT_RAISOC", nom);
        ASSERT_TRUE(md.Enregistrer());
        // The module stays open between the two saves, so the name it holds as the initial one has
        // to move on with each. Otherwise the second rename would start from "Atelier Lune" and
        // leave "Atelier B" behind.
        EXPECT_EQ(md.RaisocInitiale(), nom);
    }
    for (const char* table : {"ENTITE", "INIT_CA"}) {
        EXPECT_EQ(compte(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENTITE_RAISOC IN ('Atelier Lune', "
                                        "'Atelier B')")
                             .arg(table)),
                  0)
            << table;
        EXPECT_EQ(
            compte(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENTITE_RAISOC = 'Atelier C'").arg(table)), 1)
            << table;
    }
}

// The database is made to fail late in the save, then the same module saves again without
// reopening. The first half checks that tables, objects and pending edits are as before the
// attempt, the second that nothing was lost for the retry.
TEST(ParametrageEnregistrement, AFailedLastStepLeavesTheDatabaseAsItWasAndTheCorrectedSaveWritesAll) {
    Sauvegarde s([] {
        ExecuterSql("UPDATE INIT_CA SET SERV_03 = 120");
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET PARAM_IK = 'T', METHODE_PARAM_IK = 1");
        ExecuterSql("INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (0, 9.99, 'F', 0.4)");
        ExecuterSql("INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (10, 20, 'F', 0.38)");
    });
    TMdParametrage& md = *s.md;
    // Taken after the test's own SQL and before the first edit, so that it is the exact state a
    // rollback must restore.
    const QString avant = ContenuTables(kTables);
    s.fenetre.etat.activite.servicesRSI = false; // goods only: the services' initial turnover is reset
    champ(*md.TblEntreprise, "ENT_RAISOC", "Atelier Soleil");
    md.ChangerMethodeIK(0); // per km: the scale goes
    // Only the module's cached copy is emptied here. The two rows stay in PARAM_IK until a save
    // succeeds, which the unchanged table contents confirm further down.
    EXPECT_TRUE(md.QrParamIK->IsEmpty());
    EXPECT_TRUE(md.FBaremeIK().empty());
    s.services->seuilsEnErreur = true;

    MessageSeam::queueAnswer(true);
    EXPECT_FALSE(md.Enregistrer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Les seuils de TVA sont indisponibles"});
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty()); // no reset to report
    EXPECT_EQ(ContenuTables(kTables), avant);
    // After the failure the record is still in edit with the typed name and the removal of the
    // scale still pending, while the shared objects keep their old values. This is what makes a
    // second attempt possible.
    EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsEdit);
    EXPECT_EQ(md.TblEntreprise->FieldByName("ENT_RAISOC").AsString(), "Atelier Soleil");
    EXPECT_TRUE(md.QrParamIK->UpdatesPending());
    EXPECT_EQ(ParamEnt->EntRaisoc(), "Atelier Lune");
    EXPECT_EQ(ParamGene->MethodeParamIk(), 1);
    // The profile's pending work must not be dropped on failure, since the next attempt has to
    // apply it again.
    EXPECT_FALSE(s.services->appels.contains("AbandonnerProfilCotisations"));

    s.services->seuilsEnErreur = false;
    MessageSeam::clear();
    // Queued after the clear, and once per attempt, because each save needs its own answer.
    MessageSeam::queueAnswer(true);
    ASSERT_TRUE(md.Enregistrer()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Info),
        QStringList{"Les données liées aux prestations de services ont été initialisées à 0 (CA initial)"});
    EXPECT_EQ(ValeurSql("SELECT SERV_03 FROM INIT_CA").toDouble(), 0.0);
    EXPECT_EQ(compte("SELECT COUNT(*) FROM PARAM_IK"), 0);
    EXPECT_EQ(ValeurSql("SELECT METHODE_PARAM_IK FROM PARAM_GENE_APPLI").toInt(), 0);
    // The activity is derived from the window's boxes: the valid state gives 21, and without
    // servicesRSI it becomes 20.
    EXPECT_EQ(ValeurSql("SELECT ACTIVITE FROM ENTREPRISE").toInt(), 20);
    EXPECT_EQ(ValeurSql("SELECT ENTITE_RAISOC FROM INIT_CA").toString(), "Atelier Soleil");
    EXPECT_EQ(compte("SELECT COUNT(*) FROM PERIODES WHERE ANNEE = 2030"), 1);
    EXPECT_EQ(ParamEnt->EntRaisoc(), "Atelier Soleil");
    EXPECT_EQ(ParamEnt->Activite(), 20);
}

TEST(ParametrageEnregistrement, AnActiveLoyaltyRuleIsSavedAndTheLoyaltyRowsRecomputed) {
    // A loyalty row left from an invoice no longer paid: the recomputation after the save drops it.
    Sauvegarde s([] {
        ExecuterSql("INSERT INTO FID_CLIENT (CLI_CODE, DF_NUM, DF_TYPE, ID_EXERCICE, ID_RECETTE, NB_POINTS, "
                    "NB_POINTS_RESTE, REM_OBTENUE) VALUES ('C1', 'FA-PERDUE', 'FA', 1, 1, 5, 5, 'F')");
    });
    TMdParametrage& md = *s.md;
    TDataSet& fid = *md.QrParamFidelite;
    // The rule is made active through the dataset, so the recomputation is started by the save and
    // not by rows prepared beforehand.
    champ(fid, "FID_ACTIF_1", "T");
    champ(fid, "FID_DATE_DEBUT_1", QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    champ(fid, "FID_NB_POINTS_1", 1);
    champ(fid, "FID_MONTANT_1", 10.0);
    champ(fid, "FID_NB_TOT_POINTS_1", 100);
    champ(fid, "FID_MODE_CALC_1", 0);
    champ(fid, "FID_REMISE_1", 5.0);
    ASSERT_TRUE(md.Enregistrer()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(ValeurSql("SELECT FID_ACTIF_1 FROM PARAM_FIDELITE").toString(), "T");
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM FID_CLIENT").toInt(), 0);
}

TEST(ParametrageEnregistrement, TheClientSecretIsStoredSealedAndMeasuredAsTyped) {
    Sauvegarde s;
    TMdParametrage& md = *s.md;
    const QString secret = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    // Without this flag the company object reads the identifier and the secret as empty, and the
    // checks on ParamEnt below would fail.
    champ(*md.QrServPers, "SP_CONNEXION_URSSAF", "T");
    // The identifier and the typed secret both have 36 characters; that length belongs to the
    // clear text and not to its sealed form.
    champ(*md.QrServPers, "CLIENT_ID", QString(36, 'c'));
    md.SaisirClientSecret(secret);
    ASSERT_TRUE(md.Enregistrer()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    const QString stocke = ValeurSql("SELECT CLIENT_SECRET FROM SERV_PERS").toString();
    EXPECT_TRUE(SecretStore::isSealed(stocke));
    EXPECT_FALSE(stocke.contains(secret));
    EXPECT_EQ(SecretStore::unseal(stocke), secret);
    // The object keeps the sealed text just as the table has it, and opens it only when
    // ClientSecretEnClair is called.
    EXPECT_EQ(ParamEnt->ClientSecret(), stocke);
    EXPECT_EQ(ParamEnt->ClientSecretEnClair(), secret);
    // Saved again without typing it: the stored secret is the one measured.
    champ(*md.TblEntreprise, "ENT_MAIL", "bonjour@lune.fr");
    EXPECT_TRUE(md.Enregistrer());
}

TEST(ParametrageEnregistrement, ScaleOfTheWindowChecksTheSaveTheStoredScaleChecksClosing) {
    Sauvegarde s([] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET PARAM_IK = 'T', METHODE_PARAM_IK = 1");
        ExecuterSql("INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (0, 9.99, 'F', 0.4)");
        ExecuterSql("INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (12, 20, 'F', 0.38)");
    });
    TMdParametrage& md = *s.md;
    // The stored rows end at 9.99 and start again at 12. The gap reported runs from 9.99 + 0.01 to
    // 12 - 0.01, hence 10 to 11.99.
    const QString trou =
        "Vous n'avez pas défini d'intervalle entre 10 Kms et 11,99 Kms Veuillez vérifier votre saisie";
    EXPECT_EQ(md.ControleBareme(TMdParametrage::SourceBareme::Base)->messages, QStringList{trou});
    // The window fills the gap: the save passes, closing without saving does not.
    md.QrParamIK->Append();
    md.QrParamIK->FieldByName("IND_DE").SetAsFloat(10);
    md.QrParamIK->FieldByName("IND_A").SetAsFloat(11.99);
    md.QrParamIK->Post();
    EXPECT_FALSE(md.ControleBareme(TMdParametrage::SourceBareme::Fenetre));
    // The scale in memory is ordered by the start of the interval, not by entry: the row appended
    // last comes second, and the row starting at 12 is renumbered 3.
    ASSERT_EQ(md.FBaremeIK().size(), 3u);
    EXPECT_EQ(md.FBaremeIK()[1].de, 10);
    EXPECT_EQ(md.FBaremeIK()[2].numero, 3);
    // Unlike ControleBareme, which only returns its findings, this one shows the message, brings
    // the window to the page "AdvIK" and aborts the caller with EAbort.
    EXPECT_THROW(md.ControleBaremeIK(TMdParametrage::SourceBareme::Base), EAbort);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{trou});
    EXPECT_EQ(s.fenetre.page, "AdvIK");
    // Cancelled, the new row is gone.
    md.AnnulerModifications();
    EXPECT_EQ(md.QrParamIK->RecordCount(), 2);
    EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsBrowse);
}

TEST(ParametrageEnregistrement, MethodSwitchSetsTheLumpSumFlagOfEveryRowInTheCache) {
    Sauvegarde s([] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET PARAM_IK = 'T', METHODE_PARAM_IK = 1");
        ExecuterSql("INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (0, 9.99, 'F', 0.4)");
    });
    TMdParametrage& md = *s.md;
    // Method 2 is the lump-sum one. The switch rewrites the flag of the cached rows at once, and
    // new rows take theirs from the current method, not from the one in the database.
    md.ChangerMethodeIK(2);
    EXPECT_EQ(md.QrParamIK->FieldByName("IND_FORF").AsString(), "T");
    EXPECT_TRUE(md.FBaremeIK()[0].forfait);
    EXPECT_EQ(ValeurSql("SELECT IND_FORF FROM PARAM_IK").toString(), "F"); // not before the save
    md.QrParamIK->Append();
    EXPECT_EQ(md.QrParamIK->FieldByName("IND_FORF").AsString(), "T"); // a new row of a lump-sum scale
    // Cancelled so that the blank row is not part of the save that follows.
    md.QrParamIK->Cancel();
    ASSERT_TRUE(md.Enregistrer());
    EXPECT_EQ(ValeurSql("SELECT IND_FORF FROM PARAM_IK").toString(), "T");
    md.ChangerMethodeIK(1);
    md.QrParamIK->Append();
    EXPECT_EQ(md.QrParamIK->FieldByName("IND_FORF").AsString(), "F");
}
