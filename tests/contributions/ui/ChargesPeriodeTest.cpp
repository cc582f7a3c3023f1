// "Cotisations sociales / Impôts": the range dialog, the window of the company's activity group
// with its rows, totals and profile, and the detail of a piece.
#include "Fixture.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/PlannerDatePicker.h"
#include "contributions/core/MCharges.h"
#include "contributions/core/ProceduresCharges.h"
#include "contributions/ui/FDetailCot.h"
#include "contributions/ui/FSelectionChrg.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the contributions screens as a user would, on an in-test database for 2024, and checks
// the text and state of their widgets. The fixture lays down the fiscal year and January's
// amounts, then each test sets the company's activity code and calls valider, which fills the
// range dialog and hands the window it opens to the test's own callback. The callbacks run inside
// nested modal loops, so each must be registered before the click that opens its window, and must
// close that window for the test to go on. The stub below supplies the current entity for the
// multi-entity case.
struct EntiteChoisie : IServicesPrincipale {
    QString EntiteCourante() override { return QStringLiteral("ATELIER SOLEIL"); }
};

// A monthly fiscal year 2024; January's contributions from fixed procedures for both entities.
struct ChargesPeriode : ::testing::Test {
    // Built before SetUp runs, so the database is already open when the first statements execute.
    Exercice2024 ex{QDateTime(QDate(2024, 3, 20), QTime(9, 30))};
    // Borrowed from the global ParamEnt once the settings objects exist; the fixture does not
    // delete it.
    TEntreprise* ent = nullptr;

    void SetUp() override {
        EcrireParametresValides();
        CreerObjetsParametres();
        ent = ParamEnt;
        // ID 1 matches the WExercice value that Exercice2024 puts in place, so this row is the
        // current year.
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        // Every amount ends in half a euro while the window shows whole euros, so the totals
        // expected below depend on how the halves are rounded.
        DefinirChargesPeriode({2024, 1, 10}, {2024, 1, 20}, {1000.5, 2001.5, 12.5, 13.5, 0.5, 1.5, 2.5, 3.5},
                              7.5);
    }
    // The dialog on the range, "Valider", and the window it opens driven by `drive`.
    void valider(const QString& du, const QString& au, const std::function<void(QWidget*)>& drive) {
        // Capturing by reference is enough here, since the callback runs while OuvrirSelectionChrg
        // is still on the stack.
        inNextModal([&](QWidget* dlg) {
            for (const auto& [nom, texte] : {std::pair{"EdDateDebut", du}, std::pair{"EdDateFin", au}}) {
                auto* e = dlg->findChild<TPlannerDatePicker*>(nom);
                ASSERT_NE(e, nullptr);
                e->setText(texte);
            }
            // Registered before the click, because "Valider" opens the next window within click()
            // and control comes back once that window is closed.
            if (drive)
                inNextModal(drive);
            dlg->findChild<QPushButton*>("BtnOui")->click();
        });
        OuvrirSelectionChrg();
    }
};

TEST_F(ChargesPeriode, EachActivityGroupItsWindowNoneWithoutProfile) {
    // The captions as written.
    const std::tuple<int, const char*, const char*> cas[] = {{21, "FrmChargeImp", "Cotisations"},
                                                             {0, "FrmChargeImp_Biens", "Cotissations"},
                                                             {67, "FrmChargeImp_Serv", "Cotidations"},
                                                             {-1, nullptr, nullptr}};
    // Code -1 stands for a company without a profile: no window is expected, so vue must stay
    // empty.
    for (const auto& [code, fenetre, titre] : cas) {
        ent->SetActivite(code);
        QString vue;
        // An empty std::function tells valider to register no second driver, which would otherwise
        // wait for a window that does not open.
        valider("10/01/2024", "20/01/2024",
                fenetre ? std::function<void(QWidget*)>([&vue, titre = titre](QWidget* w) {
                    vue = w->objectName();
                    QTest::keyClick(w, Qt::Key_Escape);
                })
                        : std::function<void(QWidget*)>());
        EXPECT_EQ(vue, fenetre ? QString::fromLatin1(fenetre) : QString()) << code;
        EXPECT_FALSE(FrmSelectionChrg) << code; // the dialog closes all the same
    }
}

// Goods and services: the row of January's piece, the totals, the summary and the caption; the
// entity of the main window only with the multi-entity option.
TEST_F(ChargesPeriode, RowsTotalsAndTheEntityOfTheMultiEntityOption) {
    ent->SetActivite(21);
    auto entite = std::make_shared<EntiteChoisie>();
    InstallerServicesPrincipale(entite);
    // With the option off the entity is ignored and the goods column shows 12,00. With it on, the
    // row is still listed but ATELIER SOLEIL has no amounts, so the cell is empty and the total is
    // 0,00 €.
    const struct {
        bool multi;
        const char* cotisations; // the goods column
        const char* total;
    } cas[] = {{false, "12,00", "42,00 €"}, {true, "", "0,00 €"}};
    for (const auto& c : cas) {
        ParamGene->SetMultiEntites(c.multi);
        valider("10/01/2024", "20/01/2024", [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Cotisations sur la période du 10/01/2024 au 20/01/2024");
            auto* g = w->findChild<QTableView*>("DbgChrgImp");
            ASSERT_EQ(g->model()->rowCount(), 1);
            EXPECT_EQ(cellule(g, 0, 0), "10/01/2024");
            EXPECT_EQ(cellule(g, 0, 3), c.cotisations) << c.multi;
            EXPECT_EQ(w->findChild<QLabel*>("LblTotal")->text(), c.total) << c.multi;
            // The figures add up: 12,00 of goods and 16,00 of services give 28,00 € of
            // contributions, and 8,00 € and 6,00 € more make the 42,00 € of LblTotal.
            if (!c.multi) {
                EXPECT_EQ(w->findChild<QLabel*>("LblTot_MNT_CHRG_SOC_SERV")->text(), "16,00");
                EXPECT_EQ(w->findChild<QLabel*>("LblTotCotis")->text(), "28,00 €");
                EXPECT_EQ(w->findChild<QLabel*>("LblTotCfp")->text(), "8,00 €");
                EXPECT_EQ(w->findChild<QLabel*>("LblTotFc")->text(), "6,00 €");
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
    }
    // The stub and the option are set outside the fixture's own members, so the test puts them
    // back itself.
    InstallerServicesPrincipale(nullptr);
    ParamGene->SetMultiEntites(false);
}

// The profile panel by fund and code.
TEST_F(ChargesPeriode, TheProfilePanelOfTheFundAndCode) {
    const struct {
        const char* caisse;
        int code;
        const char* groupe; // the activity group shown; none: both hidden
        const char* coches; // ticked, in the shown group
        bool principale;    // "Activité principale" enabled
    } cas[] = {
        {"", 21, nullptr, "", true},
        {"A", 1, "GbActivites", "CbBiens CbServices", true},
        {"T", 22, "GbActivites", "CbBiens CbLiberal", true},
        {"A", 14, "GbActivites", "CbLiberal", true},
        {"C", 55, "GbActivitesLib", "CbBiensLib CbReglementee", false},
        {"C", 66, "GbActivitesLib", "CbBiensLib CbLiberalLib", true},
        {"C", 47, "GbActivitesLib", "CbLiberalLib CbReglementee", true},
    };
    for (const auto& c : cas) {
        // The fund is written to the table alone, whereas the code goes to both the table and the
        // loaded object, so that the two agree whichever one the window reads.
        ExecuterSql("UPDATE ENTREPRISE SET ENT_CAISSE = :C, ACTIVITE = :A", {{"C", c.caisse}, {"A", c.code}});
        ent->SetActivite(c.code);
        valider("10/01/2024", "20/01/2024", [&](QWidget* w) {
            // At most one of the two groups may be visible; a null groupe makes the expected value
            // false for both.
            for (const char* g : {"GbActivites", "GbActivitesLib"})
                EXPECT_EQ(w->findChild<QGroupBox*>(g)->isVisible(), c.groupe && QLatin1String(g) == c.groupe)
                    << c.code << " " << g;
            if (c.groupe) {
                QStringList coches;
                // The names are joined in the order findChildren returns the boxes, so the
                // expected strings depend on the order of the boxes within the group.
                for (QCheckBox* b : w->findChild<QGroupBox*>(c.groupe)->findChildren<QCheckBox*>())
                    if (b->isChecked())
                        coches << b->objectName();
                EXPECT_EQ(coches.join(' '), c.coches) << c.code;
                EXPECT_EQ(w->findChild<QGroupBox*>("GbPrincipale")->isEnabled(), c.principale) << c.code;
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
    }
}

// The detail of the selected piece, origin 0: its navigation moves this window's rows.
TEST_F(ChargesPeriode, DetailOfTheSelectedPiece) {
    ent->SetActivite(21);
    // A range running into February gives two monthly pieces: the first starts on 10/01/2024, the
    // start of the range, and the second on 01/02/2024, the start of its month.
    valider("10/01/2024", "20/02/2024", [](QWidget* w) {
        inNextModal([](QWidget* d) {
            auto* detail = qobject_cast<TFrmDetailCot*>(d);
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->LblPeriodeDu->text(), "10/01/2024");
            EXPECT_TRUE(detail->BtnSuivant->isVisible());
            detail->BtnSuivant->click();
            EXPECT_EQ(detail->LblPeriodeDu->text(), "01/02/2024");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // Returns after the detail has been closed by its own Escape; the next Escape then closes
        // the window underneath.
        w->findChild<QPushButton*>("BtnAfficherDetail")->click();
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

} // namespace
