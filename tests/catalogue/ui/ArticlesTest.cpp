#include "catalogue/core/MArticles.h"
#include "catalogue/core/VentesAnnuelles.h"
#include "catalogue/ui/FArtVentesAnn.h"
#include "catalogue/ui/FArticles.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/office/Workbook.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TChemins.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/PrincipalTestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A catalogue of four articles: one with three tariffs, one whose label holds a quote and which
// an invoice line uses, an inactive one, one with "50%" in its label; an article without tariff.
class ArticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Connection().executeScript(QStringLiteral(
            "INSERT INTO PARAM_GENE_APPLI (ID, OPE_CONF_SUPP, FAMILLE, SOUS_FAMILLE) VALUES (1, 'T', 'T', "
            "'T');"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF, UNITE, "
            "FOU_CODE, "
            " ART_REF_FOURNISSEUR, ART_GESTION_STOCK, ART_STOCK_LIMITE, ART_PRIX_ACHAT, FAMILLE) VALUES "
            " ('MIEL', 'Miel de lavande', '<p>Pot de <b>500 g</b></p><p>récolte 2024</p>', 'Biens', 'T', "
            "'PCE', "
            "'F01', 'ML-5', 'T', 2.5, 4, 'EPI');"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, PRIX_REVIENT, ART_PRIX_BRUT) VALUES "
            " ('MIEL', 1, 'Détail', 4, 9.5);"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, PRIX_REVIENT, ART_PRIX_BRUT) VALUES "
            " ('MIEL', 2, 'Revendeur', 4, 7.25);"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, PRIX_REVIENT, ART_PRIX_BRUT) VALUES "
            " ('MIEL', 3, 'Salon', 4, 8);"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF, FAMILLE) VALUES "
            " ('ATL', 'L''atelier du bois', 'Services', 'T', 'SRV');"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT) VALUES ('ATL', 1, "
            "'Heure', 45);"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF) VALUES "
            " ('OLD', 'Ancien produit', 'Biens', 'F');"
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT) VALUES ('OLD', 1, "
            "'Normal', 2);"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF) VALUES "
            " ('REM', 'Remise 50% lot', 'Biens', 'T');"
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF) VALUES "
            " ('R500', 'Lot de 500 pièces', 'Biens', 'T');"
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_QTE, ART_PU) VALUES "
            " ('FA-2024-00001', 'FA', 1, 'ATL', 2, 45);"));
        CreerObjetsParametres();
        ParamChem->SetChemExportXls(fixture.home().root() + QStringLiteral("/Exports Excel"));
    }

    static QStringList lignes(TFrmArticles& f) {
        QStringList out;
        TSQuery& q = *f.Module()->TblArticles;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("ART_CODE").AsString() + "/" + q.FieldByName("ART_TAR_ID").AsString();
        q.First();
        return out;
    }

    static int compter(const QString& sql) {
        TSQuery q;
        q.SetSQL(sql);
        q.Open();
        return q.Field(0).AsInteger();
    }

    PrincipalTestDatabase fixture{PrincipalTestDatabase::Parametres::Absents};
    TSDataBase& db = fixture.db();
};

} // namespace

TEST_F(ArticlesTest, ListsOneRowPerTariffAndFiltersByBoxesAndChoice) {
    TFrmArticles f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Articles / Prestations");
    EXPECT_NE(f.Module(), nullptr) << "the list owns the article module";
    EXPECT_EQ(f.RgChoixArticles->ItemIndex(), 1);
    EXPECT_EQ(f.RgChoixArticles->ItemText(2), "Art. / Prest.inactfs");
    EXPECT_EQ(lignes(f), QStringList({"ATL/1", "MIEL/1", "MIEL/2", "MIEL/3", "R500/", "REM/"}))
        << "active articles, one row per tariff, an untariffed one once";

    struct Cas {
        TAdvEdit* boite;
        const char* texte;
        QStringList trouves;
    } cas[] = {
        {f.EdRechLib, "l'", {"ATL/1"}},        // the quote is a character of the text
        {f.EdRechLib, "L'ATELIER", {"ATL/1"}}, // compared without case
        {f.EdRechLib, "50%", {"REM/"}},        // % is a character: "500 pièces" is not found
        {f.EdRechLib, "_", {}},
        {f.EdRechLib, "' or '1'='1", {}},
        {f.EdRechArticle, "mi", {"MIEL/1", "MIEL/2", "MIEL/3"}},
        {f.EdRechFamille, "ep", {"MIEL/1", "MIEL/2", "MIEL/3"}},
    };
    for (const Cas& c : cas) {
        for (TAdvEdit* e : {f.EdRechFamille, f.EdRechSousFamille, f.EdRechArticle, f.EdRechLib})
            e->clear();
        c.boite->setText(QString::fromUtf8(c.texte));
        EXPECT_EQ(lignes(f), c.trouves) << c.texte;
    }
    for (TAdvEdit* e : {f.EdRechFamille, f.EdRechSousFamille, f.EdRechArticle, f.EdRechLib})
        e->clear();

    // the inactive articles alone; made active, the article leaves that list
    f.RgChoixArticles->Item(2)->click();
    EXPECT_EQ(lignes(f), QStringList({"OLD/1"}));
    f.BtnActInact->click();
    EXPECT_TRUE(lignes(f).isEmpty());
    EXPECT_FALSE(f.BtnSupprimer->isEnabled()) << "an empty list: only Créer, Import and Fermer";
    EXPECT_FALSE(f.BtnExport->isEnabled());
    EXPECT_FALSE(f.BtnPremier->isEnabled() || f.BtnDernier->isEnabled());
    f.RgChoixArticles->Item(0)->click();
    EXPECT_EQ(lignes(f).size(), 7);
}

TEST_F(ArticlesTest, FamilySettingsDecideWhichBoxesAndColumnsShow) {
    struct Cas {
        bool famille, sousFamille;
    } cas[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Cas& c : cas) {
        ParamGene->SetFamille(c.famille);
        ParamGene->SetSousFamille(c.sousFamille);
        ParamGene->SetArtPuUnique(!c.famille);
        TFrmArticles f;
        f.show();
        EXPECT_EQ(f.EdRechFamille->isVisible(), c.famille);
        EXPECT_EQ(f.EdRechSousFamille->isVisible(), c.sousFamille);
        EXPECT_EQ(f.DbgArticles->isColumnHidden(0), !c.famille);
        EXPECT_EQ(f.DbgArticles->isColumnHidden(1), !c.sousFamille);
        EXPECT_TRUE(f.EdRechArticle->isVisible() && f.EdRechLib->isVisible());
        // the code box stands over the code column
        const int x = f.DbgArticles->x() + f.DbgArticles->frameWidth() +
                      f.DbgArticles->horizontalHeader()->sectionViewportPosition(2);
        EXPECT_EQ(f.EdRechArticle->x(), x);
        // "Prix Achat": the article's price under the one-price setting, else the tariff's cost
        const auto* modele = f.DbgArticles->model();
        EXPECT_EQ(modele->headerData(5, Qt::Horizontal).toString(), "Prix Achat");
        f.Module()->TblArticles->Locate("ART_CODE", "MIEL");
        EXPECT_EQ(modele->data(modele->index(f.Module()->TblArticles->RecNo() - 1, 5)).toString(), "4,00");
    }
}

TEST_F(ArticlesTest, DeleteAsksFirstThenRefusesAnArticleUsedInAnInvoice) {
    TFrmArticles f;
    f.show();
    f.Module()->TblArticles->Locate("ART_CODE", "ATL");
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    f.BtnSupprimer->click();
    ASSERT_EQ(MessageSeam::shown().size(), 2);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::InfoAsk);
    EXPECT_EQ(MessageSeam::shown()[0].text,
              "Confirmez-vous la suppression de cet article ou de cette prestation ?");
    EXPECT_EQ(MessageSeam::shown()[1].text,
              "Cet article est utilisé dans l'application (Factures - Devis - Bon de commande - Avoirs), "
              "<B>suppression impossible</B>");
    EXPECT_EQ(compter("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'ATL'"), 1);

    // "Non" to the question: nothing deleted, nothing else said
    f.Module()->TblArticles->Locate("ART_CODE", "REM");
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    f.BtnSupprimer->click();
    EXPECT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = 'REM'"), 1);

    // an unused article goes with its tariffs, and the list follows
    f.Module()->TblArticles->Locate("ART_CODE", "MIEL");
    MessageSeam::queueAnswer(true);
    f.BtnSupprimer->click();
    EXPECT_EQ(compter("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'MIEL'"), 0);
    EXPECT_EQ(lignes(f), QStringList({"ATL/1", "R500/", "REM/"}));
}

TEST_F(ArticlesTest, ExportWritesEachTariffAsARowAndALogInTheExportFolder) {
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2025, 3, 14), QTime(9, 15, 2)));
    TFrmArticles f;
    f.show();
    f.EdRechArticle->setText("miel");
    f.Module()->TblArticles->Next(); // the list's position comes back afterwards
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    bool journalVu = false;
    // named: the progress window lets the event loop run before the result window comes
    ModalNomme resultat("FrmMemoImport", [&](QWidget* w) {
        auto* memo = qobject_cast<TFrmMemoImport*>(w);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->windowTitle(), "Résultat de l'exportation des articles/prestations");
        EXPECT_TRUE(memo->MemoImport->isReadOnly());
        EXPECT_TRUE(
            memo->MemoImport->toPlainText().contains("Nombre d'articles/prestations exportés         : 3"));
        journalVu = true;
        memo->BtnFermer->click();
    });
    f.BtnExport->click();
    EXPECT_TRUE(journalVu);
    EXPECT_EQ(f.Module()->TblArticles->RecNo(), 2);

    const QString dossier = ParamChem->WChemExportXls() + "/";
    const QString classeur = dossier + "export_articles-20250314-091502.xlsx";
    ASSERT_TRUE(QFile::exists(classeur)) << QDir(dossier).entryList().join(", ").toStdString();
    const auto rows = office::ReadFirstSheet(classeur);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0],
              QStringList({"Référence", "Libellé", "Type article", "Unité", "Prix d'achat (TTC)",
                           "Code fournisseur", "Réf. fournisseur", "Gestion du stock", "Stock limite",
                           "Libellé Tarif", "Tarif (prix de vente TTC)", "Description détaillée"}));
    EXPECT_EQ(rows[2], QStringList({"MIEL", "Miel de lavande", "Biens", "PCE", "4", "F01", "ML-5", "Oui",
                                    "2,5", "Revendeur", "7,25", "Pot de 500 grécolte 2024"}));
    EXPECT_EQ(rows[3][9], "Salon");

    QFile log(dossier + "log_export_articles-20250314-091502.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList journal = QString::fromLocal8Bit(log.readAll()).split("\r\n");
    EXPECT_EQ(journal.value(0), QString(75, '-'));
    EXPECT_EQ(journal.value(1),
              "14/03/2025 09:15:02 DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS");
    EXPECT_EQ(journal.value(4), "Nombre d'articles/prestations exportés         : 3");
    EXPECT_EQ(journal.value(7), "14/03/2025 09:15:02 FIN DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS");

    ASSERT_GE(MessageSeam::shown().size(), 2);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Traitement Terminé avec succès");
    EXPECT_EQ(MessageSeam::shown()[0].question,
              "Cliquez sur Oui pour visualiser le résultat du traitement d'exportation");
    EXPECT_EQ(MessageSeam::shown().back().text,
              "Votre fichier Excel a été exporté dans le répertoire " + QDir::toNativeSeparators(dossier));
}

TEST_F(ArticlesTest, ExportOfAListOfOneArticleWithoutTariff) {
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2025, 1, 2), QTime(8, 0, 0)));
    TFrmArticles f;
    f.show();
    f.EdRechArticle->setText("r500");
    MessageSeam::queueAnswer(false);
    f.BtnExport->click();
    const auto rows =
        office::ReadFirstSheet(ParamChem->WChemExportXls() + "/export_articles-20250102-080000.xlsx");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(0), "R500");
    EXPECT_EQ(rows[1].value(7), "Non");
}

TEST_F(ArticlesTest, AFailedExportStillClosesItsLogAndReportsTheError) {
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9)));
    const QString dossier = ParamChem->WChemExportXls() + "/";
    // a dangling link under the workbook's name: the name looks free, and a link is never written
    // through
    ASSERT_TRUE(QDir().mkpath(dossier));
    ASSERT_TRUE(QFile::link(dossier + "nulle-part.xlsx", dossier + "export_articles-20250506-070809.xlsx"));
    TFrmArticles f;
    f.show();
    MessageSeam::clear();
    EXPECT_THROW(f.BtnExport->click(), office::EWorkbookError);
    EXPECT_TRUE(MessageSeam::shown().isEmpty()) << "no success told";
    QFile log(dossier + "log_export_articles-20250506-070809.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString journal = QString::fromLocal8Bit(log.readAll());
    EXPECT_TRUE(journal.contains("Nombre d'articles/prestations exportés         : 6"));
    EXPECT_TRUE(
        journal.contains("06/05/2025 07:08:09 FIN DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS"));
    EXPECT_TRUE(f.BtnExport->isEnabled()) << "the list is usable again";
}
