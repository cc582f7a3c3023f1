/*
 * Checks the central data module against a freshly created database: its catalogue of queries,
 * in-memory datasets and stored procedures, then the document numbering, the save handlers, the
 * discount and loyalty calculations and the start-up failures. The fixture builds the module first
 * and the settings objects after it, and both are reached through the globals that the module's
 * own code reads. Tests insert rows with plain SQL, call the module, and compare the values, the
 * stored rows and the messages recorded by MessageSeam. The last two tests work without the
 * fixture, because there the module's constructor itself has to fail.
 */
#include "common/core/MBaseFactDev.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/SecretStore.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
class MdBaseFactDevTest : public ::testing::Test {
protected:
    TestDatabase db; // and the test's own application context, which owns what follows
    TMdBaseFactDev* md = nullptr;

    // The central data module and the settings it reads, in the context as at run time: the
    // loyalty rules of an empty row, a company name, client codes of 7 from 1.
    void SetUp() override {
        // The context owns the module; md and the global MdBaseFactDev are two pointers to the
        // same object. It has to exist before the deletes below, since exec takes the database
        // name from it.
        md = MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
        exec("DELETE FROM PARAM_GENE_APPLI");
        exec("DELETE FROM PARAM_FIDELITE");
        ParamEnt = AppContext.adoptSetting(std::make_unique<TEntreprise>());
        ParamEnt->SetEntRaisoc("Atelier Test");
        ParamGene = AppContext.adoptSetting(std::make_unique<TParamGeneraux>());
        ParamGene->SetPrefCliNb(7);
        ParamGene->SetNumDepCli(1);
        ParamFid = AppContext.adoptSetting(std::make_unique<TParamFidelite>());
    }
    // Runs one statement that returns no rows, on the module's own database. The text goes in as
    // it is, so the caller must double any quote inside a value.
    void exec(const QString& sql) {
        TSQuery q;
        q.SetDatabaseName(md->DbFactDev().DatabaseName());
        q.SetSQL(sql);
        q.ExecSQL();
    }
    // Replaces the numbering patterns by a single row with ID 1. The four arguments vary from test
    // to test, and the other four patterns are fixed: BC, AC and CF carry the year, CO the year
    // and month. Values are pasted between quotes, so a quote in a pattern must arrive already
    // doubled.
    void prefixes(const QString& fa, const QString& dv, const QString& av, const QString& aa) {
        exec("DELETE FROM PREFIXE");
        exec(
            QString("INSERT INTO PREFIXE (ID, PREF_FACT, PREF_DEV, PREF_BDC, PREF_FACT_AV, PREF_FACT_AA, "
                    "PREF_FACT_D, PREF_BDC_FOU, PREF_CONTRAT) VALUES (1, '%1', '%2', 'BC-AAAA-', '%3', '%4', "
                    "'AC-AAAA-', 'CF-AAAA-', 'CO-AAAAMM-')")
                .arg(fa, dv, av, aa));
    }
    // Stores a bare document. Its date is the moment of the insert, not the date a numbering test
    // passes, so the counters those tests expect come from the text of DF_NUM.
    void document(const QString& num, const QString& type) {
        exec(QString("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE) VALUES ('%1', '%2', CURRENT_TIMESTAMP)")
                 .arg(num, type));
    }
};
} // namespace

TEST_F(MdBaseFactDevTest, EveryQueryOfTheModuleOpensOnANewDatabase) {
    // Every shared query of every domain, by its name: a wrong column or table fails here.
    for (const QString& nom : NomsRequetesMd()) {
        // The exception is caught inside the loop, so one broken query is reported by its name and
        // the remaining ones are still tried.
        try {
            TSQuery& q = md->Requete(nom);
            EXPECT_EQ(q.objectName(), nom);
            EXPECT_EQ(&md->Requete(nom), &q) << nom.toStdString(); // created once
            q.Open();
            q.Close();
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << nom.toStdString() << ": " << e.message().toStdString();
        }
    }
    // An unknown name raises an error, so a misspelt one cannot hand the caller a wrong query.
    EXPECT_THROW(md->Requete("QrInconnue"), EDatabaseError);
    // Cached queries write through their update object, named after them.
    for (const auto& [requete, maj] :
         {std::pair{"QrEntreprise", "UpdEntreprise"}, std::pair{"QrPeriodes", "UpdPeriode"},
          std::pair{"QrFactureAV", "UpdFactureAV"}, std::pair{"TblBdc", "UpdBdc"},
          std::pair{"QrParamGeneSR", "UpdParamGeneSR"}}) {
        // findChild searches the Qt object tree by object name and creates nothing. The query must
        // therefore sit under the module, and its update object under the query.
        TSQuery* q = md->findChild<TSQuery*>(requete);
        ASSERT_NE(q, nullptr) << requete;
        EXPECT_NE(q->findChild<QObject*>(maj), nullptr) << maj;
    }
}

TEST_F(MdBaseFactDevTest, EveryInMemoryDatasetHasItsFieldsAndDataSourceAndEveryNameIsGivenOnce) {
    for (const QString& nom : NomsCdsMd()) {
        try {
            TClientDataSet& cds = md->Cds(nom);
            EXPECT_EQ(cds.objectName(), nom);
            // The definition lists its fields in one text separated by semicolons: two semicolons
            // mean three fields. A semicolon left at the end of a definition would make this count
            // one too high.
            EXPECT_EQ(int(cds.Fields().size()), QString(DefinitionCdsMd(nom)->champs).count(';') + 1)
                << nom.toStdString();
            // The data source takes the dataset's name with its first three letters replaced:
            // CdsAvoir gives DsAvoir.
            EXPECT_EQ(md->DataSourceOf(cds).objectName(), "Ds" + nom.mid(3));
            EXPECT_EQ(md->DataSourceOf(cds).DataSet(), &cds);
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << nom.toStdString() << ": " << e.message().toStdString();
        }
    }
    EXPECT_THROW(md->Cds("CdsInconnu"), EDatabaseError);
    // Queries can have a data source too, but not all do: QrTypeArt has one, while asking for that
    // of QrFacture raises an error instead of creating it.
    EXPECT_EQ(md->DataSourceOf(md->Requete("QrTypeArt")).objectName(), "DsTypeArt");
    EXPECT_THROW(md->DataSourceOf(md->Requete("QrFacture")), EDatabaseError);

    // Queries, in-memory datasets and stored-procedure components are the module's components:
    // two domains giving one name would leave one of them unreachable.
    const QStringList noms = NomsRequetesMd() + NomsCdsMd() + NomsComposantsSpMd();
    // A name found twice or more in the joined list is kept once here, so the failure text shows
    // every clash a single time.
    QStringList doubles;
    for (const QString& nom : noms)
        if (noms.count(nom) > 1 && !doubles.contains(nom))
            doubles << nom;
    EXPECT_TRUE(doubles.isEmpty()) << doubles.join(", ").toStdString();
}

TEST_F(MdBaseFactDevTest, EveryStoredProcedureComponentCallsAProcedureOfTheDatabase) {
    TSQuery q;
    q.SetDatabaseName(md->DbFactDev().DatabaseName());
    // RDB$PROCEDURES is Firebird's own catalogue of stored procedures. Names created without
    // quotes are kept there in upper case, so a component that spells its procedure in lower case
    // would not be found.
    q.SetSQL("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :P");
    for (const QString& composant : NomsComposantsSpMd()) {
        TSStoredProc& sp = md->Sp(composant);
        EXPECT_EQ(sp.objectName(), composant);
        EXPECT_EQ(sp.StoredProcName(), ProcedureComposantMd(composant));
        // One query serves all the components: it is closed before the parameter changes, so that
        // Open runs it again with the new name.
        q.Close();
        q.ParamByName("P").SetAsString(sp.StoredProcName());
        q.Open();
        EXPECT_FALSE(q.IsEmpty()) << composant.toStdString() << " -> " << sp.StoredProcName().toStdString();
    }
    // The procedures a caller may point a component at exist too.
    for (const QString& composant : NomsComposantsSpMd()) {
        // A definition can allow several procedures besides the one set at the start, and each of
        // them must exist, otherwise the failure would only show when a caller switches the
        // component to it.
        for (const QString& p : ProceduresComposantMd(*DefinitionProcedureMd(composant))) {
            q.Close();
            q.ParamByName("P").SetAsString(p);
            q.Open();
            EXPECT_FALSE(q.IsEmpty()) << composant.toStdString() << " -> " << p.toStdString();
        }
    }
    // Components that share a procedure, and a component the module does not have.
    EXPECT_EQ(md->Sp("SpCalculCA").StoredProcName(), "TABLEAU_BORD");
    EXPECT_EQ(md->Sp("SpPurge").StoredProcName(), "PURGE_DATA");
    EXPECT_THROW(md->Sp("SpInconnu"), EDatabaseError);
}

TEST_F(MdBaseFactDevTest, DashboardAlertAndYearQueriesFollowTheirRules) {
    // Receipts: the last day of a period counts whatever the time; equal sums go by client code.
    exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_MONTANT, RC_TYP_REC, RC_DATE) "
         "VALUES (1, 1, 1, 'C2', 100, 'RECETTE', '2024-03-31 15:00')");
    // C1 is inserted after C2 with the same sum of 100, so finding C1 first in the result proves
    // the order by code and not by insertion.
    exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_MONTANT, RC_TYP_REC, RC_DATE) "
         "VALUES (1, 2, 1, 'C1', 100, 'RECETTE', '2024-03-01')");
    // Dated the day after the period ends: C3 must be absent from the March list.
    exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_MONTANT, RC_TYP_REC, RC_DATE) "
         "VALUES (1, 3, 1, 'C3', 50, 'RECETTE', '2024-04-01')");
    // An evening receipt on the last day of 2016. The yearly total must still include it, which a
    // limit set at midnight of 31 December would miss.
    exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_MONTANT, RC_TYP_REC, RC_DATE) "
         "VALUES (1, 4, 1, 'C3', 30, 'RECETTE', '2016-12-31 18:00')");
    // Receipts typed in the book without a client, larger than any client's, are in no client's sum.
    exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_MONTANT, RC_TYP_REC, RC_DATE) "
         "VALUES (1, 5, 1, NULL, 500, 'RECETTE', '2024-03-10')");
    exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_MONTANT, RC_TYP_REC, RC_DATE) "
         "VALUES (1, 6, 1, '', 400, 'RECETTE', '2024-03-11')");
    // The codes a dashboard list gives for March 2024, in its order.
    auto mars2024 = [](TSQuery& q, const char* colonne) {
        q.ParamByName("DATE_DEB").SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
        // The end of the period is passed as midnight of 31 March, yet the receipt of 15:00 that
        // day is expected in the list: the query has to take the whole closing day.
        q.ParamByName("DATE_FIN").SetAsDateTime(QDateTime(QDate(2024, 3, 31), QTime()));
        q.Open();
        QStringList codes;
        for (q.First(); !q.Eof(); q.Next())
            codes << q.FieldByName(colonne).AsString();
        q.Close();
        return codes;
    };
    EXPECT_EQ(mars2024(md->Requete("QrTopClients"), "CLI_CODE"), QStringList({"C1", "C2"}));

    TSQuery& ca2016 = md->Requete("QrRechCA2016");
    ca2016.Open();
    EXPECT_DOUBLE_EQ(ca2016.FieldByName("SOMME").AsFloat(), 30.0);
    ca2016.Close();
    TSQuery& ca2015 = md->Requete("QrRechCA");
    ca2015.Open();
    EXPECT_DOUBLE_EQ(ca2015.FieldByName("SOMME").AsFloat(), 0.0); // no receipt in 2015
    ca2015.Close();

    // Best sellers: invoices paid in the period, whatever their own date; equal sums by code.
    exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_REGLEE, DF_DATE_REGLEE) "
         "VALUES ('FA-1', 'FA', '2023-12-01', 'T', '2024-03-31 10:00')");
    exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, DF_MNT_LIG) VALUES ('FA-1', 'FA', 1, 'B', "
         "10)");
    // Article A comes second on the invoice with the same amount as B, yet is expected first:
    // equal sales are sorted by article code.
    exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, DF_MNT_LIG) VALUES ('FA-1', 'FA', 2, 'A', "
         "10)");
    // The invoice is dated December 2023 but was paid on 31 March at 10:00, so it belongs to March
    // 2024 by its payment, and the hour does not push it out of the last day.
    EXPECT_EQ(mars2024(md->Requete("QrTopVentes"), "ART_CODE"), QStringList({"A", "B"}));

    // Stock alert: the stock after the latest movement at or below the limit.
    for (const char* a : {"ART1", "ART2", "ART3"})
        exec(QString("INSERT INTO ARTICLES (ART_CODE, ACTIF, ART_ALERTE_STOCK, ART_STOCK_LIMITE) "
                     "VALUES ('%1', 'T', 'T', 5)")
                 .arg(a));
    exec("INSERT INTO STOCK (ID, ART_CODE, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK) VALUES (1, 'ART1', 'Entree', "
         "10, 10)");
    exec("INSERT INTO STOCK (ID, ART_CODE, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK) VALUES (2, 'ART1', 'Sortie', "
         "6, 4)");
    exec("INSERT INTO STOCK (ID, ART_CODE, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK) VALUES (3, 'ART2', 'Sortie', "
         "1, 2)");
    exec("INSERT INTO STOCK (ID, ART_CODE, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK) VALUES (4, 'ART2', 'Entree', "
         "7, 9)");
    exec("INSERT INTO STOCK (ID, ART_CODE, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK) VALUES (5, 'ART3', 'Entree', "
         "3, 3)");
    // The limit is 5 for the three articles. ART1 ends at 4 and is listed. ART2 went down to 2 but
    // its latest movement brings it to 9, so it is not. ART3 stands at 3 and is listed.
    TSQuery& alerte = md->Requete("QrAlerteStock");
    alerte.Open();
    ASSERT_EQ(alerte.RecordCount(), 2);
    EXPECT_EQ(alerte.FieldByName("ART_CODE").AsString(), "ART1");
    EXPECT_DOUBLE_EQ(alerte.FieldByName("ENTREE").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(alerte.FieldByName("SORTIE").AsFloat(), 6);
    alerte.Next();
    EXPECT_EQ(alerte.FieldByName("ART_CODE").AsString(), "ART3");
    // ART3 has entries but no exit, and the missing sum must read as 0.
    EXPECT_DOUBLE_EQ(alerte.FieldByName("SORTIE").AsFloat(), 0);
    alerte.Close();

    // Tasks due within three days, not finished, status not 3.
    const char* const echeance = "CAST(DATEADD(3 DAY TO CURRENT_DATE) AS TIMESTAMP) + 0.5";
    exec(QString("INSERT INTO NOTES (ID, DATE_ECHEANCE, TERMINEE, STATUS) VALUES ('n1', %1, 'F', 1)")
             .arg(echeance));
    exec(QString("INSERT INTO NOTES (ID, DATE_ECHEANCE, TERMINEE, STATUS) VALUES ('n2', %1, 'T', 1)")
             .arg(echeance));
    exec(QString("INSERT INTO NOTES (ID, DATE_ECHEANCE, TERMINEE, STATUS) VALUES ('n3', %1, 'F', 3)")
             .arg(echeance));
    exec("INSERT INTO NOTES (ID, DATE_ECHEANCE, TERMINEE, STATUS) "
         "VALUES ('n4', DATEADD(5 DAY TO CURRENT_DATE), 'F', 1)");
    TSQuery& notes = md->Requete("QrNotes");
    // The limit is midnight at the start of the fourth day, so a task due at noon on the third day
    // falls before it. Of the four rows n1 alone counts: n2 is finished, n3 has status 3 and n4 is
    // due in five days.
    notes.ParamByName("LIMITE").SetValue(QDateTime(QDate::currentDate().addDays(4), QTime(0, 0)));
    notes.Open();
    EXPECT_EQ(notes.FieldByName("NB").AsInteger(), 1);
    notes.Close();

    // The book listings open with their slots empty; their users start from the designed text.
    EXPECT_EQ(TMdBaseFactDev::TexteConcu("QrAchats").count("%s"), 2);
    // The designed text keeps its two slots for callers that fill them, while the query's own text
    // must hold none, since the server could not parse a leftover %s.
    EXPECT_FALSE(md->Requete("QrAchats").SQL().contains("%s"));
}

TEST_F(MdBaseFactDevTest, DocumentLookupsAndWaitingPaymentsReadWhatTheirUsersRead) {
    exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, UNITE, SERV_PERS, DF_TYPE_REMISE, "
         "DF_REMISE) "
         "VALUES ('BC-1', 'BC', 1, 'ART1', 'h', 'T', 'P', 5)");
    exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, UNITE, SERV_PERS, DF_TYPE_REMISE, "
         "DF_REMISE) "
         "VALUES ('BC-1', 'BC', 2, '', '', 'F', 'A', 5)");
    // Points a lookup at order BC-1 and gives its row count. The query stays open on purpose: the
    // checks below read fields from it after the call.
    auto lignes = [](TSQuery& q) {
        q.ParamByName("DF_NUM").SetAsString("BC-1");
        q.ParamByName("DF_TYPE").SetAsString("BC");
        q.Open();
        return q.RecordCount();
    };
    // The order layouts look for articles on the order's own lines.
    EXPECT_EQ(lignes(md->Requete("QrRechRensArtCF")), 1);
    EXPECT_EQ(md->Requete("QrRechRensArtCF").FieldByName("ART_CODE").AsString(), "ART1");
    EXPECT_EQ(lignes(md->Requete("QrRechRem")), 1); // a discount of type "A" is none
    // The second line has an empty unit and is left out.
    EXPECT_EQ(lignes(md->Requete("QrRechUnite")), 1);
    // This query returns a count, so its number of rows says nothing. The row count is dropped and
    // the COUNT field is read instead: one line out of two has SERV_PERS at T.
    lignes(md->Requete("QrRechServPers"));
    EXPECT_EQ(md->Requete("QrRechServPers").FieldByName("COUNT").AsInteger(), 1);

    // Waiting payments: only those of an invoice or a deposit.
    for (const auto& [id, type] : {std::pair{1, "FA"}, std::pair{2, "AC"}, std::pair{3, "AV"}})
        exec(QString(
                 "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_MONTANT, TYPE_DF, DF_NUM) "
                 "VALUES (1, %1, 1, 'C1', 10, '%2', 'TEMPO')")
                 .arg(id)
                 .arg(type));
    TSQuery& attente = md->Requete("QrRechRgltNAff");
    attente.ParamByName("RC_CLI_CODE").SetAsString("C1");
    attente.Open();
    // Three payments of 10 are waiting; those of types FA and AC are added and the one of type AV
    // is not, hence 20.
    EXPECT_DOUBLE_EQ(attente.FieldByName("SOMME").AsFloat(), 20.0);
}

TEST_F(MdBaseFactDevTest, NextNumberOfEveryTypeForEveryPattern) {
    const QDate d2024(2024, 3, 5);
    // Operation, pattern column and a stored document of that type.
    struct Type {
        // The code is used both as the document type and as the start of the pattern: FA followed
        // by -AAAA- gives the pattern FA-AAAA-.
        const char* code;
        const char* colonne;
        // Asks the module for the next number at a date. The call stores nothing, so asking twice
        // without an insert in between gives the same answer.
        std::function<QString(const QDate&)> suivant;
        // Inserts a number where documents of this type are kept, which is not the same table for
        // every type.
        std::function<void(const QString&)> stocker;
    };
    // Builds the storing function of the types kept in FACTDEV. The inner function captures the
    // type by value, because it runs long after this call has returned.
    auto factdev = [this](const char* type) {
        return [this, type](const QString& num) { document(num, type); };
    };
    // Num_Fact serves FA, DV, BC and CO, and the other types have a method of their own. Deposits
    // are stored in FACTACT, supplier orders in FOU_BDC and contracts in CONTRATS, so each counter
    // has to look in the right table.
    const Type types[] = {
        {"FA", "PREF_FACT", [this](const QDate& d) { return md->Num_Fact("FA", d); }, factdev("FA")},
        {"DV", "PREF_DEV", [this](const QDate& d) { return md->Num_Fact("DV", d); }, factdev("DV")},
        {"BC", "PREF_BDC", [this](const QDate& d) { return md->Num_Fact("BC", d); }, factdev("BC")},
        {"AV", "PREF_FACT_AV", [this](const QDate& d) { return md->Num_Fact_AV(d); }, factdev("AV")},
        {"AA", "PREF_FACT_AA", [this](const QDate& d) { return md->Num_Fact_AA(d); }, factdev("AA")},
        {"AC", "PREF_FACT_D", [this](const QDate& d) { return md->Num_Fact_AC(d); },
         [this](const QString& n) { exec(QString("INSERT INTO FACTACT (DF_NUM) VALUES ('%1')").arg(n)); }},
        {"CF", "PREF_BDC_FOU", [this](const QDate& d) { return md->Num_BdC_Fou(d); },
         [this](const QString& n) {
             exec(QString("INSERT INTO FOU_BDC (DF_NUM, DF_TYPE) VALUES ('%1', 'CF')").arg(n));
         }},
        {"CO", "PREF_CONTRAT", [this](const QDate& d) { return md->Num_Fact("CO", d); },
         [this](const QString& n) {
             exec(QString("INSERT INTO CONTRATS (DF_NUM_CO) VALUES ('%1')").arg(n));
         }},
    };
    // Pattern suffix, its expansion for 5 March 2024, and for 2 January 2025.
    const struct {
        const char* modele;
        const char* en2024;
        const char* en2025;
    } modeles[] = {
        {"-AAAA-", "-2024-", "-2025-"},
        {"-AAAAMM-", "-202403-", "-202501-"},
        {"-MMAAAA-", "-032024-", "-012025-"},
        {"-", "-", "-"},
    };
    for (const auto& m : modeles) {
        // Everything is emptied for each pattern. Otherwise FA-2024-00041 from the first pattern
        // would still begin with FA- when the last one, which has no date, is tried.
        for (const char* table : {"FACTDEV", "FACTACT", "FOU_BDC", "CONTRATS", "PREFIXE"})
            exec(QString("DELETE FROM %1").arg(table));
        QStringList colonnes, valeurs;
        // Columns and values are filled in the same pass, so they stay paired in the single insert
        // below, and all eight patterns are in place before the first number is asked.
        for (const Type& t : types) {
            colonnes << t.colonne;
            valeurs << QString("'%1%2'").arg(t.code, m.modele);
        }
        exec(QString("INSERT INTO PREFIXE (ID, %1) VALUES (1, %2)")
                 .arg(colonnes.join(", "), valeurs.join(", ")));
        for (const Type& t : types) {
            const QString cas = QString("%1%2").arg(t.code, m.modele);
            const QString p2024 = QString(t.code) + m.en2024;
            // With nothing stored the counter starts at 1, padded with zeros to five digits.
            EXPECT_EQ(t.suivant(d2024), p2024 + "00001") << cas.toStdString();
            // The higher number is stored first and the lower one after it: the expected 00042
            // follows the highest counter, not the latest insert, and the gap after 7 is not
            // filled.
            t.stocker(p2024 + "00041");
            t.stocker(p2024 + "00007");
            EXPECT_EQ(t.suivant(d2024), p2024 + "00042") << cas.toStdString();
            // The year (or month) in the number restarts the counter; without it, it goes on.
            const QString p2025 = QString(t.code) + m.en2025;
            EXPECT_EQ(t.suivant(QDate(2025, 1, 2)), p2025 + (p2025 == p2024 ? "00042" : "00001"))
                << cas.toStdString();
            // True for the pattern without a date alone, where both years share one counter. There
            // 99999 is followed by 100000, six digits long.
            if (p2025 == p2024) { // a counter that outgrows its width is never cut
                t.stocker(p2024 + "99999");
                EXPECT_EQ(t.suivant(d2024), p2024 + "100000") << cas.toStdString();
            }
        }
    }
    // A counter that cannot be read shows a message, so an empty list means that all these numbers
    // were really computed.
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

// The next number follows the last one of the pattern; a number typed by hand that sorts
// before it does not stop the numbering, and numbers waiting in a save count.
TEST_F(MdBaseFactDevTest, NextNumberFollowsTheLastOneOfThePattern) {
    prefixes("FA-AAAA-", "DV-", "AV-AAAA-", "AA-AAAA-");
    const QDate d2024(2024, 3, 5);
    document("FA-2024-00041", "FA");
    document("FA-2024-0001A", "FA");
    // A quote may carry a number that looks like an invoice's; the counter is asked for one
    // document type.
    document("FA-2024-00007", "DV");
    EXPECT_EQ(md->Num_Fact("FA", d2024), "FA-2024-00042");
    // The list holds numbers given but not stored yet. FA-2024-00042 moves the result on to 43,
    // whereas FA-2025-00050 has another year in its prefix and does not count.
    EXPECT_EQ(md->NumeroSuivantType("FA", d2024, {"FA-2024-00042", "FA-2025-00050"}), "FA-2024-00043");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST_F(MdBaseFactDevTest, CreditNotesOnDepositsShareTheCreditNoteCounterThroughNumFact) {
    prefixes("FA-AAAA-", "DV-", "AV-AAAA-", "AA-AAAA-");
    const QDate d2024(2024, 3, 5);
    // The two rows differ in type but both begin with AV-2024-, so the shared counter goes on from
    // the higher one, 4, and gives 5.
    document("AV-2024-00003", "AV");
    document("AV-2024-00004", "AA");
    // Num_Fact gives both types the credit-note pattern: one counter, so no two share a number.
    EXPECT_EQ(md->Num_Fact("AA", d2024), "AV-2024-00005");
    EXPECT_EQ(md->Num_Fact("AV", d2024), "AV-2024-00005");
    EXPECT_EQ(md->Num_Fact_AV(d2024), "AV-2024-00005");
    // Num_Fact_AA uses the separate AA pattern instead. Nothing stored begins with AA-2024-, so
    // this counter starts at 1 and the two methods give different numbers for the same type.
    EXPECT_EQ(md->Num_Fact_AA(d2024), "AA-2024-00001");
}

TEST_F(MdBaseFactDevTest, UnreadableCounterShowsItsMessageAndGivesNoNumber) {
    prefixes("FA-AAAA-", "DV-", "AV-AAAA-", "AA-AAAA-");
    const QDate juin(2024, 6, 1);
    // Numbers typed by hand that match the pattern but end in letters, one per operation.
    document("FA-2024-ABC", "FA");
    document("AV-2024-X1", "AV");
    document("AA-2024-X1", "AA");
    exec("INSERT INTO FACTACT (DF_NUM) VALUES ('AC-2024-X1')");
    exec("INSERT INTO FOU_BDC (DF_NUM, DF_TYPE) VALUES ('CF-2024-X1', 'CF')");
    // The contract pattern includes the month, so the stored number needs 202406 to match the date
    // of 1 June 2024. The other patterns used here carry the year alone.
    exec("INSERT INTO CONTRATS (DF_NUM_CO) VALUES ('CO-202406-X1')");
    // One call per kind of number with the exact text it must show. Each operation has its own
    // wording, and they do not all end with a full stop.
    const struct {
        std::function<QString()> suivant;
        const char* message;
    } cas[] = {
        {[&] { return md->Num_Fact("FA", juin); },
         "Calcul impossible du numéro de facture, vous allez être redirigé vers la saisie manuelle du numéro "
         "de facture"},
        {[&] { return md->Num_Fact("CO", juin); }, "Calcul impossible du numéro de contrat, vous allez être "
                                                   "redirigé vers la saisie manuelle du numéro de "
                                                   "contrat"},
        {[&] { return md->Num_Fact_AV(juin); },
         "Calcul impossible du numéro de bon de l'avoir, vous allez être redirigé vers la saisie manuelle du "
         "numéro de l'avoir"},
        {[&] { return md->Num_Fact_AA(juin); }, "Calcul impossible du numéro de l'avoir d'acompte, vous "
                                                "allez être redirigé vers la saisie manuelle du "
                                                "numéro de l'avoir d'acompte."},
        {[&] { return md->Num_Fact_AC(juin); }, "Calcul impossible du numéro de la facture d'acompte, vous "
                                                "allez être redirigé vers la saisie manuelle "
                                                "du numéro de l'acompte"},
        {[&] { return md->Num_BdC_Fou(juin); }, "Calcul impossible du numéro de bon de commande fournisseur, "
                                                "vous allez être redirigé vers la saisie "
                                                "manuelle du numéro de bon de commande fournisseur"},
    };
    for (const auto& c : cas) {
        // Cleared before each call, so that the count of one below belongs to this case and not to
        // an earlier one.
        MessageSeam::clear();
        EXPECT_EQ(c.suivant(), "") << c.message; // empty: the caller opens manual entry
        ASSERT_EQ(MessageSeam::shown().size(), 1) << c.message;
        EXPECT_EQ(MessageSeam::shown()[0].text, QString::fromUtf8(c.message));
    }
    // A typed prefix with a quote or a wildcard is a value, not SQL.
    prefixes("F''_%-", "DV-", "AV-", "AA-");
    // The quote is doubled because prefixes pastes the pattern into the SQL text, so the stored
    // pattern is F'_%-. It comes back unchanged at the head of the number, and since no stored
    // number begins with it, the counter is 1.
    EXPECT_EQ(md->Num_Fact("FA", juin), "F'_%-00001");
}

TEST_F(MdBaseFactDevTest, ClientAndWorkerCodes) {
    ParamGene->SetPrefCli(true);
    ParamGene->SetPrefCliVal("C");
    ParamGene->SetPrefCliNb(7);
    ParamGene->SetNumDepCli(500);
    // The width of 7 includes the prefix: C leaves six digits for the starting number 500.
    EXPECT_EQ(md->NouveauCodeClient(), "C000500");
    exec("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C000500', 'Un')");
    exec("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('DUPONT', 'Deux')");
    // C000500 is now taken, so the next is 501. DUPONT does not begin with the prefix and has no
    // effect on the counter.
    EXPECT_EQ(md->NouveauCodeClient(), "C000501");
    ParamGene->SetPrefCliVal("_");
    // Read as a wildcard, the underscore would match the C of C000500 and the result would be 501
    // instead of 500.
    EXPECT_EQ(md->NouveauCodeClient(), "_000500"); // "_" is no wildcard
    EXPECT_EQ(md->NouveauCodeIntervenant(), "IN00001");
    exec("INSERT INTO INTERVENANT (INT_CODE, INT_NOM) VALUES ('IN00009', 'X')");
    // Worker codes are IN and five digits. The next one follows the highest, 9, and the free
    // numbers below it are not reused.
    EXPECT_EQ(md->NouveauCodeIntervenant(), "IN00010");
}

TEST_F(MdBaseFactDevTest, FirstSaveLeavesNoTemporaryNumber) {
    prefixes("FA-AAAA-", "DV-", "AV-", "AA-");
    TSQuery& q = md->Requete("QrFacture");
    // No row has this number yet, so the query opens empty and the document is appended to it.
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
    // The number is computed while the database holds no other invoice, so it must be 00001: the
    // temporary number does not disturb the counter.
    q.FieldByName("DF_NUM").SetAsString(md->Num_Fact("FA", QDate(2024, 5, 2)));
    q.Post();
    ASSERT_TRUE(Enregistrer(md->DbFactDev(), {&q}));
    TSQuery r;
    // The query has no WHERE clause, so a row left under the temporary number would appear here as
    // a second record.
    r.SetSQL("SELECT DF_NUM FROM FACTDEV");
    r.Open();
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("DF_NUM").AsString(), "FA-2024-00001");
}

TEST_F(MdBaseFactDevTest, OwnHandlersSaveRowsAtOnceAndStartNewDeposits) {
    // Reads the first column of the first row through a fresh query, so it sees what the database
    // holds and not what a dataset keeps in memory. It suits queries that return a single number,
    // such as COUNT.
    auto compte = [this](const QString& sql) {
        TSQuery q;
        q.SetDatabaseName(md->DbFactDev().DatabaseName());
        q.SetSQL(sql);
        q.Open();
        return q.Fields()[0]->AsInteger();
    };
    // A period row is written as soon as it is posted, with its turnover kind 2 by default.
    TSQuery& periodes = md->Requete("QrPeriodes");
    periodes.Open();
    periodes.Append();
    // The default is there as soon as the row is appended, before any other field is typed.
    EXPECT_EQ(periodes.FieldByName("VALEUR_CA").AsInteger(), 2);
    periodes.FieldByName("ANNEE").SetAsInteger(2099);
    periodes.Post();
    // Enregistrer has not been called: finding the row here shows that Post alone has written it.
    EXPECT_EQ(compte("SELECT COUNT(*) FROM PERIODES WHERE ANNEE = 2099 AND VALEUR_CA = 2"), 1);
    // A second row of the same year fails, is rolled back and reported.
    periodes.Append();
    periodes.FieldByName("ANNEE").SetAsInteger(2099);
    EXPECT_THROW(periodes.Post(), EDatabaseError);
    // A transaction left open by the failed write would carry over into the next save.
    EXPECT_FALSE(md->DbFactDev().InTransaction());
    // The refused row is still pending in the dataset and is dropped before closing, so it is not
    // sent again.
    periodes.CancelUpdates();
    periodes.Close();

    // A backup-history row goes from the database when it is deleted.
    exec("INSERT INTO SAUVEGARDE (ID, DATE_SVG, NOM_FIC) VALUES (7, '2020-01-01', 'vieille.fbk')");
    TSQuery& vieilles = md->Requete("QrFicRestoSupp");
    // The backup dates from 1 January 2020, before the limit of 1 January 2021, so it is the one
    // row found.
    vieilles.ParamByName("DATE_SUPP").SetAsDateTime(QDateTime(QDate(2021, 1, 1), QTime()));
    vieilles.Open();
    ASSERT_EQ(vieilles.RecordCount(), 1);
    vieilles.Delete();
    // As with the period rows, no separate save is needed: Delete alone has removed the row.
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SAUVEGARDE WHERE ID = 7"), 0);
    vieilles.Close();

    // The settings-row query writes back only the backup dates and the chart options.
    exec("DELETE FROM PARAM_GENE_APPLI");
    exec("INSERT INTO PARAM_GENE_APPLI (ID, PWD, CHARTTYPE) VALUES (1, 'abc', 'ctLine')");
    TSQuery& sr = md->Requete("QrParamGeneSR");
    sr.Open();
    sr.Edit();
    // Both fields are changed in the dataset, but only one of the two changes may reach the table.
    sr.FieldByName("PWD").SetAsString("autre");
    sr.FieldByName("CHARTTYPE").SetAsString("ctBar");
    sr.Post();
    ASSERT_TRUE(Enregistrer(md->DbFactDev(), {&sr}));
    sr.Close();
    // A count of 1 means that PWD is still abc while CHARTTYPE has become ctBar. Here the write
    // needs Enregistrer, unlike the period and backup rows above.
    EXPECT_EQ(compte("SELECT COUNT(*) FROM PARAM_GENE_APPLI WHERE PWD = 'abc' AND CHARTTYPE = 'ctBar'"), 1);

    // A new deposit invoice starts unpaid, not valid, not cancelled, in the current year.
    ScopedMember exercice(WExercice, 3);
    TSQuery& acompte = md->Requete("QrFactureAC");
    acompte.ParamByName("DF_NUM").SetAsString("AC-X");
    acompte.Open();
    // The defaults are set while the row is appended, so WExercice and the company settings must
    // be in place before: the row takes year 3 and the name Atelier Test from them.
    acompte.Append();
    for (const char* c : {"DF_REGLEE", "DF_VALIDE", "DF_ANNULEE"})
        EXPECT_EQ(acompte.FieldByName(c).AsString(), "F") << c;
    EXPECT_EQ(acompte.FieldByName("CREATION").AsString(), "A");
    EXPECT_EQ(acompte.FieldByName("ID_EXERCICE").AsInteger(), 3);
    EXPECT_EQ(acompte.FieldByName("ENTITE_RAISOC").AsString(), "Atelier Test");
    EXPECT_DOUBLE_EQ(acompte.FieldByName("DF_MONTANT").AsFloat(), 0.0);
    // The date stays null, which is different from a default date: a new deposit has none until
    // one is given.
    EXPECT_TRUE(acompte.FieldByName("DF_DATE_ACT").IsNull());
    acompte.Cancel();
}

TEST_F(MdBaseFactDevTest, RefundAndAllocationChecksCompareRoundedAmounts) {
    TClientDataSet& av = md->Cds("CdsAvoir");
    // In binary, 0.30 - 0.10 gives slightly less than 0.20, so a raw comparison would refuse a
    // refund of exactly what remains. Compared as rounded amounts, 0.20 is accepted and 0.21 is
    // one cent too much.
    av.Append();
    av.FieldByName("MNT_AVOIR").SetAsFloat(0.30);
    av.FieldByName("MNT_RBT").SetAsFloat(0.10);
    av.FieldByName("MNT_A_REGLER").SetAsFloat(0.20);
    EXPECT_NO_THROW(av.Post()); // exactly what remains
    av.Edit();
    av.FieldByName("MNT_A_REGLER").SetAsFloat(0.21);
    // EAbort stops the post without another error text, because the handler has already shown its
    // message.
    EXPECT_THROW(av.Post(), EAbort);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_TRUE(
        MessageSeam::shown()[0].text.startsWith("Vous ne pouvez pas saisir un montant à\u00A0rembourser"));
    // The refused row is still being edited, and Cancel gives up that change.
    av.Cancel();

    TClientDataSet& rg = md->Cds("CdsRgltRecette");
    // The allocation check depends on this flag of the module, which is raised before the first
    // post.
    md->FenetreRgltAAffecterOuverte = true;
    rg.Append();
    // The sum is stored as 0.30000000000000004, equal to the allocated 0.3 once both are rounded.
    rg.FieldByName("RC_MONTANT").SetAsFloat(0.1 + 0.2);
    rg.FieldByName("MNT_RGLT_AFF").SetAsFloat(0.3);
    EXPECT_NO_THROW(rg.Post());
    rg.Edit();
    rg.FieldByName("MNT_RGLT_AFF").SetAsFloat(0.31);
    // 0.31 is allocated out of a receipt of 0.30, so the post is refused.
    EXPECT_THROW(rg.Post(), EAbort);
    rg.Cancel();
    md->FenetreRgltAAffecterOuverte = false;
    // The row is back at its posted values after the Cancel, and the same field now takes 5
    // although the receipt is still 0.30.
    rg.Edit();
    rg.FieldByName("MNT_RGLT_AFF").SetAsFloat(5);
    EXPECT_NO_THROW(rg.Post()); // only checked while the allocation window is open
}

TEST_F(MdBaseFactDevTest, InMemoryDatasetsTextsAndCalculations) {
    TClientDataSet& l = md->Cds("CdsLigFact");
    l.Append();
    TField& t = l.FieldByName("DF_TYPE_REMISE");
    // A stored code and the text shown for it. X stands for a code outside the list, which shows
    // as an empty text.
    struct {
        const char* stocke;
        const char* affiche;
    } cases[] = {{"A", "Aucune"}, {"M", "En €uros"}, {"P", "En %"}, {"X", ""}};
    for (const auto& c : cases) {
        t.SetAsString(c.stocke);
        EXPECT_EQ(t.DisplayText(), c.affiche);
    }
    // The way back, from the text a user picks to the stored code. A text outside the list stores
    // an empty code and does not keep the previous P.
    t.SetText("En %");
    EXPECT_EQ(t.AsString(), "P");
    t.SetText("Autre");
    EXPECT_EQ(t.AsString(), "");
    l.Cancel();

    TClientDataSet& ts = md->Cds("CdsTaxeSejour");
    ts.Append();
    ts.FieldByName("MNT_TS").SetAsFloat(1.5);
    for (const char* c : {"NB_MOINS_18", "NB_SAISONNIER", "NB_URGENCE", "NB_AUTRES_EXO"})
        ts.FieldByName(c).SetAsInteger(1);
    ts.FieldByName("NB_ADULTES").SetAsInteger(4);
    ts.FieldByName("MNT_TAXE_ADITIONELLE").SetAsFloat(0.6);
    // The totals are read after the post. Four adults at 1.5 make 6.0, and the additional tax of
    // 0.6 brings the total to 6.6. The four exempt counts of 1 add 4 to the 4 adults, giving 8 in
    // all, of which 4 are exempt.
    ts.Post();
    EXPECT_DOUBLE_EQ(ts.FieldByName("MNT_TOT_TS").AsFloat(), 6.0);
    EXPECT_EQ(ts.FieldByName("NB_NUITEES_TOT").AsInteger(), 8);
    EXPECT_EQ(ts.FieldByName("NB_NUITEES_EXO").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(ts.FieldByName("MNT_TOTAL").AsFloat(), 6.6);
    EXPECT_EQ(md->DataSourceOf(ts).objectName(), "DsTaxeSejour");
}

TEST_F(MdBaseFactDevTest, GlobalDiscountAndLoyaltyRules) {
    // the lines total 200.00
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise(200, "P", "F", "F", 0, 0, 0, 10), 20.00);
    // The T includes the shipping fee of 10 in the discounted base: 10 % of 210 is 21.
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise(200, "P", "F", "T", 0, 10, 0, 10), 21.00);
    // With type M the last argument is an amount, so 15 is taken as it stands. With type A there
    // is no discount and the same 15 is ignored.
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise(200, "M", "F", "F", 0, 0, 0, 15), 15.00);
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise(200, "A", "F", "F", 0, 0, 0, 15), 0.00);
    // the cash discount is X % of the lines, in the discount's base too: 10 % of 1000 - 20
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise(1000, "P", "F", "F", 2, 0, 0, 10), 98.00);
    ParamGene->SetRemFdd(true); // an empty file-fee flag follows the general setting
    // The file fee of 5 joins the base through the general setting: 10 % of 205 is 20.50.
    EXPECT_DOUBLE_EQ(md->CalculMontantRemise(200, "P", "", "F", 0, 0, 5, 10), 20.50);

    auto remise = md->RemiseFidelite("C1", "FA-1", "P", 10, "FA"); // no rule: unchanged
    // The result can be empty, so it is tested before its fields are read; ASSERT stops the test
    // where going on would read nothing.
    ASSERT_TRUE(remise);
    EXPECT_EQ(remise->type, "P");
    EXPECT_DOUBLE_EQ(remise->valeur, 10);
    QString type;
    double valeur = 0;
    // The outputs start from the opposite of what is expected, true and 5, so false and 0 below
    // prove that the call writes them even when no loyalty rule is active.
    bool acquis = true;
    int points = 0, detenus = 5;
    md->CalculPointsFidelite("C1", "FA-1", 100, "A", 0, "FA", type, valeur, acquis, points, detenus);
    EXPECT_FALSE(acquis);
    EXPECT_EQ(detenus, 0);

    // From here rule 1 is active with a reward of 5, and the results below change from those
    // obtained without a rule.
    ParamFid->SetFidActif1(true);
    ParamFid->SetFidModeCalc1(0);
    ParamFid->SetFidRemise1(5);
    remise = md->RemiseFidelite("C1", "FA-1", "P", 10, "FA");
    ASSERT_TRUE(remise);
    EXPECT_EQ(remise->type, "P");
    // The two rates are applied one after the other, not added: 100 less 10 % is 90, and 90 less 5
    // % is 85.5, which makes a single discount of 14.5 %.
    EXPECT_NEAR(remise->valeur, 14.5, 1e-9);
    remise = md->RemiseFidelite("C1", "FA-1", "A", 0, "FA");
    ASSERT_TRUE(remise);
    // The document had no discount, so its type changes from A to P and the loyalty rate stands
    // alone at 5 %.
    EXPECT_EQ(remise->type, "P");
    EXPECT_DOUBLE_EQ(remise->valeur, 5);
    EXPECT_DOUBLE_EQ(md->CalculRemiseFidelite(200, "A", "P", 5, 0, 0, 0, 0), 10.00);
    // The global discount of 20 is taken off first: 5 % of 180 is 9.
    EXPECT_DOUBLE_EQ(md->CalculRemiseFidelite(200, "M", "P", 5, 0, 0, 0, 20), 9.00);
    // the base is net of the global discount as the document computes it: 10 % of 200 less 20
    EXPECT_DOUBLE_EQ(md->CalculRemiseFidelite(200, "P", "P", 5, 0, 10, 0, 10, "F", "T"), 9.45);
    // The loyalty rate is not passed here but comes from the active rule. Shipping of 10 makes
    // 210, the 10 % discount leaves 189, and 5 % of that is 9.45, the same as in the call above.
    EXPECT_DOUBLE_EQ(md->CalculMontantFidelite("C1", 200, "P", 0, 10, 0, 10, "F", "T"), 9.45);

    // Points of rule 1 (2 points per 10.00) and when the reward is earned.
    EXPECT_EQ(TMdBaseFactDev::PointsFideliteDocument(2, 10, 25.00, true), 5);
    EXPECT_EQ(TMdBaseFactDev::PointsFideliteDocument(2, 10, 27.50, true), 6);
    // 27.50 is worth 5.5 points. The last argument chooses between rounding, which gives 6, and
    // dropping the fraction, which gives 5.
    EXPECT_EQ(TMdBaseFactDev::PointsFideliteDocument(2, 10, 27.50, false), 5);
    EXPECT_EQ(TMdBaseFactDev::PointsFideliteDocument(2, 10, 22.50, true), 5); // 4.5: a half away from zero
    // An amount step of 0 earns no points, where a plain division would fail.
    EXPECT_EQ(TMdBaseFactDev::PointsFideliteDocument(2, 0, 27.50, true), 0);
    EXPECT_TRUE(TMdBaseFactDev::RecompenseFideliteAcquise(1, 100, 0, 100)); // held before this document
    // With 1 as first argument the 5 points of this document do not help the 99 already held. With
    // 0, in the next check, they are added: 99 and 1 reach the threshold of 100.
    EXPECT_FALSE(TMdBaseFactDev::RecompenseFideliteAcquise(1, 99, 5, 100));
    EXPECT_TRUE(TMdBaseFactDev::RecompenseFideliteAcquise(0, 99, 1, 100)); // this document reaches it

    // A paid invoice may use no credit, whatever the client holds.
    ScopedMember typeDoc(WTypeDoc, "FA");
    EXPECT_DOUBLE_EQ(md->AvoirDisponible("T", "T", "FA-1", "C1"), 0.0);
    EXPECT_DOUBLE_EQ(md->AvoirDisponible("F", "F", "FA-1", "C1"), 0.0);
}

TEST_F(MdBaseFactDevTest, StoredProcedureWrappersNameTheirProcedure) {
    ScopedMember exercice(WExercice, 1);
    // The year has no receipt yet, so its first identifier is 1.
    EXPECT_EQ(md->ID_Recette(), 1);
    EXPECT_EQ(md->Sp("SpIdRecette").StoredProcName(), "ID_RECETTE");
    // Two operations sharing one component each run their own procedure.
    md->Sp("SpMntPaye", "MNT_REGLE");
    EXPECT_EQ(md->Sp("SpMntPaye", "MNT_REGLE_AFF").StoredProcName(), "MNT_REGLE_AFF");
    // Asked for without a procedure, the component returns to its default one and does not keep
    // MNT_REGLE_AFF from the previous call. A caller that needs another procedure must name it at
    // each request.
    EXPECT_EQ(md->Sp("SpMntPaye").StoredProcName(), "MNT_REGLE");
    // A component runs only the procedures its definition gives it.
    EXPECT_THROW(md->Sp("SpMntPaye", "MNT_AVOIR_CLIENT"), EDatabaseError);
    EXPECT_THROW(md->Sp("SpMntFact", "MNT_REGLE"), EDatabaseError);
    // The refused request leaves the component on its own procedure.
    EXPECT_EQ(md->Sp("SpMntFact").StoredProcName(), "CALCUL_MONTANT_FACT");
    // A document that does not exist amounts to 0 and raises no error.
    EXPECT_DOUBLE_EQ(md->Calcul_Montant_Fact("FA-X", "FA"), 0.0);

    // The wrappers that give two values give each its own output.
    exec(
        "INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_DOSSIER, DF_FRAIS_PORT) VALUES ('FA-X', 'FA', 2, 5)");
    // The two fees have different values, 5 and 2, so swapped outputs would show.
    const FraisPortDossier frais = md->Rec_FDP_FDD("FA-X");
    EXPECT_DOUBLE_EQ(frais.mntFdp, 5);
    EXPECT_DOUBLE_EQ(frais.mntFdd, 2);
    exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, RC_TYP_REC, RC_MONTANT) "
         "VALUES (1, 1, 1, 'FA-X', 'PERTE', 3)");
    // Same year and identifier as the loss above but the next ORDER_ID: one receipt made of two
    // lines, a loss of 3 and a gain of 4.
    exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, RC_TYP_REC, RC_MONTANT) "
         "VALUES (1, 1, 2, 'FA-X', 'GAINSDIV', 4)");
    const PertesGains pg = md->Mnt_Perte_Gains("FA-X");
    EXPECT_DOUBLE_EQ(pg.mntPerte, 3);
    EXPECT_DOUBLE_EQ(pg.mntGain, 4);
    EXPECT_EQ(md->ID_Rec_Enca(1), 3);
}

TEST(MdBaseFactDevConnexion, UnreachableDatabaseShowsTheMessageAndStopsTheStart) {
    TempHome t;
    // The folder does not exist under the temporary home, so opening the database has to fail.
    DatabaseLocation::setLocation(t.root() + "/nowhere/FACTDEV.GDB");
    EXPECT_THROW(TMdBaseFactDev md, EAbort);
    // Besides the exception, this global flag records that the application must stop, for code
    // that does not see the EAbort.
    EXPECT_TRUE(WArretAppli);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_TRUE(
        MessageSeam::shown()[0].text.startsWith("Impossible d'accéder à\u00A0l'application, redémarrez "
                                                "votre ordinateur, si le problème persiste contactez "
                                                "Brevalis\u00A0à "));
}

TEST(MdBaseFactDevConnexion, ServerPasswordThatCannotBeReadShowsHowToRecoverAndStopsTheStart) {
    struct Cas {
        const char* nom;
        // Damages the key file once the password has been stored with it.
        std::function<void()> abimer;
        const char* texte;
    } cas[] = {
        {"key file lost", [] { QFile::remove(SecretStore::keyFilePath()); }, "Saisissez-le à nouveau"},
        {"key file broken",
         [] {
             // The file still exists but its single byte is no usable key, hence a different
             // advice from the one for a lost file. It is closed when the lambda ends, before the
             // module tries to read it.
             QFile key(SecretStore::keyFilePath());
             key.open(QIODevice::WriteOnly | QIODevice::Truncate);
             key.write("x");
         },
         "Supprimez ce fichier"},
    };
    for (const Cas& c : cas) {
        // A new home for each case: the key file damaged by one case does not reach the next, and
        // the count of one message holds for each of them.
        TempHome t;
        // A location with a host and a port means a database server, which is what makes the
        // stored administrator password necessary.
        DatabaseLocation::setLocation("127.0.0.1/1:/srv/brevalis/");
        DatabaseLocation::setAdminPassword("mot-de-passe-du-serveur");
        // The order matters: the password is stored first, so that a saved secret exists which its
        // key can no longer open.
        c.abimer();
        EXPECT_THROW(TMdBaseFactDev md, EAbort) << c.nom;
        EXPECT_TRUE(WArretAppli) << c.nom;
        ASSERT_EQ(MessageSeam::shown().size(), 1) << c.nom;
        EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur) << c.nom;
        // The text depends on the cause: a lost key asks for the password again, a broken one asks
        // for the file to be deleted. It also shows that the failure came from the password and
        // not from the connection.
        EXPECT_TRUE(MessageSeam::shown()[0].text.contains(QString::fromUtf8(c.texte)))
            << c.nom << ": " << MessageSeam::shown()[0].text.toStdString();
        // The message is shown on screen, so the password must not appear in it.
        EXPECT_FALSE(MessageSeam::shown()[0].text.contains("mot-de-passe-du-serveur")) << c.nom;
    }
}
