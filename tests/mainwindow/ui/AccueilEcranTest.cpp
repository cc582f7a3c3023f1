// The home page on the screens the program is written for: at 1366 × 690 (1366 × 768 less a
// window frame and a task bar) the whole page shows without a scroll bar, its charts drawing
// every text whole; at 1024 pixels the menu bar keeps every entry in view and the dashboard's
// buttons go under the period strip; the charts' axes carry their labels in the house pictures.
#include "common/core/MBaseFactDev.h"
#include "common/ui/PlannerDatePicker.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/data/DbValues.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// The least plot heights measured with the charts' least heights: the chart kit keeps 50 pixels
// of plot and shortens the axes' texts below them.
constexpr double kPlotMiniResultat = 52;
constexpr double kPlotMiniPetit = 50;

void aeAttendre() {
    for (int i = 0; i < 6; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QChartView* aeVue(TFrmPrincipale& f, const char* nom) {
    return f.findChild<QChartView*>(QLatin1String(nom));
}

// The texts of a chart that do not show whole: shortened to "…", hidden for want of room, or
// cut by the legend or the chart's edges.
QStringList aeTextesCoupes(QChartView* v) {
    QStringList r;
    const QRectF vue = v->sceneRect();
    for (QGraphicsItem* it : v->scene()->items()) {
        const auto* t = dynamic_cast<QGraphicsTextItem*>(it);
        if (!t || t->toPlainText().isEmpty() || !t->parentItem() || !t->parentItem()->isVisible())
            continue;
        const QString s = t->toPlainText();
        // a text item's box holds a margin of a few pixels around its letters
        const QRectF lettres = t->sceneBoundingRect().adjusted(3, 3, -3, -3);
        bool coupe = s.contains(QStringLiteral("...")) || s.contains(QChar(0x2026)) || !t->isVisible() ||
                     !vue.contains(lettres);
        for (const QGraphicsItem* p = t->parentItem(); p && !coupe; p = p->parentItem())
            coupe = (p->flags() & QGraphicsItem::ItemClipsChildrenToShape) &&
                    !p->sceneBoundingRect().contains(lettres);
        if (coupe)
            r << s;
    }
    return r;
}

QCategoryAxis* aeAxe(QChartView* v, Qt::Orientation sens) {
    const QList<QAbstractAxis*> axes = v->chart()->axes(sens);
    return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
}

struct AccueilEcran : ::testing::Test {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 3, 20), QTime(9, 0), Qt::UTC)};

    void SetUp() override {
        EcrireParametresValides();
        ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE_PRINC = 'C'");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, :D, :F, 'F', 'T', 'T')",
                    {{"D", WallClock(QDate(2024, 1, 1))}, {"F", WallClock(QDate(2024, 12, 31))}});
        // what the year's chart draws: receipts in three months, one of them in another entity
        int id = 0;
        for (auto [jour, montant, entite] :
             {std::tuple{QDate(2024, 1, 12), 1500.0, ""}, std::tuple{QDate(2024, 2, 7), 6894.65, ""},
              std::tuple{QDate(2024, 3, 4), 2480.0, "Boutique"}}) {
            ++id;
            ExecuterSql(
                "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
                "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, :I, 1, :D, :M, 'TEMPO', 'FA', 'RECETTE', :E)",
                {{"I", id}, {"D", WallClock(jour)}, {"M", montant}, {"E", entite}});
        }
        ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Boutique')");
        CreerObjetsParametres();
    }

    // The main window at that size, on the view of the year.
    void ouvrir(TFrmPrincipale& f, const QSize& taille) {
        f.show();
        aeAttendre();
        f.resize(taille);
        aeAttendre();
        f.RBAnn->click();
        aeAttendre();
    }
};

} // namespace

// 1366 × 690, the entity list shown or not, on both dashboard pages: no scroll bar, the
// dashboard's buttons on the period strip's row, every chart with a plot area at least as high as
// measured and every one of its texts whole.
TEST_F(AccueilEcran, At1366x690TheWholeHomePageShowsAndItsChartsReadWhole) {
    for (const bool entites : {false, true}) {
        SCOPED_TRACE(entites ? "entités" : "sans entités");
        ExecuterSql(entites ? "UPDATE PARAM_GENE_APPLI SET MULTI_ENTITES = 'T'"
                            : "UPDATE PARAM_GENE_APPLI SET MULTI_ENTITES = 'F'");
        CreerObjetsParametres();
        TFrmPrincipale f;
        ouvrir(f, QSize(1366, 690));
        EXPECT_EQ(f.AdvPanel2->parentWidget(), f.PnlRadio);
        EXPECT_EQ(f.EdEntite->isVisible(), entites);
        // the buttons keep their hints whether they show their captions or their pictures only
        EXPECT_EQ(f.BtnRecyclage->toolTip(), QStringLiteral("Rafraichir les données du tableau de bord"));
        EXPECT_EQ(f.BtnRecyclage->text().isEmpty(), entites);
        for (QWidget* page : {f.AdvClassique, f.AdvSynthese}) {
            SCOPED_TRACE(page->objectName().toStdString());
            f.AdvTdB->setCurrentWidget(page);
            aeAttendre();
            auto* defilement = f.findChild<QScrollArea*>(QStringLiteral("ScrTdB"));
            EXPECT_EQ(defilement->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(defilement->horizontalScrollBar()->maximum(), 0);
            const bool classique = page == f.AdvClassique;
            for (const char* nom : classique ? std::vector<const char*>{"DBSuiviAnn"}
                                             : std::vector<const char*>{"DbSuiviVentes", "DbSuiviFactures",
                                                                        "DbSuiviPanierMoyen"}) {
                SCOPED_TRACE(nom);
                QChartView* v = aeVue(f, nom);
                EXPECT_GE(v->chart()->plotArea().height(), classique ? kPlotMiniResultat : kPlotMiniPetit);
                EXPECT_EQ(aeTextesCoupes(v).join(QStringLiteral(" | ")).toStdString(), "");
            }
        }
    }
}

// At their least heights, the charts still draw every text whole, on the widest and the
// narrowest screens, for the views whose labels are the most and the longest.
TEST_F(AccueilEcran, AtTheirLeastHeightsTheChartsDrawEveryTextWhole) {
    TFrmPrincipale f;
    ouvrir(f, QSize(1366, 768));
    for (auto [jour, fin] : {std::pair{QDate(2024, 3, 1), QDate(2024, 3, 31)},
                             std::pair{QDate(2024, 1, 15), QDate(2024, 2, 14)}}) {
        f.RBPers->click();
        f.EdDateDebut->setText(jour.toString(QStringLiteral("dd/MM/yyyy")));
        f.EdDateFin->setText(fin.toString(QStringLiteral("dd/MM/yyyy")));
        f.BtnOK->click();
        for (const char* nom : {"DBSuiviAnn", "DbSuiviPanierMoyen"}) {
            QChartView* v = aeVue(f, nom);
            const bool resultat = v == aeVue(f, "DBSuiviAnn");
            QWidget* parent = v->parentWidget();
            v->setParent(nullptr); // alone at the size asked
            for (const int largeur : {resultat ? 1350 : 430, resultat ? 1008 : 325}) {
                SCOPED_TRACE(testing::Message() << nom << " " << largeur << " " << fin.day());
                v->resize(largeur, v->minimumHeight());
                v->show();
                aeAttendre();
                EXPECT_EQ(aeTextesCoupes(v).join(QStringLiteral(" | ")).toStdString(), "");
                // the first point labelled; on the widest result chart, every day of a month
                const QString premier = jour.toString(fin.month() == jour.month() ? QStringLiteral("dd")
                                                                                  : QStringLiteral("dd/MM"));
                const QStringList x = aeAxe(v, Qt::Horizontal)->categoriesLabels();
                EXPECT_EQ(x.first(), resultat ? premier : premier.left(2));
                if (resultat && largeur == 1350 && fin.month() == jour.month()) {
                    EXPECT_EQ(x.size(), jour.daysTo(fin) + 1);
                }
            }
            v->setParent(parent);
            parent->layout()->addWidget(v);
        }
    }
}

// The axes of the year's charts: the months as the points' labels, the X caption, and the values
// in the house number picture (thousands grouped, decimal comma); an empty chart keeps its caption
// "Période" without drawing it at its top left corner.
TEST_F(AccueilEcran, ChartAxesCarryTheirLabelsInTheHousePictures) {
    TFrmPrincipale f;
    f.CdsSuiviAnn.clear();
    f.TypeGraphiqueClick(3);
    QCategoryAxis* x = aeAxe(aeVue(f, "DbSuiviFactures"), Qt::Horizontal);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->titleText(), QStringLiteral("Période"));
    EXPECT_TRUE(x->categoriesLabels().isEmpty());
    EXPECT_FALSE(x->isTitleVisible());

    ouvrir(f, QSize(1366, 768));
    QStringList mois;
    for (int m = 1; m <= 12; ++m)
        mois << QStringLiteral("%1/2024").arg(m, 2, 10, QLatin1Char('0'));
    QCategoryAxis* y = aeAxe(aeVue(f, "DBSuiviAnn"), Qt::Vertical);
    x = aeAxe(aeVue(f, "DBSuiviAnn"), Qt::Horizontal);
    EXPECT_EQ(x->categoriesLabels(), mois);
    EXPECT_EQ(x->titleText(), QStringLiteral("Mois/Année"));
    EXPECT_TRUE(x->isTitleVisible());
    const QStringList valeurs = y->categoriesLabels();
    EXPECT_EQ(valeurs.first(), QStringLiteral("0"));
    EXPECT_TRUE(valeurs.contains(QStringLiteral("2 000")))
        << valeurs.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GT(y->max(), 6894.65);
    EXPECT_EQ(aeTextesCoupes(aeVue(f, "DBSuiviAnn")).join(QStringLiteral(" | ")).toStdString(), "");

    // the summary page's charts: the invoices counted by ones, on graduations of a fraction
    f.BtnTdBDetailleClick();
    aeAttendre();
    const QRegularExpression image(QStringLiteral("^-?\\d{1,3}( \\d{3})*(,\\d\\d)?$"));
    for (const char* nom : {"DBSuiviAnn", "DbSuiviVentes", "DbSuiviFactures", "DbSuiviPanierMoyen"})
        for (const QString& v : aeAxe(aeVue(f, nom), Qt::Vertical)->categoriesLabels())
            EXPECT_TRUE(image.match(v).hasMatch()) << nom << " " << v.toStdString();
    const QStringList factures = aeAxe(aeVue(f, "DbSuiviFactures"), Qt::Vertical)->categoriesLabels();
    EXPECT_TRUE(factures.contains(QStringLiteral("0,20")))
        << factures.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(aeAxe(aeVue(f, "DbSuiviFactures"), Qt::Horizontal)->titleText(), QStringLiteral("Période"));
    EXPECT_EQ(aeAxe(aeVue(f, "DbSuiviFactures"), Qt::Horizontal)->categoriesLabels().first(),
              QStringLiteral("01"));
}

// At 1024 pixels every entry of the menu bar stays in view (none behind its "»") and the
// dashboard's buttons go back under the period strip with their captions; wide again, they come
// back to its row.
TEST_F(AccueilEcran, NarrowWindowKeepsEveryMenuEntryAndPutsTheButtonsUnderTheStrip) {
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET MULTI_ENTITES = 'T'");
    CreerObjetsParametres();
    TFrmPrincipale f;
    ouvrir(f, QSize(1024, 600));
    for (QAction* a : f.AdvMainMenu1->actions()) {
        if (!a->isVisible())
            continue;
        const QRect r = f.AdvMainMenu1->actionGeometry(a);
        EXPECT_TRUE(r.isValid() && r.right() < f.AdvMainMenu1->width()) << a->text().toStdString();
    }
    EXPECT_NE(f.AdvPanel2->parentWidget(), f.PnlRadio);
    EXPECT_EQ(f.BtnTdBDetaille->text(), QStringLiteral("Détaillé"));
    EXPECT_GE(f.AdvPanel2->y(), f.PnlRadio->geometry().bottom());
    f.resize(1366, 690);
    aeAttendre();
    EXPECT_EQ(f.AdvPanel2->parentWidget(), f.PnlRadio);
}
