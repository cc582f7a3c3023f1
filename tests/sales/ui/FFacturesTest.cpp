// The sales document list and the period list as the user drives them, offscreen, by their
// component names, every box answered through the seam: the lists opened from the main window's
// menu on the sample business and their typed searches; the buttons and colours of each state of
// each type; then the commands that write (an invoice from a quote, a credit note with deposits,
// a copy into another year) and the two exports read back.
#include "VentesFixture.h"

#include "common/core/ExportClasseur.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/Ouvreurs.h"
#include "mainwindow/ui/FPrincipale.h"
#include "mainwindow/ui/ProgrammeBrevalisME.h"
#include "platform/office/Workbook.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/ContexteDocument.h"
#include "sales/ui/FAjoutModFactures_Light.h"
#include "sales/ui/FDatesFactures.h"
#include "sales/ui/FFactures.h"
#include "sales/ui/FFactures_AA.h"
#include "sales/ui/FSelectionDateFactAC.h"
#include "sales/ui/InstallationListeVentes.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TChemins.h"
#include "settings/core/TParamGeneraux.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

namespace {

// The numbers the grid shows, in its order.
QStringList ffNumeros(QTableView* g) {
    QStringList r;
    QAbstractItemModel* m = g->model();
    // A model may load its rows in batches, and rowCount counts just those already fetched.
    // Without this loop a long list would look shorter than it is, and a document further down
    // would seem absent.
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->data(m->index(i, 0)).toString();
    return r;
}

// Gives -1 when the grid does not show the number. Since ffNumeros fetches the remaining rows
// first, the rank can be used at once to select a row or build an index.
int ffRang(QTableView* g, const QString& numero) {
    return int(ffNumeros(g).indexOf(numero));
}

// A document written as another workstation left it, in the state "VRA" (DF_VALIDE, DF_REGLEE,
// DF_ANNULEE).
void ffDocument(const char* type, const QString& numero, const char* etat,
                const QString& nom = QStringLiteral("Dupont et Fils"), int exercice = 1,
                const QDate& date = QDate(2024, 3, 10), const QString& reference = {}) {
    // One letter for each flag, by position: "TFT" gives DF_VALIDE = T, DF_REGLEE = F and
    // DF_ANNULEE = T, a validated, unpaid and cancelled document. The string must have its three
    // letters, as a shorter one would write an empty flag.
    const QString e = QString::fromLatin1(etat);
    // The client code is CL001 whatever name is passed, so the name given here is the document's
    // own and may differ from the client's record.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, CLI_RAISOC, DF_REF, DF_MONTANT, "
        "DF_DATE, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_DEBOURS) VALUES (:N, :T, :EX, 'CL001', :NOM, "
        ":REF, 100, :D, :V, :R, :A, 'F')",
        {{"N", numero},
         {"T", QString::fromLatin1(type)},
         {"EX", exercice},
         {"NOM", nom},
         {"REF", reference},
         {"D", QDateTime(date, QTime(0, 0))},
         {"V", e.mid(0, 1)},
         {"R", e.mid(1, 1)},
         {"A", e.mid(2, 1)}});
    // Its line, which makes the total the server keeps.
    ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, "
                "DF_REMISE) VALUES (:N, :T, 1, 1, 100, 1, 'A', 0)",
                {{"N", numero}, {"T", QString::fromLatin1(type)}});
}

// Three fiscal years: 2024 open (the current one), 2023 open, 2022 closed.
void ffExercices() {
    // The identifiers matter to the tests: ffDocument files its documents in year 1 by default, a
    // copy dated 2023 must land in year 2, and one dated 2022 meets the closed year 3.
    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                "(1, '2024-01-01', '2024-12-31', 'F', 'T')");
    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                "(2, '2023-01-01', '2023-12-31', 'F', 'F')");
    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                "(3, '2022-01-01', '2022-12-31', 'T', 'F')");
}

// The list of a type on the documents' test database (company, numbering, fiscal year 1 of 2024),
// its dialogs answered by the test and put back afterwards.
struct Liste {
    // Declared first, so it is built before the other members and destroyed after them: the window
    // and the year's bounds go while the documents' database is still there.
    Documents f;
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    // A copy of the dialogs taken before the test replaces some of them; the destructor assigns it
    // back.
    DialoguesListe avant = DialoguesListeFenetres();
    std::unique_ptr<TFrmFactures> w;

    // The messages are cleared last, so that a test counting the boxes shown does not count those
    // left by an earlier test or by this preparation.
    explicit Liste(const QString& type = QStringLiteral("FA")) : f(type) {
        ffExercices();
        MessageSeam::clear();
    }
    ~Liste() {
        // The window goes first, while the test's dialogs are still installed. Left to the member
        // destructors, it would outlive the restored dialogs for a moment.
        w.reset();
        DialoguesListeFenetres() = avant;
    }
    // Called once the test has written its documents, so that the window loads them as it opens.
    // Rows added later by SQL need a refresh, as the test on invoice dates does. The events are
    // processed so that the grid has settled before it is read.
    TFrmFactures& ouvrir() {
        w = std::make_unique<TFrmFactures>();
        w->show();
        QApplication::processEvents();
        return *w;
    }
    // The row of the number made current, as a click on it does.
    void choisir(const QString& numero) {
        // Selecting the row is not enough: the commands work on the dataset behind the grid, so
        // the last assertion checks that it has moved to the same document. A failed ASSERT leaves
        // this method alone, and the calling test goes on after having recorded the failure.
        const int r = ffRang(w->Grille(), numero);
        ASSERT_GE(r, 0) << numero.toStdString() << " " << ffNumeros(w->Grille()).join(' ').toStdString();
        w->Grille()->selectRow(r);
        QApplication::processEvents();
        ASSERT_EQ(Documents::texte(w->Md().TblFactures(), "DF_NUM"), numero);
    }
};

// What the user sees of a command: its button and its label, both shown and usable.
bool ffUtilisable(QWidget* bouton) {
    // Visibility is asked relative to the window, so a button inside a hidden panel counts as
    // hidden, while the answer does not depend on the window itself being on screen.
    return bouton->isVisibleTo(bouton->window()) && bouton->isEnabled();
}

// A null result becomes an empty string, which lets a test compare "no row" with "" directly.
QString ffValeur(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> p = {}) {
    return ValeurSql(sql, p).toString();
}

} // namespace

// --- the lists from the menu, on the sample business

TEST(ListeVentesMenu,
     EachListOpensFromTheMenuAndItsSearchesTakeQuotesAndWildcardsLiterallyInAnyCaseAndAccent) {
    TempHome home;
    CreerBaseJeuDonnees({});
    AppContext.release();
    TMdBaseFactDev central;
    // The global pointer is lent this local module for the test. ScopedMember restores it before
    // the module is destroyed, as locals go in reverse order.
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 3, 18), QTime(10, 0))};
    CreerObjetsParametres();
    ParamGene->SetSaisieReference(true);
    // The sample business numbers its own years, so the identifier is looked up by date instead of
    // being taken as 1, the default of ffDocument.
    const int exercice = ValeurSql("SELECT ID FROM EXERCICES WHERE DT_DEB_EX = '2024-01-01'").toInt();
    ASSERT_GT(exercice, 0);
    // Names and references that a pattern built from the typed text would also match.
    const struct {
        // Chosen so that a careless search gives a wrong answer. As a pattern, "50%" would also
        // match "Lot 500" and "Remise 50 pour cent", and "_Neil" would match "O'Neil" and "ONeil",
        // whose letter or sign before "Neil" fills the underscore. The apostrophe in "O'Neil"
        // would end a quoted SQL string. Taken literally, "50%" finds FA-TEST-2 alone and "_Neil"
        // finds nothing.
        const char* numero;
        const char* nom;
        const char* reference;
    } lignes[] = {{"FA-TEST-1", "O'Neil Conseil", "Lot 500"},
                  {"FA-TEST-2", "ONeil Bâtiment", "Acompte 50%"},
                  {"FA-TEST-3", "Neil O'Connor", "Remise 50 pour cent"}};
    for (const auto& l : lignes)
        ffDocument("FA", QLatin1String(l.numero), "FFF", QString::fromUtf8(l.nom), exercice,
                   QDate(2024, 3, 12), QString::fromUtf8(l.reference));
    // The windows are installed before the main window is built, because its entries are expected
    // to be enabled below.
    InstallerFenetresBrevalisME();
    TFrmPrincipale principale;

    const struct {
        const char* entree;
        const char* type;
        const char* titre;
        const char* grille;
    } listes[] = {{"Devis1", "DV", "Devis", "DbgDevis"},
                  {"Bonsdecommandes1", "BC", "Bons de commandes", "DbgBdC"},
                  {"GestionFactures1", "FA", "Factures", "DbgFD"},
                  {"Facturedavoir1", "AV", "Avoir", "DbgFD"}};
    for (const auto& l : listes) {
        SCOPED_TRACE(l.entree);
        QAction* entree = principale.Entree(QLatin1String(l.entree));
        ASSERT_TRUE(entree && entree->isEnabled());
        // Set by the callback and checked after the trigger: a menu entry that opened no window
        // would otherwise skip every check inside and let the test pass.
        bool vue = false;
        // The program opens the list as its modal window.
        inNextModal([&](QWidget* m) {
            vue = true;
            auto* liste = qobject_cast<TFrmFactures*>(m);
            ASSERT_TRUE(liste);
            TFrmFactures& w = *liste;
            // Closes the window on each way out of the callback, the early return for the other
            // types and a failed ASSERT included. If it stayed open, its modal loop would keep the
            // menu action from returning.
            const auto fermer = qScopeGuard([&w] { w.close(); });
            EXPECT_EQ(w.Type(), QLatin1String(l.type));
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8(l.titre));
            EXPECT_EQ(w.Grille()->objectName(), QLatin1String(l.grille));
            EXPECT_TRUE(w.Grille()->isVisible());
            EXPECT_GT(w.Grille()->model()->rowCount(), 0) << "the sample business has documents of each type";
            // The documents planted for the searches are invoices, so the other three lists stop
            // after their title, grid and row count.
            if (w.Type() != QLatin1String("FA"))
                return;
            // Types as a user does, so the delayed search itself is tested. The wait ends as soon
            // as one row or none remains; its result is ignored, because after three seconds
            // without that the rows still shown are returned and the comparison fails with them in
            // view. The field is then emptied and the filter run at once, so the next search
            // starts from the full list.
            const auto chercher = [&w](TAdvEdit* champ, const QString& texte) {
                champ->setFocus();
                champ->selectAll();
                QTest::keyClicks(champ, texte);
                // The search runs a moment after the last key.
                (void)QTest::qWaitFor([&w] { return ffNumeros(w.Grille()).size() <= 1; }, 3000);
                const QStringList r = ffNumeros(w.Grille());
                champ->clear();
                w.Filtrer();
                return r;
            };
            EXPECT_EQ(chercher(w.EdRechRaisoc, QStringLiteral("O'Neil")), QStringList{"FA-TEST-1"});
            ASSERT_TRUE(w.EdRechRef->isVisible());
            EXPECT_EQ(chercher(w.EdRechRef, QStringLiteral("50%")), QStringList{"FA-TEST-2"});
            EXPECT_EQ(chercher(w.EdRechRaisoc, QStringLiteral("_Neil")), QStringList{});
            // Capitals typed with their accent must find "Bâtiment", so case folding has to cover
            // accented letters and not just the plain alphabet.
            EXPECT_EQ(chercher(w.EdRechRaisoc, QStringLiteral("BÂTIMENT")), QStringList{"FA-TEST-2"});
            // The sample business's hotel, written in capitals with its accent, whatever the user types.
            const QStringList hotel =
                ffNumeros(w.Grille()).filter(QRegularExpression(QStringLiteral("^FA-2024")));
            // The expected list is built from the client's record and not from the search under
            // test. The FA-2024 filter leaves out the planted FA-TEST rows. Since it follows the
            // grid's order, the comparison below also requires the filtered rows to keep that
            // order.
            QStringList duLac;
            for (const QString& n : hotel)
                if (ffValeur(
                        QStringLiteral("SELECT C.CLI_RAISOC FROM FACTDEV F JOIN CLIENT C ON C.CLI_CODE = "
                                       "F.CLI_CODE WHERE F.DF_NUM = :N"),
                        {{"N", n}}) == QStringLiteral("HÔTEL DU LAC"))
                    duLac << n;
            // An empty expected list would make the loop below pass with a search that finds
            // nothing.
            ASSERT_FALSE(duLac.isEmpty());
            for (const char* tape : {"hotel", "HOTEL", "Hôtel", "hotel du lac"}) {
                SCOPED_TRACE(tape);
                // The text is set and the filter called directly here, without the delay after the
                // last key, which the typed searches above already cover.
                w.EdRechRaisoc->setText(QString::fromUtf8(tape));
                w.Filtrer();
                EXPECT_EQ(ffNumeros(w.Grille()).filter(QRegularExpression(QStringLiteral("^FA-2024"))),
                          duLac);
            }
            w.EdRechRaisoc->clear();
            w.Filtrer();
            // A search whose quote or wildcard broke the query could show an error box and leave
            // an empty grid; this tells that apart from a search that found nothing.
            EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty()) << erreursMontrees().toStdString();
        });
        // Does not return until the list is closed, so the callback above had to be registered
        // beforehand.
        entree->trigger();
        EXPECT_TRUE(vue);
    }
}

// --- buttons, boxes and colours by state

TEST(ListeVentes, ButtonsAndColoursFollowTheStateOfEachTypeOfDocument) {
    // "" for the window's own text colour.
    struct Cas {
        // One row of expectations: a type and its three state letters, then the colour and
        // strike-out of the grid's row, then whether each command can be used.
        const char* type;
        const char* etat;
        const char* couleur;
        bool barre;
        bool modifier, visualiser, confirmer, corriger, supprimer, facturer, refus, avoir;
    };
    // The table holds the rules. An invoice or credit note can be edited, confirmed and deleted
    // while it is a draft, and is viewed afterwards. "Corriger" is offered for the validated,
    // unpaid and uncancelled invoice alone. Quotes and orders stay editable and deletable once
    // accepted, and a refused quote loses invoicing but keeps "Refus". A cancelled invoice can
    // just be viewed.
    const Cas cas[] = {
        {"FA", "FFF", "#e7128e", false, true, false, true, false, true, false, false, true},
        {"FA", "TFF", "#009d4f", false, false, true, false, true, false, false, false, true},
        {"FA", "TTF", "", false, false, true, false, false, false, false, false, true},
        {"FA", "TFT", "#185a9c", true, false, true, false, false, false, false, false, false},
        {"DV", "FFF", "", false, true, false, true, false, true, true, true, false},
        {"DV", "TTF", "#e7128e", false, true, false, false, false, true, true, true, false},
        {"DV", "FFT", "#185a9c", true, true, false, false, false, true, true, false, false},
        {"BC", "FFF", "", false, true, false, true, false, true, true, true, false},
        {"BC", "TTF", "#e7128e", false, true, false, false, false, true, true, true, false},
        {"AV", "FFF", "#e7128e", false, true, false, true, false, true, false, false, false},
        {"AV", "TFF", "#009d4f", false, false, true, false, false, false, false, false, false},
        {"AV", "TTF", "", false, false, true, false, false, false, false, false, false},
    };
    // The invoice cancelled by a credit note names it; one paid and credited already offers no
    // second credit note.
    for (const char* type : {"FA", "DV", "BC", "AV"}) {
        // A new list for each type, with its own documents, taken down at the end of the turn.
        Liste l{QString::fromLatin1(type)};
        // The editor's name is given an opener that does nothing, so no editor can open during the
        // test. The registration does not belong to the list and would outlast it, hence the empty
        // opener that replaces it at the end of the turn.
        EnregistrerOuvreur(QStringLiteral("TFrmAjoutModFactures_Light"), [](QWidget*) {});
        int n = 0;
        for (const Cas& c : cas)
            if (qstrcmp(c.type, type) == 0)
                ffDocument(type, QStringLiteral("%1-X%2").arg(QLatin1String(type)).arg(++n), c.etat);
        TFrmFactures& w = l.ouvrir();
        // Both loops must walk the table with the same test on the type, because the number is the
        // rank of the case within its type: "FA" with "TFT" is the fourth invoice, so it is
        // written as FA-X4 and looked up as FA-X4.
        n = 0;
        for (const Cas& c : cas) {
            if (qstrcmp(c.type, type) != 0)
                continue;
            const QString numero = QStringLiteral("%1-X%2").arg(QLatin1String(type)).arg(++n);
            SCOPED_TRACE(std::string(type) + " " + c.etat);
            l.choisir(numero);
            const QModelIndex i = w.Grille()->model()->index(ffRang(w.Grille(), numero), 1);
            // A row without a colour of its own gives an invalid value. It is turned into an empty
            // string, which is how the table writes the window's own text colour.
            const QVariant couleur = i.data(Qt::ForegroundRole);
            EXPECT_EQ(couleur.isValid() ? couleur.value<QColor>().name() : QString(),
                      QLatin1String(c.couleur));
            EXPECT_EQ(i.data(Qt::FontRole).value<QFont>().strikeOut(), c.barre);
            EXPECT_EQ(ffUtilisable(w.BtnModifier), c.modifier);
            EXPECT_EQ(ffUtilisable(w.BtnVisualiser), c.visualiser);
            EXPECT_EQ(ffUtilisable(w.BtnConfirmer), c.confirmer);
            // The label must follow its button, and the delete action below its own: otherwise a
            // command refused by the button could still be offered beside it or by the action.
            EXPECT_EQ(ffUtilisable(w.LblConfirmer), c.confirmer);
            EXPECT_EQ(ffUtilisable(w.BtnCorriger), c.corriger);
            EXPECT_EQ(ffUtilisable(w.BtnSupprimer), c.supprimer);
            EXPECT_EQ(w.ActSupprimer->isEnabled(), c.supprimer);
            EXPECT_EQ(ffUtilisable(w.BtnFacturer), c.facturer);
            EXPECT_EQ(ffUtilisable(w.BtnRefus), c.refus);
            EXPECT_EQ(ffUtilisable(w.BtnAvoir), c.avoir);
        }
        EnregistrerOuvreur(QStringLiteral("TFrmAjoutModFactures_Light"), {});
    }
}

TEST(ListeVentes, TheStateBoxesShowTheirRowsAndNothingElse) {
    Liste l;
    // One invoice for each state: B1 is a draft, V1 validated, R1 paid and A1 cancelled. The quote
    // is there to show that no box lets another type in.
    ffDocument("FA", QStringLiteral("FA-B1"), "FFF");
    ffDocument("FA", QStringLiteral("FA-V1"), "TFF");
    ffDocument("FA", QStringLiteral("FA-R1"), "TTF");
    ffDocument("FA", QStringLiteral("FA-A1"), "TFT");
    ffDocument("DV", QStringLiteral("DV-1"), "FFF");
    TFrmFactures& w = l.ouvrir();
    // Sorted, so the checks are about which rows are shown and not about the order the list gives
    // them.
    const auto vus = [&w] {
        QStringList r = ffNumeros(w.Grille());
        r.sort();
        return r.join(QLatin1Char(' '));
    };
    EXPECT_EQ(vus(), "FA-A1 FA-B1 FA-R1 FA-V1");
    // The list opens on its first row, a validated invoice, with its commands.
    ASSERT_EQ(Documents::texte(w.Md().TblFactures(), "DF_NUM"), "FA-V1");
    EXPECT_FALSE(ffUtilisable(w.BtnConfirmer));
    EXPECT_FALSE(ffUtilisable(w.BtnSupprimer));
    EXPECT_TRUE(ffUtilisable(w.BtnCorriger));
    // The box is ticked when the list opens, so this first click unticks it and makes the others
    // usable.
    w.CbxToutesLesFactures->click();
    EXPECT_TRUE(w.CbxFacturesReglees->isEnabled());
    EXPECT_EQ(vus(), "FA-B1"); // no box: the drafts
    w.CbxFacturesValidees->click();
    // "Validées" means validated and nothing more: R1 and A1 also have DF_VALIDE = T, yet being
    // paid or cancelled keeps them out.
    EXPECT_EQ(vus(), "FA-V1");
    w.CbxFacturesReglees->click(); // ticks "validées" and disables it
    EXPECT_TRUE(w.CbxFacturesValidees->isChecked());
    EXPECT_FALSE(w.CbxFacturesValidees->isEnabled());
    EXPECT_EQ(vus(), "FA-R1");
    w.CbxFacturesAnnulees->click(); // unticks "réglées"
    EXPECT_FALSE(w.CbxFacturesReglees->isChecked());
    EXPECT_EQ(vus(), "FA-A1");
    w.CbxToutesLesFactures->click();
    EXPECT_EQ(vus(), "FA-A1 FA-B1 FA-R1 FA-V1");
    w.CbxToutesLesFactures->click();
    w.CbxFacturesNonReglees->click(); // alone: the others disabled
    EXPECT_FALSE(w.CbxFacturesValidees->isEnabled());
    // "Non réglées" looks at the payment alone, so the draft and the cancelled invoice are shown
    // with the validated one; R1, whose DF_REGLEE is T, is the one left out.
    EXPECT_EQ(vus(), "FA-A1 FA-B1 FA-V1");
}

TEST(ListeVentes, EachListFitsTheLeastScreenWithItsCommandsTitlesAndNumbersWhole) {
    for (const char* type : {"FA", "DV", "BC", "AV"}) {
        SCOPED_TRACE(type);
        Liste l{QString::fromLatin1(type)};
        // The widest lists: every box, the entity, the longest numbers.
        ParamGene->SetMultiEntites(true);
        const QString numero = QStringLiteral("%1-2024-00001").arg(QLatin1String(type));
        ffDocument(type, numero, "TFF");
        ExecuterSql("UPDATE FACTDEV SET DF_MONTANT = 1388.88");
        TFrmFactures& w = l.ouvrir();
        // The window can shrink neither below its layout's hint nor below a minimum set on it, so
        // the larger of the two in each direction is what has to fit.
        const QSize moindre = w.minimumSizeHint().expandedTo(w.minimumSize());
        EXPECT_LE(moindre.width(), 1024);
        EXPECT_LE(moindre.height(), 600);
        for (const QSize ecran : {QSize(1366, 768), QSize(1024, 600)}) {
            SCOPED_TRACE(ecran.width());
            w.resize(ecran);
            QApplication::processEvents();
            EXPECT_LE(w.width(), ecran.width());
            for (QWidget* c : w.findChildren<QWidget*>()) {
                // Unnamed children are skipped as they are mostly the inner parts of Qt's own
                // widgets, and so are separate windows and hidden widgets, whose position means
                // nothing here.
                if (c->objectName().isEmpty() || c->isWindow() || !c->isVisibleTo(&w))
                    continue;
                // The widget's rectangle is brought into the window's coordinates, so one nested
                // in panels is compared with the window's edges and not with its parent's.
                const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                EXPECT_TRUE(w.rect().contains(r)) << c->objectName().toStdString();
            }
        }
        QTableView* g = w.Grille();
        QHeaderView* titres = g->horizontalHeader();
        for (int c = 0; c < titres->count(); ++c) {
            if (!g->isColumnHidden(c)) {
                // A column narrower than its header's hint would cut its title.
                EXPECT_GE(g->columnWidth(c), titres->sectionSizeHint(c)) << c;
            }
        }
        EXPECT_GE(g->columnWidth(0), g->fontMetrics().horizontalAdvance(numero));
        // The amount with the decimal comma, whatever the stored total.
        const double stocke = ValeurSql("SELECT DF_MONTANT FROM FACTDEV").toDouble();
        // The column is found by its title, as its position can differ from one list to another.
        // If no title matches, the index ends past the last column, the cell reads as empty and
        // the comparison below fails.
        int colonne = 0;
        while (colonne < titres->count() &&
               g->model()->headerData(colonne, Qt::Horizontal).toString() != QLatin1String("Montant"))
            ++colonne;
        // Two decimals and a comma, without a thousands separator: a stored 1388.88 is expected as
        // 1388,88.
        EXPECT_EQ(g->model()->index(0, colonne).data().toString(),
                  QString::number(stocke, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
}

TEST(ListeVentes, TheDepositCreditNotesShowTheirAmountsInTheirOwnPicture) {
    Liste l;
    ffDocument("AA", QStringLiteral("AA-2024-00001"), "TFF");
    // The price is changed on the line, which makes the document's total: 1388.88 for a quantity
    // of 1 with no discount. The expected text has a space between the thousands, unlike the
    // amounts of the main list.
    ExecuterSql("UPDATE LIGNE_DF SET ART_PU = 1388.88 WHERE DF_TYPE = 'AA'");
    ExecuterSql("INSERT INTO FACTACT (DF_NUM, DF_AC_AV_ASS, ID_EXERCICE) VALUES ('AC-2024-00001', "
                "'AA-2024-00001', 1)");
    TFrmFactures_AA w;
    w.show();
    QApplication::processEvents();
    QAbstractItemModel* m = w.DbgAcompte->model();
    int montant = 0;
    while (montant < m->columnCount() &&
           m->headerData(montant, Qt::Horizontal).toString() != QLatin1String("Montant"))
        ++montant;
    // Asserted before the cell is read, so that a missing row is reported as such and not as an
    // empty amount.
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, montant).data().toString(), QStringLiteral("1 388,88"));
}

// "Modifier Numéro" of the deposit credit notes: a validated one is refused and the renumbering
// dialog never asked; a draft one goes to the dialog with its type and number, and the list lands
// on the number it was given.
TEST(ListeVentes, TheDepositCreditNoteListRenumbersOnlyADraftAndLandsOnItsNewNumber) {
    struct Cas {
        const char* etat;
        bool renumerote;
    };
    for (const Cas c : {Cas{"TFF", false}, Cas{"FFF", true}}) {
        SCOPED_TRACE(c.etat);
        Liste l;
        ffDocument("AA", QStringLiteral("AA-2024-00001"), c.etat);
        ExecuterSql("INSERT INTO FACTACT (DF_NUM, DF_AC_AV_ASS, ID_EXERCICE) VALUES ('AC-2024-00001', "
                    "'AA-2024-00001', 1)");
        // Records what the dialog was asked. It must stay empty when the renumbering is refused.
        QStringList demandes;
        // Acts as the renumbering dialog, database work included: it changes the number in FACTDEV
        // and also in the deposit's DF_AC_AV_ASS, since the deposit refers to its credit note by
        // number and would otherwise point to one that no longer exists.
        DialoguesListeFenetres().ModifNumFact = [&demandes](const QString& type, const QString& numero) {
            demandes << type + QLatin1Char(' ') + numero;
            ExecuterSql("UPDATE FACTDEV SET DF_NUM = 'AA-2024-00009' WHERE DF_NUM = :N", {{"N", numero}});
            ExecuterSql("UPDATE FACTACT SET DF_AC_AV_ASS = 'AA-2024-00009' WHERE DF_AC_AV_ASS = :N",
                        {{"N", numero}});
            return std::optional<QString>(QStringLiteral("AA-2024-00009"));
        };
        TFrmFactures_AA w;
        w.show();
        QApplication::processEvents();
        ASSERT_EQ(w.DbgAcompte->model()->rowCount(), 1);
        // The handler is called directly, so the refusal is checked in the command itself,
        // whatever the state of its button.
        w.BtnModifierNumFactClick();
        if (c.renumerote) {
            EXPECT_EQ(demandes, QStringList({"AA AA-2024-00001"}));
            EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty()) << erreursMontrees().toStdString();
            // Reads the current row rather than the first one, since the point is where the list
            // lands after the change.
            EXPECT_EQ(w.DbgAcompte->model()->index(w.DbgAcompte->currentIndex().row(), 0).data().toString(),
                      QStringLiteral("AA-2024-00009"));
        } else {
            EXPECT_TRUE(demandes.isEmpty());
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                      QStringList({QStringLiteral(
                          "Vous ne pouvez pas modifier le numéro d'un avoir d'acompte validé")}));
            EXPECT_EQ(ffValeur("SELECT DF_NUM FROM FACTDEV WHERE DF_TYPE = 'AA'"),
                      QStringLiteral("AA-2024-00001"));
        }
    }
}

// --- the commands that write

TEST(ListeVentes, AnAcceptedQuoteIsInvoicedWithItsLinkAndAFailedCopyOfItsLinesLeavesNothing) {
    Liste l{QStringLiteral("DV")};
    QStringList devis;
    // Two quotes, one to be invoiced and one whose invoicing will be made to fail.
    for (int i = 0; i < 2; ++i) {
        l.f.nouveau();
        l.f.ligne(100, 2);
        l.f.enregistrer();
        devis << Documents::texte(l.f.doc(), "DF_NUM");
    }
    // Two different dates, so that an invoice dated with the day of acceptance would show.
    DialoguesListeFenetres().SelectDateAccept = [](const QString&) { return QDate(2024, 3, 18); };
    DialoguesListeFenetres().SelectDateFact = [](const QString&) { return QDate(2024, 3, 20); };
    TFrmFactures& w = l.ouvrir();
    for (const QString& d : devis) {
        l.choisir(d);
        MessageSeam::queueAnswer(false); // not invoiced at once
        w.BtnConfirmer->click();
        // The flags are read as one word: "TTFF" is a quote validated, marked as DF_REGLEE by its
        // acceptance, not cancelled and not yet invoiced. COALESCE is needed because joining a
        // null would make the whole word null.
        EXPECT_EQ(ffValeur("SELECT DF_VALIDE || DF_REGLEE || DF_ANNULEE || COALESCE(DF_DEV_FACT, 'F') FROM "
                           "FACTDEV WHERE DF_NUM = :N",
                           {{"N", d}}),
                  "TTFF");
        EXPECT_FALSE(ffUtilisable(w.BtnConfirmer));
        EXPECT_TRUE(ffUtilisable(w.BtnFacturer));
    }

    MessageSeam::clear();
    l.choisir(devis[0]);
    MessageSeam::queueAnswer(true);
    w.BtnFacturer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"La facture FA-2024-00001 a été créée"})
        << erreursMontrees().toStdString();
    EXPECT_EQ(ffValeur("SELECT DF_DEV_FACT FROM FACTDEV WHERE DF_NUM = :N", {{"N", devis[0]}}), "T");
    EXPECT_EQ(
        ffValeur("SELECT COUNT(*) FROM LIEN_DEV_FACT WHERE NUM_DEVIS = :D AND NUM_FACT = 'FA-2024-00001'",
                 {{"D", devis[0]}}),
        "1");
    // The new invoice is a draft and carries the date given by the second dialog: "F" followed by
    // 2024-03-20.
    EXPECT_EQ(
        ffValeur("SELECT DF_VALIDE || CAST(DF_DATE AS DATE) FROM FACTDEV WHERE DF_NUM = 'FA-2024-00001' "
                 "AND DF_TYPE = 'FA'"),
        "F2024-03-20");
    EXPECT_EQ(ffValeur("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-2024-00001' AND DF_TYPE = 'FA'"),
              "1");

    // A failure in the copy of the lines: neither the invoice nor the quote's mark stays.
    const QString avant = ContenuTables({"FACTDEV", "LIGNE_DF", "LIEN_DEV_FACT", "FACTOPT"});
    // The parameters are kept, so the program's call still reaches the procedure, whose body now
    // does nothing but raise. The snapshot is taken after the first invoice and before this
    // change, so it holds exactly what must still be there after the failure.
    ExecuterSql("ALTER PROCEDURE DUPLI_DEVIS (EXERCICE INTEGER, NUM_DEVIS VARCHAR(15), NUM_FACT VARCHAR(15)) "
                "AS BEGIN EXCEPTION TST_REFUS; END");
    MessageSeam::clear();
    l.choisir(devis[1]);
    MessageSeam::queueAnswer(true);
    w.BtnFacturer->click();
    EXPECT_FALSE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    // The error is not enough: the program must not announce a created invoice as well.
    EXPECT_FALSE(shownContains(MessageSeam::Kind::Info, QStringLiteral("a été créée")));
    EXPECT_EQ(ContenuTables({"FACTDEV", "LIGNE_DF", "LIEN_DEV_FACT", "FACTOPT"}), avant);
    EXPECT_TRUE(w.isVisible());
}

// Accepting a quote that asks a deposit and turning it into an invoice at once: one dialog for
// each date, each saying which date it asks, and each date where it belongs.
TEST(ListeVentes, AcceptingAndInvoicingAQuoteAsksEachOfItsDatesOnce) {
    // The quote asks for a deposit in both turns. What changes is the answer about its deposit
    // invoice: yes brings three date dialogs, no brings two.
    for (const bool acompte : {true, false}) {
        SCOPED_TRACE(acompte);
        Liste l{QStringLiteral("DV")};
        l.f.nouveau();
        l.f.ligne(100, 2);
        l.f.enregistrer();
        const QString devis = Documents::texte(l.f.doc(), "DF_NUM");
        ExecuterSql("UPDATE FACTDEV SET DF_ACOMPTE = 60 WHERE DF_NUM = :N", {{"N", devis}});
        // Puts in the real date windows, whose titles and fields are read below. The list has
        // already saved the former dialogs and puts them back at the end.
        InstallerListeVentes();
        // This dialog belongs to the document's own set, which Liste does not restore, so it needs
        // its own guard.
        ScopedMember<std::function<std::optional<QDate>()>> dialogueAcompte{
            DialoguesDocumentFenetres().SelectDateFactAC, [] { return SelectDateFactAC(); }};
        TFrmFactures& w = l.ouvrir();
        l.choisir(devis);
        const QStringList dates = {"18/03/2024", "20/03/2024", "22/03/2024"};
        QStringList dialogues;
        // Answers one date window and, if another is due, registers itself for the next before
        // closing this one, since the next may open as soon as this one is accepted. Without a
        // deposit it registers again after the first window (1 < 2) and stops after the second. It
        // is a std::function because a lambda held by auto could not refer to itself.
        std::function<void(QWidget*)> repondre = [&](QWidget* m) {
            const QList<QLabel*> titres =
                m->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Lbl(Entete|Selection)$")));
            QLabel* titre = titres.value(0);
            QTextDocument texte;
            // The title may contain markup, so it goes through a document to be compared as plain
            // text. If neither label exists, the text is empty and the list of dialogs differs.
            texte.setHtml(titre ? titre->text() : QString());
            dialogues << m->objectName() + QStringLiteral(" : ") + texte.toPlainText().trimmed();
            auto* date = m->findChild<QLineEdit*>(QStringLiteral("EdDateDebut"));
            ASSERT_NE(date, nullptr);
            // The field must start empty: a date carried over from the previous window could be
            // accepted by mistake for another one.
            EXPECT_TRUE(date->text().isEmpty());
            // The dialog has just been added to the list, hence the minus one: the first window
            // takes 18/03, the second 20/03 and the third 22/03.
            date->setText(dates.value(int(dialogues.size()) - 1));
            if (dialogues.size() < (acompte ? 3 : 2))
                inNextModal(repondre);
            QTest::keyClick(m, Qt::Key_Return);
        };
        inNextModal(repondre);
        // Both answers wait before the click, in the order of the questions, because the click
        // returns when the whole sequence is over.
        MessageSeam::queueAnswer(true);    // invoiced at once
        MessageSeam::queueAnswer(acompte); // its deposit invoice
        w.BtnConfirmer->click();
        QStringList attendus = {"FrmSelDateAccept : Sélection de la date d'acceptation du devis",
                                "FrmSelectionDateFact : Sélection de la date de la facture"};
        if (acompte)
            attendus << "FrmSelectionDateFactAC : Sélection de la date de la facture d'acompte";
        EXPECT_EQ(dialogues, attendus);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"La facture FA-2024-00001 a été créée"})
            << erreursMontrees().toStdString();
        // The three distinct dates show where each one is kept: acceptance in the quote's
        // DF_DATE_REGLEE, the invoice's date in its DF_DATE, and the deposit's in DF_DATE_ACT of
        // FACTACT. Without a deposit invoice there is no row there, and the empty list reads as
        // "".
        EXPECT_EQ(
            ffValeur("SELECT CAST(DF_DATE_REGLEE AS DATE) FROM FACTDEV WHERE DF_NUM = :N", {{"N", devis}}),
            "2024-03-18");
        EXPECT_EQ(ffValeur("SELECT CAST(DF_DATE AS DATE) FROM FACTDEV WHERE DF_NUM = 'FA-2024-00001'"),
                  "2024-03-20");
        EXPECT_EQ(ffValeur("SELECT LIST(CAST(DF_DATE_ACT AS DATE)) FROM FACTACT WHERE DF_FACT_ASS = "
                           "'FA-2024-00001'"),
                  acompte ? "2024-03-22" : "");
    }
}

TEST(ListeVentes, ACreditNoteOnAnUnpaidInvoiceCreditsItsUnpaidAndItsPaidDepositFirst) {
    Liste l;
    l.f.nouveau();
    l.f.ligne(100, 3);
    l.f.enregistrer();
    const QString facture = Documents::texte(l.f.doc(), "DF_NUM");
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'T' WHERE DF_NUM = :N", {{"N", facture}});
    // Two validated deposits of 50 on the same invoice, differing just in being paid: AC-00001 is
    // not, AC-00002 is.
    for (const auto& [numero, reglee] : {std::pair{"AC-00001", "F"}, std::pair{"AC-00002", "T"}})
        ExecuterSql(
            "INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_DATE_ACT, DF_VALIDE, "
            "DF_REGLEE, DF_ANNULEE, ID_EXERCICE, CREATION) VALUES (:N, :F, 'CL001', 50, '2024-03-16', "
            "'T', :R, 'F', 1, 'A')",
            {{"N", QString::fromLatin1(numero)}, {"F", facture}, {"R", QString::fromLatin1(reglee)}});
    QStringList dates;
    // The type passed to the dialog tells which document the date is for, so the record also gives
    // the order of the work: a credit note for each deposit, then the one for the invoice.
    DialoguesListeFenetres().SelectDateFact = [&dates](const QString& type) {
        dates << type;
        return QDate(2024, 3, 22);
    };
    TFrmFactures& w = l.ouvrir();
    l.choisir(facture);
    ASSERT_TRUE(ffUtilisable(w.BtnAvoir));
    MessageSeam::queueAnswer(true);
    w.BtnAvoir->click();
    EXPECT_EQ(dates, QStringList({"AA", "AA", "AV"})) << erreursMontrees().toStdString();
    const QStringList infos = shownTexts(MessageSeam::Kind::Info);
    ASSERT_EQ(infos.size(), 2);
    // The two messages are worded apart, down to the space after "N°", so each beginning is
    // checked as the program writes it and shows which deposit was announced first.
    EXPECT_TRUE(infos[0].startsWith("Un acompte N°AC-00001 en date du 16/03/2024")) << infos[0].toStdString();
    EXPECT_TRUE(infos[1].startsWith("Un acompte N° AC-00002 en date du 16/03/2024"))
        << infos[1].toStdString();
    EXPECT_EQ(ffValeur("SELECT LIST(DF_NUM, ' ') FROM (SELECT DF_NUM FROM FACTDEV WHERE DF_TYPE = 'AA' "
                       "ORDER BY DF_NUM)"),
              "AA-00001 AA-00002");
    // The inner query sorts the rows before LIST joins them. Each deposit must hold the number of
    // its own credit note: AC-00001 with AA-00001 and AC-00002 with AA-00002.
    EXPECT_EQ(ffValeur("SELECT LIST(DF_NUM || ':' || COALESCE(DF_AC_AV_ASS, ''), ' ') FROM (SELECT * FROM "
                       "FACTACT ORDER BY DF_NUM)"),
              "AC-00001:AA-00001 AC-00002:AA-00002");
    // Then the invoice itself, cancelled by its credit note.
    EXPECT_EQ(
        ffValeur("SELECT DF_ANNULEE FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = 'FA'", {{"N", facture}}),
        "T");
    EXPECT_EQ(ffValeur("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'AV'"), "1");
}

// A final invoice of 450,00 whose deposit AC-00001 of 135,00 was cashed, with 50,00 paid on it:
// "Corriger" releases the 50,00 alone; the deposit stays cashed and attached, and the validation
// that follows offers the released payment again. The balance is still 315,00 less the payment.
TEST(ListeVentes, CorrectingAFinalInvoiceKeepsItsCashedDepositAndOffersTheReleasedPaymentAgain) {
    Liste l;
    l.f.nouveau();
    // The deposit is set before saving, as the save is what creates its row in FACTACT, read back
    // just below. The invoice is 3 × 150 = 450, which leaves 450 - 135 = 315.
    Documents::champ(l.f.doc(), "DF_ACOMPTE", 135.0);
    l.f.ligne(150, 3);
    l.f.enregistrer();
    const QString facture = Documents::texte(l.f.doc(), "DF_NUM");
    const QString acompte = ffValeur("SELECT DF_NUM FROM FACTACT WHERE DF_FACT_ASS = :F", {{"F", facture}});
    ASSERT_FALSE(acompte.isEmpty());
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'T' WHERE DF_NUM = :N", {{"N", facture}});
    ExecuterSql(
        "UPDATE FACTACT SET DF_VALIDE = 'T', DF_REGLEE = 'T', DF_DATE_REGLEE = '2024-03-12', RECETTE_ID = 1 "
        "WHERE DF_NUM = :N",
        {{"N", acompte}});
    // One statement for both receipts: number 1 is the 135 cashed on the deposit, matching the
    // RECETTE_ID written above, and number 2 is the 50 paid on the invoice itself.
    const char* recette = "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_CLI_CODE, "
                          "RC_MONTANT, RC_TYP_REC, RC_PAIEMENT, RC_DATE, RBA_NOM) VALUES (1, :I, 1, :N, :T, "
                          "'CL001', :M, 'RECETTE', 'CHQ', '2024-03-12', 'BQ1')";
    ExecuterSql(recette, {{"I", 1}, {"N", acompte}, {"T", QStringLiteral("AC")}, {"M", 135.0}});
    ExecuterSql(recette, {{"I", 2}, {"N", facture}, {"T", QStringLiteral("FA")}, {"M", 50.0}});
    int confirmations = 0;
    DialoguesListeFenetres().ConfirmCorrection = [&confirmations] {
        ++confirmations;
        return 0; // "Corriger"
    };
    FenetresEditeur fenetres;
    // The real editor is opened here, on the data module the list passes to it, because the
    // correction leads into it.
    EnregistrerOuvreur<TMdFactures>(QStringLiteral("TFrmAjoutModFactures_Light"),
                                    [](QWidget* parent, TMdFactures* md) {
                                        TFrmAjoutModFactures_Light editeur(*md, parent);
                                        editeur.exec();
                                    });
    // Removes the opener however the test ends, a failed ASSERT included, so it does not remain
    // for the tests that follow.
    const auto sansEditeur =
        qScopeGuard([] { EnregistrerOuvreur(QStringLiteral("TFrmAjoutModFactures_Light"), {}); });
    TFrmFactures& w = l.ouvrir();
    l.choisir(facture);
    ASSERT_TRUE(ffUtilisable(w.BtnCorriger));
    bool editeur = false;
    // Registered before the click, which returns after the editor has been closed. The flag shows
    // that the window opened was indeed the editor.
    inNextModal([&editeur](QWidget* e) { // the editor opened on the invoice, left as it is
        editeur = e->objectName() == QLatin1String("FrmAjoutModFactures_Light");
        Pilote{e}.clic("BtnFermer");
        attendreFermeture(e);
    });
    w.BtnCorriger->click();
    EXPECT_TRUE(editeur);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(erreursMontrees(), "");
    // The invoice is a draft again. Its deposit is still attached and paid, and receipt 1 still
    // bears the deposit's number, while receipt 2 has left the invoice for "TEMPO", where the 50
    // waits to be used again.
    EXPECT_EQ(ffValeur("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = :N", {{"N", facture}}), "F");
    EXPECT_EQ(
        ffValeur("SELECT DF_FACT_ASS || ':' || DF_REGLEE FROM FACTACT WHERE DF_NUM = :N", {{"N", acompte}}),
        facture + ":T");
    EXPECT_EQ(ffValeur("SELECT LIST(DF_NUM, ' ') FROM (SELECT DF_NUM FROM RECETTE ORDER BY ID)"),
              acompte + " TEMPO");

    // The document is chosen again, since its state and its commands have changed with the
    // correction.
    l.choisir(facture);
    ASSERT_TRUE(ffUtilisable(w.BtnConfirmer));
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);  // the validation
    MessageSeam::queueAnswer(false); // the waiting payment, kept for later
    w.BtnConfirmer->click();
    EXPECT_EQ(ffValeur("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = :N", {{"N", facture}}), "T");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              QString::fromUtf8("Des règlements de votre client sont en attente")))
        << shownTexts(MessageSeam::Kind::InfoAsk).join(" | ").toStdString();
    // Just the deposit counts as paid: the 50 was left waiting by the second answer. The amount
    // due is therefore 450 - 135 = 315, where using the payment would have given 265.
    EXPECT_DOUBLE_EQ(MdBaseFactDev->Calcul_Montant_Regle(facture), 135);
    l.choisir(facture);
    w.Md().OuvrirOptionsEtTaxe();
    w.Md().ChargerLignesDocument();
    EXPECT_DOUBLE_EQ(w.Md().MontantARegler(), 315);
}

// Invoices are numbered in the order of their dates: FA-2024-00050 dated 01/06/2024 cannot be
// validated after FA-2024-00049 dated 20/12/2024. The refusal names that invoice and its date and
// offers today; "Non" writes nothing, "Oui" validates it dated today.
TEST(ListeVentes, AnInvoiceDatedBeforeTheOneNumberedBeforeItIsValidatedOnlyDatedToday) {
    Liste l;
    // Fixes "today" at 21/12/2024, the day after the date of FA-2024-00049 and still within the
    // fiscal year, so that it is a date the program can offer.
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 12, 21), QTime(9, 0), Qt::UTC)};
    ffDocument("FA", QStringLiteral("FA-2024-00049"), "TFF", QStringLiteral("Dupont et Fils"), 1,
               QDate(2024, 12, 20));
    ffDocument("FA", QStringLiteral("FA-2024-00050"), "FFF", QStringLiteral("Dupont et Fils"), 1,
               QDate(2024, 6, 1));
    // A due date 30 days after the invoice's, 01/07/2024, to see whether it follows when the
    // invoice is dated anew.
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = DF_DATE + 30 WHERE DF_NUM = 'FA-2024-00050'");
    TFrmFactures& w = l.ouvrir();
    const QString refus = QString::fromUtf8(
        "La facture N° FA-2024-00049, numérotée avant la facture N° FA-2024-00050, est datée du 20/12/2024 : "
        "celle-ci ne peut pas être datée du 01/06/2024, les factures et les avoirs étant numérotés dans "
        "l'ordre "
        "chronologique");
    const auto etat = [] {
        return ffValeur("SELECT DF_VALIDE || ' ' || CAST(CAST(DF_DATE AS DATE) AS VARCHAR(10)) || ' ' || "
                        "CAST(CAST(DF_DATE_ECHEANCE AS DATE) AS VARCHAR(10)) FROM FACTDEV "
                        "WHERE DF_NUM = 'FA-2024-00050'");
    };
    // The refusal comes first because it must write nothing: the second turn then starts from the
    // same draft and meets the same question.
    for (const bool oui : {false, true}) {
        l.choisir(QStringLiteral("FA-2024-00050"));
        ASSERT_TRUE(ffUtilisable(w.BtnConfirmer));
        MessageSeam::clear();
        MessageSeam::queueAnswer(true); // "Confirmez-vous la validation ?"
        MessageSeam::queueAnswer(oui);  // dated today?
        w.BtnConfirmer->click();
        // Exactly the confirmation and the question about the date. Asserted, as the second box is
        // read by its index below.
        ASSERT_EQ(MessageSeam::shown().size(), 2) << erreursMontrees().toStdString();
        EXPECT_EQ(MessageSeam::shown().at(1).text, refus);
        EXPECT_EQ(MessageSeam::shown().at(1).question,
                  QString::fromUtf8("Voulez-vous dater cette facture d'aujourd'hui, le 21/12/2024 ?"));
        // Dated 21/12/2024, the invoice keeps its 30 days: the due date moves to 20/01/2025.
        EXPECT_EQ(etat(), oui ? "T 2024-12-21 2025-01-20" : "F 2024-06-01 2024-07-01")
            << erreursMontrees().toStdString();
    }
    // Today out of the invoice's fiscal year: refused, nothing offered.
    AppContext.fixedNow = QDateTime(QDate(2025, 1, 5), QTime(9, 0), Qt::UTC);
    ffDocument("FA", QStringLiteral("FA-2024-00051"), "FFF", QStringLiteral("Dupont et Fils"), 1,
               QDate(2024, 12, 1));
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = DF_DATE + 30 WHERE DF_NUM = 'FA-2024-00051'");
    // The new draft was written behind the open window, so the list has to be reloaded before it
    // can be chosen.
    w.Rafraichir();
    l.choisir(QStringLiteral("FA-2024-00051"));
    MessageSeam::clear();
    // A single answer, for the confirmation: the date is refused by an error and no second
    // question is expected.
    MessageSeam::queueAnswer(true);
    w.BtnConfirmer->click();
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Erreur, QString::fromUtf8("La facture N° FA-2024-00050, numérotée "
                                                                   "avant la facture N° FA-2024-00051, est "
                                                                   "datée du 21/12/2024")))
        << erreursMontrees().toStdString();
    EXPECT_EQ(ffValeur("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = 'FA-2024-00051'"), "F");
}

TEST(ListeVentes, ACopyGoesIntoTheYearOfItsDateAndAClosedYearIsRefused) {
    Liste l;
    l.f.nouveau();
    l.f.ligne(100, 2);
    l.f.enregistrer();
    const QString source = Documents::texte(l.f.doc(), "DF_NUM");
    // Captured by reference by the dialog below, so copier changes the date it returns from one
    // copy to the next.
    QDate date;
    DialoguesListeFenetres().SelectDateFactDuplication = [&date](const QString&) { return date; };
    int editeur = 0;
    // Counts the openings in place of showing the editor, as the three copies differ on this point
    // too.
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModFactures_Light"), [&editeur](QWidget*) { ++editeur; });
    TFrmFactures& w = l.ouvrir();
    const auto copier = [&](const QDate& d) {
        date = d;
        MessageSeam::clear();
        // The source is chosen again before each copy, because the previous one may have left the
        // list on another document.
        l.choisir(source);
        MessageSeam::queueAnswer(true);
        w.BtnDupliquer->click();
    };

    // Into the current year: the copy is opened in the editor, a draft of its own number.
    copier(QDate(2024, 4, 2));
    EXPECT_EQ(editeur, 1) << erreursMontrees().toStdString();
    // Two documents in year 1, both drafts: the source, then its copy under the next number,
    // FA-2024-00002.
    EXPECT_EQ(
        ffValeur("SELECT LIST(DF_NUM || ':' || ID_EXERCICE || DF_VALIDE, ' ') FROM (SELECT * FROM FACTDEV "
                 "ORDER BY DF_NUM)"),
        source + ":1F FA-2024-00002:1F");
    // Into the other open year: told where it is.
    copier(QDate(2023, 6, 1));
    // Still 1: a copy filed in a year other than the current one is announced by a message and not
    // opened.
    EXPECT_EQ(editeur, 1);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"Votre facture a été dupliquée, vous pouvez la visualiser dans l'exercice N°2 du "
                          "01/01/2023 au 31/12/2023"})
        << erreursMontrees().toStdString();
    EXPECT_EQ(ffValeur("SELECT COUNT(*) FROM FACTDEV WHERE ID_EXERCICE = 2 AND DF_VALIDE = 'F'"), "1");
    // A closed year: refused, nothing written.
    const QString avant = ContenuTables({"FACTDEV", "LIGNE_DF"});
    copier(QDate(2022, 6, 1));
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{"Il n'existe pas d'exercice ouvert à la date de facture sélectionnée, abondon de la "
                    "duplication"});
    EXPECT_EQ(ContenuTables({"FACTDEV", "LIGNE_DF"}), avant);
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModFactures_Light"), {});
}

// --- the exports

TEST(ListeVentes, TheLinesExportWritesEachDocumentsLinesAndTwoExportsOfOneSecondKeepTwoFiles) {
    Liste l;
    l.f.nouveau();
    l.f.ligne(100, 2);
    l.f.ligne(50, 1);
    l.f.enregistrer();
    const QString facture = Documents::texte(l.f.doc(), "DF_NUM");
    // A second document with a line of its own, added by ffDocument. It is not the selected one,
    // so its line must not reach the workbook.
    ffDocument("FA", QStringLiteral("FA-VIDE"), "TFF");
    TFrmFactures& w = l.ouvrir();
    l.choisir(facture);
    QStringList journaux;
    // The handler for the log window is set up before the command, which shows it as a modal
    // window. It keeps the text and closes the window, and vu() then confirms that the log was
    // really shown.
    const auto exporter = [&] {
        ModalNomme memo(QStringLiteral("FrmMemoImport"), [&journaux](QWidget* m) {
            journaux << m->findChild<QPlainTextEdit*>(QStringLiteral("MemoImport"))->toPlainText();
            m->close();
        });
        MessageSeam::queueAnswer(false); // the selected document only
        MessageSeam::queueAnswer(true);  // the log shown
        ASSERT_TRUE(w.MenuItem5->isEnabled());
        w.MenuItem5->trigger();
        EXPECT_TRUE(memo.vu());
    };
    // The log line checked at the end carries the test's clock, 15/03/2024 09:30:00. With a name
    // made from that second alone, the second export would overwrite the first.
    exporter();
    exporter();
    const QString dossier = DossierExportXls() + QLatin1Char('/');
    QStringList classeurs = QDir(dossier).entryList({QStringLiteral("export_lignes-*.xlsx")}, QDir::Files);
    classeurs.sort();
    ASSERT_EQ(classeurs.size(), 2) << QDir(dossier).entryList().join(' ').toStdString();
    EXPECT_EQ(QDir(dossier).entryList({QStringLiteral("log_export_lignes-*.log")}, QDir::Files).size(), 2);
    for (const QString& c : classeurs) {
        const auto rangs = office::ReadFirstSheet(dossier + c);
        // The headings and the two lines of the chosen invoice. The line of FA-VIDE would make a
        // fourth row.
        ASSERT_EQ(rangs.size(), 3) << c.toStdString();
        EXPECT_EQ(rangs[0], EntetesExportLignes());
        EXPECT_EQ(rangs[1].value(0), facture);
        EXPECT_TRUE(rangs[1].contains(QStringLiteral("Prestation")));
        EXPECT_TRUE(rangs[1].contains(QStringLiteral("100")));
        EXPECT_TRUE(rangs[2].contains(QStringLiteral("50")));
    }
    ASSERT_EQ(journaux.size(), 2);
    EXPECT_TRUE(journaux[0].contains(QStringLiteral("Nombre de documents exportés         : 1")))
        << journaux[0].toStdString();
    EXPECT_TRUE(
        journaux[0].contains(QStringLiteral("15/03/2024 09:30:00 FIN DU TRAITEMENT D'EXPORT DES LIGNES")));
}

// --- the period list

TEST(ListeVentes, ThePeriodListShowsItsRowsByStateExportsThemAndPrintsOnlyWithItsReport) {
    Documents f;
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    ffDocument("FA", QStringLiteral("FA-B1"), "FFF");
    ffDocument("FA", QStringLiteral("FA-V1"), "TFF");
    ffDocument("FA", QStringLiteral("FA-R1"), "TTF");
    ffDocument("FA", QStringLiteral("FA-A1"), "TFT");
    ffDocument("AV", QStringLiteral("AV-1"), "TFF");
    ffDocument("DV", QStringLiteral("DV-1"), "FFF"); // no quote
    // Filed in year 1 but dated the day before it begins, so its absence shows that the list
    // selects by date and not by the document's year.
    ffDocument("FA", QStringLiteral("FA-2023"), "TFF", QStringLiteral("Dupont"), 1,
               QDate(2023, 12, 31)); // before
    // The program registers the report at its start (the menu's test did): not here yet.
    EnregistrerImpressionDatesFactures({});
    TFrmDatesFactures w;
    w.show();
    QApplication::processEvents();
    const auto vus = [&w] {
        QStringList r = ffNumeros(w.DbgFD);
        r.sort();
        return r.join(QLatin1Char(' '));
    };
    EXPECT_EQ(vus(), "AV-1 FA-A1 FA-B1 FA-R1 FA-V1");
    EXPECT_TRUE(w.BtnExport->isEnabled());
    EXPECT_FALSE(w.BtnImprimer->isEnabled()) << "no report DF registered";
    EXPECT_FALSE(w.LblImprimer->isEnabled());
    w.CbxToutesLesFactures->click();
    EXPECT_EQ(vus(), "FA-B1");
    w.CbxFacturesValidees->click();
    // The credit note has the state letters of V1, "TFF", and follows the same boxes as the
    // invoices.
    EXPECT_EQ(vus(), "AV-1 FA-V1");
    w.CbxFacturesReglees->click();
    EXPECT_EQ(vus(), "FA-R1");
    w.CbxFacturesAnnulees->click();
    EXPECT_EQ(vus(), "FA-A1");
    // Ticked and then unticked, which clears the box left by the previous check and returns to the
    // state without a box.
    w.CbxToutesLesFactures->click();
    w.CbxToutesLesFactures->click();
    w.CbxFacturesNonReglees->click();
    EXPECT_EQ(vus(), "AV-1 FA-A1 FA-B1 FA-V1");
    w.CbxFacturesNonReglees->click();
    w.CbxToutesLesFactures->click();
    EXPECT_EQ(vus(), "AV-1 FA-A1 FA-B1 FA-R1 FA-V1");

    // Its report once registered.
    int impressions = 0;
    // The report receives the rows as the list shows them, five with all the states, and the
    // period's two bounds. The parameter f is the end date here and hides the documents' variable
    // of that name.
    EnregistrerImpressionDatesFactures(
        [&impressions](QWidget*, TDataSet& ds, const QDate& d, const QDate& f) {
            ++impressions;
            EXPECT_EQ(ds.RecordCount(), 5);
            EXPECT_EQ(d, QDate(2024, 1, 1));
            EXPECT_EQ(f, QDate(2024, 12, 31));
        });
    // The button's state is worked out with the filter, so the list is filtered again for the new
    // registration to be seen.
    w.Filtrer();
    EXPECT_TRUE(w.BtnImprimer->isEnabled());
    w.BtnImprimer->click();
    EXPECT_EQ(impressions, 1);
    // The registration would outlast this window, and its lambda refers to a local counter, so it
    // has to be removed before the test ends.
    EnregistrerImpressionDatesFactures({});

    // Two exports in the same second: two workbooks and two logs.
    QStringList journaux;
    for (int i = 0; i < 2; ++i) {
        ModalNomme memo(QStringLiteral("FrmMemoImport"), [&journaux](QWidget* m) {
            journaux << m->findChild<QPlainTextEdit*>(QStringLiteral("MemoImport"))->toPlainText();
            m->close();
        });
        // One answer is enough here, against two for the export of the lines, which first asks
        // which documents to take.
        MessageSeam::queueAnswer(true);
        w.BtnExport->click();
        EXPECT_TRUE(memo.vu());
    }
    const QString dossier = DossierExportXls() + QLatin1Char('/');
    QStringList classeurs = QDir(dossier).entryList({QStringLiteral("export_factures-*.xlsx")}, QDir::Files);
    ASSERT_EQ(classeurs.size(), 2) << QDir(dossier).entryList().join(' ').toStdString();
    const auto rangs = office::ReadFirstSheet(dossier + classeurs.first());
    // The headings and the five documents of the period; the quote and the invoice of 2023 are not
    // among them.
    ASSERT_EQ(rangs.size(), 6);
    EXPECT_EQ(rangs[0], EntetesExportFactures());
    ASSERT_EQ(journaux.size(), 2);
    EXPECT_TRUE(journaux[1].contains(QStringLiteral("Nombre de factures exportées         : 5")))
        << journaux[1].toStdString();
}
