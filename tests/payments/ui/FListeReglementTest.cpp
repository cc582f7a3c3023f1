#include "payments/ui/FListeReglement.h"

#include "payments/core/ReglementsFixture.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ui/Pilote.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

TEST(FrmListeReglement, TheWaitingInvoicesTheirTotalsAndTheEntityChoice) {
    Reglements r;
    ParamGene->SetMultiEntites(true);
    r.document("FA-2024-0001", {{120}});
    r.document("FA-2024-0002", {{80.5}});
    ExecuterSql("UPDATE FACTDEV SET ENTITE_RAISOC = 'L''Atelier' WHERE DF_NUM = 'FA-2024-0002'");
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('L''Atelier')");
    r.recu(1, "FA-2024-0001", 20);
    TFrmListeReglement f;
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(p.w<QTableView>("DbgFD")->model()->rowCount(), 2);
    EXPECT_EQ(p.w<QLabel>("LblTotMontant")->text(), QStringLiteral("200,50"));
    EXPECT_EQ(p.w<QLabel>("LblTotRegle")->text(), QStringLiteral("20,00"));
    EXPECT_EQ(p.w<QLabel>("LblTotReste")->text(), QStringLiteral("180,50"));
    EXPECT_TRUE(p.w<QComboBox>("CbEntite")->isVisible());
    EXPECT_FALSE(p.w<QWidget>("BtnPremier")->isEnabled());
    EXPECT_TRUE(p.w<QWidget>("BtnDernier")->isEnabled());

    auto* entite = p.w<QComboBox>("CbEntite");
    entite->setCurrentIndex(entite->findText(QStringLiteral("L'Atelier")));
    EXPECT_EQ(p.w<QTableView>("DbgFD")->model()->rowCount(), 1);
    EXPECT_EQ(p.w<QLabel>("LblTotReste")->text(), QStringLiteral("80,50"));
    EXPECT_FALSE(p.w<QWidget>("BtnDernier")->isEnabled()) << "one row";
}

} // namespace
