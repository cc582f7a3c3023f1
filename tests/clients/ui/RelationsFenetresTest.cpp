// The customer-relation windows driven by their component names: the loyalty list, its detail and
// the forcing of points, "Calcul programme"; the follow-up entry's print; the client import from a
// workbook; the travel distances window without a key and against a map stub; the card's quick add
// of an origin; the follow-ups, notes and task lists with their entries; the contact export.
#include "clients/core/ExportContacts.h"
#include "clients/core/MClient.h"
#include "clients/core/MFidClient.h"
#include "clients/core/MTodoList.h"
#include "clients/ui/ClientsListeFixture.h"
#include "clients/ui/FCliDistance.h"
#include "clients/ui/FExportContact.h"
#include "clients/ui/FFidClient.h"
#include "clients/ui/FImpData_2.h"
#include "clients/ui/FNote.h"
#include "clients/ui/FOrigineProspect.h"
#include "clients/ui/FSuiviClient.h"
#include "clients/ui/FTodoList.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/VclDerivControles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "platform/office/Workbook.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/net/HttpsStub.h"
#include "support/net/TestPki.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shared setup for the tests below. Member order matters: the database comes first, then the
// module, then the scoped pointer that puts that module in the global MdBaseFactDev. Destruction
// runs in reverse, so the global stops pointing at central before central goes, and the database
// is the last to close. The constructor body runs once all three are in place.
struct Base {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    Base() {
        EcrireParametresValides();
        CreerObjetsParametres();
    }
    // Static, but it writes through ClientEcrit into the current database, so a Base must be
    // alive. The name is read as UTF-8 and may carry accents; the code is read as Latin-1. Other
    // fields keep the defaults of ClientEcrit.
    static void client(const char* code, const char* raisoc) {
        ClientEcrit c;
        c.code = QString::fromLatin1(code);
        c.raisoc = QString::fromUtf8(raisoc);
        EcrireClient(c);
    }
};

// Writes one loyalty row directly in SQL. recette serves twice, as ID_RECETTE and as the day of
// January 2024, so it must stay between 1 and 31: 5 gives 2024-01-05. perime and utilise are the
// text flags 'T' or 'F'. FORCAGE_POINTS starts at 'F', so a 'T' read later can only come from the
// window under test.
void fid(const char* code, const char* num, int recette, int points, int reste, const char* perime,
         const char* utilise) {
    ExecuterSql(
        "INSERT INTO FID_CLIENT (CLI_CODE, DF_TYPE, DF_NUM, ID_EXERCICE, ID_RECETTE, RC_DATE, DF_MONTANT, "
        "NB_POINTS, NB_POINTS_RESTE, PEREMPTION, REM_OBTENUE, REM_DF_NUM, FORCAGE_POINTS) VALUES (:C, 'FA', "
        ":N, 1, :R, :D, 100, :P, :RE, :PE, :U, '', 'F')",
        {{"C", QString::fromLatin1(code)},
         {"N", QString::fromLatin1(num)},
         {"R", recette},
         {"D", QDate(2024, 1, recette)},
         {"P", points},
         {"RE", reste},
         {"PE", QString::fromLatin1(perime)},
         {"U", QString::fromLatin1(utilise)}});
}

// Counts the rows the view's model holds now, not those in the database, which is how the tests
// tell a stale list from one read again. The view must already have a model.
int lignes(QTableView* v) {
    return v->model()->rowCount();
}

} // namespace

TEST(RelationsFenetres, LoyaltyDetail_ForcingARowThatCountsThenTheListReadAgain) {
    Base b;
    Base::client("CL001", "Dupont");
    // Two rows for one client, yet the list shows a single line, as it groups by client. FA-1
    // still has 25 of its 40 points; FA-2 is flagged as used and has none left, hence the 25 shown
    // in the detail.
    fid("CL001", "FA-1", 1, 40, 25, "F", "F");
    fid("CL001", "FA-2", 2, 30, 0, "F", "T");
    TFrmFidClient w;
    w.show();
    ASSERT_EQ(lignes(w.GrdFidelite), 1);
    EXPECT_TRUE(w.BtnDetail->isEnabled());
    // The checks inside the handlers run only if the windows open, and an ASSERT there leaves just
    // the lambda. These flags, tested after the click, make a window that never appeared fail the
    // test.
    bool detailVu = false, forcageVu = false;
    // Armed before the click on BtnDetail, because that click does not return until the modal
    // window closes. The handler for the points window is armed the same way, inside this one,
    // before BtnForcage is clicked.
    inNextModal([&](QWidget* fenetre) {
        auto* d = qobject_cast<TFrmFidClientDetail*>(fenetre);
        ASSERT_NE(d, nullptr);
        detailVu = true;
        EXPECT_EQ(d->LblPoints->text(), "25");
        TDataSet& detail = *w.Module()->QrFidClientDetail;
        // the row used for a reward (latest first) cannot be forced
        ASSERT_EQ(detail.FieldByName(QStringLiteral("DF_NUM")).AsString(), "FA-2");
        EXPECT_FALSE(d->BtnForcage->isEnabled());
        // Moves the dataset from FA-2 of 2 January to FA-1 of 1 January. The button state has to
        // follow the current row, so it is read again after the move.
        d->Navigation.suiv->click();
        ASSERT_EQ(detail.FieldByName(QStringLiteral("DF_NUM")).AsString(), "FA-1");
        ASSERT_TRUE(d->BtnForcage->isEnabled());
        inNextModal([&](QWidget* f2) {
            auto* f = qobject_cast<TFrmForcagePoints*>(f2);
            ASSERT_NE(f, nullptr);
            forcageVu = true;
            EXPECT_EQ(f->EdPointsAcquis->text(), "40");
            EXPECT_EQ(f->EdPoints->text(), "0");
            EXPECT_EQ(f->EdPointsRestants->text(), "25");
            // Above the upper bound of 32,767 quoted by the message. The refusal must leave the
            // window open, since the valid entry is typed into the same box.
            f->EdPoints->setText(QStringLiteral("99999"));
            MessageSeam::clear();
            f->BtnEnregistrer->click();
            EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "compris entre 0 et 32 767"));
            ASSERT_TRUE(f->isVisible());
            f->EdPoints->setText(QStringLiteral("50"));
            // Of the 40 points earned 25 remain, so 15 are already spent. Raising the earned
            // points to 50 leaves 50 - 15 = 35, the figure expected here, in the row saved and in
            // the list.
            f->CalculerRestants();
            EXPECT_EQ(f->EdPointsRestants->text(), "35");
            f->BtnEnregistrer->click();
        });
        d->BtnForcage->click();
        // Ends the detail's modal loop; without it the click on BtnDetail would not return.
        d->BtnFermer->click();
    });
    w.BtnDetail->click();
    EXPECT_TRUE(detailVu);
    EXPECT_TRUE(forcageVu);
    EXPECT_EQ(
        ValeurSql("SELECT NB_POINTS || '/' || NB_POINTS_RESTE || '/' || FORCAGE_POINTS FROM FID_CLIENT WHERE "
                  "DF_NUM = 'FA-1'")
            .toString(),
        "50/35/T");
    // Read from the list's own dataset, not by a fresh query, so it shows that the list was
    // refreshed once the detail closed.
    EXPECT_EQ(w.Module()->QrFidClient->FieldByName(QStringLiteral("POINTS")).AsInteger(), 35);
}

TEST(RelationsFenetres, LoyaltyCalculation_TheListKeepsItsRowsUntilItIsSearchedAgain) {
    Base b;
    Base::client("CL001", "Dupont");
    Base::client("CL003", "Girard");
    // An UPDATE, so it relies on the setup having left a row in PARAM_FIDELITE; with none it would
    // change nothing and raise no error. Only the first programme is active.
    ExecuterSql(
        "UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'T', FID_ACTIF_2 = 'F', FID_NB_POINTS_1 = 1, "
        "FID_MONTANT_1 = 10, FID_NB_TOT_POINTS_1 = 1000, FID_DATE_DEBUT_1 = '2024-01-01', FID_VALIDE_1 = 0");
    // CL001's invoice is no longer paid: its row goes; CL003's stays
    fid("CL001", "FA-1", 1, 40, 25, "F", "F");
    fid("CL003", "FA-5", 5, 10, 10, "F", "F");
    // Only FA-5 gets an invoice row, marked as settled. FA-1 has no row in FACTDEV at all, which
    // is why the calculation drops its points.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, DF_MONTANT, DF_REGLEE) VALUES ('FA-5', "
        "'FA', 1, 'CL003', 100, 'T')");
    TFrmFidClientFact w;
    w.show();
    ASSERT_EQ(lignes(w.GrdFidelite), 2);
    w.BtnCalcul->click();
    // The calculation has already run in the database, but the grid still holds the rows it read
    // earlier, CL001 included.
    EXPECT_EQ(lignes(w.GrdFidelite), 2);
    // a search reads what the database recomputed
    w.EdRechCode->setText(QStringLiteral("CL"));
    // Both codes start with "CL", so the search text alone would keep both clients. The fall from
    // two rows to one therefore comes from the calculation, and setting the text is enough to
    // start the search.
    ASSERT_EQ(lignes(w.GrdFidelite), 1);
    EXPECT_EQ(w.Module()->QrFidClientFact->FieldByName(QStringLiteral("CLI_CODE")).AsString(), "CL003");
    // the context menu runs the same
    ASSERT_EQ(w.GrdFidelite->actions().size(), 1);
    // Checks that the entry is there under its label; the action itself is not triggered.
    EXPECT_EQ(w.GrdFidelite->actions().front()->text(), "Calcul Programme Fidélité");
}

TEST(RelationsFenetres, FollowUpPrint_TheTitleAskedAndThePrintRowsOfTheFollowUp) {
    Base b;
    Base::client("CL001", "Dupont");
    TMdClient md;
    // The client table is opened before its satellites and the follow-ups, and the new follow-up
    // is inserted last. It is never posted, so the print has to take its content from the row
    // being edited.
    md.TblClient->Open();
    md.OuvrirSatellites();
    md.OuvrirSuivis();
    md.TblSuiviCli->Insert();
    md.TblSuiviCli->FieldByName(QStringLiteral("CLI_RESUME")).SetValue(QStringLiteral("Écran noir"));
    md.TblSuiviCli->FieldByName(QStringLiteral("CLI_COMMENTAIRE"))
        .SetValue(QStringLiteral("<p>Rappeler</p>"));
    std::optional<TEtatRelationClient> imprime;
    QString resume;
    // Stands in for the real print and keeps what it was given. The summary is read here, while
    // the print is under way, instead of through imprime afterwards. The returned optional holds a
    // value, a default output, and is not empty.
    EnregistrerImpressionRelationClient([&](QWidget*, const TEtatRelationClient& e) {
        imprime = e;
        resume = e.Lignes->FieldByName(QStringLiteral("CLI_RESUME")).AsString();
        return std::optional<TSortieRelationClient>(TSortieRelationClient{});
    });
    // an empty title is refused and the box stays; then the title typed
    inNextModal([](QWidget* w) {
        auto* t = qobject_cast<TFrmNomRapport*>(w);
        ASSERT_NE(t, nullptr);
        MessageSeam::clear();
        t->BtnValider->click();
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "Le titre du rapport est <B> obigatoire </B>"));
        EXPECT_TRUE(t->isVisible());
        t->EdTitre->setText(QStringLiteral("Rapport d'assistance"));
        t->BtnValider->click();
    });
    ImprimerSuiviClient(nullptr, md);
    // Removes the callback before the test ends. It captures local variables by reference, so
    // leaving it registered would let a later print write to variables that no longer exist.
    EnregistrerImpressionRelationClient({});
    ASSERT_TRUE(imprime);
    EXPECT_EQ(imprime->Code, "RI");
    EXPECT_EQ(imprime->Titre, "Rapport d'assistance");
    EXPECT_EQ(imprime->Texte, "CL001");
    EXPECT_EQ(imprime->NumeroSuivi, 0); // never saved
    EXPECT_EQ(resume, "Écran noir");
    // Drops the pending insert, so the follow-up never reaches the database.
    md.TblSuiviCli->Cancel();
}

TEST(RelationsFenetres, ClientImport_ASheetOfTwoClientsThroughTheWindow) {
    Base b;
    // Placed under the test database's own home folder, so the workbook stays with that test's
    // files.
    const QString fichier = b.base.home().root() + QStringLiteral("/clients.xlsx");
    office::WorkbookWriter classeur;
    const QStringList lignesFeuille[] = {
        {"Code", "Société", "CP", "Ville", "Adresse"},
        {"IMP01", "Boulangerie Rivière", "01000", "BOURG-EN-BRESSE", "3 rue du Four"},
        {"IMP02", "Garage du Lac", "74000", "ANNECY", "8 quai Ouest"}};
    // The bounds repeat the size of lignesFeuille, three rows of five cells, and must change with
    // it. Cells are written as text, which keeps the leading zero of "01000"; a numeric cell would
    // hold 1000.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            classeur.setText(r, c, lignesFeuille[r][c]);
    classeur.save(fichier);
    TFrmImpData_2 w(fichier);
    w.show();
    // The heading line is counted too, so row 1 of the grid is the first client and column 2 its
    // postcode.
    ASSERT_EQ(w.GrdFichier->rowCount(), 3);
    EXPECT_EQ(w.GrdFichier->item(1, 2)->text(), "01000");
    w.CbEntete->setChecked(true);
    // SEPremiereligne takes a line number, the other boxes take column numbers counted from 1:
    // "Adresse" is index 4 in lignesFeuille and 5 here. The billing and delivery boxes share
    // columns, so one sheet column fills both.
    for (const auto& [nom, colonne] :
         {std::pair{"SEPremiereligne", 1}, std::pair{"SECodeCli", 1}, std::pair{"SERaisoc", 2},
          std::pair{"SEFactCP", 3}, std::pair{"SEFactVille", 4}, std::pair{"SELivCP", 3},
          std::pair{"SELivVille", 4}, std::pair{"SEFactAdr1", 5}, std::pair{"SELivAdr1", 5}})
        w.Colonne(QString::fromLatin1(nom))->setValue(colonne);
    MessageSeam::clear();
    // Queued before the click because the question is asked while the import is still running
    // inside it.
    MessageSeam::queueAnswer(false); // the log is not read
    w.BtnImporter->click();
    const QStringList textes = shownTexts(MessageSeam::Kind::InfoAsk);
    ASSERT_EQ(textes.size(), 1) << shownTexts(MessageSeam::Kind::Erreur).join('\n').toStdString();
    // Counts the pieces of a list such as "IMP01=01000;IMP02=74000", so the order in which LIST
    // joins them does not matter. The join also requires each client to have its head office
    // address. With no match the text is empty and splits into one piece, which still fails the
    // check.
    EXPECT_EQ(
        ValeurSql("SELECT LIST(C.CLI_CODE || '=' || A.CLI_CP, ';') FROM CLIENT C JOIN CLI_ADR_SIEGE A ON "
                  "A.CLI_CODE = C.CLI_CODE WHERE C.CLI_CODE STARTING WITH 'IMP'")
            .toString()
            .split(u';')
            .size(),
        2);
    EXPECT_EQ(ValeurSql("SELECT CLI_CP FROM CLI_ADR_SIEGE WHERE CLI_CODE = 'IMP01'").toString(), "01000");
}

TEST(RelationsFenetres, Distances_NoKeyThenTheShortestRouteOfTheStub) {
    Base b;
    ExecuterSql("UPDATE ENTREPRISE SET ENT_ADR1 = '1 place Bellecour', ENT_CP = '69002', ENT_VILLE = 'LYON'");
    ExecuterSql(
        "INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_KMS, CLI_TEMPS_TRAJET) VALUES "
        "('D1', '1 rue Test', '38000', 'GRENOBLE', 0, 'Non calculé')");
    TFrmCliDistance w(QStringLiteral("D1"));
    // Shortens the map's loading time for the test, yet leaves it well above the 2 ms of the timer
    // that has to catch the waiting window.
    w.DureeChargementCarteMs = 30;
    w.show();
    EXPECT_FALSE(w.BtnAnnuler->isEnabled());
    // no browser engine: the map's place says so
    EXPECT_EQ(w.CarteDistances->text(), "Affichage de la carte impossible");
    EXPECT_TRUE(w.CarteDistances->isVisible());
    MessageSeam::clear();
    // First run, with no key set: it must stop on the message before any request is needed, as the
    // stub does not exist yet.
    w.BtnValider->click();
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur,
                              "Aucune clé d'accès au service de cartographie n'est paramétrée, le calcul des "
                              "distances est impossible"));

    // Two routes that disagree on purpose: 12,400 m in 15 min, then 10,900 m in 18 min. Expecting
    // 10.9 and "18 min" shows that the choice goes by distance, not by time, and that it is not
    // simply the first route.
    HttpsStub stub(TestPki::get().certFile, TestPki::get().keyFile, [](const HttpsStub::Request&) {
        return HttpsStub::reply(
            200,
            "{\"status\":\"OK\",\"routes\":[{\"legs\":[{\"distance\":{\"value\":12400},\"duration\":{"
            "\"value\":900,"
            "\"text\":\"15 "
            "min\"},\"end_location\":{\"lat\":45.1,\"lng\":5.7}}]},{\"legs\":[{\"distance\":{\"value\":"
            "10900},\"duration\":{\"value\":1080,\"text\":\"18 "
            "min\"},\"end_location\":{\"lat\":45.2,\"lng\":5.7}}]}]}",
            {"Content-Type: application/json"});
    });
    {
        // The block closes the settings object before the next click. The window was built before
        // these values existed, so it has to pick them up at calculation time. The port is known
        // only once the stub runs, the key is stored sealed, and the CA file lets the HTTPS client
        // accept the stub's certificate.
        const auto reglages = UserSettings::open();
        reglages->setValue(QStringLiteral("Cartographie/Adresse"),
                           QStringLiteral("https://127.0.0.1:%1/directions/json").arg(stub.port()));
        reglages->setValue(QStringLiteral("Cartographie/Cle"),
                           SecretStore::seal(QStringLiteral("cle-de-test")));
        reglages->setValue(QStringLiteral("Cartographie/FichierCA"), TestPki::get().caFile);
    }
    MessageSeam::clear();
    MessageSeam::queueAnswer(false); // the log is not read
    // the waiting window while the map loads, before the client
    QStringList attentes;
    // The click blocks until the calculation ends, so the waiting window can only be seen from a
    // timer fired by the events handled meanwhile. Each distinct label text is kept once. attentes
    // is declared before the timer and so outlives it.
    QTimer guet;
    QObject::connect(&guet, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "FrmAttenteChargement" && t->isVisible())
                for (QLabel* l : t->findChildren<QLabel*>())
                    if (!attentes.contains(l->text()))
                        attentes << l->text();
    });
    guet.start(2);
    w.BtnValider->click();
    guet.stop();
    EXPECT_TRUE(attentes.contains("Chargement de la carte...")) << attentes.join('|').toStdString();
    EXPECT_EQ(w.LblClient->text(), "D1");
    EXPECT_EQ(w.LblDistance->text(), "10.9");
    EXPECT_EQ(w.LblTemps->text(), "18 min");
    EXPECT_EQ(w.LblStatut->text(), "OK");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk, "Traitement Terminé"));
    EXPECT_TRUE(w.BtnValider->isEnabled());
    EXPECT_TRUE(w.BtnFermer->isEnabled());
    EXPECT_FALSE(w.BtnAnnuler->isEnabled());
    // The duration must also replace the initial 'Non calculé' in the database, not just appear in
    // the window.
    EXPECT_EQ(ValeurSql("SELECT CLI_TEMPS_TRAJET FROM CLI_ADR WHERE CLI_CODE = 'D1'").toString(), "18 min");
}

TEST(RelationsFenetres, OriginQuickAdd_TheNewOriginOfferedAtOnce) {
    Base b;
    bool vu = false;
    inNextModal([&](QWidget* w) {
        auto* s = qobject_cast<TFrmAjoutModOrigine*>(w);
        ASSERT_NE(s, nullptr);
        vu = true;
        EXPECT_TRUE(s->EdLibelle->isEnabled());
        s->EdLibelle->setFocus();
        // Typed as keystrokes instead of set with setText, so the box goes through the same edit
        // events as with a user.
        QTest::keyClicks(s->EdLibelle, QStringLiteral("Salon Expo"));
        s->findChild<QPushButton*>(QStringLiteral("BtnEnregistrer"))->click();
        // A refused save would leave the modal window open and the test waiting for ever. The
        // failure is recorded with the error texts, then the window is closed by force.
        if (s->isVisible()) {
            ADD_FAILURE() << shownTexts(MessageSeam::Kind::Erreur).join('\n').toStdString();
            s->reject();
        }
    });
    EXPECT_TRUE(AjouterOrigine(nullptr));
    EXPECT_TRUE(vu);
    EXPECT_EQ(ValeurSql("SELECT LIST(ORIGINE) FROM ORIGINE_CLIENT WHERE ORIGINE = 'Salon Expo'").toString(),
              "Salon Expo");
}

// The notes list end to end: a note created for a picked client, its reminder refused without a
// due date (the box focused, the window still open), then saved; a second note for that client
// refused before any entry opens; a deletion asked under the confirm-before-deleting setting.
TEST(RelationsFenetres, Notes_ReminderNeedsADateThenOneNoteAClientAndTheDeletionAsked) {
    Base b;
    Base::client("CL001", "Dupont");
    ParamGene->SetOpeConfSupp(true);
    // Makes a watcher that picks the client in the selection window with the Return key. The only
    // client in the database is the current row. If the key does not close the window, it is
    // rejected so that the test cannot hang. The watcher lasts as long as the returned pointer, so
    // each selection needs a new one.
    const auto choisirClient = [] {
        return std::make_unique<ModalNomme>(QStringLiteral("FrmSelClient"), [](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            auto* grille = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
            ASSERT_NE(grille, nullptr);
            grille->setFocus();
            QTest::keyClick(grille, Qt::Key_Return);
            if (d->isVisible())
                d->done(QDialog::Rejected);
        });
    };
    TFrmNote f;
    f.show();
    ASSERT_EQ(lignes(f.GrdNotes), 0);
    EXPECT_FALSE(f.BtnModifier->isEnabled());

    auto lookup = choisirClient();
    bool saisieVue = false;
    // Creating a note opens two windows in turn, the client selection then the entry. Watchers
    // bound to a window name keep each handler on its own window, where a "next modal" handler
    // would take whichever came first.
    ModalNomme saisie(QStringLiteral("FrmAjoutModNote"), [&](QWidget* w) {
        saisieVue = true;
        auto* e = qobject_cast<TFrmAjoutModNote*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->LblRaisonSociale->text(), "Dupont");
        EXPECT_FALSE(e->EdDateEcheance->isEnabled());
        MessageSeam::clear();
        e->BtnListeContacts->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList({"Aucun contact pour ce client"}));
        e->CbxRappel->click();
        EXPECT_TRUE(e->EdDateEcheance->isEnabled());
        e->EdNote->Texte()->setPlainText(QStringLiteral("Rappeler pour le devis"));
        MessageSeam::clear();
        e->BtnEnregistrer->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList({"La date d'échéance du rappel est obligatoire si vous cochez la case "
                               "\"Rappel\""}));
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->focusWidget(), e->EdDateEcheance);
        EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_NOTES").toInt(), 0);
        TDataSet& n = *f.Module()->TblSuiviNote;
        // Set on the list module's dataset, which the entry edits, and not through the date box.
        // The save that follows therefore sees the date as part of the current record.
        n.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).SetValue(QDate(2024, 4, 15));
        e->BtnEnregistrer->click();
        EXPECT_FALSE(e->isVisible());
    });
    f.BtnCreer->click();
    ASSERT_TRUE(saisieVue);
    EXPECT_EQ(
        ValeurSql(
            "SELECT CLI_CODE || '|' || CLI_NOTE_RAPPEL || '|' || CAST(CLI_NOTE_DATE_ECHEANCE AS DATE) FROM "
            "CLI_NOTES")
            .toString(),
        "CL001|T|2024-04-15");
    EXPECT_EQ(lignes(f.GrdNotes), 1);
    EXPECT_TRUE(f.BtnModifier->isEnabled());

    // the same client again: refused, no entry opens
    lookup = choisirClient();
    MessageSeam::clear();
    f.BtnCreer->click();
    EXPECT_TRUE(lookup->vu());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList({"Une note existe déjà pour ce client, vous ne pouvez pas en créer une nouvelle"}));
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_NOTES").toInt(), 1);

    MessageSeam::clear();
    // The first answer is no and the row must survive; the second is yes and both the table and
    // the grid must end up empty. Each answer is queued just before the click that asks for it.
    MessageSeam::queueAnswer(false);
    f.BtnSupprimer->click();
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::InfoAsk, "Confirmez-vous la suppression de cette note client ?"));
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_NOTES").toInt(), 1);
    MessageSeam::queueAnswer(true);
    f.BtnSupprimer->click();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_NOTES").toInt(), 0);
    EXPECT_EQ(lignes(f.GrdNotes), 0);
}

// The task list through its windows: "Terminé" and the status kept in step by the entry, the
// refusals with their box focused and nothing written, the saved task under its seven-digit
// number, its labels in the list, the deletion asked.
TEST(RelationsFenetres, Tasks_FinishedFlagAndStatusInStepRefusalsThenTheSavedTaskListed) {
    Base b;
    // Freezes the application clock at 20 March 2024, 10:00, so the dates below do not depend on
    // the day the tests run. The former value returns when horloge goes out of scope.
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    ParamGene->SetOpeConfSupp(true);
    TFrmTodoList f;
    f.show();
    ASSERT_EQ(lignes(f.GrdTaches), 0);
    EXPECT_FALSE(f.BtnModifier->isEnabled());
    EXPECT_FALSE(f.BtnSupprimer->isEnabled());
    bool vue = false;
    ModalNomme saisie(QStringLiteral("FrmAjoutModTodoList"), [&](QWidget* w) {
        vue = true;
        auto* e = qobject_cast<TFrmAjoutModTodoList*>(w);
        ASSERT_NE(e, nullptr);
        TDataSet& t = *f.Module()->QrNotes;
        EXPECT_EQ(e->DBTxtNumero->text(), "0000001");
        EXPECT_FALSE(e->EdDateFin->isEnabled());
        // Ticking the box moves the status to "Terminé" and opens the end date; unticking puts the
        // status back to 2 and closes the date again. The second state is read from the dataset,
        // so the record is checked as well as the display.
        e->CbxTerminee->click();
        EXPECT_EQ(e->CbStatut->currentText(), "Terminé");
        EXPECT_TRUE(e->EdDateFin->isEnabled());
        e->CbxTerminee->click();
        EXPECT_EQ(t.FieldByName(QStringLiteral("STATUS")).AsInteger(), 2);
        EXPECT_FALSE(e->EdDateFin->isEnabled());

        // Tries one save that must be refused: exactly one error with this text, the focus on the
        // box at fault, the window still open and no task written. Messages are cleared first so
        // that an earlier refusal cannot satisfy the check.
        const auto refus = [&](const QString& texte, QWidget* boite) {
            MessageSeam::clear();
            e->BtnEnregistrer->click();
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList({texte}));
            EXPECT_EQ(e->focusWidget(), boite);
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM NOTES")).toInt(), 0);
        };
        refus(QStringLiteral("<B>La date d'échéance</B> est obligatoire"), e->EdDateEcheance);
        // due on its creation day: accepted once the subject and detail are there
        t.FieldByName(QStringLiteral("DATE_ECHEANCE")).SetValue(QDateTime(QDate(2024, 3, 20), QTime()));
        e->EdSujet->setFocus();
        QTest::keyClicks(e->EdSujet, QStringLiteral("Relancer Dupont"));
        QTest::keyClicks(e->EdDetail, QStringLiteral("Devis vitrine"));
        // Marks the task as finished again, this time with no end date, to reach the second
        // refusal. The due date, subject and detail are already filled in, so nothing else can
        // block the save.
        e->CbxTerminee->click();
        refus(
            QStringLiteral("La date de fin est obligatoire lorsque la tâche est marquée comme \"Terminée\""),
            e->EdDateFin);
        t.FieldByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(QDate(2024, 3, 21), QTime()));
        e->BtnEnregistrer->click();
        EXPECT_FALSE(e->isVisible());
    });
    f.BtnCreer->click();
    ASSERT_TRUE(vue);
    // Status 3 goes with the finished flag 'T', against the 2 seen after unticking. The number
    // keeps its leading zeros and matches the one shown before the save.
    EXPECT_EQ(
        ValeurSql(QStringLiteral("SELECT ID || '|' || SUJET || '|' || LIB_NOTE || '|' || TERMINEE || '|' "
                                 "|| STATUS || '|' || CAST(DATE_FIN AS DATE) FROM NOTES"))
            .toString(),
        "0000001|Relancer Dupont|Devis vitrine|T|3|2024-03-21");
    ASSERT_EQ(lignes(f.GrdTaches), 1);
    // Gathers the text of every column so that the checks do not depend on column order. "Normal"
    // was never chosen in the entry, so it comes from a default value.
    QStringList textes;
    for (int c = 0; c < f.GrdTaches->model()->columnCount(); ++c)
        textes << f.GrdTaches->model()->index(0, c).data().toString();
    EXPECT_TRUE(textes.contains("Terminé")) << textes.join('|').toStdString();
    EXPECT_TRUE(textes.contains("Normal")) << textes.join('|').toStdString();
    EXPECT_TRUE(f.BtnSupprimer->isEnabled());

    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    f.BtnSupprimer->click();
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk, "Confirmez-vous la suppression de cette tâche ?"));
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM NOTES")).toInt(), 1);
    MessageSeam::queueAnswer(true);
    f.BtnSupprimer->click();
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM NOTES")).toInt(), 0);
    EXPECT_EQ(lignes(f.GrdTaches), 0);
}

// The contact export window: no format chosen is refused; a format chosen writes its file into
// the contact export folder, the contacts without an e-mail left out, and says where.
TEST(RelationsFenetres, ContactExport_AFormatNeededThenItsFileInTheContactsFolder) {
    Base b;
    Base::client("CL001", "Dupont");
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_CIVILITE, CLI_MAIL) VALUES "
                "('CL001', 'Marie Dupont', 1, 'marie@dupont.fr')");
    // A second contact of the same client, with an empty e-mail: the one the export must leave
    // out.
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_CIVILITE, CLI_MAIL) VALUES "
                "('CL001', 'Sans Adresse', 2, '')");
    TFrmExportContact f;
    f.show();
    MessageSeam::clear();
    f.BtnExporter->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList({"La sélection du format d'exportation est obligatoire"}));
    // Shows that the refused export wrote nothing, and also that the file opened at the end of the
    // test was not there beforehand.
    EXPECT_FALSE(QDir(DossierExportContacts()).exists(NomFichierContacts(FormatContacts::Google)));

    // The enum value is used as the button's index, so the radio buttons must stay in the order of
    // FormatContacts.
    f.RgFormat->Item(int(FormatContacts::Google))->click();
    MessageSeam::clear();
    f.BtnExporter->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList({"Les contacts ont été exportés dans le répertoire : " +
                           QDir::toNativeSeparators(DossierExportContacts())}));
    QFile fichier(QDir(DossierExportContacts()).filePath(NomFichierContacts(FormatContacts::Google)));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    EXPECT_TRUE(octets.contains("marie@dupont.fr"));
    EXPECT_FALSE(octets.contains("Sans Adresse"));
}

// A client's follow-ups through their windows: the summary required first (its box focused,
// nothing written), the saved follow-up dated to the second without a modification date; opened
// again, its modification date is set but kept only by a save, not by "Annuler".
TEST(RelationsFenetres, FollowUps_SummaryRequiredThenSavedAndTheModificationDateKeptOnlyBySaving) {
    Base b;
    Base::client("CL001", "Dupont");
    // The seconds are deliberately not zero: the 42 must come back in the stored creation date,
    // which shows that it is kept to the second.
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2024, 3, 20), QTime(10, 15, 42)));
    TMdClient md;
    md.TblClient->Open();
    md.OuvrirSatellites();
    md.OuvrirSuivis();
    // The window works on the caller's module, already opened on the client, and does not build
    // its own. md is declared first so that it outlives f.
    TFrmSuiviClient f(md);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Suivi client N°CL001 - Dupont");
    EXPECT_FALSE(f.BtnModifier->isEnabled());
    bool vue = false;
    // Held by pointer because the same window name is watched again further on with another
    // handler, and assigning a new watcher releases this one.
    auto saisie = std::make_unique<ModalNomme>(QStringLiteral("FrmAjoutModSuivi"), [&](QWidget* w) {
        vue = true;
        auto* e = qobject_cast<TFrmAjoutModSuivi*>(w);
        ASSERT_NE(e, nullptr);
        MessageSeam::clear();
        e->BtnEnregistrer->click();
        ASSERT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), 1);
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).front().contains("Résumé"));
        EXPECT_EQ(e->focusWidget(), e->EdResume);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM CLI_SUIV")).toInt(), 0);
        e->EdResume->setFocus();
        QTest::keyClicks(e->EdResume, QStringLiteral("Écran noir"));
        TDataSet& s = *md.TblSuiviCli;
        s.FieldByName(QStringLiteral("CLI_TYPE_SUIVI")).SetValue(2);
        s.FieldByName(QStringLiteral("STATUS")).SetValue(2);
        e->BtnEnregistrer->click(); // an empty comment is accepted
        EXPECT_FALSE(e->isVisible());
    });
    f.BtnCreer->click();
    ASSERT_TRUE(vue);
    // Concatenating a NULL in SQL makes the whole result NULL, so a missing modification date is
    // turned into '-'. That final mark is what tells "never modified" from a date in both checks.
    const QString ligne = QStringLiteral(
        "SELECT CLI_CODE || '|' || CLI_RESUME || '|' || CLI_TYPE_SUIVI || '|' || STATUS || '|' || "
        "CLI_SUIV_DATE_CREAT || '|' || COALESCE(CAST(CLI_SUIV_DATE_MOD AS VARCHAR(30)), '-') FROM CLI_SUIV");
    EXPECT_EQ(ValeurSql(ligne).toString(), "CL001|Écran noir|2|2|2024-03-20 10:15:42.0000|-");
    ASSERT_EQ(lignes(f.GrdSuivis), 1);
    EXPECT_TRUE(f.BtnModifier->isEnabled());

    // Moves the clock to the next day, so a modification date of 21 March cannot be confused with
    // the creation date.
    AppContext.fixedNow = QDateTime(QDate(2024, 3, 21), QTime(9, 0, 0)); // put back by horloge
    vue = false;
    saisie = std::make_unique<ModalNomme>(QStringLiteral("FrmAjoutModSuivi"), [&](QWidget* w) {
        vue = true;
        auto* e = qobject_cast<TFrmAjoutModSuivi*>(w);
        // The date is already in the dataset when the window opens, before anything is edited. It
        // is only pending there, and "Annuler" has to discard it.
        EXPECT_EQ(md.TblSuiviCli->FieldByName(QStringLiteral("CLI_SUIV_DATE_MOD"))
                      .AsDateTime()
                      .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                  "21/03/2024 09:00:00");
        e->BtnAnnuler->click();
    });
    f.BtnModifier->click();
    ASSERT_TRUE(vue);
    // Read back from the table, not from the dataset: the date seen in the window was not written.
    EXPECT_TRUE(ValeurSql(ligne).toString().endsWith("|-"));
}
