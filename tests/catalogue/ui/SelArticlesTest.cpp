/*
 * Drives the window where an article is picked, either for a sale, with one row for each tariff,
 * or among the articles of one supplier. Some tests build the window directly and read its query;
 * others call the selection functions, which run it as a modal window and return the chosen row,
 * or nothing on a cancel. The row under the cursor ties the parts together: searches rebuild the
 * list, the navigation buttons move in it, the stock panel follows it and "Valider" returns it.
 * The script loaded before each test sets the rows, and the expected values in the tests come
 * straight from it.
 */
#include "catalogue/ui/FSelArticles.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ObjetsParametres.h"
#include "support/PrincipalTestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A small catalogue: an article with two tariffs, an inactive one, goods without tariff of a
// supplier, a service, labels with a quote and a percent sign. STOCK_ARTICLE is replaced by one
// that records each call and gives fractional levels.
class SelArticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SET TERM changes the statement terminator to ^ while the procedure is created, because
        // its body holds semicolons that would otherwise cut it short, then changes it back for
        // the inserts. The procedure gives 4.5 and 2 for whatever article it is asked about, so
        // differences in the stock panel come from the article row. Only A1 is given a stock
        // limit, 3.
        db.Connection().executeScript(QStringLiteral(
            "CREATE TABLE TST_APPELS_STOCK (ART_CODE VARCHAR(15));"
            "SET TERM ^ ;"
            "CREATE OR ALTER PROCEDURE STOCK_ARTICLE (ART_CODE VARCHAR(15)) "
            "RETURNS (VAL_STOCK DOUBLE PRECISION, VAL_STOCK_VIRTUEL DOUBLE PRECISION) AS BEGIN "
            "  INSERT INTO TST_APPELS_STOCK (ART_CODE) VALUES (:ART_CODE);"
            "  VAL_STOCK = 4.5; VAL_STOCK_VIRTUEL = 2; END^"
            "SET TERM ; ^"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF, FOU_CODE, "
            " ART_REF_FOURNISSEUR, UNITE, ART_STOCK_LIMITE, INT_CODE, UNIT_J_H, SERV_PERS, SAP_CODE_NATURE, "
            " SAP_CODE_ACTIVITE, SP_DESCRIPTION_SAP, ART_LIEN_WEB) VALUES "
            " ('A1', 'Huile d''olive', '<p>Huile</p>', 'Biens', 'T', 'F01', 'HO-1', 'L', 3, ' ', -1, 'F', "
            "'', '', "
            "'F', 'https://exemple.fr');"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF, FOU_CODE) VALUES "
            " ('B2', 'Remise 50% lot', 'Biens', 'T', 'F02');"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF, FOU_CODE) VALUES "
            " ('B3', 'Lot de 500 g', 'Biens', 'T', 'F02');"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF, FOU_CODE) VALUES "
            " ('OLD', 'Ancien article', 'Biens', 'F', 'F01');"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF, FOU_CODE, "
            " ART_REF_FOURNISSEUR, UNITE) VALUES ('SANSTAR', 'Bidon vide', '<p>Bidon</p>', 'Biens', 'T', "
            "'F01', "
            "'BV-9', 'PCE');"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF, SERV_PERS, INT_CODE, UNIT_J_H, "
            " SAP_CODE_NATURE, SAP_CODE_ACTIVITE, SP_DESCRIPTION_SAP) VALUES "
            " ('SRV', 'Ménage', 'Services', 'T', 'T', 'I01', 0, 'ENT', '10', 'T');"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, PRIX_REVIENT, "
            " ART_PRIX_VENTE, MNT_A_ZERO, APPLIQUER_FORFAIT, ART_PRIX_FORFAIT) VALUES "
            " ('A1', 1, 'Détail', 12.5, 8, 10.2, 'F', 'F', 0);"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, PRIX_REVIENT, "
            " ART_PRIX_VENTE, MNT_A_ZERO, APPLIQUER_FORFAIT, ART_PRIX_FORFAIT) VALUES "
            " ('A1', 2, 'Gros', 9.75, 8, 7.9, 'T', 'T', 5.5);"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT) VALUES ('B2', 1, "
            "'Normal', 3);"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT) VALUES ('B3', 1, "
            "'Normal', 4);"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT) VALUES ('OLD', 1, "
            "'Normal', 1);"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT) VALUES ('SRV', 1, "
            "'Heure', 25);"));
        CreerObjetsParametres();
    }

    // Writes each row as code, slash, tariff number, such as "A1/2". An article without tariff has
    // nothing after the slash, as in "SANSTAR/".
    static QStringList lignes(TFrmSelArticles& dlg) {
        QStringList out;
        TSQuery* q = dlg.QrSelect();
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName("ART_CODE").AsString() + "/" + q->FieldByName("ART_TAR_ID").AsString();
        // The loop ends past the last row. Going back to the first matters to the tests that then
        // move with the buttons or validate.
        q->First();
        return out;
    }

    // Counts the calls to STOCK_ARTICLE since the script ran, whatever the article. Compare two
    // readings and do not expect a fixed number, since opening a window or searching can add
    // calls.
    int appelsStock() {
        TSQuery q;
        q.SetSQL("SELECT COUNT(*) AS N FROM TST_APPELS_STOCK");
        q.Open();
        return q.FieldByName("N").AsInteger();
    }

    PrincipalTestDatabase fixture{PrincipalTestDatabase::Parametres::Absents};
    // A reference into fixture, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    TSDataBase& db = fixture.db();
};

} // namespace

TEST_F(SelArticlesTest, SalesModeListsEachTariffOfActiveArticlesAndReturnsThePickedOne) {
    std::optional<TArticleVente> choix;
    // Queued before the selection function is called, since that call returns only when the window
    // is closed.
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmSelArticles*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Sélection de l'article");
        EXPECT_NE(dlg->findChild<QTableView*>("DbgArticle"), nullptr);
        // untariffed and inactive articles are never listed
        EXPECT_EQ(lignes(*dlg), QStringList({"A1/1", "A1/2", "B2/1", "B3/1", "SRV/1"}));
        // lignes has put the cursor back on A1/1, so one step forward selects A1/2, the tariff
        // "Gros".
        dlg->BtnSuivant->click();
        dlg->BtnValider->click();
    });
    choix = SelectionnerArticleVente();
    ASSERT_TRUE(choix.has_value());
    EXPECT_EQ(choix->code, "A1");
    EXPECT_EQ(choix->tarId, 2);
    // The tariff's values tell the two rows of A1 apart: the first has a price of 12.5 and no flat
    // rate, the second 9.75 and 5.5 with both flags set. The article's own data is the same on
    // both.
    EXPECT_DOUBLE_EQ(choix->prixBrut, 9.75);
    EXPECT_DOUBLE_EQ(choix->prixForfait, 5.5);
    EXPECT_TRUE(choix->mntAZero);
    EXPECT_TRUE(choix->appliquerForfait);
    EXPECT_FALSE(choix->servPers);
    EXPECT_FALSE(choix->spDescriptionSap);
    EXPECT_EQ(choix->designation, "<p>Huile</p>");
    EXPECT_EQ(choix->libCourt, "Huile d'olive");
    EXPECT_EQ(choix->lienWeb, "https://exemple.fr");
    // A1 holds -1 here and the service below holds 0, so a reading that always gave 0 would fail
    // on this line.
    EXPECT_EQ(choix->unitJH, -1);

    // the personal-services data of a service
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmSelArticles*>(w);
        // The search leaves SRV as the only row, so it can be validated without moving the cursor.
        dlg->findChild<TAdvEdit*>("EdRechArticle")->setText("srv");
        dlg->BtnValider->click();
    });
    choix = SelectionnerArticleVente();
    ASSERT_TRUE(choix.has_value());
    EXPECT_EQ(choix->code, "SRV");
    EXPECT_TRUE(choix->servPers);
    EXPECT_TRUE(choix->spDescriptionSap);
    EXPECT_EQ(choix->intervenant, "I01");
    EXPECT_EQ(choix->codeNature, "ENT");
    EXPECT_EQ(choix->codeActivite, "10");
    EXPECT_EQ(choix->unitJH, 0);

    inNextModal([](QWidget* w) { qobject_cast<TFrmSelArticles*>(w)->BtnAnnuler->click(); });
    // A cancel gives no article at all, which differs from validating an empty list, where an
    // article with empty fields comes back.
    EXPECT_FALSE(SelectionnerArticleVente().has_value());
}

TEST_F(SelArticlesTest, SearchTextsAreLiteralSubstringsInAnyCase) {
    // Sales mode with no supplier. The window is never run as a modal one: its boxes and its query
    // work without being shown.
    TFrmSelArticles dlg(false, QString());
    auto* libelle = dlg.findChild<TAdvEdit*>("EdRechLib");
    auto* tarif = dlg.findChild<TAdvEdit*>("EdRechTarif");
    ASSERT_NE(libelle, nullptr);
    ASSERT_NE(tarif, nullptr);
    // A text for the label box, one for the tariff box and the rows expected. B2 and B3 have
    // labels made to tell a literal percent sign from a wildcard: read as a wildcard, "50%" would
    // also match the 500 in B3's label.
    struct Cas {
        const char* libelle;
        const char* tarif;
        QStringList trouves;
    } cas[] = {
        {"d'", "", {"A1/1", "A1/2"}},        // a quote neither breaks the query nor is doubled twice
        {"HUILE D'O", "", {"A1/1", "A1/2"}}, // case-insensitive
        {"50%", "", {"B2/1"}},               // % is a character: "500 g" is not found
        {"_", "", {}},                       // so is _
        {"' or '1'='1", "", {}},
        {"", "gros", {"A1/2"}},
        {"huile", "détail", {"A1/1"}}, // boxes joined with And
    };
    for (const Cas& c : cas) {
        // Each setText searches again. Both boxes are set before the list is read, so the result
        // never mixes a new label with the tariff text of the case before.
        libelle->setText(QString::fromUtf8(c.libelle));
        tarif->setText(QString::fromUtf8(c.tarif));
        EXPECT_EQ(lignes(dlg), c.trouves) << c.libelle << " / " << c.tarif;
        // Texts of one character or none are left out, as they could appear in the SQL by
        // themselves: an empty text is contained in any string.
        EXPECT_FALSE(libelle->text().size() > 1 && dlg.QrSelect()->SQL().contains(libelle->text()))
            << "typed text pasted into the SQL";
    }
    // nothing found: "Valider" still returns, with empty texts, zeros and false flags
    libelle->setText("introuvable");
    // With no row to go to, neither the first nor the last button may be enabled.
    EXPECT_EQ(dlg.BtnPremier->isEnabled() || dlg.BtnDernier->isEnabled(), false);
    const TArticleVente vide = LireArticleVente(dlg);
    EXPECT_TRUE(vide.code.isEmpty());
    EXPECT_EQ(vide.tarId, 0);
    EXPECT_FALSE(vide.mntAZero);
}

TEST_F(SelArticlesTest, SupplierModeListsThatSuppliersActiveArticlesWithOrWithoutTariff) {
    {
        TFrmSelArticles dlg(true, "F01");
        // OLD also belongs to F01 but is inactive. SANSTAR has no tariff and would be missing in
        // sales mode, yet it is kept here.
        EXPECT_EQ(lignes(dlg), QStringList({"A1/1", "A1/2", "SANSTAR/"}))
            << "the untariffed article once, with empty tariff columns; no inactive one";
        // a search keeps the supplier restriction
        dlg.findChild<TAdvEdit*>("EdRechArticle")->setText("san");
        EXPECT_EQ(lignes(dlg), QStringList({"SANSTAR/"}));
        // Emptied before the next box is filled, since the boxes restrict the list together.
        dlg.findChild<TAdvEdit*>("EdRechArticle")->setText("");
        dlg.findChild<TAdvEdit*>("EdRechArtRefFou")->setText("bv-");
        EXPECT_EQ(lignes(dlg), QStringList({"SANSTAR/"}));
    }
    // a supplier code with a quote is a value, not SQL
    {
        TFrmSelArticles dlg(true, "F0' OR ");
        EXPECT_TRUE(lignes(dlg).isEmpty());
    }
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmSelArticles*>(w);
        // The last of the supplier's three rows is SANSTAR, so the untariffed article is the one
        // returned.
        dlg->BtnDernier->click();
        dlg->BtnValider->click();
    });
    const auto choix = SelectionnerArticle("F01", true);
    ASSERT_TRUE(choix.has_value());
    EXPECT_EQ(choix->code, "SANSTAR");
    // The supplier's own reference and the unit come from the article row, so they are filled
    // although there is no tariff.
    EXPECT_EQ(choix->referenceFournisseur, "BV-9");
    EXPECT_EQ(choix->designation, "<p>Bidon</p>");
    EXPECT_EQ(choix->unite, "PCE");
}

TEST_F(SelArticlesTest, StockPanelFollowsTheRowAndSkipsServices) {
    TFrmSelArticles dlg(false, QString());
    dlg.findChild<TAdvEdit*>("EdRechArticle")->setText("srv");
    // A starting point for the checks below, because the procedure may already have run for the
    // goods listed when the window was built.
    const int avant = appelsStock();
    EXPECT_EQ(dlg.LblValStock->text(), "N/A");
    EXPECT_EQ(dlg.LblValStockVirtuel->text(), "N/A");
    // The total is marked as not applicable too, and is not worked out as zero from missing
    // levels.
    EXPECT_EQ(dlg.LblValTotal->text(), "N/A");
    EXPECT_EQ(appelsStock(), avant) << "no stock look-up for a service";

    dlg.findChild<TAdvEdit*>("EdRechArticle")->setText("a1");
    // Only an increase is required, not a given number of calls, so the panel may refresh more
    // than once for one search.
    EXPECT_GT(appelsStock(), avant);
    // levels read as decimals: 4.5 - 2 = 2.5, below the limit of 3: red
    EXPECT_EQ(dlg.LblValStock->text(), "4,5");
    // A whole level is shown without decimals, while 4.5 is shown with a comma.
    EXPECT_EQ(dlg.LblValStockVirtuel->text(), "2");
    EXPECT_EQ(dlg.LblValTotal->text(), "2,5");
    // The colour is carried by the label's style sheet, so the test looks for its code in that
    // text.
    EXPECT_TRUE(dlg.LblValTotal->styleSheet().contains("#FF0000"));
    // B2 has no limit (0): above it, green
    dlg.findChild<TAdvEdit*>("EdRechArticle")->setText("b2");
    // The levels are the same as for A1, so the total is again 2.5. Only the limit differs: 2.5 is
    // under A1's 3 but over the 0 of B2.
    EXPECT_TRUE(dlg.LblValTotal->styleSheet().contains("#008000"));
}
