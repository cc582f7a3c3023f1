/*
 * Runs the closing of a fiscal year on a real test database and reads back what it leaves:
 * messages, PDF files, print settings and the year's closed flag. The closing deals with drafts
 * first, refuses on an unpaid invoice, asks for confirmation, writes the documents and books, and
 * marks the year closed last, so a failure on the way leaves it open. Deposits and credit notes
 * are printed by the fixture's own layout, which writes out the data it was given and can raise on
 * a chosen call. Answers to questions and modal windows are set up before the action that needs
 * them.
 */
#include "books/ui/FClotureExercice.h"
#include "books/core/MExercice.h"
#include "books/ui/FExercices.h"
#include "common/core/UCommun.h"
#include "platform/report/Report.h"
#include "platform/report/ReportElements.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "sales/core/DocumentsFixture.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"
#include "ApercuLivres.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

// Readable texts in the failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Fiscal year 1 (2024) of a business with two clients: invoices fa1 (Dupont et Fils, with a
// tourist tax of 9.99) and fa2 (Martin), a deposit on each, a credit note of Martin with a tourist
// tax of its own (2.50), a credit note on fa1's deposit refunded 15; every document validated and
// paid unless a test says otherwise. The deposits' and credit notes' layouts are small ones of the
// test that write what they were given.
struct Cloture {
    // Built before the constructor's body runs. The function it is given inserts the clients and
    // the fiscal year that the documents created later refer to.
    Documents d{QStringLiteral("FA"), [] {
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, DF_TYPE_PAIEMENT, ACTIF) "
                    "VALUES ('CL001', 'Dupont et Fils', 'SARL', 0, 'CHQ', 'T')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, DF_TYPE_PAIEMENT, ACTIF) "
                    "VALUES ('CL002', 'Martin', 'PP', 2, 'CHQ', 'T')");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
    }};
    QString racine, factures, acomptes, avoirs, avoirsAcomptes, resultats;
    // The numbers are given when the invoices are created, so the tests use these fields instead
    // of writing the numbers out.
    QString fa1, fa2;
    // Counts the calls for deposits and both sorts of credit note together, not one count for each
    // type.
    int appelsMiseEnPage = 0;
    int panneAu = 0; // the call of the test layouts that raises, 0: none

    Cloture() {
        racine = d.base.home().root();
        factures = racine + QStringLiteral("/Factures/");
        acomptes = racine + QStringLiteral("/Acomptes/");
        avoirs = racine + QStringLiteral("/Avoirs/");
        avoirsAcomptes = racine + QStringLiteral("/AvoirsAcomptes/");
        resultats = racine + QStringLiteral("/Resultats/");
        ParamChem->SetChemFacture(factures);
        ParamChem->SetChemAcompte(acomptes);
        ParamChem->SetChemAvoir(avoirs);
        ParamChem->SetChemAAcompte(avoirsAcomptes);
        ParamChem->SetChemResultat(resultats);
        // With replacement off, writing a document again has to add a numbered copy, which the
        // regeneration test relies on.
        ParamGene->SetReplaceFichier(false);
        ParamGene->SetConfAnnulation(false);
        // a PDF printer chosen: the closing writes its files itself all the same
        ParamEdt->SetImprimantePdf(QStringLiteral("PDFCreator"));
        ParamEdt->SetUtilImpPdf(true);
        // The invoices are created through the documents module rather than by plain inserts, and
        // their layout is not one of those the fixture replaces.
        fa1 = facture(QStringLiteral("CL001"), QStringLiteral("Dupont et Fils"), 120);
        fa2 = facture(QStringLiteral("CL002"), QStringLiteral("Martin"), 80);
        // Runs after both invoices are saved, since an update touches only the rows already there.
        ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'T', DF_REGLEE = 'T' WHERE DF_TYPE = 'FA'");
        // This tax differs from the credit note's 2.5, so a document printed with the other's tax
        // would show it.
        taxe(fa1, "FA", 9.99);
        // A null avoir becomes an empty QVariant, stored as NULL: the deposit then has no credit
        // note tied to it.
        auto acompte = [](const char* num, const QString& fact, const char* client, const char* avoir) {
            ExecuterSql("INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_DATE_ACT, DF_FACT_ASS, DF_MONTANT, DF_VALIDE, "
                        "DF_REGLEE, DF_AC_AV_ASS) VALUES (:N, :C, '2024-03-01', :F, 30, 'T', 'T', :A)",
                        {{"N", QString::fromLatin1(num)},
                         {"C", QString::fromLatin1(client)},
                         {"F", fact},
                         {"A", avoir ? QVariant(QString::fromLatin1(avoir)) : QVariant()}});
        };
        acompte("AC-2024-001", fa1, "CL001", "AA-2024-001");
        acompte("AC-2024-002", fa2, "CL002", nullptr);
        // This credit note gets a line and a tax but no refund, so its text is expected to end
        // with "rembourse -".
        document("AV-2024-001", "AV", "CL002", "Martin");
        ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_QTE, ART_PU, "
                    "DF_MNT_LIG, DF_TYPE_REMISE, TYPE_ART) VALUES ('AV-2024-001', 'AV', 1, 1, 'Retour', 1, 10, 10, "
                    "'A', 'Services')");
        taxe(QStringLiteral("AV-2024-001"), "AV", 2.5);
        document("AA-2024-001", "AA", "CL001", "Dupont et Fils");
        ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_AVOIR, DF_NUM, MNT_REMBOURSE) "
                    "VALUES ('CL001', 'AA-2024-001', 'AC-2024-001', 15)");
        // The registered function keeps a pointer to this fixture, and so must not be called once
        // the fixture is gone.
        for (const char* t : {"AC", "AV", "AA"})
            EnregistrerEditionPdf(QString::fromLatin1(t),
                                  [this](QObject* owner, const TDonneesEditionPdf& p) { return miseEnPage(owner, p); });
    }
    // Takes the registered functions away while the fixture still exists; left in place, they
    // would point to a destroyed object in the next test that prints.
    ~Cloture() {
        for (const char* t : {"AC", "AV", "AA"})
            EnregistrerEditionPdf(QString::fromLatin1(t), {});
    }

    // Creates an invoice of one line, quantity 1 at the price pu, saves it and returns its number,
    // read from the document after the save.
    QString facture(const QString& client, const QString& raison, double pu) {
        d.md->CreerDocument();
        TDataSet& doc = d.doc();
        Documents::champ(doc, "CLI_CODE", client);
        Documents::champ(doc, "CLI_RAISOC", raison);
        Documents::champ(doc, "CLI_ADR1", QStringLiteral("12 avenue des Tilleuls"));
        Documents::champ(doc, "CLI_CP", QStringLiteral("69003"));
        Documents::champ(doc, "CLI_VILLE", QStringLiteral("LYON"));
        Documents::champ(doc, "DF_TYPE_PAIEMENT", QStringLiteral("CHQ"));
        d.ligne(pu, 1);
        d.enregistrer();
        return Documents::texte(doc, "DF_NUM");
    }
    // Inserts the header row directly, already validated and paid and dated within the year, so by
    // default it does not hold up the closing.
    static void document(const char* num, const char* type, const char* client, const char* raison) {
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, ID_EXERCICE, DF_VALIDE, "
                    "DF_REGLEE, DF_MONTANT) VALUES (:N, :T, :C, :R, '2024-05-10', 1, 'T', 'T', 10)",
                    {{"N", QString::fromLatin1(num)},
                     {"T", QString::fromLatin1(type)},
                     {"C", QString::fromLatin1(client)},
                     {"R", QString::fromUtf8(raison)}});
    }
    static void taxe(const QString& num, const char* type, double montant) {
        ExecuterSql("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS, MNT_TAXE_ADITIONNELLE) "
                    "VALUES (:N, :T, 1, :M, 0)",
                    {{"N", num}, {"T", QString::fromLatin1(type)}, {"M", montant}});
    }

    // Gives "-" both for no data set and for one without a row. The layout tests the optional ones
    // before calling it, so "rembourse -" in a text means a data set was given but was empty.
    static QString champ(TDataSet* ds, const char* nom) {
        return ds && !ds->IsEmpty() ? ds->FieldByName(QString::fromLatin1(nom)).AsString() : QStringLiteral("-");
    }
    EditionConstruite miseEnPage(QObject* owner, const TDonneesEditionPdf& p) {
        // The count goes up before the comparison and so is at least 1: a panneAu of 0 never
        // matches, while 2 lets the first document through and raises on the second.
        if (++appelsMiseEnPage == panneAu)
            throw rpt::EReportError(QStringLiteral("Mise en page en panne"));
        // Builds one line naming the document and the data that came with it. A part left out
        // altogether means the matching pointer was null: the deposits' expected texts, for
        // example, have no "taxe".
        QString vu = p.DfType + QStringLiteral(" ") + p.DfNum + QStringLiteral(" client ") + champ(p.Entete, "CLI_RAISOC");
        if (p.Acompte)
            vu += QStringLiteral(" facture ") + champ(p.Acompte, "DF_FACT_ASS");
        if (p.TaxeSejour)
            vu += QStringLiteral(" taxe ") + champ(p.TaxeSejour, "MNT_TOT_TS");
        if (p.Remboursements)
            vu += QStringLiteral(" rembourse ") + champ(p.Remboursements, "MNT_REMBOURSE");
        auto report = std::make_unique<rpt::Report>(owner);
        // The report has a title band and no data of its own, so it is told to print even when
        // empty.
        report->setPrintIfEmpty(true);
        rpt::Band* titre = report->addBand(rpt::BandKind::Title, QStringLiteral("QrTitre"));
        titre->setHeight(40);
        (new rpt::Label(titre, QStringLiteral("LblVu"), vu))->setGeometry(10, 10, 700, 20);
        // The plain pointer is taken before the move, after which report no longer holds the
        // object.
        rpt::Report* r = report.get();
        return EditionConstruite{std::move(report), r};
    }

    // A folder that does not exist gives an empty list. After sorting, a numbered copy comes
    // before its original, because "(" ranks before ".": "AA-2024-001(1).pdf", then
    // "AA-2024-001.pdf".
    static QStringList pdfs(const QString& dossier) {
        QStringList f = QDir(dossier).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        f.sort();
        return f;
    }
    // Reads the flag from the database rather than from the window's data set, so it shows what
    // was really written.
    static QString cloture() { return ValeurSql("SELECT EX_CLOTURE FROM EXERCICES WHERE ID = 1").toString(); }
    // Looks through all the program's top-level windows, so a waiting window left behind is found
    // even without a pointer to it.
    static bool attenteOuverte() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmAttenteCloture*>(w))
                return true;
        return false;
    }
    // Clears the messages first, so the checks after a call see only those of that call.
    bool lancer(bool cloturer) {
        MessageSeam::clear();
        return CloturerExercice(nullptr, 1, QDate(2024, 1, 1), QDate(2024, 12, 31), cloturer);
    }
};

// The text for "Non" at the closing question. Giving up at the drafts' window shows another one,
// written "cloture"; both are compared letter for letter.
const QString kAbandon = QStringLiteral("La clôture de l'exercice a été abandonnée");

TEST(ClotureExercice, DraftsAreValidatedOrTheClosingGivenUp_AnUnpaidInvoiceRefuses) {
    Cloture f;
    // Makes three drafts of three sorts: an invoice, which is also unpaid, a credit note and a
    // deposit. The count below must take them from both FACTDEV and FACTACT.
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'F', DF_REGLEE = 'F' WHERE DF_NUM = :N", {{"N", f.fa2}});
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'F' WHERE DF_NUM = 'AV-2024-001'");
    ExecuterSql("UPDATE FACTACT SET DF_VALIDE = 'F' WHERE DF_NUM = 'AC-2024-002'");
    EXPECT_EQ(DocumentsNonValides(1), 3);
    // "Abandonner": nothing made final.
    QString titre;
    // The title is noted while the window is open, during the call to lancer below; it can be
    // checked only after that call returns.
    inNextModal([&](QWidget* w) {
        titre = w->windowTitle();
        w->findChild<QPushButton*>(QStringLiteral("BtnAbandonner"))->click();
    });
    EXPECT_FALSE(f.lancer(true));
    EXPECT_EQ(titre, "Confirmation");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"La cloture de l'exercice a été abandonnée"});
    EXPECT_EQ(DocumentsNonValides(1), 3);
    // "Valider": the three drafts made final, then the unpaid invoice refuses the closing.
    inNextModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnValider"))->click(); });
    EXPECT_FALSE(f.lancer(true));
    // The drafts stay validated although the closing is then refused: the validation is not
    // undone.
    EXPECT_EQ(DocumentsNonValides(1), 0);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kClotureImpossible});
    // No confirmation was asked, so the unpaid invoice is looked for before the question.
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::InfoAsk).isEmpty());
    EXPECT_EQ(Cloture::cloture(), "F");
    // Started again, the unpaid invoice still refuses it before any question.
    EXPECT_FALSE(f.lancer(true));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kClotureImpossible});
    EXPECT_EQ(Cloture::cloture(), "F");
    EXPECT_TRUE(Cloture::pdfs(f.factures).isEmpty());
}

// The period window's "Clôturer Exercice" on a year all paid: the question, "Non" gives up, "Oui"
// writes every file and ticks the year; "Générer Documents" writes them again beside the first.
TEST(ClotureExercice, YesWritesEveryFileThenTheYearIsClosed_RegenerationAddsNumberedCopies) {
    Cloture f;
    TFrmExercices w;
    w.show();
    MessageSeam::clear();
    // The answer is queued before the click, because the question is asked and answered within it.
    MessageSeam::queueAnswer(false);
    w.findChild<QPushButton*>(QStringLiteral("BtnCloturer"))->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Confirmez-vous la cloture de l'exercice du 01/01/2024 au 31/12/2024"});
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{kAbandon});
    EXPECT_EQ(Cloture::cloture(), "F");
    // Not even the folder exists after a refusal, so nothing is prepared on disk before the
    // answer.
    EXPECT_FALSE(QDir(f.factures).exists());

    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    // The second attempt goes through the action instead of the button, so both ways into the
    // closing are covered.
    w.ActCloturer->trigger();
    // Checked first and with the texts joined in the failure, since an error here would explain
    // the failures that follow.
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{}) << shownTexts(MessageSeam::Kind::Erreur).join("|").toStdString();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"La cloture de l'exercice N°1 s'est effectuée correctement"});
    EXPECT_EQ(Cloture::cloture(), "T");
    EXPECT_FALSE(Cloture::attenteOuverte());
    // the grid shows the year closed, still on it
    EXPECT_EQ(w.MdExercice()->QrExercice->FieldByName(QStringLiteral("EX_CLOTURE")).AsString(), "T");
    // A closed year cannot be closed again, but its documents can still be generated.
    EXPECT_FALSE(w.ActCloturer->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("BtnGenerer"))->isEnabled());
    // the print settings as they were
    EXPECT_EQ(ParamEdt->ImprimantePdf(), "PDFCreator");
    EXPECT_TRUE(ParamEdt->UtilImpPdf());

    // The file names go through NomFichierSur, as the invoice numbers are not used as they are.
    // The two invoices are expected in the order of their creation.
    EXPECT_EQ(Cloture::pdfs(f.factures), (QStringList{NomFichierSur(f.fa1) + ".pdf", NomFichierSur(f.fa2) + ".pdf"}));
    const QString facture1 = TextePdfLivres(f.factures + NomFichierSur(f.fa1) + ".pdf");
    EXPECT_TRUE(facture1.contains("Dupont et Fils")) << facture1.toStdString();
    EXPECT_TRUE(facture1.contains(f.fa1)) << facture1.toStdString();
    EXPECT_TRUE(TextePdfLivres(f.factures + NomFichierSur(f.fa2) + ".pdf").contains("Martin"));
    // each deposit with its own invoice's header, the credit note with its own tourist tax, the
    // credit note on a deposit with its own refund
    const QStringList attendus[] = {
        {f.acomptes, "AC-2024-001.pdf", "AC AC-2024-001 client Dupont et Fils facture " + f.fa1},
        {f.acomptes, "AC-2024-002.pdf", "AC AC-2024-002 client Martin facture " + f.fa2},
        {f.avoirs, "AV-2024-001.pdf", "AV AV-2024-001 client Martin taxe 2,5 rembourse -"},
        {f.avoirsAcomptes, "AA-2024-001.pdf", "AA AA-2024-001 client Dupont et Fils rembourse 15"},
    };
    // Each entry holds the folder, the file name and the whole text expected. The text is trimmed
    // because the page break that pdftotext puts at the end of a page has become a space.
    for (const QStringList& a : attendus) {
        EXPECT_TRUE(Cloture::pdfs(a[0]).contains(a[1])) << a[1].toStdString();
        EXPECT_EQ(TextePdfLivres(a[0] + a[1]).trimmed(), a[2]) << TextePdfLivres(a[0] + a[1]).toStdString();
    }
    // The loop shows that both deposits are there; the count shows that nothing else was written
    // beside them.
    EXPECT_EQ(Cloture::pdfs(f.acomptes).size(), 2);
    // Closing writes the three books of the year as well, with the dates in dashes in their names.
    EXPECT_EQ(Cloture::pdfs(f.resultats), (QStringList{"Achats du 01-01-2024 au 31-12-2024.pdf",
                                                       "Livre de trésorerie du 01-01-2024 au 31-12-2024.pdf",
                                                       "Recette du 01-01-2024 au 31-12-2024.pdf"}));
    EXPECT_TRUE(TextePdfLivres(f.resultats + "Achats du 01-01-2024 au 31-12-2024.pdf").contains("Livre des achats"));
    EXPECT_TRUE(TextePdfLivres(f.resultats + "Recette du 01-01-2024 au 31-12-2024.pdf").contains("Livre des recettes"));

    // Generated again, REPLACE_FICHIER off: a numbered copy beside each file, the year closed still.
    MessageSeam::clear();
    w.findChild<QPushButton*>(QStringLiteral("BtnGenerer"))->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"La regénération des documents l'exercice N°1 s'est effectuée correctement"});
    // Generating again changes nothing in the year's state and asks no confirmation.
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::InfoAsk).isEmpty());
    // The exact list shows that the first file was kept and a single copy added; the next two
    // checks look only for the copy.
    EXPECT_EQ(Cloture::pdfs(f.avoirsAcomptes), (QStringList{"AA-2024-001(1).pdf", "AA-2024-001.pdf"}));
    EXPECT_TRUE(Cloture::pdfs(f.factures).contains(NomFichierSur(f.fa2) + "(1).pdf"));
    EXPECT_TRUE(Cloture::pdfs(f.resultats).contains("Recette du 01-01-2024 au 31-12-2024(1).pdf"));
    EXPECT_EQ(Cloture::cloture(), "T");
    EXPECT_EQ(ParamEdt->ImprimantePdf(), "PDFCreator");
}

// Without the deposits' and credit notes' layouts their steps are greyed and the end message
// counts what was left; the waiting window shows each step.
TEST(ClotureExercice, MissingLayoutsGreyTheirStepsAndAreCounted) {
    Cloture f;
    for (const char* t : {"AC", "AV", "AA"})
        EnregistrerEditionPdf(QString::fromLatin1(t), {});
    // The window is handed over directly, without the period window or the closing's checks, so
    // its lines can be examined once the generation is over.
    TFrmAttenteCloture attente;
    // Stands in for the real printing: it says which steps have a layout and notes the calls it
    // gets, writing no file.
    struct Editions : IEditionsCloture {
        // Offers the invoices and two of the books. Deposits, both sorts of credit note and the
        // purchases book are refused.
        bool Disponible(EtapeCloture e) const override {
            return e == EtapeCloture::Factures || e == EtapeCloture::Recettes || e == EtapeCloture::Tresorerie;
        }
        QStringList faits;
        // Notes number, associated invoice and client. An invoice has no associated one, which
        // gives the double slash in "//CL001".
        void Document(EtapeCloture, const QString& n, const QString& fa, const QString& c) override {
            faits << n + "/" + fa + "/" + c;
        }
        // A book is noted by the number of its step, so "5" and "6" are the two books offered,
        // after the invoices.
        void Livre(EtapeCloture e, const QDate&, const QDate&) override { faits << QString::number(int(e)); }
    } editions;
    const BilanCloture b = GenererDocumentsExercice(1, QDate(2024, 1, 1), QDate(2024, 12, 31), attente, editions);
    EXPECT_EQ(editions.faits, (QStringList{f.fa1 + "//CL001", f.fa2 + "//CL002", "5", "6"}));
    // Counts the two invoices; the two books written are not in it.
    EXPECT_EQ(b.documents, 2);
    // Two deposits, one credit note and one credit note on a deposit make 4. The missing purchases
    // book is not in this figure and has a sentence of its own in the message.
    EXPECT_EQ(b.sansMiseEnPage, 4);
    EXPECT_EQ(b.Complement(),
              "\n4 acomptes et avoirs de la période n'ont pas été générés : leur mise en page n'est pas encore "
              "disponible.\nLe livre des achats n'a pas été généré : sa mise en page n'est pas encore disponible.");
    for (EtapeCloture e : {EtapeCloture::Acomptes, EtapeCloture::AvoirsFactures, EtapeCloture::AvoirsAcomptes,
                           EtapeCloture::Achats}) {
        EXPECT_FALSE(attente.Lignes[e].libelle->isEnabled()) << int(e);
        // isHidden tells whether the bar itself was hidden; isVisible would also depend on the
        // window being on screen.
        EXPECT_TRUE(attente.Lignes[e].barre->isHidden()) << int(e);
    }
    for (EtapeCloture e : {EtapeCloture::Factures, EtapeCloture::Recettes, EtapeCloture::Tresorerie}) {
        EXPECT_TRUE(attente.Lignes[e].libelle->isEnabled()) << int(e);
        // A step that ran ends with its bar full, the invoices as well as the books.
        EXPECT_EQ(attente.Lignes[e].barre->value(), 100) << int(e);
    }
    // The tick is there on every line, greyed ones included: it marks a step as passed, not as
    // having produced something.
    for (const auto& l : attente.Lignes)
        EXPECT_FALSE(l.coche->isHidden());
}

// A layout raising halfway: the error told, the year open, the print settings back, no window
// left behind.
TEST(ClotureExercice, ALayoutRaisingHalfwayLeavesTheYearOpen) {
    Cloture f;
    // The deposits are the first to reach the test layouts, so AC-2024-001 is written and
    // AC-2024-002 raises.
    f.panneAu = 2;
    TFrmExercices w;
    w.show();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    w.ActCloturer->trigger();
    // The text of the exception itself is shown to the user, and once only.
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Mise en page en panne"});
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty());
    EXPECT_EQ(Cloture::cloture(), "F");
    // The year is still open, so the closing can be started again from the same window.
    EXPECT_TRUE(w.ActCloturer->isEnabled());
    EXPECT_EQ(ParamEdt->ImprimantePdf(), "PDFCreator");
    // Both print settings must come back when the generation ends in an exception too, not only
    // after a success.
    EXPECT_TRUE(ParamEdt->UtilImpPdf());
    EXPECT_FALSE(Cloture::attenteOuverte());
    // The file written before the failure stays on disk: giving up the closing does not remove
    // what was already produced.
    EXPECT_EQ(Cloture::pdfs(f.acomptes), QStringList{"AC-2024-001.pdf"});
}

// Another workstation leaving a draft between the checks and the final write: refused, the year
// open.
TEST(ClotureExercice, TheFinalWriteCountsAgain) {
    Cloture f;
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'F' WHERE DF_NUM = 'AV-2024-001'");
    // Called directly, without the checks that come before it in a closing, so the refusal can
    // only come from the count made by the final write itself.
    EXPECT_FALSE(MarquerExerciceCloture(1));
    EXPECT_EQ(Cloture::cloture(), "F");
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'T' WHERE DF_NUM = 'AV-2024-001'");
    // The draft is settled first, so the unpaid invoice is now the sole reason for refusing.
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'F' WHERE DF_NUM = :N", {{"N", f.fa1}});
    EXPECT_FALSE(MarquerExerciceCloture(1));
    EXPECT_EQ(Cloture::cloture(), "F");
    // The invoice is still unpaid but now cancelled, and a cancelled invoice no longer holds up
    // the closing.
    ExecuterSql("UPDATE FACTDEV SET DF_ANNULEE = 'T' WHERE DF_NUM = :N", {{"N", f.fa1}});
    EXPECT_TRUE(MarquerExerciceCloture(1));
    EXPECT_EQ(Cloture::cloture(), "T");
}

} // namespace
