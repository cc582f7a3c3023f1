#include "catalogue/core/VentesAnnuelles.h"
#include "catalogue/core/MArticles.h"
#include "catalogue/ui/FArtVentesAnn.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/office/Workbook.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TChemins.h"
#include "support/ContextGuard.h"
#include "support/PrincipalTestDatabase.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

TEST(MoisStatistiques, CountsTheMonthsOfTheYearSoFar) {
    struct Cas {
        QDate debut, aujourdhui;
        int mois;
    } cas[] = {
        {{2024, 1, 1}, {2025, 3, 14}, 12}, // a fiscal year that started in an earlier year
        {{2024, 7, 1}, {2025, 1, 2}, 12},
        {{2025, 1, 1}, {2025, 3, 14}, 3}, // this year: the current month's number
        {{2025, 1, 1}, {2025, 12, 31}, 12},
        {{2026, 1, 1}, {2025, 12, 31}, 0}, // a later year: none
    };
    for (const Cas& c : cas)
        EXPECT_EQ(MoisStatistiques(c.debut, c.aujourdhui), c.mois) << c.debut.toString().toStdString();
}

namespace {

// TMP_ARTICLES as ARTICLES_VENTES_ANNUELLES leaves it: MIEL sold in January and March, a credit
// note cancelling the whole of ZERO, a code no longer in ARTICLES, a month out of range.
class VentesAnnuellesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Connection().executeScript(
            QStringLiteral("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF) VALUES ('MIEL', "
                           "'Miel', 'Biens', 'T');"
                           "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF) VALUES ('ZERO', "
                           "'Rendu', 'Biens', 'T');"
                           "INSERT INTO TMP_ARTICLES (ANNEE, ART_CODE, MOIS, QTE, SOMME, AVG_PRIX) VALUES "
                           "(2025, 'MIEL', 1, 4, 38, 9.5);"
                           "INSERT INTO TMP_ARTICLES (ANNEE, ART_CODE, MOIS, QTE, SOMME, AVG_PRIX) VALUES "
                           "(2025, 'MIEL', 3, 6, 42, 7);"
                           "INSERT INTO TMP_ARTICLES (ANNEE, ART_CODE, MOIS, QTE, SOMME, AVG_PRIX) VALUES "
                           "(2025, 'ZERO', 2, 0, 0, 0);"
                           "INSERT INTO TMP_ARTICLES (ANNEE, ART_CODE, MOIS, QTE, SOMME, AVG_PRIX) VALUES "
                           "(2025, 'PARTI', 13, 1, 5, 5);"));
        CreerObjetsParametres();
    }
    PrincipalTestDatabase fixture{PrincipalTestDatabase::Parametres::Absents};
    TSDataBase& db = fixture.db();
};

double val(TClientDataSet& cds, const char* champ) {
    return cds.FieldByName(QString::fromLatin1(champ)).AsFloat();
}

} // namespace

TEST_F(VentesAnnuellesTest, TableAddsUpTheMonthsAndAveragesOverTheMonthsCounted) {
    TMdArticles md;
    TClientDataSet& cds = *md.CdsArtVentesAnn;
    PreparerVentesAnnuelles(cds);
    RemplirVentesAnnuelles(cds, 3); // March of the fiscal year's own year
    ASSERT_EQ(cds.RecordCount(), 3);

    ASSERT_TRUE(cds.Locate("ART_CODE", "MIEL"));
    EXPECT_EQ(cds.FieldByName("ART_LIBCOURT").AsString(), "Miel");
    EXPECT_DOUBLE_EQ(val(cds, "M1QTE"), 4);
    EXPECT_DOUBLE_EQ(val(cds, "M3MONTANT"), 42);
    EXPECT_DOUBLE_EQ(val(cds, "M3PANIER"), 7);
    EXPECT_DOUBLE_EQ(val(cds, "M2QTE"), 0);
    EXPECT_DOUBLE_EQ(val(cds, "TOTAL_QTE"), 10);
    EXPECT_DOUBLE_EQ(val(cds, "TOTAL_MNT"), 80);
    EXPECT_DOUBLE_EQ(val(cds, "TOTAL_PANIER"), 8);
    EXPECT_DOUBLE_EQ(val(cds, "AVG_QTE"), 3.33);
    EXPECT_DOUBLE_EQ(val(cds, "AVG_MNT"), 26.67);
    EXPECT_DOUBLE_EQ(val(cds, "AVG_PANIER"), 8);

    ASSERT_TRUE(cds.Locate("ART_CODE", "ZERO"));
    EXPECT_DOUBLE_EQ(val(cds, "TOTAL_PANIER"), 0) << "no division by a quantity of 0";
    EXPECT_DOUBLE_EQ(val(cds, "AVG_PANIER"), 0);

    ASSERT_TRUE(cds.Locate("ART_CODE", "PARTI"));
    EXPECT_TRUE(cds.FieldByName("ART_LIBCOURT").AsString().isEmpty());
    EXPECT_DOUBLE_EQ(val(cds, "TOTAL_QTE"), 1) << "counted in the totals";
    for (int m = 1; m <= 12; ++m)
        EXPECT_DOUBLE_EQ(cds.FieldByName(ColonneMois(m, "QTE")).AsFloat(), 0) << "month 13 sets no month";

    // a second run starts from an empty table
    PreparerVentesAnnuelles(cds);
    RemplirVentesAnnuelles(cds, 12);
    ASSERT_TRUE(cds.Locate("ART_CODE", "MIEL"));
    EXPECT_DOUBLE_EQ(val(cds, "TOTAL_QTE"), 10);
    EXPECT_DOUBLE_EQ(val(cds, "AVG_QTE"), 0.83);
}

TEST_F(VentesAnnuellesTest, AFiscalYearStartingLaterIsRefused) {
    TMdArticles md;
    MessageSeam::clear();
    EXPECT_FALSE(CalculerVentesAnnuelles(*md.CdsArtVentesAnn, QDate(2026, 1, 1), QDate(2025, 6, 1)));
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Calcul des statistiques mensuelles impossible, la date de début "
                                            "de l'exercice en cours est supérieur "
                                            "à la date du jour");
}

TEST_F(VentesAnnuellesTest, WindowBindsTheMeasureChosenAndExportsIt) {
    ParamChem->SetChemExportXls(fixture.home().root() + "/xls");
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2025, 3, 14), QTime(10, 0, 0)));
    TMdArticles md;
    PreparerVentesAnnuelles(*md.CdsArtVentesAnn);
    RemplirVentesAnnuelles(*md.CdsArtVentesAnn, 3);
    TFrmArtVentesAnn f(&md);
    f.show();
    const auto* modele = f.DbgVentesAnn->model();
    ASSERT_EQ(modele->columnCount(), 15);
    EXPECT_EQ(modele->headerData(0, Qt::Horizontal).toString(), "Article");
    EXPECT_EQ(modele->headerData(9, Qt::Horizontal).toString(), "Sept.");
    EXPECT_EQ(modele->headerData(14, Qt::Horizontal).toString(), "Moyenne");
    EXPECT_EQ(f.LblLibArticle->text(), "Miel");

    struct Cas {
        int choix;
        const char* caption;
        const char* cumul;
    } cas[] = {{0, "Quantités annuelles vendues par articles", "10,00"},
               {1, "Montant annuels vendus par articles", "80,00"},
               {2, "Panier moyen par articles", "8,00"}};
    for (const Cas& c : cas) {
        f.RgAffichage->Item(c.choix)->click();
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(modele->data(modele->index(0, 13)).toString(), c.cumul) << c.caption;
    }

    f.RgAffichage->Item(1)->click();
    MessageSeam::queueAnswer(false);
    f.BtnExportExcel->click();
    const QString dossier = ParamChem->WChemExportXls() + "/";
    const auto rows =
        office::ReadFirstSheet(dossier + "export_articles-ventes-annuelles20250314-100000.xlsx");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].size(), 16);
    EXPECT_EQ(rows[0].value(14), "Cumul");
    EXPECT_EQ(rows[0].value(15), "Moyenne");
    EXPECT_EQ(rows[1], QStringList({"MIEL", "Miel", "38", "0", "42", "0", "0", "0", "0", "0", "0", "0", "0",
                                    "0", "80", "26,67"}))
        << "the amounts, as shown";
    EXPECT_TRUE(QFile::exists(dossier + "log_export_articles-ventes-annuelles-20250314-100000.log"));

    // an empty table: no navigation, no export, no choice
    md.CdsArtVentesAnn->EmptyDataSet();
    f.EtatNavigation();
    EXPECT_FALSE(f.BtnExportExcel->isEnabled());
    EXPECT_FALSE(f.RgAffichage->isEnabled());
    EXPECT_FALSE(f.BtnPremier->isEnabled() || f.BtnDernier->isEnabled());
}
