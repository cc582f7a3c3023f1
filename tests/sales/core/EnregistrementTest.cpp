// The save of a document: all of it in one transaction or nothing, its number taken inside that
// transaction (one number per document, none skipped, also between two workstations), the
// numbers given before the save checked again, and the totals left to the server.
#include "DocumentsFixture.h"

#include "common/core/MessageDlg.h"
#include "platform/os/DatabaseLocation.h"
#include "support/DbPeer.h"
#include "support/DisqueLimite.h"
#include "support/MessageSeamHelpers.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

// The failed-save test dumps these tables before and after the refused save and compares the two
// texts, so a row left behind in any of them shows up. A table that the save comes to write must
// be added here, or leftovers in it go unnoticed.
const QStringList kTablesDocument = {"FACTDEV",
                                     "LIGNE_DF",
                                     "FACTOPT",
                                     "TAXE_SEJOUR",
                                     "INTERVENTIONS",
                                     "FACTACT",
                                     "CLIENT",
                                     "CLI_ADR_SIEGE",
                                     "CLI_ADR",
                                     "CLI_ADR_FACT",
                                     "CLI_TEL",
                                     "CONTACT_CLIENT",
                                     "MAJ_MONTANT_FACTDEV"};

int nombre(const char* sql) {
    return ValeurSql(QString::fromLatin1(sql)).toInt();
}
// The value is bound to the parameter V, so the statement has to contain :V.
int nombre(const char* sql, const QString& valeur) {
    return ValeurSql(QString::fromLatin1(sql), {{"V", valeur}}).toInt();
}

// A client typed into the document, created by its save: the client's rows and one contact.
void nouveauClient(Documents& f) {
    TMdFactures& md = *f.md;
    for (const char* nom :
         {"QrClient", "QrCliAdrSiege", "QrCliAdr", "QrCliAdrFact", "QrCliTel", "TblContactCli"}) {
        // Each dataset is closed, given its key and reopened before the insert, because a
        // parameter has to be set before the query runs.
        TSQuery& q = md.Requete(QString::fromLatin1(nom));
        q.Close();
        q.ParamByName("CLI_CODE").SetAsString(QStringLiteral("CL001"));
        q.Open();
        q.Insert();
        Documents::champ(q, "CLI_CODE", QStringLiteral("CL001"));
        // FindField returns null for a field the dataset lacks, so one loop serves tables with and
        // without the address flags.
        if (q.FindField("ADR_INCONNUE"))
            Documents::champ(q, "ADR_INCONNUE", QStringLiteral("F"));
        if (q.FindField("ADR_FORCEE"))
            Documents::champ(q, "ADR_FORCEE", QStringLiteral("F"));
    }
    // The loop leaves all six datasets in insert mode, so the fields particular to one table can
    // still be filled before the posts below.
    TSQuery& client = md.Requete(QStringLiteral("QrClient"));
    Documents::champ(client, "CLI_RAISOC", QStringLiteral("Dupont et Fils"));
    Documents::champ(client, "COD_CIV", QStringLiteral("SARL"));
    Documents::champ(client, "ACTIF", QStringLiteral("T"));
    Documents::champ(md.TblContactCli(), "CLI_INTERLOCUTEUR", QStringLiteral("Jean Dupont"));
    // Posting ends the edits but leaves the rows as pending updates: the failed-save test still
    // finds them waiting after its rollback.
    for (const char* nom :
         {"QrClient", "QrCliAdrSiege", "QrCliAdr", "QrCliAdrFact", "QrCliTel", "TblContactCli"})
        md.Requete(QString::fromLatin1(nom)).Post();
    md.SetNouveauClient(true);
}

// Everything a new invoice may bring: lines of which one of personal services with its
// intervention, options, tourist tax, a deposit invoice and a new client.
void factureComplete(Documents& f) {
    // SERV_PERS 'T' together with INT_CODE 'IN00001' makes this a personal-service article; the
    // line that uses it must end up with an intervention carrying that code.
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, ACTIF, SERV_PERS, "
        "INT_CODE, UNIT_J_H, SP_DESCRIPTION_SAP) VALUES ('MENAGE', 'Ménage', 'Ménage à domicile', "
        "'Services', "
        "'H', 'T', 'T', 'IN00001', 0, 'F')");
    // The default tariff of 25 is where the line's price comes from, since the line itself gives
    // just an article and a quantity: 3 x 25 = 75.00.
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_TAR_DEFAUT, ART_PRIX_BRUT, "
                "ART_PRIX_VENTE, MNT_A_ZERO, APPLIQUER_FORFAIT) VALUES ('MENAGE', 1, 'Normal', 'T', 25, 25, "
                "'F', 'F')");
    f.nouveau();
    f.ligne(100, 2);
    // A percentage discount: 30 less 10 % gives 27.00, next to the 100 x 2 = 200.00 of the line
    // before.
    f.ligne(30, 1, "P", 10);
    TClientDataSet& l = f.md->CdsLigFactAff();
    l.Append();
    // The quantity of 3 is checked twice after the save: in the 75.00 this line adds to the total,
    // and as the duration of its intervention.
    Documents::champ(l, "ARt_QTE", 3.0);
    Documents::champ(l, "ART_CODE", QStringLiteral("MENAGE"));
    l.Post();
    f.options(10, 0, 0);
    TSQuery& ts = f.md->TblTaxeSejour();
    ts.Insert();
    // Two adults at the 1.5 set by reglagesTaxe make a tax of 3.00, so a test using this invoice
    // has to pass that function to its fixture.
    Documents::champ(ts, "NB_ADULTES", 2);
    ts.Post();
    Documents::champ(f.doc(), "DF_ACOMPTE", 50.0); // the deposit invoice is made now
    nouveauClient(f);
}

// Handed to the fixture's constructor as its settings callback. It turns the tourist tax on at
// 1.5, with the second amount at zero so that the tax stays 3.00.
void reglagesTaxe() {
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET GESTION_TS = 'T', MONTANT_TS = 1.5, MONTANT_TA = 0");
}

} // namespace

TEST(Enregistrement, AFailingTableLeavesNothingWrittenAndTheCorrectedSaveWritesAllOnce) {
    Documents f(QStringLiteral("FA"), reglagesTaxe);
    factureComplete(f);
    // The deposit invoice already has its own number before the main document is saved, while the
    // main document still carries the temporary one.
    ASSERT_EQ(f.md->QrRechFactAC().RecordCount(), 1);
    EXPECT_EQ(Documents::texte(f.md->QrRechFactAC(), "DF_NUM"), "AC-00001");
    // False is the answer that lets the save go on; the tests here call this before Enregistrer.
    ASSERT_FALSE(f.md->EcrireLignesDocument());
    // Taken once the lines are prepared, so any difference found later comes from Enregistrer
    // alone.
    const QString avant = ContenuTables(kTablesDocument);
    // The last table the save writes refuses the row.
    ExecuterSql("CREATE TRIGGER TST_REFUS_FACTDEV FOR FACTDEV ACTIVE BEFORE INSERT POSITION 99 AS "
                "BEGIN EXCEPTION TST_REFUS; END");
    MessageSeam::clear();
    // EAbort is the silent exception: the user has already been told through the message checked
    // next, and the caller merely has to stop.
    EXPECT_THROW(f.md->Enregistrer(), EAbort);
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Standard, "Refus de la procédure"));
    EXPECT_EQ(ContenuTables(kTablesDocument), avant);
    // Everything waits for the next save, under the temporary number.
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), kNumTemporaire);
    // The rolled-back transaction must not empty the cached updates. If one of these datasets lost
    // its pending rows, the second save would succeed with part of the document missing.
    for (const char* nom : {"TblFactures", "TblLigDF", "TblIntervention", "TblFactOpt", "TblTaxeSejour",
                            "QrRechFactAC", "QrClient", "QrCliAdrSiege", "QrCliTel", "TblContactCli"})
        EXPECT_TRUE(f.md->Requete(QString::fromLatin1(nom)).UpdatesPending()) << nom;
    // The deposit invoice's link to its invoice has to return to the temporary number too, or the
    // retry could store a link to a number that was rolled back.
    EXPECT_EQ(Documents::texte(f.md->QrRechFactAC(), "DF_FACT_ASS"), kNumTemporaire);
    TClientDataSet& lignes = f.md->CdsLigFactAff();
    // The lines exist in two datasets, the displayed one and the table behind it, and both must be
    // back under the temporary number.
    for (lignes.First(); !lignes.Eof(); lignes.Next())
        EXPECT_EQ(Documents::texte(lignes, "DF_NUM"), kNumTemporaire);
    EXPECT_EQ(Documents::texte(f.md->TblLigDF(), "DF_NUM"), kNumTemporaire);

    // With the obstacle gone, the same pending document is saved again without being re-entered.
    ExecuterSql("DROP TRIGGER TST_REFUS_FACTDEV");
    f.md->Enregistrer();
    // The first attempt consumed no number: it was taken inside the transaction that was rolled
    // back, so the retry still gets 00001.
    const QString numero = QStringLiteral("FA-2024-00001");
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), numero);
    // The total count and the count under the final number must both be 1, which rules out a
    // second copy under the temporary number. The lines are checked the same way.
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = :V", numero), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = :V", numero), 3);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF"), 3);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM INTERVENTIONS WHERE DF_NUM = :V AND DF_LIG = 3 AND INT_CODE = "
                     "'IN00001' AND INT_DUREE = 3",
                     numero),
              1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTOPT WHERE DF_NUM = :V AND DF_FRAIS_PORT = 10", numero), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM TAXE_SEJOUR WHERE DF_NUM = :V AND MNT_TOT_TS = 3", numero), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = 'AC-00001' AND DF_FACT_ASS = :V AND "
                     "DF_MONTANT = 50",
                     numero),
              1);
    // The deposit invoice was made while its invoice had the temporary number, so its description
    // must have received the final one during the save.
    EXPECT_EQ(ValeurSql("SELECT DESCRIPTION FROM FACTACT WHERE DF_NUM = 'AC-00001'").toString(),
              "Facture Acompte sur facture N°" + numero);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLIENT WHERE CLI_CODE = 'CL001'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CONTACT_CLIENT WHERE CLI_CODE = 'CL001'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLI_TEL"), 1);
    // 200.00 + 27.00 + 75.00 + carriage 10.00 + tourist tax 3.00
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :V", {{"V", numero}}).toDouble(), 315.00);
    // A successful save empties the caches; rows still pending would be written again by the next
    // save.
    EXPECT_FALSE(f.md->TblLigDF().UpdatesPending());
    EXPECT_FALSE(f.md->TblFactures().UpdatesPending());
}

// The other workstation of the test below: the same test binary, saving 50 invoices into the
// database it is given once both are ready.
TEST(EnregistrementPoste, DISABLED_CinquanteFactures) {
    // The variable is set by the test that launches this process. Without it there is no shared
    // database to work on, and the test skips itself.
    const QString base = qEnvironmentVariable("BRV_TEST_BASE_PARTAGEE");
    if (base.isEmpty())
        GTEST_SKIP();
    TempHome home;
    ASSERT_TRUE(DatabaseLocation::setLocation(base));
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module(MdBaseFactDev, &central);
    ScopedMember<int> exercice(WExercice, 1);
    ScopedMember<QString> typeDoc(WTypeDoc, QStringLiteral("FA"));
    // The clock is fixed in 2024 so that these invoices draw from the same FA-2024 series the
    // launching test counts.
    ScopedMember<QDateTime> horloge(AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 15), QTime(9, 30), Qt::UTC));
    CreerObjetsParametres();
    TMdFactures md;
    md.OuvrirListe(1, QStringLiteral("FA"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    // The .pret file says this side is ready. It is created after the module has opened its list,
    // so start-up time does not eat into the period when both sides save.
    QFile pret(base + QStringLiteral(".pret"));
    ASSERT_TRUE(pret.open(QIODevice::WriteOnly));
    pret.close();
    QElapsedTimer attente;
    attente.start();
    // Waits for the .go file of the launching test, for at most 60 seconds so that the process
    // cannot hang if the other side has gone.
    while (!QFile::exists(base + QStringLiteral(".go")) && attente.elapsed() < 60000)
        QThread::msleep(5);
    for (int i = 0; i < 50; ++i) {
        md.CreerDocument();
        // CL002 marks the invoices of this side; the launching test tells the two workstations
        // apart by client code.
        Documents::champ(md.TblFactures(), "CLI_CODE", QStringLiteral("CL002"));
        Documents::champ(md.TblFactures(), "CLI_RAISOC", QStringLiteral("Là-bas"));
        Documents::champ(md.TblFactures(), "COD_CIV", QStringLiteral("SARL"));
        TClientDataSet& l = md.CdsLigFactAff();
        l.Append();
        Documents::champ(l, "ART_DESIGNATION", QStringLiteral("Poste B"));
        Documents::champ(l, "ART_PU", 20.0 + i);
        l.Post();
        ASSERT_FALSE(md.EcrireLignesDocument());
        md.Enregistrer();
    }
}

TEST(Enregistrement, TwoWorkstationsSavingAtOnceGetOneHundredConsecutiveNumbers) {
    Documents f;
    const QString base = f.base.path();
    QProcess autre;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRV_TEST_BASE_PARTAGEE"), base);
    autre.setProcessEnvironment(env);
    // The child's output goes straight to this test's output, so an assertion failing there can be
    // read here.
    autre.setProcessChannelMode(QProcess::ForwardedChannels);
    // The DISABLED_ prefix keeps the other half out of ordinary runs, so the child needs both the
    // filter naming it and the flag that runs disabled tests.
    autre.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=EnregistrementPoste.DISABLED_CinquanteFactures"),
                 QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_brief=1")});
    ASSERT_TRUE(autre.waitForStarted(20000));
    QElapsedTimer attente;
    attente.start();
    // The two files form a handshake: wait for .pret, then create .go, and both loops of 50 start
    // at nearly the same time. Without it one side could finish before the other began, and
    // nothing would compete for numbers.
    while (!QFile::exists(base + QStringLiteral(".pret")) && attente.elapsed() < 60000)
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(base + QStringLiteral(".pret")));
    QFile go(base + QStringLiteral(".go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (int i = 0; i < 50; ++i) {
        f.nouveau();
        f.ligne(10.0 + i, 1);
        f.enregistrer();
    }
    ASSERT_TRUE(autre.waitForFinished(180000));
    EXPECT_EQ(autre.exitStatus(), QProcess::NormalExit);
    // A failed assertion in the child gives a non-zero exit code. A skipped child would still exit
    // with 0, which the count of 100 below would catch.
    EXPECT_EQ(autre.exitCode(), 0);

    TSQuery q;
    // Sorting the numbers as text gives numeric order because they are padded to five digits.
    q.SetSQL(QStringLiteral("SELECT DF_NUM, CLI_CODE FROM FACTDEV WHERE DF_TYPE = 'FA' ORDER BY DF_NUM"));
    q.Open();
    QStringList numeros;
    int postes[2] = {0, 0};
    for (q.First(); !q.Eof(); q.Next()) {
        numeros << Documents::texte(q, "DF_NUM");
        // Index 0 counts this process's invoices, made for CL001, and index 1 the other's.
        ++postes[Documents::texte(q, "CLI_CODE") == QLatin1String("CL001") ? 0 : 1];
    }
    ASSERT_EQ(numeros.size(), 100);
    // The sorted list must run from FA-2024-00001 at index 0 to FA-2024-00100 at index 99; a gap
    // or a duplicate would shift what follows and fail.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(numeros[i], QStringLiteral("FA-2024-%1").arg(i + 1, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(postes[0], 50);
    EXPECT_EQ(postes[1], 50);
    // every line under its own document's number
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF L JOIN FACTDEV F ON F.DF_NUM = L.DF_NUM AND "
                     "F.DF_TYPE = L.DF_TYPE"),
              100);
}

// Workstation A has an invoice of 100.00 open; B adds a line to it (150.00); A changes only its
// comment and saves: the invoice keeps the server's total of its lines.
TEST(Enregistrement, AHeaderWrittenBackNeverBringsBackAnOlderTotal) {
    Documents f;
    f.nouveau();
    f.ligne(100, 1);
    f.enregistrer();
    const QString numero = Documents::texte(f.doc(), "DF_NUM");
    f.ouvrirListe();
    ASSERT_TRUE(f.doc().Locate("DF_NUM", numero));
    // The document is opened for editing before B writes, so A goes on holding the total of 100.00
    // in its copy.
    f.md->ModifierDocument();
    EXPECT_DOUBLE_EQ(Documents::reel(f.doc(), "DF_MONTANT"), 100.00);

    DbPeer b(f.base.path());
    // The peer's answer begins with OK when the statement succeeded, hence the comparison of its
    // first two characters.
    ASSERT_EQ(
        b.run(QStringLiteral("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_PU, ART_QTE, "
                             "DF_TYPE_REMISE, DF_REMISE) VALUES ('%1', 'FA', 2, 2, 50, 1, 'A', 0)")
                  .arg(numero))
            .left(2),
        "OK");
    // Brings the stored total up to date with the added line, 100 + 50 = 150, before A saves.
    ASSERT_EQ(b.run(QStringLiteral("EXECUTE PROCEDURE MAJ_MONTANT")).left(2), "OK");
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :V", {{"V", numero}}).toDouble(), 150);

    Documents::champ(f.doc(), "DF_COM", QStringLiteral("Relu par A"));
    f.md->Enregistrer();
    EXPECT_EQ(ValeurSql("SELECT DF_COM FROM FACTDEV WHERE DF_NUM = :V", {{"V", numero}}).toString(),
              "Relu par A");
    // A's copy still says 100.00. A save that sent every header field back would overwrite the 150
    // with it.
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :V", {{"V", numero}}).toDouble(), 150);
    // No total may be left waiting for recalculation once the save is over.
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM MAJ_MONTANT_FACTDEV"), 0);
}

TEST(Enregistrement, TypedNumbersAreCheckedInsideTheSave) {
    // The prefix 'Manuelle' makes invoice numbers typed ones. It is set in the callback given to
    // the fixture; the quote inserted next will hold a number in the way.
    Documents f(QStringLiteral("FA"), [] { ExecuterSql("UPDATE PREFIXE SET PREF_FACT = 'Manuelle'"); });
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE) VALUES ('DV-7', 'DV', 1)");
    // no number typed: nothing saved
    f.nouveau();
    f.ligne(10, 1);
    // numeroSaisi is what the fixture answers when the save asks for a number; empty stands for a
    // user who typed nothing.
    f.numeroSaisi.clear();
    MessageSeam::clear();
    ASSERT_FALSE(f.md->EcrireLignesDocument());
    EXPECT_THROW(f.md->Enregistrer(), EAbort);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Le document n'a pas été enregistré, aucun numéro ne lui a été donné"});
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 0);
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), kNumTemporaire);
    // a number held by a quote
    f.numeroSaisi = QStringLiteral("DV-7");
    MessageSeam::clear();
    // A number is refused even when the document holding it is of another type: DV-7 belongs to a
    // quote and cannot become an invoice number.
    EXPECT_THROW(f.md->Enregistrer(), EAbort);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Le numéro de devis identique existe déjà, veuillez vérifier votre saisie"});
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 0);
    // a free one, typed with blanks around it
    f.numeroSaisi = QStringLiteral(" F-2024-1 ");
    // The same document is saved on its third attempt. The blanks are trimmed from the number, and
    // its single line is stored once despite the two refusals.
    f.md->Enregistrer();
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), "F-2024-1");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'F-2024-1'"), 1);
    // typed for the next invoice, then taken by another workstation before its save
    f.nouveau();
    f.ligne(10, 1);
    // Here the number is given ahead of the save instead of being asked for during it.
    f.md->NumeroSaisi(QStringLiteral("F-2024-2"));
    ASSERT_FALSE(f.md->EcrireLignesDocument());
    {
        // The peer takes the number between the preparation of the lines and the save, the moment
        // an earlier check could not cover.
        DbPeer b(f.base.path());
        ASSERT_EQ(
            b.run("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE) VALUES ('F-2024-2', 'FA', 1)").left(2),
            "OK");
    }
    // With nothing left to answer, the message below can only concern F-2024-2. Had the save asked
    // for a number again, the error would have been the one about no number being given.
    f.numeroSaisi.clear();
    MessageSeam::clear();
    EXPECT_THROW(f.md->Enregistrer(), EAbort);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              (QStringList{"Un numéro de facture identique existe déjà, veuillez vérifier votre saisie"}));
    // The one line belongs to F-2024-1; the refused invoice left none.
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF"), 1);
}

TEST(Enregistrement, AnAutomaticNumberTakenMeanwhileGivesWayToTheNextFreeOne) {
    Documents f;
    f.nouveau();
    f.ligne(10, 1);
    // a number given before the save, as a transformation gives it
    Documents::champ(f.doc(), "DF_NUM", QStringLiteral("FA-2024-00001"));
    Documents::champ(f.doc(), "DF_ACOMPTE", 4.0); // its deposit invoice AC-00001
    ASSERT_FALSE(f.md->EcrireLignesDocument());
    {
        // The peer takes both numbers this document already holds, its own and that of its deposit
        // invoice, after they were given and before the save.
        DbPeer b(f.base.path());
        ASSERT_EQ(
            b.run("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE) VALUES ('FA-2024-00001', 'FA', 1)")
                .left(2),
            "OK");
        ASSERT_EQ(b.run("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS) VALUES ('AC-00001', 'NUM_TEMPO')").left(2),
                  "OK");
    }
    MessageSeam::clear();
    f.md->Enregistrer();
    // Unlike a typed number, an automatic one that is taken does not stop the save: the document
    // moves to the next free number and the user is informed.
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), "FA-2024-00002");
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Info),
        (QStringList{"Le numéro FA-2024-00001 a été attribué entre-temps sur un autre poste, ce document est "
                     "enregistré sous le numéro FA-2024-00002",
                     "Le numéro de facture d'acompte AC-00001 a été attribué entre-temps sur un autre poste, "
                     "cette facture d'acompte est enregistrée sous le numéro AC-00002"}));
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-2024-00002'"), 1);
    // Both replacements must meet in one row: the deposit invoice under its new number, linked to
    // the invoice's new number.
    EXPECT_EQ(
        nombre("SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = 'AC-00002' AND DF_FACT_ASS = 'FA-2024-00002'"),
        1);
}

TEST(Enregistrement, ADeletedDocumentTakesItsLinesAndOptionsWithIt) {
    // The two types differ in what deletion asks: an invoice needs a confirmation, while AV is
    // deleted without a question.
    for (const char* type : {"AV", "FA"}) {
        SCOPED_TRACE(type);
        Documents f(QString::fromLatin1(type));
        f.nouveau();
        f.ligne(10, 1);
        f.options(5, 0, 0);
        f.enregistrer();
        const QString numero = Documents::texte(f.doc(), "DF_NUM");
        ASSERT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = :V", numero), 1);
        MessageSeam::clear();
        if (QString::fromLatin1(type) == QLatin1String("FA")) {
            // Answering no must abort the deletion with the row still in place; the yes queued
            // afterwards serves the second attempt.
            MessageSeam::queueAnswer(false);
            EXPECT_THROW(f.doc().Delete(), EAbort);
            EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV"), 1);
            MessageSeam::queueAnswer(true);
        }
        f.doc().Delete();
        // Two questions for the invoice, one per attempt, and none for AV.
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk).size(), QString::fromLatin1(type) == "FA" ? 2 : 0);
        for (const char* table : {"FACTDEV", "LIGNE_DF", "FACTOPT"})
            EXPECT_EQ(
                ValeurSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(),
                0)
                << table;
    }
}

// The database's disk fills up under the saves: the save that meets it is told in French,
// naming the database file, and leaves nothing of its document; with room again the next save
// takes the next number.
TEST(Enregistrement, AFullDiskStopsTheSaveWithItsReasonAndWritesNothing) {
    QString raison;
    // The test needs a disk of limited size, which not every machine can provide; the reason is
    // printed before skipping.
    if (!DisqueLimite::Possible(&raison)) {
        std::printf("Tests du disque plein sautés : %s\n", qPrintable(raison));
        GTEST_SKIP();
    }
    TestDatabase base;
    {
        // This module lives just long enough to write the settings; the block ends before the
        // database file is copied below.
        TMdBaseFactDev central;
        ScopedMember module(MdBaseFactDev, &central);
        EcrireParametresValides();
    }
    // The size is the database's in whole megabytes, rounded down, plus 24: a file of 10.7 MB gets
    // a disk of 34. The margin leaves room for the first invoice before the disk is filled.
    DisqueLimite disque(int(QFileInfo(base.path()).size() / (1024 * 1024)) + 24);
    const QString fichier = disque.dossier() + QStringLiteral("/FACTDEV.GDB");
    ASSERT_TRUE(QFile::copy(base.path(), fichier));
    ASSERT_TRUE(DatabaseLocation::setLocation(fichier));
    // Created after the location has been set, so that it works on the copy on the small disk.
    PosteVentes poste;
    TMdFactures& md = *poste.md;
    const auto facture = [&](int i) { EnregistrerFactureLignes(md, i, 50, 200); };
    facture(0);
    disque.remplir(0);
    int enregistrees = 1;
    QString refus;
    // Saves may still succeed for a while on the filled disk, so the loop counts them until one is
    // refused. The limit of 400 keeps it finite if none is.
    for (int i = 1; i < 400 && refus.isEmpty(); ++i) {
        try {
            facture(i);
            ++enregistrees;
        } catch (const EDatabaseError& e) {
            refus = e.message();
            // Drops the refused invoice's pending changes, so the module can start a new document
            // afterwards.
            md.AnnulerModifications();
        }
    }
    // An empty refus, meaning that no save was refused, fails here as well.
    EXPECT_EQ(refus, "L'espace disque est insuffisant pour écrire le fichier « " + fichier +
                         " » : libérez de la place sur le disque, puis recommencez.");
    // The tables must hold exactly the invoices whose save returned, with 50 lines each; part of
    // the refused one would upset either count.
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), enregistrees);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF"), enregistrees * 50);
    disque.liberer();
    // enregistrees equals the index at which the loop was refused, so the same invoice is made
    // again now that there is room.
    facture(enregistrees);
    // The refused save used up no number: with 12 invoices saved before it, this one must be
    // FA-2024-00013.
    EXPECT_EQ(ValeurSql("SELECT MAX(DF_NUM) FROM FACTDEV WHERE DF_TYPE = 'FA'").toString(),
              QStringLiteral("FA-2024-%1").arg(enregistrees + 1, 5, 10, QLatin1Char('0')));
    // IS DISTINCT FROM also counts an invoice whose total is null while its lines have a sum, a
    // case that a plain <> would pass over.
    EXPECT_EQ(
        nombre("SELECT COUNT(*) FROM FACTDEV F WHERE F.DF_MONTANT IS DISTINCT FROM (SELECT SUM(L.ART_PU * "
               "L.ART_QTE) FROM LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = F.DF_TYPE)"),
        0);
}
