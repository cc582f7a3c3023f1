/*
 * Drives the client data module through its datasets against a test database and reads the stored
 * rows back with plain SQL. A test usually starts a client with nouveau() or stores one directly,
 * changes fields through Clients::champ, calls the module's save, delete or code-change method,
 * then compares tables, dataset states and messages. MessageSeam collects the messages shown, so
 * it is cleared just before a step whose messages are counted. After rows are stored behind an
 * open client list, the list is closed and opened again, the client located and OuvrirSatellites
 * called before the satellite rows are used. The last tests cover the birth country and commune
 * look-ups.
 */
#include "ClientFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/VclDeriv.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/DbPeer.h"

#include <QDate>

namespace {

// Runs a counting query whose only parameter is :C, bound to the client code, and returns its
// single value. The SQL passed in must therefore name its parameter exactly C.
int nombre(const char* sql, const QString& code) {
    return ValeurSql(QString::fromLatin1(sql), {{"C", code}}).toInt();
}

// A client is whole when its row and its four satellite rows are stored under its code.
void entier(const QString& code, const QString& raisoc) {
    EXPECT_EQ(ValeurSql("SELECT CLI_RAISOC FROM CLIENT WHERE CLI_CODE = :C", {{"C", code}}).toString(),
              raisoc);
    // A table name cannot be bound as a parameter, so it is put into the text, while the code
    // stays bound. The count must be exactly 1: a duplicate satellite row fails as surely as a
    // missing one.
    for (const char* table : {"CLI_ADR_SIEGE", "CLI_ADR", "CLI_ADR_FACT", "CLI_TEL"})
        EXPECT_EQ(
            ValeurSql(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CLI_CODE = :C").arg(QString::fromLatin1(table)),
                {{"C", code}})
                .toInt(),
            1)
            << table << " " << code.toStdString();
}

// Follows one client from its default values through the save to the list. The later parts rest on
// the earlier ones: the PP category chosen here gives the label "Particulier" in the list, and the
// contact posted here is counted after the save.
TEST(MdClient, NewClientValuesAndSave) {
    Clients f;
    // The clock is pinned before nouveau() because the creation year is filled in from the current
    // date; 4 March 2026 gives the 2026 expected below whatever day the test runs.
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2026, 3, 4), QTime(9, 0), Qt::UTC));
    f.nouveau();
    TDataSet& cli = f.client();
    EXPECT_EQ(Clients::texte(cli, "CLI_CODE"), "CL001");   // prefix "CL", five characters, from 1
    EXPECT_EQ(cli.FieldByName("CIVILITE").AsInteger(), 0); // 0 none, 1 "Mle", 2 "Mme", 3 "M."
    EXPECT_EQ(Clients::texte(cli, "ACTIF"), "T");
    EXPECT_EQ(cli.FieldByName("CLI_ANNEE_CREATION").AsInteger(), 2026);
    EXPECT_EQ(cli.FieldByName("CLI_ADR_F").AsInteger(), 0);
    EXPECT_EQ(Clients::texte(*f.md->TblCliAdr, "CLI_TEMPS_TRAJET"), "Non calculé");
    EXPECT_EQ(Clients::texte(*f.md->TblCliAdr, "CLI_PAYS"), "France");
    EXPECT_EQ(Clients::texte(*f.md->TblCliAdr, "CLI_LAT"), "0");
    // The head office's travel time starts empty, unlike the "Non calculé" of the address row
    // above, although both columns have the same name.
    EXPECT_EQ(Clients::texte(*f.md->TblCliAdrSiege, "CLI_TEMPS_TRAJET"), "");
    TDataSet& sap = *f.md->TblcliSAP;
    // CIVILITE is coded differently here and in the client row: none is -1 instead of 0, and 1
    // means "M." instead of "Mle". A value cannot be carried from one row to the other without
    // mapping it.
    EXPECT_EQ(sap.FieldByName("CIVILITE").AsInteger(), -1); // 1 "M.", 2 "Mme", -1 none
    EXPECT_EQ(Clients::texte(sap, "CODEPAYSNAISSANCE"), "99100");
    EXPECT_EQ(Clients::texte(sap, "LIBPAYSNAISSANCE"), "FRANCE");
    EXPECT_EQ(Clients::texte(sap, "ACTIF"), "F");
    // The legal category brings its loyalty flag.
    EXPECT_EQ(Clients::texte(cli, "PRG_FIDELITE"), "F"); // SARL
    // Writing the category alone is enough to change the flag, from F for SARL to T for PP, with
    // no post or save in between.
    Clients::champ(cli, "COD_CIV", QStringLiteral("PP"));
    EXPECT_EQ(Clients::texte(cli, "PRG_FIDELITE"), "T");

    f.md->TblContactCli->Insert();
    Clients::champ(*f.md->TblContactCli, "CLI_CIVILITE", 1);
    Clients::champ(*f.md->TblContactCli, "CLI_INTERLOCUTEUR", QStringLiteral("Paul Martin"));
    f.md->TblContactCli->Post();
    MessageSeam::clear();
    // The client, its four satellite rows and its contact in one transaction, the reads around
    // them in none of their own.
    const FbDriver::FbConnection& c = MdBaseFactDev->DbFactDev().Connection();
    // The counter is read after the contact's Post, so the difference covers EnregistrerClient
    // alone. One more means a single transaction; two would mean that part of the client could be
    // stored without the rest.
    const quint64 ecritures = c.readWriteTransactions();
    f.md->EnregistrerClient();
    EXPECT_EQ(c.readWriteTransactions(), ecritures + 1);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    entier("CL001", "Dupont et Fils");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CONTACT_CLIENT WHERE CLI_CODE = :C", "CL001"), 1);
    // The personal-services row is saved only while it is in use.
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLI_SAP WHERE CLI_CODE = :C", "CL001"), 0);
    // Back in browse with nothing pending, the dataset agrees with the database, so a later save
    // has nothing left over from this one to write.
    EXPECT_EQ(cli.State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(cli.UpdatesPending());
    // The list shows it through its joins.
    TFiltreClients dupont;
    dupont.raisoc = QStringLiteral("Dupont et Fils");
    f.md->FiltreClients(dupont);
    ASSERT_EQ(cli.RecordCount(), 1);
    EXPECT_EQ(Clients::texte(cli, "LIB_CIV"), "Particulier");
    EXPECT_EQ(Clients::texte(cli, "CLI_VILLE"), "LYON");
    EXPECT_EQ(cli.FieldByName("NB_DOC").AsInteger(), 0);
    // The filter has reloaded the list, so the satellites are opened again for its current client
    // before the billing address is read from them.
    f.md->OuvrirSatellites();
    EXPECT_EQ(Clients::texte(*f.md->TblCliAdrFact, "CLI_ADR1_FACT"), "12 rue Mercière");
    // Another order, the same current client.
    Clients::stocke(QStringLiteral("A0001"), QStringLiteral("Zèbre"));
    // With the flag true the names run in descending order: Zèbre (A0001) comes before Dupont et
    // Fils (CL001). The cursor still stays on CL001 after the reload, and only First() moves it to
    // A0001.
    f.md->FiltreClients(TousLesClients(), {TColonneTri::Raisoc, true});
    EXPECT_EQ(Clients::texte(cli, "CLI_CODE"), "CL001");
    cli.First();
    EXPECT_EQ(Clients::texte(cli, "CLI_CODE"), "A0001");
}

// A search keeps the current client when the list holds it; one that does not hold it is not
// read to its end to find that out.
TEST(MdClient, ASearchKeepsTheCurrentClientItHoldsAndReadsNoFurther) {
    Clients f;
    // One server-side block creates C00001 to C00700, named "Martin 1" to "Martin 700", each with
    // a head-office row. LPAD keeps the codes at one width, so I = 650 gives C00650. There must be
    // more rows than the search reads at first, or CanFetchMore could not remain true below.
    f.base.attach()->executeSql(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 700) DO BEGIN "
        "INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ADR_F, CLI_ADR_FACT, ACTIF) VALUES "
        "('C' || LPAD(:I, 5, '0'), 'SARL', 'Martin ' || :I, 0, 0, 'T'); "
        "INSERT INTO CLI_ADR_SIEGE (CLI_CODE, ADR_INCONNUE, ADR_FORCEE) VALUES "
        "('C' || LPAD(:I, 5, '0'), 'F', 'F'); I = I + 1; END END"));
    Clients::stocke(QStringLiteral("Z9999"), QStringLiteral("Zèbre"));
    TDataSet& cli = f.client();
    TFiltreClients martin;
    // Lower case on purpose: the search has to find "Martin 1" and the others without regard to
    // case, while "Zèbre" stays outside the result.
    martin.raisoc = QStringLiteral("martin");
    for (const char* courant : {"C00650", "Z9999"}) {
        // The full list is restored on each pass, because Z9999 is not in the result of the martin
        // search and could not be located there.
        f.md->FiltreClients(TousLesClients());
        ASSERT_TRUE(cli.Locate(QStringLiteral("CLI_CODE"), QString::fromLatin1(courant)));
        f.md->FiltreClients(martin);
        // C00650 is among the rows found and must stay current, even though it lies far down the
        // list. Z9999 is not, so the cursor falls on the first row found, C00001.
        const bool tenu = QString::fromLatin1(courant) != QLatin1String("Z9999");
        EXPECT_EQ(Clients::texte(cli, "CLI_CODE"),
                  tenu ? QString::fromLatin1(courant) : QStringLiteral("C00001"));
        if (!tenu) {
            // Rows are still waiting to be fetched, which shows that the search for Z9999 stopped
            // before the end of the 700 matches.
            EXPECT_TRUE(cli.CanFetchMore());
        }
    }
}

// The year is an integer field whose 0 stands for no year. Clearing the text gives 0, and 0 is
// displayed as empty text, so the user does not see a year "0"; an ordinary year such as 2019 is
// displayed as typed.
TEST(MdClient, YearOfCreationZeroIsEmptyText) {
    Clients f;
    f.nouveau();
    TField& annee = f.client().FieldByName("CLI_ANNEE_CREATION");
    annee.SetText(QString());
    EXPECT_EQ(annee.AsInteger(), 0);
    EXPECT_EQ(annee.DisplayText(), "");
    annee.SetText(QStringLiteral("2019"));
    EXPECT_EQ(annee.DisplayText(), "2019");
}

TEST(MdClient, ManualCodeAskedAndCancelled) {
    Clients f;
    ParamGene->SetSaiManCliCode(true);
    QStringList demandes;
    QString reponse = QStringLiteral("DUR01");
    // The handler captures reponse by reference, so clearing that variable later changes the
    // answer given to the next insert without installing a new handler. Each call also records the
    // proposal and the length it was given.
    f.md->SaisieCodeClient = [&](const QString& proposition, int longueur) {
        demandes << proposition + QLatin1Char('/') + QString::number(longueur);
        return reponse;
    };
    f.nouveau();
    // The handler is asked once, with the bare prefix "CL" as the proposal and 5 as the length. No
    // number is drawn in this mode, unlike the CL001 of an automatic code.
    EXPECT_EQ(demandes, QStringList{QStringLiteral("CL/5")});
    EXPECT_EQ(Clients::texte(f.client(), "CLI_CODE"), "DUR01");
    // The first client is abandoned so that the next Insert starts a new row and asks for a code
    // again.
    f.md->AnnulerClient();
    reponse.clear();
    // An empty answer counts as a cancellation: Insert aborts and the dataset is back in browse,
    // with no row left half created.
    EXPECT_THROW(f.client().Insert(), EAbort);
    EXPECT_EQ(f.client().State(), TDataSetState::dsBrowse);
}

// The head office's lines show at once in the rows that follow it, not in an address of its own.
TEST(MdClient, HeadOfficeCopiedIntoFollowingRows) {
    Clients f;
    f.nouveau();
    // CLI_ADR_FACT is here a field of the client row, not the table of that name; 1 gives the
    // billing address its own content. It is set before the head office is typed, so VILLEURBANNE
    // survives, while the other address, whose flag was left alone, takes over "LYON 1ER" and "BP
    // 12".
    Clients::champ(f.client(), "CLI_ADR_FACT", 1);
    Clients::champ(*f.md->TblCliAdrFact, "CLI_VILLE_FACT", QStringLiteral("VILLEURBANNE"));
    Clients::champ(*f.md->TblCliAdrSiege, "CLI_VILLE", QStringLiteral("LYON 1ER"));
    Clients::champ(*f.md->TblCliAdrSiege, "CLI_BP", QStringLiteral("BP 12"));
    EXPECT_EQ(Clients::texte(*f.md->TblCliAdr, "CLI_VILLE"), "LYON 1ER");
    EXPECT_EQ(Clients::texte(*f.md->TblCliAdr, "CLI_BP"), "BP 12");
    EXPECT_EQ(Clients::texte(*f.md->TblCliAdrFact, "CLI_VILLE_FACT"), "VILLEURBANNE");
}

// A change of a satellite row puts the client in edit, so that the card's final post saves it.
TEST(MdClient, SatelliteChangeSavesWithTheClient) {
    Clients f;
    Clients::stocke(QStringLiteral("X0001"), QStringLiteral("Martin"));
    f.client().Close();
    f.client().Open();
    ASSERT_TRUE(f.client().Locate("CLI_CODE", "X0001"));
    f.md->OuvrirSatellites();
    // Only the phone row is touched, yet the client itself moves to dsEdit. That state is what
    // marks the client as having something to save.
    f.md->TblCliTel->Edit();
    EXPECT_EQ(f.client().State(), TDataSetState::dsEdit);
    Clients::champ(*f.md->TblCliTel, "CLI_TEL_FIXE", QStringLiteral("478000000"));
    // The note is written with the client too.
    f.md->TblSuiviNote->Insert();
    Clients::champ(*f.md->TblSuiviNote, "CLI_NOTE_DATE_CREAT",
                   QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));
    Clients::champ(*f.md->TblSuiviNote, "CLI_COMMENTAIRE", QStringLiteral("<p>Rappeler lundi</p>"));
    f.md->TblSuiviNote->Post();
    // The note's Post keeps it in its dataset only: the table still holds no row.
    // EnregistrerClient is what writes it, along with the phone number.
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLI_NOTES WHERE CLI_CODE = :C", "X0001"), 0);
    f.md->EnregistrerClient();
    EXPECT_EQ(ValeurSql("SELECT CLI_TEL_FIXE FROM CLI_TEL WHERE CLI_CODE = 'X0001'").toString(), "478000000");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLI_NOTES WHERE CLI_CODE = :C", "X0001"), 1);
    EXPECT_EQ(f.client().State(), TDataSetState::dsBrowse);

    // A follow-up is written at once, in its own transaction, its number given by the database.
    f.md->TblSuiviCli->Insert();
    Clients::champ(*f.md->TblSuiviCli, "CLI_RESUME", QStringLiteral("Appel"));
    Clients::champ(*f.md->TblSuiviCli, "CLI_TYPE_SUIVI", 1);
    Clients::champ(*f.md->TblSuiviCli, "STATUS", 0);
    f.md->TblSuiviCli->Post();
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLI_SUIV WHERE CLI_CODE = :C AND CLI_RESUME = 'Appel'", "X0001"),
              1);
    EXPECT_EQ(f.client().State(), TDataSetState::dsBrowse);
}

// The save is one transaction: a refused last write (the client row) writes none of the rows
// before it and keeps everything typed; corrected, the same save writes all.
TEST(MdClient, FailingLastWriteWritesNothingThenCorrectedWritesAll) {
    Clients f;
    // The trigger refuses an insert into CLIENT only for the name "Refusé". The rows that go
    // before it in the save are accepted, so their absence afterwards proves a rollback, and
    // changing the name is enough to let the second save through.
    ExecuterSql(
        "CREATE TRIGGER TST_CLIENT_REFUS FOR CLIENT BEFORE INSERT AS BEGIN "
        "IF (NEW.CLI_RAISOC = 'Refusé') THEN EXCEPTION SUPPRESSION_IMPOSSIBLE 'Raison sociale refusée'; END");
    // The snapshot is taken after the trigger is created and before the client is started, so an
    // equal result after the failed save means that nothing of this client reached the tables.
    const QString avant = Clients::tables();
    f.nouveau(QStringLiteral("Refusé"));
    f.md->TblContactCli->Insert();
    Clients::champ(*f.md->TblContactCli, "CLI_CIVILITE", 2);
    Clients::champ(*f.md->TblContactCli, "CLI_INTERLOCUTEUR", QStringLiteral("Anne Roux"));
    f.md->TblContactCli->Post();
    MessageSeam::clear();
    EXPECT_THROW(f.md->EnregistrerClient(), EAbort);
    EXPECT_EQ(Clients::tables(), avant);
    ASSERT_FALSE(MessageSeam::shown().isEmpty());
    EXPECT_TRUE(MessageSeam::shown().last().text.contains("Raison sociale refusée"));
    // The client is still open for editing under CL001, with its contact present and its head
    // office still pending. The second save depends on this: it gets a corrected name and nothing
    // else is typed again.
    EXPECT_EQ(f.client().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Clients::texte(f.client(), "CLI_CODE"), "CL001");
    EXPECT_EQ(f.md->TblContactCli->RecordCount(), 1);
    EXPECT_TRUE(f.md->TblCliAdrSiege->UpdatesPending());

    Clients::champ(f.client(), "CLI_RAISOC", QStringLiteral("Accepté"));
    f.md->EnregistrerClient();
    entier("CL001", "Accepté");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CONTACT_CLIENT WHERE CLI_CODE = :C", "CL001"), 1);
}

// Two workstations create a client at one moment: the code drawn here is taken meanwhile there,
// committed or not yet; this client is saved whole under the next free code and the user told.
TEST(MdClient, DrawnCodeTakenOnAnotherWorkstation) {
    // Both orders are run because the conflict looks different in each: with a committed rival,
    // CL001 is a visible row, while with an open one it is held by a transaction that has not
    // ended yet.
    for (const bool commitAvant : {false, true}) {
        SCOPED_TRACE(commitAvant ? "other client committed" : "other client not yet committed");
        Clients f;
        // CL001 is drawn here, before the other connection starts, so the code was free when it
        // was given and is lost only afterwards.
        f.nouveau(QStringLiteral("Ici"));
        ASSERT_EQ(Clients::texte(f.client(), "CLI_CODE"), "CL001");
        DbPeer autre(f.base.path());
        ASSERT_EQ(autre.run("BEGIN").left(2), "OK");
        ASSERT_EQ(autre
                      .run("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, ACTIF) "
                           "VALUES ('CL001', 'SARL', 'Là-bas', 'T')")
                      .left(2),
                  "OK");
        ASSERT_EQ(
            autre
                .run("INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_CP, CLI_VILLE, ADR_INCONNUE, ADR_FORCEE) "
                     "VALUES ('CL001', '69002', 'LYON', 'F', 'F')")
                .left(2),
            "OK");
        // These replies are not checked here; entier("CL001") at the end counts the rows and fails
        // if one of them was not stored.
        for (const char* table : {"CLI_ADR", "CLI_ADR_FACT", "CLI_TEL"})
            autre.run(
                QStringLiteral("INSERT INTO %1 (CLI_CODE) VALUES ('CL001')").arg(QString::fromLatin1(table)));
        if (commitAvant) {
            ASSERT_EQ(autre.run("COMMIT").left(2), "OK");
        }
        MessageSeam::clear();
        f.md->EnregistrerClient();
        // In this pass the save has already returned while the other transaction was open, so it
        // did not wait for that transaction to end. The late commit must still succeed, and both
        // clients are then checked.
        if (!commitAvant) {
            ASSERT_EQ(autre.run("COMMIT").left(2), "OK");
        }
        ASSERT_EQ(MessageSeam::shown().size(), 1);
        EXPECT_EQ(MessageSeam::shown()[0].text,
                  "Le code client CL001 a été attribué entre-temps sur un autre poste, "
                  "ce client est enregistré sous le code CL002");
        EXPECT_EQ(Clients::texte(f.client(), "CLI_CODE"), "CL002");
        // Both clients must be complete: the rival keeps its own name and rows under CL001, and
        // all four satellite rows of this one have followed it to CL002.
        entier("CL001", "Là-bas");
        entier("CL002", "Ici");
    }
}

// A code typed by hand is the user's: taken meanwhile, it is refused and nothing is written.
TEST(MdClient, TypedCodeTakenIsRefused) {
    Clients f;
    ParamGene->SetSaiManCliCode(true);
    f.md->SaisieCodeClient = [](const QString&, int) { return QStringLiteral("DUR01"); };
    f.nouveau(QStringLiteral("Ici"));
    // Stored after nouveau(), so DUR01 was still free when it was typed and the clash appears only
    // at the save. The snapshot comes next, so that this row belongs to the expected state.
    Clients::stocke(QStringLiteral("DUR01"), QStringLiteral("Là-bas"));
    const QString avant = Clients::tables();
    MessageSeam::clear();
    EXPECT_THROW(f.md->EnregistrerClient(), EAbort);
    EXPECT_EQ(Clients::tables(), avant);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_TRUE(MessageSeam::shown()[0].text.startsWith(
        "La création de l'enregistrement suivant a échoué car le code saisi existe déjà"));
    // The typed code and name remain in the dataset after the refusal. No other code is put in
    // their place, in contrast to a drawn code, which moves on to the next free one.
    EXPECT_EQ(Clients::texte(f.client(), "CLI_CODE"), "DUR01");
    EXPECT_EQ(Clients::texte(f.client(), "CLI_RAISOC"), "Ici");
}

// Anything that holds money or documents for the client keeps it, and the list with it.
TEST(MdClient, DeletionRefusedWhileDocumentsOrReceiptsNameTheClient) {
    struct Cas {
        const char* nom;
        const char* sql;
    };
    // Each entry ties X0001 to a single kind of record, and each runs in a new fixture, so a
    // refusal can come only from that record. The waiting payment names its client in RC_CLI_CODE
    // and has "TEMPO" for document number, so it blocks the deletion without any invoice.
    const Cas cas[] = {
        {"invoice", "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE) VALUES ('FA-1', 'FA', 'X0001', "
                    "'2025-01-10')"},
        {"deposit invoice", "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_DATE_ACT) VALUES ('AC-1', 'X0001', "
                            "'2025-01-10')"},
        {"waiting payment",
         "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, DF_NUM, RC_MONTANT) "
         "VALUES (1, 1, 0, 'X0001', 'TEMPO', 50)"},
        {"contract", "INSERT INTO CONTRATS (DF_NUM_CO, CLI_CODE) VALUES ('CO-1', 'X0001')"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Clients f;
        Clients::stocke(QStringLiteral("X0001"), QStringLiteral("Martin"));
        ExecuterSql(QString::fromUtf8(c.sql));
        f.client().Close();
        f.client().Open();
        ASSERT_TRUE(f.client().Locate("CLI_CODE", "X0001"));
        const QString avant = Clients::tables();
        MessageSeam::clear();
        EXPECT_FALSE(f.md->SupprimerClient());
        EXPECT_EQ(Clients::tables(), avant);
        ASSERT_EQ(MessageSeam::shown().size(), 1);
        EXPECT_EQ(MessageSeam::shown()[0].text,
                  "Ce client est utilisé dans une ou plusieurs factures,<B> Suppression Impossible</B>");
        // The procedure refuses on its own too.
        EXPECT_ANY_THROW(ExecuterSql("EXECUTE PROCEDURE SUPP_CLIENT('X0001')"));
        EXPECT_EQ(Clients::tables(), avant);
    }
}

TEST(MdClient, DeletionOfAnUnusedClient) {
    Clients f;
    Clients::stocke(QStringLiteral("X0001"), QStringLiteral("Martin"));
    Clients::stocke(QStringLiteral("X0002"), QStringLiteral("Petit"));
    f.client().Close();
    f.client().Open();
    ASSERT_TRUE(f.client().Locate("CLI_CODE", "X0001"));
    // With this parameter on, the deletion asks first. The answer has to be queued before
    // SupprimerClient is called, since the question is put and answered within that call.
    ParamGene->SetOpeConfSupp(true);
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    // The result is false when the user declines as well as when the client is in use; true means
    // that the client is gone.
    EXPECT_FALSE(f.md->SupprimerClient());
    EXPECT_EQ(MessageSeam::shown()[0].text, "Confirmez-vous la suppression de ce client ?");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLIENT WHERE CLI_CODE = :C", "X0001"), 1);
    MessageSeam::queueAnswer(true);
    EXPECT_TRUE(f.md->SupprimerClient());
    for (const char* table : {"CLIENT", "CLI_ADR_SIEGE", "CLI_ADR", "CLI_ADR_FACT", "CLI_TEL"})
        EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CLI_CODE = 'X0001'")
                                .arg(QString::fromLatin1(table)))
                      .toInt(),
                  0)
            << table;
    // The list moves on to the client that remains, so the module still has a current row after
    // the deletion.
    EXPECT_EQ(Clients::texte(f.client(), "CLI_CODE"), "X0002");
}

TEST(MdClient, ChangeOfClientCode) {
    Clients f;
    Clients::stocke(QStringLiteral("X0001"), QStringLiteral("Martin"));
    Clients::stocke(QStringLiteral("X0002"), QStringLiteral("Petit"));
    // The invoice makes X0001 a client in use. That forbids deleting it but not renaming it: the
    // document has to follow to the new code.
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE) VALUES ('FA-1', 'FA', 'X0001', "
                "'2025-01-10')");
    MessageSeam::clear();
    for (const auto& [saisi, message] :
         {std::pair{"  ", "Le nouveau code client est <B> obigatoire </B>, veuillez vérifier votre saisie"},
          std::pair{"X0002",
                    "Le numéro du code client que vous avez saisi existe déjà, veuillez vérifier votre "
                    "saisie"}}) {
        // A refusal comes back as a filled Controle carrying its message and is not shown here:
        // after both refusals and the success, MessageSeam holds one message, that of the success.
        // Two spaces count as no code at all.
        const Controle echec =
            f.md->ValiderNouveauCodeClient(QStringLiteral("X0001"), QString::fromUtf8(saisi));
        ASSERT_TRUE(echec);
        EXPECT_EQ(echec->messages, QStringList{QString::fromUtf8(message)});
    }
    // An empty result means that the change was accepted and carried out, so EXPECT_FALSE is the
    // success case.
    EXPECT_FALSE(f.md->ValiderNouveauCodeClient(QStringLiteral("X0001"), QStringLiteral("Y0001")));
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Le code client X0001 a été remplacé par le code Y0001");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLI_ADR_SIEGE WHERE CLI_CODE = :C", "Y0001"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE CLI_CODE = :C", "Y0001"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLIENT WHERE CLI_CODE = :C", "X0001"), 0);
}

// The personal-services row: saved only while in use, its flag read again from each client's row,
// a registered client's row never removed, the companion's status columns never written.
TEST(MdClient, PersonalServicesRow) {
    Clients f;
    Clients::stocke(QStringLiteral("X0001"), QStringLiteral("Martin"));
    Clients::stocke(QStringLiteral("X0002"), QStringLiteral("Petit"));
    // X0001 has an ID_CLIENT_URSSAF and X0002 has none. That difference decides what RetirerCliSAP
    // leads to: the first row is kept and switched off, the second is removed.
    ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ACTIF, ID_CLIENT_URSSAF, NOMUSAGE, STATUT_DP) "
                "VALUES ('X0001', 'T', 'URS-42', 'Martin', 'OK')");
    ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ACTIF, NOMUSAGE) VALUES ('X0002', 'T', 'Petit')");
    f.client().Close();
    f.client().Open();
    ASSERT_TRUE(f.client().Locate("CLI_CODE", "X0001"));
    f.md->OuvrirSatellites();
    EXPECT_TRUE(f.md->CliSapActif());

    // A registered client's row cannot be deleted, even directly.
    EXPECT_THROW(f.md->TblcliSAP->Delete(), EAbort);
    EXPECT_EQ(f.md->TblcliSAP->RecordCount(), 1);

    // The companion writes its status meanwhile; the card's save keeps it.
    ExecuterSql("UPDATE CLI_SAP SET STATUT_DP = 'KO' WHERE CLI_CODE = 'X0001'");
    f.md->RetirerCliSAP();
    f.client().Post();
    // The three columns are joined to be checked at once: "F" for the flag switched off, "KO" for
    // the companion's status, "URS-42" for the identifier kept.
    EXPECT_EQ(ValeurSql("SELECT ACTIF || STATUT_DP || ID_CLIENT_URSSAF FROM CLI_SAP WHERE CLI_CODE = 'X0001'")
                  .toString(),
              "FKOURS-42");

    f.client().Next();
    ASSERT_EQ(Clients::texte(f.client(), "CLI_CODE"), "X0002");
    f.md->OuvrirSatellites();
    EXPECT_TRUE(f.md->CliSapActif());
    f.md->RetirerCliSAP();
    f.client().Post();
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLI_SAP WHERE CLI_CODE = :C", "X0002"), 0);
    EXPECT_EQ(f.md->TblcliSAP->RecordCount(), 0);

    // Moving to a client without a row in use resets the flag.
    f.md->SetCliSapActif(true);
    f.client().First();
    EXPECT_FALSE(f.md->CliSapActif()); // X0001 is switched off now
}

} // namespace

namespace {

// The birth country and commune typed on the personal-services page, looked up in the INSEE
// references.
struct Naissance : Clients {
    TDataSet& sap() const { return *md->TblcliSAP; }
    // Starts a client so that its personal-services row can be written, then drops the messages so
    // far, so that each test counts only its own.
    Naissance() {
        nouveau();
        MessageSeam::clear();
    }
};

TEST(MdClientNaissance, CountryNeedsACommuneOnlyForFrance) {
    Naissance f;
    // Empty, blank and unknown names all count as needing no commune; of these five, only FRANCE
    // asks for one.
    for (const auto& [libelle, sansCommune] :
         {std::pair{"", true}, std::pair{"  ", true}, std::pair{"FRANCE", false},
          std::pair{"ALLEMAGNE", true}, std::pair{"NARNIA", true}})
        EXPECT_EQ(f.md->PaysSansCommune(QString::fromLatin1(libelle)), sansCommune) << libelle;

    // A commune code is set first to show that it goes away when a country without communes is
    // chosen.
    Clients::champ(f.sap(), "CODECOMMUNENAISSANCE", QStringLiteral("123"));
    Clients::champ(f.sap(), "LIBPAYSNAISSANCE", QStringLiteral("ALLEMAGNE"));
    EXPECT_EQ(Clients::texte(f.sap(), "CODEPAYSNAISSANCE"), "99109");
    EXPECT_EQ(Clients::texte(f.sap(), "CODECOMMUNENAISSANCE"), "");
    EXPECT_EQ(f.carte.communeActive, QList<bool>{false});

    Clients::champ(f.sap(), "LIBPAYSNAISSANCE", QStringLiteral("FRANCE"));
    EXPECT_EQ(Clients::texte(f.sap(), "CODEPAYSNAISSANCE"), "99100");
    // The list keeps each call in order: off for ALLEMAGNE, then on for FRANCE. Returning to
    // France also moves the focus to the commune, ready to be typed.
    EXPECT_EQ(f.carte.communeActive, (QList<bool>{false, true}));
    EXPECT_EQ(f.carte.places.last(), "/EdSAPCommuneNaiss");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());

    // An unknown country does not abort the entry: the message is shown, the name is emptied and
    // the code stands at 99100, the value a new row starts with.
    Clients::champ(f.sap(), "LIBPAYSNAISSANCE", QStringLiteral("NARNIA"));
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text,
              "Le pays saisi n'existe pas dans le référentiel INSEE, veuillez vérifier "
              "votre saisie ou cliquer sur le bouton aide");
    EXPECT_EQ(Clients::texte(f.sap(), "LIBPAYSNAISSANCE"), "");
    EXPECT_EQ(Clients::texte(f.sap(), "CODEPAYSNAISSANCE"), "99100");

    // A second ALLEMAGNE under another code makes the name that gave 99109 above ambiguous. This
    // time the entry aborts and the focus goes to the country field.
    ExecuterSql(
        "INSERT INTO SAP_PAYS_INSEE (COG, LIB_COG, SAISIE_COMMUNE) VALUES ('99998', 'ALLEMAGNE', 'F')");
    MessageSeam::clear();
    EXPECT_THROW(Clients::champ(f.sap(), "LIBPAYSNAISSANCE", QStringLiteral("ALLEMAGNE")), EAbort);
    EXPECT_EQ(MessageSeam::shown()[0].text,
              "Plusieurs pays suite à votre saisie ont été trouvés, veuillez affiner votre saisie");
    EXPECT_EQ(f.carte.places.last(), "AdvCliSAP/EdSAPPaysNaiss");
}

TEST(MdClientNaissance, CommuneFoundAmbiguousOrUnknown) {
    Naissance f;
    // The name holds an apostrophe and an accent, and both must get through the look-up. One name
    // fills two fields: commune 001 and department 01.
    Clients::champ(f.sap(), "LIBELLECOMMUNENAISSANCE", QStringLiteral("L'ABERGEMENT-CLÉMENCIAT"));
    EXPECT_EQ(Clients::texte(f.sap(), "CODECOMMUNENAISSANCE"), "001");
    EXPECT_EQ(Clients::texte(f.sap(), "DEPARTEMENTNAISSANCE"), "01");

    EXPECT_THROW(Clients::champ(f.sap(), "LIBELLECOMMUNENAISSANCE", QStringLiteral("NULLEPART")), EAbort);
    EXPECT_EQ(MessageSeam::shown().last().text,
              "La commune saisie n'existe pas dans le référentiel INSEE, veuillez "
              "vérifier votre saisie ou cliquer sur le bouton aide");
    // The codes 001 and 01 found just before must go as well, or the row would keep the codes of a
    // commune whose name is no longer there.
    for (const char* col : {"LIBELLECOMMUNENAISSANCE", "CODECOMMUNENAISSANCE", "DEPARTEMENTNAISSANCE"})
        EXPECT_EQ(Clients::texte(f.sap(), col), "") << col;
    EXPECT_EQ(f.carte.places.last(), "AdvCliSAP/EdSAPCommuneNaiss");

    // Two communes of that name: refused while typed, accepted once the look-up chose the code.
    MessageSeam::clear();
    EXPECT_THROW(Clients::champ(f.sap(), "LIBELLECOMMUNENAISSANCE", QStringLiteral("GRANDCOURT")), EAbort);
    EXPECT_EQ(MessageSeam::shown().last().text,
              "Plusieurs communes suite à votre saisie ont été trouvées, veuillez "
              "affiner votre saisie via le bouton ?");
    // Setting the code plays the part of the look-up window. With 384 already in the row, the same
    // name that was refused above is accepted, and the code is left as chosen.
    Clients::champ(f.sap(), "CODECOMMUNENAISSANCE", QStringLiteral("384"));
    MessageSeam::clear();
    Clients::champ(f.sap(), "LIBELLECOMMUNENAISSANCE", QStringLiteral("GRANDCOURT"));
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(Clients::texte(f.sap(), "CODECOMMUNENAISSANCE"), "384");
}

} // namespace
