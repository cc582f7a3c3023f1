// The client-history windows offscreen: the period dialog's checks, the history window's period
// line, figures, balance and buttons, the document preview through a registered layout, the
// articles window, and the history entry from the period to the window.
#include "clients/core/HistoriqueClient.h"
#include "clients/core/MClient.h"
#include "clients/ui/FArticleClient.h"
#include "clients/ui/FHistoriqueClient.h"
#include "clients/ui/FSelHistoClient.h"
#include "clients/ui/FenetresClientsHistorique.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TPrefixe.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/PrincipalTestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// One client with a quote, an invoice awaiting payment whose line has a 10 % discount, a paid
// invoice, and a credit note not refunded.
const char* const kClient = R"(
INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ADR_F, CLI_ADR_FACT, ACTIF) VALUES ('C1', 'SARL', 'ATELIER DU PORT', 0, 0, 'T');
INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, ADR_INCONNUE, ADR_FORCEE) VALUES ('C1', '2 quai des Chartrons', '33000', 'BORDEAUX', 'F', 'F');
INSERT INTO CLI_ADR (CLI_CODE, ADR_INCONNUE, ADR_FORCEE) VALUES ('C1', 'F', 'F');
INSERT INTO CLI_ADR_FACT (CLI_CODE, ADR_INCONNUE, ADR_FORCEE) VALUES ('C1', 'F', 'F');
INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL) VALUES ('C1', '+33');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('DV1', 'DV', 'C1', '2024-02-10', 40, 'F', 'F', 'F', 'A', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('DV1', 'DV', 1, 1, 'S1', 'Services', 40, 1, 'A');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('FA1', 'FA', 'C1', '2024-03-01', 130, 'T', 'F', 'F', 'A', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE, DF_MNT_LIG) VALUES ('FA1', 'FA', 1, 2, 'A1', 'Biens', 50, 2, 'P', 10, 100);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE, DF_REMISE, DF_MNT_LIG) VALUES ('FA1', 'FA', 2, 1, 'S1', 'Services', 40, 1, 'M', 0, 40);
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_DATE_REGLEE, ID_EXERCICE) VALUES ('FA2', 'FA', 'C1', '2024-03-05', 60, 'T', 'T', 'F', 'A', '2024-03-06', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('FA2', 'FA', 1, 1, 'A1', 'Biens', 60, 1, 'A');
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, RC_CLI_CODE) VALUES (1, 1, 1, '2024-03-06', 60, 'FA2', 'FA', 'RECETTE', 'C1');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('AV1', 'AV', 'C1', '2024-03-10', 20, 'T', 'F', 'F', 'A', 1);
INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, ART_QTE, DF_TYPE_REMISE) VALUES ('AV1', 'AV', 1, 1, 'A1', 'Biens', 20, 1, 'A');
)";

QDateTime jour(int a, int m, int j) {
    return WallClock(QDate(a, m, j));
}

// EXPECT and not ASSERT, because ASSERT returns without a value and this helper has to return one.
template <class T> T* dans(QWidget* w, const char* nom) {
    T* c = w->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_TRUE(c) << nom;
    return c;
}

// Removes a layout registered by a test, however it ends.
struct ApercuEnregistre {
    QString type;
    ApercuEnregistre(const QString& t, ApercuDocument f) : type(t) {
        EnregistrerApercuDocument(t, std::move(f));
    }
    // An empty function takes the layout out of the registry, which outlasts the test. Callbacks
    // capture test locals by reference, so declare the guard after them: it is then destroyed
    // first.
    ~ApercuEnregistre() { EnregistrerApercuDocument(type, {}); }
};

class HistoriqueFenetres : public ::testing::Test {
protected:
    // Runs before each test and loads the one client C1 with its four documents.
    void SetUp() override { db.db().Connection().executeScript(QString::fromUtf8(kClient)); }

    // Loads the history into histo first, then builds the window on it: the query returns the
    // balance that the constructor takes. No balance counts as 0. The name passed stays ATELIER DU
    // PORT whatever the client code.
    std::unique_ptr<TFrmHistoriqueClient> fenetre(const QDateTime& debut, const QDateTime& fin,
                                                  bool nonReglees, const char* client = "C1") {
        const auto solde = histo.HistoriqueClient(QString::fromLatin1(client), debut, fin, nonReglees);
        auto frm = std::make_unique<TFrmHistoriqueClient>(nullptr, QString::fromLatin1(client),
                                                          QStringLiteral("ATELIER DU PORT"), debut, fin,
                                                          nonReglees, solde.value_or(0), histo);
        frm->show();
        return frm;
    }

    // Declaration order is construction order: the database first, then the document module, then
    // the global pointer to it, and histo last, so the history object finds the others ready and
    // is destroyed before them.
    PrincipalTestDatabase db;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    THistoriqueClient histo;
};

TEST_F(HistoriqueFenetres, PeriodDialogRefusesIncompleteOrReversedPeriods) {
    struct Cas {
        const char* debut;
        const char* fin;
        const char* message; // nullptr: accepted
        const char* focus;
    };
    // Both ends may be the same day: 10/03 to 09/03 is refused, 10/03 to 10/03 is a valid one-day
    // period. A null message marks the accepted case.
    const Cas cas[] = {
        {"", "31/12/2024", "La date de début de période est obligatoire, veuillez vérifier votre saisie",
         "EdDateDebut"},
        {"01/01/2024", "", "La date de fin de période est obligatoire, veuillez vérifier votre saisie",
         "EdDateFin"},
        {"10/03/2024", "09/03/2024",
         "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie", "EdDateDebut"},
        {"10/03/2024", "10/03/2024", nullptr, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.debut + std::string(" - ") + c.fin);
        MessageSeam::clear();
        // A new dialog for each case, so the starting state is checked afresh and no result is
        // carried over.
        TFrmSelHistoClient frm;
        frm.show();
        EXPECT_TRUE(frm.RbToutHistorique->isChecked());
        EXPECT_FALSE(frm.EdDateDebut->isEnabled());
        EXPECT_FALSE(frm.CbNonReglees->isChecked());
        // The date boxes are disabled until a period is asked for, so this click comes before the
        // typing.
        frm.RbPeriode->click();
        EXPECT_TRUE(frm.EdDateDebut->isEnabled());
        frm.EdDateDebut->setText(QString::fromLatin1(c.debut));
        frm.EdDateFin->setText(QString::fromLatin1(c.fin));
        if (c.message) {
            // A refusal shows its message, puts the focus on the box to correct and leaves by
            // EAbort. The dialog stays undecided: result() is still 0, not Accepted.
            EXPECT_THROW(frm.BtnValider->click(), EAbort);
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(frm.focusWidget(), frm.findChild<QWidget*>(QString::fromLatin1(c.focus)));
            EXPECT_EQ(frm.result(), 0);
        } else {
            frm.BtnValider->click();
            EXPECT_EQ(frm.result(), int(QDialog::Accepted));
            EXPECT_EQ(frm.Periode().Debut.date(), QDate(2024, 3, 10));
            EXPECT_EQ(frm.Periode().Fin.date(), QDate(2024, 3, 10));
        }
    }
    // the whole history, and the unpaid-only choice
    TFrmSelHistoClient frm;
    // The period choice is left alone here, so the default applies: from 01/01/2009 up to today.
    frm.show();
    frm.CbNonReglees->click();
    frm.BtnValider->click();
    EXPECT_EQ(frm.Periode().Debut.date(), QDate(2009, 1, 1));
    EXPECT_EQ(frm.Periode().Fin.date(), QDate::currentDate());
    EXPECT_TRUE(frm.Periode().NonReglees);
}

TEST_F(HistoriqueFenetres, ShowsThePeriodTheFiguresAndTheBalance) {
    {
        auto frm = fenetre(jour(2024, 1, 1), jour(2024, 12, 31), false);
        EXPECT_EQ(frm->LblPeriode->text(),
                  QStringLiteral("Période de visualisation du 01/01/2024 au 31/12/2024"));
        EXPECT_FALSE(frm->LblTitreNonReglees->isVisible());
        // FA1 alone makes this figure: 2 x 50 less 10 % is 90, plus 40 for the second line. FA2,
        // already paid, adds nothing.
        EXPECT_EQ(frm->Figure(QStringLiteral("MNT_FACT_VAL"))->text(), QStringLiteral("130,00"));
        // A figure with nothing to show is written as a dash, not as 0,00.
        EXPECT_EQ(frm->Figure(QStringLiteral("FACT_BROU"))->text(), QStringLiteral("-"));
        EXPECT_EQ(frm->Figure(QStringLiteral("MNT_NBR_FACT"))->text(), QStringLiteral("3"));
        // credit 20 less 130 owed
        EXPECT_EQ(frm->LblMntSolde->text(), QStringLiteral("-110,00 €"));
        EXPECT_TRUE(frm->LblMntSolde->styleSheet().contains(QStringLiteral("#ff0000")));
        // DV1, FA1, FA2 and AV1: without the unpaid filter the quote and the paid invoice are
        // listed too.
        EXPECT_EQ(frm->GrdHistorique->model()->rowCount(), 4);
        EXPECT_EQ(frm->GrdHistorique->model()->headerData(5, Qt::Horizontal).toString(),
                  QStringLiteral("Acc./Régl. le..."));
        EXPECT_TRUE(frm->BtnStatsAchat->isEnabled());
        // both date columns wide enough for a date
        EXPECT_EQ(frm->GrdHistorique->columnWidth(6), frm->GrdHistorique->columnWidth(3));
        // no layout registered: no print, no preview
        EXPECT_FALSE(frm->BtnImprimer->isEnabled());
        EXPECT_FALSE(frm->BtnApercu->isEnabled());
        // The window opens on the first row, so going back is closed and going on is open.
        EXPECT_FALSE(frm->Navigation.first->isEnabled());
        EXPECT_TRUE(frm->Navigation.suiv->isEnabled());
    }
    {
        // a period from 01/01/2009 is the whole history; unpaid only
        auto frm = fenetre(DebutHistoriqueComplet(), jour(2024, 12, 31), true);
        EXPECT_EQ(frm->LblPeriode->text(), QStringLiteral("Période de visualisation : Toutes"));
        EXPECT_TRUE(frm->LblTitreNonReglees->isVisible());
        // The quote and the credit note also have DF_REGLEE at F, so the filter looks at more than
        // that column: of the four documents the validated, unpaid invoice FA1 stays.
        EXPECT_EQ(frm->GrdHistorique->model()->rowCount(), 1);
        EXPECT_EQ(frm->Figure(QStringLiteral("MNT_DEVIS"))->text(), QStringLiteral("-"));
    }
    {
        // a balance of zero takes the third section, in the positive colour; an empty list
        // disables its buttons
        db.db().Connection().executeScript(
            QStringLiteral("INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, "
                           "DF_VALIDE, DF_REGLEE, "
                           "DF_ANNULEE) VALUES ('AC1', 'C2', 'XX', '2024-05-01', 10, 'T', 'T', 'F');"));
        // C2 has a row in FACTACT and none in FACTDEV, so the balance is 0 and the list stays
        // empty.
        auto frm = fenetre(jour(2024, 1, 1), jour(2024, 12, 31), true, "C2");
        EXPECT_EQ(frm->GrdHistorique->model()->rowCount(), 0);
        EXPECT_EQ(frm->LblMntSolde->text(), QStringLiteral("0,00 €"));
        EXPECT_TRUE(frm->LblMntSolde->styleSheet().contains(QStringLiteral("#ccdb46")));
        for (QPushButton* b : {frm->BtnStatsAchat, frm->BtnApercu, frm->Navigation.first,
                               frm->Navigation.prec, frm->Navigation.suiv, frm->Navigation.last})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
}

TEST_F(HistoriqueFenetres, ColumnWidthsFollowTheNumberLengthAndTheReferenceSetting) {
    // The first argument is the length of a document number, the second whether references are
    // entered. Without references their column gets width 0.
    const auto l = LargeursColonnesHistorique(13, false);
    ASSERT_TRUE(l);
    EXPECT_EQ((*l)[0], 115);
    EXPECT_EQ((*l)[1], 0);
    EXPECT_EQ((*LargeursColonnesHistorique(15, true))[1], 174);
    // Length 10 has no widths and gives an empty result, so a caller has to test it before
    // reading.
    EXPECT_FALSE(LargeursColonnesHistorique(10, true));

    // Both settings are in place before the window is built, since its columns are checked without
    // a further refresh.
    ParamPref->SetLgNumFA(13);
    ParamGene->SetSaisieReference(false);
    auto frm = fenetre(jour(2024, 1, 1), jour(2024, 12, 31), false);
    // Entry 1 of the widths belongs to grid column 2, and entry 0 to grid column 1: the grid is
    // one column ahead of the table.
    EXPECT_TRUE(frm->GrdHistorique->isColumnHidden(2));
    EXPECT_GE(frm->GrdHistorique->columnWidth(1), 115);
}

TEST_F(HistoriqueFenetres, PreviewHandsTheRegisteredLayoutTheDocumentAndItsLines) {
    std::vector<TDocumentApercu> vus;
    std::vector<std::pair<int, double>> lignes; // DF_NB_LIG, DF_MNT_LIG_TTC in the "Ligne" order
    QString type;
    // Records what the layout receives. It runs inside the click, so the global type and the line
    // dataset are copied here, as the preview left them.
    ApercuEnregistre fa(QStringLiteral("FA"), [&](QWidget*, const TDocumentApercu& d) {
        vus.push_back(d);
        type = WTypeDoc;
        TClientDataSet& l = MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"));
        // FA1 was seeded with its order reversed: DF_LIG 1 has DF_NB_LIG 2 and DF_LIG 2 has
        // DF_NB_LIG 1. Reading through the Ligne index therefore gives the 40 line first, then the
        // 90 one.
        l.SetIndexName(QStringLiteral("Ligne"));
        for (l.First(); !l.Eof(); l.Next())
            lignes.emplace_back(l.FieldByName(QStringLiteral("DF_NB_LIG")).AsInteger(),
                                l.FieldByName(QStringLiteral("DF_MNT_LIG_TTC")).AsFloat());
    });
    auto frm = fenetre(jour(2024, 1, 1), jour(2024, 12, 31), false);
    // the first row is the quote: no layout for it
    EXPECT_FALSE(frm->BtnApercu->isEnabled());
    // Moves from the quote to FA1, for whose type a layout is registered; the button has to follow
    // the current row.
    frm->Navigation.suiv->click();
    ASSERT_TRUE(frm->BtnApercu->isEnabled());
    frm->BtnApercu->click();
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_EQ(vus[0].DfNum, QStringLiteral("FA1"));
    EXPECT_EQ(vus[0].DfType, QStringLiteral("FA"));
    EXPECT_EQ(vus[0].IdExercice, 1);
    EXPECT_EQ(vus[0].CliCode, QStringLiteral("C1"));
    EXPECT_EQ(type, QStringLiteral("FA"));
    // 2 x 50.00 at 10 % gives 90.00; the lines in their entry order
    EXPECT_EQ(lignes, (std::vector<std::pair<int, double>>{{1, 40}, {2, 90}}));
}

TEST_F(HistoriqueFenetres, StatsAchatOpensTheArticlesWindow) {
    auto frm = fenetre(jour(2024, 1, 1), jour(2024, 12, 31), false);
    QString titre, factures, avoirs;
    // Starts at -1, a value no row count can take, so a window that did not open is told apart
    // from an empty one.
    int articles = -1;
    // Set before the click: the window is modal, so the click returns once this handler has closed
    // it.
    inNextModal([&](QWidget* d) {
        titre = d->windowTitle();
        articles = dans<QTableView>(d, "GrdArticles")->model()->rowCount();
        factures = dans<QLabel>(d, "LblNbrFact")->text();
        avoirs = dans<QLabel>(d, "LblNbrAvoir")->text();
        EXPECT_FALSE(dans<QLabel>(d, "LblPanierMoyen")->isVisible());
        dans<QPushButton>(d, "BtnFermer")->click();
    });
    frm->BtnStatsAchat->click();
    EXPECT_EQ(articles, 2); // A1 and S1
    // FA1 and FA2 count as invoices, AV1 as the credit note; the quote DV1 enters neither.
    EXPECT_EQ(factures, QStringLiteral("2"));
    EXPECT_EQ(avoirs, QStringLiteral("1"));
}

TEST_F(HistoriqueFenetres, HistoryEntryRunsThePeriodThenTheWindow) {
    InstallerFenetresClientsHistorique();
    EXPECT_TRUE(OuvreurDisponible(QStringLiteral("TFrmHistoriqueClient")));
    // The opener is checked, then withdrawn at once, because the rest calls
    // AfficherHistoriqueClient() directly.
    EnregistrerOuvreur(QStringLiteral("TFrmHistoriqueClient"), {});

    QString periode;
    int lignes = -1;
    // The two handlers wait for their windows by name: this one is declared first although its
    // window comes second. Both must exist before the call below, which returns after the windows
    // have closed.
    ModalNomme historique(QStringLiteral("FrmHistoriqueClient"), [&](QWidget* d) {
        periode = dans<QLabel>(d, "LblPeriode")->text();
        lignes = dans<QTableView>(d, "GrdHistorique")->model()->rowCount();
        dans<QPushButton>(d, "BtnFermer")->click();
    });
    ModalNomme choix(QStringLiteral("FrmSelHistoClient"), [&](QWidget* d) {
        // Ticking the unpaid-only box is what brings the history down to one row, FA1, of four.
        dans<QCheckBox>(d, "CbNonReglees")->click();
        dans<QPushButton>(d, "BtnValider")->click();
    });
    AfficherHistoriqueClient(histo, QStringLiteral("C1"), QStringLiteral("ATELIER DU PORT"));
    EXPECT_TRUE(choix.vu());
    EXPECT_TRUE(historique.vu());
    EXPECT_EQ(periode, QStringLiteral("Période de visualisation : Toutes"));
    EXPECT_EQ(lignes, 1);

    // a client without history: the message, and no window
    MessageSeam::clear();
    ModalNomme choix2(QStringLiteral("FrmSelHistoClient"),
                      [&](QWidget* d) { dans<QPushButton>(d, "BtnValider")->click(); });
    // C9 is not among the seeded clients, so the query finds no history for it, and the Info
    // message takes the place of the window.
    AfficherHistoriqueClient(histo, QStringLiteral("C9"), QStringLiteral("INCONNU"));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, QStringLiteral("Aucun historique pour ce client")));
}

TEST_F(HistoriqueFenetres, FromTheClientListTheEntriesTakeItsCurrentClient) {
    InstallerFenetresClientsHistorique();
    TMdClient md;
    md.TblClient->Open();
    // The openers get the module and no client code, so its current record decides; a failed
    // Locate() would make the rest meaningless.
    ASSERT_TRUE(md.TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C1")));

    int articles = -1;
    inNextModal([&](QWidget* d) {
        articles = dans<QTableView>(d, "GrdArticles")->model()->rowCount();
        dans<QPushButton>(d, "BtnFermer")->click();
    });
    EXPECT_TRUE(OuvrirFenetre(QStringLiteral("TFrmArticleClient"), md));
    EXPECT_EQ(articles, 2);
    // The dataset shown by the window is left in the module and can be read after it closes.
    // ASSERT comes first because the next line dereferences it.
    ASSERT_TRUE(md.CdsArticleClient);
    EXPECT_EQ(md.CdsArticleClient->RecordCount(), 2);

    QString client;
    ModalNomme historique(QStringLiteral("FrmHistoriqueClient"), [&](QWidget* d) {
        client = dans<QLabel>(d, "LblClient")->text();
        dans<QPushButton>(d, "BtnFermer")->click();
    });
    // Accepts the dialog as it stands, which means the whole history, hence the four documents
    // counted below.
    ModalNomme choix(QStringLiteral("FrmSelHistoClient"),
                     [&](QWidget* d) { dans<QPushButton>(d, "BtnValider")->click(); });
    EXPECT_TRUE(OuvrirFenetre(QStringLiteral("TFrmHistoriqueClient"), md));
    EXPECT_TRUE(historique.vu());
    EXPECT_EQ(client, QStringLiteral("ATELIER DU PORT"));
    // the module's history datasets are the ones the window showed
    ASSERT_TRUE(md.CdsFactClient);
    EXPECT_EQ(md.CdsFactClient->RecordCount(), 4);
    // The openers live in a registry shared by the process, so both are withdrawn for the tests
    // that follow.
    EnregistrerOuvreur(QStringLiteral("TFrmHistoriqueClient"), {});
    EnregistrerOuvreur(QStringLiteral("TFrmArticleClient"), {});
}

} // namespace
