/*
 * Works the client list window on a test database and checks which rows it shows, in which order,
 * which buttons respond and which messages appear. The clients are written before ouvrir(), and
 * codes() then reads the list back in the order shown. A modal window holds up the code that opens
 * it, so inNextModal() has to receive its steps before the click. Plain messages go to
 * MessageSeam, which records them and supplies the queued answers. Mail and document services are
 * replaced through AppContext for the length of a case.
 */
#include "clients/ui/FClients.h"
#include "clients/core/ExportClients.h"
#include "clients/core/MClient.h"
#include "clients/ui/ClientsListeFixture.h"
#include "clients/ui/FChoixExport.h"
#include "clients/ui/FChoixSuiviNote.h"
#include "clients/ui/FModCodeCli.h"
#include "clients/ui/FenetresClientsListe.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesDocuments.h"
#include "common/core/ServicesMessagerie.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The list window on a real database holding the company's settings and the clients each case
// writes; the card is a stand-in that records how it was opened.
class FClientsTest : public ::testing::Test {
protected:
    // The order of these members matters: they are destroyed from last to first, so the window
    // goes while the central module and the database still exist, and the database goes last.
    TestDatabase base;
    TMdBaseFactDev central;
    // Puts the address of central into the global MdBaseFactDev for the length of the case.
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::unique_ptr<TFrmClients> frm;
    QList<TDataSetState> cartes; // state of TblClient each time the card opened

    // The settings rows are written first, so that the settings objects are created on a database
    // that already holds them.
    FClientsTest() {
        EcrireParametresValides();
        CreerObjetsParametres();
    }
    static void client(const char* code, const QString& raisoc, const char* actif = "T") {
        ClientEcrit c;
        c.code = QString::fromLatin1(code);
        c.raisoc = raisoc;
        c.actif = QString::fromLatin1(actif);
        EcrireClient(c);
    }
    // Registers the card as an opener that only notes the dataset's state: dsInsert means the
    // window asked for a new client, dsEdit for a change to the current one. It reads frm when it
    // is called, not when it is registered, so it may be set up before ouvrir().
    void avecCarte() {
        EnregistrerOuvreur(QStringLiteral("TFrmAjoutModClient_2"),
                           [this](QWidget*) { cartes << frm->Md()->TblClient->State(); });
    }
    // A second call replaces the window: the new one is built before the assignment destroys the
    // old one. Messages raised while opening are dropped, so the checks see only those of the
    // actions that follow.
    TFrmClients& ouvrir() {
        frm = std::make_unique<TFrmClients>();
        frm->show();
        MessageSeam::clear();
        return *frm;
    }
    // The codes of the list, in its order (every row read).
    QStringList codes() const {
        // The list is read in portions, and DisplayRowCount() covers only the rows read so far.
        // Without FetchAll() a long list would come back cut short.
        TDataSet& ds = *frm->Md()->TblClient;
        ds.FetchAll();
        QStringList c;
        for (int i = 0; i < ds.DisplayRowCount(); ++i)
            c << ds.DisplayValue(i, ds.FieldByName(QStringLiteral("CLI_CODE"))).toString();
        return c;
    }
    QStringList textesMontres() const {
        QStringList t;
        for (const auto& s : MessageSeam::shown())
            t << s.text;
        return t;
    }
};

TEST_F(FClientsTest, EachSearchEntryMatchesWhatIsTypedLiterallyAndLowerCaseOrCapitals) {
    client("00001", QStringLiteral("L'ATELIER DU BOIS"));
    // Some names are there to catch a search that treats its text as a pattern. With % as a
    // wildcard, "50%" would also find "Remise 500 Garage"; with _ as a wildcard, "a_b" would also
    // find "axb conseil".
    client("00002", QStringLiteral("Remise 50% Garage"));
    client("00003", QStringLiteral("a_b conseil"));
    client("00004", QStringLiteral("axb conseil"));
    client("00005", QStringLiteral("DUPONT SA"));
    client("00006", QStringLiteral("Remise 500 Garage"));
    client("AB7", QStringLiteral("Client au code lettré"));
    // The doubled quotes are SQL's way of writing one apostrophe. The stored values hold
    // apostrophes so that typing "d'automne" or "l'hay" shows that the entry does not break the
    // query.
    ExecuterSql("UPDATE CLIENT SET CODE_PROSPECT = 'Salon d''Automne' WHERE CLI_CODE = '00004'");
    ExecuterSql(
        "UPDATE CLI_ADR_SIEGE SET CLI_VILLE = 'L''HAY-LES-ROSES', CLI_CP = '94240' WHERE CLI_CODE = '00002'");
    // The category is searched by its label, not its code: "société à" has to find the client
    // whose COD_CIV is SARL.
    ExecuterSql("UPDATE CLIENT SET COD_CIV = 'SARL' WHERE CLI_CODE = '00005'");
    ouvrir();
    // Blanks alone filter nothing and bring back all seven clients, while "%" as a client code
    // finds none, since no code contains that character.
    struct Cas {
        // A pointer to a member names the search entry without needing a window. It is applied to
        // *frm in the loop, so one table serves all the entries.
        TAdvEdit* TFrmClients::*entree;
        QString saisie;
        QStringList attendus;
    } cas[] = {
        {&TFrmClients::EdRechRaisoc, QStringLiteral("l'atelier"), {QStringLiteral("00001")}},
        {&TFrmClients::EdRechRaisoc, QStringLiteral("50%"), {QStringLiteral("00002")}},
        {&TFrmClients::EdRechRaisoc, QStringLiteral("a_b"), {QStringLiteral("00003")}},
        {&TFrmClients::EdRechRaisoc, QStringLiteral("dupont"), {QStringLiteral("00005")}},
        {&TFrmClients::EdRechRaisoc,
         QStringLiteral("   "),
         {"00001", "00002", "00003", "00004", "00005", "00006", "AB7"}},
        {&TFrmClients::EdRechRaisoc,
         QStringLiteral(" conseil"),
         {QStringLiteral("00003"), QStringLiteral("00004")}},
        {&TFrmClients::EdRechClient, QStringLiteral("ab"), {QStringLiteral("AB7")}},
        {&TFrmClients::EdRechClient, QStringLiteral("%"), {}},
        {&TFrmClients::EdRechCatJur, QStringLiteral("société à"), {QStringLiteral("00005")}},
        {&TFrmClients::EdRechCP, QStringLiteral("942"), {QStringLiteral("00002")}},
        {&TFrmClients::EdRechVille, QStringLiteral("l'hay"), {QStringLiteral("00002")}},
        {&TFrmClients::EdRechProspect, QStringLiteral("d'automne"), {QStringLiteral("00004")}},
    };
    for (const Cas& c : cas) {
        // The entries narrow the list together, so one left filled from the case before would hide
        // clients expected in this one.
        for (TAdvEdit* e : {frm->EdRechClient, frm->EdRechRaisoc, frm->EdRechCatJur, frm->EdRechCP,
                            frm->EdRechVille, frm->EdRechProspect})
            e->clear();
        ((*frm).*(c.entree))->setText(c.saisie);
        // Calls the search directly instead of waiting for the pause in typing, which the next
        // test covers.
        frm->FiltrerClients();
        EXPECT_EQ(codes(), c.attendus) << c.saisie.toStdString();
    }
    EXPECT_TRUE(MessageSeam::shown().isEmpty()) << textesMontres().join('\n').toStdString();
}

TEST_F(FClientsTest, TypedSearchRunsOnceTheTypingPauses) {
    client("00001", QStringLiteral("MARTIN"));
    client("00002", QStringLiteral("BERNARD"));
    ouvrir();
    QTest::keyClicks(frm->EdRechRaisoc, QStringLiteral("mar"));
    EXPECT_EQ(codes().size(), 2); // not yet: one query for the pause, not one per key
    // The wait has to outlast the delay the window leaves after the last key. If that delay grows,
    // this figure has to grow with it.
    QTest::qWait(450);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("00001")});
}

TEST_F(FClientsTest, StatusChoiceAndActiveSwitchTakeTheClientOutOfTheActiveList) {
    client("00001", QStringLiteral("ACTIF UN"));
    client("00002", QStringLiteral("INACTIF"), "F");
    client("00003", QStringLiteral("ACTIF DEUX"));
    ouvrir();
    // The window opens on position 1, the active clients. Position 0 lists all of them and 2 the
    // inactive ones.
    EXPECT_EQ(frm->RgStatut->ItemIndex(), 1);
    EXPECT_EQ(codes(), (QStringList{"00001", "00003"}));
    // The switch acts on the current client, so the list is moved to 00003 first. ASSERT stops the
    // case if it is not found, as another client would be switched instead.
    ASSERT_TRUE(frm->Md()->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("00003")));
    frm->BtnActif->click();
    // 00003 no longer fits the status chosen and leaves the list at once, without a new search.
    EXPECT_EQ(codes(), QStringList{QStringLiteral("00001")});
    EXPECT_EQ(ValeurSql("SELECT ACTIF FROM CLIENT WHERE CLI_CODE = '00003'").toString(), "F");
    frm->RgStatut->Item(2)->click();
    EXPECT_EQ(codes(), (QStringList{"00002", "00003"}));
    frm->BtnActif->click(); // on 00002, the first: active again
    EXPECT_EQ(codes(), QStringList{QStringLiteral("00003")});
    frm->RgStatut->Item(0)->click();
    EXPECT_EQ(codes(), (QStringList{"00001", "00002", "00003"}));
    EXPECT_TRUE(MessageSeam::shown().isEmpty()) << textesMontres().join('\n').toStdString();
}

TEST_F(FClientsTest, ReminderDateAloneOrWithOtherEntriesGivesTheSameClients) {
    client("00001", QStringLiteral("RAPPEL AVRIL"));
    client("00002", QStringLiteral("RAPPEL MARS"));
    client("00003", QStringLiteral("RAPPEL ETEINT"));
    // Writes one note for a client. The due date is bound as a QDate rather than as text, so it
    // does not depend on a date format in the SQL.
    const auto note = [](const char* code, const char* rappel, const char* echeance) {
        ExecuterSql(
            "INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_NOTE_RAPPEL, CLI_NOTE_DATE_ECHEANCE, "
            "STATUS, PRIORITE) VALUES (:C, '2024-01-01 10:00:00', :R, :E, 0, 0)",
            {{"C", QString::fromLatin1(code)},
             {"R", QString::fromLatin1(rappel)},
             {"E", QDate::fromString(QString::fromLatin1(echeance), Qt::ISODate)}});
    };
    // With a start date of 1 April, 00001 is due on the 10th and matches, while 00002, due on 10
    // March, is too early. 00003, due on 10 May, would match on its date alone, but its reminder
    // is off.
    note("00001", "T", "2024-04-10");
    note("00002", "T", "2024-03-10");
    note("00003", "F", "2024-05-10");
    ouvrir();
    frm->EdDateDebut->setDate(QDate(2024, 4, 1));
    frm->FiltrerClients();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("00001")});
    // All three names contain "rappel", so the name removes nobody. If combining the two entries
    // lost the date condition, 00002 would come back here.
    frm->EdRechRaisoc->setText(QStringLiteral("rappel"));
    frm->FiltrerClients();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("00001")});
    // the reminder column holds the due date only while the reminder is on
    TDataSet& ds = *frm->Md()->TblClient;
    // The date has to be emptied for 00003 to be listed again, since its reminder is off.
    frm->EdDateDebut->clear();
    frm->FiltrerClients();
    ASSERT_TRUE(ds.Locate(QStringLiteral("CLI_CODE"), QStringLiteral("00003")));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("RAPPEL")).IsNull());
}

TEST_F(FClientsTest, TitleClickOrdersByThatColumnThenTheOtherWay) {
    client("00001", QStringLiteral("CHARLIE"));
    client("00002", QStringLiteral("ALPHA"));
    client("00003", QStringLiteral("BRAVO"));
    // Two documents for 00003, one for 00001 and none for 00002. This gives the order 00002,
    // 00001, 00003 by number of documents, which differs from the order by code or by name.
    ExecuterSql(
        "INSERT INTO DOCUMENTS (ID, CLI_CODE, LIBELLE, CHEMIN, FICHIER) VALUES (1, '00003', 'a', '/', 'a')");
    ExecuterSql(
        "INSERT INTO DOCUMENTS (ID, CLI_CODE, LIBELLE, CHEMIN, FICHIER) VALUES (2, '00003', 'b', '/', 'b')");
    ExecuterSql(
        "INSERT INTO DOCUMENTS (ID, CLI_CODE, LIBELLE, CHEMIN, FICHIER) VALUES (3, '00001', 'c', '/', 'c')");
    ouvrir();
    // The header's signal is emitted directly, in place of a mouse click; its argument is the
    // index of the column.
    QHeaderView* titres = frm->DbgClient->horizontalHeader();
    EXPECT_EQ(codes(), (QStringList{"00001", "00002", "00003"}));
    emit titres->sectionClicked(1); // "Raison Sociale"
    EXPECT_EQ(codes(), (QStringList{"00002", "00003", "00001"}));
    // The same column a second time reverses the order. The next click, on another column, starts
    // again in ascending order.
    emit titres->sectionClicked(1);
    EXPECT_EQ(codes(), (QStringList{"00001", "00003", "00002"}));
    emit titres->sectionClicked(7); // "Docs."
    EXPECT_EQ(codes(), (QStringList{"00002", "00001", "00003"}));
    TDataSet& ds = *frm->Md()->TblClient;
    // Moves to the last row, 00003, to check the count itself and not just the order it produces.
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NB_DOC")).AsInteger(), 2);
    emit titres->sectionClicked(9); // a hidden column: nothing changes
    EXPECT_EQ(codes(), (QStringList{"00002", "00001", "00003"}));
}

TEST_F(FClientsTest, EmptyListLeavesOnlyCreateImportAndCloseAndDoubleClickCreates) {
    // The card is registered before the window opens because BtnCreer is enabled only when there
    // is a card to open, as the next test shows.
    avecCarte();
    ouvrir();
    for (QPushButton* b :
         {frm->BtnModifier, frm->BtnSupprimer, frm->BtnEnvoiMail, frm->BtnHistorique, frm->BtnStatistiques,
          frm->BtnExport, frm->BtnModifCodeCli, frm->BtnSuiviNote, frm->BtnNumeriser, frm->BtnInfosComp,
          frm->BtnActif, frm->BtnCalcDistance, frm->BtnFirst, frm->BtnLast})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(frm->ActModifier->isEnabled());
    EXPECT_FALSE(frm->ActSupprimer->isEnabled());
    EXPECT_TRUE(frm->BtnCreer->isEnabled());
    EXPECT_TRUE(frm->BtnFermer->isEnabled());
    // With no client to change, the double click goes to creation, hence dsInsert; on a filled
    // list it gives dsEdit.
    frm->DbgClientDblClick();
    EXPECT_EQ(cartes, QList<TDataSetState>{TDataSetState::dsInsert});
}

TEST_F(FClientsTest, CardButtonsWaitForTheCardAndOpenItOnTheCurrentClient) {
    client("00001", QStringLiteral("UN"));
    client("00002", QStringLiteral("DEUX"));
    ouvrir();
    EXPECT_FALSE(frm->BtnCreer->isEnabled());
    EXPECT_FALSE(frm->BtnModifier->isEnabled());
    // Deleting does not go through the card, so its button is enabled even while the card is
    // missing.
    EXPECT_TRUE(frm->BtnSupprimer->isEnabled());
    avecCarte();
    // Registering an opener does not tell a window already open, so the state of the buttons has
    // to be worked out again.
    frm->ActualiserBoutonsClients();
    // Leaves the first row, so that a card always opened on the first client would be noticed.
    frm->BtnSuiv->click();
    frm->DbgClientDblClick();
    EXPECT_EQ(cartes, QList<TDataSetState>{TDataSetState::dsEdit});
    EXPECT_EQ(frm->Md()->TblClient->FieldByName(QStringLiteral("CLI_CODE")).AsString(), "00002");
}

TEST_F(FClientsTest, NavigationButtonsFollowThePosition) {
    client("00001", QStringLiteral("UN"));
    client("00002", QStringLiteral("DEUX"));
    client("00003", QStringLiteral("TROIS"));
    ouvrir();
    // Writes the four buttons as digits in the order first, previous, next, last. On the first of
    // three rows this is "0011", in the middle "1111" and on the last "1100".
    const auto etat = [this] {
        return QString::fromLatin1("%1%2%3%4")
            .arg(int(frm->BtnFirst->isEnabled()))
            .arg(int(frm->BtnPrec->isEnabled()))
            .arg(int(frm->BtnSuiv->isEnabled()))
            .arg(int(frm->BtnLast->isEnabled()));
    };
    EXPECT_EQ(etat(), "0011");
    frm->BtnSuiv->click();
    EXPECT_EQ(etat(), "1111");
    frm->BtnSuiv->click();
    EXPECT_EQ(etat(), "1100");
    frm->BtnFirst->click();
    EXPECT_EQ(etat(), "0011");
    frm->BtnLast->click();
    EXPECT_EQ(etat(), "1100");
}

TEST_F(FClientsTest, ExportWritesTheFilteredListUnderTheNameTypedPlusCsv) {
    client("00001", QStringLiteral("DUPONT, FILS"));
    client("00002", QStringLiteral("MARTIN"));
    client("00003", QStringLiteral("DUPONT SA"));
    ouvrir();
    frm->EdRechRaisoc->setText(QStringLiteral("dupont"));
    frm->FiltrerClients();
    // Moves off the first row, so that the check on the current client below can tell a restored
    // position from a list simply sent back to its start.
    frm->Md()->TblClient->Last();
    // The name already ends in .csv and the export still adds its own, so the file to read back is
    // clients.csv.csv.
    const QString nom = base.home().root() + QStringLiteral("/clients.csv");
    // The choice of the file is a function the window calls; replacing it avoids a file dialog
    // that would wait for a user.
    frm->ChoixFichierExport = [&] { return nom; };
    // The steps are set before trigger(), which returns only once the separator window has closed.
    inNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }); // Escape: semicolons
    frm->MnuExportClient->trigger();
    EXPECT_EQ(textesMontres(), QStringList{QStringLiteral("Export fichier client terminé")});
    QFile f(nom + QStringLiteral(".csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = f.readAll().split('\n');
    ASSERT_EQ(lignes.size(), 4); // titles, two clients, the end of the last line
    // With semicolons as separator, the comma in the name needs no quotes.
    EXPECT_TRUE(lignes[1].startsWith("00001;DUPONT, FILS;"));
    EXPECT_TRUE(lignes[2].startsWith("00003;DUPONT SA;"));
    // the list is back on the client it was on
    EXPECT_EQ(frm->Md()->TblClient->FieldByName(QStringLiteral("CLI_CODE")).AsString(), "00003");

    MessageSeam::clear();
    // An empty name stands for a file choice that was abandoned. The separator is still asked for,
    // so the modal steps are needed here too.
    frm->ChoixFichierExport = [] { return QString(); };
    inNextModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnVirgules"))->click(); });
    frm->MnuExportClient->trigger();
    EXPECT_EQ(textesMontres(), QStringList{QStringLiteral("Export annulé")});
}

TEST_F(FClientsTest, ExportErrorIsReportedAfterTheClosingMessage) {
    client("00001", QStringLiteral("UN"));
    ouvrir();
    // The folder "absent" does not exist and opening a QFile does not create it, so the export
    // fails when it creates its file.
    frm->ChoixFichierExport = [this] { return base.home().root() + QStringLiteral("/absent/clients"); };
    inNextModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnPointsVirgules"))->click(); });
    frm->MnuExportClient->trigger();
    const QStringList t = textesMontres();
    ASSERT_EQ(t.size(), 2);
    // The closing message is shown even though the export failed, and the error comes after it.
    // The two are checked by position because that order is the point.
    EXPECT_EQ(t[0], QStringLiteral("Export fichier client terminé"));
    EXPECT_TRUE(t[1].contains(QStringLiteral("Impossible de créer le fichier "))) << t[1].toStdString();
}

TEST_F(FClientsTest, MailingNeedsARecipientThenTheCompanyAddress) {
    client("00001", QStringLiteral("UN"));
    client("00002", QStringLiteral("DEUX"));
    // A contact without an address does not count as a recipient, so the first click stops there.
    EcrireContact(QStringLiteral("00001"), QStringLiteral("Sans adresse"), 1, QString());
    ouvrir();
    frm->BtnEnvoiMail->click();
    EXPECT_EQ(textesMontres(), QStringList{QStringLiteral("Aucun destinataire trouvé")});
    // Written while the window is open: the next click finds this address, so recipients are
    // looked up at each click and not kept from the opening.
    EcrireContact(QStringLiteral("00002"), QStringLiteral("Avec adresse"), 1,
                  QStringLiteral("deux@exemple.fr"));
    ParamEnt->SetEntMail(QString()); // the test's own settings objects
    MessageSeam::clear();
    frm->BtnEnvoiMail->click();
    EXPECT_EQ(textesMontres(), QStringList{QStringLiteral(
                                   "Vous devez paramétrer votre adresse courriel dans le paramétrage de "
                                   "l'application afin de pouvoir envoyer des mailings")});

    // Every client's address in blind copy, by the program's own account as by the mail program:
    // no client reads the others' addresses.
    struct Messagerie : IServicesMessagerie {
        QList<MailSortant> envois;
        bool EnvoyerMail(const MailSortant& mail) override {
            envois << mail;
            return true;
        }
    };
    auto messagerie = std::make_shared<Messagerie>();
    // The conversion to a pointer to the interface gives both arguments the same type, from which
    // the template argument is deduced.
    ScopedMember services{AppContext.servicesMessagerie, std::shared_ptr<IServicesMessagerie>(messagerie)};
    EcrireContact(QStringLiteral("00001"), QStringLiteral("Compta"), 2, QStringLiteral("un@exemple.fr"));
    ParamEnt->SetEntMail(QStringLiteral("contact@atelier.fr"));
    MessageSeam::clear();
    frm->BtnEnvoiMail->click();
    EXPECT_TRUE(textesMontres().isEmpty());
    ASSERT_EQ(messagerie->envois.size(), 1);
    EXPECT_TRUE(messagerie->envois[0].destinataires.isEmpty());
    // The address of 00001 was written after that of 00002 and still comes first. The contact
    // without an address leaves no empty entry between the separators.
    EXPECT_EQ(messagerie->envois[0].copiesCachees.split(u';'),
              (QStringList{"un@exemple.fr", "deux@exemple.fr"}));
    EXPECT_EQ(messagerie->envois[0].sujet, "Mailing client");
}

TEST_F(FClientsTest, DeletionRefusedForAnInvoicedClientOtherwiseTheListStaysFilteredAndOrdered) {
    client("00001", QStringLiteral("FACTURE"));
    client("00002", QStringLiteral("DUPONT A"));
    client("00003", QStringLiteral("DUPONT B"));
    // One invoice tied to 00001 is enough to block its deletion.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, ID_EXERCICE) VALUES ('FA-1', 'FA', '00001', 1)");
    ouvrir();
    // Says yes to the question asked before the deletion. The refusal comes after it, which is why
    // the last message is read.
    MessageSeam::queueAnswer(true);
    frm->BtnSupprimer->click();
    EXPECT_EQ(textesMontres().last(),
              QStringLiteral(
                  "Ce client est utilisé dans une ou plusieurs factures,<B> Suppression Impossible</B>"));
    EXPECT_EQ(codes(), (QStringList{"00001", "00002", "00003"}));

    frm->EdRechRaisoc->setText(QStringLiteral("dupont"));
    frm->FiltrerClients();
    emit frm->DbgClient->horizontalHeader()->sectionClicked(0); // by code, the other way: 00003, 00002
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    // Acts on the current row, the first of the reversed list: 00003. Afterwards 00001 must still
    // be missing from the list, which shows that the name filter outlived the reading of the list.
    frm->BtnSupprimer->click();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLIENT WHERE CLI_CODE = '00003'").toInt(), 0);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("00002")});
}

TEST_F(FClientsTest, CodeChangeReopensTheListOnTheNewCode) {
    client("00001", QStringLiteral("UN"));
    client("00002", QStringLiteral("DEUX"));
    ouvrir();
    inNextModal([](QWidget* w) {
        auto* edit = w->findChild<TAdvEdit*>(QStringLiteral("EdNouveauCode"));
        QTest::keyClicks(edit, QStringLiteral("ZZ01"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    frm->BtnModifCodeCli->click();
    // The current client 00001 has become ZZ01 and now sorts after 00002. The list therefore has
    // to look for the new code to stay on the client, since going back to the first row would give
    // 00002.
    EXPECT_EQ(codes(), (QStringList{"00002", "ZZ01"}));
    EXPECT_EQ(frm->Md()->TblClient->FieldByName(QStringLiteral("CLI_CODE")).AsString(), "ZZ01");
    // The code also links the rows of other tables, so the head office address has to carry the
    // new one.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_ADR_SIEGE WHERE CLI_CODE = 'ZZ01'").toInt(), 1);
}

TEST_F(FClientsTest, CodeChangeRefusalKeepsTheWindowOpenAndChangesNothing) {
    client("00001", QStringLiteral("UN"));
    client("00002", QStringLiteral("DEUX"));
    ouvrir();
    QStringList vus;
    // vus is captured by reference, which works because the click below returns only after the
    // modal window has closed.
    inNextModal([&vus](QWidget* w) {
        auto* edit = w->findChild<TAdvEdit*>(QStringLiteral("EdNouveauCode"));
        // Two refusals in a row: blanks count as no code, and 00002 belongs to the other client.
        // The window has to be still visible after each, so that the entry can be corrected.
        for (const char* saisie : {"   ", "00002"}) {
            edit->setText(QString::fromLatin1(saisie));
            w->findChild<QPushButton*>(QStringLiteral("BtnValider"))->click();
            vus << (w->isVisible() ? QStringLiteral("ouverte") : QStringLiteral("fermée"));
        }
        w->findChild<QPushButton*>(QStringLiteral("BtnAnnuler"))->click();
    });
    frm->BtnModifCodeCli->click();
    EXPECT_EQ(vus, (QStringList{"ouverte", "ouverte"}));
    EXPECT_EQ(
        textesMontres(),
        (QStringList{
            QStringLiteral("Le nouveau code client est <B> obigatoire </B>, veuillez vérifier votre saisie"),
            QStringLiteral("Le numéro du code client que vous avez saisi existe déjà, veuillez vérifier "
                           "votre saisie")}));
    EXPECT_EQ(codes(), (QStringList{"00001", "00002"}));
}

TEST_F(FClientsTest, InformationWindowShowsTheCurrentClientsAddressesPhonesAndContacts) {
    client("00001", QStringLiteral("UN"));
    ClientEcrit deux;
    deux.code = QStringLiteral("00002");
    deux.raisoc = QStringLiteral("DEUX");
    // Gives the client an invoicing address of its own in MARSEILLE while delivery stays in PARIS,
    // so that a label filled from the wrong address is noticed.
    deux.adrFact = 1;
    deux.avecAdresseFact = false;
    EcrireClient(deux);
    EcrireAdresse("CLI_ADR_FACT", deux, QStringLiteral("_FACT"), QStringLiteral("BP du siège"),
                  QStringLiteral("Bât. 2"), QStringLiteral("13001"), QStringLiteral("MARSEILLE"));
    EcrireContact(deux.code, QStringLiteral("Zoé"), 1, QStringLiteral("zoe@deux.fr"), QStringLiteral("0491"));
    EcrireContact(deux.code, QStringLiteral("Albert"), 2, QString());
    ouvrir();
    frm->BtnSuiv->click();
    inNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Informations client");
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LblAdrFact"))->text(), "BP du siège Bât. 2");
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LblCPVilleFact"))->text(), "13001 MARSEILLE");
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LblCPVilleLiv"))->text(), "75011 PARIS");
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LblTel"))->text(), "+33");
        QAbstractItemModel* contacts = w->findChild<QTableView*>(QStringLiteral("DbgContact"))->model();
        ASSERT_EQ(contacts->rowCount(), 2);
        // Albert was written after Zoé and comes first: the contacts are sorted by name.
        EXPECT_EQ(contacts->data(contacts->index(0, 0)).toString(), "Albert");
        EXPECT_EQ(contacts->data(contacts->index(1, 2)).toString(), "zoe@deux.fr");
        // These buttons move through the contacts, not the clients. The list behind stands on its
        // last client, yet here previous is off and last is on, as on the first of two contacts.
        EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("BtnPrec"))->isEnabled());
        EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("BtnLast"))->isEnabled());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    frm->BtnInfosComp->click();
    // Closing the window leaves the list on the client it was opened for.
    EXPECT_EQ(frm->Md()->TblClient->FieldByName(QStringLiteral("CLI_CODE")).AsString(), "00002");
}

TEST_F(FClientsTest, FollowUpOrNoteChoiceStartsOnTheNoteEnterValidatesEscapeCancels) {
    // Sets the steps, then opens the choice, which returns once they have closed it. The result is
    // the position of the chosen button, 0 or 1, or nullopt when the choice is cancelled; a plain
    // number could not tell cancelling from 0.
    const auto choisir = [](const std::function<void(QWidget*)>& conduite) {
        inNextModal(conduite);
        return ChoixSuiviNote();
    };
    EXPECT_EQ(choisir([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }), 1);
    EXPECT_EQ(choisir([](QWidget* w) {
                  w->findChild<QRadioButton*>(QStringLiteral("RgChoix_0"))->click();
                  w->findChild<QPushButton*>(QStringLiteral("BtnValider"))->click();
              }),
              0);
    EXPECT_EQ(choisir([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }), std::nullopt);
}

TEST_F(FClientsTest, RegistrationStatusColoursTheRowAndActiveIsATickBox) {
    client("00001", QStringLiteral("INSCRIT"));
    client("00002", QStringLiteral("REFUSE"), "T");
    client("00003", QStringLiteral("SANS"));
    // OK gives dark green and KO red. 00003 gets no registration row, and for it the model returns
    // an invalid value, which leaves the view its usual text colour.
    ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ACTIF, STATUT_DP) VALUES ('00001', 'T', 'OK')");
    ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ACTIF, STATUT_DP) VALUES ('00002', 'T', 'KO')");
    ouvrir();
    QAbstractItemModel* m = frm->DbgClient->model();
    EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
    EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->data(m->index(2, 1), Qt::ForegroundRole).isValid());
    // The tick is read through the check state role, which is what makes the view draw a box in
    // this column instead of a text.
    EXPECT_EQ(m->data(m->index(0, 8), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), "Actif");
}

TEST_F(FClientsTest, LongListReadsItsRowsAsTheyAreNeeded) {
    EcrireClientsNumerotes(700);
    ouvrir();
    TDataSet& ds = *frm->Md()->TblClient;
    // Checked before codes() is called, because that reads every row and would leave nothing more
    // to fetch.
    EXPECT_TRUE(ds.CanFetchMore());
    EXPECT_LT(ds.DisplayRowCount(), 700);
    // Going to the last row has to read the remaining ones first; stopping at the rows already
    // read would give a code below 00700.
    frm->BtnLast->click();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CLI_CODE")).AsString(), "00700");
    EXPECT_FALSE(frm->BtnSuiv->isEnabled());
    EXPECT_EQ(codes().size(), 700);
}

TEST_F(FClientsTest, ExportOfALongListReadsTheTablesOnceAndKeepsTheListOrder) {
    EcrireClientsNumerotes(2100);
    // 01500 sits well inside the list, so its contact shows that the rows of another table reach
    // the right client far from either end.
    EcrireContact(QStringLiteral("01500"), QStringLiteral("Durand"), 0, QStringLiteral("d@exemple.fr"));
    ouvrir();
    frm->RgStatut->Item(0)->click();
    // Reverses the order, so that a file written in the order of the codes does not match.
    emit frm->DbgClient->horizontalHeader()->sectionClicked(0); // by code, the other way
    QStringList liste = codes();
    ASSERT_EQ(liste.size(), 2100);
    EXPECT_EQ(liste.first(), "02100");
    const QString chemin = base.home().root() + QStringLiteral("/tous.csv");
    ExporterFichierClient(liste, chemin, QLatin1Char(';'));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = f.readAll().split('\n');
    // One title line, 2100 clients and the empty piece after the last line feed make 2102.
    ASSERT_EQ(lignes.size(), 2102);
    EXPECT_TRUE(lignes[1].startsWith("02100;CLIENT 2100;"));
    EXPECT_TRUE(lignes[2100].startsWith("00001;CLIENT 1;"));
    EXPECT_TRUE(lignes[601].startsWith("01500;CLIENT 1500;"));
    EXPECT_TRUE(lignes[601].endsWith(";FRANCE;0;Durand;G\xe9rant;d@exemple.fr;;;\r"));
}

TEST_F(FClientsTest, MenuOpensTheListThroughItsOpener) {
    InstallerFenetresClientsListe();
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("TFrmClients")));
    inNextModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "FrmClients");
        EXPECT_EQ(w->windowTitle(), "Clients");
        ASSERT_NE(qobject_cast<TFrmClients*>(w), nullptr);
        EXPECT_NE(qobject_cast<TFrmClients*>(w)->Md(), nullptr);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // The opener shows the list as a modal window, so this returns only after the Escape sent
    // above.
    OuvrirFenetre(QStringLiteral("TFrmClients"));
    // The global is null again after closing, so the next opening starts with a new window.
    EXPECT_TRUE(FrmClients.isNull());
}

// The documents' menu works on the current client through the documents' services: its records
// scanned or attached, listed only when it has some; the list comes back on the same client.
TEST_F(FClientsTest, DocumentsMenuWorksOnTheCurrentClient) {
    // Notes each call as a letter and the client's code. Only Rattacher adds to the count that
    // ADesDocuments() reads; Numeriser returns false and adds nothing.
    struct Services : IServicesDocuments {
        QStringList appels;
        int documents = 0;
        bool Disponible() const override { return true; }
        bool Rattacher(const RattachementDocument& r, QWidget*) override {
            // Code and name go into one arg() call, which replaces both markers together; a %
            // followed by a digit in the code is then not taken for a marker.
            appels << QStringLiteral("R %1 %2 %3").arg(r.type).arg(r.cliCode, r.cliRaisoc);
            ++documents;
            return true;
        }
        bool Numeriser(const RattachementDocument& r, QWidget*) override {
            appels << QStringLiteral("N ") + r.cliCode;
            return false;
        }
        void Visualiser(const RattachementDocument& r, QWidget*) override {
            appels << QStringLiteral("V ") + r.cliCode;
        }
        bool ADesDocuments(const RattachementDocument&) override { return documents > 0; }
    };
    client("00001", QStringLiteral("UN"));
    client("00002", QStringLiteral("DEUX"));
    ouvrir();
    EXPECT_FALSE(frm->BtnNumeriser->isEnabled()); // no documents' windows
    auto services = std::make_shared<Services>();
    ScopedMember<std::shared_ptr<IServicesDocuments>> installes{AppContext.servicesDocuments, services};
    // The window is opened again with the services in place, and the button is now enabled.
    ouvrir();
    EXPECT_TRUE(frm->BtnNumeriser->isEnabled());
    frm->BtnSuiv->click();
    TDataSet& ds = *frm->Md()->TblClient;
    // Code and name are noted before the menu is used, to be compared with what the services
    // receive and with the client current at the end.
    const QString courant = ds.FieldByName(QStringLiteral("CLI_CODE")).AsString();
    const QString nom = ds.FieldByName(QStringLiteral("CLI_RAISOC")).AsString();
    // Without documents the menu shows a message and does not reach Visualiser, which is why the
    // calls below hold a single V. Rattacher then brings the count to 1 and the second try goes
    // through.
    frm->MnuVisualiser->trigger();
    EXPECT_EQ(textesMontres(), QStringList{QStringLiteral("Aucun document rattaché à ce client")});
    frm->MnuRattacher->trigger();
    frm->MnuNumeriser->trigger();
    frm->MnuVisualiser->trigger();
    EXPECT_EQ(services->appels,
              (QStringList{QStringLiteral("R 0 ") + courant + u' ' + nom, QStringLiteral("N ") + courant,
                           QStringLiteral("V ") + courant}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CLI_CODE")).AsString(), courant);
}

} // namespace
