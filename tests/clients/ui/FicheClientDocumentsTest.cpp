/*
 * Drives the client card through its documents, balance, notes and history pages on a test
 * database. A test seeds rows in the callback it hands to the fixture, opens the card on a client
 * and works the widgets by object name, then checks the widgets, the module's datasets and the
 * tables. Messages are read back through MessageSeam. The order matters where buttons depend on
 * what is registered: document services and layouts have to be in place before the card opens.
 */
#include "clients/ui/FicheClientFixture.h"
#include "common/core/ServicesDocuments.h"
#include "common/ui/ApercuEtats.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>

namespace {
// Records the files the card hands to the system's program.
class OuvertureFichiers : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, which is why the class needs Q_OBJECT and a slot called
    // ouvrir. While the handler is set, openUrl() on a file URL ends here and no outside program
    // starts.
    OuvertureFichiers() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "ouvrir"); }
    // The handler is registered for the whole process, so it goes before the object does; a later
    // openUrl() would otherwise reach a dead receiver.
    ~OuvertureFichiers() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList ouverts;
public slots:
    void ouvrir(const QUrl& url) { ouverts << url.toLocalFile(); }
};

// ASSERT_TRUE returns from this helper alone, so the calling test goes on after a failure recorded
// here. The file is flushed and closed when f goes out of scope.
void ecrireFichier(const QString& chemin) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("contenu");
}

int lignesDocuments(const Fiche& f) {
    return f.md->QrDocuments->RecordCount();
}
} // namespace

TEST(FicheClientDocuments, SearchesTakeTheTypedTextLiterallyAndIgnoreCase) {
    // Three SCAN rows in mixed case and two PDF rows, with characters that SQL or LIKE treats
    // specially: a quote, a percent sign, an underscore. Rows 3 and 4 differ by one character, so
    // a_b taken as a pattern would find both.
    Fiche f([] {
        const char* const lignes[][3] = {{"1", "SCAN", "Bon de l'atelier"},
                                         {"2", "SCAN", "Remise 50% été"},
                                         {"3", "PDF", "plan a_b"},
                                         {"4", "PDF", "plan axb"},
                                         {"5", "scan", "Contrat signé"}};
        for (const auto& l : lignes)
            ExecuterSql(
                "INSERT INTO DOCUMENTS (ID, TYPE_DOC, LIBELLE, CHEMIN, FICHIER, CLI_CODE) VALUES (:ID, "
                ":TYPE, :LIB, '/tmp/', 'x.pdf', 'CL001')",
                {{"ID", QString::fromLatin1(l[0]).toInt()},
                 {"TYPE", QString::fromUtf8(l[1])},
                 {"LIB", QString::fromUtf8(l[2])}});
    });
    f.modifier();
    f.page("Documents");
    EXPECT_EQ(lignesDocuments(f), 5);
    EXPECT_TRUE(f.w<QPushButton>("BtnVisualiser")->isEnabled());
    // The two boxes combine: pdf with PLAN gives rows 3 and 4, Scan alone gives 1, 2 and 5. The
    // quotes of the last case would change the SQL if pasted into it; taken as text they match no
    // label.
    struct Cas {
        const char* type;
        const char* libelle;
        int lignes;
    } cas[] = {{"", "L'ATELIER", 1}, {"", "50%", 1},     {"", "a_b", 1},
               {"Scan", "", 3},      {"pdf", "PLAN", 2}, {"", "' OR '1'='1", 0}};
    for (const Cas& c : cas) {
        f.w<QLineEdit>("EdRechTypeDoc")->setText(QString::fromUtf8(c.type));
        f.w<QLineEdit>("EdRechLibelleDoc")->setText(QString::fromUtf8(c.libelle));
        EXPECT_EQ(lignesDocuments(f), c.lignes) << c.type << " " << c.libelle;
    }
    // The last case left the list empty, and without a current document there is nothing to view
    // or delete, so the order of the cases matters.
    EXPECT_FALSE(f.w<QPushButton>("BtnVisualiser")->isEnabled());
    EXPECT_FALSE(f.w<QPushButton>("BtnSupprimerDoc")->isEnabled());
}

// "Numériser un document" and "Rattacher un document" open the documents' windows for the card's
// client, and the list is read again: what was attached shows at once.
TEST(FicheClientDocuments, ScanAndAttachWorkOnTheCardsClientAndTheListShowsWhatWasAttached) {
    struct Services : IServicesDocuments {
        QStringList appels;
        bool Disponible() const override { return true; }
        bool Rattacher(const RattachementDocument& r, QWidget*) override {
            appels << QStringLiteral("R %1 %2 %3").arg(r.type).arg(r.cliCode, r.cliRaisoc);
            // The row takes the client code received from the card, so it shows in the list if the
            // card passed its own client.
            ExecuterSql("INSERT INTO DOCUMENTS (ID, TYPE_DOC, LIBELLE, CHEMIN, FICHIER, CLI_CODE, DF_TYPE) "
                        "VALUES (7, 'PDF', 'Devis signé', '/tmp/', 'd.pdf', :C, '0')",
                        {{"C", r.cliCode}});
            return true;
        }
        bool Numeriser(const RattachementDocument& r, QWidget*) override {
            appels << QStringLiteral("N %1 %2").arg(r.type).arg(r.cliCode);
            return false;
        }
    };
    Fiche f;
    f.modifier();
    f.page("Documents");
    // without the documents' windows, nothing to open
    EXPECT_FALSE(f.w<QPushButton>("BtnNumeriser")->isEnabled());
    EXPECT_FALSE(f.w<QPushButton>("BtnRattacher")->isEnabled());
    // The first card goes before the edit that modifier() began is cancelled, which leaves
    // TblClient ready for Locate() and Edit() again. The second card is then built with the
    // services in place.
    f.frm.reset();
    f.md->TblClient->Cancel();

    auto services = std::make_shared<Services>();
    const ScopedMember<std::shared_ptr<IServicesDocuments>> installes{AppContext.servicesDocuments, services};
    f.modifier();
    f.page("Documents");
    EXPECT_EQ(lignesDocuments(f), 0);
    f.clic("BtnNumeriser");
    EXPECT_EQ(lignesDocuments(f), 0);
    f.clic("BtnRattacher");
    EXPECT_EQ(lignesDocuments(f), 1);
    EXPECT_EQ(services->appels, (QStringList{"N 0 CL001", "R 0 CL001 DURAND Paul"}));
}

TEST(FicheClientDocuments, ViewOpensPlainDocumentsOnlyAndDeleteRemovesOnlyTheProgramsFiles) {
    OuvertureFichiers ouverture;
    QString dansDossier, ailleurs, lanceur;
    // The lambda fills the three paths from inside the fixture's constructor, so they are declared
    // ahead of f and captured by reference.
    Fiche f([&] {
        QDir().mkpath(WorkFolder::path() + "Documents");
        dansDossier = WorkFolder::path() + "Documents/devis.pdf";
        ecrireFichier(dansDossier);
        ailleurs =
            QDir::tempPath() + "/brv-fiche-ailleurs-" + QString::number(QCoreApplication::applicationPid());
        ecrireFichier(ailleurs);
        lanceur = WorkFolder::path() + "Documents/lanceur.desktop";
        ecrireFichier(lanceur);
        const auto doc = [](int id, const QString& chemin) {
            const QFileInfo fi(chemin);
            ExecuterSql(
                "INSERT INTO DOCUMENTS (ID, TYPE_DOC, LIBELLE, CHEMIN, FICHIER, CLI_CODE) VALUES (:ID, "
                "'SCAN', :LIB, :CHEMIN, :FICHIER, 'CL001')",
                {{"ID", id},
                 {"LIB", fi.fileName()},
                 {"CHEMIN", fi.absolutePath() + "/"},
                 {"FICHIER", fi.fileName()}});
        };
        // The moves below count on the list order 3, 2, 1: First() is the program's file, Next()
        // after it the outside one, Last() the launcher.
        doc(3, dansDossier);
        doc(2, ailleurs);
        doc(1, lanceur);
    });
    ParamGene->SetOpeConfSupp(false);
    f.modifier();
    f.page("Documents");
    auto* grille = f.w<QTableView>("GrdDocuments");
    // Newest first: the program's own file, the outside one, the launcher.
    f.clic("BtnVisualiser");
    EXPECT_EQ(ouverture.ouverts, QStringList{dansDossier});
    // The buttons act on the dataset's current record, so moving the dataset is enough to choose a
    // row.
    f.md->QrDocuments->Last();
    MessageSeam::clear();
    f.clic("BtnVisualiser");
    // Still the one path from before: the launcher was refused with a message and did not reach
    // the handler.
    EXPECT_EQ(ouverture.ouverts.size(), 1);
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Erreur, "Une erreur s'est produite à l'ouverture du fichier"));

    // A row naming a file outside the program's folders goes; the file stays.
    f.md->QrDocuments->First();
    f.md->QrDocuments->Next();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    f.clic("BtnSupprimerDoc");
    // The row goes although its file was not removed, so the deletion and the error message come
    // together.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM DOCUMENTS WHERE ID = 2").toInt(), 0);
    EXPECT_TRUE(QFile::exists(ailleurs));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Suppression du fichier impossible"});
    // One of its own goes with its file.
    f.md->QrDocuments->First();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    f.clic("BtnSupprimerDoc");
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM DOCUMENTS").toInt(), 1);
    EXPECT_FALSE(QFile::exists(dansDossier));
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    EXPECT_EQ(grille->model()->rowCount(), 1);
    // The card left this file alone and it lies outside the work folder, so the test removes it
    // itself.
    QFile::remove(ailleurs);
}

TEST(FicheClientDocuments, BalanceOfTheWholeHistoryShowsZeroInTheColourOfACredit) {
    Fiche f;
    f.modifier();
    EXPECT_EQ(f.w<QLabel>("LblSolde")->text(), "0,00 €");
    EXPECT_TRUE(f.w<QLabel>("LblSolde")->styleSheet().contains("rgb(204, 219, 70)"));
}

TEST(FicheClientDocuments, NotePageMakesTheNoteStampsItAndTheReminderDrivesTheDueDate) {
    Fiche f;
    // The clock is fixed with 400 milliseconds so that the creation stamp can be seen to drop
    // them: 09:30:15.400 is kept as 09:30:15.000.
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2024, 5, 6), QTime(9, 30, 15, 400)));
    f.modifier();
    f.page("Notes");
    TDataSet& note = *f.md->TblSuiviNote;
    EXPECT_EQ(note.State(), TDataSetState::dsInsert);
    // Cut to the second; the time is the wall clock's.
    EXPECT_EQ(note.FieldByName("CLI_NOTE_DATE_CREAT").AsDateTime().toString("dd/MM/yyyy HH:mm:ss.zzz"),
              "06/05/2024 09:30:15.000");
    EXPECT_FALSE(f.w<QWidget>("EdDateEcheance")->isEnabled());
    f.clic("CbxRappel");
    EXPECT_TRUE(f.w<QWidget>("EdDateEcheance")->isEnabled());
    f.w<QTextEdit>("EdNote")->setFocus();
    EXPECT_TRUE(f.w<QWidget>("PnlMiseEnForme")->isEnabled());
    QTest::keyClicks(f.w<QTextEdit>("EdNote"), "Rappeler www.exemple.fr ");
    EXPECT_TRUE(f.w<QTextEdit>("EdNote")->toHtml().contains("href=\"http://www.exemple.fr\""));
    f.clic("CbxRappel");
    EXPECT_FALSE(f.w<QWidget>("EdDateEcheance")->isEnabled());
    EXPECT_TRUE(note.FieldByName("CLI_NOTE_DATE_ECHEANCE").IsNull());
    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_TRUE(ValeurSql("SELECT CLI_COMMENTAIRE FROM CLI_NOTES WHERE CLI_CODE = 'CL001'")
                    .toString()
                    .contains("href=\"http://www.exemple.fr\""));
}

// Opening the notes page starts a record for a client that has none, as the test above shows.
// Leaving the page untouched and saving must drop that record: no row and no error.
TEST(FicheClientDocuments, ANoteLeftBlankIsNotWritten) {
    Fiche f;
    f.modifier();
    f.page("Notes");
    f.page("Adresse");
    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLI_NOTES").toInt(), 0);
}

TEST(FicheClientDocuments, HistoryPageShowsTheFiguresAndItsButtonsFollowTheHistory) {
    Fiche f([] {
        ExecuterSql(
            "INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, PRG_FIDELITE, CLI_ADR_F, "
            "CLI_ADR_FACT) VALUES ('CL002', 'PP', 'SANS HISTOIRE', 0, 'T', 'T', 0, 0)");
        ExecuterSql("INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, ADR_INCONNUE, "
                    "ADR_FORCEE) VALUES "
                    "('CL002', '1 rue', '29200', 'BREST', 'F', 'F')");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES (1, "
                    "'2024-01-01', '2024-12-31', 'F', 'T')");
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, DF_MONTANT, DF_VALIDE, "
            "DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_REF, ID_EXERCICE) VALUES ('DV-2024-00001', 'DV', "
            "'CL001', 'DURAND Paul', '2024-02-10', 480, 'F', 'F', 'F', 'A', 'Terrasse', 1)");
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, "
            "DF_MNT_LIG, DF_TYPE_REMISE) VALUES ('DV-2024-00001', 'DV', 1, 1, 'POT', 'Biens', 240, 2, 480, "
            "'A')");
    });
    f.modifier("CL002");
    // ouvrir() has cleared the messages of the opening, so the notice found next comes from
    // selecting this page.
    f.page("Historique");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Aucun historique pour ce client"});
    for (const char* nom : {"BtnImprimerHisto", "BtnHistoPeriode", "BtnApercu"})
        EXPECT_FALSE(f.w<QPushButton>(nom)->isEnabled()) << nom;
    EXPECT_EQ(f.w<QLabel>("LblPeriode")->text(), "Période de visualisation : Toutes");
    EXPECT_FALSE(f.w<QLabel>("LblDateDeb")->isVisible());
    f.clic("BtnFermer");

    MessageSeam::clear();
    f.modifier("CL001");
    f.page("Historique");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_TRUE(f.w<QPushButton>("BtnHistoPeriode")->isEnabled());
    EXPECT_EQ(f.w<QTableView>("GrdHistorique")->model()->rowCount(), 1);
    EXPECT_EQ(f.w<QLabel>("DbDEVIS")->text(), "1");
    // No layout registered: no blank preview nor report.
    EXPECT_FALSE(f.w<QPushButton>("BtnApercu")->isEnabled());
    EXPECT_FALSE(f.w<QPushButton>("BtnImprimerHisto")->isEnabled());
    f.clic("BtnFermer");

    // Once the layouts are there, each button does its command.
    QStringList apercus;
    QStringList etats;
    // The callbacks write to the two local lists by reference, so both registrations are withdrawn
    // below before the lists go.
    EnregistrerApercuDocument(QStringLiteral("DV"),
                              [&](QWidget*, const TDocumentApercu& d) { apercus << d.DfNum; });
    EnregistrerImpressionHistoClient([&](QWidget*, const THistoClientImpression& e) { etats << e.CliCode; });
    f.modifier("CL001");
    f.page("Historique");
    // Qt ignores click() on a disabled button, so the test stops here instead of reporting two
    // empty lists.
    ASSERT_TRUE(f.w<QPushButton>("BtnApercu")->isEnabled());
    ASSERT_TRUE(f.w<QPushButton>("BtnImprimerHisto")->isEnabled());
    f.clic("BtnApercu");
    f.clic("BtnImprimerHisto");
    EnregistrerApercuDocument(QStringLiteral("DV"), {});
    EnregistrerImpressionHistoClient({});
    EXPECT_EQ(apercus, QStringList{"DV-2024-00001"});
    EXPECT_EQ(etats, QStringList{"CL001"});
}

#include "FicheClientDocumentsTest.moc"
