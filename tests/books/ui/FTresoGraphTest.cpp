/*
 * Follows the treasury graph from its selection form to the chart series it draws. Twenty-one
 * treasury posts and one receipt are stored, then the same selection form is used three times:
 * with an empty start date, for every post, and for one post. The last two open a modal graph that
 * is inspected in a callback and closed there, which lets the click return. Series names, colours,
 * points and the balance labels are all compared with figures worked out from the inserted rows.
 */
#include "books/ui/FSelectionTreso.h"
#include "books/ui/FTresoGraph.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(TFrmTreso_Graph, StairsOfEveryPostAndColoursStartingAgainAfterTwenty) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    EcrireParametresValides();
    CreerObjetsParametres();
    // Post i opens with 100 × i, from 100 for P01 to 2 100 for P21, which makes 100 × 231 = 23 100
    // in all. The number is padded to two digits so that the codes sort in numeric order.
    for (int i = 1; i <= 21; ++i)
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, SOLDE_INITIAL) VALUES (:N, :L, :S)",
                    {{"N", QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))},
                     {"L", QStringLiteral("Poste %1").arg(i)},
                     {"S", 100.0 * i}});
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RBA_NOM, RC_DATE, RC_TYP_REC, RC_MONTANT) "
                "VALUES (1, 1, 1, 'P01', '2024-03-01', 'RECETTE', 50)");
    MessageSeam::clear();
    TFrmSelectionTreso sel;
    sel.show();
    // The dates are checked as "Valider" checks them.
    sel.EdDateDebut->setText(QString());
    sel.BtnNon->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), 1);
    sel.EdDateDebut->setDate(QDate(2024, 1, 1));
    bool vu = false;
    inNextModal([&vu](QWidget* w) {
        auto* g = qobject_cast<TFrmTreso_Graph*>(w);
        ASSERT_NE(g, nullptr);
        vu = true;
        // One series for the running total of the posts, placed first, and one for each of the 21
        // posts; post n is therefore at index n.
        ASSERT_EQ(g->Series.size(), 22);
        EXPECT_EQ(g->Series[0]->name(), "Cumul");
        EXPECT_EQ(g->Series[21]->name(), "P21 - Poste 21");
        EXPECT_EQ(g->Series[20]->pen().color(), QColor("#E7128E")) << "slot 21 takes slot 2's colour";
        EXPECT_EQ(g->Series[21]->pen().color(), QColor("#FF0000"));
        EXPECT_TRUE(g->DBTreso->chart()->legend()->isVisible());
        EXPECT_EQ(g->LblPoste->text(), "Tous");
        EXPECT_EQ(g->LblSoldeMini->text(), "100,00");
        // The highest balance is that of the total once the receipt is in: 23 100 + 50 = 23 150.
        // The lowest, 100, is the opening balance of P01.
        EXPECT_EQ(g->LblSoldeMaxi->text(), "23 150,00");
        // P01: 100 until the receipt of March, then 150: a step, not a slope.
        const QList<QPointF> p = g->Series[1]->points();
        // The day of the receipt has two points at the same x, the first with the old balance and
        // the second with the new one, which draws the vertical edge.
        ASSERT_EQ(p.size(), 5);
        EXPECT_EQ(p[1].x(), p[2].x());
        EXPECT_DOUBLE_EQ(p[1].y(), 100);
        EXPECT_DOUBLE_EQ(p[2].y(), 150);
        g->BtnFermer->click();
    });
    sel.BtnNon->click();
    EXPECT_TRUE(vu);
    // One post: its own series, no legend.
    sel.CbPosteTreso->setCurrentText(QStringLiteral("P02"));
    // The flag is reset, otherwise the first window would already satisfy the check that the
    // second one opened.
    vu = false;
    inNextModal([&vu](QWidget* w) {
        auto* g = qobject_cast<TFrmTreso_Graph*>(w);
        ASSERT_NE(g, nullptr);
        vu = true;
        ASSERT_EQ(g->Series.size(), 1);
        EXPECT_EQ(g->LblPoste->text(), "P02 - Poste 2");
        EXPECT_FALSE(g->DBTreso->chart()->legend()->isVisible());
        // P02 opens with 100 × 2 = 200 and has no movement, so its lowest balance is the opening
        // one.
        EXPECT_EQ(g->LblSoldeMini->text(), "200,00");
        g->reject();
    });
    sel.BtnNon->click();
    EXPECT_TRUE(vu);
}

} // namespace
