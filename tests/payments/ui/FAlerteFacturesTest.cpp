#include "payments/ui/FAlerteFactures.h"

#include "common/ui/Ouvreurs.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "payments/core/ReglementsFixture.h"
#include "payments/ui/FenetresPaiements.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace {

TEST(FrmAlerteFactures, TheOverdueInvoicesAndQuotesAsTheCheckFoundThem) {
    Reglements r;
    InstallerFenetresPaiements();
    ScopedMember<std::function<void()>> seam{FenetresControlesDemarrage().alerteFactures, [] {
                                                 OuvrirFenetre(QStringLiteral("TFrmAlerteFactures"), nullptr);
                                             }};
    r.document("FA-2024-0001", {{120}}); // due today: overdue
    r.document("FA-2024-0002", {{80}});  // due tomorrow: not yet
    r.document("DV-2024-0001", {{300}}, "DV");
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = '2024-03-15' WHERE DF_NUM = 'FA-2024-0001'");
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = '2024-03-16' WHERE DF_NUM = 'FA-2024-0002'");
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = '2024-03-10', DF_DEV_FACT = 'F' WHERE DF_TYPE = 'DV'");
    r.recu(1, "FA-2024-0001", 20);
    bool vue = false;
    inNextModal([&](QWidget* w) {
        vue = true;
        Pilote p{w};
        EXPECT_EQ(w->objectName(), QStringLiteral("FrmAlerteFactures"));
        QAbstractItemModel* f = p.w<QTableView>("DbgFactures")->model();
        ASSERT_EQ(f->rowCount(), 1);
        EXPECT_EQ(f->index(0, 1).data().toString(), QStringLiteral("FA-2024-0001"));
        EXPECT_EQ(f->index(0, 4).data().toString(), QStringLiteral("20,00"));
        EXPECT_EQ(f->index(0, 5).data().toString(), QStringLiteral("100,00"));
        QAbstractItemModel* d = p.w<QTableView>("DbgDevis")->model();
        ASSERT_EQ(d->rowCount(), 1);
        EXPECT_EQ(d->index(0, 1).data().toString(), QStringLiteral("DV-2024-0001"));
        EXPECT_TRUE(p.w<QWidget>("BtnImprimer")->isEnabled());
        p.clic("BtnFermer");
    });
    ListeFacturesEchues();
    EXPECT_TRUE(vue);
}

} // namespace
