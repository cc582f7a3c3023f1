/*
 * Exercises the shared data module TMdBaseFactDev against a test database: its queries, document
 * and client numbering, in-memory datasets, discount rules and stored procedure wrappers. The
 * fixture builds the module for each test and publishes it through the global MdBaseFactDev, while
 * a settings object registered beside it feeds the rules under test. Tests insert rows or change
 * settings first, then call the module and compare its results and the messages collected by
 * MessageSeam. The last test works without the fixture, because it needs the module's construction
 * to fail.
 */
#include "common/MBaseFactDev.h"
#include "common/Enregistrement.h"
#include "common/MBaseFactDevRequetes.h"
#include "common/MessageDlg.h"
#include "common/QrSigma.h"
#include "common/ReglagesBase.h"
#include "common/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "support/TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// Settings as a test wants them, registered for the common services while it lives.
struct ReglagesTest final : IReglagesBase {
    QString raisoc = "Atelier Test";
    bool prefCli = false;
    QString prefCliVal;
    int prefCliNb = 7, numDepCli = 1;
    bool remFdd = false, remFdp = false;
    bool fidActif1 = false, fidActif2 = false, fidArrondiSup1 = true;
    // With both activation flags off and this mode at -1, no loyalty rule applies until a test
    // turns one on.
    int fidNbPoints1 = 0, fidNbTotPoints1 = 0, fidModeCalc1 = -1, fidRgCalcul1 = -1;
    int fidNbFactures2 = 0, fidModeCalc2 = 0;
    double fidMontant1 = 0, fidRemise1 = 0, fidRemise2 = 0;
    ReglagesTest() { EnregistrerReglagesBase(this); }
    // The registration holds a pointer to this object, so it is cleared before the object goes
    // away.
    ~ReglagesTest() override { EnregistrerReglagesBase(nullptr); }
    QString EntRaisoc() const override { return raisoc; }
    bool PrefCli() const override { return prefCli; }
    QString PrefCliVal() const override { return prefCliVal; }
    int PrefCliNb() const override { return prefCliNb; }
    int NumDepCli() const override { return numDepCli; }
    bool RemFdd() const override { return remFdd; }
    bool RemFdp() const override { return remFdp; }
    bool FidActif1() const override { return fidActif1; }
    int FidNbPoints1() const override { return fidNbPoints1; }
    double FidMontant1() const override { return fidMontant1; }
    int FidNbTotPoints1() const override { return fidNbTotPoints1; }
    int FidModeCalc1() const override { return fidModeCalc1; }
    double FidRemise1() const override { return fidRemise1; }
    int FidRgCalcul1() const override { return fidRgCalcul1; }
    bool FidRgArrondiSup1() const override { return fidArrondiSup1; }
    bool FidActif2() const override { return fidActif2; }
    int FidNbFactures2() const override { return fidNbFactures2; }
    int FidModeCalc2() const override { return fidModeCalc2; }
    double FidRemise2() const override { return fidRemise2; }
};

// Members are built in order, so the database and the settings exist before SetUp creates the
// module, and they outlive it.
class MdBaseFactDevTest : public ::testing::Test {
protected:
    TestDatabase db;
    ReglagesTest reglages;
    std::unique_ptr<TMdBaseFactDev> md;

    void SetUp() override {
        md = std::make_unique<TMdBaseFactDev>();
        MdBaseFactDev = md.get();
    }
    void TearDown() override {
        // The global is cleared first, so that it does not point to a destroyed module while
        // md.reset() runs.
        MdBaseFactDev = nullptr;
        md.reset();
    }
    // Runs the text as it stands: a quote inside a value must already be doubled by the caller.
    void exec(const QString& sql) {
        TSQuery q;
        q.SetDatabaseName(md->DbFactDev().DatabaseName());
        q.SetSQL(sql);
        q.ExecSQL();
    }
    // Replaces the whole PREFIXE table with one row; the order, deposit, supplier order and
    // contract patterns stay fixed. The four values go through a single arg() call, which
    // substitutes in one pass, so a % inside a prefix is not taken for a placeholder.
    void prefixes(const QString& fa, const QString& dv, const QString& av, const QString& aa) {
        exec("DELETE FROM PREFIXE");
        exec(
            QString("INSERT INTO PREFIXE (ID, PREF_FACT, PREF_DEV, PREF_BDC, PREF_FACT_AV, PREF_FACT_AA, "
                    "PREF_FACT_D, PREF_BDC_FOU, PREF_CONTRAT) VALUES (1, '%1', '%2', 'BC-AAAA-', '%3', '%4', "
                    "'AC-AAAA-', 'CF-AAAA-', 'CO-AAAAMM-')")
                .arg(fa, dv, av, aa));
    }
    // DF_DATE is the current time whatever year the number carries, so the numbering tests depend
    // on the text of DF_NUM and not on this date.
    void document(const QString& num, const QString& type) {
        exec(QString("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE) VALUES ('%1', '%2', CURRENT_TIMESTAMP)")
                 .arg(num, type));
    }
};
} // namespace

TEST_F(MdBaseFactDevTest, EveryQueryOfTheModuleOpensOnANewDatabase) {
    // Every shared query, through its accessor: a wrong column or table fails here.
    std::vector<std::pair<QString, std::function<TSQuery&()>>> accesseurs;
// The list macro applies this to each query name, giving both its text and its accessor. The
// lambda delays the accessor call until the loop, where an exception can be caught.
#define BRV_TEST_ACCESSEUR(nom) accesseurs.emplace_back(#nom, [this]() -> TSQuery& { return md->nom(); });
    BRV_MD_REQUETES(BRV_TEST_ACCESSEUR)
#undef BRV_TEST_ACCESSEUR
    EXPECT_EQ(int(accesseurs.size()), NomsRequetesMd().size());
    for (const auto& [nom, accesseur] : accesseurs) {
        // Catching inside the loop reports a failing query by name and still lets the following
        // ones be tried.
        try {
            TSQuery& q = accesseur();
            EXPECT_EQ(q.objectName(), nom);
            q.Open();
            q.Close();
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << nom.toStdString() << ": " << e.message().toStdString();
        }
    }
}

TEST_F(MdBaseFactDevTest, NumbersByPatternYearAndWidth) {
    prefixes("FA-AAAA-", "DV-", "AV-AAAA-", "AA-AAAA-");
    const QDate d2024(2024, 3, 5);
    // AAAA takes the year of the date passed in, not today's. With no matching number the counter
    // starts at 1, padded to five digits.
    EXPECT_EQ(md->Num_Fact("FA", d2024), "FA-2024-00001");
    document("FA-2023-00077", "FA");
    document("FA-2024-00041", "FA");
    document("FA-2024-00007", "FA");
    // The highest counter of the year decides, not the last row inserted: 41 gives 42 although 7
    // came later, and the 77 of 2023 is left out.
    EXPECT_EQ(md->Num_Fact("FA", d2024), "FA-2024-00042");
    EXPECT_EQ(md->Num_Fact("FA", QDate(2025, 1, 2)), "FA-2025-00001"); // yearly restart
    document("DV-99999", "DV");
    // Five digits are a minimum width: 99999 + 1 simply grows to six.
    EXPECT_EQ(md->Num_Fact("DV", d2024), "DV-100000");
    // Credit notes and credit notes on deposits share the credit-note pattern: one counter.
    document("AV-2024-00003", "AV");
    // The row has type AA but a number in the AV pattern; it must still count, so both types go on
    // to 5.
    document("AV-2024-00004", "AA");
    EXPECT_EQ(md->Num_Fact("AA", d2024), "AV-2024-00005");
    EXPECT_EQ(md->Num_Fact("AV", d2024), "AV-2024-00005");
    EXPECT_EQ(md->Num_Fact_AV(d2024), "AV-2024-00005");
    // Unlike Num_Fact("AA"), this call uses the AA pattern itself, which no row has used yet, so
    // it starts at 1.
    EXPECT_EQ(md->Num_Fact_AA(d2024), "AA-2024-00001");
    EXPECT_EQ(md->Num_Fact_AC(d2024), "AC-2024-00001");
    EXPECT_EQ(md->Num_BdC_Fou(d2024), "CF-2024-00001");
    EXPECT_EQ(md->Num_Fact("CO", d2024), "CO-202403-00001");
    EXPECT_EQ(md->Num_Fact("BC", d2024), "BC-2024-00001");

    // The month may stand before or after the year. None of the numbers inserted above begins with
    // the new expanded prefixes, so both counters start at 1.
    prefixes("FA-MMAAAA-", "DV-AAAAMM-", "AV-", "AA-");
    EXPECT_EQ(md->Num_Fact("FA", d2024), "FA-032024-00001");
    EXPECT_EQ(md->Num_Fact("DV", d2024), "DV-202403-00001");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST_F(MdBaseFactDevTest, UnreadableCounterShowsItsMessageAndGivesNoNumber) {
    prefixes("FA-AAAA-", "DV-", "AV-AAAA-", "AA-AAAA-");
    // The number fits the 2024 prefix but has letters where the counter should be, so no next
    // value can be worked out.
    document("FA-2024-ABC", "FA");
    EXPECT_EQ(md->Num_Fact("FA", QDate(2024, 6, 1)), "");
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text,
              "Calcul impossible du numéro de facture, vous allez être redirigé vers "
              "la saisie manuelle du numéro de facture");
    // A typed prefix with a quote or a wildcard is a value, not SQL.
    prefixes("F''_%-", "DV-", "AV-", "AA-");
    // The doubled quote in the SQL literal is stored as one. FA-2024-ABC does not begin with this
    // prefix, so it no longer blocks the counter.
    EXPECT_EQ(md->Num_Fact("FA", QDate(2024, 6, 1)), "F'_%-00001");
}

TEST_F(MdBaseFactDevTest, ClientAndWorkerCodes) {
    reglages.prefCli = true;
    reglages.prefCliVal = "C";
    reglages.prefCliNb = 7;
    reglages.numDepCli = 500;
    // The 7 is the length of the whole code, prefix included: "C" leaves six digits for the
    // starting number 500.
    EXPECT_EQ(md->NouveauCodeClient(), "C000500");
    exec("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C000500', 'Un')");
    exec("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('DUPONT', 'Deux')");
    // DUPONT does not start with the prefix and is ignored; C000500 leads to 501.
    EXPECT_EQ(md->NouveauCodeClient(), "C000501");
    reglages.prefCliVal = "_";
    // Read as a wildcard, the prefix would match C000500 and give 501 instead of the starting
    // number.
    EXPECT_EQ(md->NouveauCodeClient(), "_000500"); // "_" is no wildcard
    // Worker codes keep their own prefix and width, whatever client settings are in force.
    EXPECT_EQ(md->NouveauCodeIntervenant(), "IN00001");
    exec("INSERT INTO INTERVENANT (INT_CODE, INT_NOM) VALUES ('IN00009', 'X')");
    EXPECT_EQ(md->NouveauCodeIntervenant(), "IN00010");
}

TEST_F(MdBaseFactDevTest, FirstSaveLeavesNoTemporaryNumber) {
    prefixes("FA-AAAA-", "DV-", "AV-", "AA-");
    TSQuery& q = md->QrFacture();
    q.ParamByName("DF_NUM").SetAsString("NUM_TEMPORAIRE");
    q.ParamByName("DF_TYPE").SetAsString("FA");
    q.Open();
    q.Append();
    q.FieldByName("DF_NUM").SetAsString("NUM_TEMPORAIRE");
    q.FieldByName("DF_TYPE").SetAsString("FA");
    q.FieldByName("DF_DATE").SetAsDateTime(QDateTime(QDate(2024, 5, 2), QTime()));
    q.Post();
    // The save gives the document its number before writing it.
    q.Edit();
    q.FieldByName("DF_NUM").SetAsString(md->Num_Fact("FA", QDate(2024, 5, 2)));
    q.Post();
    ASSERT_TRUE(Enregistrer(md->DbFactDev(), {&q}));
    // A separate query reads the table itself, so the check does not rest on the rows held in q.
    TSQuery r;
    r.SetSQL("SELECT DF_NUM FROM FACTDEV");
    r.Open();
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("DF_NUM").AsString(), "FA-2024-00001");
}

TEST_F(MdBaseFactDevTest, RefundAndAllocationChecksCompareRoundedAmounts) {
    TClientDataSet& av = md->CdsAvoir();
    av.Append();
    // In doubles 0.30 - 0.10 is slightly less than 0.20, so an unrounded comparison would refuse a
    // refund of exactly what remains.
    av.FieldByName("MNT_AVOIR").SetAsFloat(0.30);
    av.FieldByName("MNT_RBT").SetAsFloat(0.10);
    av.FieldByName("MNT_A_REGLER").SetAsFloat(0.20);
    EXPECT_NO_THROW(av.Post()); // exactly what remains
    av.Edit();
    av.FieldByName("MNT_A_REGLER").SetAsFloat(0.21);
    EXPECT_THROW(av.Post(), EAbort);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_TRUE(
        MessageSeam::shown()[0].text.startsWith("Vous ne pouvez pas saisir un montant à\u00A0rembourser"));
    // The refused Post leaves the row in edit; Cancel drops the 0.21.
    av.Cancel();

    TClientDataSet& rg = md->CdsRgltRecette();
    // Post consults this flag, so it must be set beforehand: 0.31 against 0.30 is refused while it
    // is on, and 5 passes once it is off.
    md->FenetreRgltAAffecterOuverte = true;
    rg.Append();
    rg.FieldByName("RC_MONTANT").SetAsFloat(0.1 + 0.2);
    rg.FieldByName("MNT_RGLT_AFF").SetAsFloat(0.3);
    EXPECT_NO_THROW(rg.Post());
    rg.Edit();
    rg.FieldByName("MNT_RGLT_AFF").SetAsFloat(0.31);
    EXPECT_THROW(rg.Post(), EAbort);
    rg.Cancel();
    md->FenetreRgltAAffecterOuverte = false;
    rg.Edit();
    rg.FieldByName("MNT_RGLT_AFF").SetAsFloat(5);
    EXPECT_NO_THROW(rg.Post()); // only checked while the allocation window is open
}

TEST_F(MdBaseFactDevTest, InMemoryDatasetsTextsAndCalculations) {
    TClientDataSet& l = md->CdsLigFact();
    l.Append();
    TField& t = l.FieldByName("DF_TYPE_REMISE");
    struct {
        const char* stocke;
        const char* affiche;
    } cases[] = {{"A", "Aucune"}, {"M", "En €uros"}, {"P", "En %"}, {"X", ""}};
    for (const auto& c : cases) {
        t.SetAsString(c.stocke);
        EXPECT_EQ(t.DisplayText(), c.affiche);
    }
    // SetText goes the other way, from label to stored code; an unknown label stores an empty
    // string, just as the unknown code X shows an empty label.
    t.SetText("En %");
    EXPECT_EQ(t.AsString(), "P");
    t.SetText("Autre");
    EXPECT_EQ(t.AsString(), "");
    l.Cancel();

    TClientDataSet& ts = md->CdsTaxeSejour();
    ts.Append();
    ts.FieldByName("MNT_TS").SetAsFloat(1.5);
    for (const char* c : {"NB_MOINS_18", "NB_SAISONNIER", "NB_URGENCE", "NB_AUTRES_EXO"})
        ts.FieldByName(c).SetAsInteger(1);
    ts.FieldByName("NB_ADULTES").SetAsInteger(4);
    ts.FieldByName("MNT_TAXE_ADITIONELLE").SetAsFloat(0.6);
    ts.Post();
    // Only the 4 adults pay: 4 × 1.5 = 6.0. The four exempt people still count in the 8 nights,
    // and the additional 0.6 brings the total to 6.6.
    EXPECT_DOUBLE_EQ(ts.FieldByName("MNT_TOT_TS").AsFloat(), 6.0);
    EXPECT_EQ(ts.FieldByName("NB_NUITEES_TOT").AsInteger(), 8);
    EXPECT_EQ(ts.FieldByName("NB_NUITEES_EXO").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(ts.FieldByName("MNT_TOTAL").AsFloat(), 6.6);
    EXPECT_EQ(md->DataSourceOf(ts).objectName(), "DsTaxeSejour");
}

TEST_F(MdBaseFactDevTest, GlobalDiscountAndLoyaltyRules) {
    // Base amount for every discount below, including the loyalty calls at the end; it must be set
    // before them.
    md->MontantHTDocument = 200.00;
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise("P", "F", "F", 0, 0, 0, 10), 20.00);
    // The "T" flag brings the fee of 10 into the base: 10 % of 210 is 21.
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise("P", "F", "T", 0, 10, 0, 10), 21.00);
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise("M", "F", "F", 0, 0, 0, 15), 15.00);
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise("A", "F", "F", 0, 0, 0, 15), 0.00);
    reglages.remFdd = true; // an empty file-fee flag follows the general setting
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise("P", "", "F", 0, 0, 5, 10), 20.50);

    QString type;
    double valeur = 0;
    md->RemiseFidelite("C1", "FA-1", "P", 10, "FA", type, valeur); // no rule: unchanged
    EXPECT_EQ(type, "P");
    EXPECT_DOUBLE_EQ(valeur, 10);
    bool acquis = true;
    // Both acquis and detenus start with values that differ from the expected ones, so the checks
    // prove that the call overwrote them.
    int points = 0, detenus = 5;
    md->CalculPointsFidelite("C1", "FA-1", 100, "A", 0, "FA", type, valeur, acquis, points, detenus);
    EXPECT_FALSE(acquis);
    EXPECT_EQ(detenus, 0);

    reglages.fidActif1 = true;
    reglages.fidModeCalc1 = 0;
    reglages.fidRemise1 = 5;
    md->RemiseFidelite("C1", "FA-1", "P", 10, "FA", type, valeur);
    EXPECT_EQ(type, "P");
    // The two percentages are applied in turn, not added: 100 less 10 % is 90, less 5 % is 85.5,
    // hence 14.5.
    EXPECT_NEAR(valeur, 14.5, 1e-9);
    md->RemiseFidelite("C1", "FA-1", "A", 0, "FA", type, valeur);
    EXPECT_EQ(type, "P");
    // With no discount on the document, the loyalty rate stands alone and the type changes from A
    // to P.
    EXPECT_DOUBLE_EQ(valeur, 5);
    EXPECT_DOUBLE_EQ(md->CalculRemiseFidelite("A", "P", 5, 0, 0, 0, 0), 10.00);
    // The document discount of 20 comes off first: 5 % of 180 is 9.
    EXPECT_DOUBLE_EQ(md->CalculRemiseFidelite("M", "P", 5, 0, 0, 0, 20), 9.00);
}

TEST_F(MdBaseFactDevTest, StoredProcedureWrappersNameTheirProcedure) {
    // A global shared with other tests, hence the return to 0 at the end.
    WExercice = 1;
    int x = 0;
    md->ID_Recette(x);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(md->Sp("SpIdRecette", "ID_RECETTE").StoredProcName(), "ID_RECETTE");
    // Two operations sharing one component each run their own procedure.
    md->Sp("SpMntPaye", "MNT_REGLE");
    EXPECT_EQ(md->Sp("SpMntPaye", "MNT_REGLE_EDT").StoredProcName(), "MNT_REGLE_EDT");
    EXPECT_DOUBLE_EQ(md->Calcul_Montant_Fact("FA-X", "FA"), 0.0);
    WExercice = 0;
}

TEST(MdBaseFactDevConnexion, UnreachableDatabaseShowsTheMessageAndStopsTheStart) {
    TempHome t;
    // The location must be set before the module is built, since its constructor opens the
    // database.
    DatabaseLocation::setLocation(t.root() + "/nowhere/FACTDEV.GDB");
    WArretAppli = false;
    EXPECT_THROW(TMdBaseFactDev md, EAbort);
    EXPECT_TRUE(WArretAppli);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_TRUE(
        MessageSeam::shown()[0].text.startsWith("Impossible d'accéder à\u00A0l'application, redémarrez "
                                                "votre ordinateur, si le problème persiste contactez "
                                                "Brevalis\u00A0à "));
    // The failed start leaves this global set; it is put back for the tests that follow.
    WArretAppli = false;
}
