/*
 * Runs the expense list, its editor, the expense types and two printed reports against a test
 * database. Each test first builds the shared fixture, writes its rows, then shows a window and
 * checks its widgets, the recorded messages and what SQL reads back. A call that opens a modal
 * window blocks, so the code that will drive that window is always queued with inNextModal
 * beforehand. Reports are exported to PDF through their preview and turned back into text, so the
 * checks bear on what is really printed.
 */
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesDocuments.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "purchases/core/BaseDepenses.h"
#include "purchases/core/LivreAchats.h"
#include "purchases/core/MAchat.h"
#include "purchases/core/MTypeDepense.h"
#include "purchases/ui/EtatAchat.h"
#include "purchases/ui/FAchats2.h"
#include "purchases/ui/FAjoutModAchat.h"
#include "purchases/ui/FAjoutModTypDep.h"
#include "purchases/ui/FStatAchat.h"
#include "purchases/ui/FTypeDepense.h"
#include "purchases/ui/FenetresAchats.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamImp.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
struct FenetresDepenses : BaseDepenses {
    FenetresDepenses() {
        InstallerFenetresAchats();
        // Relies on the base class constructor having run first: its home folder gives the root,
        // so the results path stays inside the test's own folder.
        ParamChem->SetChemResultat(base.home().root() + QStringLiteral("/Resultats/"));
        ParamGene->SetReplaceFichier(false);
        ParamImp->SetPdfNoirEtBlanc(false);
    }
};

// Extracts the text of a PDF through the pdftotext program, where "-" sends it to standard output.
// If the program cannot run, the result is empty and the callers' searches for expected phrases
// fail.
QString textePdf(const QString& chemin) {
    QProcess pr;
    pr.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    pr.waitForFinished(60000);
    // Runs of blanks and line breaks become one space, so an expected phrase matches whatever
    // column gaps the layout leaves: "Total      35,50 €" is found as "Total 35,50 €".
    return QString::fromUtf8(pr.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("\\s+")), " ");
}

// The PDF the preview of the report writes.
QString pdfDe(rpt::Report& report, TValeursEtat v) {
    QString chemin;
    // Must be queued before the preview opens. The capture by reference holds because the handler
    // runs while this function is still waiting on the modal window; if another kind of window
    // comes up, the path stays empty.
    inNextModal([&chemin](QWidget* w) {
        auto* apercu = qobject_cast<TFrmEditionOther*>(w);
        ASSERT_NE(apercu, nullptr);
        chemin = apercu->ExporterPdf();
        apercu->close();
    });
    PrevisualiserValeurs(report, std::move(v));
    return chemin;
}
} // namespace

// Two expenses and one receipt share the list, the receipt counting negatively in the total. The
// buttons are then checked row by row, and once more on an empty list.
TEST(TFrmAchats2, ListsTheRangeWithItsTotalAndKeepsReceiptRowsReadOnly) {
    FenetresDepenses f;
    Depense(2, 1, QDate(2024, 3, 1), 120.5, QStringLiteral("FOURNITURE"), QStringLiteral("0000001"));
    Depense(2, 2, QDate(2024, 3, 5), 30, QStringLiteral("ACHATS"), QStringLiteral("0000001"),
            QStringLiteral("CB"), {}, QStringLiteral("CF-0001"));
    RecetteDepense(1, QDate(2024, 3, 10), 20.5, QStringLiteral("FOURNITURE"));
    // The initial amount belongs to a year and a company; MATCHING on both makes this replace a
    // row that already exists instead of adding a second one.
    ExecuterSql("UPDATE OR INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, DEP_02) VALUES (2024, :E, 9.5) "
                "MATCHING (ANNEE, ENTITE_RAISOC)",
                {{"E", Societe()}});
    TFrmAchats2 frm;
    Pilote p{&frm};
    p.montrer();
    EXPECT_EQ(frm.windowTitle(), "Dépenses (achats)");
    EXPECT_EQ(frm.GrdAchats->model()->rowCount(), 3);
    EXPECT_EQ(frm.LblMontantInit->text(), "9,50");
    EXPECT_EQ(frm.LblTotal->text(), "139,50"); // 120.50 + 30 - 20.50 + 9.50
    TDataSet& t = *frm.MdAchat()->TblAchat;
    const auto actions = {frm.BtnModifier, frm.BtnDupliquer, frm.BtnSupprimer, frm.BtnPointe};
    // RBT is the reference under which the receipt appears in the list. Moving the dataset is
    // enough here for the buttons to follow the row.
    ASSERT_TRUE(t.Locate("AC_REF", "RBT"));
    for (QPushButton* b : actions)
        EXPECT_FALSE(b->isEnabled()) << "receipt row: " << b->objectName().toStdString();
    ASSERT_TRUE(t.Locate("AC_REF", "REF-2-1"));
    for (QPushButton* b : actions)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The document buttons are off even on an ordinary expense: this test installs no document
    // service, unlike the next one.
    for (QPushButton* b : {frm.BtnNumeriser, frm.BtnAjouterDoc, frm.BtnVisuDoc})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    ASSERT_TRUE(t.Locate("AC_REF", "REF-2-2"));
    // A click on a disabled button does nothing, so the message proves that the button was enabled
    // and that the refusal comes from the deletion itself.
    frm.BtnSupprimer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Suppression de cette opération interdite"});

    // The new start date lies after the latest row, 10 March, so the list empties. Creation must
    // remain possible while whatever needs a row, navigation included, is turned off.
    frm.EdDateDebut->setDate(QDate(2024, 6, 1));
    frm.BtnRechercher->click();
    EXPECT_EQ(frm.GrdAchats->model()->rowCount(), 0);
    EXPECT_TRUE(frm.BtnCreer->isEnabled());
    for (QPushButton* b : {frm.BtnModifier, frm.BtnDupliquer, frm.BtnSupprimer, frm.BtnPointe,
                           frm.BtnImprimer, frm.BtnStatAchat, frm.Navigation.first, frm.Navigation.last})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// The attachment windows, recorded: what each was asked for, and whether the expense has any.
struct DocumentsEnregistres : IServicesDocuments {
    QStringList appels;
    // Answer given by ADesDocuments; a test flips it between two clicks to play an expense
    // without, then with, attachments.
    bool documents = false;
    bool Disponible() const override { return true; }
    // Puts type, exercise, expense and reference in one comparable text, as in "6 2/1 REF-2-1" for
    // expense 1 of exercise 2.
    static QString cle(const RattachementDocument& r) {
        return QStringLiteral("%1 %2/%3 %4").arg(r.type).arg(r.idExercice).arg(r.idAchat).arg(r.refAchatRec);
    }
    bool Rattacher(const RattachementDocument& r, QWidget*) override {
        appels << "rattacher " + cle(r);
        return true;
    }
    bool Numeriser(const RattachementDocument& r, QWidget*) override {
        appels << "numeriser " + cle(r);
        return true;
    }
    void Visualiser(const RattachementDocument& r, QWidget*) override { appels << "visualiser " + cle(r); }
    bool ADesDocuments(const RattachementDocument&) override { return documents; }
};

TEST(TFrmAchats2, TheDocumentButtonsWorkOnTheCurrentExpenseAndNeverOnAReceipt) {
    FenetresDepenses f;
    // The test keeps its own share of the service so that it can change the answer and read the
    // recorded calls after the window has used it.
    auto services = std::make_shared<DocumentsEnregistres>();
    InstallerServicesDocuments(services);
    // Withdraws the service when the test ends, even if an ASSERT leaves it early. Being declared
    // before the window, it is destroyed after it, so the window keeps its service for its whole
    // life.
    struct Remise {
        ~Remise() { InstallerServicesDocuments(nullptr); }
    } remise;
    Depense(2, 1, QDate(2024, 3, 1), 120.5);
    Depense(2, 2, QDate(2024, 3, 5), 30);
    RecetteDepense(1, QDate(2024, 3, 10), 20.5, QStringLiteral("FOURNITURE"));
    TFrmAchats2 frm;
    Pilote p{&frm};
    p.montrer();
    TDataSet& t = *frm.MdAchat()->TblAchat;
    ASSERT_TRUE(t.Locate("AC_REF", "RBT"));
    frm.MajBoutons();
    for (QPushButton* b : {frm.BtnNumeriser, frm.BtnAjouterDoc, frm.BtnVisuDoc})
        EXPECT_FALSE(b->isEnabled()) << "receipt row: " << b->objectName().toStdString();

    ASSERT_TRUE(t.Locate("AC_REF", "REF-2-1"));
    frm.MajBoutons();
    MessageSeam::clear();
    // With no document the click only gives a message; the list of calls checked below has no
    // viewing entry ahead of the scan.
    frm.BtnVisuDoc->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Aucun document rattaché à cette dépense"});
    frm.BtnNumeriser->click();
    frm.BtnAjouterDoc->click();
    services->documents = true;
    frm.BtnVisuDoc->click();
    EXPECT_EQ(services->appels, (QStringList{"numeriser 6 2/1 REF-2-1", "rattacher 6 2/1 REF-2-1",
                                             "visualiser 6 2/1 REF-2-1"}));
    // the list read again stays on the expense
    EXPECT_EQ(t.FieldByName("AC_REF").AsString(), "REF-2-1");
}

TEST(TFrmAjoutModAchat, TheFieldsFollowTheModeAndTheTick) {
    FenetresDepenses f;
    Depense(2, 1, QDate(2024, 3, 1), 10);
    struct Cas {
        const char* nom;
        bool creation, pointe;
        QStringList actifs;
    };
    // The order matters: the enabled names are collected by walking this list, and each case's
    // expected list is compared in the same order.
    const QStringList tous{"EdAcDate",          "EdTypeDepense",       "EdAcRef",
                           "EdFournisseur",     "EdAcNature",          "EdRbaNom",
                           "EdAcPaiement",      "EdAcNumPiece",        "EdAcMontant",
                           "CbxPointe",         "BtnAjoutTypeDepense", "BtnAjoutFournisseur",
                           "BtnAideFournisseur"};
    // Modifying differs from creating by the type, the amount and the button adding a type, all
    // locked. Once the expense is reconciled only its tick can be changed.
    const Cas cas[] = {
        {"creation", true, false, tous},
        {"modification",
         false,
         false,
         {"EdAcDate", "EdAcRef", "EdFournisseur", "EdAcNature", "EdRbaNom", "EdAcPaiement", "EdAcNumPiece",
          "CbxPointe", "BtnAjoutFournisseur", "BtnAideFournisseur"}},
        {"modification of a reconciled expense", false, true, {"CbxPointe"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // No WHERE clause is needed, the table holding the single expense written above. The state
        // is stored before the module loads it, so the dialog opens on it.
        ExecuterSql("UPDATE ACHAT SET AC_POINTE = :P", {{"P", c.pointe ? "T" : "F"}});
        TMdAchat md;
        FiltreDepenses filtre;
        filtre.debut = QDate(2024, 1, 1);
        filtre.fin = QDate(2024, 12, 31);
        md.Charger(filtre);
        // The dataset enters its insert or edit state before the dialog is built on it; the flag
        // passed to the dialog must agree with that state.
        c.creation ? md.TblAchat->Insert() : md.TblAchat->Edit();
        TFrmAjoutModAchat dlg(md, c.creation);
        Pilote p{&dlg};
        p.montrer();
        QStringList actifs;
        for (const QString& nom : tous)
            if (dlg.findChild<QWidget*>(nom)->isEnabled())
                actifs << nom;
        EXPECT_EQ(actifs, c.actifs);
        if (c.pointe) {
            // Unticking reopens the fields without saving, but the amount stays locked as in any
            // modification.
            dlg.CbxPointe->click();
            EXPECT_TRUE(dlg.EdAcDate->isEnabled()) << "unticked: the fields of a modification";
            EXPECT_FALSE(dlg.EdAcMontant->isEnabled());
        }
        dlg.reject();
    }
}

TEST(TFrmAjoutModAchat, ATypeAddedFromTheEditorIsSelectableAtOnceAndTheExpenseSaved) {
    FenetresDepenses f;
    TFrmAchats2 frm;
    Pilote p{&frm};
    p.montrer();
    // Two modal windows are nested: this handler serves the editor opened by the click on BtnCreer
    // further down, and queues its own handler for the type window just before opening it.
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModAchat*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Saisie des dépenses");
        inNextModal([](QWidget* t) {
            auto* saisie = qobject_cast<TFrmAjoutModTypDep*>(t);
            ASSERT_NE(saisie, nullptr);
            Pilote d{saisie};
            d.taper("EdCodeTypDep", QStringLiteral("ASSUR"));
            d.taper("EdLibelleTypDep", QStringLiteral("Assurances"));
            saisie->BtnEnregistrer->click();
        });
        dlg->BtnAjoutTypeDepense->click();
        EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM TYPE_DEPENSE WHERE CODE_TYP_DEP = 'ASSUR'").toInt(), 1);
        EXPECT_GE(dlg->EdTypeDepense->findText(QStringLiteral("Assurances")), 0);
        // The editor's parent is the list window, whose dataset holds the row being inserted. The
        // values are written straight into it instead of being typed in the fields.
        TDataSet& t = *qobject_cast<TFrmAchats2*>(dlg->parentWidget())->MdAchat()->TblAchat;
        BaseAchats::champs(t, {{"AC_DATE", QDateTime(QDate(2024, 4, 1), QTime(0, 0))},
                               {"AC_TYPE_DEP", "ASSUR"},
                               {"AC_REF", "POL-1"},
                               {"AC_NATURE", "Assurance local"},
                               {"RBA_NOM", "BQ"},
                               {"AC_PAIEMENT", "CB"},
                               {"AC_MONTANT", 80.0}});
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible()) << shownTexts(MessageSeam::Kind::Erreur).join(" | ").toStdString();
        // After a refused save the editor would stay open and the click that opened it would never
        // return, so it is closed by force once the failure is recorded.
        if (dlg->isVisible())
            dlg->reject();
    });
    frm.BtnCreer->click();
    EXPECT_EQ(ValeurSql("SELECT AC_TYPE_DEP || '|' || AC_REF FROM ACHAT").toString(), "ASSUR|POL-1");
    EXPECT_EQ(frm.GrdAchats->model()->rowCount(), 1);
    EXPECT_EQ(frm.LblTotal->text(), "80,00");
}

// Being supplied with the database is not what locks a type: the test adds none of the three, yet
// LOYER keeps both buttons while ACHATS and CHRGES SOC lose them.
TEST(TFrmTypeDepense, ShippedTypesAreNeitherModifiedNorDeleted) {
    FenetresDepenses f;
    TFrmTypeDepense frm;
    Pilote p{&frm};
    p.montrer();
    TDataSet& t = *frm.Module()->QrTypeDepense;
    struct Cas {
        const char* code;
        bool actif;
    };
    for (const Cas& c : {Cas{"ACHATS", false}, Cas{"CHRGES SOC", false}, Cas{"LOYER", true}}) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(t.Locate("CODE_TYP_DEP", QString::fromLatin1(c.code)));
        EXPECT_EQ(frm.findChild<QPushButton*>("BtnModifier")->isEnabled(), c.actif);
        EXPECT_EQ(frm.findChild<QPushButton*>("BtnSupprimer")->isEnabled(), c.actif);
    }
}

TEST(EtatAchat, ThePurchaseBookPrintsEveryExpenseWithItsPeriodAndTotals) {
    FenetresDepenses f;
    Depense(2, 1, QDate(2024, 2, 1), 10.5, QStringLiteral("FOURNITURE"), QStringLiteral("0000001"));
    Depense(2, 2, QDate(2024, 2, 2), 20, QStringLiteral("FOURNITURE"), {}, QStringLiteral("VIEUX"));
    FiltreDepenses filtre;
    filtre.debut = QDate(2024, 1, 1);
    filtre.fin = QDate(2024, 12, 31);
    TSQuery livre;
    PreparerLivreAchats(livre, filtre);
    livre.Open();
    // Mind the argument order: the total comes before the initial amount, and the end date before
    // the start. The total includes the initial amount: 10.50 + 20 + 5 = 35.50.
    TFrmEAchat etat(nullptr, 35.5, 5, false, filtre.fin, filtre.debut, livre);
    TValeursEtat v;
    v.CodeEtat = QStringLiteral("A");
    v.DateDebut = QDateTime(filtre.debut, QTime(0, 0));
    v.DateFin = QDateTime(filtre.fin, QTime(0, 0));
    v.MontantInitial = 5;
    v.MontantTotal = 35.5;
    // The report reads the query through this pointer, so the query must stay open and alive until
    // the PDF is written.
    v.Donnees = static_cast<TDataSet*>(&livre);
    const QString chemin = pdfDe(*etat.Etat(), v);
    EXPECT_TRUE(chemin.endsWith("Livre des achats-01012024-31122024.pdf")) << chemin.toStdString();
    const QString texte = textePdf(chemin);
    // The second expense has no supplier, so its nature directly follows its reference, and its
    // payment code VIEUX is printed as stored where the first shows a label.
    for (const char* attendu :
         {"Livre des achats", "Livre des dépenses", "Période sélectionnée du : 01/01/2024 au 31/12/2024",
          "REF-2-1 Grossiste d'Anjou Nature 1 10,50 Carte bancaire", "REF-2-2 Nature 2 20,00 VIEUX",
          "Montant initial sur la période 5,00 €", "Total 35,50 €"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();

    MessageSeam::clear();
    // No expense falls after 1 June, so printing returns false with a message. No handler is
    // queued because no preview is expected.
    filtre.debut = QDate(2024, 6, 1);
    EXPECT_FALSE(ImprimerLivreAchats(nullptr, filtre));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Aucun achat réalisé sur la période définie"});
}

TEST(EtatAchat, TheStatisticsPrintTheirGroupsWithTotals) {
    FenetresDepenses f;
    Depense(1, 1, QDate(2023, 5, 1), 15, QStringLiteral("LOYER"), QStringLiteral("0000001"));
    Depense(2, 1, QDate(2024, 2, 1), 10, QStringLiteral("FOURNITURE"));
    Depense(2, 2, QDate(2024, 3, 1), 12.25, QStringLiteral("FOURNITURE"));
    // This expense carries RB-1 and must stay out of the statistics: FOURNITURE totals 10 + 12.25
    // = 22.25, without the 99.
    Depense(2, 3, QDate(2024, 3, 2), 99, QStringLiteral("FOURNITURE"), {}, QStringLiteral("CB"), {}, {},
            QStringLiteral("RB-1"));
    TSQuery stats;
    PreparerStatAchats(stats, {});
    stats.Open();
    struct Cas {
        bool sousTotal;
        QStringList attendus, absents;
    };
    // Both variants print the grand total 100 + 15 + 22.25 = 137.25, the 100 being the initial
    // amount; only the first prints a total per exercise.
    const Cas cas[] = {
        {true,
         {"Atelier Lune Dépenses", "Poste de dépenses : Tous", "Fournisseurs : Tous",
          "Exercice 01/01/2023 - 31/12/2023", "LOYER - Loyer et charges locatives",
          "TOTAL : LOYER - Loyer et charges locatives 15,00",
          "TOTAL EXERCICE : 01/01/2023 - 31/12/2023 15,00", "Non précisé",
          "TOTAL : FOURNITURE - Fournitures 22,25", "TOTAL EXERCICE : 01/01/2024 - 31/12/2024 22,25",
          "TOTAL DEPENSES 137,25"},
         {"99,00"}},
        {false, {"TOTAL : FOURNITURE - Fournitures 22,25", "TOTAL DEPENSES 137,25"}, {"TOTAL EXERCICE"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.sousTotal);
        std::unique_ptr<TFrmEStatAchat> etat =
            c.sousTotal ? std::make_unique<TFrmEStatAchat>(nullptr, 100, 37.25, ": Tous", ": Tous", stats)
                        : std::make_unique<TFrmEStatAchat_2>(nullptr, 100, 37.25, ": Tous", ": Tous", stats);
        TValeursEtat v;
        v.CodeEtat = QStringLiteral("SA1");
        v.MontantInitial = 100;
        v.MontantTotal = 37.25;
        v.Donnees = DonneesStatAchat{&stats, ": Tous", ": Tous", c.sousTotal};
        // Both rounds share one open query, so it is put back on its first row before each
        // printing.
        stats.First();
        const QString chemin = pdfDe(*etat->Etat(), v);
        EXPECT_TRUE(chemin.endsWith("Stats Achats.pdf")) << chemin.toStdString();
        const QString texte = textePdf(chemin);
        for (const QString& a : c.attendus)
            EXPECT_TRUE(texte.contains(a)) << a.toStdString() << "\n" << texte.toStdString();
        for (const QString& a : c.absents)
            EXPECT_FALSE(texte.contains(a)) << a.toStdString();
    }
}
