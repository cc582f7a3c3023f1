#include "CatalogueFixture.h"

#include "catalogue/core/CodeArticle.h"
#include "catalogue/core/DetailVentes.h"
#include "catalogue/ui/FDetailVente.h"
#include "catalogue/ui/FModeCodeArt.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Three validated invoices and a credit note of the article VIS: two lines of one invoice (the
// second with 5 € off), one line at 10 % off, and a credit note of one unit.
struct Ventes : CatalogueFixture {
    Ventes() {
        ExecuterSql(
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF) VALUES ('VIS', 'Vis inox', "
            "'Biens', 'T')");
        ExecuterSql(
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF) VALUES ('ECROU', 'Ecrou', "
            "'Biens', 'T')");
        document("FA-1", "FA", "2025-02-01");
        document("FA-2", "FA", "2025-03-01");
        document("AV-1", "AV", "2025-04-01");
        ligne("FA-1", "FA", 1, 2, 10, "A", 0);
        ligne("FA-1", "FA", 2, 1, 20, "M", 5);
        ligne("FA-2", "FA", 1, 4, 10, "P", 10);
        ligne("AV-1", "AV", 1, 1, 10, "A", 0);
        md->OuvrirArticles();
        md->TblArticles->Locate("ART_CODE", "VIS");
    }
    static void document(const char* num, const char* type, const char* date) {
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, CLI_RAISOC, DF_DATE, DF_VALIDE, "
            "DF_ANNULEE, DF_TYPE_REMISE, DF_REMISE, MNT_REMISE) VALUES (:N, :T, 1, 'C1', 'Quincaillerie "
            "Martin', :D, 'T', 'F', 'A', 0, 0)",
            {{"N", QString::fromLatin1(num)},
             {"T", QString::fromLatin1(type)},
             {"D", QString::fromLatin1(date)}});
    }
    static void ligne(const char* num, const char* type, int lig, double qte, double pu, const char* remise,
                      double valeur) {
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_QTE, ART_PU, DF_TYPE_REMISE, "
            "DF_REMISE) VALUES (:N, :T, :L, 'VIS', :Q, :P, :R, :V)",
            {{"N", QString::fromLatin1(num)},
             {"T", QString::fromLatin1(type)},
             {"L", lig},
             {"Q", qte},
             {"P", pu},
             {"R", QString::fromLatin1(remise)},
             {"V", valeur}});
    }
};
} // namespace

TEST(DetailVentes, TheSalesOfAnArticleWithTheirTotals) {
    Ventes f;
    const TotauxDetailVentes t = ChargerDetailVentes(*f.md, "VIS");
    EXPECT_DOUBLE_EQ(t.quantite, 6);
    EXPECT_DOUBLE_EQ(t.total, 61); // 20 + 15 + 36 - 10
    EXPECT_DOUBLE_EQ(t.prixMoyen, 10.17);
    EXPECT_EQ(t.factures, 2) << "two lines of one invoice count one invoice";
    EXPECT_EQ(t.avoirs, 1);
    TClientDataSet& cds = *f.md->CdsDetailVente;
    QStringList lignes;
    for (cds.First(); !cds.Eof(); cds.Next())
        lignes << QStringLiteral("%1/%2 %3 %4")
                      .arg(cds.FieldByName("DF_NUM").AsString(), cds.FieldByName("DF_LIG").AsString(),
                           cds.FieldByName("DF_TYPE_REM_LIG").AsString(),
                           QString::number(cds.FieldByName("MNT_LIG").AsFloat()));
    EXPECT_EQ(lignes, (QStringList{"FA-1/1 A 20", "FA-1/2 M 15", "FA-2/1 P 36", "AV-1/1 A -10"}));

    // An invoice and its credit note: nothing sold, no average price.
    ExecuterSql("DELETE FROM LIGNE_DF WHERE DF_NUM <> 'AV-1' AND DF_NUM <> 'FA-2'");
    ExecuterSql("UPDATE LIGNE_DF SET ART_QTE = 1, DF_TYPE_REMISE = 'A' WHERE DF_NUM = 'FA-2'");
    const TotauxDetailVentes nul = ChargerDetailVentes(*f.md, "VIS");
    EXPECT_DOUBLE_EQ(nul.quantite, 0);
    EXPECT_DOUBLE_EQ(nul.prixMoyen, 0);
}

TEST(DetailVentes, TheSaleDetailShowsEachDiscountInItsUnit) {
    Ventes f;
    ChargerDetailVentes(*f.md, "VIS");
    struct Cas {
        int ligne;
        const char* unite;
        bool montant;
        const char* texte;
    };
    const Cas cas[] = {{0, "Aucune", false, ""}, {1, "€uros", false, ""}, {2, "Pourcentage", true, "4,00 €"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite);
        f.md->CdsDetailVente->First();
        for (int i = 0; i < c.ligne; ++i)
            f.md->CdsDetailVente->Next();
        TFrmDetailVenteArticle fenetre(*f.md);
        fenetre.show();
        EXPECT_EQ(fenetre.LblTypeRemiseLigne->text(), QString::fromUtf8(c.unite));
        EXPECT_EQ(fenetre.LblSoitLigne->isVisible(), c.montant);
        EXPECT_EQ(fenetre.LblMntRemiseLigne->isVisible(), c.montant);
        if (c.montant) {
            EXPECT_EQ(fenetre.LblMntRemiseLigne->text(), QString::fromUtf8(c.texte));
        }
        EXPECT_EQ(fenetre.LblTypeRemiseGlo->text(), "Aucune");
    }
    EXPECT_EQ(UniteRemise("P"), "Pourcentage");
}

TEST(DetailVentes, AnArticleNeverSoldOpensNoWindowAndAnEmptySetDisablesEverything) {
    Ventes f;
    f.md->TblArticles->Locate("ART_CODE", "ECROU");
    AfficherDetailVentes(*f.md, nullptr);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Aucune vente pour cet article"});
    TFrmDetailVente fenetre(*f.md, {});
    fenetre.show();
    EXPECT_EQ(fenetre.windowTitle(), "Détail des ventes de l'article ECROU - Ecrou");
    for (QPushButton* b : {fenetre.BtnDetail, fenetre.Navigation.first, fenetre.Navigation.prec,
                           fenetre.Navigation.suiv, fenetre.Navigation.last})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    f.md->TblArticles->Locate("ART_CODE", "VIS");
    const TotauxDetailVentes t = ChargerDetailVentes(*f.md, "VIS");
    TFrmDetailVente ventes(*f.md, t);
    ventes.show();
    EXPECT_EQ(ventes.LblQuantite->text(), "6,00");
    EXPECT_EQ(ventes.LblTotal->text(), "61,00 €");
    EXPECT_EQ(ventes.LblPrixMoyen->text(), "10,17 €");
    EXPECT_EQ(ventes.LblNbFactures->text(), "2");
    EXPECT_TRUE(ventes.BtnDetail->isEnabled());
    EXPECT_FALSE(ventes.Navigation.first->isEnabled());
    EXPECT_TRUE(ventes.Navigation.last->isEnabled());
}

TEST(ModifierCodeArticle, RefusalsThenTheChangeCarriedEverywhere) {
    Ventes f;
    struct Cas {
        const char* saisi;
        const char* message;
    };
    const Cas cas[] = {
        {"   ", "Le nouveau code article est <B> obigatoire </B>, veuillez vérifier votre saisie"},
        {"ECROU", "Le numéro de l'article que vous avez saisi existe déjà, veuillez vérifier votre saisie"},
        {" ECROU ", "Le numéro de l'article que vous avez saisi existe déjà, veuillez vérifier votre saisie"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisi);
        MessageSeam::clear();
        inNextModal([&c](QWidget* w) {
            auto* dlg = qobject_cast<TFrmModeCodeArt*>(w);
            ASSERT_NE(dlg, nullptr);
            dlg->EdNouveauCode->setText(QString::fromLatin1(c.saisi));
            dlg->BtnValider->click();
            EXPECT_TRUE(dlg->isVisible());
            dlg->BtnAnnuler->click();
        });
        EXPECT_FALSE(ModifierCodeArticle("VIS"));
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.message)});
    }
    MessageSeam::clear();
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmModeCodeArt*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->EdNouveauCode->setText(QStringLiteral(" VIS-INOX "));
        dlg->BtnValider->click();
    });
    EXPECT_TRUE(ModifierCodeArticle("VIS"));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"Le code article VIS a été remplacé par le code VIS-INOX"});
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM LIGNE_DF WHERE ART_CODE = 'VIS-INOX'").toInt(), 4);
    EXPECT_TRUE(CodeArticleExiste("VIS-INOX"));
    EXPECT_FALSE(CodeArticleExiste("VIS"));
}
