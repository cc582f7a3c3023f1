// The declaration list window: its periods and columns, the caption of "Déclarer" following the
// current row, the navigation buttons, and the three ways to the payment of the selected period.
#include "Fixture.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Ouvreurs.h"
#include "contributions/core/MSelCharges.h"
#include "contributions/core/ProceduresCharges.h"
#include "contributions/ui/FSelCharges.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <class T> T* scEnfant(QWidget* w, const char* nom) {
    T* c = w->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
}

// A monthly fiscal year 2024 on 20 March 2024: January, February and March, February paid.
struct SelCharges : ::testing::Test {
    Exercice2024 ex{QDateTime(QDate(2024, 3, 20), QTime(9, 30))};
    std::unique_ptr<TEntreprise> ent;
    ScopedMember<TEntreprise*> paramEnt{ParamEnt, nullptr};
    QStringList ouvertures; // the period of each opening of the payment window

    void SetUp() override {
        EcrireParametresValides();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("INSERT INTO RGLT_CHARGES (PERIODE_DU, PERIODE_AU, DATE_RGLT) VALUES ('2024-02-01', "
                    "'2024-02-29', '2024-03-12')");
        ent = std::make_unique<TEntreprise>();
        ParamEnt = ent.get();
        // The one-pass procedure over fixed bodies: January's contributions 12.5 and 13.5.
        DefinirChargesPeriode({2024, 1, 1}, {2024, 3, 31}, {0, 0, 12.5, 13.5, 0, 0, 0, 0});
    }
    void TearDown() override { EnregistrerOuvreur(TFrmSelCharges::FenetrePaiement(), {}); }
    void paiementDisponible() {
        EnregistrerOuvreur(TFrmSelCharges::FenetrePaiement(), [this](QWidget*) {
            ASSERT_TRUE(MdSelCharges);
            TClientDataSet& cds = *MdSelCharges->CdsPeriode;
            ouvertures << cds.FieldByName("PERIODE_DU").AsDateTime().date().toString(Qt::ISODate);
            // As the payment does: the row becomes declared.
            cds.Edit();
            cds.FieldByName("DECLAREE").SetAsString("T");
            cds.Post();
        });
    }
    void ouvrir(const std::function<void(QWidget*)>& drive) {
        inNextModal(drive);
        OuvrirSelCharges();
    }
};

QString cellule(QTableView* g, int ligne, int colonne, int role = Qt::DisplayRole) {
    return g->model()->data(g->model()->index(ligne, colonne), role).toString();
}

TEST_F(SelCharges, ListsThePeriodsWithTheirAmountsAndPaymentState) {
    ouvrir([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Déclaration des cotisations sociales et fiscales");
        auto* g = scEnfant<QTableView>(w, "DbgModePaiement");
        QStringList titres;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            titres << g->model()
                          ->headerData(c, Qt::Horizontal)
                          .toString()
                          .replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_EQ(titres, QStringList({"Période du", "Période au", "Date rglt exigée", "Cotis. Sociales",
                                       "C.F.P.", "Frais Chambre", "Cotis. Sociales", "C.F.P.",
                                       "Frais Chambre", "Déclaration", "Réglées le..."}));
        ASSERT_EQ(g->model()->rowCount(), 3);
        const struct {
            const char* du;
            const char* exigee;
            const char* cotisations;
            Qt::CheckState declaree;
            const char* reglee;
        } lignes[] = {{"01/01/2024", "29/02/2024", "26,00", Qt::Unchecked, ""},
                      {"01/02/2024", "31/03/2024", "0,00", Qt::Checked, "12/03/2024"},
                      {"01/03/2024", "30/04/2024", "0,00", Qt::Unchecked, ""}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cellule(g, i, 0), lignes[i].du);
            EXPECT_EQ(cellule(g, i, 2), lignes[i].exigee);
            EXPECT_EQ(cellule(g, i, 3), lignes[i].cotisations);
            EXPECT_EQ(cellule(g, i, 6), "0,00");
            EXPECT_EQ(g->model()->data(g->model()->index(i, 9), Qt::CheckStateRole).toInt(),
                      lignes[i].declaree)
                << i;
            EXPECT_EQ(cellule(g, i, 10), lignes[i].reglee);
        }
        EXPECT_EQ(scEnfant<QLabel>(w, "LblADeclarer")->text(), "Cotisations à déclarer");
        EXPECT_EQ(scEnfant<QLabel>(w, "LblDeclarees")->text(), "Cotisations déclarées");
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(SelCharges, TheCaptionAndTheNavigationFollowTheCurrentRow) {
    paiementDisponible();
    ouvrir([](QWidget* w) {
        auto* declarer = scEnfant<QPushButton>(w, "BtnDeclarer");
        const auto etat = [w] {
            QString s;
            for (const char* b : {"BtnFirst", "BtnPrec", "BtnSuiv", "BtnLast"})
                s += scEnfant<QPushButton>(w, b)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return s;
        };
        const struct {
            const char* bouton;
            const char* legende;
            const char* navigation;
        } pas[] = {{nullptr, "Déclarer", "0011"},
                   {"BtnSuiv", "Modifier", "1111"},
                   {"BtnLast", "Déclarer", "1100"},
                   {"BtnPrec", "Modifier", "1111"},
                   {"BtnFirst", "Déclarer", "0011"}};
        for (const auto& p : pas) {
            if (p.bouton)
                scEnfant<QPushButton>(w, p.bouton)->click();
            EXPECT_EQ(declarer->text(), p.legende) << (p.bouton ? p.bouton : "show");
            EXPECT_EQ(etat(), p.navigation) << (p.bouton ? p.bouton : "show");
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(SelCharges, DeclareDoubleClickAndEnterOpenThePaymentOfTheSelectedRow) {
    // Without the payment window the button waits for it.
    ouvrir([](QWidget* w) {
        EXPECT_FALSE(scEnfant<QPushButton>(w, "BtnDeclarer")->isEnabled());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    paiementDisponible();
    ouvrir([](QWidget* w) {
        auto* g = scEnfant<QTableView>(w, "DbgModePaiement");
        auto* declarer = scEnfant<QPushButton>(w, "BtnDeclarer");
        EXPECT_TRUE(declarer->isEnabled());
        declarer->click();
        // The payment changed the row: the caption follows, the list is not rebuilt.
        EXPECT_EQ(declarer->text(), "Modifier");
        scEnfant<QPushButton>(w, "BtnLast")->click();
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(g->model()->rowCount(), 3);
        scEnfant<QPushButton>(w, "BtnPrec")->click();
        emit g->doubleClicked(g->model()->index(1, 0));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(ouvertures, QStringList({"2024-01-01", "2024-03-01", "2024-02-01"}));
    EXPECT_FALSE(FrmSelCharges);
    EXPECT_FALSE(MdSelCharges);
}

TEST_F(SelCharges, TheDetailOfTheCompanysStart) {
    const std::pair<QDate, const char*> cas[] = {{{2020, 3, 31}, "TFrmDetailCot"},
                                                 {{2020, 4, 1}, "TFrmDetailCot_2020"}};
    for (const auto& [debut, fenetre] : cas) {
        ent->SetDtDebutAct(QDateTime(debut, QTime()));
        EXPECT_EQ(TFrmSelCharges::FenetreDetail(), fenetre);
    }
}

} // namespace
