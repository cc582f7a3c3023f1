// The customer-relation modules on a real database: the entry checks of types, follow-ups,
// contacts, notes and tasks (text and focus), the task's finished flag and status, one note per
// client (from the notes list and from the client's module) and two tasks' numbers with another
// process at work, the origins and prospects with their detail and workbook, the loyalty lists,
// forcing and workbooks.
#include "ClientFixture.h"

#include "clients/core/ListeClients.h"
#include "clients/core/MContactClient.h"
#include "clients/core/MFidClient.h"
#include "clients/core/MNote.h"
#include "clients/core/MOrigineProspect.h"
#include "clients/core/MTodoList.h"
#include "clients/core/MTypeSuivi.h"
#include "platform/data/ClientDataSet.h"
#include "platform/office/Workbook.h"
#include "settings/objects/TChemins.h"
#include "support/DbPeer.h"
#include "support/MessageSeamHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

// Gives an empty text when the file cannot be opened, so a missing log makes the caller's
// contains() checks fail.
QString lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What a check said and where it sent the user.
struct Attendu {
    const char* message; // a part of the only message
    // The name of the box that must get the focus, compared whole, unlike the message.
    const char* controle;
};

// The ASSERT lines leave this helper only: after a failure here the calling test goes on with its
// next step. They come first because the later lines read through the optional and take the first
// message. Exactly one message is required, so a check that piled up several refusals would fail
// even if the expected one came first.
void verifier(const Controle& c, const Attendu& a) {
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->messages.size(), 1);
    EXPECT_TRUE(c->messages.front().contains(QString::fromUtf8(a.message)))
        << c->messages.front().toStdString();
    EXPECT_EQ(c->controle, QString::fromLatin1(a.controle));
}

void champ(TDataSet& ds, const char* nom, const QVariant& v) {
    ds.FieldByName(QString::fromLatin1(nom)).SetValue(v);
}

} // namespace

TEST(RelationsClients, EntryChecks_EachRefusalItsTextAndItsBox) {
    Clients f;
    Clients::stocke(QStringLiteral("CL001"), QStringLiteral("Dupont"));

    // follow-up types
    TMdTypeSuivi types;
    types.Ouvrir();
    types.Tbl->Append();
    verifier(types.Controler(*types.Tbl), {"Le champ \"<B>", "EdSuivi"});
    // "Visite" is refused though the test has not written it: the table already holds that type
    // when it is opened.
    champ(*types.Tbl, "SUIVI", QStringLiteral("Visite"));
    verifier(types.Controler(*types.Tbl),
             {"Le code saisi existe déjà, veuillez vérifier votre saisie", "EdSuivi"});
    // The duplicate rule looks at the whole text, so a type that merely begins like an existing
    // one is accepted.
    champ(*types.Tbl, "SUIVI", QStringLiteral("Visite sur site"));
    EXPECT_FALSE(types.Controler(*types.Tbl));
    types.Tbl->Cancel();

    // follow-ups, in their order: summary, type, status; the comment is free
    f.md->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("CL001"));
    // OuvrirSuivis takes no client code, hence the Locate on TblClient just before it.
    f.md->OuvrirSuivis();
    TDataSet& s = *f.md->TblSuiviCli;
    s.Insert();
    // Summary, type and status are all wrong at the start. Each correction below then uncovers the
    // next refusal, which is what proves the order of the checks.
    champ(s, "CLI_TYPE_SUIVI", 0);
    champ(s, "STATUS", QVariant());
    verifier(f.md->ControleSuivi(), {"Résumé", "EdResume"});
    champ(s, "CLI_RESUME", QStringLiteral("Appel du lundi"));
    verifier(f.md->ControleSuivi(), {"Type Suivi", "CbTypeSuivi"});
    champ(s, "CLI_TYPE_SUIVI", 1);
    verifier(f.md->ControleSuivi(), {"Statut", "CbStatut"});
    // Zero is a real status while null is a missing one, so a check written as "not zero" would
    // wrongly refuse this row. For the type it is the reverse: 0 is refused above and 1 accepted.
    champ(s, "STATUS", 0);
    EXPECT_FALSE(f.md->ControleSuivi());
    s.Cancel();

    // a contact of the contact list needs its client before the card's own checks
    TMDContactClient contacts;
    contacts.Filtrer({});
    contacts.TblContactCli->Insert();
    // No client code has been set on the inserted row, so this refusal comes before anything is
    // said of the contact's own fields.
    verifier(contacts.ControleContact(), {"La sélection d'un <B>client</B> est obligatoire", "BtnSelClient"});
    champ(*contacts.TblContactCli, "CLI_CODE", QStringLiteral("CL001"));
    champ(*contacts.TblContactCli, "CLI_CIVILITE", -1);
    // Asserted before the result is read through on the next line. Only the box is compared: the
    // civility of -1 stands for no choice made.
    ASSERT_TRUE(contacts.ControleContact());
    EXPECT_EQ(contacts.ControleContact()->controle, "RgCivilite");
    contacts.TblContactCli->Cancel();

    // a note's reminder needs its due date
    TMdNote notes;
    notes.Filtrer();
    ASSERT_TRUE(notes.CreerNote(QStringLiteral("CL001"), QStringLiteral("Dupont")));
    // The due date is demanded once the reminder flag is "T"; filling it in is enough for the note
    // to pass.
    champ(*notes.TblSuiviNote, "CLI_NOTE_RAPPEL", QStringLiteral("T"));
    verifier(ControleNote(*notes.TblSuiviNote),
             {"La date d'échéance du rappel est obligatoire", "EdDateEcheance"});
    champ(*notes.TblSuiviNote, "CLI_NOTE_DATE_ECHEANCE", QDateTime(QDate(2024, 3, 20), QTime()));
    EXPECT_FALSE(ControleNote(*notes.TblSuiviNote));
    notes.TblSuiviNote->Cancel();
}

TEST(RelationsClients, TaskChecks_InTheirOrderDatesComparedByDay) {
    Clients f;
    // The clock stands still at 16:30 on 15 March, which gives the tasks created below a known
    // creation time.
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 15), QTime(16, 30), Qt::UTC)};
    TMdTodoList md;
    md.Ouvrir();
    // "matin" is eight and a half hours before the frozen clock but on the same day, "veille" is
    // on the day before. A comparison that included the time would refuse both; a comparison by
    // day refuses only "veille".
    const QDateTime matin(QDate(2024, 3, 15), QTime(8, 0), Qt::UTC),
        veille(QDate(2024, 3, 14), QTime(23, 0), Qt::UTC);
    const struct Cas {
        const char* nom;
        // Fills the new row just far enough to pass the earlier checks and stop at the one being
        // tested, so the sequence of cases also fixes the order of the checks.
        std::function<void(TDataSet&)> saisir;
        Attendu attendu; // message empty: accepted
    } cas[] = {
        {"no due date", [](TDataSet&) {}, {"<B>La date d'échéance</B> est obligatoire", "EdDateEcheance"}},
        {"due the day before",
         [&](TDataSet& t) { champ(t, "DATE_ECHEANCE", veille); },
         {"La date d'échéance doit être postérieure à la date de création", "EdDateEcheance"}},
        {"no subject", [&](TDataSet& t) { champ(t, "DATE_ECHEANCE", matin); }, {"Le champ", "EdSujet"}},
        {"no detail",
         [&](TDataSet& t) {
             champ(t, "DATE_ECHEANCE", matin);
             champ(t, "SUJET", QStringLiteral("Relance"));
         },
         {"Le champ", "EdDetail"}},
        {"finished but not its status",
         [&](TDataSet& t) {
             // STATUS is not touched here, so the row keeps the status a new task is given, which
             // is not kStatutTermine.
             champ(t, "DATE_ECHEANCE", matin);
             champ(t, "SUJET", QStringLiteral("Relance"));
             champ(t, "LIB_NOTE", QStringLiteral("Appeler"));
             champ(t, "TERMINEE", QStringLiteral("T"));
         },
         {"Le status doit être égal à \"Terminé\"", "CbStatut"}},
        {"finished without end date",
         [&](TDataSet& t) {
             champ(t, "DATE_ECHEANCE", matin);
             champ(t, "SUJET", QStringLiteral("Relance"));
             champ(t, "LIB_NOTE", QStringLiteral("Appeler"));
             champ(t, "TERMINEE", QStringLiteral("T"));
             // Flag and status now agree, which lets the check reach the end date, still empty.
             champ(t, "STATUS", kStatutTermine);
         },
         {"La date de fin est obligatoire", "EdDateFin"}},
        {"ended the day before",
         [&](TDataSet& t) {
             champ(t, "DATE_ECHEANCE", matin);
             champ(t, "SUJET", QStringLiteral("Relance"));
             champ(t, "LIB_NOTE", QStringLiteral("Appeler"));
             champ(t, "TERMINEE", QStringLiteral("T"));
             champ(t, "STATUS", kStatutTermine);
             // The due date stays valid at "matin", so the refusal can come only from the end
             // date.
             champ(t, "DATE_FIN", veille);
         },
         {"La date de fin doit être postérieure à la date de création", "EdDateFin"}},
        // due and ended in the morning of the afternoon it is made: the same day
        {"due and ended the same day",
         [&](TDataSet& t) {
             champ(t, "DATE_ECHEANCE", matin);
             champ(t, "SUJET", QStringLiteral("Relance"));
             champ(t, "LIB_NOTE", QStringLiteral("Appeler"));
             champ(t, "TERMINEE", QStringLiteral("T"));
             champ(t, "STATUS", kStatutTermine);
             champ(t, "DATE_FIN", matin);
         },
         {"", ""}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts from a new row with its own default values.
        md.QrNotes->Append();
        c.saisir(*md.QrNotes);
        const Controle r = md.Controler(*md.QrNotes);
        // Tests the first character: an empty message marks the case where the entry must be
        // accepted.
        if (*c.attendu.message)
            verifier(r, c.attendu);
        else
            EXPECT_FALSE(r);
        // Drops the row, so no case leaves values for the next one or writes a task to the
        // database.
        md.QrNotes->Cancel();
    }
}

TEST(RelationsClients, TaskFinishedFlagAndStatusFollowEachOther) {
    Clients f;
    TMdTodoList md;
    md.Ouvrir();
    const struct Cas {
        const char* nom;
        // State of the row before the action. Flag and status need not agree: "unticked from
        // deferred" starts from status 1 with the flag set, to show that unticking moves the
        // status back to 2 only when it was 3.
        int statut;
        bool terminee;
        std::function<void()> action;
        int statutApres;
        const char* termineeApres;
        // Whether DATE_FIN must still hold a value afterwards. It survives while the task ends up
        // finished and is emptied once it is not.
        bool finGardee;
    } cas[] = {
        {"ticked", 0, false, [&] { md.CocherTerminee(true); }, 3, "T", true},
        {"unticked from finished", 3, true, [&] { md.CocherTerminee(false); }, 2, "F", false},
        {"unticked from deferred", 1, true, [&] { md.CocherTerminee(false); }, 1, "F", false},
        {"status finished", 2, false, [&] { md.ChoisirStatut(3); }, 3, "T", true},
        {"status deferred", 3, true, [&] { md.ChoisirStatut(1); }, 1, "F", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        md.QrNotes->Append();
        // Written straight to the fields, not through CocherTerminee or ChoisirStatut, so that the
        // starting state is exactly the one in the table.
        champ(*md.QrNotes, "STATUS", c.statut);
        champ(*md.QrNotes, "TERMINEE", c.terminee ? QStringLiteral("T") : QStringLiteral("F"));
        // The end date is filled in for every case; finding it null after the action therefore
        // proves that the action emptied it.
        champ(*md.QrNotes, "DATE_FIN", QDateTime(QDate(2024, 3, 15), QTime()));
        c.action();
        EXPECT_EQ(md.QrNotes->FieldByName(QStringLiteral("STATUS")).AsInteger(), c.statutApres);
        EXPECT_EQ(Clients::texte(*md.QrNotes, "TERMINEE"), c.termineeApres);
        EXPECT_EQ(!md.QrNotes->FieldByName(QStringLiteral("DATE_FIN")).IsNull(), c.finGardee);
        md.QrNotes->Cancel();
    }
    // Numbers are padded with zeros to seven characters, which lets the text column ID sort in
    // numeric order.
    EXPECT_EQ(NumeroTache(42), "0000042");
}

TEST(RelationsClients, TwoProcesses_TwoTasksTwoNumbers) {
    Clients f;
    TMdTodoList md;
    md.Ouvrir();
    md.QrNotes->Append();
    // The number is already shown when the row is appended, before anything is stored, so it is a
    // proposal that another workstation can still take.
    ASSERT_EQ(Clients::texte(*md.QrNotes, "ID"), "0000001");
    {
        // another workstation writes its task meanwhile under the number shown here
        DbPeer b(f.base.path());
        // Only the first two characters of the peer's answer are compared. The assertion matters:
        // if this insert failed, there would be no clash and the test would prove nothing.
        ASSERT_EQ(
            b.run("INSERT INTO NOTES (ID, SUJET, LIB_NOTE, DATE_CREATION, DATE_ECHEANCE, TERMINEE, STATUS, "
                  "PRIORITE) VALUES ('0000001', 'Autre', 'Poste B', CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, "
                  "'F', "
                  "0, 2)")
                .left(2),
            "OK");
    }
    // A date this far ahead keeps the due date later than the creation date whatever the clock
    // says.
    champ(*md.QrNotes, "DATE_ECHEANCE", QDateTime(QDate(2099, 1, 1), QTime()));
    champ(*md.QrNotes, "SUJET", QStringLiteral("Relance"));
    champ(*md.QrNotes, "LIB_NOTE", QStringLiteral("Poste A"));
    // By now "0000001" belongs to the other workstation. The row must be stored under the next
    // number instead of failing or overwriting the other task.
    md.QrNotes->Post();
    // Post has to send the row to the database by itself: nothing may be left waiting in the
    // dataset.
    EXPECT_FALSE(md.QrNotes->UpdatesPending());
    // The inner query sorts by ID before LIST joins the rows, so the text compared does not depend
    // on the order of storage.
    EXPECT_EQ(
        ValeurSql("SELECT LIST(ID || '=' || LIB_NOTE, ';') FROM (SELECT ID, LIB_NOTE FROM NOTES ORDER BY ID)")
            .toString(),
        "0000001=Poste B;0000002=Poste A");
}

TEST(RelationsClients, TwoProcesses_OneNotePerClient) {
    Clients f;
    Clients::stocke(QStringLiteral("CL001"), QStringLiteral("Dupont"));
    Clients::stocke(QStringLiteral("CL002"), QStringLiteral("Martin"));
    // The %1 is replaced by the client code, so the same statement serves for both clients below.
    const char* noteB =
        "INSERT INTO CLI_NOTES (CLI_CODE, CLI_COMMENTAIRE, CLI_NOTE_DATE_CREAT, CLI_NOTE_RAPPEL, "
        "PRIORITE, STATUS) VALUES ('%1', 'Poste B', CURRENT_TIMESTAMP, 'F', 0, 0)";
    TMdNote md;
    md.Filtrer();
    // this workstation enters a note while the other writes one for the same client
    ASSERT_TRUE(md.CreerNote(QStringLiteral("CL001"), QStringLiteral("Dupont")));
    champ(*md.TblSuiviNote, "CLI_COMMENTAIRE", QStringLiteral("Poste A"));
    {
        DbPeer b(f.base.path());
        // This note takes the place of the one being entered for CL001, after CreerNote had
        // accepted that client. The refusal can then come only at the save.
        ASSERT_EQ(b.run(QString::fromLatin1(noteB).arg("CL001")).left(2), "OK");
        // The note for CL002 plays no part in the race; it prepares the immediate refusal tested
        // at the end.
        ASSERT_EQ(b.run(QString::fromLatin1(noteB).arg("CL002")).left(2), "OK");
    }
    MessageSeam::clear();
    // An abort is allowed but not required. The test judges the save by the message shown and by
    // the rows left in the table.
    try {
        md.Enregistrer();
    } catch (const EAbort&) {
    }
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, kMsgNoteExiste));
    // Counts the notes by cutting the joined list: one for CL001 and one for CL002, both from the
    // peer. Had "Poste A" been stored as well there would be three pieces.
    EXPECT_EQ(
        ValeurSql("SELECT LIST(CLI_CODE || '=' || CAST(CLI_COMMENTAIRE AS VARCHAR(20)), ';') FROM CLI_NOTES")
            .toString()
            .split(u';')
            .size(),
        2);
    // The count alone would not notice a note overwritten in place, so the text kept for CL001 is
    // read as well.
    EXPECT_EQ(ValeurSql("SELECT CAST(CLI_COMMENTAIRE AS VARCHAR(20)) FROM CLI_NOTES WHERE CLI_CODE = 'CL001'")
                  .toString(),
              "Poste B");
    // the client whose note exists is refused at once
    MessageSeam::clear();
    // A second module, opened after the peer has written, so its CreerNote can find the note of
    // CL002 and refuse before anything is typed. The first module still held the row it failed to
    // save.
    TMdNote autre;
    autre.Filtrer();
    EXPECT_FALSE(autre.CreerNote(QStringLiteral("CL002"), QStringLiteral("Martin")));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, kMsgNoteExiste));
}

// The same race from the client's own module (the card, the client list's "Suivi / Note"): the
// note written alone is refused as a second note, the other workstation's note kept.
TEST(RelationsClients, TwoProcesses_TheClientsNoteRefusedWhenAnotherWasWrittenMeanwhile) {
    Clients f;
    Clients::stocke(QStringLiteral("CL001"), QStringLiteral("Dupont"));
    // The note belongs to the client on the current row, so the list is opened and placed on CL001
    // before OuvrirNote.
    f.md->FiltreClients(TousLesClients());
    ASSERT_TRUE(f.client().Locate(QStringLiteral("CLI_CODE"), QStringLiteral("CL001")));
    f.md->OuvrirNote();
    TDataSet& note = *f.md->TblSuiviNote;
    // The client must have no note when the module opens it. Otherwise the case would be the
    // editing of an existing note, not the race between two new ones.
    ASSERT_TRUE(note.IsEmpty());
    note.Insert();
    champ(note, "CLI_COMMENTAIRE", QStringLiteral("Poste A"));
    {
        // The peer writes after the module has read an empty note, so what the module holds is out
        // of date at the time of the save.
        DbPeer b(f.base.path());
        ASSERT_EQ(b.run("INSERT INTO CLI_NOTES (CLI_CODE, CLI_COMMENTAIRE, CLI_NOTE_DATE_CREAT, "
                        "CLI_NOTE_RAPPEL, PRIORITE, STATUS) VALUES ('CL001', 'Poste B', CURRENT_TIMESTAMP, "
                        "'F', 0, 0)")
                      .left(2),
                  "OK");
    }
    MessageSeam::clear();
    try {
        f.md->EnregistrerNote();
    } catch (const EAbort&) {
    }
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, kMsgNoteExiste));
    // LIST covers the whole table: a second note would add a semicolon and its text, so this
    // equality proves both that one note remains and whose it is.
    EXPECT_EQ(ValeurSql("SELECT LIST(CAST(CLI_COMMENTAIRE AS VARCHAR(20)), ';') FROM CLI_NOTES").toString(),
              "Poste B");
}

TEST(RelationsClients, Origins_ChecksDeletionDetailAndWorkbook) {
    Clients f;
    // Freezes the time that goes into the workbook's name.
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 15), QTime(10, 5, 9), Qt::UTC)};
    // Both origins start with their three figures at 0, so the values exported for "Web" at the
    // end can come only from Recalculer.
    ExecuterSql(
        "INSERT INTO ORIGINE_CLIENT (ORIGINE, CLIENT_ASSOCIES, MONTANT, CLIENT_FACTURES) VALUES ('Salon', 0, "
        "0, 0)");
    ExecuterSql(
        "INSERT INTO ORIGINE_CLIENT (ORIGINE, CLIENT_ASSOCIES, MONTANT, CLIENT_FACTURES) VALUES ('Web', 0, "
        "0, 0)");
    Clients::stocke(QStringLiteral("CL001"), QStringLiteral("Dupont"));
    ExecuterSql("UPDATE CLIENT SET CLI_ORIGINE = 'Web' WHERE CLI_CODE = 'CL001'");
    // One invoice of 120.5 for the client attached to "Web". With the line added just below it
    // gives the expected figures: 1 client, 120.5 invoiced, 1 client invoiced.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, DF_MONTANT) VALUES ('F1', 'FA', 1, "
        "'CL001', 120.5)");
    ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, "
                "DF_REMISE) VALUES ('F1', 'FA', 1, 1, 120.5, 1, 'A', 0)");
    TMdOrigine md;
    // The figures are stored in the origin table, so they are worked out before the list is
    // opened; a list opened first could show the old zeros.
    md.Recalculer();
    md.Ouvrir();

    md.Tbl->Append();
    verifier(md.Controler(*md.Tbl), {"Le champ \"<B>Origine</B>\" est obligatoire", "EdLibelle"});
    champ(*md.Tbl, "ORIGINE", QStringLiteral("Web"));
    verifier(md.Controler(*md.Tbl),
             {"L'origine saisie existe déjà, veuillez vérifier votre saisie", "EdLibelle"});
    md.Tbl->Cancel();

    // "Web" is carried by a client: kept; "Salon" goes
    ASSERT_TRUE(md.Tbl->Locate(QStringLiteral("ORIGINE"), QStringLiteral("Web")));
    MessageSeam::clear();
    // Supprimer works on the current row, which is why each call follows a Locate. The refusal has
    // to leave the row in place, as the final list of origins confirms.
    EXPECT_FALSE(md.Supprimer());
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Erreur, "Cette origine est utilisée dans le fichier client"));
    ASSERT_TRUE(md.RemplirDetail());
    EXPECT_EQ(Clients::texte(*md.CdsDetail, "CLI_CODE"), "CL001");
    // FACTURES is the number of invoices of this client, here the single F1.
    EXPECT_EQ(md.CdsDetail->FieldByName(QStringLiteral("FACTURES")).AsInteger(), 1);
    ASSERT_TRUE(md.Tbl->Locate(QStringLiteral("ORIGINE"), QStringLiteral("Salon")));
    MessageSeam::clear();
    // An origin without clients has no detail to show: the answer is false with an information
    // message, not an error.
    EXPECT_FALSE(md.RemplirDetail());
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "Vous n'avez aucun client rattaché à cette origine"));
    EXPECT_TRUE(md.Supprimer());
    EXPECT_EQ(ValeurSql("SELECT LIST(ORIGINE) FROM ORIGINE_CLIENT").toString(), "Web");

    const TResultatExport r = md.Exporter();
    // The name carries the frozen clock as date and time: 15 March 2024 at 10:05:09 becomes
    // 20240315-100509.
    EXPECT_EQ(QFileInfo(r.classeur).fileName(), "export_origine_clients-20240315-100509.xlsx");
    // One heading row and one origin, since "Salon" has been deleted. Amounts are written with a
    // point, whatever the display format.
    EXPECT_EQ(
        office::ReadFirstSheet(r.classeur),
        QVector<QStringList>({{"Origine client", "Clients Associés", "Montants Facturés", "Clients Facturés"},
                              {"Web", "1", "120.5", "1"}}));
    EXPECT_TRUE(lire(r.log).contains("Nombre d'origine client exportés         : 1"));
}

TEST(RelationsClients, Prospects_ANegativeAmountKeepsItsSign) {
    Clients f;
    ExecuterSql(
        "INSERT INTO PROSPECT (LIBELLE, CLIENT_ASSOCIES, MONTANT, CLIENT_FACTURES) VALUES ('Relance', 2, "
        "-12.5, 1)");
    TMdProspect md;
    md.Ouvrir();
    // The screen shows two decimals and a comma, while the workbook below holds the plain "-12.5";
    // the sign must survive in both.
    EXPECT_EQ(md.Tbl->FieldByName(QStringLiteral("MONTANT")).DisplayText(), "-12,50");
    const TResultatExport r = md.Exporter();
    // Row 0 is the heading. value() returns an empty list for a missing row, so an empty workbook
    // fails the comparison without reading out of range.
    EXPECT_EQ(office::ReadFirstSheet(r.classeur).value(1), QStringList({"Relance", "2", "-12.5", "1"}));
    md.Tbl->Append();
    champ(*md.Tbl, "LIBELLE", QStringLiteral("Relance"));
    verifier(md.Controler(*md.Tbl),
             {"Le prospect saisi existe déjà, veuillez vérifier votre saisie", "EdLibelle"});
    md.Tbl->Cancel();
}

namespace {

// Three clients of the points rule: CL001 with three rows (one expired, one used), CL002 whose every
// row has gone, CL003 "50%_Bis" with one row.
struct Fidelite : Clients {
    // Folder given to the export settings, kept here so that a test can compare the full path of a
    // workbook. It ends with a slash because the file name is appended directly.
    QString dossier;
    Fidelite() {
        dossier = base.home().root() + QStringLiteral("/Excel/");
        ParamChem->SetChemExportXls(dossier);
        Clients::stocke(QStringLiteral("CL001"), QStringLiteral("Dupont"));
        Clients::stocke(QStringLiteral("CL002"), QStringLiteral("Martin"));
        Clients::stocke(QStringLiteral("CL003"), QStringLiteral("50%_Bis"));
        // The only row of CL001 that still gives rights: 25 points left of 40, neither expired nor
        // used.
        ligne("CL001", "FA-1", 1, "2024-01-10", 100, 40, 25, "F", "F", "");
        // Expired with 30 points left. A total that forgot the expiry flag would give CL001 55
        // points instead of 25.
        ligne("CL001", "FA-2", 2, "2023-01-10", 80, 30, 30, "T", "F", "");
        // Used for the discount on FA-9. It has no points left, so it would not change a total of
        // points but would wrongly raise the count of invoices.
        ligne("CL001", "FA-3", 3, "2024-02-10", 50, 20, 0, "F", "T", "FA-9");
        // The single row of CL002 has expired, so this client must be absent from the lists, not
        // shown with 10 or 0.
        ligne("CL002", "FA-4", 4, "2022-01-10", 60, 10, 10, "T", "F", "");
        // The name of CL003 contains both SQL wildcards, percent and underscore, for the literal
        // search, and its amount has decimals for the export.
        ligne("CL003", "FA-5", 5, "2024-02-01", 70.25, 7, 7, "F", "F", "");
    }
    // Writes one loyalty row; "perime" and "utilise" are "T" or "F", and "remise" is the invoice
    // that used the points, empty when there is none. Type, fiscal year and the forcing flag are
    // the same for every row, so each starts as not forced.
    static void ligne(const char* code, const char* num, int recette, const char* date, double montant,
                      int points, int reste, const char* perime, const char* utilise, const char* remise) {
        ExecuterSql(
            "INSERT INTO FID_CLIENT (CLI_CODE, DF_TYPE, DF_NUM, ID_EXERCICE, ID_RECETTE, RC_DATE, "
            "DF_MONTANT, NB_POINTS, NB_POINTS_RESTE, PEREMPTION, REM_OBTENUE, REM_DF_NUM, FORCAGE_POINTS) "
            "VALUES (:C, 'FA', :N, 1, :R, :D, :M, :P, :RE, :PE, :U, :RD, 'F')",
            {{"C", QString::fromLatin1(code)},
             {"N", QString::fromLatin1(num)},
             {"R", recette},
             {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
             {"M", montant},
             {"P", points},
             {"RE", reste},
             {"PE", QString::fromLatin1(perime)},
             {"U", QString::fromLatin1(utilise)},
             {"RD", QString::fromLatin1(remise)}});
    }
    // Turns a list into one text such as "CL001=25;CL003=7", so that its rows, their order and
    // their values are compared at once. It moves the cursor through the dataset and leaves it on
    // the first row; a caller that cares about its place must set it afterwards.
    static QString liste(TDataSet& l, const char* valeur) {
        QStringList r;
        for (l.First(); !l.Eof(); l.Next())
            r << Clients::texte(l, "CLI_CODE") + QLatin1Char('=') + Clients::texte(l, valeur);
        l.First();
        return r.join(u';');
    }
};

} // namespace

TEST(RelationsClients, Loyalty_ListsCountOnlyRowsStillGivingRightsSearchedLiterally) {
    Fidelite f;
    TMdFidClient md;
    md.OuvrirPoints();
    // CL001 counts FA-1 alone: the 30 points of FA-2 have expired and FA-3 has none left.
    EXPECT_EQ(Fidelite::liste(*md.QrFidClient, "POINTS"), "CL001=25;CL003=7");
    md.OuvrirFactures();
    EXPECT_EQ(Fidelite::liste(*md.QrFidClientFact, "NB_FACTURES"), "CL001=1;CL003=1");
    // The call to liste left the cursor on CL001. Its amount is that of FA-1 only; with the
    // expired and the used invoice it would be 230.
    EXPECT_EQ(md.QrFidClientFact->FieldByName(QStringLiteral("MONTANT")).DisplayText(), "100,00");
    // Each search gives the client code, then the name. "cl00" and "DUP" show that case is
    // ignored. "50%_" finds the name holding these very characters, while "5_%", which as a LIKE
    // pattern would match "50%_Bis", must find nothing. Criteria made of spaces count as no
    // criterion.
    const struct {
        TRechercheFid recherche;
        const char* attendu;
    } recherches[] = {{{QStringLiteral("cl00"), {}}, "CL001=25;CL003=7"},
                      {{{}, QStringLiteral("DUP")}, "CL001=25"},
                      {{{}, QStringLiteral("50%_")}, "CL003=7"},
                      {{{}, QStringLiteral("5_%")}, ""},
                      {{QStringLiteral("  "), QStringLiteral(" ")}, "CL001=25;CL003=7"}};
    for (const auto& r : recherches) {
        md.OuvrirPoints(r.recherche);
        EXPECT_EQ(Fidelite::liste(*md.QrFidClient, "POINTS"), r.attendu) << r.recherche.raisoc.toStdString();
    }
    // the detail: every row of the client, latest payment first
    EXPECT_FALSE(md.OuvrirDetail(QStringLiteral("CL999")));
    ASSERT_TRUE(md.OuvrirDetail(QStringLiteral("CL001")));
    QStringList lignes;
    // ForcagePossible answers for the current row, so it is asked inside the loop and joined to
    // the invoice number as plus or minus.
    for (md.QrFidClientDetail->First(); !md.QrFidClientDetail->Eof(); md.QrFidClientDetail->Next())
        lignes << Clients::texte(*md.QrFidClientDetail, "DF_NUM") + (md.ForcagePossible() ? "+" : "-");
    // Payment dates run from 10/02/2024 to 10/01/2024 and 10/01/2023. FA-3 is used and FA-2
    // expired, which leaves FA-1 as the one row whose points can be forced.
    EXPECT_EQ(lignes.join(u' '), "FA-3- FA-1+ FA-2-");
}

TEST(RelationsClients, Loyalty_ForcingPoints) {
    Fidelite f;
    // With 40 points acquired and 25 left, 15 have been spent, and forcing keeps that spending: 50
    // gives 50 - 15 = 35. For 10 the result would be -5 and is held at 0. An empty or unreadable
    // text also gives 0.
    const struct {
        const char* points;
        int restants;
    } calculs[] = {{"50", 35}, {"10", 0}, {"40", 25}, {"", 0}, {"x", 0}};
    for (const auto& c : calculs)
        EXPECT_EQ(PointsRestantsForces(40, 25, QString::fromLatin1(c.points)), c.restants) << c.points;
    // Both numbers must lie between 0 and 32 767, limits included. An empty text is refused here,
    // although PointsRestantsForces turns it into 0. The points are looked at with valid remaining
    // points and the reverse, so the box named is that of the wrong number.
    const struct {
        const char *points, *restants, *controle;
    } controles[] = {{"32768", "0", "EdPoints"},          {"-1", "0", "EdPoints"}, {"", "0", "EdPoints"},
                     {"12", "40000", "EdPointsRestants"}, {"32767", "32767", ""},  {"0", "0", ""}};
    for (const auto& c : controles) {
        SCOPED_TRACE(c.points);
        const Controle r =
            TMdFidClient::ControleForcage(QString::fromLatin1(c.points), QString::fromLatin1(c.restants));
        if (*c.controle)
            verifier(
                r, {"Le nombre de points doit être compris entre 0 et 32 767, veuillez vérifier votre saisie",
                    c.controle});
        else
            EXPECT_FALSE(r);
    }
    TMdFidClient md;
    ASSERT_TRUE(md.OuvrirDetail(QStringLiteral("CL001")));
    // Forcer receives no row key: it changes the row on which the detail stands.
    ASSERT_TRUE(md.QrFidClientDetail->Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-1")));
    md.Forcer(50, PointsRestantsForces(40, 25, QStringLiteral("50")));
    // Reads the three columns from the database: the new total, what remains after the 15 points
    // spent, and the flag that marks the row as forced.
    EXPECT_EQ(
        ValeurSql("SELECT NB_POINTS || '/' || NB_POINTS_RESTE || '/' || FORCAGE_POINTS FROM FID_CLIENT WHERE "
                  "DF_NUM = 'FA-1'")
            .toString(),
        "50/35/T");
    // Forcer has stored the change itself, so the dataset has nothing left to send.
    EXPECT_FALSE(md.QrFidClientDetail->UpdatesPending());
}

TEST(RelationsClients, Loyalty_TheFourWorkbooksAndTheirLogs) {
    Fidelite f;
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 15), QTime(10, 5, 9), Qt::UTC)};
    TMdFidClient md;
    md.OuvrirPoints();
    // Placed on the last row on purpose. An export that walked the list without returning to its
    // place would be caught by the check on CL003 below, which the first row would not reveal.
    md.QrFidClient->Last();
    const TResultatExport points = md.ExporterPoints();
    EXPECT_EQ(points.classeur, f.dossier + "Export_fidelite_client-20240315-100509.xlsx");
    EXPECT_EQ(office::ReadFirstSheet(points.classeur),
              QVector<QStringList>({{"Code Client", "Raison sociale", "Points"},
                                    {"CL001", "Dupont", "25"},
                                    {"CL003", "50%_Bis", "7"}}));
    // the list keeps its place
    EXPECT_EQ(Clients::texte(*md.QrFidClient, "CLI_CODE"), "CL003");
    const QString log = lire(points.log);
    EXPECT_EQ(QFileInfo(points.log).fileName(), "log_export_fidelite_client-20240315-100509.log");
    EXPECT_TRUE(
        log.contains("15/03/2024 10:05:09 DEBUT DU TRAITEMENT D'EXPORT PROGRAMME DE FIDELITE CLIENT"));
    // The log counts the clients exported, without the heading row.
    EXPECT_TRUE(log.contains("Nombre de programmes fidélité client exportés         : 2"));
    EXPECT_TRUE(log.contains(" FIN DU TRAITEMENT D'EXPORT PROGRAMME FIDELITE CLIENT"));

    md.OuvrirFactures();
    // Row 2 is CL003, after the heading and CL001. The amount leaves as the plain number 70.25 and
    // not in its display format.
    EXPECT_EQ(office::ReadFirstSheet(md.ExporterFactures().classeur).value(2),
              QStringList({"CL003", "50%_Bis", "70.25", "1"}));

    ASSERT_TRUE(md.OuvrirDetail(QStringLiteral("CL001")));
    const TResultatExport detail = md.ExporterDetailPoints(QStringLiteral("CL001"), QStringLiteral("Dupont"));
    // In the detail workbook's name the client code runs straight into the date, while the log's
    // name puts an underscore before the code and a dash after it. Anything that looks for these
    // files by name depends on that difference.
    EXPECT_EQ(QFileInfo(detail.classeur).fileName(), "Export_fidelite_client-CL00120240315-100509.xlsx");
    EXPECT_EQ(QFileInfo(detail.log).fileName(), "log_export_fidelite_client_CL001-20240315-100509.log");
    const QVector<QStringList> feuille = office::ReadFirstSheet(detail.classeur);
    // One heading and the three rows of CL001: unlike the lists, the detail keeps expired and used
    // rows. Asserted because rows 0 and 1 are read by index next.
    ASSERT_EQ(feuille.size(), 4);
    EXPECT_EQ(feuille[0],
              QStringList({"Exercice", "Facture", "Date de règlement", "Montant", "Points acquis",
                           "Points restants", "Forçage", "Points périmés", "Remise obtenue", "Réf. remise"}));
    // FA-3 comes first as the latest payment. Flags are written as "Oui" or "Non", and here dates
    // and amounts appear as on screen, "50,00", whereas the list exports above give plain numbers.
    EXPECT_EQ(feuille[1],
              QStringList({"1", "FA-3", "10/02/2024", "50,00", "20", "0", "Non", "Non", "Oui", "FA-9"}));
    const QString logDetail = lire(detail.log);
    EXPECT_TRUE(
        logDetail.contains(" DEBUT DU TRAITEMENT D'EXPORT PROGRAMME DE FIDELITE CLIENT CL001 Dupont"));
    EXPECT_TRUE(logDetail.contains("Nombre de lignes exportées         : 3"));
    EXPECT_TRUE(logDetail.contains(" FIN DU TRAITEMENT D'EXPORT POUR LE CLIENT CL001 Dupont"));

    const QVector<QStringList> factures = office::ReadFirstSheet(
        md.ExporterDetailFactures(QStringLiteral("CL001"), QStringLiteral("Dupont")).classeur);
    // Row 3 is the oldest payment, FA-2: expired, hence "Oui", and not used, hence "Non".
    EXPECT_EQ(factures.value(3), QStringList({"1", "FA-2", "10/01/2023", "80,00", "Oui", "Non"}));
}
