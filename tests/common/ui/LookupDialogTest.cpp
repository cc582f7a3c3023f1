#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FAideAchat.h"
#include "common/ui/FAideBdc.h"
#include "common/ui/FAideClient.h"
#include "common/ui/FAideDevBdcFact.h"
#include "common/ui/FAideFournisseur.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TPrefixe.h"
#include "support/PrincipalTestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Clients of every kind the client look-up must tell apart.
class LookupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Connection().executeScript(QStringLiteral(
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0001', 'L''ÉPICERIE DU "
            "COIN', 'T', 'PP');"
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0002', 'DUPONT & FILS', "
            "'T', 'EI');"
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0003', '100% BIO', 'T', "
            "'EI');"
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0004', 'BIO NATURE', 'F', "
            "'EI');"
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0005', 'SANS ADRESSE', 'T', "
            "'EI');"
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0006', 'SANS STATUT', NULL, "
            "'EI');"
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0007', 'SANS CIVILITE', "
            "'T', NULL);"
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0001', '75011', 'Paris');"
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0002', '69001', 'Lyon');"
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0003', '13001', 'Marseille');"
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0004', '33000', 'Bordeaux');"
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0006', '59000', 'Lille');"
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0007', '44000', 'Nantes');"
            "INSERT INTO CLI_SAP (CLI_CODE, STATUT_DP) VALUES ('C0001', 'OK');"
            "INSERT INTO CLI_SAP (CLI_CODE, STATUT_DP) VALUES ('C0002', 'KO');"
            // tooltips on, client codes of 7, invoice and supplier-order numbers of 13
            "INSERT INTO PARAM_GENE_APPLI (ID, APP_BULLE_AIDE, PREF_CLI_NB) VALUES (1, 'T', 7);"
            "INSERT INTO PREFIXE (ID, PREF_FACT, PREF_BDC_FOU) VALUES (1, 'FA-AAAA-', 'CF-AAAA-');"));
        CreerObjetsParametres();
    }

    static QStringList codes(TFrmAideBase& dlg) {
        QStringList out;
        TSQuery* q = dlg.Query();
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName("CLI_CODE").AsString();
        q->First();
        return out;
    }

    PrincipalTestDatabase fixture{PrincipalTestDatabase::Parametres::Absents};
    TSDataBase& db = fixture.db();
};

// Drives the next modal look-up; a look-up still open afterwards is a failure (and is closed).
void inNextLookup(std::function<void(TFrmSelClient*)> drive) {
    inNextModal([drive](QWidget* w) {
        auto* dlg = qobject_cast<TFrmSelClient*>(w);
        ASSERT_NE(dlg, nullptr);
        drive(dlg);
        if (dlg->isVisible()) {
            ADD_FAILURE() << "the look-up stayed open";
            dlg->done(QDialog::Rejected);
        }
    });
}
} // namespace

TEST_F(LookupDialogTest, ClientSearchFiltersWithTypedTextsAsParameters) {
    TFrmSelClient dlg;
    EXPECT_EQ(dlg.windowTitle(), "Sélection Client");
    EXPECT_EQ(codes(dlg), QStringList({"C0001", "C0002", "C0003"}))
        << "active clients with address and civility";

    auto* raisoc = dlg.findChild<TAdvEdit*>("EdRechRaisoc");
    ASSERT_NE(raisoc, nullptr);
    struct Case {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"l'épi", {"C0001"}},                 // lower case and an apostrophe
        {"L'ÉPICERIE", {"C0001"}},            // compared in lower case on both sides
        {"%", {"C0003"}},                     // the user's % is a character, not a wildcard
        {"0% b", {"C0003"}},       {"_", {}}, // so is _
        {"'", {"C0001"}},          {"& fils", {"C0002"}},
        {"' OR '1'='1", {}},       {"  ", {"C0001", "C0002", "C0003"}}, // blank: no condition
    };
    for (const Case& c : cases) {
        raisoc->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(codes(dlg), c.found) << c.typed;
        const QString typed = QString::fromUtf8(c.typed);
        if (typed.size() > 2) {
            EXPECT_FALSE(dlg.Query()->SQL().contains(typed)) << "typed text pasted into the SQL: " << c.typed;
        }
    }
    raisoc->clear();
    dlg.findChild<TAdvEdit*>("EdRechClient")->setText("c000");
    EXPECT_EQ(codes(dlg).size(), 3) << "the code is compared in upper case";
    dlg.findChild<TAdvEdit*>("EdRechClient")->clear();
    dlg.findChild<TAdvEdit*>("EdRechVille")->setText("LY");
    EXPECT_EQ(codes(dlg), QStringList({"C0002"}));
    dlg.findChild<TAdvEdit*>("EdRechVille")->clear();

    dlg.SetItemIndex(2);
    EXPECT_EQ(codes(dlg), QStringList({"C0004"})) << "inactive clients";
    dlg.SetItemIndex(0);
    EXPECT_EQ(codes(dlg), QStringList({"C0001", "C0002", "C0003", "C0004", "C0006"}))
        << "an empty ACTIF only under all clients; no address or no civility never";
}

TEST_F(LookupDialogTest, NavigationButtonsAndRowColours) {
    TFrmSelClient dlg;
    auto enabled = [&] {
        return QList<bool>{dlg.BtnPremier->isEnabled(), dlg.BtnPrecedent->isEnabled(),
                           dlg.BtnSuivant->isEnabled(), dlg.BtnDernier->isEnabled()};
    };
    EXPECT_EQ(enabled(), QList<bool>({false, false, true, true}));
    dlg.BtnSuivant->click();
    EXPECT_EQ(enabled(), QList<bool>({true, true, true, true}));
    dlg.BtnDernier->click();
    EXPECT_EQ(dlg.Query()->FieldByName("CLI_CODE").AsString(), "C0003");
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false}));
    dlg.findChild<TAdvEdit*>("EdRechRaisoc")->setText("introuvable");
    EXPECT_EQ(enabled(), QList<bool>({false, false, false, false}));
    dlg.findChild<TAdvEdit*>("EdRechRaisoc")->clear();

    QAbstractItemModel* m = dlg.DBGrid1->model();
    EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
    EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->data(m->index(2, 1), Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Raison Sociale");
    EXPECT_TRUE(dlg.DBGrid1->isColumnHidden(5));
}

// A long client list opens without being read to its end, and its buttons still tell where it
// stands; the last row is reached on demand.
TEST_F(LookupDialogTest, ALongListIsNotReadToItsEndForTheButtons) {
    db.Connection().executeScript(QStringLiteral(
        "SET TERM ^ ;"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
        "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('L' || LPAD(:I, 6, '0'), "
        "'LONGUE LISTE ' || LPAD(:I, 6, '0'), 'T', 'EI'); "
        "INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('L' || LPAD(:I, 6, '0'), '75001', "
        "'Paris'); I = I + 1; END END^"
        "SET TERM ; ^"));
    TFrmSelClient dlg;
    dlg.findChild<TAdvEdit*>("EdRechRaisoc")->setText("longue liste");
    EXPECT_TRUE(dlg.Query()->CanFetchMore()) << "the list was read to its end";
    EXPECT_FALSE(dlg.BtnPremier->isEnabled());
    EXPECT_TRUE(dlg.BtnSuivant->isEnabled());
    EXPECT_TRUE(dlg.BtnDernier->isEnabled());
    dlg.BtnDernier->click();
    EXPECT_EQ(dlg.Query()->FieldByName("CLI_CODE").AsString(), "L002999");
    EXPECT_FALSE(dlg.BtnSuivant->isEnabled());
    EXPECT_FALSE(dlg.BtnDernier->isEnabled());
}

TEST_F(LookupDialogTest, SelectClientGivesTheChosenCodeAndEscapeGivesNothing) {
    inNextLookup([](TFrmSelClient* dlg) {
        QTest::keyClicks(dlg->findChild<TAdvEdit*>("EdRechRaisoc"), "%");
        dlg->DBGrid1->setFocus();
        QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
    });
    std::optional<TChoixTiers> choix = SelectClient();
    ASSERT_TRUE(choix.has_value());
    EXPECT_EQ(choix->code, "C0003");
    EXPECT_EQ(choix->raisonSociale, "100% BIO");

    inNextLookup([](TFrmSelClient* dlg) {
        dlg->BtnSuivant->click();
        QTest::keyClick(dlg->DBGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(SelectClient().has_value());

    inNextLookup([](TFrmSelClient* dlg) {
        dlg->BtnSuivant->click();
        dlg->DBGrid1->doubleClicked(dlg->DBGrid1->currentIndex());
    });
    choix = SelectClient();
    ASSERT_TRUE(choix.has_value());
    EXPECT_EQ(choix->code, "C0002");
}

TEST_F(LookupDialogTest, ADatabaseErrorWhileSearchingReachesTheCallerOfTheRunRoutine) {
    inNextLookup([this](TFrmSelClient* dlg) {
        db.Close(); // the connection is lost while the dialog is open
        dlg->findChild<TAdvEdit*>("EdRechRaisoc")->setText("dupont");
    });
    EXPECT_THROW(SelectClient(), EDatabaseError);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LookupDialogTest, DocumentExpenseAndSupplierLookUps) {
    db.Connection().executeScript(QStringLiteral(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_RAISOC, DF_REF) VALUES ('FA-2024-00001', 'FA', "
        "'L''ÉPICERIE', 'r1');"
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_RAISOC, DF_REF) VALUES ('FA-2024-00002', 'FA', 'DUPONT', "
        "'r2');"
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_RAISOC, DF_REF) VALUES ('DV-2024-00001', 'DV', 'DUPONT', "
        "'r3');"
        "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_REF, AC_MONTANT) VALUES (1, 12, 'Loyer', 500);"
        "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_REF, AC_MONTANT) VALUES (1, 3, 'Encre', 20);"
        "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_REF, AC_MONTANT) VALUES (2, 1, 'Papier', 12.5);"
        "INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('F0001', 'PAPETERIE 50%');"
        "INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('F0002', 'ENCRES & CO');"
        "INSERT INTO FOU_ADR (FOU_CODE, FOU_CP, FOU_VILLE) VALUES ('F0001', '75001', 'Paris');"
        "INSERT INTO FOU_ADR (FOU_CODE, FOU_CP, FOU_VILLE) VALUES ('F0002', '69002', 'Lyon');"));
    auto column = [](TFrmAideBase& dlg, const char* field) {
        QStringList out;
        TSQuery* q = dlg.Query();
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName(field).AsString();
        q->First();
        return out;
    };

    TFrmAideDevBdcFact factures("FA");
    EXPECT_EQ(factures.windowTitle(), "Aide devis");
    EXPECT_EQ(column(factures, "DF_NUM"), QStringList({"FA-2024-00002", "FA-2024-00001"}))
        << "the type, last first";
    auto* num = factures.findChild<TAdvEdit*>("EdRechNum");
    num->setText("fa-2024");
    EXPECT_EQ(column(factures, "DF_NUM"), QStringList({"FA-2024-00002", "FA-2024-00001"}))
        << "the number whatever its case";
    num->setText("fa-2025");
    EXPECT_TRUE(column(factures, "DF_NUM").isEmpty());
    EXPECT_FALSE(factures.BtnValider->isEnabled());
    num->setText("0001");
    EXPECT_EQ(column(factures, "DF_NUM"), QStringList({"FA-2024-00001"}));
    EXPECT_TRUE(factures.BtnValider->isEnabled());
    num->clear();
    factures.findChild<TAdvEdit*>("EdRechRaisoc")->setText("l'épi");
    EXPECT_EQ(column(factures, "DF_NUM"), QStringList({"FA-2024-00001"}));
    EXPECT_TRUE(factures.DBGrid1->isColumnHidden(2)) << "reference hidden without FSaisieReference";

    TFrmAideAchat achats;
    EXPECT_EQ(column(achats, "ID"), QStringList({"1", "12", "3"}));
    achats.findChild<TAdvEdit*>("EdRechNum")->setText("1");
    EXPECT_EQ(column(achats, "ID"), QStringList({"1", "12"})) << "numbers through their decimal text";
    achats.findChild<TAdvEdit*>("EdRechExercice")->setText("2");
    EXPECT_EQ(column(achats, "AC_REF"), QStringList({"Papier"}));
    achats.findChild<TAdvEdit*>("EdRechExercice")->setText("%");
    EXPECT_TRUE(column(achats, "ID").isEmpty());
    EXPECT_FALSE(achats.BtnValider->isEnabled());

    TFrmAideFournisseur fournisseurs;
    EXPECT_EQ(column(fournisseurs, "FOU_CODE"), QStringList({"F0001", "F0002"}));
    fournisseurs.findChild<TAdvEdit*>("EdRechRaisoc")->setText("50%");
    EXPECT_EQ(column(fournisseurs, "FOU_CODE"), QStringList({"F0001"}));
    fournisseurs.findChild<TAdvEdit*>("EdRechRaisoc")->setText("xyz");
    EXPECT_TRUE(fournisseurs.BtnValider->isEnabled()) << "the supplier look-up validates an empty list";

    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAideFournisseur*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<TAdvEdit*>("EdRechVille")->setText("lyon");
        dlg->DBGrid1->doubleClicked(dlg->DBGrid1->currentIndex());
        EXPECT_TRUE(dlg->isVisible()) << "a double click does not validate the supplier look-up";
        dlg->BtnValider->click();
    });
    const std::optional<TChoixTiers> fournisseur = SelectFournisseur();
    ASSERT_TRUE(fournisseur.has_value());
    EXPECT_EQ(fournisseur->code, "F0002");
    EXPECT_EQ(fournisseur->raisonSociale, "ENCRES & CO");
}

// The look-ups size their fields and show their tooltips from the settings objects; a code length
// never set (0) leaves the code field free rather than closed to any typing.
TEST_F(LookupDialogTest, FieldLengthsAndTooltipsFollowTheSettings) {
    {
        TFrmSelClient clients;
        EXPECT_EQ(clients.findChild<TAdvEdit*>("EdRechClient")->maxLength(), 7);
        EXPECT_FALSE(clients.findChild<TAdvEdit*>("EdRechRaisoc")->toolTip().isEmpty());
        TFrmAideDevBdcFact factures("FA");
        EXPECT_EQ(factures.findChild<TAdvEdit*>("EdRechNum")->maxLength(), 13);
        TFrmAideBdC commandes;
        EXPECT_EQ(commandes.findChild<TAdvEdit*>("EdRechNum")->maxLength(), 13);
    }
    ParamGene->SetPrefCliNb(0);
    ParamGene->SetAppBulleAide(false);
    ParamPref->SetLgNumFA(10); // not a length of the five patterns: the longest one
    TFrmSelClient clients;
    auto* code = clients.findChild<TAdvEdit*>("EdRechClient");
    code->setText("C000000001");
    EXPECT_EQ(code->text(), "C000000001");
    EXPECT_TRUE(clients.findChild<TAdvEdit*>("EdRechRaisoc")->toolTip().isEmpty());
    TFrmAideFournisseur fournisseurs;
    EXPECT_EQ(fournisseurs.findChild<TAdvEdit*>("EdRechFournisseur")->maxLength(), code->maxLength());
    TFrmAideDevBdcFact factures("FA");
    EXPECT_EQ(factures.findChild<TAdvEdit*>("EdRechNum")->maxLength(), 15);
}
