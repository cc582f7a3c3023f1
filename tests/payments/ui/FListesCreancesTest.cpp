#include "payments/ui/FAlerteFactures.h"
#include "payments/ui/FControleRecette.h"
#include "payments/ui/FListeAttVal.h"
#include "payments/ui/FListeReglement.h"
#include "payments/ui/FListeReglementEff.h"
#include "payments/ui/FRelance.h"

#include "common/core/MBaseFactDev.h"
#include "payments/core/ReglementsFixture.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "support/ui/Entetes.h"
#include "support/ui/Pilote.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FrmRelance, TypingInTheFiltersReloadsTheList) {
    Reglements r;
    r.document("FA-2024-0001", {{120}});
    r.document("FA-2024-0002", {{80}}, "FA", "F", "CL002");
    ExecuterSql(
        "INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE) VALUES ('FA-2024-0001', 1, '2024-03-01')");
    ExecuterSql(
        "INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE) VALUES ('FA-2024-0002', 1, '2024-03-02')");
    TFrmRelance f;
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Liste relance envoyées pour impayés"));
    EXPECT_EQ(entetesCoupees(&f), QStringList{});
    QAbstractItemModel* m = p.w<QTableView>("DbgRelance")->model();
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("120,00"));
    p.taper("EdRechClient", QStringLiteral("l002"));
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("FA-2024-0002"));
    EXPECT_FALSE(p.w<QWidget>("BtnDernier")->isEnabled()) << "one row";
    // the invoice filter takes 7 characters, the client filter 60
    EXPECT_EQ(p.w<QLineEdit>("EdRechNum")->maxLength(), 7);
    EXPECT_EQ(p.w<QLineEdit>("EdRechClient")->maxLength(), 60);
    p.taper("EdRechNum", QStringLiteral("fa-2024-0001"));
    EXPECT_EQ(p.w<QLineEdit>("EdRechNum")->text(), QStringLiteral("fa-2024"));
    EXPECT_EQ(m->rowCount(), 1);
    p.taper("EdRechNum", QStringLiteral("FA-2023"));
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_FALSE(p.w<QWidget>("BtnPremier")->isEnabled());
    EXPECT_EQ(p.w<QWidget>("BtnFermer")->toolTip(), QStringLiteral("Fermer la fenêtre"));
}

TEST(FrmListeAttVal, TheDraftsTheirTotalTheEntityAndTheColumnWidths) {
    Reglements r;
    ParamGene->SetMultiEntites(true);
    ParamGene->SetSaisieReference(false);
    ParamPref->SetLgNumFA(13);
    r.document("FA-2024-0001", {{100}});
    r.document("FA-2024-0002", {{80.5}});
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'F'");
    ExecuterSql("UPDATE FACTDEV SET ENTITE_RAISOC = 'L''Atelier' WHERE DF_NUM = 'FA-2024-0002'");
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('L''Atelier')");
    TFrmListeAttVal f;
    Pilote p{&f};
    p.montrer();
    auto* g = p.w<QTableView>("DbgFactures");
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(p.w<QLabel>("LblTotal")->text(), QStringLiteral("180,50"));
    EXPECT_EQ(g->columnWidth(1), 115);
    EXPECT_TRUE(g->isColumnHidden(3)) << "no reference entry: no reference column";
    EXPECT_EQ(g->columnWidth(4), 555);
    EXPECT_EQ(entetesCoupees(&f), QStringList{});
    auto* entite = p.w<QComboBox>("CbEntite");
    EXPECT_TRUE(entite->isVisible());
    entite->setCurrentIndex(entite->findText(QStringLiteral("L'Atelier")));
    EXPECT_EQ(g->model()->rowCount(), 1);
    EXPECT_EQ(p.w<QLabel>("LblTotal")->text(), QStringLiteral("80,50"));
    entite->setCurrentIndex(entite->findText(QStringLiteral("TOUTES")));
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'T'");
    entite->setCurrentIndex(entite->findText(QStringLiteral("L'Atelier")));
    EXPECT_EQ(g->model()->rowCount(), 0);
    EXPECT_EQ(p.w<QLabel>("LblTotal")->text(), QStringLiteral("0,00"));
    for (const char* nom : {"BtnPremier", "BtnPrecedent", "BtnSuivant", "BtnDernier"})
        EXPECT_FALSE(p.w<QWidget>(nom)->isEnabled()) << nom;
}

// The consultation lists close on Escape wherever the focus is, and Enter in their grid leaves
// them open.
TEST(ListesReglements, EscapeClosesEnterInTheGridDoesNot) {
    Reglements r;
    r.document("FA-2024-0001", {{120}});
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> fenetres = {
        {"TFrmRelance", [] { return std::make_unique<TFrmRelance>(); }},
        {"TFrmListeAttVal", [] { return std::make_unique<TFrmListeAttVal>(); }},
        {"TFrmListeReglement", [] { return std::make_unique<TFrmListeReglement>(); }},
        {"TFrmListeReglementEff_2", [] { return std::make_unique<TFrmListeReglementEff_2>(); }},
        {"TFrmControleRecette",
         [] {
             return std::make_unique<TFrmControleRecette>(
                 MdBaseFactDev->Requete(QStringLiteral("QrControleCoherence")));
         }},
        {"TFrmAlerteFactures",
         [] {
             return std::make_unique<TFrmAlerteFactures>(
                 MdBaseFactDev->Cds(QStringLiteral("CdsFactures")),
                 MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDV")),
                 MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDVFAImp")));
         }},
    };
    for (const auto& [nom, creer] : fenetres) {
        SCOPED_TRACE(nom);
        std::unique_ptr<QDialog> f = creer();
        Pilote p{f.get()};
        p.montrer();
        QTableView* grille = f->findChild<QTableView*>();
        ASSERT_NE(grille, nullptr);
        grille->setFocus();
        QTest::keyClick(grille, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible()) << "Enter in the grid";
        p.touche(Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible()) << "Escape";
    }
}

} // namespace
